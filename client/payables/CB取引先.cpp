/*
 * Loads one T_名簿 row and its contacts through proxy_, hands both to the display, and takes the
 * edited controls back for a save. The number list runs on proxy番号_, so refreshing it leaves the
 * supplier on screen alone. sfSetDBPath and sfSetTargetForm come first, because the first load
 * passes the stored form to the display once. A load or save leaves a copy of the header row in
 * loaded_, and the next save compares the stored row with that copy to notice changes made
 * elsewhere. Apart from the two lock operations, results travel as strings: empty for success, a
 * message for a refusal, a chained text for a failing step.
 */
#include "client/payables/CB取引先.h"

#include "Proxy/CProxy.h"
#include "Proxy/display/IDisplay.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using payables_data::chain;
using payables_data::noExtras;
using payables_data::numberLiteral;
using payables_data::texts;

namespace {

const QString kHeader = QStringLiteral("T_名簿");
const QString kEmpty = QStringLiteral("Recordset is Empty");
// The column order is fixed by kContactWidths, which is applied by position. The fifth column only
// displays a mark when 印刷 is 1; the field itself comes last and stays hidden, together with the
// two ID columns.
const QString kContacts = QStringLiteral(
    "SELECT T_取引先担当者.順番, T_取引先担当者.担当者名, T_取引先担当者.部課名, T_取引先担当者.役職名, "
    "IIf([印刷]=1,'レ','') AS 印　刷, T_取引先担当者.取引先担当者ID, T_取引先担当者.取引先ID, "
    "T_取引先担当者.印刷 From T_取引先担当者 ");
// Kept apart from kContacts because contactSQL puts the Where clause between the two.
const QString kContactsOrder = QStringLiteral("ORDER BY T_取引先担当者.順番;");
// There is no ORDER BY, so nothing may rely on the order in which these numbers arrive.
const QString kNumbersSQL = QStringLiteral("SELECT T_名簿.取引先ID as ID, T_名簿.順番 FROM T_名簿;");
// 削除 is not tested here, so suppliers out of use are in the search list as well.
const QString kSearchSQL =
    QStringLiteral("SELECT T_名簿.順番, T_名簿.取引先名 From T_名簿 ORDER BY T_名簿.順番;");
// Twips for the eight columns of kContacts, in the same order. A column added to one must be added
// to the other and to the loop in bindContacts.
const int kContactWidths[] = {600, 1000, 1000, 1000, 600, 0, 0, 0};

// The link goes into the SQL as it stands, without quoting: prepare passes "0", while sf取引先表示
// passes the marker "@1" in place of a number.
QString contactSQL(const QString& link) {
    return kContacts + QStringLiteral("Where (((T_取引先担当者.取引先ID) = ") + link + QStringLiteral(")) ") +
           kContactsOrder;
}

// Builds the header query for a move. With numbers 3, 4 and 7 and the current one at 7, 前 asks for
// those below 7 in descending order, so TOP 1 gives the neighbour 4; ascending order would give 3.
// Unless `all` is set, the four moves visit just rows with 削除 = 2.
QString headerSQL(const QString& word, const vb::Variant& current, bool all) {
    const QString n = numberLiteral(current);
    const QString from = QStringLiteral("From T_名簿 ");
    const QString inUse = all ? QString() : QStringLiteral("WHERE (((T_名簿.削除)=2)) ");
    const QString top = QStringLiteral("SELECT TOP 1 T_名簿.* ");
    const QString up = QStringLiteral("ORDER BY T_名簿.順番;");
    const QString down = QStringLiteral("ORDER BY T_名簿.順番 DESC;");
    // Closes the brackets opened by the 次 and 前 conditions, with or without the test on 削除. For 5
    // the condition ends as "> 5)) " or as "> 5) And ((T_名簿.削除) = 2)) ".
    const QString rest = all ? QStringLiteral(")) ") : QStringLiteral(") And ((T_名簿.削除) = 2)) ");
    if (word == u"先頭") return top + from + inUse + up;
    if (word == u"最後") return top + from + inUse + down;
    if (word == u"次") return top + from + QStringLiteral("Where (((T_名簿.順番) > ") + n + rest + up;
    if (word == u"前") return top + from + QStringLiteral("Where (((T_名簿.順番) < ") + n + rest + down;
    // Any other word, "GoToZero" among them, looks for the exact number and ignores `all`, so a
    // supplier out of use can be reached by its number.
    return QStringLiteral("SELECT T_名簿.* ") + from + QStringLiteral("Where (((T_名簿.順番) = ") + n +
           QStringLiteral(")) ") + down;
}

void bindContacts(I担当者Grid& grid, const std::shared_ptr<ado::Recordset>& contacts) {
    grid.setDataSource(contacts);
    // An empty contact list is still bound, which removes the previous supplier's contacts from
    // the grid, but the column widths stay as they are.
    if (dfIsEmptyRst(vb::Variant(contacts))) return;
    for (int column = 0; column < 8; ++column) grid.setColumnWidth(column, kContactWidths[column]);
}

// The header key and the field linking a contact to its supplier have the same name, so callers
// pass this list for both.
vb::Variant idNames() { return texts({QStringLiteral("取引先ID")}); }

}  // namespace

