/*
 * Turns the live journal lines of a company into the debit, credit, balance and total rows of a
 * trial-balance table. One scan sums the lines by day, journal type and side; those sums are then
 * split for a chosen period into phase 0, what comes before it, and phase 1, the period itself.
 * Posting one phase fills the account rows from their opening balances, and the roll-up then
 * appends total rows numbered from 10000 upward and works them out in a fixed sequence. The
 * shaping functions come last: they drop, blank or renumber rows for the printed statements.
 * Everything works in place on the shared row list, so the order of calls matters.
 */
#include "client/engine/trialbalance/試算表集計.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/ScopedFunction.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Procedure names that head the failure texts; the trailing blank is part of each name.
const QString kSub1 = QStringLiteral("sf試算表_5集計Sub1 ");
const QString kWith = QStringLiteral("sf試算表_5集計Sub2_部門あり ");
const QString kWithout = QStringLiteral("sf試算表_5集計Sub2_部門なし ");

// The live lines of live slips handed, line by line, to side_sums(): date, journal type, and for
// each side its department, account, sub-account and tax category IDs and its three amounts. The
// function sums them by day, journal type and side as the scan goes: a GROUP BY over these keys
// sorts every line in a temporary B-tree, which takes four times as long as the scan itself.
const QString kLiveLineSums = QStringLiteral(
    "SELECT side_sums(d.日付, d.仕訳タイプ, d.借方部門ID, d.借方主科目ID, d.借方副科目ID, d.借方税区分ID, "
    "d.借方税込金額, d.借方税抜金額, d.借方税金額, d.貸方部門ID, d.貸方主科目ID, d.貸方副科目ID, "
    "d.貸方税区分ID, d.貸方税込金額, d.貸方税抜金額, d.貸方税金額) FROM T_仕訳伝票明細 d INNER JOIN "
    "T_仕訳伝票 h ON h.ID = d.ID WHERE d.削除 = 2 AND h.削除 = 2;");
// Must equal the number of arguments in the side_sums() call above: day and type, then seven
// columns for each of the two sides.
constexpr int kLiveLineColumns = 16;

// A master's column by ID (departments' 順番, accounts' 主科目の順番, ...).
template <class T>
std::map<int64_t, T> byId(jet::Database& db, const QString& sql) {
    // Rows with a Null ID or value are left out, so looking them up later finds nothing. If an ID
    // comes twice, the last row read wins.
    std::map<int64_t, T> found;
    jet::Query q = db.queryNative(sql);
    while (q.next()) {
        if (q.value(0).isNull() || q.value(1).isNull()) continue;
        if constexpr (std::is_same_v<T, QString>)
            found[vb::CLng(q.value(0))] = vb::CStr(q.value(1));
        else
            found[vb::CLng(q.value(0))] = vb::CLng(q.value(1));
    }
    return found;
}

// One side of the lines of a day and journal type, by the side's raw IDs (kNoId for Null).
struct SideKey {
    int64_t day = 0;  // the Julian day of the lines' date; 0 when it is none
    int type = 0;
    bool debit = true;
    int64_t department = 0, account = 0, sub = 0, tax = 0;
    bool operator==(const SideKey&) const = default;
};
// Stands apart from 0, so a Null ID and a stored ID of 0 stay separate groups.
constexpr int64_t kNoId = std::numeric_limits<int64_t>::min();

// The fields mixed through the splitmix64 finalizer: small, close IDs spread over the buckets.
struct SideKeyHash {
    static uint64_t mix(uint64_t x) {
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    }
    size_t operator()(const SideKey& k) const {
        // Day, type and side share one number without overlap while the type is 0 to 7 (7 * 2 + 1
        // = 15, below 16). A larger type only costs collisions, since operator== decides equality.
        uint64_t h = mix(uint64_t(k.day) * 16 + uint64_t(k.type) * 2 + (k.debit ? 1 : 0));
        // Each ID is mixed into the hash so far, so the same numbers in other positions, say
        // department 3 and account 5 against 5 and 3, give different hashes.
        for (const int64_t v : {k.department, k.account, k.sub, k.tax}) h = mix(h ^ uint64_t(v));
        return size_t(h);
    }
};

// The zero defaults matter: add() creates an entry on first access and adds to it at once.
struct SideAmounts {
    double 税込 = 0, 税抜 = 0, 税 = 0;
};

// What side_sums() gathers: the sums by side, and the day of each stored date met (a year's lines
// share a few hundred dates).
struct SideSums {
    std::unordered_map<SideKey, SideAmounts, SideKeyHash> sides;
    std::unordered_map<std::string, int64_t> days;
    // Scratch buffer for dayOf(), kept between lines so that a lookup need not allocate a new
    // string each time.
    std::string date;

    // The Julian day of a stored date ("yyyy-mm-dd", a time may follow); 0 when it is none.
    int64_t dayOf(const jet::SqlValues& v, int column) {
        if (v.isNull(column)) return 0;
        // Cutting to ten characters lets "2024-04-01" and "2024-04-01 00:00:00" share one entry.
        date.assign(v.text(column).substr(0, 10));
        const auto [it, added] = days.try_emplace(date, 0);
        if (added) {
            const QDate d = QDate::fromString(QString::fromLatin1(date), Qt::ISODate);
            // Text that is no date is remembered as 0 too, so it is parsed just once.
            it->second = d.isValid() ? d.toJulianDay() : 0;
        }
        return it->second;
    }
    void add(const jet::SqlValues& v) {
        const int64_t day = dayOf(v, 0);
        const int type = int(v.integer(1));
        const auto id = [&](int column) { return v.isNull(column) ? kNoId : v.integer(column); };
        for (const bool debit : {true, false}) {
            // The debit columns start at 2 and the credit columns at 9, each in the order
            // department, account, sub-account, tax category, then the three amounts. The credit
            // tax amount is thus column 9 + 6 = 15.
            const int at = debit ? 2 : 9;
            // Each line feeds two entries, one per side, even when a side has no account; such
            // sides are dropped when they are posted.
            SideAmounts& a = sides[{day, type, debit, id(at), id(at + 1), id(at + 2), id(at + 3)}];
            a.税込 += v.real(at + 4);
            a.税抜 += v.real(at + 5);
            a.税 += v.real(at + 6);
        }
    }
};

