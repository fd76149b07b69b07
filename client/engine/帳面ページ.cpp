#include "client/engine/帳面ページ.h"

#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/Transaction.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"

namespace {

vb::Currency amount(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? vb::Currency() : vb::CCur(v); }

// What a page end carries to the next page.
struct Carried {
    double order;
    vb::Variant date;
    vb::Currency balance;
    vb::Currency debit;
    vb::Currency credit;
};

// The rows' height a page holds between its carried rows.
constexpr double kRowsPerPage = 27;

// The height of a row by `height`, 1 when it is empty.
double rowHeight(const 帳面行の高さ& height, const 帳面行の文字& texts) { return height ? height(texts) : 1; }

// Follows an account's rows in ledger order: each row's new 順番, and the page ends to carry. A page
// ends before a row that does not fit in what is left of it; the end carries the running balance of
// the last row before it that has one (a month total has none), the opening balance while none has.
class PageBreaks {
public:
    explicit PageBreaks(const vb::Variant& opening) : balance_(amount(opening)) {}
    // The next row's 順番 (its position + 1), the row `rows` high; its values then count from that
    // row on.
    double add(const vb::Variant& debit, const vb::Variant& credit, const vb::Variant& text,
               const vb::Variant& date, const vb::Variant& balance, double rows) {
        // A little room for the rounding of heights that add up to a page exactly.
        constexpr double kRounding = 1e-9;
        if (used_ > 0 && used_ + rows > kRowsPerPage + kRounding) {
            breaks_.push_back({double(n_ + 1), date_, balance_, debit_, credit_});
            used_ = 0;
        }
        ++n_;
        used_ += rows;
        date_ = date;
        debit_ = debit_ + amount(debit);
        credit_ = credit_ + amount(credit);
        if (!balance.isNull() && !balance.isEmpty()) balance_ = vb::CCur(balance);
        if (dfNullToStr(text).contains(u"月 計"_qs)) {
            debit_ = vb::Currency();
            credit_ = vb::Currency();
        }
        return n_ + 1;
    }
    int count() const { return n_; }
    // The page ends that more rows follow.
    const std::vector<Carried>& carried() const { return breaks_; }

private:
    std::vector<Carried> breaks_;
    vb::Variant date_;
    vb::Currency balance_, debit_, credit_;
    double used_ = 0;
    int n_ = 0;
};

// Writes one added row: 順番, 相手主科目, 日付, 残高, 借方金額, 貸方金額.
using AddRow = std::function<void(double, const QString&, const vb::Variant&, const vb::Variant&,
                                  const vb::Variant&, const vb::Variant&)>;

// The opening row and the carried pairs of an account whose rows `pages` has followed.
void addRows(const PageBreaks& pages, const 帳面ページの科目& account, const AddRow& add) {
    add(1, u"繰越"_qs, account.日付From, amount(account.開始残高), vb::Variant::null(), vb::Variant::null());
    for (const Carried& b : pages.carried()) {
        const vb::Variant date = account.繰越行に日付 ? b.date : vb::Variant::null();
        add(b.order + 0.5, u"次項へ繰越"_qs, date, b.balance, b.debit, b.credit);
        add(b.order + 0.6, u"前項より繰越"_qs, date, b.balance, b.debit, b.credit);
    }
}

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

// The writes of the layout of every account on the local database, each prepared once: an account's
// rows are read by rowid in ledger order, renumbered and given their added rows.
class LocalLayout {
public:
    explicit LocalLayout(jet::Database& db)
        : db_(db),
          renumber_(db.queryNative(u"UPDATE T_帳面表示データ SET 順番 = ?1 WHERE rowid = ?2;"_qs)),
          insert_(db.queryNative(
              u"INSERT INTO T_帳面表示データ (行タイプ, 順番, 日付, ID, 相手主科目, 残高, 借方金額, "
              "貸方金額, 部門の順番, 主科目の順番, 主副コード) VALUES (NULL, ?1, ?2, NULL, ?3, ?4, ?5, ?6, "
              "?7, ?8, ?9);"_qs)) {}

