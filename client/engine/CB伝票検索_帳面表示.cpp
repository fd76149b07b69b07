// The ledger's display rows: T_帳面表示データ filled from T_帳面データ by one INSERT ... SELECT per
// kind of row, then the running balance of every account (one ordered read that sums the movements
// and one update that writes the balances) and its month and cumulative rows (grouped inserts), each
// over all accounts of the run at once.
#include <QDate>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "client/context/M関数_書式.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/CB伝票検索_帳面共通.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/ScopedFunction.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kColumns = QStringLiteral(
    "行タイプ, 明細ID, ID, 順番, 伝票タイプ, 仕訳タイプ, 日付, 部門の順番, 部門名, 主科目の順番, 主科目名, "
    "副科目のコード, 主副コード, 副科目名, 摘要, 相手部門の順番, 相手部門, 相手主科目の順番, 相手主科目, "
    "相手副科目のコード, 相手副科目, 借方金額, 貸方金額, 付箋赤, 付箋青, 税区分コード, 事業区分");

const QStringList kAccount = {QStringLiteral("部門の順番"),     QStringLiteral("部門名"),
                              QStringLiteral("主科目の順番"),   QStringLiteral("主科目名"),
                              QStringLiteral("副科目のコード"), QStringLiteral("主副コード"),
                              QStringLiteral("副科目名")};
const QStringList kCounter = {QStringLiteral("相手部門の順番"),     QStringLiteral("相手部門"),
                              QStringLiteral("相手主科目の順番"),   QStringLiteral("相手主科目"),
                              QStringLiteral("相手副科目のコード"), QStringLiteral("相手副科目")};
// The counter columns an entry among several against several shows.
const QStringList kSeveral = {QStringLiteral("Null"),   QStringLiteral("''"),   QStringLiteral("Null"),
                              QStringLiteral("'諸口'"), QStringLiteral("Null"), QStringLiteral("''")};

// The select list of an entry row of line L (alias L) seen from one side.
QString entryRow(bool debit, const QString& word, bool classRule) {
    const QString side = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
    QStringList c = {QStringLiteral("0"),      QStringLiteral("L.明細ID"),     QStringLiteral("L.ID"),
                     QStringLiteral("L.順番"), QStringLiteral("L.伝票タイプ"), QStringLiteral("L.仕訳タイプ"),
                     QStringLiteral("L.日付")};
    for (const QString& a : kAccount) c << QStringLiteral("L.%1%2").arg(side, a);
    c << QStringLiteral("L.摘要");
    for (int i = 0; i < kCounter.size(); ++i) {
        const QString stored = QStringLiteral("L.%1%2").arg(side, kCounter[i]);
        c << (classRule ? QStringLiteral("IIf(L.%1N%2=4,%3,%4)").arg(side, word, kSeveral[i], stored)
                        : stored);
    }
    const QString amount = QStringLiteral("L.%1%2金額").arg(side, word);
    c << (debit ? amount : QStringLiteral("0")) << (debit ? QStringLiteral("0") : amount);
    c << QStringLiteral("L.付箋赤") << QStringLiteral("L.付箋青")
      << QStringLiteral("L.%1税区分コード").arg(side) << QStringLiteral("L.%1事業区分").arg(side);
    return c.join(QStringLiteral(", "));
}

// The select list of a row for a counter line R of a group in which the ledger's entry stands
// alone on the side: the ledger's account from R's own side or else from R's counter columns.
QString groupRow(bool debit, const QString& word) {
    const QString own = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
    const QString other = debit ? QStringLiteral("貸方") : QStringLiteral("借方");
    QStringList c = {QStringLiteral("0"),      QStringLiteral("R.明細ID"),     QStringLiteral("R.ID"),
                     QStringLiteral("R.順番"), QStringLiteral("R.伝票タイプ"), QStringLiteral("R.仕訳タイプ"),
                     QStringLiteral("R.日付")};
    const QStringList counterOf = {QStringLiteral("相手部門の順番"),     QStringLiteral("相手部門"),
                                   QStringLiteral("相手主科目の順番"),   QStringLiteral("相手主科目"),
                                   QStringLiteral("相手副科目のコード"), QStringLiteral("相手主副コード"),
                                   QStringLiteral("相手副科目")};
    for (int i = 0; i < kAccount.size(); ++i) {
        const bool number = i == 0 || i == 2 || i == 4;  // the order numbers and the code
        c << QStringLiteral("IIf(R.%1%2%3,R.%1%2,R.%4%5)")
                 .arg(own, kAccount[i], number ? QStringLiteral(">0") : QStringLiteral("<>''"), other,
                      counterOf[i]);
    }
    c << QStringLiteral("R.摘要");
    for (const QString& a :
         {QStringLiteral("部門の順番"), QStringLiteral("部門名"), QStringLiteral("主科目の順番"),
          QStringLiteral("主科目名"), QStringLiteral("副科目のコード"), QStringLiteral("副科目名")})
        c << QStringLiteral("R.%1%2").arg(other, a);
    const QString amount = QStringLiteral("R.%1%2金額").arg(other, word);
    c << (debit ? amount : QStringLiteral("0")) << (debit ? QStringLiteral("0") : amount);
    c << QStringLiteral("R.付箋赤") << QStringLiteral("R.付箋青")
      << QStringLiteral("R.%1税区分コード").arg(own) << QStringLiteral("R.%1事業区分").arg(own);
    return c.join(QStringLiteral(", "));
}

// The tax row that follows counter line R of such a group in a tax-exclusive run.
QString taxRow(bool debit) {
    const QString own = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
    const QString other = debit ? QStringLiteral("貸方") : QStringLiteral("借方");
    QStringList c = {
        QStringLiteral("0"),          QStringLiteral("R.明細ID"),     QStringLiteral("R.ID"),
        QStringLiteral("R.順番+0.5"), QStringLiteral("R.伝票タイプ"), QStringLiteral("R.仕訳タイプ"),
        QStringLiteral("R.日付")};
    for (const QString& a : kAccount) c << QStringLiteral("M.%1%2").arg(own, a);
    c << QStringLiteral("R.摘要") << QStringLiteral("R.%1部門の順番").arg(other)
      << QStringLiteral("R.%1部門名").arg(other)
      << QStringLiteral("IIf(R.%1税貸借='借','仮払消費税','仮受消費税')").arg(other);
    const QString amount = QStringLiteral("R.%1の税金額").arg(other);
    c << (debit ? amount : QStringLiteral("0")) << (debit ? QStringLiteral("0") : amount);
    c << QStringLiteral("R.付箋赤") << QStringLiteral("R.付箋青")
      << QStringLiteral("R.%1税区分コード").arg(own) << QStringLiteral("R.%1事業区分").arg(own);
    return c.join(QStringLiteral(", "));
}

QString sideCondition(const QString& text) { return QStringLiteral("(%1)").arg(text); }

// A movement as a statement gives it: a whole number, or any other value read as a double; once
// summed, the sum up to it, of the same two kinds. Every line of a ledger holds one while it is
// sorted, so the value shares its place: only the member of the amount's kind is ever set or read.
struct Amount {
    bool isWhole = true;
    union {
        int64_t whole = 0;
        double real;
    };

