/*
 * Sums a period's slip lines by tax category, rate and side, and turns the sums into rows or
 * schedule cells for the tax calculations. buildCondition fixes the dates and journal types;
 * sideSums then reads both sides in one query, lineRate classes the stored rate, and Merge folds
 * debit and credit into one row per key. The general and simplified aggregations share that path
 * but differ in the lines they accept and in the key, while the mixed-rate one fills a table by
 * code and rate slot. A refusal comes back as a message and leaves the output empty.
 */
#include "client/tax/消費税集計.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kEmpty = QStringLiteral("RecordSet is Empty");

// A sum of whole yen as a currency value, which holds amounts beyond the range of Long.
vb::Variant money(int64_t yen) { return vb::Variant(vb::Currency::fromWhole(yen)); }

// One grouped pass per side over the covered lines: side (0 debit, 1 credit), category ID, line
// rate, whether the line is dated in the reduced-rate era, account kind (1 a tax account),
// business kind, and the sums. The period's end is exclusive of the next day so that a stored
// time of day cannot drop a line of the last day.
QString sideSelect(const QString& side, int sideNo, bool typed) {
    // %1 is the column prefix of the side and %2 its number. The parameters are numbered (?1 to
    // ?4) so that both halves of the UNION ALL in sideSums share one set of bindings. TOTAL gives
    // 0.0 where SUM would give null, so the sums need no null check.
    QString sql = QStringLiteral(
                      "SELECT %2 AS 側, d.%1税区分ID, d.%1税率, d.日付 >= '2019-10-01', "
                      "(d.%1主科目ID = ?1 OR d.%1主科目ID = ?2), IFNULL(d.%1事業区分, 0), "
                      "TOTAL(d.%1税抜金額), TOTAL(d.%1税金額), TOTAL(d.%1税込金額) FROM T_仕訳伝票明細 d "
                      "INNER JOIN T_仕訳伝票 h "
                      "ON h.ID = d.ID WHERE d.削除 = 2 AND h.削除 = 2 AND d.%1主科目ID IS NOT NULL "
                      "AND d.日付 >= ?3 AND d.日付 < ?4 ")
                      .arg(side)
                      .arg(sideNo);
    // ?5 and ?6 exist only in this case, so sideSums must bind them under the same condition.
    if (typed) sql += QStringLiteral("AND d.仕訳タイプ >= ?5 AND d.仕訳タイプ <= ?6 ");
    // The positions are those of the select list: category, rate, era flag, tax-account flag and
    // business kind. A column added ahead of them shifts these numbers and the q.value() indexes
    // in sideSums.
    return sql + QStringLiteral("GROUP BY 2, 3, 4, 5, 6");
}

// One category from T_税区分. The field order matters, because categories() fills the struct by
// position.
struct 税区分 {
    int32_t コード = 0;
    QString 名, 貸借;
    int16_t 課税区分 = 0, 属性 = 0;
    double 税率 = 0;
};

// Loads the whole category table once, keyed by ID, so that the aggregations can look up each side
// sum without another query.
std::map<int32_t, 税区分> categories(jet::Database& company) {
    std::map<int32_t, 税区分> found;
    jet::Query q = company.queryNative(
        QStringLiteral("SELECT ID, コード, 税区分名, 課税区分, 属性, 貸借, 税率 FROM T_税区分"));
    // 貸借 is column 5 of the query but the third field of the struct, hence the jump in the
    // indexes. A null rate is kept as 0.
    while (q.next())
        found[vb::CLng(q.value(0))] = {vb::CLng(q.value(1)),
                                       vb::CStr(q.value(2)),
                                       vb::CStr(q.value(5)),
                                       static_cast<int16_t>(vb::CLng(q.value(3))),
                                       static_cast<int16_t>(vb::CLng(q.value(4))),
                                       q.value(6).isNull() ? 0.0 : vb::CDbl(q.value(6))};
    return found;
}

