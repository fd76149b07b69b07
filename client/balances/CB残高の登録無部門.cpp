/*
 * Loads, edits and saves the opening balances of accounts and their sub-accounts. Two proxies hold
 * the data: proxyHS_ one account as a header row with its sub-account rows, proxyAll_ the list of
 * accounts. Loading, saving or undoing an account ends in show, which passes the rows to the
 * attached host if there is one. Grid edits change both recordsets in memory and recompute the
 * debit and credit totals; the save goes through saveBalanceAccount.
 */
#include "client/balances/CB残高の登録無部門.h"

#include "Proxy/CProxy.h"
#include "client/balances/BalanceGrids.h"
#include "client/balances/BalanceSave.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Text the proxy returns when a load finds no rows; it is compared as a whole and passed on
// unchained, so callers can tell it from a failure.
const QString kEmpty = QStringLiteral("Recordset is Empty");

vb::Variant oneText(const QString& text) { return vb::Array::of({text}); }
QString n(int32_t value) { return QString::number(value); }
double amount(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : vb::CDbl(v); }
// 借+ and 貸- count as debit; every other text, and null, goes to the credit side.
bool isDebit(const vb::Variant& side) {
    const QString s = side.isNull() ? QString() : vb::CStr(side);
    return s == u"借+" || s == u"貸-";
}

// Starts without SELECT so that headerSql can put SELECT TOP 1 or SELECT in front, and ends in a
// space so that a clause can follow.
const QString kHeader = QStringLiteral(
    "T_主科目.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名 AS 科目名, T_主科目.副科目設定, "
    "T_主科目.期首残高, "
    "T_主科目.Enabled From T_主科目 ");
const QString kDetail = QStringLiteral(
    "SELECT T_副科目.主科目ID, T_副科目.副科目ID, T_副科目.順番, T_副科目.コード, T_副科目.副科目名, "
    "T_副科目.期首残高, "
    "T_副科目.Enabled From T_副科目 ");
// The aliases 順番 and 使用 are the names by which the grid columns and the edits below address this
// list, so renaming one here breaks them.
const QString kList = QStringLiteral(
    "SELECT T_主科目.主科目ID, T_主科目.主科目の順番 AS 順番, T_主科目.主科目名 AS 科目名, "
    "T_主科目.貸借区分, "
    "T_主科目.副科目設定, T_主科目.期首残高, T_主科目.Enabled AS 使用 From T_主科目 ");

QString headerSql(const QString& 命令, const QString& v) {
    const QString top = QStringLiteral("SELECT TOP 1 ") + kHeader;
    if (命令 == u"先頭") return top + QStringLiteral("ORDER BY T_主科目.主科目の順番;");
    if (命令 == u"最後") return top + QStringLiteral("ORDER BY T_主科目.主科目の順番 DESC;");
    // For 次 with 5 the rows above 5 come in ascending order and TOP 1 takes the nearest; 前 needs
    // DESC, or it would take the first account of all instead of the one just below.
    if (命令 == u"次")
        return top + QStringLiteral("Where T_主科目.主科目の順番 > ") + v +
               QStringLiteral(" ORDER BY T_主科目.主科目の順番;");
    if (命令 == u"前")
        return top + QStringLiteral("Where T_主科目.主科目の順番 < ") + v +
               QStringLiteral(" ORDER BY T_主科目.主科目の順番 DESC;");
    return QStringLiteral("SELECT ") + kHeader + QStringLiteral("Where T_主科目.主科目の順番 = ") + v +
           QStringLiteral(";");
}

}  // namespace

CB残高の登録無部門::CB残高の登録無部門()
    : proxyHS_(std::make_shared<CProxy>()), proxyAll_(std::make_shared<CProxy>()) {
    for (const auto& proxy : {proxyHS_, proxyAll_}) proxy->setBrelmarPassword(gDBPassword);
}

CB残高の登録無部門::~CB残高の登録無部門() = default;

std::shared_ptr<ado::Recordset> CB残高の登録無部門::accountList() const { return proxyAll_->rstSub(0); }

