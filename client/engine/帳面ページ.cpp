#include "client/engine/帳面ページ.h"

#include <set>
#include <vector>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/Transaction.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"

namespace {

constexpr int kLinesPerPage = 27;

vb::Currency amount(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? vb::Currency() : vb::CCur(v); }

// What a page end carries to the next page.
struct Carried {
    double order;
    vb::Variant date;
    vb::Currency balance;
    vb::Currency debit;
    vb::Currency credit;
};

void appendRow(ado::Recordset& rst, const 帳面ページの科目& account, double order, const QString& text,
               const vb::Variant& date, const vb::Variant& balance, const vb::Variant& debit,
               const vb::Variant& credit) {
    rst.addNew();
    rst.setValue(u"行タイプ"_qs, vb::Variant::null());
    rst.setValue(u"順番"_qs, order);
    rst.setValue(u"日付"_qs, date);
    rst.setValue(u"ID"_qs, vb::Variant::null());
    rst.setValue(u"相手主科目"_qs, text);
    rst.setValue(u"残高"_qs, balance);
    rst.setValue(u"借方金額"_qs, debit);
    rst.setValue(u"貸方金額"_qs, credit);
    if (!account.部門の順番.isNull() && !account.部門の順番.isEmpty())
        rst.setValue(u"部門の順番"_qs, account.部門の順番);
    if (!account.主科目の順番.isEmpty()) rst.setValue(u"主科目の順番"_qs, account.主科目の順番);
    if (!account.主副コード.isEmpty())
        rst.setValue(u"主副コード"_qs, account.主副コード.isNull() ? QString() : account.主副コード);
    rst.update();
}

}  // namespace

void sf帳面ページ割付(ado::Recordset& rows, const 帳面ページの科目& account) {
    if (rows.bof() && rows.eof()) return;
    std::vector<Carried> breaks;
    vb::Currency debit, credit;
    int n = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ++n;
        const double order = n + 1;
        rows.setValue(u"順番"_qs, order);
        rows.update();
        debit = debit + amount(rows.value(u"借方金額"_qs));
        credit = credit + amount(rows.value(u"貸方金額"_qs));
        if (dfNullToStr(rows.value(u"相手主科目"_qs)).contains(u"月 計"_qs)) {
            debit = vb::Currency();
            credit = vb::Currency();
        }
        if ((n % kLinesPerPage) == 0)
            breaks.push_back({order, rows.value(u"日付"_qs), amount(rows.value(u"残高"_qs)), debit, credit});
    }
    appendRow(rows, account, 1, u"繰越"_qs, account.日付From, amount(account.開始残高), vb::Variant::null(),
              vb::Variant::null());
    // A page that ends with the account's last row has nothing to carry.
    if (!breaks.empty() && breaks.back().order == n + 1) breaks.pop_back();
    for (const Carried& b : breaks) {
        const vb::Variant date = account.繰越行に日付 ? b.date : vb::Variant::null();
        appendRow(rows, account, b.order + 0.5, u"次項へ繰越"_qs, date, b.balance, b.debit, b.credit);
        appendRow(rows, account, b.order + 0.6, u"前項より繰越"_qs, date, b.balance, b.debit, b.credit);
    }
}

QString sf帳面科目条件(const ado::Recordset& account, bool perSub, bool byDepartment, bool filter) {
    const auto column = [filter](const char16_t* name) {
        return filter ? u'[' + QString::fromUtf16(name) + u']'
                      : u"T_帳面表示データ."_qs + QString::fromUtf16(name);
    };
    const auto value = [&account](const char16_t* name) {
        return dfNullToStr(account.value(QString::fromUtf16(name)));
    };
    QString condition = perSub ? column(u"主副コード") + u'=' + dfSQLValue(value(u"主副コード"))
                               : column(u"主科目の順番") + u'=' + value(u"主科目の順番");
    if (byDepartment) condition += u" and "_qs + column(u"部門の順番") + u'=' + value(u"部門の順番");
    return condition;
}

void sf帳面ページ割付全科目(int16_t kind, const vb::Variant& 日付From, bool perSub,
                            const std::function<void(int, int)>& progress) {
    auto departments = gLocalConnection->execute(
        QStringLiteral("SELECT T_残高参照.部門の順番 From T_残高参照 Where (((T_残高参照.帳簿No) = %1)) "
                       "GROUP BY T_残高参照.部門の順番;")
            .arg(kind));
    int departmentCount = 0;
    for (; !departments->eof(); departments->moveNext()) ++departmentCount;
    const bool byDepartment = departmentCount > 1;
    auto accounts = std::make_shared<ado::Recordset>();
    accounts->open(
        QStringLiteral("SELECT T_残高参照.* From T_残高参照 WHERE T_残高参照.帳簿No=%1;").arg(kind),
        gLocalConnection, ado::adOpenKeyset, ado::adLockOptimistic);
    const int n = accounts->recordCount();
    ado::Transaction transaction(*gLocalConnection);
    std::set<QString> done;
    int k = 0;
    for (; !accounts->eof(); accounts->moveNext()) {
        ++k;
        const QString where = sf帳面科目条件(*accounts, perSub, byDepartment, false);
        if (!done.insert(where).second) continue;
        帳面ページの科目 account;
        account.部門の順番 = accounts->value(u"部門の順番"_qs);
        account.主科目の順番 = accounts->value(u"主科目の順番"_qs);
        account.主副コード = accounts->value(u"主副コード"_qs);
        account.開始残高 = accounts->value(u"開始残高"_qs);
        account.日付From = 日付From;
        auto rows = std::make_shared<ado::Recordset>();
        rows->open(QStringLiteral("SELECT T_帳面表示データ.* From T_帳面表示データ WHERE %1 ORDER BY "
                                  "T_帳面表示データ.日付, T_帳面表示データ.行タイプ, T_帳面表示データ.ID, "
                                  "T_帳面表示データ.順番;")
                       .arg(where),
                   gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
        sf帳面ページ割付(*rows, account);
        rows->close();
        if (progress) progress(k, n);
    }
    transaction.commit();
}