CB取引先::CB取引先(std::unique_ptr<IDisplay> display)
    : proxy_(std::make_unique<CProxy>()),
      display_(std::move(display)),
      proxy番号_(std::make_unique<CProxy>()) {
    proxy_->setBrelmarPassword(gDBPassword);
    proxy番号_->setBrelmarPassword(gDBPassword);
}

// Defined here because the header only forward-declares IProxy and IDisplay, and unique_ptr needs
// the complete types to delete them.
CB取引先::~CB取引先() = default;

// Both proxies need the path. The first one that fails ends the loop, and its own message is
// replaced by the fixed text that tells which proxy it was.
QString CB取引先::sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) {
    const QString name = QStringLiteral("sfSetDBPath ");
    return vb::trap(name, [&]() -> QString {
        const std::pair<IProxy*, const char16_t*> proxies[] = {
            {proxy_.get(), u"Proxy.sfSetDBPath Err"}, {proxy番号_.get(), u"Proxy番号.sfSetDBPath Err"}};
        for (const auto& [proxy, text] : proxies) {
            if (!proxy->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
                return dfSemCreate(name, -1, QString::fromUtf16(text), QString());
        }
        return QString();
    });
}

QString CB取引先::sfSetTargetForm(const vb::Variant& frm) {
    const QString name = QStringLiteral("sfSetTargetForm ");
    return vb::trap(name, [&]() -> QString {
        // Kept because prepare gives the form to the display later and sfDatasetSave reads the
        // controls through it.
        form_ = frm;
        if (!proxy_->sfSetTargetForm(frm).isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("Proxy.sfSetTargetForm Err"), QString());
        return QString();
    });
}

// One-time setup before the first load. Errors carry the name of sf取引先表示, its caller, and use
// codes that differ from those of the load and of show, so a code points to one step.
QString CB取引先::prepare() {
    const QString name = QStringLiteral("sf取引先表示 ");
    if (ready_) return {};
    proxy_->sfSetType(enumHS);
    if (const QString r = display_->sfSetForm(form_); !r.isEmpty())
        return chain(r, name, -4, QStringLiteral("Display.sfSetForm"));
    int16_t no = 0;
    // These statements serve the setup only: sf取引先表示 loads with its own SQL straight afterwards.
    if (const QString r = proxy_->sfDataSetCriate(headerSQL(QStringLiteral("先頭"), vb::Variant(), true),
                                                  texts({contactSQL(QStringLiteral("0"))}), no, noExtras());
        !r.isEmpty())
        return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetCriate"));
    if (const QString r =
            proxy_->sfSetIDName(idNames(), idNames(), texts({QStringLiteral("取引先担当者ID")}), 0);
        !r.isEmpty())
        return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDName"));
    // Set last, so that after a failing step the next call goes through the whole setup again.
    ready_ = true;
    return {};
}

// The loaded supplier and its contacts on the screen's controls.
QString CB取引先::show(const QString& name, const char* selfName) {
    // sfDatasetSave passes its name a second time without the trailing space; the other callers
    // pass null and `name` is used.
    const QString self = selfName ? QString::fromUtf8(selfName) : name;
    if (const QString r = display_->sfSetrstHeader(vb::Variant(proxy_->rstHeader())); !r.isEmpty())
        return chain(r, self, -5, QStringLiteral("Display.sfSetrstHeader"));
    if (const QString r = display_->sfSetrstSub(vb::Variant(proxy_->rstSub(0))); !r.isEmpty())
        return chain(r, self, -6, QStringLiteral("Display.sfSetrstSub"));
    if (const QString r = display_->sfDatasetShow(kHeader); !r.isEmpty())
        return chain(r, self, -7, QStringLiteral("Display.sfDatasetShow"));
    return {};
}

// Numbers the contacts 1, 2, 3 … in their present order, then sorts by that number.
void CB取引先::renumberContacts() {
    const std::shared_ptr<ado::Recordset> contacts = proxy_->rstSub(0);
    if (!dfIsEmptyRst(vb::Variant(contacts))) {
        // The clone has its own current row but shares the data, so the numbers land in the
        // contacts while the position in the bound recordset stays put. Contacts numbered 2, 5 and
        // 9 become 1, 2 and 3.
        const std::shared_ptr<ado::Recordset> walk = contacts->clone();
        int32_t number = 1;
        for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
            walk->setValue(QStringLiteral("順番"), number++);
            walk->update();
        }
    }
    proxy_->sf明細Sort(0, QStringLiteral("順番 ASC"));
}