    static Amount of(const jet::SqlValues& v, int i) {
        Amount a;
        if (v.kind(i) == jet::SqlValues::Kind::Integer) {
            a.whole = v.integer(i);
        } else {
            a.isWhole = false;
            a.real = v.real(i);
        }
        return a;
    }
    // Zero, and a value read as zero (a text or blob that is no number): so is every value the
    // test coalesce(x,0)=0 takes as zero.
    bool isZero() const { return isWhole ? whole == 0 : real == 0; }
};

// A running sum as SQLite's sum() adds it up: whole numbers exactly, every value also into a
// double, which is the sum once any value is no whole number.
struct RunningSum {
    int64_t whole = 0;
    double real = 0;
    bool approximate = false;

    // The sum of the kind and value an amount holds.
    static RunningSum of(const Amount& a) {
        RunningSum s;
        s.approximate = !a.isWhole;
        if (s.approximate)
            s.real = a.real;
        else
            s.whole = a.whole;
        return s;
    }
    // The sum's value as an amount: the whole number, or the double once it is approximate.
    Amount value() const {
        Amount a;
        a.isWhole = !approximate;
        if (approximate)
            a.real = real;
        else
            a.whole = whole;
        return a;
    }
    void add(const Amount& a) {
        if (!tryAdd(a)) throw vb::Error(vb::err::kOverflow);
    }
    // Adds the amount; false when the whole sum overflows (and is then no sum).
    bool tryAdd(const Amount& a) {
        if (!a.isWhole) {
            real += a.real;
            approximate = true;
            return true;
        }
        real += double(a.whole);
        return approximate || !__builtin_add_overflow(whole, a.whole, &whole);
    }
    // The sum times the sign (1 or -1) when SQLite gives it as a whole number; nullopt otherwise.
    std::optional<int64_t> wholeTimes(int sign) const {
        int64_t product = 0;
        if (approximate || __builtin_mul_overflow(whole, int64_t{sign}, &product)) return std::nullopt;
        return product;
    }
    // The sum times the sign (1 or -1) as SQLite multiplies them: a whole number exactly (its
    // negation overflows to a double only at the smallest whole number), a double negated.
    void result(jet::SqlResult& result, int sign) const {
        if (approximate) return result.setReal(sign * real);
        int64_t product = whole;
        if (sign < 0 && __builtin_mul_overflow(whole, int64_t{-1}, &product))
            return result.setReal(-double(whole));
        result.setInteger(product);
    }
};

// A display row's reference row, the sign of its account's balance (1 when the debit side adds to
// it) and the sum of its movements up to it.
struct RowBalance {
    int64_t reference = 0;
    int sign = 1;
    RunningSum sum;
};

// A movement with the keys it is summed in the order of: its reference row, then the date, slip,
// line order and the row's key, which no two rows of a reference row share. Once summed, its
// amount is the sum of its reference row's movements up to it. A ledger may hold a million of
// them at once, so each takes 32 bytes: the reference row and the slip, each a number of 32 bits
// where it is stored, take four bytes each; so does the row's key (a rowid, or an entry row's line
// number with its side above it, entryKey(): the side in the top bit, the number below); the line
// order (a whole number or a half, where a tax row follows its line) is held as twice its value in
// four bytes; the amount's kind takes the top bit of the packed date (packedDate() gives at most
// some 10^15). A movement any of whose keys does not fit so is none: its ledger is summed in
// SQLite's order instead.
struct OrderedMovement {
    int64_t date : 63;
    int64_t isWhole : 1;
    union {
        int64_t whole;
        double real;
    };
    uint32_t packedRow;
    int32_t reference, slip, twiceOrder;

    // The movement, or nullopt when a key does not fit.
    static std::optional<OrderedMovement> of(int64_t reference, int64_t date, int64_t slip, double order,
                                             int64_t row, const Amount& amount) {
        const double twice = order * 2;
        const std::optional<uint32_t> packed = packRow(row);
        if (!fits(reference) || !fits(slip) || !packed || !(twice >= INT32_MIN && twice <= INT32_MAX) ||
            twice != std::floor(twice))
            return std::nullopt;
        OrderedMovement m{};
        m.date = date;
        m.packedRow = *packed;
        m.reference = int32_t(reference);
        m.slip = int32_t(slip);
        m.twiceOrder = int32_t(twice);
        m.setAmount(amount);
        return m;
    }
    static bool fits(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

    // The row's key as it was given.
    int64_t row() const { return int64_t(packedRow >> 31) << kSideShift | int64_t(packedRow & kNumberMask); }

    Amount amount() const {
        Amount a;
        a.isWhole = isWhole != 0;
        if (a.isWhole)
            a.whole = whole;
        else
            a.real = real;
        return a;
    }
    void setAmount(const Amount& a) {
        isWhole = a.isWhole ? -1 : 0;
        if (a.isWhole)
            whole = a.whole;
        else
            real = a.real;
    }

    bool operator<(const OrderedMovement& o) const {
        if (reference != o.reference) return reference < o.reference;
        if (date != o.date) return date < o.date;
        if (slip != o.slip) return slip < o.slip;
        if (twiceOrder != o.twiceOrder) return twiceOrder < o.twiceOrder;
        return packedRow < o.packedRow;
    }

private:
    static constexpr int kSideShift = 62;
    static constexpr uint32_t kNumberMask = 0x7fffffff;

    // A key of side 0 or 1 with a number below 2^31, in four bytes that order as the keys do.
    static std::optional<uint32_t> packRow(int64_t row) {
        const int64_t side = row >> kSideShift;
        const int64_t number = row & ((int64_t{1} << kSideShift) - 1);
        if (row < 0 || side > 1 || number > kNumberMask) return std::nullopt;
        return uint32_t(side) << 31 | uint32_t(number);
    }
};
static_assert(sizeof(OrderedMovement) == 32);

// The rows' balances by the row's key: the summed movements themselves, sorted by key. A ledger may
// have a million rows: each is held once, in the room it was sorted in to be summed. A row of
// several reference rows (the same key twice) keeps the one summed last, of the greatest reference
// row.
class RowBalances {
public:
    RowBalances() = default;
    RowBalances(std::deque<OrderedMovement> summed, std::unordered_map<int64_t, int> signs)
        : rows_(std::move(summed)), signs_(std::move(signs)) {
        std::sort(rows_.begin(), rows_.end(), [](const OrderedMovement& a, const OrderedMovement& b) {
            return a.packedRow != b.packedRow ? a.packedRow < b.packedRow : a.reference > b.reference;
        });
        rows_.erase(std::unique(rows_.begin(), rows_.end(),
                                [](const OrderedMovement& a, const OrderedMovement& b) {
                                    return a.packedRow == b.packedRow;
                                }),
                    rows_.end());
    }
    // The number of rows with a balance.
    size_t size() const { return rows_.size(); }
    // A statement looks the rows up mostly in the order of their keys (an UPDATE in rowid order,
    // an INSERT in line order): the row after the last one found is tried before a search.
    std::optional<RowBalance> find(int64_t row) const {
        if (!holds(last_, row)) {
            if (holds(last_ + 1, row)) {
                ++last_;
            } else {
                const auto at =
                    std::lower_bound(rows_.begin(), rows_.end(), row,
                                     [](const OrderedMovement& m, int64_t r) { return m.row() < r; });
                if (at == rows_.end() || at->row() != row) return std::nullopt;
                last_ = size_t(at - rows_.begin());
            }
        }
        const OrderedMovement& m = rows_[last_];
        const auto sign = signs_.find(m.reference);
        return RowBalance{m.reference, sign == signs_.end() ? -1 : sign->second, RunningSum::of(m.amount())};
    }

private:
    bool holds(size_t at, int64_t row) const { return at < rows_.size() && rows_[at].row() == row; }