QString CB残高の登録無部門::sfSetDBPath(int16_t mdbOrSql, const QString& strDBPath) {
    const QString name = QStringLiteral("sfSetDBPath ");
    return vb::trap(name, [&]() -> QString {
        for (const auto& proxy : {proxyHS_, proxyAll_})
            if (!proxy->sfSetDBPath(mdbOrSql, strDBPath).isEmpty())
                return dfSemCreate(name, -1, QStringLiteral("Proxy勘定科目.sfSetDBPath Err"), QString());
        return QString();
    });
}

QString CB残高の登録無部門::sfHSMainTable表示(const QString& 命令, const vb::Variant& 順番, int32_t& 状態) {
    const QString name = QStringLiteral("sfHSMainTable表示 ");
    return vb::trap(name, [&]() -> QString {
        // A null or empty number becomes 0; 次 then looks for the first account above 0.
        const QString v = n(順番.isNull() || 順番.isEmpty() ? 0 : vb::CLng(順番));
        const QString head = headerSql(命令, v);
        IProxy& proxy = *proxyHS_;
        // The sets are created and their key names given once per object. The flag is raised after
        // both calls succeed, so a failure makes the next call start again from the creation.
        if (!accountCreated_) {
            proxy.sfSetType(enumHS);
            int16_t no = 0;
            QString r =
                proxy.sfDataSetCriate(head, oneText(kDetail + QStringLiteral("WHERE T_副科目.主科目ID = 0;")),
                                      no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            r = proxy.sfSetIDName(oneText(QStringLiteral("主科目ID")), oneText(QStringLiteral("主科目ID")),
                                  oneText(QStringLiteral("副科目ID")), 0);
            if (!r.isEmpty())
                return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
            accountCreated_ = true;
        }
        vb::Variant details = oneText(kDetail + QStringLiteral("WHERE T_副科目.主科目ID = @1;"));
        const QString r = proxy.sfDataSetLoad(head, details, vb::Variant::missing(), 0);
        if (r == kEmpty) {
            データ件数_ = 0;
            // No account was found: the count drops to 0 and the state becomes 6 unless it is 8,
            // which is kept. show is skipped, so the host is not handed any rows.
            if (状態 != 8) 状態 = 6;
            return kEmpty;
        }
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        データ件数_ = 1;
        return show(name);
    });
}

// Shared end of load, save and undo; name is the caller's, so that a failure is chained under the
// method that was called. The sort by コード comes after the display and runs without a host too.
QString CB残高の登録無部門::show(const QString& name) {
    if (host_) {
        const QString r = host_->sfDatasetShow(proxyHS_->rstHeader(), proxyHS_->rstSub(0));
        if (!r.isEmpty())
            return chainError(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
    }
    proxyHS_->sf明細Sort(0, QStringLiteral("コード ASC"));
    return QString();
}

QString CB残高の登録無部門::sfLoad無部門主科目(int16_t 業種区分) {
    const QString name = QStringLiteral("sfLoad無部門主科目 ");
    return vb::trap(name, [&]() -> QString {
        // Created once with a query for account 0, and without a header: the list lives in sub set
        // 0, where accountList finds it.
        if (!listCreated_) {
            proxyAll_->sfSetType(enumAll);
            int16_t no = 0;
            const QString r = proxyAll_->sfDataSetCriate(
                vb::Variant::null(),
                kList + QStringLiteral("Where T_主科目.主科目ID = 0 ORDER BY T_主科目.主科目の順番;"), no,
                vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            listCreated_ = true;
        }
        const QString limit = 業種区分 == 1 ? QString() : QStringLiteral("Where T_主科目.小科目分類 <= 38 ");
        vb::Variant sql = kList + limit + QStringLiteral("ORDER BY T_主科目.主科目の順番;");
        const QString r = proxyAll_->sfDataSetLoad(vb::Variant::null(), sql, int16_t{0}, 0);
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        データ件数_ = 1;
        return QString();
    });
}

// Brings one edited account into line with its sub-accounts and use flag, then totals the whole
// list. 期首残高 and the totals are handed back through the references; with an empty list the totals
// are left untouched.
QString CB残高の登録無部門::sfDataGrid主科目編集(const vb::Variant& ID, vb::Variant& 期首残高,
                                                 const vb::Variant& 使用, const vb::Variant& 副科目,
                                                 vb::Variant& 借方合計, vb::Variant& 貸方合計) {
    return vb::trap(QStringLiteral("sfDataGrid主科目編集 "), [&]() -> QString {
        const bool outOfUse = vb::CLng(使用) == 2;
        if (vb::CLng(副科目) == 1) {
            double sum = 0;
            const auto rows = proxyHS_->rstSub(0);
            if (rows && rows->recordCount() > 0) {
                const auto cursor = rows->clone();
                for (cursor->moveFirst(); !cursor->eof(); cursor->moveNext()) {
                    if (outOfUse) cursor->setValue(QStringLiteral("Enabled"), 2);
                    // Rows not in use lose their balance before they are added. With 1000 in use
                    // and 500 not, the sum is 1000; when the account itself is out of use, the
                    // rows all become 2 with 0 and the sum is 0.
                    if (outOfUse || vb::CLng(cursor->value(QStringLiteral("Enabled"))) != 1)
                        cursor->setValue(QStringLiteral("期首残高"), 0);
                    cursor->update();
                    sum += amount(cursor->value(QStringLiteral("期首残高")));
                }
            }
            期首残高 = sum;
        }
        const auto list = accountList();
        if (!list || list->recordCount() <= 0) return QString();
        const auto cursor = list->clone();
        cursor->moveFirst();
        cursor->find(QStringLiteral("[主科目ID] = ") + n(vb::CLng(ID)));
        if (!cursor->eof()) {
            cursor->setValue(QStringLiteral("期首残高"), 期首残高);
            cursor->setValue(QStringLiteral("使用"), 使用);
            // The balance just written is taken back to 0 when the account is not in use, in the
            // caller's variable as well.
            if (vb::CLng(使用) != 1) {
                cursor->setValue(QStringLiteral("期首残高"), 0);
                期首残高 = 0;
            }
            cursor->update();
        }
        double debit = 0, credit = 0;
        // find has left the cursor on the account or at the end, so it must return to the first
        // row to total them all. Rows not in use are set to 0 before they are added.
        for (cursor->moveFirst(); !cursor->eof(); cursor->moveNext()) {
            const vb::Variant use = cursor->value(QStringLiteral("使用"));
            if (use.isNull() || vb::CLng(use) != 1) {
                cursor->setValue(QStringLiteral("期首残高"), 0);
                cursor->update();
            }
            (isDebit(cursor->value(QStringLiteral("貸借区分"))) ? debit : credit) +=
                amount(cursor->value(QStringLiteral("期首残高")));
        }
        借方合計 = debit;
        貸方合計 = credit;
        return QString();
    });
}

QString CB残高の登録無部門::sfDatasetSave(const QString& 命令, int16_t SubData) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(name, [&]() -> QString {
        IProxy& proxy = *proxyHS_;
        QString r =
            proxy.sfSetIDName(oneText(QStringLiteral("主科目ID")), oneText(QStringLiteral("主科目ID")),
                              oneText(QStringLiteral("副科目ID")), 0);
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        // Stays empty without a host, and saveBalanceAccount then skips the screen's values.
        std::function<QString(IProxy&)> writeScreen;
        if (host_) writeScreen = [this](IProxy& p) { return host_->sfSetDataToFieldFromControl(p); };
        r = saveBalanceAccount(proxy, name, writeScreen, QStringLiteral("T_主科目"),
                               QStringLiteral("T_副科目"), 命令, SubData);
        if (!r.isEmpty()) return r;
        return show(name);
    });
}

QString CB残高の登録無部門::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        const QString r = proxyHS_->sfDataSetFrom一次(vb::Variant::missing(), vb::Variant::missing(), 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        return show(name);
    });
}

