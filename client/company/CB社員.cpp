/*
 * Keeps the operator register of T_社員 behind one screen. Three proxies share the work: one_ holds
 * the row being shown and edited, blank_ looks up the highest number for a new operator, and
 * search_ reads the list for the search dialog. Loaded rows pass from one_ to display_, which
 * fills the bound controls, while the three rights go to the screen separately. The database path
 * and the screen have to be set before anything is shown, since the loaders use both. Results
 * travel back as text: an empty string means success, and each failing level adds its own part.
 */
#include "client/company/CB社員.h"

#include "Proxy/CProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/PasswordHash.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Compared as exact text with the result of sfDataSetLoad, to tell a load that found no row from a
// real failure.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kTable = QStringLiteral("T_社員");
const QString kSelect = QStringLiteral("SELECT TOP 1 T_社員.* From T_社員 ");

vb::Variant noExtras() { return vb::Variant(vb::Array({{0, -1}})); }
vb::Variant idName() { return vb::Variant(vb::Array::of({vb::Variant(QStringLiteral("ID"))})); }

// Puts the callee's message first and this level's after it, so a nested failure reads from the
// innermost cause outwards. The negative step tells which call inside the procedure failed.
QString chain(const QString& callee, const QString& procedure, int step, const QString& text) {
    return callee + QStringLiteral(" | ") + dfSemCreate(procedure, step, text, QString());
}

// Builds the query for one move through the register. With the numbers 3, 5 and 8 and the screen
// on 5, "次" takes the first row above 5 in rising order, which is 8, and "前" the first below 5 in
// falling order, which is 3. Without DESC, "前" would jump to the lowest number instead of the
// neighbour.
QString oneSql(const QString& kind, const vb::Variant& number) {
    if (kind == QStringLiteral("先頭")) return kSelect + QStringLiteral("ORDER BY T_社員.順番;");
    if (kind == QStringLiteral("最後")) return kSelect + QStringLiteral("ORDER BY T_社員.順番 DESC;");
    const QString v = dfSQLValue(number);
    if (kind == QStringLiteral("次"))
        return kSelect + QStringLiteral("Where (((T_社員.順番) >  ") + v +
               QStringLiteral(")) ORDER BY T_社員.順番;");
    if (kind == QStringLiteral("前"))
        return kSelect + QStringLiteral("Where (((T_社員.順番) < ") + v +
               QStringLiteral(")) ORDER BY T_社員.順番 DESC;");
    // Every other kind, "GoToZero" among them, lands here and asks for the row with exactly that
    // number.
    return QStringLiteral("SELECT T_社員.* From T_社員 Where (((T_社員.順番) = ") + v + QStringLiteral("));");
}

// A right that was never stored counts as not granted: Null or Empty gives 1, as a stored 0 does,
// and a stored 1 gives 2.
int16_t rightValue(const vb::Variant& stored) {
    return stored.isNull() || stored.isEmpty() ? int16_t(1) : int16_t(vb::CInt(stored) + 1);
}

}  // namespace

// gDBPassword must already hold its value when the object is built, because the proxies receive it
// here and no other method of this class passes it on.
CB社員::CB社員()
    : one_(std::make_shared<CProxy>()),
      blank_(std::make_shared<CProxy>()),
      search_(std::make_shared<CProxy>()),
      display_(std::make_unique<CDisplay>()) {
    for (const auto& proxy : {one_, blank_, search_}) proxy->setBrelmarPassword(gDBPassword);
}

// Defined here rather than in the header, where CDisplay is only forward-declared; the unique_ptr
// needs the complete type to destroy it.
CB社員::~CB社員() = default;

// Stops at the first proxy that refuses the path. If blank_ fails, one_ has already been given the
// new path and search_ has not been asked, so a failed call should be repeated as a whole before
// the object is used.
QString CB社員::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    const std::pair<IProxy*, const char16_t*> proxies[] = {
        {one_.get(), u"ProxyOne"}, {blank_.get(), u"Proxy白紙"}, {search_.get(), u"Proxy検索"}};
    for (const auto& [proxy, name] : proxies) {
        if (!proxy->sfSetDBPath(mdbOrSql, path).isEmpty())
            return dfSemCreate(QStringLiteral("sfSetDBPath "), -1,
                               QString::fromUtf16(name) + QStringLiteral(".sfSetDBPath Err"), QString());
    }
    return {};
}

