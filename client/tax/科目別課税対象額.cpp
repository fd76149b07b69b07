/*
 * Sums slip lines per account and side, turns them into rows of taxable amounts by main account or
 * by account and sub-account, and stores such rows. aggregateByAccount reads grouped sums with one
 * query over both sides, picks the accounts that have a taxed line, and adds the groups up in
 * memory twice: per account, and per account with sub-account. Names, codes and the order come
 * from two account tables read into maps. writeByAccountTable shares no state with the
 * aggregation, so the caller has to pass the finished rows on.
 */
#include "client/tax/科目別課税対象額.h"

#include <map>
#include <set>
#include <tuple>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace {

// One grouped pass per side: side, main account, the sub-account when it exists, the tax class of
// the line (1 taxed, 0 untaxed, -1 negative tax) and the sums.
QString sideSelect(const QString& side, int sideNo, bool typed) {
    // ?1 to ?4 are numbered so that both halves of the UNION share one set of bindings. A
    // sub-account ID that is not in T_副科目 comes out of the LEFT JOIN as NULL, so its lines count
    // as lines without sub-account. TOTAL gives 0.0 instead of NULL when a group holds only NULL
    // amounts.
    QString sql =
        QStringLiteral(
            "SELECT %2, d.%1主科目ID, s.副科目ID, CASE WHEN IFNULL(d.%1税金額, 0) > 0 THEN 1 WHEN "
            "IFNULL(d.%1税金額, 0) = 0 THEN 0 ELSE -1 END, TOTAL(d.%1税込金額), "
            "TOTAL(d.%1税抜金額), TOTAL(d.%1税金額), TOTAL(d.%1入力金額) FROM T_仕訳伝票明細 d "
            "INNER JOIN T_仕訳伝票 h ON h.ID = d.ID LEFT JOIN T_副科目 s ON s.副科目ID = d.%1副科目ID "
            "WHERE d.削除 = 2 AND h.削除 = 2 AND d.%1主科目ID IS NOT NULL AND d.日付 >= ?1 AND d.日付 < ?2 ")
            .arg(side)
            .arg(sideNo);
    if (typed) sql += QStringLiteral("AND d.仕訳タイプ >= ?3 AND d.仕訳タイプ <= ?4 ");
    // Positions 2 to 4 are account, sub-account and tax class; a column put in front of them would
    // shift the grouping.
    return sql + QStringLiteral("GROUP BY 2, 3, 4");
}

struct Sums {
    int64_t included = 0, net = 0, tax = 0;
    // Set by the first group of tax class 0, so untaxed lines that add up to 0 still differ from
    // having no such lines.
    std::optional<int64_t> untaxed;
    void add(int taxClass, int64_t i, int64_t n, int64_t t, int64_t entered) {
        included += i, net += n, tax += t;
        if (taxClass == 0) untaxed = untaxed.value_or(0) + entered;
    }
    // The initializer is positional (税込, 非課税, 税抜, 税), which is not the order of the fields above.
    側別課税対象額 side() const { return {included, untaxed, net, tax}; }
};

struct Group {
    // 0 debit, 1 credit; it indexes the per-side arrays in aggregateByAccount.
    int side = 0;
    int32_t main = 0;
    std::optional<int32_t> sub;
    int taxClass = 0;
    int64_t included = 0, net = 0, tax = 0, entered = 0;
};