// Sums the live lines by day, journal type, side and the side's IDs.
SideSums readLiveLines(jet::Database& company) {
    SideSums sums;
    // The callback writes into sums by reference. The function is declared before the query, so it
    // is still registered when the query is destroyed.
    const jet::ScopedFunction sideSums = jet::ScopedFunction::aggregate(
        company, "side_sums", kLiveLineColumns, [&](const jet::SqlValues& v) { sums.add(v); });
    jet::Query pass = company.queryNative(kLiveLineSums);
    // This one step runs the whole scan, because an aggregate without GROUP BY yields a single
    // row. The row itself is not read: the result is what the callback has gathered.
    pass.next();
    return sums;
}

// The sums of a group of account rows.
struct 合計 {
    double 前月残高 = 0, 借方 = 0, 貸方 = 0, 残高 = 0, 当月残高 = 0;
    void add(const 試算表行& r) {
        前月残高 += r.前月残高, 借方 += r.借方, 貸方 += r.貸方, 残高 += r.残高, 当月残高 += r.当月残高;
    }
};

// True when an account with this side code raises a total kept on the given side: for 借 these are
// 借+ and 貸-, for 貸 they are 貸+ and 借-. A side other than 借 is treated as 貸, so callers check it
// first.
bool sameSign(const QString& side, const QString& code) {
    return side == u"借" ? (code == u"借+" || code == u"貸-") : (code == u"貸+" || code == u"借-");
}

// One department's pass (or the whole table's): the frame of the roll-ups and statement totals.
class Pass {
public:
    // Table, classes and system numbers are held by reference and must outlive the pass.
    Pass(試算表表& table, const 科目分類表& classes, const システム科目の順番& system,
         std::optional<int32_t> department, bool byDepartment)
        : table_(table),
          classes_(classes),
          system_(system),
          department_(department),
          byDepartment_(byDepartment) {}

    QString run(double& 主科目40007残高);

private:
    // The failure of a step: the department procedure numbers its steps, the other reports -1.
    QString fail(int32_t step, const QString& label,
                 const QString& labelWithout = QStringLiteral("システム科目 Err")) const {
        // The step number and label reach the text only in a department run; otherwise
        // labelWithout is used with -1.
        return byDepartment_ ? dfSemCreate(kWith, step, label, {})
                             : dfSemCreate(kWithout, -1, labelWithout, {});
    }
    bool inScope(const 試算表行& r) const {
        // Without departments the row's department is not looked at. Blank spacer rows and
        // sub-account rows (Type 1) never count.
        return r.Type == 2 && !r.空白 && (!byDepartment_ || r.部門の順番 == department_);
    }
    std::vector<試算表行*> accounts(const std::function<bool(const 試算表行&)>& take) {
        // The pointers lead into the table's own rows, so adding a row can leave them dangling.
        // Use them up before anything is appended.
        std::vector<試算表行*> found;
        for (試算表行& r : table_.rows)
            if (inScope(r) && r.isAccount() && take(r)) found.push_back(&r);
        return found;
    }
    試算表行* find(int32_t order) {
        // Returns the first match in row order, or nullptr; what a missing row means is up to each
        // step.
        for (試算表行& r : table_.rows)
            if (inScope(r) && r.主科目の順番 == order) return &r;
        return nullptr;
    }
    const 科目分類行* classOf(const 試算表行& r) const {
        if (!r.小科目分類) return nullptr;
        const auto it = classes_.find(*r.小科目分類);
        return it == classes_.end() ? nullptr : &it->second;
    }
    試算表行 totalRow(int32_t order, const QString& name) const {
        試算表行 r;
        // The department has to match the one inScope() tests, or the later steps could not find
        // this total again.
        r.部門の順番 = byDepartment_ ? department_ : std::nullopt;
        r.主科目の順番 = order;
        r.主科目名 = name + QStringLiteral("合計");
        return r;
    }
    void insertTotals();
    QString addingRollUp(bool classification);
    // The sides a total takes: none (the total keeps its 貸借区分), or the one sideOf names.
    QString replacingRollUp(int32_t base, const std::function<bool(const 試算表行&)>& take,
                            const std::function<std::optional<int32_t>(const 試算表行&)>& key,
                            const std::function<QString(int32_t)>& sideOf, int32_t step,
                            const QString& label);
    QString manufacturing();
    QString costOfSales();
    QString profitLadder();
    QString unappropriated(double& 主科目40007残高);
    QString liabilitiesAndCapital();

    試算表表& table_;
    const 科目分類表& classes_;
    const システム科目の順番& system_;
    std::optional<int32_t> department_;
    bool byDepartment_;
};