// Must follow each successful load and save. Without it after a save, the next one would compare
// against outdated values and take the user's own change for someone else's.
void CB取引先::rememberLoadedRow() { loaded_ = payables_data::rowValues(*proxy_->rstHeader()); }

QString CB取引先::sf取引先表示(const QString& word, const vb::Variant& current, I担当者Grid& grid,
                               const vb::Variant& showAll, int32_t& state) {
    const QString name = QStringLiteral("sf取引先表示 ");
    return vb::trap(name, [&]() -> QString {
        // Null and empty are ruled out first because CLng cannot convert Null; both mean that
        // suppliers out of use are skipped.
        const bool all = !showAll.isNull() && !showAll.isEmpty() && vb::CLng(showAll) == 1;
        const QString sql = headerSQL(word, current, all);
        if (const QString r = prepare(); !r.isEmpty()) return r;
        vb::Variant contacts = texts({contactSQL(QStringLiteral("@1"))});
        const QString loaded = proxy_->sfDataSetLoad(sql, contacts, vb::Variant::missing(), 0);
        // Not an error: 次 on the last supplier ends here, for example. The controls are not filled
        // again, and a `state` of 1 survives, while 4 turns into 6.
        if (loaded == kEmpty) {
            データ件数_ = 0;
            if (state != 1) state = 6;
            bindContacts(grid, proxy_->rstSub(0));
            return kEmpty;
        }
        if (!loaded.isEmpty()) return chain(loaded, name, -3, QStringLiteral("Proxy.sfDataSetLoad"));
        データ件数_ = 1;
        rememberLoadedRow();
        if (const QString r = show(name, nullptr); !r.isEmpty()) return r;
        // Comes before the binding below, so that the grid receives contacts already numbered and
        // sorted.
        renumberContacts();
        bindContacts(grid, proxy_->rstSub(0));
        // A null 削除 counts as 0 and so as in use: 1 gives state 4, while 2 or null gives state 1.
        state = dfNullToZero(proxy_->rstHeader()->value(QStringLiteral("削除"))) == 1 ? 4 : 1;
        return QString();
    });
}

QString CB取引先::sfSet番号Rst() {
    const QString name = QStringLiteral("sfSet番号Rst ");
    return vb::trap(name, [&]() -> QString {
        // The recordset is created once, but the load below runs at every call, so the list
        // follows numbers added or removed meanwhile.
        if (!番号Ready_) {
            proxy番号_->sfSetType(enumAll);
            int16_t no = 0;
            if (const QString r =
                    proxy番号_->sfDataSetCriate(vb::Variant::null(), kNumbersSQL, no, noExtras());
                !r.isEmpty())
                return chain(r, name, -1, QStringLiteral("Proxy番号.sfDataSetCriate"));
            番号Ready_ = true;
        }
        vb::Variant sql = kNumbersSQL;
        const QString loaded =
            proxy番号_->sfDataSetLoad(vb::Variant::null(), sql, vb::Variant(int16_t(0)), 0);
        // An empty table is passed on as its own result, without the error text that chain would
        // build.
        if (loaded.isEmpty() || loaded == kEmpty) return loaded;
        return chain(loaded, name, -3, QStringLiteral("Proxy番号.sfDataSetLoad"));
    });
}

