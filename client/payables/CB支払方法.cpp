/*
 * Browses, edits and deletes single rows of T_支払方法, which have no detail lines. proxyOne_ holds
 * the row on screen, proxy検索_ looks up the highest number for a blank record, and proxy番号_ holds
 * the list of numbers, so none of these loads disturbs another. Each proxy is set up at its first
 * use, after sfSetDBPath and sfSetTargetForm. A load keeps a copy of the row in loaded_, against
 * which a later save checks the stored row; a successful save reads the row again and so renews
 * that copy.
 */
#include "client/payables/CB支払方法.h"

#include "Proxy/CProxy.h"
#include "Proxy/display/IDisplay.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using payables_data::chain;
using payables_data::noExtras;
using payables_data::numberLiteral;
using payables_data::texts;

namespace {

const QString kTable = QStringLiteral("T_支払方法");
const QString kEmpty = QStringLiteral("Recordset is Empty");
// Serves both the move to 最後 and sfSet白紙, which adds 1 to the number found.
const QString kLastSQL =
    QStringLiteral("SELECT TOP 1 T_支払方法.* From T_支払方法 ORDER BY T_支払方法.順番 DESC;");
// Without an ORDER BY the rows come in no promised order.
const QString kNumbersSQL = QStringLiteral("SELECT T_支払方法.順番, T_支払方法.ID FROM T_支払方法;");

// Builds the query for a move. Among the numbers 2, 4 and 9 with 4 current, 次 takes the lowest
// above it, 9, and 前 the highest below it, 2; the sort direction is what makes TOP 1 the nearest
// neighbour. At either end the query finds no row.
QString moveSQL(const QString& move, const vb::Variant& number) {
    const QString n = numberLiteral(number);
    const QString from = QStringLiteral("From T_支払方法 ");
    if (move == u"先頭")
        return QStringLiteral("SELECT TOP 1 T_支払方法.* ") + from +
               QStringLiteral("ORDER BY T_支払方法.順番;");
    if (move == u"最後") return kLastSQL;
    if (move == u"次")
        return QStringLiteral("SELECT TOP 1 T_支払方法.* ") + from +
               QStringLiteral("Where (((T_支払方法.順番) >  ") + n +
               QStringLiteral(")) ORDER BY T_支払方法.順番;");
    if (move == u"前")
        return QStringLiteral("SELECT TOP 1 T_支払方法.* ") + from +
               QStringLiteral("Where (((T_支払方法.順番) < ") + n +
               QStringLiteral(")) ORDER BY T_支払方法.順番 DESC;");
    // Any other word, "GoToZero" included, asks for exactly this number.
    return QStringLiteral("SELECT T_支払方法.* ") + from + QStringLiteral("Where (((T_支払方法.順番) = ") +
           n + QStringLiteral("));");
}

// A null result counts as 0, so callers can compare the count directly.
int32_t countOf(const QString& sql) { return vb::CLng(dfNullToZero(payables_data::scalar(sql))); }

}  // namespace

CB支払方法::CB支払方法(std::unique_ptr<IDisplay> display)
    : proxyOne_(std::make_unique<CProxy>()),
      proxy検索_(std::make_unique<CProxy>()),
      proxy番号_(std::make_unique<CProxy>()),
      display_(std::move(display)) {
    proxyOne_->setBrelmarPassword(gDBPassword);
    proxy検索_->setBrelmarPassword(gDBPassword);
    proxy番号_->setBrelmarPassword(gDBPassword);
}

CB支払方法::~CB支払方法() = default;