std::vector<Group> groups(jet::Database& company, const 消費税条件& c) {
    const bool typed = c.types.has_value();
    jet::Query q =
        company.queryNative(sideSelect(QStringLiteral("借方"), 0, typed) + QStringLiteral(" UNION ALL ") +
                            sideSelect(QStringLiteral("貸方"), 1, typed));
    q.bind(1, vb::Variant(c.from.toString(Qt::ISODate)));
    // The upper bound is exclusive and one day late: a period up to 31 March binds 1 April, so a
    // line of the last day counts even when its stored date carries a time.
    q.bind(2, vb::Variant(c.to.addDays(1).toString(Qt::ISODate)));
    if (typed) q.bind(3, vb::Variant(c.types->from)), q.bind(4, vb::Variant(c.types->to));
    std::vector<Group> found;
    while (q.next()) {
        Group g;
        g.side = vb::CLng(q.value(0));
        g.main = vb::CLng(q.value(1));
        if (!q.value(2).isNull()) g.sub = vb::CLng(q.value(2));
        g.taxClass = vb::CLng(q.value(3));
        // TOTAL yields a floating-point number; whole yen stay exact in it up to 2^53.
        g.included = static_cast<int64_t>(vb::CDbl(q.value(4)));
        g.net = static_cast<int64_t>(vb::CDbl(q.value(5)));
        g.tax = static_cast<int64_t>(vb::CDbl(q.value(6)));
        g.entered = static_cast<int64_t>(vb::CDbl(q.value(7)));
        found.push_back(g);
    }
    return found;
}

struct Main {
    int32_t order = 0;
    QString name, 貸借区分;
};
std::map<int32_t, Main> mainAccounts(jet::Database& company) {
    std::map<int32_t, Main> found;
    jet::Query q = company.queryNative(
        QStringLiteral("SELECT 主科目ID, 主科目の順番, 主科目名, 貸借区分 FROM T_主科目"));
    while (q.next())
        found[vb::CLng(q.value(0))] = {vb::CLng(q.value(1)), vb::CStr(q.value(2)), vb::CStr(q.value(3))};
    return found;
}
std::map<int32_t, std::pair<int32_t, QString>> subAccounts(jet::Database& company) {
    std::map<int32_t, std::pair<int32_t, QString>> found;
    jet::Query q = company.queryNative(QStringLiteral("SELECT 副科目ID, コード, 副科目名 FROM T_副科目"));
    while (q.next()) found[vb::CLng(q.value(0))] = {vb::CLng(q.value(1)), vb::CStr(q.value(2))};
    return found;
}

using Key = std::pair<int32_t, std::optional<int32_t>>;  // main account, sub-account

科目別課税対象額行 rowOf(const Main& m) {
    科目別課税対象額行 row;
    row.主科目の順番 = m.order, row.主科目名 = m.name, row.貸借区分 = m.貸借区分;
    return row;
}

}  // namespace