// One group of sideSelect. The category is empty when the lines carry no category ID, and
// storedRate is the raw percent, which lineRate still has to class.
struct 側合計 {
    bool debit = true;
    std::optional<int32_t> category;
    double storedRate = 0;
    bool reducedEra = false, taxAccount = false;
    int16_t kind = 0;
    int64_t net = 0, tax = 0, included = 0;
};

// Returns debit and credit groups as separate entries; bringing the two sides of a category
// together is left to the caller.
std::vector<側合計> sideSums(jet::Database& company, const 消費税条件& c, const 税勘定& accounts) {
    const bool typed = c.types.has_value();
    jet::Query q =
        company.queryNative(sideSelect(QStringLiteral("借方"), 0, typed) + QStringLiteral(" UNION ALL ") +
                            sideSelect(QStringLiteral("貸方"), 1, typed));
    q.bind(1, vb::Variant(accounts.仮払消費税));
    q.bind(2, vb::Variant(accounts.仮受消費税));
    q.bind(3, vb::Variant(c.from.toString(Qt::ISODate)));
    // With a last day of 2020-03-31 the bound is '2020-04-01', so a line stored as '2020-03-31
    // 15:00:00' still compares below it.
    q.bind(4, vb::Variant(c.to.addDays(1).toString(Qt::ISODate)));
    if (typed) q.bind(5, vb::Variant(c.types->from)), q.bind(6, vb::Variant(c.types->to));
    std::vector<側合計> sums;
    while (q.next()) {
        側合計 s;
        s.debit = vb::CLng(q.value(0)) == 0;
        if (!q.value(1).isNull()) s.category = vb::CLng(q.value(1));
        s.storedRate = q.value(2).isNull() ? 0 : vb::CDbl(q.value(2));
        s.reducedEra = vb::CLng(q.value(3)) != 0;
        s.taxAccount = vb::CLng(q.value(4)) != 0;
        s.kind = static_cast<int16_t>(vb::CLng(q.value(5)));
        // TOTAL yields a floating-point number; rounding brings it back to whole yen before any
        // integer arithmetic.
        s.net = std::llround(vb::CDbl(q.value(6)));
        s.tax = std::llround(vb::CDbl(q.value(7)));
        s.included = std::llround(vb::CDbl(q.value(8)));
        sums.push_back(s);
    }
    return sums;
}

// The slips with a covered line of the side on a tax account without a tax category.
QString slipsWithoutCategory(jet::Database& company, const 消費税条件& c, const 税勘定& accounts) {
    // Runs once for each side with the same period and type limits as sideSums, so the slips named
    // belong to the lines that were aggregated.
    QStringList ids;
    for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")}) {
        QString sql = QStringLiteral(
                          "SELECT DISTINCT d.ID FROM T_仕訳伝票明細 d INNER JOIN T_仕訳伝票 h ON h.ID = d.ID "
                          "WHERE d.削除 = 2 AND h.削除 = 2 AND (d.%1主科目ID = ? OR d.%1主科目ID = ?) "
                          "AND d.%1税区分ID IS NULL AND d.日付 >= ? AND d.日付 < ?")
                          .arg(side);
        if (c.types) sql += QStringLiteral(" AND d.仕訳タイプ >= ? AND d.仕訳タイプ <= ?");
        jet::Query q = company.queryNative(sql + QStringLiteral(" ORDER BY d.ID"));
        q.bind(1, vb::Variant(accounts.仮払消費税));
        q.bind(2, vb::Variant(accounts.仮受消費税));
        q.bind(3, vb::Variant(c.from.toString(Qt::ISODate)));
        q.bind(4, vb::Variant(c.to.addDays(1).toString(Qt::ISODate)));
        if (c.types) q.bind(5, vb::Variant(c.types->from)), q.bind(6, vb::Variant(c.types->to));
        // DISTINCT works within one side; a slip with such lines on both sides would otherwise be
        // listed twice.
        while (q.next())
            if (!ids.contains(vb::CStr(q.value(0)))) ids << vb::CStr(q.value(0));
    }
    return ids.join(QStringLiteral(", "));
}