// Stops at the first proxy that fails; the proxies after it do not get the path.
QString CB支払方法::sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) {
    const QString name = QStringLiteral("sfSetDBPath ");
    return vb::trap(name, [&]() -> QString {
        const std::pair<IProxy*, const char16_t*> proxies[] = {
            {proxyOne_.get(), u"ProxyOne.sfSetDBPath Err"},
            {proxy検索_.get(), u"Proxy検索.sfSetDBPath Err"},
            {proxy番号_.get(), u"Proxy番号.sfSetDBPath Err"}};
        for (const auto& [proxy, text] : proxies) {
            if (!proxy->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
                return dfSemCreate(name, -1, QString::fromUtf16(text), QString());
        }
        return QString();
    });
}

// Only proxyOne_ gets the form, since the other two proxies just read numbers and fill no
// controls. The display receives it later, in prepareOne.
QString CB支払方法::sfSetTargetForm(const vb::Variant& frm) {
    const QString name = QStringLiteral("sfSetTargetForm ");
    return vb::trap(name, [&]() -> QString {
        form_ = frm;
        if (!proxyOne_->sfSetTargetForm(frm).isEmpty())
            return dfSemCreate(name, -1, QStringLiteral("Proxy.sfSetTargetForm Err"), QString());
        return QString();
    });
}

// Shared by the proxy of the shown row and the one of the highest number, each with its own flag.
// Both ways give the form to the display, so a blank record can be asked for before any row has
// been loaded. Errors carry the caller's name.
QString CB支払方法::prepareOne(IProxy& proxy, bool& prepared, const QString& sql, const QString& name) {
    if (prepared) return {};
    proxy.sfSetType(enumOne);
    if (const QString r = display_->sfSetForm(form_); !r.isEmpty())
        return chain(r, name, -4, QStringLiteral("Display.sfSetForm"));
    int16_t no = 0;
    if (const QString r = proxy.sfDataSetCriate(sql, vb::Variant(), no, noExtras()); !r.isEmpty())
        return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetCriate"));
    if (const QString r = proxy.sfSetIDName(texts({QStringLiteral("ID")}), vb::Variant(), vb::Variant(), 0);
        !r.isEmpty())
        return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDName"));
    // The caller's flag is set only after the last step, so a setup that failed halfway is
    // repeated in full at the next call.
    prepared = true;
    return {};
}

QString CB支払方法::showHeader(const QString& name) {
    if (const QString r = display_->sfSetrstHeader(vb::Variant(proxyOne_->rstHeader())); !r.isEmpty())
        return chain(r, name, -5, QStringLiteral("Display.sfSetrstHeader"));
    if (const QString r = display_->sfDatasetShow(kTable); !r.isEmpty())
        return chain(r, name, -7, QStringLiteral("Display.sfDatasetShow"));
    return {};
}

// The copy is taken before the user edits anything, as changedElsewhere needs the values that were
// read, not those typed since.
void CB支払方法::rememberLoadedRow() { loaded_ = payables_data::rowValues(*proxyOne_->rstHeader()); }

QString CB支払方法::sfOneMainTable表示(const QString& Move, const vb::Variant& 順番) {
    const QString name = QStringLiteral("sfOneMainTable表示 ");
    return vb::trap(name, [&]() -> QString {
        // The same statement serves the setup at the first call and the load at every call.
        const QString sql = moveSQL(Move, 順番);
        if (const QString r = prepareOne(*proxyOne_, oneReady_, sql, name); !r.isEmpty()) return r;
        vb::Variant none;
        const QString loaded = proxyOne_->sfDataSetLoad(sql, none);
        // Reached by 次 on the last row, for instance. The controls are left alone and loaded_ is
        // not replaced; the caller learns of it from the result and from データ件数.
        if (loaded == kEmpty) {
            データ件数_ = 0;
            return kEmpty;
        }
        if (!loaded.isEmpty()) return chain(loaded, name, -3, QStringLiteral("Proxy.sfDataSetLoad"));
        データ件数_ = 1;
        rememberLoadedRow();
        return showHeader(name);
    });
}

QString CB支払方法::sfSet白紙(vb::Variant& 順番) {
    const QString name = QStringLiteral("sfSet白紙 ");
    return vb::trap(name, [&]() -> QString {
        // Goes through proxy検索_, so the row held by proxyOne_ survives and sfDatasetUndo can show
        // it again.
        if (const QString r = prepareOne(*proxy検索_, 検索Ready_, kLastSQL, name); !r.isEmpty()) return r;
        vb::Variant none;
        const QString loaded = proxy検索_->sfDataSetLoad(kLastSQL, none);
        // An empty table is a normal case here: the first number is 1, and the blank screen is
        // still prepared below.
        if (loaded == kEmpty) {
            順番 = int32_t(1);
            データ件数_ = 0;
        } else if (!loaded.isEmpty()) {
            return chain(loaded, name, -3, QStringLiteral("Proxy.sfDataSetLoad"));
        } else {
            // The highest number plus one, so 8 gives 9; a null number counts as 0 and gives 1.
            順番 = vb::CLng(dfNullToZero(proxy検索_->rstHeader()->value(QStringLiteral("順番")))) + 1;
        }
        if (const QString r = display_->sfSet白紙(); !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Display.sfSet白紙"));
        return QString();
    });
}

// Why the header row as the controls left it may not be stored, or "".
QString CB支払方法::refusal(const QString& 新規編集) {
    const ado::Recordset& row = *proxyOne_->rstHeader();
    const vb::Variant kind = row.value(QStringLiteral("支払区分"));
    // Null and empty are tested before CLng, which cannot convert Null. The values 1 to 4 pass,
    // while 0 and 5 are refused.
    if (kind.isNull() || kind.isEmpty() || vb::CLng(kind) < 1 || vb::CLng(kind) > 4)
        return QStringLiteral("支払区分を選択して下さい");
    const vb::Variant number = row.value(QStringLiteral("順番"));
    if (number.isNull() || number.isEmpty()) return QStringLiteral("番号を入力して下さい");
    QString sql =
        QStringLiteral("SELECT Count(*) FROM T_支払方法 WHERE T_支払方法.順番 = ") + numberLiteral(number);
    // Leaves the row itself out of the count, so an existing payment method can be saved with its
    // number unchanged. For a new one, any row with this number is a duplicate.
    if (新規編集 != u"新規")
        sql += QStringLiteral(" AND T_支払方法.ID <> ") + numberLiteral(row.value(QStringLiteral("ID")));
    if (countOf(sql) > 0) return QStringLiteral("番号が重複しています");
    return {};
}

// Looks the row up by ID, not by 順番: the header already holds the typed number, which may differ
// from the stored one.
QString CB支払方法::changedElsewhere() {
    const vb::Variant id = proxyOne_->rstHeader()->value(QStringLiteral("ID"));
    return payables_data::staleRow(
        QStringLiteral("SELECT T_支払方法.* FROM T_支払方法 WHERE T_支払方法.ID = ") + numberLiteral(id) +
            u';',
        loaded_);
}

QString CB支払方法::sfDatasetSave(const QString& 新規編集) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(name, [&]() -> QString {
        IProxy& proxy = *proxyOne_;
        // The key is named again at each save, so the save does not depend on what prepareOne set
        // up earlier.
        if (const QString r =
                proxy.sfSetIDName(texts({QStringLiteral("ID")}), vb::Variant(), vb::Variant(), 0);
            !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy.sfSetIDName"));
        proxy.setAutoNumberIsMyAutoNumber(false);
        if (const QString r = proxy.sfSetAutoFieldName(texts({QStringLiteral("ID")}), vb::Variant(), 0);
            !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldName"));
        // The control values go into the current row, so the header must stand on its row first.
        proxy.sfRstMoveFirst(proxy.rstHeader());
        if (const QString r = proxy.sfSetDataToFieldFromControl(form_, kTable, vb::Variant(proxy.rstHeader()),
                                                                display_.get());
            !r.isEmpty())
            return chain(r, name, -2, QStringLiteral("Proxy.sfSetDataToFieldFromControl"));
        // Has to follow the copy from the controls, since refusal reads the header fields. The
        // message is returned without chain, as it is meant for the user.
        if (const QString refused = refusal(新規編集); !refused.isEmpty()) return refused;
        // Only an existing row can have been changed or deleted by someone else.
        if (新規編集 != u"新規") {
            if (const QString refused = changedElsewhere(); !refused.isEmpty()) return refused;
        }
        QString mode = 新規編集;
        if (const QString r = proxy.sfDataSetSave(kTable, vb::Variant(), vb::Variant(), mode, QString());
            !r.isEmpty())
            return chain(r, name, -3, QStringLiteral("Proxy.sfDatasetSave"));
        // Taken before the reload below, which replaces the header contents.
        const vb::Variant saved = proxy.rstHeader()->value(QStringLiteral("順番"));
        // Reads the stored row back by its number, which refusal has just checked for duplicates.
        // This also renews loaded_ and the controls. An error with -4 from here means the reload
        // failed, after the save itself had succeeded.
        if (const QString r = sfOneMainTable表示(QStringLiteral("GoToZero"), saved); !r.isEmpty())
            return chain(r, name, -4, QStringLiteral("sfOneMainTable表示"));
        return QString();
    });
}

// Restores the proxy's own copy and shows it. loaded_ is not changed, so the next save compares
// with the same row as before.
QString CB支払方法::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        if (const QString r = proxyOne_->sfDataSetFrom一次(); !r.isEmpty())
            return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetLoad"));
        return showHeader(name);
    });
}

