/*
 * Stores, undoes and mass-switches the balances of one department, and looks in the journal lines
 * before an account is put out of use. Results are strings: empty means success, anything else is
 * an error text handed up the call chain. Saving, undoing and the checks work on the record set
 * held by proxyHS項目_, while the bulk instructions send SQL through proxyAll_ as one series. Save
 * and undo both end in showDepartment(), so the screen is refreshed only after the data step has
 * succeeded.
 */
#include "Proxy/CProxy.h"
#include "client/balances/BalanceSave.h"
#include "client/balances/CB残高の登録部門別.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

vb::Variant texts(std::initializer_list<QString> list) {
    std::vector<vb::Variant> items(list.begin(), list.end());
    return vb::Array::of(items);
}

// The ids in this file's SQL pass through here as integers, so only digits and a possible minus
// sign are joined to the statements.
QString n(int32_t value) { return QString::number(value); }

// The statements of a bulk instruction; empty for an unknown one.
QStringList bulkStatements(int16_t 指示, int32_t 部門ID, int32_t 主科目ID) {
    // 指示 0 and 1 cover the whole department, 2 and 3 a single main account of it. Switching on (0,
    // 2) sets Enabled to 1 in one table and leaves the balances alone; switching off (1, 3) sets
    // Enabled to 2 and 期首残高 to 0 in both tables. Switching on again therefore does not bring back
    // the old opening balances.
    const QString dept = n(部門ID), main = n(主科目ID);
    // The trailing blank is needed, because each case appends its WHERE clause directly.
    const QString mainOut =
        QStringLiteral("UPDATE T_主科目残高 SET T_主科目残高.Enabled = 2, T_主科目残高.期首残高 = 0 ");
    const QString subOut =
        QStringLiteral("UPDATE T_副科目残高 SET T_副科目残高.Enabled = 2, T_副科目残高.期首残高 = 0 ");
    switch (指示) {
        case 0:
            return {QStringLiteral(
                        "UPDATE T_主科目残高 SET T_主科目残高.Enabled = 1 WHERE (((T_主科目残高.部門ID)=") +
                    dept + QStringLiteral("));")};
        case 1:
            return {mainOut + QStringLiteral("WHERE (((T_主科目残高.部門ID)=") + dept + QStringLiteral("));"),
                    subOut + QStringLiteral("WHERE T_副科目残高.部門ID=") + dept + QStringLiteral(";")};
        case 2:
            return {QStringLiteral(
                        "UPDATE T_副科目残高 SET T_副科目残高.Enabled = 1 WHERE (((T_副科目残高.部門ID)=") +
                    dept + QStringLiteral(") AND ((T_副科目残高.主科目ID)=") + main + QStringLiteral("));")};
        case 3:
            return {mainOut + QStringLiteral("WHERE (((T_主科目残高.部門ID)=") + dept +
                        QStringLiteral(") AND ((T_主科目残高.主科目ID)=") + main + QStringLiteral("));"),
                    subOut + QStringLiteral("WHERE (((T_副科目残高.部門ID)=") + dept +
                        QStringLiteral(") AND ((T_副科目残高.主科目ID)=") + main + QStringLiteral("));")};
        default:
            return {};
    }
}

}  // namespace

QString CB残高の登録部門別::sfDatasetSave(const QString& 命令, int16_t SubData) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(name, [&]() -> QString {
        // The key columns must be set before saveBalanceAccount() runs; a failure here leaves
        // without saving anything.
        IProxy& proxy = *proxyHS項目_;
        QString r = proxy.sfSetIDName(texts({QStringLiteral("主科目ID"), QStringLiteral("部門ID")}),
                                      texts({QStringLiteral("主科目ID"), QStringLiteral("部門ID")}),
                                      texts({QStringLiteral("副科目ID"), QStringLiteral("部門ID")}), 0);
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        // Without a host the function stays empty and is passed on like that, so no screen values
        // are fetched through it.
        std::function<QString(IProxy&)> writeScreen;
        if (host_) writeScreen = [this](IProxy& p) { return host_->sfSetDataToFieldFromControl(p); };
        r = saveBalanceAccount(proxy, name, writeScreen, QStringLiteral("T_主科目残高"),
                               QStringLiteral("T_副科目残高"), 命令, SubData);
        if (!r.isEmpty()) return r;
        return showDepartment(name);
    });
}

// Refills the record set through sfDataSetFrom一次 and shows it again. If that fails the screen is
// not touched and the error goes to the caller.
QString CB残高の登録部門別::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        const QString r = proxyHS項目_->sfDataSetFrom一次(vb::Variant::missing(), vb::Variant::missing(), 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetLoadの呼び出しでエラー"));
        return showDepartment(name);
    });
}