// The rate class of a side sum: 8 % on lines dated from 2019-10-01 is the reduced rate, except on
// a category marked old ("旧税"), whose lines keep the 8 % before it (the lines a transitional rule
// leaves at the old rate).
std::optional<税率区分> lineRate(const 側合計& s, const 税区分& category) {
    // The two dates merely stand for the time before and after the change. A stored 8 in the
    // reduced era is classed with 2019-10-01, but with 2019-09-30 when the category name contains
    // 旧税.
    const bool reduced = s.reducedEra && !category.名.contains(QStringLiteral("旧税"));
    return rateOf(s.storedRate, reduced ? QDate(2019, 10, 1) : QDate(2019, 9, 30));
}

QString badRate(double storedRate) {
    return QStringLiteral("税率 %1% の明細があります。扱える税率は 3%, 5%, 8%, 10% です").arg(storedRate);
}

// Merges the side sums into rows keyed by code, rate and (simplified) business kind; the first
// side of a key gives the row its ID and name.
class Merge {
public:
    // With byKind false the business kinds are folded together and 事業区分 stays unset in the rows.
    explicit Merge(bool byKind) : byKind_(byKind) {}
    void add(const 税区分& category, int32_t id, 税率区分 rate, int16_t kind, bool debit, int64_t net,
             int64_t tax) {
        // The key holds the code, not the ID, so categories with different IDs but one code share
        // a row. Without byKind a fixed -1 takes the place of the kind.
        const Key key{category.コード, rate, byKind_ ? kind : int16_t{-1}};
        // rows_.size() is the position the new row is about to take, so a newly added key must be
        // followed by exactly one push_back.
        auto [it, added] = index_.try_emplace(key, rows_.size());
        if (added) {
            消費税集計行 r;
            r.コード = category.コード, r.ID = id, r.税区分名 = category.名, r.課税区分 = category.課税区分;
            r.属性 = category.属性, r.貸借 = category.貸借, r.税率 = rate, r.区分税率 = category.税率;
            if (byKind_) r.事業区分 = kind;
            rows_.push_back(r);
        }
        // The reference is taken after the push_back, which may move the rows to new storage.
        消費税集計行& r = rows_[it->second];
        (debit ? r.借方税抜 : r.貸方税抜) += net;
        (debit ? r.借方税 : r.貸方税) += tax;
    }
    // The rows in order of code, rate and business kind.
    std::vector<消費税集計行> take() {
        // Walking the map gives the key order, whereas rows_ is in order of arrival. The rows are
        // moved out, so the object is spent after this call.
        std::vector<消費税集計行> ordered;
        ordered.reserve(rows_.size());
        for (const auto& [key, at] : index_) ordered.push_back(std::move(rows_[at]));
        return ordered;
    }

private:
    using Key = std::tuple<int32_t, 税率区分, int16_t>;
    bool byKind_;
    std::map<Key, size_t> index_;
    std::vector<消費税集計行> rows_;
};

// Where a code of the mixed-rate schedules goes: its groups, whether the credit side adds, and
// whether it is split by rate.
struct 付表分類 {
    // Indexes into the groups of the 税込金額表; a code with two groups adds its full amount to both.
    std::vector<int> groups;
    bool creditAdds = true, byRate = true;
};
// Codes that share a group add up there: 2, 22, 3, 23 and 4 all go to group 6, with 3 and 23 also
// in 11 and 4 also in 7. A code without a class is passed over by aggregateMixedRates.
std::optional<付表分類> scheduleClassOf(int32_t code) {
    switch (code) {
        case 8:
            return 付表分類{{0}, true, true};
        case 16:
            return 付表分類{{1}, true, false};
        case 17:
            return 付表分類{{2}, true, false};
        case 20:
            return 付表分類{{3}, true, false};
        case 18:
            return 付表分類{{4}, true, false};
        case 9:
            return 付表分類{{5}, false, true};
        case 2:
        case 22:
            return 付表分類{{6}, false, true};
        case 3:
        case 23:
            return 付表分類{{6, 11}, false, true};
        case 4:
            return 付表分類{{6, 7}, false, true};
        case 5:
            return 付表分類{{8}, true, true};
        case 10:
            return 付表分類{{9}, false, true};
        case 11:
            return 付表分類{{10}, true, true};
        default:
            return std::nullopt;
    }
}