QString CB支払方法::sfDatasetDelete(const vb::Variant& ID) {
    const QString name = QStringLiteral("sfDatasetDelete ");
    return vb::trap(name, [&]() -> QString {
        const QString id = numberLiteral(ID);
        // The tables that refer to a payment method by 支払方法ID, each with the word the user sees
        // for it. A new table with such a field has to be added here, or its rows would not
        // prevent the deletion.
        const struct {
            const char16_t* table;
            const char16_t* use;
        } uses[] = {{u"T_支払", u"支払"},
                    {u"T_費用", u"費用"},
                    {u"T_費用明細", u"費用の明細"},
                    {u"T_登録費用明細", u"事前登録の費用明細"}};
        for (const auto& use : uses) {
            const QString table = QString::fromUtf16(use.table);
            // %1 stands twice in the text, and arg fills both places with the table name.
            const int32_t count =
                countOf(QStringLiteral("SELECT Count(*) FROM %1 WHERE %1.支払方法ID = %2;").arg(table, id));
            // The first table with a use ends the check, so the message names that one only: with
            // none in T_支払 and 3 rows in T_費用 it speaks of 費用 and 3, even if later tables hold
            // more.
            if (count > 0)
                return QStringLiteral("%1 %2件で使われている支払方法は削除できません")
                    .arg(QString::fromUtf16(use.use))
                    .arg(count);
        }
        // Naming only the ID field still removes the whole row, as a DELETE works on records and
        // not on fields.
        const QString r = proxyOne_->sfDatasetExecute(
            QStringLiteral("DELETE T_支払方法.ID From T_支払方法 WHERE (((T_支払方法.ID)=") + id +
            QStringLiteral("));"));
        if (!r.isEmpty()) return chain(r, name, -1, QStringLiteral("Proxy.sfDataSetDelete"));
        return QString();
    });
}