// Appends the total rows that the later steps look up by number: 10000 plus the small
// classification, 20000 plus the classification, 30000 plus the section and 40000 plus the
// statement block. They carry no amounts from here; those steps fill them in.
void Pass::insertTotals() {
    std::vector<試算表行> rows;
    for (const auto& [small, c] : classes_) {
        if (small > 42) continue;
        試算表行 r = totalRow(10000 + small, c.小科目分類名);
        r.小科目分類 = small, r.科目分類 = c.科目分類, r.部番号 = c.部番号, r.集計No = c.集計No;
        r.貸借区分 = c.貸借;
        rows.push_back(r);
    }
    // Used as an ordered set: small classifications that agree in all five values share one
    // 20000-range row.
    std::map<std::tuple<int32_t, QString, int32_t, int32_t, QString>, bool> classification;
    // Each section keeps the classification with the lowest 集計No; on a tie the one met first
    // stays.
    std::map<int32_t, const 科目分類行*> sections;
    std::map<int32_t, const 科目分類行*> blocks;
    for (const auto& [small, c] : classes_) {
        // Small classification 43 gets no 10000-range row above but still contributes its
        // classification total here.
        if (small <= 43) classification[{c.科目分類, c.科目分類名, c.部番号, c.集計No, c.貸借}] = true;
        // One total per section, whatever statement blocks its classifications belong to.
        if (small <= 43 && c.部番号 <= 3 &&
            (!sections.count(c.部番号) || c.集計No < sections[c.部番号]->集計No))
            sections[c.部番号] = &c;
        if (c.集計No > 0 && c.集計No <= 9 && !blocks.count(c.集計No)) blocks[c.集計No] = &c;
    }
    for (const auto& [key, unused] : classification) {
        const auto& [code, name, section, block, side] = key;
        試算表行 r = totalRow(20000 + code, name);
        r.小科目分類 = 20000 + code, r.科目分類 = code, r.部番号 = section, r.集計No = block;
        r.貸借区分 = side;
        rows.push_back(r);
    }
    for (const auto& [section, c] : sections) {
        試算表行 r = totalRow(30000 + section, c->部);
        // The row's own number serves as its classification, which keeps it from being mistaken
        // for a row of a real classification.
        r.小科目分類 = r.科目分類 = 30000 + section, r.部番号 = section, r.集計No = c->集計No;
        rows.push_back(r);
    }
    for (const auto& [block, c] : blocks) {
        試算表行 r = totalRow(40000 + block, c->集計項目);
        r.小科目分類 = r.科目分類 = r.部番号 = 40000 + block, r.集計No = block;
        rows.push_back(r);
    }
    table_.rows.insert(table_.rows.end(), rows.begin(), rows.end());
}

// The small-classification or classification totals of the sections other than capital: each
// group of accounts of one classification side and account side code enters by the sign rule.
QString Pass::addingRollUp(bool classification) {
    using Key = std::tuple<int32_t, QString, QString, int32_t>;
    std::map<Key, 合計> groups;
    // Section 3 is left out here and rolled up later in run(), after unappropriated() has written
    // its account.
    for (試算表行* r : accounts([&](const 試算表行& a) {
             return a.部番号 && *a.部番号 != 3 && (classification || (a.小科目分類 && *a.小科目分類 <= 42));
         })) {
        const 科目分類行* c = classOf(*r);
        // An account whose small classification is not in the table enters no total.
        if (!c) continue;
        if (classification && !r->科目分類) continue;
        const int32_t target = classification ? 20000 + *r->科目分類 : 10000 + *r->小科目分類;
        // The small classification is kept apart only in the 20000 range, where 37 has a sign rule
        // of its own; for the 10000 range the target already tells it.
        groups[{target, c->貸借, r->貸借区分, classification ? c->小科目分類 : 0}].add(*r);
    }
    if (groups.empty())
        return classification ? fail(-4, QStringLiteral("科目分類で集計した20000番台の金額の更新目 Err"))
                              : fail(-3, QStringLiteral("小科目分類で集計した10000番台の金額の更新 Err"));
    for (const auto& [key, g] : groups) {
        const auto& [target, side, code, small] = key;
        試算表行* r = find(target);
        if (!r || (side != u"借" && side != u"貸")) continue;
        // Opposite signs lower the opening balance by the size of the group's sum, whatever its
        // sign: a 借- group of 500 or of -500 takes 500 off a 借 total. Small classification 37 in a
        // 貸 total instead subtracts the signed sum, so -500 there adds 500.
        if (sameSign(side, code))
            r->前月残高 += g.前月残高;
        else if (classification && side == u"貸" && small == 37)
            r->前月残高 -= g.前月残高;
        else
            r->前月残高 -= std::abs(g.前月残高);
        r->借方 += g.借方, r->貸方 += g.貸方;
        // Worked out anew after each group from the running sums, so the value after the last
        // group is the final one. With 100 brought in, debit 50 and credit 30, a 借 total closes at
        // 120 and a 貸 total at 80.
        r->残高 = side == u"借" ? r->前月残高 + r->借方 - r->貸方 : r->前月残高 + r->貸方 - r->借方;
    }
    return {};
}

// Totals that take the plain sums of their accounts.
QString Pass::replacingRollUp(int32_t base, const std::function<bool(const 試算表行&)>& take,
                              const std::function<std::optional<int32_t>(const 試算表行&)>& key,
                              const std::function<QString(int32_t)>& sideOf, int32_t step,
                              const QString& label) {
    std::map<int32_t, 合計> groups;
    // Tracks whether any account was taken at all. Accounts without a key are dropped from the
    // groups but do not make the step fail.
    bool any = false;
    for (試算表行* r : accounts(take)) {
        any = true;
        if (const auto k = key(*r)) groups[base + *k].add(*r);
    }
    if (!any) return fail(step, label);
    for (const auto& [target, g] : groups) {
        試算表行* r = find(target);
        if (!r) continue;
        // Overwrites rather than adds, and only for targets that occur in the groups. Totals of
        // other sections in the same number range keep what an earlier step gave them.
        r->前月残高 = g.前月残高, r->借方 = g.借方, r->貸方 = g.貸方, r->残高 = g.残高;
        if (sideOf) r->貸借区分 = sideOf(target);
    }
    return {};
}