QString aggregateByAccount(std::vector<科目別課税対象額行>& rows, jet::Database& company,
                           const 消費税条件& condition, bool bySubAccount) {
    rows.clear();
    return vb::trap(
        bySubAccount ? QStringLiteral("sf消費税対象集計テーブル作成_副科目 ")
                     : QStringLiteral("sf消費税対象集計テーブル作成_主科目 "),
        [&]() -> QString {
            const std::vector<Group> found = groups(company, condition);
            const auto mains = mainAccounts(company);
            const auto subs = subAccounts(company);
            // A set, because one account can come from both sides and, per main account, from
            // several sub-accounts. Classes 0 and -1 do not list an account, though their amounts
            // count once it is listed.
            std::set<Key> listed;
            for (const Group& g : found)
                if (g.taxClass > 0) listed.insert({g.main, bySubAccount ? g.sub : std::nullopt});
            // Sums per side: by account (all lines) and by account and sub-account.
            std::map<Key, Sums> whole[2], bySub[2];
            for (const Group& g : found) {
                whole[g.side][{g.main, std::nullopt}].add(g.taxClass, g.included, g.net, g.tax, g.entered);
                bySub[g.side][{g.main, g.sub}].add(g.taxClass, g.included, g.net, g.tax, g.entered);
            }
            std::map<std::tuple<int32_t, int32_t, int32_t>, 科目別課税対象額行> ordered;
            for (const Key& key : listed) {
                const auto main = mains.find(key.first);
                if (main == mains.end()) continue;
                科目別課税対象額行 row = rowOf(main->second);
                // Per main account a listed row is kept as it is; per sub-account it needs at
                // least one side that passes the tax check below.
                bool any = !bySubAccount;
                for (int side = 0; side < 2; ++side) {
                    // A key without sub-account takes the sums of all lines of the account. With
                    // 1,100 yen (tax 100) entered without sub-account and 2,200 (tax 200) on a
                    // sub-account, the main-account row shows 3,300 with tax 300, and the
                    // sub-account row shows its 2,200 again.
                    const auto& source = key.second ? bySub[side] : whole[side];
                    const auto sums = source.find(key);
                    if (sums == source.end()) continue;
                    側別課税対象額 s = sums->second.side();
                    if (bySubAccount) {
                        // Negative tax can outweigh the taxed lines: 100 and -150 make -50, and
                        // the side then keeps its default zeros.
                        if (s.税 <= 0) continue;
                        // The main-account row's untaxed amounts: the lines without sub-account.
                        if (!key.second) {
                            const auto own = bySub[side].find(key);
                            s.非課税 = own == bySub[side].end() ? std::nullopt : own->second.untaxed;
                        }
                    }
                    (side == 0 ? row.借方 : row.貸方) = s;
                    any = true;
                }
                if (!any) continue;
                int32_t code = 0;
                if (bySubAccount) {
                    row.コード = 0;
                    if (key.second) {
                        const auto sub = subs.find(*key.second);
                        if (sub != subs.end())
                            row.コード = sub->second.first, row.副科目名 = sub->second.second;
                        code = *row.コード;
                    }
                }
                // The map does the sorting. The account ID comes last in the key and keeps
                // accounts with the same 主科目の順番 apart.
                ordered[{row.主科目の順番, code, key.first}] = row;
            }
            for (auto& [key, row] : ordered) rows.push_back(row);
            return rows.empty() ? QStringLiteral("RecordSet is Empty") : QString();
        });
}

QString writeByAccountTable(jet::Database& local, const std::vector<科目別課税対象額行>& rows) {
    return vb::trap(QStringLiteral("sf消費税対象集計テーブル作成 "), [&]() -> QString {
        jet::Transaction tx(local);
        local.executeNative(QStringLiteral("DELETE FROM T_消費税対象集計"));
        for (const 科目別課税対象額行& r : rows) {
            jet::Query q = local.queryNative(QStringLiteral(
                "INSERT INTO T_消費税対象集計 (主科目の順番, 主科目名, コード, 副科目名, 借方税込金額の合計, "
                "借方非課税金額の合計, 借方税抜金額の合計, 借方税金額の合計, 貸方税込金額の合計, "
                "貸方非課税金額の合計, 貸方税抜金額の合計, 貸方税金額の合計, 貸借区分) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            auto money = [](std::optional<int64_t> v) {
                // NULL keeps "no untaxed lines" distinct from a sum of 0.
                return v ? vb::Variant(vb::Currency::fromWhole(*v)) : vb::Variant::null();
            };
            const vb::Variant values[] = {vb::Variant(r.主科目の順番),
                                          vb::Variant(r.主科目名),
                                          r.コード ? vb::Variant(*r.コード) : vb::Variant::null(),
                                          r.副科目名 ? vb::Variant(*r.副科目名) : vb::Variant::null(),
                                          money(r.借方.税込),
                                          money(r.借方.非課税),
                                          money(r.借方.税抜),
                                          money(r.借方.税),
                                          money(r.貸方.税込),
                                          money(r.貸方.非課税),
                                          money(r.貸方.税抜),
                                          money(r.貸方.税),
                                          vb::Variant(r.貸借区分)};
            // The array follows the column list of the INSERT, so a new column changes the list,
            // the placeholders, the array and this count together.
            for (int i = 0; i < 13; ++i) q.bind(i + 1, values[i]);
            q.next();
        }
        tx.commit();
        return QString();
    });
}