    std::deque<OrderedMovement> rows_;
    std::unordered_map<int64_t, int> signs_;
    mutable size_t last_ = 0;
};

// Each reference row's movements summed over all its rows, by the reference row's number.
using PeriodTotals = std::unordered_map<int64_t, RunningSum>;

// The debit and credit amounts of a reference row's rows with an amount in one calendar month.
struct MonthSum {
    RunningSum debit, credit;
};
// By reference row and month (year * 100 + month), in that order.
using MonthSums = std::map<std::pair<int64_t, int64_t>, MonthSum>;

// The running balances of the rows, the period's totals of the reference rows and their month
// sums (none when a row's date is not an ISO date), from one pass over the movements.
struct Sums {
    RowBalances rows;
    PeriodTotals totals;
    std::optional<MonthSums> months;
    // The number of rows when every movement has an amount on a side; none when one has none or
    // the amounts were not read.
    std::optional<size_t> rowsWithAmount;
};

}  // namespace

// The sums a step made with the running balances, for the next steps of the same run: kept by the
// engine with the stamp of the local file once the step's writes were committed, so that a later
// step takes them only when nothing has been written since, by this program or another. Step 7
// takes the totals, and leaves the rows as they are when every one has an amount; the month sums,
// which leave out the rows without amount step 7 removes, serve step 8.
struct LedgerKeptSums {
    std::optional<jet::DataStamp> stamp;
    std::optional<PeriodTotals> totals;
    std::optional<MonthSums> months;
    bool everyRowHasAmount = false;
};