// The manufacturing totals: the 当期製品製造原価 account, 20043, 40008 (block 8 only) and 40009 take
// the manufacturing accounts; each closes on the debit side from its final sums.
QString Pass::manufacturing() {
    std::map<std::pair<int32_t, QString>, 合計> groups;
    for (試算表行* r : accounts([](const 試算表行& a) { return a.部番号 == 8; }))
        groups[{r->集計No.value_or(-1), r->貸借区分}].add(*r);
    // A company without manufacturing accounts is no failure: the rows stay as they are.
    if (groups.empty()) return {};
    // The dereference relies on sub2(), which ends with an error when this order number is
    // missing, before it starts a pass.
    const int32_t targets[] = {*system_.当期製品製造原価, 20043, 40008, 40009};
    for (int i = 0; i < 4; ++i) {
        試算表行* r = find(targets[i]);
        if (!r) return fail(-6, QStringLiteral("システム科目 Err 当期製品製造原価の順番"));
        for (const auto& [key, g] : groups) {
            if (i == 2 && key.first != 8) continue;
            const bool debit = key.second == u"借+" || key.second == u"貸-";
            // The account at index 0 keeps the opening balance it came with; only the three totals
            // take over the groups' openings, signed by side code. The period's debits and credits
            // go to all four rows.
            if (i != 0) r->前月残高 += debit ? g.前月残高 : -g.前月残高;
            r->借方 += g.借方, r->貸方 += g.貸方;
        }
        r->残高 = r->前月残高 + r->借方 - r->貸方;
        r->貸借区分 = QStringLiteral("借");
    }
    return {};
}

// 10031 and 20031: the accounts of classification 31, the '借-' ones counting against the others
// in the balance brought in (none of them: nothing to take off).
QString Pass::costOfSales() {
    合計 all, contra;
    for (試算表行* r : accounts([](const 試算表行& a) { return a.科目分類 == 31; })) {
        all.add(*r);
        if (r->貸借区分 == u"借-") contra.add(*r);
    }
    for (const int32_t target : {10031, 20031}) {
        試算表行* r = find(target);
        if (!r) return byDepartment_ ? fail(-7, QStringLiteral("売上原価を集計 Err")) : fail(-1, {});
        // Both rows get the plain sums first, so the second loop can rely on finding them.
        r->前月残高 = all.前月残高, r->借方 = all.借方, r->貸方 = all.貸方;
        r->残高 = all.前月残高 + all.借方 - all.貸方;
    }
    for (const int32_t target : {10031, 20031}) {
        試算表行* r = find(target);
        // The sum already contains the contra accounts with a plus, so they come off twice: with
        // 1000 in all, 100 of it contra, the result is 1000 - 200 = 800, that is 900 less 100.
        r->前月残高 += -2 * contra.前月残高;
        r->残高 = r->前月残高 + r->借方 - r->貸方;
    }
    return {};
}

// The stages 40002 to 40007: brought in from the classification totals 20030-20038, the period from
// the accounts of each block.
QString Pass::profitLadder() {
    // Slots 1 to 7 hold the openings in ladder order: 20030, 20031, 20032, 20034 less 20033, 20036
    // less 20035, 20037, and 20038 negated. Two pairs share a slot each, which is why nine totals
    // fill seven.
    double a[8] = {}, held = 0;
    int k = 1;
    for (int i = 0; i <= 8; ++i) {
        const 試算表行* r = find(20030 + i);
        // A classification total that does not exist counts as 0 instead of stopping the ladder.
        const double v = r ? r->前月残高 : 0;
        switch (i) {
            case 3:
            case 5:
                held = -v;
                break;
            case 4:
            case 6:
                a[k++] = v + held;
                break;
            case 8:
                a[k++] = -v;
                break;
            default:
                a[k++] = v;
        }
    }
    double carried = a[1];
    for (int n = 2; n <= 7; ++n) {
        試算表行* r = find(40000 + n);
        if (!r) return fail(-8, QStringLiteral("前月残高を計算 Err"));
        // Each stage is the one before less its slot, except that stage 6 adds. With 20030 = 1000,
        // 20031 = 600, 20032 = 250, 20033 = 30 and 20034 = 10, the stages 40002 to 40004 are 400,
        // 150 and 150 - (10 - 30) = 170.
        r->前月残高 = n == 6 ? carried + a[6] : carried - a[n];
        carried = r->前月残高;
    }
    double running = 0;
    for (int n = 2; n <= 7; ++n) {
        合計 sums;
        for (試算表行* r : accounts([n](const 試算表行& x) { return x.集計No == n; })) sums.add(*r);
        試算表行* r = find(40000 + n);
        if (!r) return fail(-9, QStringLiteral("損益計算書 貸方／残高の計算 Err"));
        // The credit column holds the cumulative result, not a plain credit sum. If block 2 has
        // credit 1000 and debit 600, and block 3 only debit 250, then 40002 shows 400 and 40003
        // shows 150.
        r->貸方 = running + sums.貸方 - sums.借方;
        r->残高 = r->前月残高 + running + sums.貸方 - sums.借方;
        r->当月残高 = r->貸方;
        running = r->貸方;
    }
    return {};
}