// The reduced-rate categories (課税売上(軽減) … 仕入返還(軽減)): the schedules have no 6.24 % column.
bool reducedCategory(int32_t code) { return code >= 31 && code <= 35; }

// The slot of a rate with a column: 3 % → 1, 5 % → 2, standard 8 % → 3.
std::optional<int> slotOf(const std::optional<税率区分>& rate) {
    // Slot 0 is not returned here, since it holds the group total or the amounts not split by
    // rate. 10 % and the reduced 8 % have no slot, which makes aggregateMixedRates refuse the
    // period when such a line needs one.
    if (!rate) return std::nullopt;
    if (*rate == 税率区分{3, false}) return 1;
    if (*rate == 税率区分{5, false}) return 2;
    if (*rate == 税率区分{8, false}) return 3;
    return std::nullopt;
}

// Finding no rows is also reported as a message, so callers can tell it from success without
// looking at the rows.
QString resultOf(std::vector<消費税集計行>& rows, Merge& merge) {
    rows = merge.take();
    return rows.empty() ? kEmpty : QString();
}

}  // namespace

// Codes 8, 9 and 10 stand for ranges: 8 is 2 to 6, 9 is 2 to 3 and 10 is 5 to 6; other codes stand
// for themselves. A choice from 9 to 10 therefore gives 2 to 6, and one from 3 to 8 gives 3 to 6.
// A bound below 1 yields no range.
std::optional<仕訳タイプ範囲> mapJournalTypes(int listFrom, int listTo) {
    if (listFrom < 1 || listTo < 1) return std::nullopt;
    auto first = [](int code) { return code == 8 || code == 9 ? 2 : code == 10 ? 5 : code; };
    auto last = [](int code) { return code == 8 || code == 10 ? 6 : code == 9 ? 3 : code; };
    return 仕訳タイプ範囲{first(listFrom), last(listTo)};
}

QString buildCondition(消費税条件& out, QDate from, QDate to, std::optional<int> listFrom,
                       std::optional<int> listTo, QDate yearStart, QDate yearEnd) {
    // Reset first, so a refused input does not leave the condition of an earlier call behind.
    out = {};
    std::optional<仕訳タイプ範囲> types;
    if (listFrom || listTo) {
        // When just one of the bounds is given, the other becomes 0, which mapJournalTypes turns
        // down.
        types = mapJournalTypes(listFrom.value_or(0), listTo.value_or(0));
        if (!types) return QStringLiteral("条件設定でエラー");
        // Type 1 alone is tied to the first day of the year and type 7 alone to the last. This
        // must come before the date checks, so that these types work even with empty or unsuitable
        // dates.
        if (types->from == 1 && types->to == 1) from = to = yearStart;
        if (types->from == 7 && types->to == 7) from = to = yearEnd;
    }
    if (!from.isValid() || !to.isValid()) return QStringLiteral("日付を入力してください");
    if (from > to) return QStringLiteral("日付の範囲が正しくありません");
    if (from < yearStart || to > yearEnd) return QStringLiteral("日付は会計期間内で入力してください");
    out = {from, to, types};
    return {};
}