namespace {

using KeptSums = LedgerKeptSums;

// Each reference row's balance carried in, by the reference row's number, when it is a whole
// number (Null counts 0).
using CarriedBalances = std::unordered_map<int64_t, int64_t>;

// The largest whole number a balance is written as without rounding: the amounts' fifteen digits.
constexpr int64_t kWholeBalance = 999'999'999'999'999;

// The row's running balance when it is a whole number within fifteen digits: the balance carried
// in plus the row's signed sum, as SQLite adds two whole numbers; nullopt for any other row.
std::optional<int64_t> wholeBalance(const RowBalance& b, const CarriedBalances& carriedIn) {
    const auto carried = carriedIn.find(b.reference);
    const std::optional<int64_t> movement = b.sum.wholeTimes(b.sign);
    int64_t balance = 0;
    if (carried == carriedIn.end() || !movement ||
        __builtin_add_overflow(carried->second, *movement, &balance) || balance < -kWholeBalance ||
        balance > kWholeBalance)
        return std::nullopt;
    return balance;
}

// The sign of each reference row of the run's kind by its number: 1 for an account whose debit
// side adds to the balance (借+, 貸-), else -1. Read once per reference row instead of comparing
// the account's class text, under the file's collation, for every display row.
std::unordered_map<int64_t, int> balanceSigns(jet::Database& db, int16_t kind) {
    jet::Query q = db.queryNative(QStringLiteral("SELECT rowid, CASE WHEN 貸借区分 IN ('借+','貸-') THEN 1 "
                                                 "ELSE -1 END FROM T_残高参照 WHERE 帳簿No = %1;")
                                      .arg(kind));
    std::unordered_map<int64_t, int> signs;
    while (q.next()) {
        const jet::SqlValues row = q.row();
        signs[row.integer(0)] = int(row.integer(1));
    }
    return signs;
}

// A date stored as ISO text ("YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS") as a number that orders as
// the texts do under the column's binary comparison (a day before any time of it); nullopt for
// any other value.
std::optional<int64_t> packedDate(const jet::SqlValues& v, int i) {
    if (v.kind(i) != jet::SqlValues::Kind::Text) return std::nullopt;
    const std::string_view p = v.text(i);
    const int bytes = int(p.size());
    if (bytes != 10 && bytes != 19) return std::nullopt;
    static constexpr char kShape[] = "0000-00-00 00:00:00";
    int64_t day = 0, time = 0;
    for (int i = 0; i < bytes; ++i) {
        if (kShape[i] != '0') {
            if (p[i] != kShape[i]) return std::nullopt;
            continue;
        }
        if (p[i] < '0' || p[i] > '9') return std::nullopt;
        int64_t& part = i < 10 ? day : time;
        part = part * 10 + (p[i] - '0');
    }
    return day * 10'000'000 + (bytes == 10 ? 0 : 1 + time);
}

// The movement of a row of (row key, reference row, movement, date, slip, line order), or nullopt
// when a key is of a kind the flat order does not take.
std::optional<OrderedMovement> orderedMovement(const jet::SqlValues& v) {
    using Kind = jet::SqlValues::Kind;
    for (int c : {0, 1, 4})
        if (v.kind(c) != Kind::Integer) return std::nullopt;
    const std::optional<int64_t> date = packedDate(v, 3);
    const Kind orderKind = v.kind(5);
    if (!date || (orderKind != Kind::Integer && orderKind != Kind::Real)) return std::nullopt;
    // A whole order too large for four bytes twice over is refused by of(), before any rounding
    // of it as a double could matter.
    return OrderedMovement::of(v.integer(1), *date, v.integer(4), v.real(5), v.integer(0), Amount::of(v, 2));
}

// Sums the movements, in their order, each into its reference row's running sum and total.
class Summing {
public:
    // Adds the movement to its reference row's sums; its amount becomes the running sum up to it.
    void add(OrderedMovement& m) {
        if (first_ || m.reference != reference_) {
            first_ = false;
            reference_ = m.reference;
            running_ = {};
        }
        running_.add(m.amount());
        totals_[m.reference].add(m.amount());
        m.setAmount(running_.value());
    }
    // A row's amounts into its reference row's sums of the month of its ISO date (packedDate); a
    // row without amount on either side is left out, as step 7 removes it. Added in any order: a
    // sum that overflows there leaves the months to SQLite's grouped sum.
    void addToMonth(int64_t reference, int64_t date, const Amount& debit, const Amount& credit) {
        if (!monthsKnown_ || (debit.isZero() && credit.isZero())) return;
        MonthSum& sum = months_[{reference, date / 1'000'000'000}];
        if (!sum.debit.tryAdd(debit) || !sum.credit.tryAdd(credit)) forgetMonths();
    }
    // No month sums: the rows' dates are not all ISO dates, or a sum overflowed.
    void forgetMonths() { monthsKnown_ = false; }
    // The sums of the movements summed, with the signs of their reference rows' balances.
    Sums take(std::deque<OrderedMovement> summed, std::unordered_map<int64_t, int> signs) {
        std::optional<MonthSums> months;
        if (monthsKnown_) months = std::move(months_);
        return {RowBalances(std::move(summed), std::move(signs)), std::move(totals_), std::move(months),
                std::nullopt};
    }

private:
    PeriodTotals totals_;
    MonthSums months_;
    bool monthsKnown_ = true;
    int64_t reference_ = 0;
    RunningSum running_;
    bool first_ = true;
};

// A run's movements as they are read, to be summed in order, with what does not depend on the
// order counted as they come: the month sums (kept only when every one is a whole number, which
// any order adds up alike) and whether every row has an amount on a side. A ledger's rows may be
// a million, collected without knowing how many: they are held in blocks rather than in one array
// that is copied each time it grows.
struct Collected {
    Summing& summing;
    std::deque<OrderedMovement> rows;
    bool everyAmount = true;

    void add(const OrderedMovement& m, const Amount& debit, const Amount& credit) {
        rows.push_back(m);
        summing.addToMonth(m.reference, m.date, debit, credit);
        everyAmount = everyAmount && !(debit.isZero() && credit.isZero());
    }
};

// The movements in the order of the query's columns 2 and 4 to 6, then of the row's key, read in
// SQLite's order of them.
Sums sumsInSqliteOrder(jet::Database& db, const QString& movements, Summing summing,
                       std::unordered_map<int64_t, int> signs) {
    jet::Query q = db.queryNative(movements + QStringLiteral(" ORDER BY 2, 4, 5, 6, 1;"));
    summing.forgetMonths();
    std::deque<OrderedMovement> summed;
    while (q.next()) {
        const jet::SqlValues row = q.row();
        const std::optional<OrderedMovement> m =
            OrderedMovement::of(row.integer(1), 0, 0, 0, row.integer(0), Amount::of(row, 2));
        if (!m)
            throw vb::Error(vb::err::kOverflow,
                            QStringLiteral("帳面の参照行または表示行の番号が大きすぎます"));
        summed.push_back(*m);
        summing.add(summed.back());
    }
    return summing.take(std::move(summed), std::move(signs));
}

// The reference rows of a run's kind by their account key (department order, or 0 outside a
// department range, and account order), each key's rows in the order of their numbers. Read only
// when every key is a whole number or Null: two whole numbers are the same key exactly when the
// test of sameAccount() finds them equal, and a Null key matches no row.
class ReferenceRows {
public:
    static std::optional<ReferenceRows> read(jet::Database& db, const ledger::Shape& shape) {
        using Kind = jet::SqlValues::Kind;
        if (shape.sub) return std::nullopt;  // texts compared under the file's collation
        jet::Query q = db.queryNative(
            QStringLiteral("SELECT rowid, 主科目の順番, %1 FROM T_残高参照 WHERE 帳簿No = %2 ORDER BY rowid;")
                .arg(shape.range ? QStringLiteral("部門の順番") : QStringLiteral("0"))
                .arg(shape.kind));
        ReferenceRows found;
        while (q.next()) {
            const jet::SqlValues row = q.row();
            if (row.isNull(1) || row.isNull(2)) continue;
            if (row.kind(1) != Kind::Integer || row.kind(2) != Kind::Integer) return std::nullopt;
            found.byKey_[{row.integer(2), row.integer(1)}].push_back(row.integer(0));
        }
        return found;
    }
    // The reference rows of the key; none for a key without one.
    const std::vector<int64_t>& of(int64_t department, int64_t account) const {
        static const std::vector<int64_t> kNone;
        const auto found = byKey_.find({department, account});
        return found == byKey_.end() ? kNone : found->second;
    }

private:
    std::map<std::pair<int64_t, int64_t>, std::vector<int64_t>> byKey_;
};

// Adds the movement of a row read by its account key (m's reference) and department key instead of
// its reference row: one for each reference row of the key, none for a key without one. False when
// the department key is no whole number, which the test of sameAccount() compares otherwise.
bool addKeyedMovement(const jet::SqlValues& v, int department, OrderedMovement m,
                      const ReferenceRows& references, Collected& collected) {
    if (v.kind(department) != jet::SqlValues::Kind::Integer) return false;
    for (const int64_t reference : references.of(v.integer(department), m.reference)) {
        if (!OrderedMovement::fits(reference)) return false;
        m.reference = int32_t(reference);
        collected.add(m, Amount::of(v, 6), Amount::of(v, 7));
    }
    return true;
}

// Collects the movements of a query of (row key, reference row, movement, date, slip, line order,
// debit, credit), with the reference rows by key the account key in place of the
// reference row and the department key after the credit, into rows; false when a key is of a kind
// the flat order does not take. ledger_movement() takes the rows' values where the statement holds
// them, without returning each row to be read out again.
bool collectMovements(jet::Database& db, const QString& query, const ReferenceRows* references,
                      Collected& collected) {
    bool unordered = false;
    const jet::ScopedFunction collect =
        jet::ScopedFunction::aggregate(db, "ledger_movement", 9, [&](const jet::SqlValues& v) {
            if (unordered) return;
            const std::optional<OrderedMovement> m = orderedMovement(v);
            if (!m)
                unordered = true;
            else if (!references)
                collected.add(*m, Amount::of(v, 6), Amount::of(v, 7));
            else if (!addKeyedMovement(v, 8, *m, *references, collected))
                unordered = true;
        });
    jet::Query pass = db.queryNative(
        QStringLiteral("WITH m(c0, c1, c2, c3, c4, c5, c6, c7%1) AS (%2) SELECT ledger_movement(c0, c1, c2, "
                       "c3, c4, c5, c6, c7, %3) FROM m;")
            .arg(references ? QStringLiteral(", c8") : QString(), query,
                 references ? QStringLiteral("c8") : QStringLiteral("0")));
    pass.next();
    return !unordered;
}

// Each row tied to its account's reference row, with the movements of the reference row's rows
// summed up to it, and each reference row's total, from a query (without ORDER BY) of (row key,
// reference row, movement, date, slip, line order) summed in the order of the reference row, the
// date, slip and line order, and the row key. A row of several reference rows (the same key twice)
// keeps the last one's; each pair counts in its reference row's total. The rows are read unordered and
// sorted here by their fixed-size keys, which orders them as SQLite's ORDER BY would;
// should any key be of another kind (a Null or non-ISO date, say), SQLite orders them instead.
// The query may also be read in parts (each a query of such rows, all of them together its rows),
// one after the other: SQLite reads a single select straight, where it copies every value of the
// rows of selects joined by UNION ALL. Each query's rows are collected by ledger_movement() as the
// statement goes, rather than returned one by one. With the reference rows by key, the parts give
// each row's account key in place of its reference row and its department key after the credit
// amount, and are tied to the reference rows here rather than by a join for every row.
Sums runningSums(jet::Database& db, const QString& movements, int16_t kind, const QStringList& parts = {},
                 const ReferenceRows* references = nullptr) {
    Summing summing;
    Collected collected{summing, {}};
    auto& rows = collected.rows;
    for (const QString& part : parts.isEmpty() ? QStringList{movements} : parts)
        if (!collectMovements(db, part, references, collected))
            return sumsInSqliteOrder(db, movements, std::move(summing), balanceSigns(db, kind));
    std::sort(rows.begin(), rows.end());
    for (OrderedMovement& m : rows) summing.add(m);
    Sums sums = summing.take(std::move(rows), balanceSigns(db, kind));
    if (collected.everyAmount) sums.rowsWithAmount = sums.rows.size();
    return sums;
}

// The native expression of a row's balance from the key of the row: the balance carried in plus
// its movements summed up to it with the account's sign, rounded to four places; Null for a row
// without reference row. A whole number within the amounts' fifteen digits is its own rounding
// (round() would give it as a real of the same value, which the column stores as that whole
// number): ledger_balance() gives it when both the balance carried in and the sum are whole
// numbers, without reading the reference row; the others are computed from reference row r and
// rounded.
QString balanceOfRow(const QString& key) {
    const QString balance = QStringLiteral("(coalesce(r.残高,0) + ledger_sum(%1))").arg(key);
    return QStringLiteral(
               "coalesce(ledger_balance(%2), (SELECT CASE WHEN typeof(%1) = 'integer' AND %1 BETWEEN "
               "-999999999999999 AND 999999999999999 THEN %1 ELSE round(%1, 4) END FROM T_残高参照 AS r "
               "WHERE r.rowid = ledger_ref(%2)))")
        .arg(balance, key);
}

// The balances carried into the period of the run's reference rows that are whole numbers.
CarriedBalances carriedBalances(jet::Database& db, int16_t kind) {
    jet::Query q =
        db.queryNative(QStringLiteral("SELECT rowid, 残高 FROM T_残高参照 WHERE 帳簿No = %1;").arg(kind));
    CarriedBalances carried;
    while (q.next()) {
        const jet::SqlValues row = q.row();
        if (row.isNull(1))
            carried[row.integer(0)] = 0;
        else if (row.kind(1) == jet::SqlValues::Kind::Integer)
            carried[row.integer(0)] = row.integer(1);
    }
    return carried;
}

// Runs the statement with each row's balance readable by the row's key: ledger_ref(key) its
// reference row, ledger_sum(key) its movements summed up to it with the account's sign, and
// ledger_balance(key) its balance when wholeBalance() gives it; Null for a row without balance.
// Returns the number of rows the statement wrote.
int64_t runWithBalances(jet::Database& db, const RowBalances& balances, int16_t kind, const QString& sql) {
    const CarriedBalances carried = carriedBalances(db, kind);
    const auto scalar = [&](const char* name, auto compute) {
        return jet::ScopedFunction::scalar(
            db, name, 1, [&balances, compute](const jet::SqlValues& v, jet::SqlResult& r) {
                if (const std::optional<RowBalance> b = balances.find(v.integer(0))) compute(*b, r);
            });
    };
    const jet::ScopedFunction ref =
        scalar("ledger_ref", [](const RowBalance& b, jet::SqlResult& r) { r.setInteger(b.reference); });
    const jet::ScopedFunction sum =
        scalar("ledger_sum", [](const RowBalance& b, jet::SqlResult& r) { b.sum.result(r, b.sign); });
    const jet::ScopedFunction balance = scalar("ledger_balance", [&](const RowBalance& b, jet::SqlResult& r) {
        if (const std::optional<int64_t> whole = wholeBalance(b, carried)) r.setInteger(*whole);
    });
    db.executeNative(sql);
    return db.changes();
}

// Writes every display row's running balance: the balance carried in plus the movements up to it,
// in the order of date, slip, line and row. The movements are summed in that order over each
// reference row's lines (the rows' own numbers are compared, not the account keys, which may be
// texts under the file's collation); one UPDATE then writes every balance, computed from each
// line's sum as SQLite computes it.
Sums writeBalances(jet::Database& db, const ledger::Shape& shape) {
    Sums sums = runningSums(
        db,
        QStringLiteral(
            "SELECT d.rowid, r.rowid, coalesce(d.借方金額,0) - coalesce(d.貸方金額,0), d.日付, d.ID, "
            "d.順番, coalesce(d.借方金額,0), coalesce(d.貸方金額,0) FROM T_帳面表示データ AS d "
            "CROSS JOIN T_残高参照 AS r ON %1 WHERE r.帳簿No = %2")
            .arg(shape.sameAccount(QStringLiteral("d"), QStringLiteral("r")))
            .arg(shape.kind),
        shape.kind);
    runWithBalances(
        db, sums.rows, shape.kind,
        QStringLiteral("UPDATE T_帳面表示データ SET 残高 = %1 WHERE ledger_ref(T_帳面表示データ.rowid) "
                       "IS NOT NULL;")
            .arg(balanceOfRow(QStringLiteral("T_帳面表示データ.rowid"))));
    return sums;
}

// The totals when every one is a whole number: a sum with a real in it depends on the order it is
// added up in, which SQLite's grouped sum need not share.
std::optional<PeriodTotals> wholeTotals(std::optional<PeriodTotals> totals) {
    if (totals)
        for (const auto& [reference, sum] : *totals)
            if (sum.approximate) return std::nullopt;
    return totals;
}

// The month sums when every one is a whole number, for the same reason.
std::optional<MonthSums> wholeMonths(std::optional<MonthSums> months) {
    if (months)
        for (const auto& [key, sum] : *months)
            if (sum.debit.approximate || sum.credit.approximate) return std::nullopt;
    return months;
}

// The sums the previous step kept, taken from the slot, when nothing has been written in the file
// since; none otherwise.
KeptSums keptSums(std::shared_ptr<KeptSums>& slot, jet::Database& local) {
    const std::shared_ptr<KeptSums> kept = std::exchange(slot, nullptr);
    if (!kept || !kept->stamp || kept->stamp != local.dataStamp()) return {};
    return std::move(*kept);
}

// Keeps a step's sums in the slot for the next step, once its writes are committed.
void keepSums(std::shared_ptr<KeptSums>& slot, jet::Database& local, std::optional<PeriodTotals> totals,
              std::optional<MonthSums> months, bool everyRowHasAmount = false) {
    slot = nullptr;
    if (!totals && !months && !everyRowHasAmount) return;
    slot = std::make_shared<KeptSums>(
        KeptSums{local.dataStamp(), std::move(totals), std::move(months), everyRowHasAmount});
}

// The native select of step 8's month sums (reference row, month end, debit, credit) from sums kept
// by reference row and month, in that order: each month written as the 'YYYY-MM' the grouped pass
// reads from the dates, its end computed from it as that pass computes it.
QString keptMonthRows(const MonthSums& months) {
    QStringList entries;
    for (const auto& [key, sum] : months)
        entries << QStringLiteral("[%1,\"%2-%3\",%4,%5]")
                       .arg(key.first)
                       .arg(key.second / 100, 4, 10, QLatin1Char('0'))
                       .arg(key.second % 100, 2, 10, QLatin1Char('0'))
                       .arg(sum.debit.whole)
                       .arg(sum.credit.whole);
    return QStringLiteral(
               "SELECT json_extract(value,'$[0]'), date(json_extract(value,'$[1]') || '-01','+1 month',"
               "'-1 day'), json_extract(value,'$[2]'), json_extract(value,'$[3]') FROM json_each('[%1]') "
               "ORDER BY 1, 2")
        .arg(entries.join(QLatin1Char(',')));
}

// The native UPDATE of the reference rows of the run's kind: the balance carried in becomes the
// opening balance, and the period's movement with the account's sign is added to it. The movement
// is the native expression given, Null for a reference row without rows.
QString referenceUpdate(const QString& movement, int16_t kind) {
    return QStringLiteral(
               "UPDATE T_残高参照 SET 開始残高 = coalesce(残高,0), 残高 = round(coalesce(残高,0) + "
               "(CASE WHEN 貸借区分 IN ('借+','貸-') THEN 1 ELSE -1 END) * coalesce(%1,0), 4) WHERE "
               "帳簿No = %2;")
        .arg(movement)
        .arg(kind);
}

// Writes the reference rows' balances from the period totals summed with the running balances,
// each the whole number SQLite's sum() gives for the same rows.
void writeTotals(jet::Database& db, const PeriodTotals& totals, int16_t kind) {
    const jet::ScopedFunction total =
        jet::ScopedFunction::scalar(db, "ledger_total", 1, [&](const jet::SqlValues& v, jet::SqlResult& r) {
            const auto found = totals.find(v.integer(0));
            if (found != totals.end()) r.setInteger(found->second.whole);
        });
    db.executeNative(referenceUpdate(QStringLiteral("ledger_total(rowid)"), kind));
}

// The native text of a select of the columns of T_帳面データ's lines (alias L) that meet the
// condition text, without its closing semicolon.
QString sideSelect(const QString& columns, const QString& condition) {
    QString select = jet::translateCached(QStringLiteral("SELECT %1 FROM T_帳面データ AS L WHERE %2;")
                                              .arg(columns, condition)
                                              .replace(QStringLiteral("T_帳面データ."), QStringLiteral("L.")))
                         .sql.trimmed();
    if (select.endsWith(u';')) select.chop(1);
    return select;
}

// The key of an entry row (alias x of its columns, 行 and 側): its line's number, the rowid T_帳面データ's
// copy gives it (from 1), with the side above it (0 debit, 1 credit, times 2^62), so that the keys
// order the rows as they are written: the debit rows, then the credit rows, each in the order of
// the lines.
QString entryKey(const QString& x) { return QStringLiteral("%1.側 * 4611686018427387904 + %1.行").arg(x); }

// True when T_帳面データ holds a line.
bool hasPeriodLines(jet::Database& db) {
    jet::Query any = db.queryNative(QStringLiteral("SELECT EXISTS (SELECT 1 FROM T_帳面データ);"));
    any.next();
    return vb::CLng(any.value(0)) != 0;
}

// Writes the entry rows of the sides' selects (each row's columns in the order of kColumns, then
// its line number and side, 0 debit, 1 credit) in their order by one native INSERT per side: a
// single select is read straight into the INSERT, where the sides joined by UNION ALL would be
// yielded and copied value by value twice over before each row is written. The values are
// T_帳面データ's own, of the same column types, checked when they were copied in, and texts of the
// rows' own: they are written as they are, without being checked again one by one.
//
// With balances, each row is written with its running balance, as writeBalances() would give it
// once the rows are written (the debit rows, then the credit rows, each in the order of the lines):
// the movements are read from the sides' narrow selects (line number, side, date, slip, line order,
// the key columns and the two amounts of each row), summed in the order of date, slip, line and
// the order the rows are written in, which their keys (entryKey) give. Rows without amount count 0 and are
// removed by the balance step.
void writeEntryRows(jet::Database& db, const QStringList& sides, const QStringList& movements, bool balances,
                    const ledger::Shape& shape, KeptSums& made) {
    // Without period lines there is no row to write and no movement to sum: the sums are those of
    // no movements (no totals, no months, every one of no rows with an amount), kept without
    // preparing the statements that would read nothing.
    if (!hasPeriodLines(db)) {
        if (balances) {
            made.totals = PeriodTotals{};
            made.months = MonthSums{};
            made.everyRowHasAmount = true;
        }
        return;
    }
    QStringList names;
    for (const QString& c : kColumns.split(u',')) names << c.trimmed();
    QStringList values;
    for (const QString& c : names) values << QStringLiteral("x.") + c;
    const auto insert = [&](const QString& rows) {
        return QStringLiteral(
                   "WITH x(%1, 行, 側) AS (%2) INSERT INTO T_帳面表示データ (%3%4) SELECT %5%6 FROM x;")
            .arg(names.join(QStringLiteral(", ")), rows, kColumns,
                 balances ? QStringLiteral(", 残高") : QString(), values.join(QStringLiteral(", ")),
                 balances ? QStringLiteral(", ") + balanceOfRow(entryKey(QStringLiteral("x"))) : QString());
    };
    if (!balances) {
        for (const QString& rows : sides) db.executeNative(insert(rows));
        return;
    }
    const auto movementsOf = [&](const QString& rows) {
        return QStringLiteral(
                   "WITH y(行, 側, 日付, ID, 順番, 部門の順番, 主科目の順番, 主副コード, 借方金額, 貸方金額) "
                   "AS (%1) SELECT %2, r.rowid, "
                   "coalesce(y.借方金額,0) - coalesce(y.貸方金額,0), y.日付, y.ID, y.順番, "
                   "coalesce(y.借方金額,0), coalesce(y.貸方金額,0) FROM y "
                   "CROSS JOIN T_残高参照 AS r ON %3 WHERE r.帳簿No = %4")
            .arg(rows, entryKey(QStringLiteral("y")),
                 shape.sameAccount(QStringLiteral("y"), QStringLiteral("r")))
            .arg(shape.kind);
    };
    // The same rows with their account keys, tied to the reference rows as they are read.
    const auto keyedMovementsOf = [&](const QString& rows) {
        return QStringLiteral(
                   "WITH y(行, 側, 日付, ID, 順番, 部門の順番, 主科目の順番, 主副コード, 借方金額, 貸方金額) "
                   "AS (%1) SELECT %2, y.主科目の順番, "
                   "coalesce(y.借方金額,0) - coalesce(y.貸方金額,0), y.日付, y.ID, y.順番, "
                   "coalesce(y.借方金額,0), coalesce(y.貸方金額,0), %3 FROM y")
            .arg(rows, entryKey(QStringLiteral("y")),
                 shape.range ? QStringLiteral("y.部門の順番") : QStringLiteral("0"));
    };
    const std::optional<ReferenceRows> references = ReferenceRows::read(db, shape);
    QStringList parts;
    for (const QString& side : movements) parts << (references ? keyedMovementsOf(side) : movementsOf(side));
    Sums sums = runningSums(db, movementsOf(movements.join(QStringLiteral(" UNION ALL "))), shape.kind, parts,
                            references ? &*references : nullptr);
    int64_t written = 0;
    for (const QString& rows : sides) written += runWithBalances(db, sums.rows, shape.kind, insert(rows));
    made.totals = std::move(sums.totals);
    made.months = std::move(sums.months);
    // Each row written has its own number, and the movements are those of the written rows that
    // have a reference row: as many rows with a movement as rows written is every row, and the
    // movements' amounts are the rows' own.
    made.everyRowHasAmount = sums.rowsWithAmount && int64_t(*sums.rowsWithAmount) == written;
}

}  // namespace

QString CB伝票検索::sf帳面_6表示データの作成() {
    const QString name = QStringLiteral("sf帳面_6表示データの作成 ");
    keptSums_ = std::make_shared<KeptSums>();  // what the step makes, kept once it is committed
    const QString result = vb::trap(name, [&] {
        jet::Database& local = ledger::localDatabase();
        ledger::Writes writes(local);
        local.execute(QStringLiteral("DELETE T_帳面表示データ.* FROM T_帳面表示データ;"));
        // Every row written here is an entry row: each INSERT gives 行タイプ 0.
        return 検索条件_.個別表示 == 1 ? sf帳面_6表示データの作成_個別表示する()
                                       : sf帳面_6表示データの作成_個別表示しない();
    });
    // The sums made with the running balances serve the next steps once the rows are committed.
    KeptSums made = std::move(*std::exchange(keptSums_, nullptr));
    if (result.isEmpty())
        keepSums(keptSums_, ledger::localDatabase(), std::move(made.totals), std::move(made.months),
                 made.everyRowHasAmount);
    return result;
}

QString CB伝票検索::sf帳面_6表示データの作成_個別表示しない() {
    return vb::trap(QStringLiteral("sf帳面_6表示データの作成_個別表示しない "), [&] {
        const bool excluded = 税抜税込名 == QStringLiteral("税抜");
        // Each side's rows with the number of their line and their side (0 debit, 1 credit), which
        // order them as they are written: the debit rows, then the credit rows, each in the order of
        // the lines.
        QStringList rows, movements;
        for (const bool debit : {true, false}) {
            const QString side = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
            const QString number = debit ? QStringLiteral("0") : QStringLiteral("1");
            const QString condition = sideCondition(debit ? 条件文_帳面借方 : 条件文_帳面貸方);
            rows << sideSelect(
                QStringLiteral("%1, L.rowid, %2").arg(entryRow(debit, 税抜税込名, excluded), number),
                condition);
            const QString amount = QStringLiteral("L.%1%2金額").arg(side, 税抜税込名);
            movements << sideSelect(QStringLiteral("L.rowid, %1, L.日付, L.ID, L.順番, L.%2部門の順番, "
                                                   "L.%2主科目の順番, L.%2主副コード, %3, %4")
                                        .arg(number, side, debit ? amount : QStringLiteral("0"),
                                             debit ? QStringLiteral("0") : amount),
                                    condition);
        }
        writeEntryRows(ledger::localDatabase(), rows, movements, 検索条件_.相手条件 != 1,
                       ledger::Shape(検索条件_), *keptSums_);
        return QString();
    });
}

QString CB伝票検索::sf帳面_6表示データの作成_個別表示する() {
    return vb::trap(QStringLiteral("sf帳面_6表示データの作成_個別表示する "), [&] {
        jet::Database& local = ledger::localDatabase();
        const QString& word = 税抜税込名;
        auto onSide = [&](bool debit, const QString& alias) {
            return sideCondition(debit ? 条件文_帳面借方 : 条件文_帳面貸方)
                .replace(QStringLiteral("T_帳面データ."), alias + QLatin1Char('.'));
        };
        // Whether a line of the side stands alone against several counter entries by its class of
        // that kind (税込 or 税抜): the rows of its group are written only then.
        auto standsAlone = [&](bool debit, const QString& kind) {
            jet::Query any = local.query(
                QStringLiteral("SELECT Count(*) FROM (SELECT TOP 1 M.ID FROM T_帳面データ AS M WHERE %1 AND "
                               "M.%2N%3=3) AS Q_一件;")
                    .arg(onSide(debit, QStringLiteral("M")),
                         debit ? QStringLiteral("借方") : QStringLiteral("貸方"), kind));
            any.next();
            return vb::CLng(any.value(0)) > 0;
        };
        for (const bool debit : {true, false}) {
            const QString side = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
            // The ledger's own entries that do not stand alone against several counter entries.
            local.execute(QStringLiteral("INSERT INTO T_帳面表示データ (%1) SELECT %2 FROM T_帳面データ AS L "
                                         "WHERE %3 AND Nz(L.%4N%5,0)<>3;")
                              .arg(kColumns, entryRow(debit, word, true), onSide(debit, QStringLiteral("L")),
                                   side, word));
            // One row per counter entry of a group in which the ledger's entry stands alone.
            if (!standsAlone(debit, word)) continue;
            local.execute(
                QStringLiteral(
                    "INSERT INTO T_帳面表示データ (%1) SELECT %2 FROM T_帳面データ AS R INNER JOIN (SELECT "
                    "DISTINCT M.ID, "
                    "M.グループ順番 FROM T_帳面データ AS M WHERE %3 AND M.%4N%5=3) AS %6 ON R.ID = %6.ID AND "
                    "R.グループ順番 = %6.グループ順番;")
                    .arg(kColumns, groupRow(debit, word), onSide(debit, QStringLiteral("M")), side, word,
                         debit ? QStringLiteral("Q_帳面表示個別データ作成税込借方Sub2")
                               : QStringLiteral("Q_帳面表示個別データ作成税込貸方Sub2")));
        }
        if (検索条件_.税抜税込 != 1) return QString();
        const QString taxColumns = QStringLiteral(
            "行タイプ, 明細ID, ID, 順番, 伝票タイプ, 仕訳タイプ, 日付, 部門の順番, 部門名, 主科目の順番, "
            "主科目名, "
            "副科目のコード, 主副コード, 副科目名, 摘要, 相手部門の順番, 相手部門, 相手主科目, 借方金額, "
            "貸方金額, 付箋赤, "
            "付箋青, 税区分コード, 事業区分");
        for (const bool debit : {true, false}) {
            const QString side = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
            if (!standsAlone(debit, QStringLiteral("税抜"))) continue;
            QStringList accountColumns;
            for (const QString& a : kAccount) accountColumns << QStringLiteral("M.%1%2").arg(side, a);
            local.execute(
                QStringLiteral(
                    "INSERT INTO T_帳面表示データ (%1) SELECT %2 FROM T_帳面データ AS R INNER JOIN (SELECT "
                    "DISTINCT M.ID, M.グループ順番, %3 FROM T_帳面データ AS M WHERE %4 AND M.%5N税抜=3) AS "
                    "M ON R.ID = M.ID AND R.グループ順番 = M.グループ順番;")
                    .arg(taxColumns, taxRow(debit), accountColumns.join(QStringLiteral(", ")),
                         onSide(debit, QStringLiteral("M")), side));
        }
        return QString();
    });
}

QString CB伝票検索::sf帳面_7残高計算() {
    const QString name = QStringLiteral("sf帳面_7残高計算 ");
    KeptSums kept = keptSums(keptSums_, ledger::localDatabase());
    const bool everyRowHasAmount = kept.everyRowHasAmount;
    std::optional<PeriodTotals> totals = wholeTotals(std::move(kept.totals));
    std::optional<MonthSums> months = std::move(kept.months);
    const QString result = vb::trap(name, [&] {
        jet::Database& local = ledger::localDatabase();
        ledger::Writes writes(local);
        if (!everyRowHasAmount)
            local.executeNative(QStringLiteral(
                "DELETE FROM T_帳面表示データ WHERE coalesce(借方金額,0)=0 AND coalesce(貸方金額,0)=0;"));
        if (検索条件_.相手条件 == 1) return QString();
        const ledger::Shape shape(検索条件_);
        // Each line's running balance: rows written one kind at a time get theirs here, step 6 wrote
        // the others with theirs. Either summed each account's movements as it went.
        if (検索条件_.個別表示 == 1) {
            Sums sums = writeBalances(local, shape);
            totals = wholeTotals(std::move(sums.totals));
            months = std::move(sums.months);
        }
        if (totals) {
            writeTotals(local, *totals, shape.kind);
            return QString();
        }
        // Otherwise the period's movement of each account: its lines tied to its reference row and
        // summed in one grouped pass, looked up by every reference row.
        const QString movement = QStringLiteral("(coalesce(d.借方金額,0) - coalesce(d.貸方金額,0))");
        local.executeNative(
            QStringLiteral(
                "WITH u AS MATERIALIZED (SELECT r.rowid AS ref, sum(%1) AS s FROM T_帳面表示データ AS "
                "d CROSS JOIN T_残高参照 AS r ON %2 WHERE r.帳簿No = %3 GROUP BY r.rowid) ")
                .arg(movement, shape.sameAccount(QStringLiteral("d"), QStringLiteral("r")))
                .arg(shape.kind) +
            referenceUpdate(QStringLiteral("(SELECT u.s FROM u WHERE u.ref = T_残高参照.rowid)"),
                            shape.kind));
        return QString();
    });
    // The month sums, which leave out the rows without amount removed here, serve step 8.
    if (result.isEmpty() && 検索条件_.相手条件 != 1)
        keepSums(keptSums_, ledger::localDatabase(), std::nullopt, std::move(months));
    return result;
}

QString CB伝票検索::sf帳面_8合計行の追加() {
    const QString name = QStringLiteral("sf帳面_8合計行の追加 ");
    const std::optional<MonthSums> kept = wholeMonths(keptSums(keptSums_, ledger::localDatabase()).months);
    return vb::trap(name, [&] {
        jet::Database& local = ledger::localDatabase();
        {
            jet::Query any =
                local.queryNative(QStringLiteral("SELECT EXISTS (SELECT 1 FROM T_帳面表示データ);"));
            any.next();
            if (vb::CLng(any.value(0)) == 0 && 帳面表示条件 <= 1) return QString();
        }
        const ledger::Shape shape(検索条件_);
        // The period's month ends, at most twelve.
        const QDate lastEnd = vb::toQDate(df月末日(検索条件_.日付To));
        QStringList months;
        for (QDate end = vb::toQDate(df月末日(検索条件_.日付From)); end <= lastEnd && months.size() < 12;
             end = end.addDays(1).addMonths(1).addDays(-1))
            months << QStringLiteral("('%1')").arg(end.toString(Qt::ISODate));
        // The key values of the account as the run uses them; the others stay Null.
        const QString keys = QStringLiteral("%1, %2, %3")
                                 .arg(shape.range ? QStringLiteral("r.部門の順番") : QStringLiteral("NULL"),
                                      shape.sub ? QStringLiteral("NULL") : QStringLiteral("r.主科目の順番"),
                                      shape.sub ? QStringLiteral("r.主副コード") : QStringLiteral("NULL"));
        const QString accountColumns = (shape.range ? QStringLiteral("d.部門の順番, ") : QString()) +
                                       QStringLiteral("d.") + shape.keyColumn();
        // The lines of every account summed by calendar month in one pass over the table (the
        // dates are ISO texts, so their first seven characters name the month), each sum tied to
        // its reference row: the month rows, the zero rows of the months without lines and the
        // cumulative rows are all read from these sums, in the order of the reference rows. The
        // sums made with the running balances, when kept, are those same sums.
        const QString monthSums =
            kept ? keptMonthRows(*kept)
                 : QStringLiteral(
                       "SELECT r.rowid, date(s.月 || '-01','+1 month','-1 day'), s.借方, s.貸方 "
                       "FROM s JOIN T_残高参照 AS r ON %1 WHERE r.帳簿No = %2 ORDER BY r.rowid, 2")
                       .arg(shape.sameAccount(QStringLiteral("s"), QStringLiteral("r")))
                       .arg(shape.kind);
        const QString grouped =
            QStringLiteral(
                "WITH s AS (SELECT %1, substr(d.日付,1,7) AS 月, sum(coalesce(d.借方金額,0)) AS 借方, "
                "sum(coalesce(d.貸方金額,0)) AS 貸方 FROM T_帳面表示データ AS d WHERE d.行タイプ = 0 "
                "GROUP BY %1, substr(d.日付,1,7)), ")
                .arg(accountColumns);
        const QString sums =
            (kept ? QStringLiteral("WITH ") : grouped) +
            QStringLiteral("g(口座, 月末, 借方, 貸方) AS MATERIALIZED (%1), m(月末) AS (VALUES %2) ")
                .arg(monthSums, months.join(QStringLiteral(", ")));
        const QString monthTitle =
            QStringLiteral("CAST(CAST(strftime('%m', %1) AS INTEGER) AS TEXT) || ' 月 計'");
        const QString hasLines = QStringLiteral("EXISTS (SELECT 1 FROM g WHERE g.口座 = r.rowid)");
        // Condition 1 (明細が無い場合は印刷しない) leaves out every account without lines, condition 2
        // one without lines whose balance shows as 0.
        const QString shown =
            帳面表示条件 == 1 ? QStringLiteral(" AND %1").arg(hasLines)
            : 帳面表示条件 == 2
                ? QStringLiteral(" AND (%1 OR abs(coalesce(r.開始残高,0)) >= 0.5)").arg(hasLines)
                : QString();
        const QString rows =
            QStringLiteral(
                "INSERT INTO T_帳面表示データ (行タイプ, 日付, 部門の順番, 主科目の順番, 主副コード, "
                "相手主科目, "
                "借方金額, 貸方金額, 残高) SELECT 1, g.月末, %1, %2, round(g.借方,4), round(g.貸方,4), NULL "
                "FROM g JOIN T_残高参照 AS r ON r.rowid = g.口座 UNION ALL SELECT 1, m.月末, %1, %3, 0, 0, "
                "NULL FROM T_残高参照 AS r, m WHERE r.帳簿No = %4%5 AND NOT EXISTS (SELECT 1 FROM g WHERE "
                "g.口座 = r.rowid AND g.月末 = m.月末) UNION ALL SELECT 2, '%6', %1, '累　計', "
                "round(sum(g.借方) + coalesce(r.借方,0),4), round(sum(g.貸方) + coalesce(r.貸方,0),4), NULL "
                "FROM g JOIN T_残高参照 AS r ON r.rowid = g.口座 GROUP BY g.口座;")
                .arg(keys, monthTitle.arg(QStringLiteral("g.月末")), monthTitle.arg(QStringLiteral("m.月末")))
                .arg(shape.kind)
                .arg(shown, lastEnd.toString(Qt::ISODate));
        ledger::Writes writes(local);
        local.executeNative(sums + rows);
        return QString();
    });
}

QString CB伝票検索::sf帳面_9合計行の残高削除() { return QString(); }