// The 当期未処分利益 account takes stage 40007, the row "(うち当期利益)" the period of stage 40006.
QString Pass::unappropriated(double& 主科目40007残高) {
    const 試算表行* stage7 = find(40007);
    const 試算表行* stage6 = find(40006);
    if (!stage6 && !stage7) return fail(-11, QStringLiteral("当期未処分利益と(うち当期利益)に代入目 Err"));
    試算表行* account = system_.当期未処分利益 ? find(*system_.当期未処分利益) : nullptr;
    if (!account) return fail(-10, QStringLiteral("システム科目 Err 当期未処分利益の順番"));
    if (!stage7) return fail(-1, QStringLiteral("システム科目 Err"));
    account->前月残高 = stage7->前月残高, account->貸方 = stage7->貸方, account->残高 = stage7->残高;
    // Only a run over the whole table reports this balance; department runs leave the caller's
    // value alone.
    if (!byDepartment_) 主科目40007残高 = stage7->残高;
    if (!stage6) return fail(-1, QStringLiteral("システム科目 Err"));
    // Copied out before the row below is appended, because push_back may move the rows and
    // invalidate stage6 and the other pointers.
    const double profit = stage6->貸方;
    // A row 10000 already in scope is reused, and its opening balance then counts in the balance
    // below.
    試算表行* memo = find(10000);
    if (!memo) {
        試算表行 r;
        r.部門の順番 = byDepartment_ ? department_ : std::nullopt;
        r.主科目の順番 = 10000;
        r.主科目名 = QStringLiteral("(うち当期利益)");
        r.小科目分類 = 17, r.科目分類 = 11, r.部番号 = 3, r.集計No = 1;
        table_.rows.push_back(r);
        memo = &table_.rows.back();
    }
    memo->貸方 = profit;
    memo->残高 = memo->前月残高 + profit;
    memo->当月残高 = profit;
    return {};
}

// Stage 40001 is the sum of the section totals 30002 and 30003, set on the credit side. It has to
// come after the step that fills 30003. A missing 40001 row is passed over without failure.
QString Pass::liabilitiesAndCapital() {
    合計 sums;
    for (試算表行& r : table_.rows)
        if (inScope(r) && (r.主科目の順番 == 30002 || r.主科目の順番 == 30003)) sums.add(r);
    if (試算表行* r = find(40001)) {
        r->前月残高 = sums.前月残高, r->借方 = sums.借方, r->貸方 = sums.貸方, r->残高 = sums.残高;
        r->貸借区分 = QStringLiteral("貸");
    }
    return {};
}

// Meant to run once per department, or once for the whole table: it appends a fresh set of totals
// each time, and some steps add to what the rows already hold.
QString Pass::run(double& 主科目40007残高) {
    insertTotals();
    const auto capital = [](const 試算表行& a) { return a.部番号 == 3; };
    const std::function<QString()> steps[] = {
        [&] { return addingRollUp(false); },
        [&] { return addingRollUp(true); },
        [&] {
            // Sections below 3 can be closed early, since they sum the accounts directly and not
            // the totals of the two steps before.
            return replacingRollUp(
                30000, [](const 試算表行& a) { return a.部番号 && *a.部番号 < 3; },
                [](const 試算表行& a) { return a.部番号; },
                [](int32_t order) { return order <= 30001 ? QStringLiteral("借") : QStringLiteral("貸"); },
                -5, QStringLiteral("部番号で集計した30000番台の金額の更新 Err"));
        },
        [&] { return manufacturing(); },
        [&] { return costOfSales(); },
        [&] { return profitLadder(); },
        [&] { return unappropriated(主科目40007残高); },
        [&] {
            // Capital comes after unappropriated(), so that an account rewritten there enters
            // these totals with its new amounts.
            return replacingRollUp(
                10000, [&](const 試算表行& a) { return capital(a) && a.小科目分類 && *a.小科目分類 <= 42; },
                [](const 試算表行& a) { return a.小科目分類; }, nullptr, -12,
                QStringLiteral("小科目分類で集計 Err"));
        },
        [&] {
            return replacingRollUp(
                20000, capital, [](const 試算表行& a) { return a.科目分類; }, nullptr, -13,
                QStringLiteral("科目分類で集計目 Err"));
        },
        [&] {
            return replacingRollUp(
                30000, capital, [](const 試算表行& a) { return a.部番号; },
                [](int32_t) { return QStringLiteral("貸"); }, -14, QStringLiteral("部番号で集計 Err"));
        },
        [&] { return liabilitiesAndCapital(); },
    };
    // Stops at the first failure text; whatever the earlier steps wrote stays in the table.
    for (const auto& step : steps)
        if (QString failed = step(); !failed.isEmpty()) return failed;
    return {};
}

}  // namespace

bool 部門選択::takes(std::optional<int32_t> department) const {
    // Only the list mode filters. There a line without a department is refused; in the other modes
    // it is taken.
    if (mode != 方式::一覧) return true;
    return department && std::find(departments.begin(), departments.end(), *department) != departments.end();
}

