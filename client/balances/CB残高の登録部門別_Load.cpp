/*
 * Loads the account lists and the one-account datasets of the per-department balances, moves
 * between accounts and keeps balances and totals in step during an edit. The lists go through
 * loadList into numbered sets of ProxyAll; a header with its sub-account rows goes through
 * moveDataset into the group or the department proxy. A dataset is created on its first use,
 * remembered by a flag, and reloaded on later calls. sfDataGrid主科目編集 changes both the sub-account
 * rows and the list of the current mode, so both should be loaded before it runs.
 */
#include <QStringList>

#include "Proxy/CProxy.h"
#include "client/balances/CB残高の登録部門別.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Compared with the proxy's answer word for word and handed on unchained, so that callers can tell
// "no row" from a failure.
const QString kEmpty = QStringLiteral("Recordset is Empty");

// Indexes into proxyAllRstSubNo_, not set numbers: the element at the index holds the number of
// the set in ProxyAll.
enum Slot { kGroupList = 6, kDepartmentList = 7, kTotals = 8 };

vb::Variant oneText(const QString& text) { return vb::Array::of({text}); }
vb::Variant texts(std::initializer_list<QString> list) {
    std::vector<vb::Variant> items(list.begin(), list.end());
    return vb::Array::of(items);
}

// Numbers go into the queries as integers the program formatted itself, never as text it was given;
// none (Null, as 先頭 and 最後 pass it) is 0.
QString number(const vb::Variant& value) {
    return QString::number(value.isNull() || value.isEmpty() ? 0 : vb::CLng(value));
}

// Shared by the group and the department list. The inner joins leave out a balance row whose
// account or classification does not exist.
const QString kListSource = QStringLiteral(
    "FROM T_科目分類 INNER JOIN (T_主科目残高 INNER JOIN T_主科目 ON T_主科目残高.主科目ID = "
    "T_主科目.主科目ID) "
    "ON T_科目分類.小科目分類 = T_主科目.小科目分類 ");
// There is no Enabled here, because one summed row may cover departments with different flags; the
// edit therefore writes a flag in department mode only.
const QString kGroupListColumns = QStringLiteral(
    "SELECT T_主科目残高.主科目ID, T_主科目.主科目の順番 AS 順番, T_主科目.主科目名 AS 科目名, "
    "T_主科目.貸借区分, "
    "T_主科目.副科目設定, Sum(T_主科目残高.期首残高) AS 期首残高, T_科目分類.小科目分類名, T_科目分類.部 ");
// Has to name each column of the select list that is not summed; a column added there must be
// added here too.
const QString kGroupListGrouping = QStringLiteral(
    "GROUP BY T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.貸借区分, "
    "T_主科目.副科目設定, "
    "T_科目分類.小科目分類名, T_科目分類.部 ORDER BY T_主科目.主科目の順番;");
// One department has one row per account, so nothing is summed and the row can carry its own
// Enabled, which the edit reads and writes.
const QString kDepartmentListColumns = QStringLiteral(
    "SELECT T_主科目残高.主科目ID, T_主科目.主科目の順番 AS 順番, T_主科目.主科目名 AS 科目名, "
    "T_主科目.貸借区分, "
    "T_主科目.副科目設定, T_主科目残高.期首残高, T_主科目残高.Enabled, T_科目分類.小科目分類名, "
    "T_科目分類.部 ");
// No department condition: the sums cover the whole company, one row per 貸借区分, whichever node is
// chosen.
const QString kTotalsSql = QStringLiteral(
    "SELECT Sum(T_主科目残高.期首残高) AS 期首残高の合計, T_主科目.貸借区分 "
    "FROM T_主科目残高 INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID "
    "Where (((T_主科目残高.Enabled) = 1)) GROUP BY T_主科目.貸借区分;");

// The group header sums every row of the chosen departments, whatever their Enabled: an account in
// use in any of them counts as in use.
const QString kGroupHeader = QStringLiteral(
    "SELECT TOP 1 T_主科目残高.主科目ID, T_主科目.主科目の順番 AS 順番, T_主科目.主科目名 AS 科目名, "
    "T_主科目.副科目設定, "
    "T_主科目.貸借区分, Sum(T_主科目残高.期首残高) AS 期首残高, Min(T_主科目残高.Enabled) AS Enabled "
    "FROM T_主科目残高 LEFT JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID ");
