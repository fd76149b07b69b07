/*
 * Turns tax-included sums and twelve typed amounts into 付表1 and 付表2, and lists sums by rate,
 * category and account from the vouchers. 消費税V2 leads the computation: it reads the screen,
 * aggregates the books, calls computeSchedules and stores the result through writeScheduleTables,
 * while listIncludedAmounts queries the company data on its own. Amounts are whole yen, truncated
 * per rate before the columns are totalled; doubles serve only for stored rows and the displayed
 * ratio. Schedule rows are indexed by their number, leaving index 0 unused. Functions returning
 * QString give an error text, or an empty string on success.
 */
#include "client/tax/消費税付表.h"

#include <cmath>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace {

const QString kName = QStringLiteral("消費税V2 ");

// The three rate columns of a row: 3 %, 5 % and standard 8 % (printed 3 %, 4 %, 6.3 %).
using Amounts = std::array<int64_t, 3>;

// An overflowing product raises a vb error instead of wrapping, which would put a wrong tax amount
// on the schedules.
int64_t mul(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw vb::Error(vb::err::kOverflow);
    return product;
}

// Each column's conversions, all truncated toward zero: the amount excluding tax of a
// tax-included sum (× 100 / 103, 105, 108), the national tax contained in it (× 3/103, 4/105,
// 6.3/108), the tax base in whole thousands and the national tax on that base.
constexpr int64_t kGross[3] = {103, 105, 108};
// With 1,000 yen in the 8 % column this is 100,000 / 108 = 925.
int64_t exTax(int64_t x, int c) { return mul(x, 100) / kGross[c]; }
// Both sides are scaled by ten to keep 6.3 an integer: 10,800 yen at 8 % holds 10,800 × 63 / 1,080
// = 630.
int64_t taxContained(int64_t x, int c) {
    constexpr int64_t national[3] = {30, 40, 63};
    return mul(x, national[c]) / (kGross[c] * 10);
}
// One division drops both the tax and the part below a thousand: 1,234,567 at 8 % gives 1,143
// thousands, so 1,143,000, on which taxOnBase finds 72,009.
int64_t baseInThousands(int64_t x, int c) { return mul(x, 100) / (kGross[c] * 1000) * 1000; }
int64_t taxOnBase(int64_t base, int c) {
    constexpr int64_t permille[3] = {30, 40, 63};
    return mul(base, permille[c]) / 1000;
}