// Contacts without a name are not stored: they leave the recordset before the save.
void CB取引先::dropUnnamedContacts() {
    const std::shared_ptr<ado::Recordset> contacts = proxy_->rstSub(0);
    if (dfIsEmptyRst(vb::Variant(contacts))) return;
    const std::shared_ptr<ado::Recordset> walk = contacts->clone();
    walk->moveFirst();
    while (!walk->eof()) {
        // The name is trimmed first, so one made up of spaces counts as missing too.
        if (dfNullToTrimStr(walk->value(QStringLiteral("担当者名"))).isEmpty()) {
            // A deleted row remains the current one until the next move, so the moveNext below
            // steps to the following contact and skips none.
            walk->deleteRecord();
            // The last one gone leaves no row to move on from.
            if (walk->recordCount() == 0) return;
        }
        walk->moveNext();
    }
}

// Reads the header after the controls were copied into it, so it judges what the user typed. The
// checks run from the cheapest to the one that reads the stored row.
QString CB取引先::refusal(const QString& 新規編集) {
    const ado::Recordset& row = *proxy_->rstHeader();
    const vb::Variant number = row.value(QStringLiteral("順番"));
    if (number.isNull() || number.isEmpty() || dfNullToStr(number).isEmpty())
        return QStringLiteral("番号を入力して下さい");
    QString sql = QStringLiteral("SELECT Count(*) FROM T_名簿 WHERE T_名簿.順番 = ") + numberLiteral(number);
    // An existing supplier may keep its own number: for 取引先ID 7 with number 3, only other rows
    // numbered 3 are counted. A new one has no row of its own to leave out. Suppliers out of use
    // count in both cases.
    if (新規編集 != u"新規")
        sql +=
            QStringLiteral(" AND T_名簿.取引先ID <> ") + numberLiteral(row.value(QStringLiteral("取引先ID")));
    if (vb::CLng(dfNullToZero(payables_data::scalar(sql))) > 0) return QStringLiteral("番号が重複しています");
    // A new supplier has no stored row that could have changed.
    if (新規編集 == u"新規") return {};
    // The row is found by its ID, since the number may just have been edited. 編集中 is named to
    // staleRow because it is the column of the edit lock, not supplier data.
    return payables_data::staleRow(QStringLiteral("SELECT T_名簿.* FROM T_名簿 WHERE T_名簿.取引先ID = ") +
                                       numberLiteral(row.value(QStringLiteral("取引先ID"))) + u';',
                                   loaded_, QStringLiteral("編集中"));
}

QString CB取引先::sfDatasetSave(const QString& 新規編集) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(QStringLiteral("sfDatasetSave"), [&]() -> QString {
        IProxy& proxy = *proxy_;
        // A save does not go through prepare, so it names the key fields itself.
        if (const QString r =
                proxy.sfSetIDName(idNames(), idNames(), texts({QStringLiteral("取引先担当者ID")}), 0);
            !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDName"));
        proxy.setAutoNumberIsMyAutoNumber(false);
        if (const QString r =
                proxy.sfSetAutoFieldName(idNames(), texts({QStringLiteral("取引先担当者ID")}), 0);
            !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldName"));
        // The control values are written to the current row, which therefore has to be the header
        // row.
        proxy.sfRstMoveFirst(proxy.rstHeader());
        if (const QString r = proxy.sfSetDataToFieldFromControl(
                form_, kHeader, vb::Variant(proxy.rstHeader()), display_.get());
            !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy.sfSetDataToFieldFromControl"));
        // A refusal goes back as plain text for the user, without chain. It comes before the
        // unnamed contacts are dropped, so a refused save leaves them in the list.
        if (const QString refused = refusal(新規編集); !refused.isEmpty()) return refused;
        dropUnnamedContacts();
        QString mode = 新規編集;
        // The contacts are always saved: a supplier left without contacts loses its stored ones.
        const QString saved = proxy.sfDataSetSave(kHeader, texts({QStringLiteral("T_取引先担当者")}),
                                                  vb::Array::of({vb::Variant(int16_t{0})}), mode, QString());
        if (!saved.isEmpty()) return chain(saved, name, -3, QStringLiteral("Proxy.sfDatasetSave"));
        rememberLoadedRow();
        if (const QString r = show(name, "sfDatasetSave"); !r.isEmpty()) return r;
        // Only sorts, without renumbering: if contact 2 of 3 was dropped, the numbers stay 1 and 3
        // until the next load or undo closes the gap.
        proxy.sf明細Sort(0, QStringLiteral("順番 ASC"));
        return QString();
    });
}

// Selects the supplier only while 編集中 is not 1. Nz turns a null into 2, so a row never locked
// counts as free; a plain comparison with Null would leave it out.
bool CB取引先::sf編集前処理(const vb::Variant& ID) {
    return vb::trapValue(false, [&] {
        return proxy_->sf編集処理(QStringLiteral("SELECT T_名簿.取引先ID, T_名簿.編集中 From T_名簿 WHERE "
                                                 "(((T_名簿.取引先ID)=") +
                                      numberLiteral(ID) +
                                      QStringLiteral(") AND ((Nz(T_名簿.編集中, 2))<>1));"),
                                  1) == u"OK";
    });
}

// Has no condition on 編集中, unlike sf編集前処理: the row to be released holds 1, and that filter would
// never find it.
bool CB取引先::sf編集後処理(const vb::Variant& ID) {
    return vb::trapValue(false, [&] {
        return proxy_->sf編集処理(
                   QStringLiteral(
                       "SELECT T_名簿.取引先ID, T_名簿.編集中 From T_名簿 WHERE T_名簿.取引先ID=") +
                       numberLiteral(ID) + u';',
                   2) == u"OK";
    });
}

// Goes back to the proxy's own copy without a query here. loaded_ stays as it is, so the next save
// still compares with the row as last loaded or saved.
QString CB取引先::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        if (const QString r = proxy_->sfDataSetFrom一次(); !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetLoad"));
        if (const QString r = show(name, nullptr); !r.isEmpty()) return r;
        renumberContacts();
        return QString();
    });
}