QString CB残高の登録部門別::showDepartment(const QString& name) {
    // With no host, only the sort takes place. A failing display returns before it, leaving the
    // order of the detail rows as it was.
    if (host_) {
        const QString r = host_->sfDatasetShow(proxyHS項目_->rstHeader(), proxyHS項目_->rstSub(0));
        if (!r.isEmpty())
            return chainError(r, name, -7, QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
    }
    proxyHS項目_->sf明細Sort(0, QStringLiteral("順番 ASC"));
    return QString();
}

QString CB残高の登録部門別::sf全て使用不使用(int16_t 指示, int32_t 部門ID, int32_t 主科目ID) {
    // In group mode nothing is executed, yet the empty result reads as success to the caller.
    if (groupMode()) return QString();
    const QStringList statements = bulkStatements(指示, 部門ID, 主科目ID);
    // An unknown 指示 is refused before the series is opened, so there is nothing to close on this
    // path.
    if (statements.isEmpty()) return QStringLiteral("Case_No Err");
    const QString name = QStringLiteral("sf全て使用不使用 ");
    return vb::trap(name, [&]() -> QString {
        IProxy& proxy = *proxyAll_;
        QString r = proxy.sfExecuteTransOn();
        if (!r.isEmpty()) {
            // The series is closed even when opening it reported an error, so that proxyAll_ is
            // not left with one pending.
            proxy.sfExecuteTransOff();
            return chainError(r, name, -3, QStringLiteral("Proxy.sfExecuteTransOn の呼び出しでエラー"));
        }
        for (const QString& sql : statements) {
            r = proxy.sfExecuteTrans(sql);
            if (!r.isEmpty()) {
                proxy.sfExecuteTransOff();  // the failed statement ended the series: nothing of it is kept
                return chainError(r, name, -3, QStringLiteral("Proxy.sfExecuteTrans の呼び出しでエラー"));
            }
        }
        // The result of closing is checked as well: the statements may each have succeeded while
        // the end of the series fails.
        r = proxy.sfExecuteTransOff();
        if (!r.isEmpty())
            return chainError(r, name, -4, QStringLiteral("Proxy.sfExecuteTransOff の呼び出しでエラー"));
        return QString();
    });
}

// Sets used when a journal line carries this department and this main account together on its
// debit side or on its credit side. For department 3 and account 120, a line with 3/120 on either
// side counts; a line with department 3 on the debit and account 120 on the credit under another
// department does not.
QString CB残高の登録部門別::dfInspect_部門主科目不使用(int32_t 部門ID, int32_t 主科目ID, bool& used) {
    // Cleared first, so the early returns for a missing or empty header, and the error return,
    // leave it false.
    used = false;
    const auto head = proxyHS項目_->rstHeader();
    if (!head || (head->bof() && head->eof())) return QString();
    const QString d = n(部門ID), m = n(主科目ID);
    const int32_t count = proxyHS項目_->dfisSQLRecordCount(
        QStringLiteral(
            "SELECT TOP 1 T_仕訳伝票明細.明細ID From T_仕訳伝票明細 Where (((T_仕訳伝票明細.借方部門ID) = ") +
        d + QStringLiteral(") And ((T_仕訳伝票明細.借方主科目ID) = ") + m +
        QStringLiteral(")) Or (((T_仕訳伝票明細.貸方部門ID) = ") + d +
        QStringLiteral(") And ((T_仕訳伝票明細.貸方主科目ID) = ") + m +
        QStringLiteral(")) ORDER BY T_仕訳伝票明細.明細ID;"));
    // A negative count means that the query failed. It must not be taken for zero, which would
    // report the account as unused.
    if (count < 0)
        return dfSemCreate(QStringLiteral("dfInspect_部門主科目不使用 "), -1,
                           QStringLiteral("Proxy.dfisSQLRecordCount の呼び出しでエラー"), QString());
    used = count > 0;
    return QString();
}

// Returns through 副科目名 the first sub-account found in a journal line; an empty name with an empty
// result means that none was found. With All false, rows whose Enabled is 1 are passed over, since
// they stay in use.
QString CB残高の登録部門別::dfInspect_部門副科目不使用(int32_t 部門ID, int32_t 主科目ID, bool All,
                                                       QString& 副科目名) {
    副科目名.clear();
    const auto rows = proxyHS項目_->rstSub(0);
    if (!rows || rows->recordCount() <= 0) return QString();
    const QString d = n(部門ID), m = n(主科目ID);
    // The loop moves a clone, which has its own current record, so the position in the displayed
    // rows does not change.
    const auto cursor = rows->clone();
    for (cursor->moveFirst(); !cursor->eof(); cursor->moveNext()) {
        const vb::Variant id = cursor->value(QStringLiteral("副科目ID"));
        // A row without a sub-account id has nothing to look for in the journal.
        if (id.isNull() || vb::CLng(id) == 0) continue;
        const vb::Variant enabled = cursor->value(QStringLiteral("Enabled"));
        // A null Enabled is not taken as in use, so such a row is checked.
        if (!All && !enabled.isNull() && vb::CLng(enabled) == 1) continue;
        const QString s = n(vb::CLng(id));
        const int32_t count = proxyHS項目_->dfisSQLRecordCount(
            QStringLiteral("SELECT TOP 1 T_仕訳伝票明細.明細ID From T_仕訳伝票明細 Where "
                           "(((T_仕訳伝票明細.借方部門ID) = ") +
            d + QStringLiteral(") And ((T_仕訳伝票明細.借方主科目ID) = ") + m +
            QStringLiteral(") And ((T_仕訳伝票明細.借方副科目ID) = ") + s +
            QStringLiteral(")) Or (((T_仕訳伝票明細.貸方部門ID) = ") + d +
            QStringLiteral(") And ((T_仕訳伝票明細.貸方主科目ID) = ") + m +
            QStringLiteral(") And ((T_仕訳伝票明細.貸方副科目ID) = ") + s +
            QStringLiteral(")) ORDER BY T_仕訳伝票明細.明細ID;"));
        if (count < 0)
            return dfSemCreate(QStringLiteral("dfInspect_部門副科目不使用 "), -1,
                               QStringLiteral("Proxy.dfisSQLRecordCount の呼び出しでエラー"), QString());
        if (count > 0) {
            const vb::Variant name = cursor->value(QStringLiteral("副科目名"));
            副科目名 = name.isNull() ? QString() : vb::CStr(name);
            if (副科目名.isEmpty())
                副科目名 = QStringLiteral("副科目") + s;  // a used row is never reported as none
            return QString();
        }
    }
    return QString();
}