// Raw IDs are replaced by order numbers and codes only after the summing, so the masters are
// looked up once per group and not once per line. IDs that are Null or unknown become empty
// values, so several entries may end up with equal keys; query仕訳合計() merges them. The order of the
// result is not defined.
std::vector<日別仕訳合計> read仕訳合計(jet::Database& company) {
    const auto departments = byId<int32_t>(company, QStringLiteral("SELECT ID, 順番 FROM T_部門;"));
    const auto accounts =
        byId<int32_t>(company, QStringLiteral("SELECT 主科目ID, 主科目の順番 FROM T_主科目;"));
    const auto subs = byId<QString>(company, QStringLiteral("SELECT 副科目ID, 主副コード FROM T_副科目;"));
    const auto taxSides = byId<QString>(company, QStringLiteral("SELECT ID, 貸借 FROM T_税区分;"));
    const SideSums lines = readLiveLines(company);
    const auto find = [](const auto& map, int64_t id) {
        using T = typename std::decay_t<decltype(map)>::mapped_type;
        std::optional<T> v;
        // Null is answered before the lookup, so the marker value is never searched for as an ID.
        if (id == kNoId) return v;
        if (const auto it = map.find(id); it != map.end()) v = it->second;
        return v;
    };
    std::vector<日別仕訳合計> sums;
    sums.reserve(lines.sides.size());
    for (const auto& [key, amounts] : lines.sides) {
        日別仕訳合計 r;
        r.day = key.day;
        r.type = key.type;
        r.sums.debit = key.debit;
        r.sums.department = find(departments, key.department);
        r.sums.account = find(accounts, key.account);
        // An empty code marks a side without a known sub-account; posting skips it for the
        // sub-account rows.
        r.sums.subCode = find(subs, key.sub).value_or(QString());
        r.sums.taxSide = find(taxSides, key.tax).value_or(QString());
        r.sums.税込 = amounts.税込, r.sums.税抜 = amounts.税抜, r.sums.税 = amounts.税;
        sums.push_back(std::move(r));
    }
    return sums;
}

std::vector<仕訳合計> query仕訳合計(const std::vector<日別仕訳合計>& lines, const 試算表選択& selection) {
    const int64_t from = selection.from.toJulianDay(), to = selection.to.toJulianDay();
    using 試 = 試算表選択::前期間;
    // Gives 0 for the time before the period, 1 for the period and -1 for lines that belong to
    // neither. The earlier phase is tested first, so a line is never counted in both.
    const auto phaseOf = [&](const 日別仕訳合計& r) {
        switch (selection.before) {
            case 試::全種別:
                if (r.day < from) return 0;
                break;
            case 試::種別以下:
                if (r.day < from && r.type <= selection.n) return 0;
                break;
            case 試::種別未満:
                // The start day itself is split by type: with n = 3, a line of that day with type
                // 2 counts as before, while type 3 goes on to the period test below.
                if (r.day <= from && r.type < selection.n) return 0;
                break;
            case 試::なし:
                break;
        }
        // Both type limits are inclusive and apply to the period only when typedPeriod is set.
        const bool typed = !selection.typedPeriod || (r.type >= selection.n && r.type <= selection.m);
        return r.day >= from && r.day <= to && typed ? 1 : -1;
    };
    using Key = std::tuple<int, bool, std::optional<int32_t>, std::optional<int32_t>, QString, QString>;
    std::map<Key, 仕訳合計> grouped;
    for (const 日別仕訳合計& r : lines) {
        const int phase = phaseOf(r);
        if (phase < 0) continue;
        const 仕訳合計& s = r.sums;
        // The day and journal type are gone from the key, so this is where the days of a phase
        // collapse into one sum per side, department, account, sub-account code and tax side.
        const auto [it, added] =
            grouped.try_emplace({phase, s.debit, s.department, s.account, s.subCode, s.taxSide}, s);
        if (added) {
            // The copied sums do not know their phase yet. The first entry already holds its
            // amounts, hence the continue.
            it->second.phase = phase;
            continue;
        }
        it->second.税込 += s.税込, it->second.税抜 += s.税抜, it->second.税 += s.税;
    }
    std::vector<仕訳合計> sums;
    sums.reserve(grouped.size());
    for (auto& [key, g] : grouped) sums.push_back(g);
    return sums;
}

// Posts the sums of one phase to the account rows. Debit and credit are cleared first, so the
// table can be posted again for another phase.
QString 試算表集計::sub1(const std::vector<仕訳合計>& sums, int phase) {
    return vb::trap(kSub1, [&] {
        const bool any =
            std::any_of(sums.begin(), sums.end(), [&](const 仕訳合計& s) { return s.phase == phase; });
        for (試算表行& r : table.rows) r.借方 = 0, r.貸方 = 0;
        if (!any) {
            // With nothing to post, the opening balance is carried over as the balance. The text
            // returned is not empty, so callers have to tell it from a real failure.
            for (試算表行& r : table.rows) r.残高 = r.前月残高;
            return QStringLiteral("RecordSet is Empty");
        }
        const bool byDepartment = departments.perDepartment();
        const auto post = [&](int16_t type, const auto& matches, bool debit, double amount) {
            for (試算表行& r : table.rows)
                if (r.Type == type && matches(r)) (debit ? r.借方 : r.貸方) += amount;
        };
        for (const 仕訳合計& s : sums) {
            // A side whose account is Null or not in the master is not posted.
            if (s.phase != phase || !departments.takes(s.department) || !s.account) continue;
            const auto sameDepartment = [&](const 試算表行& r) {
                return !byDepartment || r.部門の順番 == s.department;
            };
            const double amount = 税抜 ? s.税抜 : s.税込;
            post(
                2, [&](const 試算表行& r) { return r.主科目の順番 == *s.account && sameDepartment(r); },
                s.debit, amount);
            // The sub-account row gets the amount in addition to its main-account row, so the two
            // levels must not be added together.
            if (!s.subCode.isEmpty())
                post(
                    1, [&](const 試算表行& r) { return r.主副コード == s.subCode && sameDepartment(r); },
                    s.debit, amount);
        }
        // Net amounts leave the tax out, so it is posted on its own here; with tax-inclusive
        // amounts it is already in the figures above.
        if (税抜) {
            if (!system.仮払消費税 || !system.仮受消費税)
                return dfSemCreate(kSub1, -1, QStringLiteral("システム科目 Err"), {});
            // The tax of each side goes to the main-account row of 仮払消費税 (category side 借) or
            // 仮受消費税 (貸), of the side's department when the run is split by department.
            for (const 仕訳合計& s : sums) {
                if (s.phase != phase || !departments.takes(s.department) || s.税 == 0) continue;
                if (s.taxSide != u"借" && s.taxSide != u"貸") continue;
                const int32_t order = s.taxSide == u"借" ? *system.仮払消費税 : *system.仮受消費税;
                試算表行* r = table.find(order, byDepartment ? s.department : std::nullopt);
                // In a run by department, tax without a department is not posted, whatever row the
                // search returns.
                if (r && (!byDepartment || s.department)) (s.debit ? r->借方 : r->貸方) += s.税;
            }
        }
        // Balances are closed last, once the tax has been posted as well.
        for (試算表行& r : table.rows) r.close残高();
        return QString();
    });
}