// Ends without a sort because order() appends it; TOP 1 then picks among the summed accounts, not
// among single department rows.
const QString kGroupHeaderGrouping = QStringLiteral(
    "GROUP BY T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.副科目設定, "
    "T_主科目.貸借区分 ");
const QString kGroupDetail = QStringLiteral(
    "SELECT T_副科目残高.主科目ID, T_副科目残高.副科目ID, T_副科目.順番, T_副科目.コード, T_副科目.副科目名, "
    "Sum(T_副科目残高.期首残高) AS 期首残高 "
    "FROM T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID ");
const QString kGroupDetailGrouping = QStringLiteral(
    "GROUP BY T_副科目残高.副科目ID, T_副科目.順番, T_副科目.副科目名, T_副科目残高.主科目ID, "
    "T_副科目.コード "
    "ORDER BY T_副科目.順番;");
const QString kDepartmentHeader = QStringLiteral(
    "SELECT TOP 1 T_主科目残高.主科目ID, T_主科目残高.部門ID, T_主科目.主科目の順番 AS 順番, "
    "T_主科目.主科目名 AS 科目名, "
    "T_主科目.副科目設定, T_主科目.貸借区分, T_主科目残高.期首残高 AS 期首残高, T_主科目残高.Enabled "
    "FROM T_主科目残高 LEFT JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID ");
const QString kDepartmentDetail = QStringLiteral(
    "SELECT T_副科目残高.主科目ID, T_副科目残高.部門ID, T_副科目残高.副科目ID, T_副科目.順番, "
    "T_副科目.コード, "
    "T_副科目.副科目名, T_副科目残高.期首残高, T_副科目残高.Enabled "
    "FROM (T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID) "
    "INNER JOIN T_部門 ON T_副科目残高.部門ID = T_部門.ID ");

// The header queries take TOP 1, so the sort direction decides which of the accounts meeting the
// condition is loaded.
struct Move {
    QString condition;  // what the account's 主科目の順番 must satisfy, or empty
    bool descending;
};

// With accounts 10, 20 and 30 and the screen on 30, "前" asks for numbers below 30 in descending
// order and gets 20; ascending order would jump to 10. "次" from 10 sorts ascending for the same
// reason and gets 20.
Move moveFor(const QString& 命令, const QString& 順番) {
    if (命令 == u"先頭") return {QString(), false};
    if (命令 == u"最後") return {QString(), true};
    if (命令 == u"次") return {QStringLiteral("T_主科目.主科目の順番 > ") + 順番, false};
    if (命令 == u"前") return {QStringLiteral("T_主科目.主科目の順番 < ") + 順番, true};
    // Any other text lands here and looks for the exact number; the direction matters only if
    // accounts share one.
    return {QStringLiteral("T_主科目.主科目の順番 = ") + 順番, true};
}

QString order(const Move& move) {
    return move.descending ? QStringLiteral("ORDER BY T_主科目.主科目の順番 DESC;")
                           : QStringLiteral("ORDER BY T_主科目.主科目の順番;");
}

// "貸-" reduces the credit side and is therefore added to the debit total. A Null side counts as
// credit.
bool isDebit(const vb::Variant& side) {
    const QString s = side.isNull() ? QString() : vb::CStr(side);
    return s == u"借+" || s == u"貸-";
}

double amount(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : vb::CDbl(v); }

}  // namespace

// Until the first load has created the list, the stored number is 0, and this asks ProxyAll for
// set 0.
std::shared_ptr<ado::Recordset> CB残高の登録部門別::groupList() const {
    return proxyAll_->rstSub(proxyAllRstSubNo_[kGroupList]);
}
std::shared_ptr<ado::Recordset> CB残高の登録部門別::departmentList() const {
    return proxyAll_->rstSub(proxyAllRstSubNo_[kDepartmentList]);
}
std::shared_ptr<ado::Recordset> CB残高の登録部門別::companyTotals() const {
    return proxyAll_->rstSub(proxyAllRstSubNo_[kTotals]);
}