// Passes the column index along with the amount, so that a conversion can pick its rate.
template <typename F>
Amounts each(const Amounts& x, F f) {
    return {f(x[0], 0), f(x[1], 1), f(x[2], 2)};
}
Amounts operator+(const Amounts& a, const Amounts& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Amounts operator-(const Amounts& a, const Amounts& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
int64_t total(const Amounts& a) { return a[0] + a[1] + a[2]; }
// The fourth value adds the columns already truncated, so a printed row always sums to its total.
付表値 row(const Amounts& a) { return {double(a[0]), double(a[1]), double(a[2]), double(total(a))}; }
付表値 totalOnly(int64_t value) { return {0, 0, 0, double(value)}; }

// The ratio in ten-thousandths, the exact quotient rounded half to even.
int64_t roundedRatio(int64_t sales, int64_t all) {
    // 128 bits hold the scaled sales without overflow. The sign is moved out of the denominator
    // and then set aside, so rounding works on magnitudes. The caller must exclude a zero
    // denominator.
    __int128 num = static_cast<__int128>(sales) * 10000, den = all;
    if (den < 0) num = -num, den = -den;
    const bool negative = num < 0;
    if (negative) num = -num;
    __int128 q = num / den;
    const __int128 twice = (num % den) * 2;
    // A tie goes to the even neighbour: 1 / 32 is 312.5 and stays 312, while 3 / 32 is 937.5 and
    // becomes 938.
    if (twice > den || (twice == den && q % 2 == 1)) ++q;
    return static_cast<int64_t>(negative ? -q : q);
}

bool noSums(const 税込金額表& sums) {
    for (const auto& group : sums.cell)
        for (int64_t v : group)
            if (v != 0) return false;
    return true;
}

// Labels for the error message: box index / 3 picks the line and index % 3 the rate column, so box
// 7 is ⑱ at 4%.
const char16_t* const kBoxLines[4] = {u"⑩ 課税貨物に係る消費税額", u"⑪ 消費税額の調整",
                                      u"⑱ 固定資産に係る調整", u"⑲ 転用した場合の調整"};
const char16_t* const kBoxColumns[3] = {u"3%", u"4%", u"6.3%"};

const QString kValues =
    QStringLiteral("[税率3%適用分] = ?1, [税率4%適用分] = ?2, [税率6．3%適用分] = ?3, 合計 = ?4");

// Only updates, never inserts: the table must already hold a row for each 順番 from 1 to N - 1.
// Zeroing everything first clears rows left from an earlier run that no update reaches.
template <size_t N>
void writeTable(jet::Database& local, const QString& table, const std::array<付表値, N>& rows) {
    local.executeNative(QStringLiteral("UPDATE %1 SET [税率3%適用分] = 0, [税率4%適用分] = 0, "
                                       "[税率6．3%適用分] = 0, 合計 = 0")
                            .arg(table));
    for (size_t n = 1; n < N; ++n) {
        jet::Query q =
            local.queryNative(QStringLiteral("UPDATE %1 SET %2 WHERE 順番 = ?5").arg(table, kValues));
        for (int i = 0; i < 4; ++i) q.bind(i + 1, vb::Variant(rows[n][i]));
        q.bind(5, vb::Variant(static_cast<int32_t>(n)));
        q.next();
    }
}

}  // namespace

// Blank text counts as zero, and text that does not parse leaves zero with a message naming the
// box. Decimals are dropped, so 1234.56 gives 1234.
QString amountOfBox(int64_t& out, int index, const QString& text) {
    out = 0;
    if (text.trimmed().isEmpty()) return {};
    vb::Currency value;
    if (!vb::Currency::parse(text, value))
        return QStringLiteral("「%1」の %2 欄は数値で入力してください")
            .arg(QString::fromUtf16(kBoxLines[index / 3]), QString::fromUtf16(kBoxColumns[index % 3]));
    out = value.raw() / vb::Currency::kScale;
    return {};
}

// The result is built in a local and copied out last, so a failure on the way leaves `out` cleared
// rather than half filled.
QString computeSchedules(消費税付表& out, const 税込金額表& sums, const 付表入力& input) {
    out = {};
    return vb::trap(kName, [&]() -> QString {
        const auto& t = sums.cell;
        // Columns 1 to 3 of a group are its rate columns; column 0 is read separately below for
        // sums that carry no rate.
        auto ofGroup = [&](int group) { return Amounts{t[group][1], t[group][2], t[group][3]}; };
        auto boxes = [&](int first) {
            return Amounts{input.金額欄[first], input.金額欄[first + 1], input.金額欄[first + 2]};
        };
        消費税付表 s;
        auto& f2 = s.付表2;

        // The taxable sales ratio.
        const Amounts row1 = each(ofGroup(0), exTax) - each(ofGroup(5), exTax);
        f2[1] = row(row1);
        const int64_t row1Total = total(row1);
        f2[2] = totalOnly(t[1][0]);
        f2[3] = totalOnly(t[3][0]);
        const int64_t sales = row1Total + t[1][0] + t[3][0];
        f2[4] = f2[5] = totalOnly(sales);
        // Only five per cent of group 4 enters the denominator, truncated: 1,999 adds 99.
        const int64_t nonTaxable = t[2][0] + mul(t[4][0], 5) / 100;
        f2[6] = totalOnly(nonTaxable);
        const int64_t all = sales + nonTaxable;
        f2[7] = totalOnly(all);
        // Both the percentage and roundedRatio divide by this total. Sums that cancel out to zero
        // get a different message from books with no sums at all.
        if (all == 0)
            return noSums(sums)
                       ? QStringLiteral("データがありません")
                       : QStringLiteral("資産の譲渡等の対価の額が 0 円のため、課税売上割合を計算できません");
        f2[8] = totalOnly(0);
        // Row 8 shows the unrounded percentage, whereas the deductions below use R, in
        // ten-thousandths.
        f2[8][3] = double(sales) / double(all) * 100;
        const int64_t R = roundedRatio(sales, all);
        s.課税売上割合 = R;

        // The input tax and the deduction under the method in force.
        f2[9] = row(ofGroup(6) - ofGroup(8));
        // Each group is truncated on its own before subtracting, so the result can differ by a yen
        // from the tax contained in the net sum.
        const Amounts row10 = each(ofGroup(6), taxContained) - each(ofGroup(8), taxContained);
        const Amounts row13 = row10 + boxes(0) + boxes(3);
        f2[10] = row(row10);
        f2[11] = row(boxes(0));
        f2[12] = row(boxes(3));
        f2[13] = row(row13);
        auto byRatio = [R](int64_t x, int) { return mul(x, R) / 10000; };
        Amounts deduction{};
        // Full deduction needs both a ratio of at least 95 % and taxable sales of at most 500
        // million yen; otherwise the chosen method applies.
        if (R >= 9500 && row1Total <= 500000000) {
            deduction = row13;
            f2[14] = row(deduction);
        } else if (input.控除方式 == 1) {
            const Amounts common = each(ofGroup(7), taxContained);
            // What belongs neither to common purchases nor to group 11 is deducted in full, and
            // common tax by ratio. With row 13 at 1,000, common 300, group 11 at 100 and R 8000,
            // that is 600 + 240 = 840.
            const Amounts taxableOnly = row13 - common - each(ofGroup(11), taxContained);
            f2[15] = row(taxableOnly);
            f2[16] = row(common);
            deduction = taxableOnly + each(common, byRatio);
            f2[17] = row(deduction);
        } else if (input.控除方式 == 2) {
            deduction = each(row13, byRatio);
            f2[18] = row(deduction);
        }
        f2[19] = row(boxes(6));
        f2[20] = row(boxes(9));
        const Amounts net = deduction + boxes(6) + boxes(9);
        // The sign of the total decides for all three columns, so a single rate may still be
        // negative in the row chosen.
        s.控除対象 = total(net) >= 0;
        if (s.控除対象)
            f2[21] = row(net);
        else
            f2[22] = row(Amounts{} - net);
        const Amounts recovered = each(ofGroup(10), taxContained);
        f2[23] = row(recovered);

        // 付表1: the tax per rate, the deductions and the differences, national and local.
        auto& f1 = s.付表1;
        const Amounts base = each(ofGroup(0), baseInThousands);
        f1[1] = row(base);
        const Amounts r2 = each(base, taxOnBase);
        f1[2] = row(r2);
        // A negative net is no deduction but tax to add: subtracting it raises row 3 by its size,
        // and row 4 becomes zero.
        const Amounts r3 = s.控除対象 ? recovered : recovered - net;
        f1[3] = row(r3);
        const Amounts r4 = s.控除対象 ? net : Amounts{};
        f1[4] = row(r4);
        f1[5] = row(each(ofGroup(5), taxContained));
        f1[6] = row(each(ofGroup(9), taxContained));
        const Amounts r7 = r4 + each(ofGroup(5), taxContained) + each(ofGroup(9), taxContained);
        f1[7] = row(r7);
        // Positive when deductions exceed the tax. The difference is then turned round so that its
        // total is positive in either case, in row 8 for an excess and row 9 for tax due.
        const int64_t d = total(r7) - total(r2) - total(r3);
        const Amounts difference = d > 0 ? r7 - r2 - r3 : r2 + r3 - r7;
        // Local tax follows from the national difference: a quarter at 4 %, 17/63 at 6.3 %, none
        // at 3 %. A national 63,000 at 6.3 % gives 17,000.
        const Amounts local = {0, mul(difference[1], 25) / 100, mul(difference[2], 17) / 63};
        const int64_t sign = d > 0 ? -1 : 1;
        if (d != 0) {
            const int first = d > 0 ? 8 : 9;
            f1[first] = f1[first + 3] = row(difference);
            f1[d > 0 ? 14 : 15] = {0, double(local[1]), double(local[2]), double(local[1] + local[2])};
        }
        // The summary rows carry the direction as a sign: an excess of 28,000 stands as 28,000 in
        // row 8 but as -28,000 here.
        f1[10] = f1[13] = totalOnly(d != 0 ? sign * total(difference) : 0);
        f1[16] = totalOnly(d != 0 ? sign * (local[1] + local[2]) : 0);
        out = s;
        return QString();
    });
}

QString writeScheduleTables(jet::Database& local, const 消費税付表& schedules) {
    return vb::trap(kName, [&]() -> QString {
        // One transaction covers both tables and commits only after the second, so the two
        // schedules always come from the same computation.
        jet::Transaction tx(local);
        writeTable(local, QStringLiteral("T_消費税付表1"), schedules.付表1);
        writeTable(local, QStringLiteral("T_消費税付表2"), schedules.付表2);
        tx.commit();
        return QString();
    });
}

QString listIncludedAmounts(std::vector<税込金額集計行>& rows, jet::Database& company,
                            const 消費税条件& condition, bool credit) {
    rows.clear();
    return vb::trap(QStringLiteral("sfRst印刷データ設定 "), [&]() -> QString {
        const QString side = credit ? QStringLiteral("貸方") : QStringLiteral("借方");
        // The inner join on accounts drops lines without a matching account, while the left join
        // keeps lines without a tax category, whose code and name then come back null.
        QString sql = QStringLiteral(
                          "SELECT d.%1税率, k.コード, k.税区分名, a.主科目の順番, a.主科目名, "
                          "TOTAL(d.%1税込金額) FROM T_仕訳伝票明細 d INNER JOIN T_仕訳伝票 h ON h.ID = d.ID "
                          "INNER JOIN T_主科目 a ON a.主科目ID = d.%1主科目ID "
                          "LEFT JOIN T_税区分 k ON k.ID = d.%1税区分ID "
                          "WHERE d.削除 = 2 AND h.削除 = 2 AND d.日付 >= ?1 AND d.日付 < ?2 ")
                          .arg(side);
        // Parameters 3 and 4 exist only when this clause is added, so the binding below tests the
        // same condition.
        if (condition.types) sql += QStringLiteral("AND d.仕訳タイプ >= ?3 AND d.仕訳タイプ <= ?4 ");
        // Groups whose amounts cancel out to zero are left out of the listing.
        sql += QStringLiteral("GROUP BY 1, 2, 3, 4, 5 HAVING TOTAL(d.%1税込金額) <> 0 ORDER BY 1, 2, 4")
                   .arg(side);
        jet::Query q = company.queryNative(sql);
        q.bind(1, vb::Variant(condition.from.toString(Qt::ISODate)));
        // The upper bound is the day after the end and is exclusive, so the whole last day counts
        // even if a stored date carries a time.
        q.bind(2, vb::Variant(condition.to.addDays(1).toString(Qt::ISODate)));
        if (condition.types)
            q.bind(3, vb::Variant(condition.types->from)), q.bind(4, vb::Variant(condition.types->to));
        while (q.next()) {
            税込金額集計行 r;
            // A null rate, code or order leaves the row's own default in place.
            if (!q.value(0).isNull()) r.税率 = vb::CDbl(q.value(0));
            if (!q.value(1).isNull()) r.コード = vb::CLng(q.value(1));
            r.税区分名 = q.value(2).isNull() ? QString() : vb::CStr(q.value(2));
            if (!q.value(3).isNull()) r.主科目の順番 = vb::CLng(q.value(3));
            r.主科目名 = q.value(4).isNull() ? QString() : vb::CStr(q.value(4));
            r.税込金額の合計 = std::llround(vb::CDbl(q.value(5)));
            rows.push_back(r);
        }
        return QString();
    });
}

// The first error text ends the run. Screen input is checked before the books are read, and the
// work tables are written last, so they keep their earlier contents when a preceding step fails.
QString 消費税V2計算::消費税V2() {
    消費税条件 condition;
    if (QString e = screen_.条件(condition); !e.isEmpty()) return e;
    付表入力 input;
    input.控除方式 = screen_.控除方式();
    for (int i = 0; i < 12; ++i)
        if (QString e = amountOfBox(input.金額欄[i], i, screen_.金額欄(i)); !e.isEmpty()) return e;
    if (QString e = aggregateMixedRates(sums_, screen_.会社データ(), condition); !e.isEmpty()) return e;
    if (QString e = computeSchedules(schedules_, sums_, input); !e.isEmpty()) return e;
    return writeScheduleTables(screen_.ワーク(), schedules_);
}