// The tax-included balance, positive when the category's own side prevails. A 借 category with
// 10,000 + 1,000 on the debit and 1,000 + 100 on the credit gives 9,900; any other category with
// the same sums gives -9,900.
int64_t 消費税集計行::includedOnOwnSide() const {
    const int64_t debit = 借方税抜 + 借方税, credit = 貸方税抜 + 貸方税;
    return 貸借 == QStringLiteral("借") ? debit - credit : credit - debit;
}

QString aggregateGeneral(std::vector<消費税集計行>& rows, jet::Database& company, const 消費税条件& condition,
                         const 税勘定& accounts) {
    rows.clear();
    return vb::trap(QStringLiteral("sf消費税額集計 "), [&]() -> QString {
        const auto known = categories(company);
        Merge merge(false);
        bool uncategorized = false;
        for (const 側合計& s : sideSums(company, condition, accounts)) {
            const auto category = s.category ? known.find(*s.category) : known.end();
            // The loop goes on after such a line, and the refusal follows once all sums are seen.
            // A rate that cannot be classed still returns at once and so takes precedence.
            if (s.taxAccount && category == known.end()) {
                uncategorized = true;
                continue;
            }
            // Ordinary lines need a known category with a positive code. Tax-account lines pass
            // with any known category, whatever its code.
            if (category == known.end() || (!s.taxAccount && category->second.コード <= 0)) continue;
            const auto rate = lineRate(s, category->second);
            if (!rate) return badRate(s.storedRate);
            // The amount posted to a tax account is itself tax. A line of 1,000 there, with no tax
            // of its own, adds 0 to the net and 1,000 to the tax; counting it as net would inflate
            // the base.
            if (s.taxAccount)
                merge.add(category->second, *s.category, *rate, 0, s.debit, 0, s.net + s.tax);
            else
                merge.add(category->second, *s.category, *rate, 0, s.debit, s.net, s.tax);
        }
        if (uncategorized)
            return QStringLiteral("仮払消費税・仮受消費税の明細に税区分がありません（伝票ID %1）")
                .arg(slipsWithoutCategory(company, condition, accounts));
        return resultOf(rows, merge);
    });
}

// Works like aggregateGeneral but keeps a row for each business kind and takes just the categories
// whose 課税区分 is 2. Tax-account lines without a known category are skipped here instead of refused.
QString aggregateSimplified(std::vector<消費税集計行>& rows, jet::Database& company,
                            const 消費税条件& condition, const 税勘定& accounts) {
    rows.clear();
    return vb::trap(QStringLiteral("sf消費税額集計_簡易 "), [&]() -> QString {
        const auto known = categories(company);
        Merge merge(true);
        for (const 側合計& s : sideSums(company, condition, accounts)) {
            const auto category = s.category ? known.find(*s.category) : known.end();
            if (category == known.end() || category->second.課税区分 != 2) continue;
            const auto rate = lineRate(s, category->second);
            if (!rate) return badRate(s.storedRate);
            if (s.taxAccount)
                merge.add(category->second, *s.category, *rate, s.kind, s.debit, 0, s.net + s.tax);
            else
                merge.add(category->second, *s.category, *rate, s.kind, s.debit, s.net, s.tax);
        }
        return resultOf(rows, merge);
    });
}