// "T_主科目残高.部門ID In (1, 2)" for the chosen departments; "0 = 1" (no row) for a group without any.
QString CB残高の登録部門別::departmentsIn() const {
    // An empty "In ()" is not valid SQL, and dropping the condition would sum all departments
    // instead of none.
    if (部門リスト_.empty()) return QStringLiteral("0 = 1");
    QStringList ids;
    for (int32_t id : 部門リスト_) ids << QString::number(id);
    return QStringLiteral("T_主科目残高.部門ID In (") + ids.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Element 0 of the chosen departments; 0 (no department has rows for it) when none is chosen.
QString CB残高の登録部門別::department() const {
    return QString::number(部門リスト_.empty() ? 0 : 部門リスト_.front());
}

// Creates the list's set on the first call, then fills it with the real query. For the two account
// lists createSql asks for ID 0, so that creation settles the columns without fetching balances.
QString CB残高の登録部門別::loadList(const QString& name, int slot, bool& created, const QString& createSql,
                                     const QString& sql) {
    return vb::trap(name, [&]() -> QString {
        // A reference into the member array, so the number obtained at creation is still there for
        // later loads and for groupList() and its siblings.
        int16_t& no = proxyAllRstSubNo_[slot];
        if (!created) {
            proxyAll_->sfSetType(enumAll);
            const QString r =
                proxyAll_->sfDataSetCriate(vb::Variant::null(), createSql, no, vb::Array::of({}));
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
            // The host hears the list numbers only at creation, so setHost has to come before the
            // first load.
            if (host_ && slot == kGroupList) host_->setProxyAllRstSubNoグループ(no);
            if (host_ && slot == kDepartmentList) host_->setProxyAllRstSubNo項目(no);
            // Set only after success: a failed creation is tried again on the next call.
            created = true;
        }
        vb::Variant query = sql;
        const QString r = proxyAll_->sfDataSetLoad(vb::Variant::null(), query, no, 0);
        // Leaves before the sort and before the host is told about the totals.
        if (r == kEmpty) return r;
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        // The totals have no 順番 column to sort by.
        if (slot == kTotals) {
            if (host_) host_->setProxyAllRstSubNo全部門合計(no);
        } else {
            proxyAll_->sf明細Sort(no, QStringLiteral("順番 ASC"));
        }
        return QString();
    });
}

// The condition is built from the department list at each call, so setSelect部門リスト must come first;
// a new choice does not reach the grid until this runs again.
QString CB残高の登録部門別::sfLoad部門別主科目グループ() {
    const QString where = QStringLiteral("Where ") + departmentsIn() + QStringLiteral(" ");
    return loadList(QStringLiteral("sfLoad部門別主科目グループ "), kGroupList, groupListCreated_,
                    kGroupListColumns + kListSource + QStringLiteral("Where T_主科目残高.主科目ID = 0 ") +
                        kGroupListGrouping,
                    kGroupListColumns + kListSource + where + kGroupListGrouping);
}

QString CB残高の登録部門別::sfLoad部門別主科目項目() {
    const QString tail = QStringLiteral("ORDER BY T_主科目.主科目の順番;");
    return loadList(
        QStringLiteral("sfLoad部門別主科目項目 "), kDepartmentList, departmentListCreated_,
        kDepartmentListColumns + kListSource + QStringLiteral("Where (((T_主科目残高.部門ID) = 0)) ") + tail,
        kDepartmentListColumns + kListSource + QStringLiteral("Where (((T_主科目残高.部門ID) = ") +
            department() + QStringLiteral(")) ") + tail);
}

// The query does not depend on the chosen node, so the same text serves for creating and loading.
QString CB残高の登録部門別::sfLoad全部門合計() {
    return loadList(QStringLiteral("sfLoad全部門合計 "), kTotals, totalsCreated_, kTotalsSql, kTotalsSql);
}

QString CB残高の登録部門別::sfHSMainTable表示(const QString& 命令, const vb::Variant& 順番, int32_t& 状態) {
    return groupMode() ? sfHSMainTable表示グループ(命令, 順番, 状態)
                       : sfHSMainTable表示項目(命令, 順番, 状態);
}

QString CB残高の登録部門別::sfHSMainTable表示グループ(const QString& 命令, const vb::Variant& 順番,
                                                      int32_t& 状態) {
    const QString name = QStringLiteral("sfHSMainTable表示グループ ");
    return vb::trap(name, [&]() -> QString {
        const Move move = moveFor(命令, number(順番));
        // The account condition is on a grouping column: it narrows the rows before they are summed.
        QString where = QStringLiteral("Where ") + departmentsIn() + QStringLiteral(" ");
        if (!move.condition.isEmpty()) where += QStringLiteral("And ") + move.condition + QStringLiteral(" ");
        const QString head = kGroupHeader + where + kGroupHeaderGrouping + order(move);
        // The condition names the main account table, which the detail query does not join:
        // "T_主科目残高.部門ID In (1, 2)" becomes "T_副科目残高.部門ID In (1, 2)". The "0 = 1" of an empty group
        // has nothing to replace and stays valid.
        QString detailIn = departmentsIn();
        detailIn.replace(QStringLiteral("T_主科目残高."), QStringLiteral("T_副科目残高."));
        // @1 stands for the account ID, which is not known until the header query has found its
        // row.
        const QString detail = kGroupDetail + QStringLiteral("Where ") + detailIn +
                               QStringLiteral(" And T_副科目残高.主科目ID = @1 ") + kGroupDetailGrouping;
        const QString create =
            kGroupDetail + QStringLiteral("Where T_副科目残高.主科目ID = 0 ") + kGroupDetailGrouping;
        return moveDataset(name, *proxyHSグループ_, groupCreated_, head, create, detail,
                           texts({QStringLiteral("主科目ID"), QStringLiteral("部門ID")}), 状態);
    });
}

QString CB残高の登録部門別::sfHSMainTable表示項目(const QString& 命令, const vb::Variant& 順番,
                                                  int32_t& 状態) {
    const QString name = QStringLiteral("sfHSMainTable表示項目 ");
    return vb::trap(name, [&]() -> QString {
        const Move move = moveFor(命令, number(順番));
        QString where = QStringLiteral("Where T_主科目残高.部門ID = ") + department() + QStringLiteral(" ");
        if (!move.condition.isEmpty()) where += QStringLiteral("And ") + move.condition + QStringLiteral(" ");
        const QString head = kDepartmentHeader + where + order(move);
        // Starts with AND because it is appended to the WHERE of both the creating and the loading
        // query.
        const QString detailOf = QStringLiteral("AND T_副科目残高.部門ID = ") + department() +
                                 QStringLiteral(" ORDER BY T_副科目.コード;");
        return moveDataset(name, *proxyHS項目_, departmentCreated_, head,
                           kDepartmentDetail + QStringLiteral("WHERE T_副科目残高.主科目ID = 0 ") + detailOf,
                           kDepartmentDetail + QStringLiteral("WHERE T_副科目残高.主科目ID = @1 ") + detailOf,
                           oneText(QStringLiteral("主科目ID")), 状態);
    });
}

// The common path of both modes: create the dataset once, load header and sub-accounts, record the
// outcome in データ件数 and 状態, let the host show the rows, then sort them. The header query may differ
// from call to call in its condition and order, but its columns must stay those of the creation.
QString CB残高の登録部門別::moveDataset(const QString& name, IProxy& proxy, bool& created,
                                        const QString& headSql, const QString& detailCreateSql,
                                        const QString& detailSql, const vb::Variant& keys, int32_t& 状態) {
    if (!created) {
        proxy.sfSetType(enumHS);
        int16_t no = 0;
        QString r = proxy.sfDataSetCriate(headSql, oneText(detailCreateSql), no, vb::Array::of({}));
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetCriateの呼び出しでエラー"));
        r = proxy.sfSetIDName(oneText(QStringLiteral("主科目ID")), keys,
                              texts({QStringLiteral("副科目ID"), QStringLiteral("部門ID")}), 0);
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        // Reached only when the ID names are set as well; if naming them fails, the next call
        // starts again with the creation.
        created = true;
    }
    vb::Variant details = oneText(detailSql);
    QString r = proxy.sfDataSetLoad(headSql, details, vb::Variant::missing(), 0);
    // Also the way out for "次" on the last account and "前" on the first: the host is not asked to
    // show anything, and a 状態 of 8 set by the caller survives.
    if (r == kEmpty) {
        データ件数_ = 0;
        if (状態 != 8) 状態 = 6;
        return kEmpty;
    }
    if (!r.isEmpty()) return chainError(r, name, -3, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
    // Means that an account is loaded, not how many sub-accounts it has. It is set before the host
    // is called, so the host can already read it.
    データ件数_ = 1;
    if (host_) {
        r = host_->sfDatasetShow(proxy.rstHeader(), proxy.rstSub(0));
        if (!r.isEmpty())
            return chainError(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
    }
    // Overrides the order of the department query, which sorts by コード; in both modes the rows end
    // up by 順番.
    proxy.sf明細Sort(0, QStringLiteral("順番 ASC"));
    return QString();
}

// Works in three steps: settle the account's balance from its sub-accounts, write it into the list
// of the mode, then total the whole list. 期首残高 is both input and output, so the caller has to show
// the value that comes back.
QString CB残高の登録部門別::sfDataGrid主科目編集(const vb::Variant& ID, vb::Variant& 期首残高,
                                                 const vb::Variant& 使用, const vb::Variant& 副科目,
                                                 vb::Variant& 借方合計, vb::Variant& 貸方合計) {
    return vb::trap(QStringLiteral("sfDataGrid主科目編集 "), [&]() -> QString {
        const bool department = !groupMode();
        const bool inUse = vb::CLng(使用) != 2;
        if (vb::CLng(副科目) == 1) {
            double sum = 0;
            const auto rows = (department ? proxyHS項目_ : proxyHSグループ_)->rstSub(0);
            if (rows && rows->recordCount() > 0) {
                // A clone has its own position over the same records, so walking it does not move
                // the current row of the grid.
                const auto cursor = rows->clone();
                for (cursor->moveFirst(); !cursor->eof(); cursor->moveNext()) {
                    if (department) {
                        if (!inUse) cursor->setValue(QStringLiteral("Enabled"), 2);
                        // With 使用 1 and sub-accounts of 100 (Enabled 1) and 50 (Enabled 2), the
                        // second becomes 0 and the sum is 100. With 使用 2 both become 0 and get
                        // Enabled 2; a later call with 使用 1 does not bring them back.
                        if (!inUse || vb::CLng(cursor->value(QStringLiteral("Enabled"))) != 1)
                            cursor->setValue(QStringLiteral("期首残高"), 0);
                        cursor->update();
                    }
                    sum += amount(cursor->value(QStringLiteral("期首残高")));
                }
            }
            // Replaces the balance passed in, and gives 0 when the account has no sub-account rows
            // loaded.
            期首残高 = sum;
        }
        const auto list = department ? departmentList() : groupList();
        if (!list || list->recordCount() <= 0) return QString();
        const auto cursor = list->clone();
        cursor->moveFirst();
        // Find searches onward from the current row, hence the moveFirst before it, and ends at
        // eof when nothing matches. A Null ID is looked up as 0.
        cursor->find(QStringLiteral("[主科目ID] = ") + number(ID));
        // An account that is not in the list is skipped, but the totals are still worked out.
        if (!cursor->eof()) {
            cursor->setValue(QStringLiteral("期首残高"), 期首残高);
            if (department) {
                cursor->setValue(QStringLiteral("Enabled"), 使用);
                // An account out of use keeps no balance: the 0 goes into the list and back to the
                // caller, whatever was typed or summed.
                if (vb::CLng(使用) != 1) {
                    cursor->setValue(QStringLiteral("期首残高"), 0);
                    期首残高 = 0;
                }
            }
            cursor->update();
        }
        double debit = 0, credit = 0;
        // Covers the whole list, so other rows out of use are set to 0 as well. In department
        // mode, 借+ 100 and 貸- 30 in use with 貸+ 80 out of use give a debit total of 130 and a
        // credit total of 0.
        for (cursor->moveFirst(); !cursor->eof(); cursor->moveNext()) {
            if (department && vb::CLng(cursor->value(QStringLiteral("Enabled"))) != 1) {
                cursor->setValue(QStringLiteral("期首残高"), 0);
                cursor->update();
            }
            const double value = amount(cursor->value(QStringLiteral("期首残高")));
            (isDebit(cursor->value(QStringLiteral("貸借区分"))) ? debit : credit) += value;
        }
        借方合計 = debit;
        貸方合計 = credit;
        return QString();
    });
}

QString CB残高の登録部門別::明細MoveNext() {
    if (全て使用不使用_ != 0) return QString();
    const QString name = QStringLiteral("明細Event処理クラス_明細MoveNext ");
    return vb::trap(name, [&]() -> QString {
        int16_t ret = 0;
        // Moves in the department proxy whatever the mode; the returned position code is not
        // needed here, unlike in 明細MovePrevious.
        const QString r = proxyHS項目_->sf明細MoveNext(0, ret);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細MoveNext の呼び出しでエラー"));
        return QString();
    });
}

QString CB残高の登録部門別::明細MovePrevious(bool& aboveFirst) {
    const QString name = QStringLiteral("明細Event処理クラス_明細MovePrevious ");
    // Cleared before the trap, so a failed move never asks for the focus.
    aboveFirst = false;
    return vb::trap(name, [&]() -> QString {
        int16_t ret = 0;
        const QString r = proxyHS項目_->sf明細MovePrevious(0, ret);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sf明細MovePrevious の呼び出しでエラー"));
        // The proxy reports 1 when there was no row above to move to.
        aboveFirst = ret == 1;
        return QString();
    });
}