// Expects the account rows to be posted already, since the totals are built from their amounts.
// Departments are handled in the order listed, and the first failure ends the run, leaving the
// finished departments' totals in place.
QString 試算表集計::sub2() {
    return vb::trap(departments.perDepartment() ? kWith : kWithout, [&] {
        if (!system.当期製品製造原価)
            return departments.perDepartment()
                       ? dfSemCreate(kWith, -2, QStringLiteral("システム科目 Err"), {})
                       : dfSemCreate(kWithout, -1, QStringLiteral("システム科目 Err"), {});
        if (!departments.perDepartment()) return sub2ByDepartment(std::nullopt);
        for (const int32_t d : departments.departments)
            if (QString failed = sub2ByDepartment(d); !failed.isEmpty()) return failed;
        return QString();
    });
}

QString 試算表集計::sub2ByDepartment(std::optional<int32_t> department) {
    Pass pass(table, classes, system, department, departments.perDepartment());
    return pass.run(主科目40007残高);
}

// Posts one phase to the sub-account rows alone. Unlike sub1() it returns an empty text when the
// phase has no sums, and with 税抜 it posts no separate tax.
QString sub1副科目(試算表表& table, const std::vector<仕訳合計>& sums, int phase, const 部門選択& departments,
                   bool 税抜) {
    return vb::trap(QStringLiteral("sf副科目集計表_5集計Sub1 "), [&] {
        const bool any =
            std::any_of(sums.begin(), sums.end(), [&](const 仕訳合計& s) { return s.phase == phase; });
        for (試算表行& r : table.rows) r.借方 = 0, r.貸方 = 0;
        if (!any) {
            for (試算表行& r : table.rows) r.残高 = r.前月残高;
            return QString();
        }
        for (const 仕訳合計& s : sums) {
            if (s.phase != phase || !departments.takes(s.department) || s.subCode.isEmpty()) continue;
            for (試算表行& r : table.rows)
                if (r.Type == 1 && r.主副コード == s.subCode &&
                    (!departments.perDepartment() || r.部門の順番 == s.department))
                    (s.debit ? r.借方 : r.貸方) += 税抜 ? s.税抜 : s.税込;
        }
        for (試算表行& r : table.rows) r.close残高();
        return QString();
    });
}

// Adds one total row per department and main account. It expects posted rows, and calling it twice
// would sum the first totals again.
void total副科目(試算表表& table) {
    for (試算表行& r : table.rows)
        if (!r.貸借区分.isNull())
            r.当月残高 = r.貸借区分.startsWith(u'借') ? r.借方 - r.貸方 : r.貸方 - r.借方;
    using Key =
        std::tuple<std::optional<int32_t>, QString, int32_t, std::optional<int32_t>, QString, int32_t>;
    std::map<Key, 試算表行> totals;
    for (const 試算表行& r : table.rows) {
        const Key key{r.部門の順番, r.部門名,   r.小科目分類.value_or(0) + 10000,
                      r.小科目分類, r.主科目名, r.主科目の順番};
        auto [it, added] = totals.try_emplace(key, r);
        試算表行& t = it->second;
        // The first row of a group becomes the total by copy and so already carries its own
        // amounts; only the rows after it are added.
        if (added) {
            t.Type = 2;
            t.主科目の順番 = r.小科目分類.value_or(0) + 10000;
            t.副科目名 = QStringLiteral("合計");
            t.副科目のコード.reset();
            // The main account's order is padded to four digits: order 12 gives "00129999".
            t.主副コード =
                QStringLiteral("%1").arg(r.主科目の順番, 4, 10, QLatin1Char('0')) + QStringLiteral("9999");
            continue;
        }
        t.前月残高 += r.前月残高, t.借方 += r.借方, t.貸方 += r.貸方, t.当月残高 += r.当月残高,
            t.残高 += r.残高;
    }
    // Appended only after the loop, so that the totals are not summed themselves and the loop does
    // not run over a growing list.
    for (auto& [key, t] : totals) table.rows.push_back(t);
}