// The screen is kept as a plain pointer and not owned, so it must outlive its use here. Call this
// before the first load: display_ takes its form from screen_ while the loaders prepare
// themselves, and they do that once.
QString CB社員::sfSetTargetForm(I社員画面* screen) {
    screen_ = screen;
    if (!one_->sfSetTargetForm(formReference(screen->form())).isEmpty())
        return dfSemCreate(QStringLiteral("sfSetTargetForm "), -1,
                           QStringLiteral("Proxy.sfSetTargetForm Err"), QString());
    return {};
}

// Reads the current row of one_, so it may run only while a row is there; both callers make sure
// of that first.
void CB社員::showRights() {
    const std::shared_ptr<ado::Recordset> row = one_->rstHeader();
    screen_->set入力(rightValue(row->value(QStringLiteral("権限入力"))));
    screen_->set資料(rightValue(row->value(QStringLiteral("権限資料"))));
    screen_->set管理(rightValue(row->value(QStringLiteral("権限管理"))));
}

// Loads one row by the query from oneSql and shows it. The first call also prepares the proxy and
// the display; later calls go straight to the load with a new query.
QString CB社員::sfOneMainTable表示(const QString& kind, const vb::Variant& number) {
    const QString name = QStringLiteral("sfOneMainTable表示 ");
    return vb::trap(name, [&]() -> QString {
        const QString sql = oneSql(kind, number);
        if (!onePrepared_) {
            one_->sfSetType(enumOne);
            QString r = display_->sfSetForm(formReference(screen_->form()));
            if (!r.isEmpty())
                return chain(r, name, -4, QStringLiteral("Display.sfSetFormの呼び出しでエラー"));
            int16_t no = 0;
            r = one_->sfDataSetCriate(sql, vb::Variant::null(), no, noExtras());
            if (!r.isEmpty())
                return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            r = one_->sfSetIDName(idName(), vb::Variant::null(), vb::Variant::null(), 0);
            if (!r.isEmpty())
                return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
            // Set only after the whole preparation succeeded, so a failure part way makes the next
            // call prepare again.
            onePrepared_ = true;
        }
        vb::Variant none = vb::Variant::null();
        const QString loaded = one_->sfDataSetLoad(sql, none, vb::Variant::missing(), 0);
        // The empty result is returned bare, without chain, so that a caller can still recognise
        // it, for instance after a move past the last operator. The display is left as it was.
        if (loaded == kEmpty) {
            count_ = 0;
            return kEmpty;
        }
        if (!loaded.isEmpty())
            return chain(loaded, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        count_ = 1;
        // The display works on the recordset it was given, so the header is handed over after each
        // load and before the controls are filled.
        QString r = display_->sfSetrstHeader(vb::Variant(one_->rstHeader()));
        if (!r.isEmpty())
            return chain(r, name, -5, QStringLiteral("Display.sfSetrstHeaderの呼び出しでエラー"));
        r = display_->sfDatasetShow(kTable);
        if (!r.isEmpty())
            return chain(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        showRights();
        return QString();
    });
}

// Finds the next free number through blank_, so the row held in one_ stays as it was while the
// screen is cleared.
QString CB社員::sfSet白紙(vb::Variant& number) {
    const QString name = QStringLiteral("sfSet白紙 ");
    return vb::trap(name, [&]() -> QString {
        const QString sql = oneSql(QStringLiteral("最後"), vb::Variant());
        if (!blankPrepared_) {
            blank_->sfSetType(enumOne);
            QString r = display_->sfSetForm(formReference(screen_->form()));
            if (!r.isEmpty())
                return chain(r, name, -4, QStringLiteral("Display.sfSetFormの呼び出しでエラー"));
            int16_t no = 0;
            r = blank_->sfDataSetCriate(sql, vb::Variant::null(), no, noExtras());
            if (!r.isEmpty())
                return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            blankPrepared_ = true;
        }
        vb::Variant none = vb::Variant::null();
        const QString loaded = blank_->sfDataSetLoad(sql, none, vb::Variant::missing(), 0);
        if (loaded == kEmpty) {
            count_ = 0;
            number = int32_t(1);
        } else if (!loaded.isEmpty()) {
            return chain(loaded, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        } else {
            // The query sorts by 順番 downwards and takes one row, so this is the highest number: 12
            // gives 13. Gaps lower down are not filled.
            number = int32_t(vb::CLng(blank_->rstHeader()->value(QStringLiteral("順番"))) + 1);
        }
        const QString r = display_->sfSet白紙();
        if (!r.isEmpty()) return chain(r, name, -2, QStringLiteral("Display.sfSet白紙の呼び出しでエラー"));
        return QString();
    });
}

// Moves the screen's values into the row of one_, saves it, then loads it again so that the screen
// shows what was stored. The mode passed on to sfDataSetSave separates an insert from an update.
QString CB社員::sfDatasetSave(const QString& 新規編集) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(name, [&]() -> QString {
        QString r = one_->sfSetIDName(idName(), vb::Variant::null(), vb::Variant::null(), 0);
        if (!r.isEmpty()) return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        one_->setAutoNumberIsMyAutoNumber(true);
        r = one_->sfSetAutoFieldName(idName(), vb::Variant::null(), 0);
        if (!r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldNameの呼び出しでエラー"));
        std::shared_ptr<ado::Recordset> row = one_->rstHeader();
        // After a load that found nothing there is no row to take the fields, so a new operator
        // gets one here. If the register still holds a row, that row is reused as the carrier of
        // the values.
        if (新規編集 == QStringLiteral("新規") && row->recordCount() == 0) row->addNew();
        one_->sfRstMoveFirst(row);
        r = one_->sfSetDataToFieldFromControl(formReference(screen_->form()), kTable, vb::Variant(row),
                                              display_.get());
        if (!r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy.sfSetDataToFieldFromControlの呼び出しでエラー"));
        // Comes after the transfer from the controls, which does not cover the password box. A new
        // operator without a typed password gets an empty value, because a reused row may still
        // carry the hash of the operator shown before.
        const QString typed = screen_->typedPassword();
        if (!typed.isEmpty()) {
            row->setValue(QStringLiteral("パスワード"), password::hash(typed));
        } else if (新規編集 == QStringLiteral("新規")) {
            row->setValue(QStringLiteral("パスワード"), QString());
        }
        row->update();
        QString mode = 新規編集;
        r = one_->sfDataSetSave(kTable, vb::Variant::null(), vb::Variant::null(), mode, QString());
        if (!r.isEmpty()) return chain(r, name, -3, QStringLiteral("Proxy.sfDatasetSaveの呼び出しでエラー"));
        // The number is taken from the saved row, since the operator may have changed it on the
        // screen. Finding no row on the reload is treated as a failure here, unlike in an ordinary
        // move.
        const vb::Variant number = one_->rstHeader()->value(QStringLiteral("順番"));
        r = sfOneMainTable表示(QStringLiteral("GoToZero"), number);
        if (!r.isEmpty())
            return chain(r, QStringLiteral("sfOneMainTable表示 "), -4,
                         QStringLiteral("Proxy.sfDatasetSaveの呼び出しでエラー"));
        return QString();
    });
}

QString CB社員::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        QString r = one_->sfDataSetFrom一次(vb::Variant::missing(), vb::Variant::missing(), 0);
        if (!r.isEmpty()) return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        r = display_->sfSetrstHeader(vb::Variant(one_->rstHeader()));
        if (!r.isEmpty())
            return chain(r, name, -5, QStringLiteral("Display.sfSetrstHeaderの呼び出しでエラー"));
        r = display_->sfDatasetShow(kTable);
        if (!r.isEmpty())
            return chain(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        // データ件数 tells whether a row is shown again (a move past the last operator does not
        // make the register empty).
        count_ = one_->rstHeader()->recordCount() > 0 ? 1 : 0;
        // The rights are read from row fields, so they are skipped when undo leaves no row.
        if (count_ == 1) showRights();
        return QString();
    });
}

// Removes the row itself, unlike the 削除 mark, which keeps it. Neither count_ nor the screen
// changes here, so the caller has to move to another operator afterwards.
QString CB社員::sfDatasetDelete(const vb::Variant& id) {
    const QString name = QStringLiteral("sfDatasetDelete ");
    return vb::trap(name, [&]() -> QString {
        const QString r =
            one_->sfDatasetExecute(QStringLiteral("DELETE T_社員.ID From T_社員 WHERE (((T_社員.ID)=") +
                                   dfSQLValue(id) + QStringLiteral("));"));
        if (!r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetDeleteの呼び出しでエラー"));
        return QString();
    });
}

// The counting queries run through one_, so its database path must be set, but no row needs to be
// loaded.
int32_t CB社員::count(const QString& sql) { return one_->dfisSQLRecordCount(sql); }

// The Is Null test is needed because in SQL a Null 削除 compared with <>1 is not true, and operators
// never marked would drop out of the count.
int16_t CB社員::df管理者数() {
    return vb::trapValue<int16_t>(0, [&] {
        return int16_t(
            count(QStringLiteral("SELECT T_社員.ID From T_社員 WHERE (((T_社員.権限管理)>=1) AND "
                                 "((T_社員.削除) Is Null Or (T_社員.削除)<>1));")));
    });
}

// Asks for two so that one remains after an administrator is removed or loses the right: 2 leaves
// 1, while 1 would leave none.
bool CB社員::df管理者最低1名() { return df管理者数() >= 2; }

bool CB社員::df入力者(int32_t id) {
    return vb::trapValue<bool>(false, [&] {
        return count(QStringLiteral(
                         "SELECT T_仕訳伝票.入力者ID From T_仕訳伝票 WHERE (((T_仕訳伝票.入力者ID)=") +
                     QString::number(id) + QStringLiteral("));")) > 0;
    });
}

// For number 7 and ID 3 the condition becomes 順番 = 7 AND ID <> 3, so an operator does not collide
// with its own row. A Null, Empty or blank id stands for an operator not yet saved, and then every
// row with the number counts.
bool CB社員::df番号使用中(int32_t number, const vb::Variant& id) {
    return vb::trapValue<bool>(false, [&] {
        QString sql = QStringLiteral("SELECT T_社員.ID From T_社員 WHERE (((T_社員.順番)=") +
                      QString::number(number) + QStringLiteral(")");
        if (!id.isNull() && !id.isEmpty() && !vb::CStr(id).isEmpty())
            sql +=
                QStringLiteral(" AND ((T_社員.ID)<>") + QString::number(vb::CLng(id)) + QStringLiteral(")");
        return count(sql + QStringLiteral(");")) > 0;
    });
}

QString CB社員::sfSet検索Col(vb::CollectionPtr& list) {
    const QString name = QStringLiteral("sfSet検索Col ");
    return vb::trap(name, [&]() -> QString {
        // Later calls leave the list argument untouched, so the caller must keep the collection it
        // got from the first one.
        if (searchBuilt_) return QString();
        vb::Variant sql = QStringLiteral("SELECT T_社員.順番, T_社員.氏名 From T_社員 ORDER BY T_社員.順番;");
        search_->sfSetType(enumAll);
        int16_t no = 0;
        // The query goes in as a sub table with no main table, which is why the rows are fetched
        // from rstSub(0) and not from rstHeader.
        QString r = search_->sfDataSetCriate(vb::Variant::null(), sql, no, noExtras());
        if (!r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy検索.sfDataSetCriateの呼び出しでエラー"));
        searchBuilt_ = true;
        r = search_->sfDataSetLoad(vb::Variant::null(), sql, vb::Variant::missing(), 0);
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chain(r, name, -3, QStringLiteral("Proxy検索.sfDataSetLoadの呼び出しでエラー"));
        list = std::make_shared<vb::Collection>();
        const std::shared_ptr<ado::Recordset> rows = search_->rstSub(0);
        for (int i = 0; i < rows->recordCount(); ++i) {
            auto item = std::make_shared<C検索データタイプ>();
            // Column 0 is 順番 and column 1 is 氏名, following the SELECT. The number is stored twice,
            // as text for the list and as a Long in ID.
            item->ListNo = vb::CStr(rows->valueAt(i, 0));
            item->ListName = vb::CStr(rows->valueAt(i, 1));
            item->ID = vb::CLng(rows->valueAt(i, 0));
            list->add(vb::Variant(item));
        }
        return QString();
    });
}