QString CB支払方法::sfSet番号Rst() {
    const QString name = QStringLiteral("sfSet番号Rst ");
    return vb::trap(name, [&]() -> QString {
        // The setup happens once, the load below at each call, so the numbers are current each
        // time.
        if (!番号Ready_) {
            proxy番号_->sfSetType(enumAll);
            int16_t no = 0;
            if (const QString r = proxy番号_->sfDataSetCriate(vb::Variant(), kNumbersSQL, no, noExtras());
                !r.isEmpty())
                return chain(r, name, -1, QStringLiteral("Proxy番号.sfDataSetCriate"));
            番号Ready_ = true;
        }
        vb::Variant sql = kNumbersSQL;
        const QString loaded = proxy番号_->sfDataSetLoad(vb::Variant(), sql, vb::Variant(int16_t(0)));
        // An empty table is returned as its own result and is not reported as a failure.
        if (loaded.isEmpty() || loaded == kEmpty) return loaded;
        return chain(loaded, name, -3, QStringLiteral("Proxy番号.sfDataSetLoad"));
    });
}

QString CB支払方法::sfExists(const vb::Variant& ID, bool& exists) {
    // False until the count has been read, so a failing query leaves it false too; only an empty
    // result string makes the answer valid.
    exists = false;
    return vb::trap(QStringLiteral("sfExists "), [&]() -> QString {
        exists = countOf(QStringLiteral("SELECT Count(*) FROM T_支払方法 WHERE T_支払方法.ID = ") +
                         numberLiteral(ID) + u';') > 0;
        return QString();
    });
}