    // Lays out the rows that `where` (SQL on the table's columns) selects.
    void layOut(const QString& where, const 帳面ページの科目& account, const 帳面行の高さ& height) {
        // Each row's rowid (exact in a double) and new 順番, two numbers a row: an account may hold
        // most of the run's rows, a million of them, collected in blocks rather than in one array
        // copied each time it grows.
        std::deque<std::pair<double, double>> orders;
        PageBreaks pages(account.開始残高);
        {
            jet::Query rows = db_.queryNative(
                QStringLiteral(
                    "SELECT rowid, 借方金額, 貸方金額, 相手主科目, 日付, 残高, 相手副科目, 相手部門, 摘要 "
                    "FROM T_帳面表示データ "
                    "WHERE %1 ORDER BY T_帳面表示データ.日付, T_帳面表示データ.行タイプ, "
                    "T_帳面表示データ.ID, T_帳面表示データ.順番, T_帳面表示データ.rowid;")
                    .arg(where));
            while (rows.next()) {
                const 帳面行の文字 texts{dfNullToStr(rows.value(3)), dfNullToStr(rows.value(6)),
                                         dfNullToStr(rows.value(7)), dfNullToStr(rows.value(8))};
                orders.emplace_back(vb::CDbl(rows.value(0)),
                                    pages.add(rows.value(1), rows.value(2), rows.value(3), rows.value(4),
                                              rows.value(5), rowHeight(height, texts)));
            }
        }
        if (pages.count() == 0) return;
        for (const auto& [rowid, order] : orders) {
            renumber_.bind(1, order);
            renumber_.bind(2, rowid);
            run(renumber_);
        }
        // Unset keys stay Null, as the table has no default for them; a Null 主副コード is written
        // as an empty text.
        const vb::Variant department =
            account.部門の順番.isEmpty() ? vb::Variant::null() : account.部門の順番;
        const vb::Variant main = account.主科目の順番.isEmpty() ? vb::Variant::null() : account.主科目の順番;
        const vb::Variant sub = account.主副コード.isEmpty()  ? vb::Variant::null()
                                : account.主副コード.isNull() ? vb::Variant(QString())
                                                              : account.主副コード;
        addRows(pages, account,
                [&](double order, const QString& text, const vb::Variant& date, const vb::Variant& balance,
                    const vb::Variant& debit, const vb::Variant& credit) {
                    insert_.bind(1, order);
                    insert_.bind(2, date);
                    insert_.bind(3, text);
                    insert_.bind(4, balance);
                    insert_.bind(5, debit);
                    insert_.bind(6, credit);
                    insert_.bind(7, department);
                    insert_.bind(8, main);
                    insert_.bind(9, sub);
                    run(insert_);
                });
    }

private:
    static void run(jet::Query& write) {
        write.next();
        write.reset();
    }

    jet::Database& db_;
    jet::Query renumber_, insert_;
};

}  // namespace

void sf帳面ページ割付(ado::Recordset& rows, const 帳面ページの科目& account, const 帳面行の高さ& height) {
    if (rows.bof() && rows.eof()) return;
    PageBreaks pages(account.開始残高);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const 帳面行の文字 texts{
            dfNullToStr(rows.value(u"相手主科目"_qs)), dfNullToStr(rows.value(u"相手副科目"_qs)),
            dfNullToStr(rows.value(u"相手部門"_qs)), dfNullToStr(rows.value(u"摘要"_qs))};
        rows.setValue(u"順番"_qs, pages.add(rows.value(u"借方金額"_qs), rows.value(u"貸方金額"_qs),
                                            rows.value(u"相手主科目"_qs), rows.value(u"日付"_qs),
                                            rows.value(u"残高"_qs), rowHeight(height, texts)));
        rows.update();
    }
    addRows(pages, account,
            [&](double order, const QString& text, const vb::Variant& date, const vb::Variant& balance,
                const vb::Variant& debit, const vb::Variant& credit) {
                appendRow(rows, account, order, text, date, balance, debit, credit);
            });
}

QString sf帳面科目条件(const ado::Recordset& account, bool perSub, bool byDepartment) {
    const auto column = [](const char16_t* name) {
        return u"T_帳面表示データ."_qs + QString::fromUtf16(name);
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
                            const std::function<void(int, int)>& progress, const 帳面行の高さ& height) {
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
    LocalLayout layout(gLocalConnection->database());
    std::set<QString> done;
    int k = 0;
    for (; !accounts->eof(); accounts->moveNext()) {
        ++k;
        const QString where = sf帳面科目条件(*accounts, perSub, byDepartment);
        if (!done.insert(where).second) continue;
        帳面ページの科目 account;
        account.部門の順番 = accounts->value(u"部門の順番"_qs);
        account.主科目の順番 = accounts->value(u"主科目の順番"_qs);
        account.主副コード = accounts->value(u"主副コード"_qs);
        account.開始残高 = accounts->value(u"開始残高"_qs);
        account.日付From = 日付From;
        layout.layOut(where, account, height);
        if (progress) progress(k, n);
    }
    transaction.commit();
}