QString CB取引先::sfDatasetDelete(const vb::Variant& ID) {
    const QString name = QStringLiteral("sfDatasetDelete ");
    return vb::trap(name, [&]() -> QString {
        const QString id = numberLiteral(ID);
        // Contacts go first, so that none is left pointing to a supplier already gone. If that
        // statement fails, the loop ends and the supplier row stays.
        const QString statements[] = {
            QStringLiteral(
                "DELETE T_取引先担当者.* From T_取引先担当者 WHERE ((([T_取引先担当者].[取引先ID])=") +
                id + QStringLiteral("));"),
            QStringLiteral("DELETE T_名簿.* From T_名簿 WHERE ((([T_名簿].[取引先ID])=") + id +
                QStringLiteral("));")};
        for (const QString& sql : statements) {
            if (const QString r = proxy_->sfDatasetExecute(sql); !r.isEmpty())
                return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetDelete"));
        }
        return QString();
    });
}

QString CB取引先::sfSet白紙(vb::Variant& next) {
    const QString name = QStringLiteral("sfSet白紙 ");
    return vb::trap(name, [&]() -> QString {
        // Max over an empty table is Null, which becomes 0 and gives 1. Gaps are not filled:
        // numbers 1, 2 and 5 give 6.
        next = vb::CLng(dfNullToZero(
                   payables_data::scalar(QStringLiteral("SELECT Max(T_名簿.順番) AS 最大 FROM T_名簿;")))) +
               1;
        // Takes the previous supplier's contacts out of the recordset, so that they do not turn up
        // under the blank one.
        if (const QString r = proxy_->sfAllRstDelete(vb::Variant(proxy_->rstSub(0)), true); !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfAllRstDelete"));
        if (const QString r = display_->sfSet白紙(); !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Display.sfSet白紙"));
        return QString();
    });
}

// The list is read whole at every call, straight from the file: it is shown, never edited.
QString CB取引先::sfSet検索Col(vb::CollectionPtr& list) {
    const QString name = QStringLiteral("sfSet検索Col ");
    return vb::trap(name, [&]() -> QString {
        // Filled apart from `list`, so when the table is empty or a read fails the caller keeps
        // the collection it had.
        auto rows = std::make_shared<vb::Collection>();
        payables_data::eachRow(kSearchSQL, [&](const ado::Recordset& row) {
            const vb::Variant number = row.value(0);
            rows->add(vb::Variant(std::make_shared<C検索データタイプ>(
                vb::CStr(number), vb::CStr(row.value(1)), vb::CLng(number))));
        });
        if (rows->count() == 0) return kEmpty;
        list = rows;
        return QString();
    });
}

QString CB取引先::sfExists(const vb::Variant& ID, bool& exists) {
    // Set before the query, so it is also false when the query fails; the caller has to look at
    // the result string before believing it.
    exists = false;
    return vb::trap(QStringLiteral("sfExists "), [&]() -> QString {
        exists = vb::CLng(dfNullToZero(payables_data::scalar(
                     QStringLiteral("SELECT Count(*) FROM T_名簿 WHERE T_名簿.取引先ID = ") +
                     numberLiteral(ID) + u';'))) > 0;
        return QString();
    });
}