// used is meaningful only with an empty result: it stays false both without a header row and when
// the count fails. One matching slip line on either side is enough, hence TOP 1.
QString CB残高の登録無部門::dfInspect_主科目不使用(int32_t 主科目ID, bool& used) {
    used = false;
    const auto head = proxyHS_->rstHeader();
    if (!head || (head->bof() && head->eof())) return QString();
    const QString m = n(主科目ID);
    const int32_t count = proxyHS_->dfisSQLRecordCount(
        QStringLiteral(
            "SELECT TOP 1 T_仕訳伝票明細.明細ID From T_仕訳伝票明細 Where T_仕訳伝票明細.借方主科目ID = ") +
        m + QStringLiteral(" Or T_仕訳伝票明細.貸方主科目ID = ") + m +
        QStringLiteral(" ORDER BY T_仕訳伝票明細.明細ID;"));
    if (count < 0)
        return dfSemCreate(QStringLiteral("dfInspect_主科目不使用 "), -1,
                           QStringLiteral("Proxy.dfisSQLRecordCount の呼び出しでエラー"), QString());
    used = count > 0;
    return QString();
}

QString CB残高の登録無部門::dfInspect_副科目不使用(int32_t 主科目ID, bool All, QString& 副科目名) {
    副科目名.clear();
    const auto rows = proxyHS_->rstSub(0);
    if (!rows || rows->recordCount() <= 0) return QString();
    const QString m = n(主科目ID);
    const auto cursor = rows->clone();
    for (cursor->moveFirst(); !cursor->eof(); cursor->moveNext()) {
        const vb::Variant id = cursor->value(QStringLiteral("副科目ID"));
        // A row without an ID has no key that a slip line could refer to.
        if (id.isNull() || vb::CLng(id) == 0) continue;
        const vb::Variant enabled = cursor->value(QStringLiteral("Enabled"));
        // Unless All is set, rows in use are passed over; a null flag counts as not in use and is
        // checked.
        if (!All && !enabled.isNull() && vb::CLng(enabled) == 1) continue;
        const QString s = n(vb::CLng(id));
        const int32_t count = proxyHS_->dfisSQLRecordCount(
            QStringLiteral("SELECT TOP 1 T_仕訳伝票明細.明細ID From T_仕訳伝票明細 Where "
                           "(T_仕訳伝票明細.借方主科目ID = ") +
            m + QStringLiteral(" And T_仕訳伝票明細.借方副科目ID = ") + s +
            QStringLiteral(") Or (T_仕訳伝票明細.貸方主科目ID = ") + m +
            QStringLiteral(" And T_仕訳伝票明細.貸方副科目ID = ") + s +
            QStringLiteral(") ORDER BY T_仕訳伝票明細.明細ID;"));
        if (count < 0)
            return dfSemCreate(QStringLiteral("dfInspect_副科目不使用 "), -1,
                               QStringLiteral("Proxy.dfisSQLRecordCount の呼び出しでエラー"), QString());
        if (count > 0) {
            const vb::Variant name = cursor->value(QStringLiteral("副科目名"));
            副科目名 = name.isNull() ? QString() : vb::CStr(name);
            // An empty 副科目名 tells the caller that no used sub-account was found, so a used one
            // without a name gets a made-up one: ID 12 gives 副科目12. The first hit ends the search.
            if (副科目名.isEmpty()) 副科目名 = QStringLiteral("副科目") + s;
            return QString();
        }
    }
    return QString();
}