QString writeWorkTable(jet::Database& local, const std::vector<消費税集計行>& rows) {
    return vb::trap(QStringLiteral("sf消費税額集計 "), [&]() -> QString {
        // The delete and the inserts belong to one transaction, committed after the last row, so
        // the old rows are not given up for a partly written set.
        jet::Transaction tx(local);
        local.executeNative(QStringLiteral("DELETE FROM T_消費税集計"));
        for (const 消費税集計行& r : rows) {
            jet::Query q =
                local.queryNative(QStringLiteral("INSERT INTO T_消費税集計 (コード, ID, 税区分名, 課税区分, "
                                                 "貸借, 属性, 税率, 借方税抜金額の合計, "
                                                 "借方税金額の合計, 貸方税抜金額の合計, 貸方税金額の合計, "
                                                 "事業区分) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                 "?, ?, ?)"));
            // The order must match the column list of the INSERT, as the values are bound by
            // position. Rows of the general aggregation have no business kind and store null
            // there.
            const vb::Variant values[] = {
                vb::Variant(r.コード),    vb::Variant(r.ID),
                vb::Variant(r.税区分名),  vb::Variant(r.課税区分),
                vb::Variant(r.貸借),      vb::Variant(r.属性),
                vb::Variant(r.税率.rate), money(r.借方税抜),
                money(r.借方税),          money(r.貸方税抜),
                money(r.貸方税),          r.事業区分 ? vb::Variant(*r.事業区分) : vb::Variant::null()};
            for (int i = 0; i < 12; ++i) q.bind(i + 1, values[i]);
            q.next();
        }
        tx.commit();
        return QString();
    });
}

QString refuseMixedLocalShares(const std::vector<消費税集計行>& rows, bool byShareServes) {
    // By local share: 3 % carries no local tax, 5 % a quarter of the national tax, the 8 % before the
    // reduced rate 17/63 of it, 10 % and the reduced 8 % 22/78.
    std::set<QString> threes, fives, eights, current;
    // Rates are gathered by the local share they belong to, not one by one, so 10 % beside the
    // reduced 8 % counts as a single group and is accepted.
    for (const 消費税集計行& r : rows) {
        if (r.課税区分 == 0) continue;  // exempt and non-taxable lines carry no tax at any rate
        const int rate = r.税率.rate;
        if (rate == 3) threes.insert(r.税率.name());
        if (rate == 5) fives.insert(r.税率.name());
        if (rate == 8 && !r.税率.reduced) eights.insert(r.税率.name());
        if (rate == 10 || (rate == 8 && r.税率.reduced)) current.insert(r.税率.name());
    }
    // Counts the groups that hold something. 5 % beside the old 8 % gives 2 and goes on to the
    // refusals; a period with one group, or none, passes.
    if (int(!threes.empty()) + !fives.empty() + !eights.empty() + !current.empty() < 2) return {};
    // The schedules of 消費税V2 have no column for 10 % and the reduced 8 %: a period holding them
    // beside older rates (a bad debt of a 5 % sale written off after 2019-10-01) goes by share.
    if (byShareServes && !current.empty()) return {};
    // Joins the last two groups in one sorted set, so the message names 3 % and 5 % first and then
    // the later rates.
    std::set<QString> others(eights);
    others.insert(current.begin(), current.end());
    QStringList names(threes.begin(), threes.end());
    for (const QString& n : fives) names << n;
    for (const QString& n : others) names << n;
    // The mixed-rate schedules have columns for the rates before 10 %; a period reaching into the
    // 10 % years is computed in parts, one of each share.
    if (threes.empty() && fives.empty())
        return QStringLiteral("税率 %1 の取引が混在しています。仕訳期間を分けて計算してください")
            .arg(names.join(u'・'));
    return QStringLiteral("税率 %1 の取引が混在しています。消費税V2 で計算してください")
        .arg(names.join(u'・'));
}

// Stored values 2 to 6 become kinds 1 to 5, so 3 gives 2. Null and anything outside that range
// fall to 0, which keeps the result usable as an index in salesByKind.
int businessKind(std::optional<int16_t> stored) {
    return stored && *stored >= 2 && *stored <= 6 ? *stored - 1 : 0;
}

事業区分別売上 salesByKind(const std::vector<消費税集計行>& rows) {
    事業区分別売上 sales;
    for (const 消費税集計行& r : rows) {
        if (r.属性 != 2) continue;
        const int k = businessKind(r.事業区分);
        // A 借 category is positive on its own side, the debit, yet lowers the sales, so its amount
        // is subtracted.
        const int64_t a = r.includedOnOwnSide(), sign = r.貸借 == QStringLiteral("借") ? -1 : 1;
        // The net and the national tax are worked out row by row and then added, so any rounding
        // happens per row; converting a summed total could give a different yen amount.
        sales.net[k] += sign * netOfIncluded(a, r.税率);
        sales.tax[k] += sign * nationalTaxIncluded(a, r.税率);
    }
    return sales;
}

// Takes the rows of 属性 4 whose own side is the debit; rows of that 属性 on the credit side are left
// out. A credit balance on such a row lowers the result.
int64_t badDebtTax(const std::vector<消費税集計行>& rows) {
    int64_t sum = 0;
    for (const 消費税集計行& r : rows)
        if (r.属性 == 4 && r.貸借 == QStringLiteral("借"))
            sum += nationalTaxIncluded(r.includedOnOwnSide(), r.税率);
    return sum;
}

QString aggregateMixedRates(税込金額表& table, jet::Database& company, const 消費税条件& condition) {
    table = {};
    return vb::trap(QStringLiteral("消費税V2 "), [&]() -> QString {
        const auto known = categories(company);
        std::map<QString, int64_t> withoutColumn;
        std::map<int32_t, std::pair<QString, int64_t>> reduced;  // by code: name, sum on its own side
        // The account IDs serve to set the taxAccount flag, which this function does not read, so
        // a default 税勘定 is enough. Tax-account lines are thus treated by their category code like
        // the others.
        for (const 側合計& s : sideSums(company, condition, 税勘定{})) {
            const auto category = s.category ? known.find(*s.category) : known.end();
            if (category == known.end()) continue;
            const 税区分& c = category->second;
            // These codes are collected apart, before the schedule classes are tried, and reach
            // the message instead of the table.
            if (reducedCategory(c.コード)) {
                auto& [name, sum] = reduced[c.コード];
                name = c.名;
                // Amounts on the category's own side add and those on the other side subtract, so
                // a fully reversed category ends at 0 and is not reported.
                sum += (s.debit == (c.貸借 == QStringLiteral("借"))) ? s.included : -s.included;
                continue;
            }
            const auto kind = scheduleClassOf(c.コード);
            if (!kind) continue;
            // The test is true for a credit when creditAdds is set and for a debit when it is not.
            // With creditAdds, a credit of 1,100 counts as 1,100 and a debit of 1,100 as -1,100.
            const int64_t signed_ = (s.debit != kind->creditAdds) ? s.included : -s.included;
            const auto rate = lineRate(s, c);
            // A code not split by rate goes to slot 0 whatever its rate, even one that lineRate
            // cannot class.
            const auto slot = kind->byRate ? slotOf(rate) : std::optional<int>(0);
            if (!slot) {
                if (signed_ != 0)
                    withoutColumn[rate ? rate->name() : QString::number(s.storedRate) + u'%'] += signed_;
                continue;
            }
            for (int g : kind->groups) table.cell[g][*slot] += signed_;
        }
        const auto yen = [](int64_t sum) {
            return QLocale(QLocale::Japanese).toString(static_cast<qlonglong>(sum)) + u'円';
        };
        QStringList named;
        for (const auto& [rate, sum] : withoutColumn) named << rate + u' ' + yen(sum);
        for (const auto& [code, category] : reduced)
            if (category.second != 0)
                named << QStringLiteral("%1 %2 %3").arg(code).arg(category.first, yen(category.second));
        // Amounts without a column refuse the whole period. The table is emptied because the other
        // cells were already filled and would pass for a complete result.
        if (!named.isEmpty()) {
            table = {};
            return QStringLiteral("付表に欄のない税率の明細があります（%1）").arg(named.join(u'、'));
        }
        // For the groups split by rate, slot 0 is still 0 and becomes the total: 100, 200 and 300
        // give 600. The unsplit groups have zeros in slots 1 to 3 and keep their amount. It must
        // run once, after all lines are in.
        for (auto& group : table.cell) group[0] += group[1] + group[2] + group[3];
        return QString();
    });
}