期間整形 shapePeriod(試算表表& table, jet::Database& company, int16_t 集計範囲の選択) {
    auto& rows = table.rows;
    for (試算表行& r : rows)
        if (!r.貸借区分.isNull() && !r.空白)
            r.当月残高 = r.貸借区分.startsWith(u'借') ? r.借方 - r.貸方 : r.貸方 - r.借方;
    期間整形 flags;
    // Cost classes that may consist of a single account of the same name, in which case the main
    // row would only repeat it.
    const std::tuple<int32_t, QString, bool*> held[] = {
        {32, QStringLiteral("販売費及び一般管理費"), &flags.販売費及び一般管理費あり},
        {40, QStringLiteral("労務費"), &flags.労務費あり},
        {41, QStringLiteral("製造経費"), &flags.製造経費あり}};
    for (const auto& [code, name, flag] : held) {
        jet::Query q = company.queryNative(
            QStringLiteral("SELECT 主科目名 FROM T_主科目 WHERE 小科目分類 = %1;").arg(code));
        QStringList names;
        while (q.next()) names << (q.value(0).isNull() ? QString() : vb::CStr(q.value(0)));
        // Applies only if exactly one account has this classification and its name, without
        // surrounding blanks, equals the class name. The Type 2 rows then go, and the flag tells
        // shapeStatements() to raise the Type 1 rows in their place.
        if (names.size() != 1 || vb::trimBlanks(names.front()) != name) continue;
        std::erase_if(rows, [code](const 試算表行& r) { return r.小科目分類 == code && r.Type == 2; });
        *flag = true;
    }
    // The small-classification totals from 10009 to 10042 have served their purpose by now; row
    // 10000 and the numbers up to 10008 stay.
    std::erase_if(rows, [](const 試算表行& r) {
        return (r.主科目の順番 >= 10009 && r.主科目の順番 <= 10042) || r.主科目の順番 == 20043 ||
               r.主科目の順番 == 20038;
    });
    using Key = std::tuple<int32_t, std::optional<int32_t>, std::optional<int32_t>, std::optional<int32_t>,
                           std::optional<int32_t>, std::optional<int32_t>>;
    // Collected in a set first, because blank rows are appended below while rows must not be
    // changed during the scan. Totals with equal numbers and department get one blank row
    // together.
    std::set<Key> totals;
    for (const 試算表行& r : rows)
        if (r.主科目の順番 >= 10000)
            totals.insert({r.主科目の順番, r.小科目分類, r.科目分類, r.部番号, r.集計No, r.部門の順番});
    for (const auto& [order, small, code, section, block, department] : totals) {
        試算表行 blank;
        blank.主科目の順番 = order, blank.小科目分類 = small, blank.科目分類 = code, blank.部番号 = section;
        blank.集計No = block, blank.部門の順番 = department;
        blank.貸借区分 = QStringLiteral("空白");
        blank.主科目名 = QString();
        // The flag keeps the spacer out of sums and saves it from the removal of zero balances.
        blank.空白 = true;
        rows.push_back(blank);
    }
    const auto cut = [&](const std::function<bool(const 試算表行&)>& goes) { std::erase_if(rows, goes); };
    // Rows without a 集計No survive every choice. Choice 2 keeps blocks up to 1, choice 3 blocks 2
    // to 7, choice 4 blocks from 8; other values cut nothing.
    switch (集計範囲の選択) {
        case 2:
            cut([](const 試算表行& r) { return r.主科目の順番 != 10000 && r.集計No && *r.集計No > 1; });
            break;
        case 3:
            cut([](const 試算表行& r) { return r.集計No && (*r.集計No < 2 || *r.集計No > 7); });
            break;
        case 4:
            cut([](const 試算表行& r) { return r.集計No && *r.集計No < 8; });
            break;
        default:
            break;
    }
    return flags;
}

// Regroups the capital rows and folds total 20010 into 20009. Call it once: with 300 in 20009 and
// 200 in 20010 the first call makes 20009 500, a second would make it 700.
void correctCapital(試算表表& table, bool trialBalance, const 部門選択& departments) {
    for (試算表行& r : table.rows) {
        if (trialBalance && r.主科目の順番 == 20009) r.科目分類 = 10;
        if (r.主科目の順番 == 20010) r.科目分類 = 9;
        if (r.小科目分類 == 16 && r.主科目の順番 < 10000) r.科目分類 = 9;
    }
    const auto carry = [&](std::optional<int32_t> department) {
        // The sum is finished before anything is written, since 20009 is both a source and the
        // target.
        合計 sums;
        for (const 試算表行& r : table.rows)
            if ((r.主科目の順番 == 20009 || r.主科目の順番 == 20010) && !r.空白 &&
                (!department || r.部門の順番 == department))
                sums.add(r);
        for (試算表行& r : table.rows)
            if (r.主科目の順番 == 20009 && !r.主科目名.isEmpty() &&
                (!department || r.部門の順番 == department)) {
                // The blank row of 20009 has an empty name and is passed over by the condition
                // above.
                r.前月残高 = sums.前月残高, r.借方 = sums.借方, r.貸方 = sums.貸方, r.残高 = sums.残高;
                r.当月残高 = sums.当月残高;
            }
    };
    // Without a split the two totals are summed over the whole table; otherwise each listed
    // department is carried on its own.
    if (!departments.perDepartment()) {
        carry(std::nullopt);
        return;
    }
    for (const int32_t d : departments.departments) carry(d);
}

// Needs the flags of shapePeriod() for the same table: where the main row was removed there, the
// sub-account rows move up to Type 2.
void shapeStatements(試算表表& table, const 期間整形& flags) {
    for (const auto& [code, on] : {std::pair{32, flags.販売費及び一般管理費あり},
                                   std::pair{40, flags.労務費あり}, std::pair{41, flags.製造経費あり}})
        if (on)
            for (試算表行& r : table.rows)
                if (r.小科目分類 == code && r.Type == 1) r.Type = 2;
    // The balance alone decides: a row with debit 500, credit 500 and nothing brought in is
    // removed although it had movement.
    std::erase_if(table.rows, [](const 試算表行& r) { return !r.空白 && r.残高 == 0; });
}