QString CB残高の登録無部門::明細MoveNext() {
    const QString name = QStringLiteral("明細Event処理クラス_明細MoveNext ");
    return vb::trap(name, [&]() -> QString {
        int16_t ret = 0;
        const QString r = proxyHS_->sf明細MoveNext(0, ret);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細MoveNext の呼び出しでエラー"));
        return QString();
    });
}

QString CB残高の登録無部門::明細MovePrevious(bool& aboveFirst) {
    const QString name = QStringLiteral("明細Event処理クラス_明細MovePrevious ");
    // Cleared first, so a failure leaves it false; just a ret of 1 sets it.
    aboveFirst = false;
    return vb::trap(name, [&]() -> QString {
        int16_t ret = 0;
        const QString r = proxyHS_->sf明細MovePrevious(0, ret);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細MovePrevious の呼び出しでエラー"));
        aboveFirst = ret == 1;
        return QString();
    });
}

QString CB残高の登録無部門::sfSetGridTo無部門(forms::DataGrid& grid) {
    return vb::trap(QStringLiteral("sfSetGridTo無部門 "), [&]() -> QString {
        // The source comes first, because applyBalanceColumns works on the columns the grid has by
        // then. Fields of the list not named below, such as 主科目ID, are hidden.
        grid.setDataSource(accountList());
        applyBalanceColumns(grid,
                            {{QStringLiteral("順番"), QString(), 500, true},
                             {QStringLiteral("科目名"), QString(), 2500, true},
                             {QStringLiteral("貸借区分"), QString(), 800, true},
                             {QStringLiteral("期首残高"), QString(), 1500, true},
                             {QStringLiteral("使用"), QString(), 700, true}},
                            1);
        return QString();
    });
}
