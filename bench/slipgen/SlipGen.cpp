/*
 * Creates a company database file and fills it with random journal slips, saved through the slip
 * class itself. The constructor writes the departments and opening balances over a connection of
 * its own, then loads the company globals and points the slip class at the file and at a host that
 * draws nothing. After that writeAll draws a line count for each slip and calls writeSlip, which
 * fills the line recordset of the slip class and saves it. The generators, counters, host and slip
 * class live together in State. An error text from the company loaders or from saving a slip ends
 * the process.
 */
#include "bench/slipgen/SlipGen.h"

#include <cstdio>
#include <cstdlib>

#include "bench/slipgen/SlipHost.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/CB仕訳伝票.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"

namespace {

// Accounts of the template the slips use: main account ID, its 主科目の順番, tax category ID and
// name, rate.
struct Account {
    int id, order, category;
    const char16_t* categoryName;
    double rate;
};
// writeSlip relies on the positions: entry 0 takes the credit total of a compound slip, entry 3
// the credit side of a simple line, and the debit side draws an index from 0 to 3. Both fixed
// entries are untaxed.
const Account kAccounts[] = {{4, 121, 1, u"対象外", 0},
                             {87, 613, 3, u"課税売上対応仕入", 10},
                             {67, 500, 7, u"課税売上", 10},
                             {41, 301, 1, u"対象外", 0}};
constexpr int kSalesAccount = 67;

// Opening balances of one department (or of the company): the debit-side accounts, less the
// '借-' allowance, equal the credit-side ones.
struct Opening {
    int accountId;
    int64_t amount;
};
// The set balances: 1,000,000 + 5,000,000 + 2,000,000 less 200,000 is 7,800,000, and so is
// 1,500,000 + 2,500,000 + 3,000,000 + 800,000. A changed amount needs its counterpart on the other
// side.
const Opening kOpening[] = {{1, 1000000},  {4, 5000000},  {8, 2000000},  {22, 200000},
                            {41, 1500000}, {42, 2500000}, {55, 3000000}, {61, 800000}};

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "slipgen: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

// Departments and their balance rows (every account in use everywhere), then the opening balances.
void writeOpenings(jet::Database& db, int departments) {
    for (int d = 1; d <= departments; ++d)
        db.execute(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, グループ, 親の順番, 名) VALUES (%1, %1, 0, 0, "
                           "'部門%1')")
                .arg(d));
    // The FROM without a join condition pairs every department with every account. The updates
    // below only change rows, so these have to exist first.
    if (departments > 0)
        db.execute(
            QStringLiteral("INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, 期末残高, Enabled) "
                           "SELECT T_部門.ID, T_主科目.主科目ID, 0, 0, 1 FROM T_部門, T_主科目"));
    for (const Opening& o : kOpening) {
        // The main account carries the sum of its departments. For account 1 and three departments
        // that is 1,000,000 + 2,000,000 + 3,000,000 = 6,000,000.
        int64_t total = 0;
        for (int d = 1; d <= departments; ++d) {
            const int64_t amount = SlipGen::openingBalance(o.accountId, d);
            total += amount;
            db.execute(
                QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = %1 WHERE 部門ID = %2 AND 主科目ID = %3")
                    .arg(amount)
                    .arg(d)
                    .arg(o.accountId));
        }
        if (departments == 0) total = SlipGen::openingBalance(o.accountId, 0);
        db.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = %1 WHERE 主科目ID = %2")
                       .arg(total)
                       .arg(o.accountId));
    }
}

}  // namespace

struct SlipGen::State {
    SlipGenOptions options;
    // Declared before cb and so destroyed after it, because cb is given the address of this host.
    slipgen::Host host;
    CB仕訳伝票 cb;
    std::mt19937 rng;
    std::mt19937 departmentRng;
    int lines = 0, slips = 0;

    // Fills one side of the current line; the prefix 借方 or 貸方 selects the columns. It does not
    // call update, so that the caller can write both sides and then update the row once.
    void side(const std::shared_ptr<ado::Recordset>& rst, const QString& prefix, const Account& a, int amount,
              int mode, int rounding) {
        static const QString modes[] = {
            {}, QStringLiteral("税別入力"), QStringLiteral("税別自動"), QStringLiteral("税込自動")};
        rst->setValue(prefix + QStringLiteral("主科目ID"), a.id);
        rst->setValue(prefix + QStringLiteral("主科目の順番"), a.order);
        rst->setValue(prefix + QStringLiteral("副科目ID"), 0);
        int department = 0;
        if (options.departments > 0)
            department = std::uniform_int_distribution<int>(1, options.departments)(departmentRng);
        rst->setValue(prefix + QStringLiteral("部門ID"), department);
        // The ID serves as the order too, since writeOpenings inserts each department with 順番
        // equal to its ID.
        rst->setValue(prefix + QStringLiteral("部門の順番"), department);
        rst->setValue(prefix + QStringLiteral("入力金額"), amount);
        rst->setValue(prefix + QStringLiteral("税区分ID"), a.category);
        rst->setValue(prefix + QStringLiteral("税区分名"), QString::fromUtf16(a.categoryName));
        rst->setValue(prefix + QStringLiteral("税率"), a.rate);
        rst->setValue(prefix + QStringLiteral("税処理"), mode);
        rst->setValue(prefix + QStringLiteral("税処理名"), modes[mode]);
        rst->setValue(prefix + QStringLiteral("端数計算"), rounding);
        rst->setValue(prefix + QStringLiteral("税金額"), 0);
        // Sales spread over the stored business kinds 2-6 by their amount, so that no draw of the
        // generators changes and every other column stays as it was.
        if (a.id == kSalesAccount) rst->setValue(prefix + QStringLiteral("事業区分"), 2 + amount % 5);
    }
};

SlipGen::SlipGen(const QString& path, const SlipGenOptions& options) : state_(std::make_unique<State>()) {
    state_->options = options;
    state_->rng.seed(options.seed);
    state_->departmentRng.seed(options.seed + 1);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    {
        // The connection lives only in this block, so it is gone before the slip class is pointed
        // at the same file.
        jet::Database db = jet::Database::open(path);
        db.execute(QStringLiteral(
                       "UPDATE T_会社情報 SET 会計期間開始日 = #2019/04/01#, 会計期間終了日 = #2020/03/31#, "
                       "部門設定 = %1")
                       .arg(options.departments > 0 ? 1 : 2));
        writeOpenings(db, options.departments);
    }
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("company", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("collections", r);
    state_->cb.sfSetDBPath(0, path);
    state_->cb.sfSetTargetForm(&state_->host);
    int32_t formState = 1;
    state_->cb.sfHSMainTable表示(QStringLiteral("最後"), vb::Variant(), formState);
}

SlipGen::~SlipGen() = default;

void SlipGen::writeAll() {
    std::uniform_int_distribution<int> lineCount(1, 6);
    // The last slip is cut to what is left, so the total is met exactly: with 98 of 100 lines
    // written, a draw of 5 becomes 2.
    while (state_->lines < state_->options.lines)
        writeSlip(std::min(lineCount(state_->rng), state_->options.lines - state_->lines));
}

// Line i carries debit and credit of the same gross amount, or (for a compound slip) debits on the
// first lines against one credit line of their sum.
void SlipGen::writeSlip(int count, const QDate& date) {
    State& s = *state_;
    // These draws share one generator, so a draw added or removed anywhere below changes the rest
    // of the file for the same seed.
    std::uniform_int_distribution<int> amount(1, 500000), pick(0, 3), mode(2, 3), rounding(1, 3), type(1, 3),
        dayOf(0, 364), percent(0, 99);
    s.cb.set伝票タイプ(int16_t(type(s.rng)));
    vb::Variant number;
    if (const QString r = s.cb.sfSet白紙(number); !r.isEmpty()) fail("blank", r);
    // Offsets 0 to 364 run from 2019-04-01 to 2020-03-30, inside the fiscal year set by the
    // constructor. The day is drawn even when the caller gives a date, so a given date does not
    // shift the later draws.
    const QDate day = QDate(2019, 4, 1).addDays(dayOf(s.rng));
    s.host.date = vb::Variant::date(date.isNull() ? day : date);
    const auto lines = s.cb.ProxyHS->rstSub(0);
    const bool compound = count >= 3 && percent(s.rng) < 30;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        // The blank slip already brings its first line, so only the further ones are added.
        if (i > 0) s.cb.ProxyHS->sf明細AddNewLast(0);
        lines->setValue(QStringLiteral("削除"), 2);
        const int a = amount(s.rng);
        // Untaxed accounts on the counter side keep the gross amounts equal on both sides.
        if (compound && i < count - 1) {
            s.side(lines, QStringLiteral("借方"), kAccounts[pick(s.rng)], a, 3, rounding(s.rng));
            sum += a;
        } else if (compound) {
            // The last line of a compound slip has only a credit side. Debits of 100 and 200 on
            // the lines before it give a credit of 300 here.
            s.side(lines, QStringLiteral("貸方"), kAccounts[0], sum, 3, 1);
        } else {
            const int m = mode(s.rng);
            s.side(lines, QStringLiteral("借方"), kAccounts[pick(s.rng)], a, 3, rounding(s.rng));
            s.side(lines, QStringLiteral("貸方"), kAccounts[3], a, m == 2 ? 3 : m, 1);
            if (percent(s.rng) == 0) lines->setValue(QStringLiteral("削除"), 1);
        }
        lines->update();
    }
    QString how = QStringLiteral("新規");
    if (const QString r = s.cb.sfDatasetSave(how); !r.isEmpty()) fail("save", r);
    // Lines marked deleted count as well, so the option sets the lines written, not the live ones.
    s.lines += count, ++s.slips;
}

CB仕訳伝票& SlipGen::slips() { return state_->cb; }
std::mt19937& SlipGen::rng() { return state_->rng; }
int SlipGen::lines() const { return state_->lines; }
int SlipGen::slipCount() const { return state_->slips; }

// Scales the whole table by the department number, which keeps each department balanced by itself:
// account 4 has 5,000,000 in department 1 and 15,000,000 in department 3. Department 0 counts as
// 1, and an account outside the table gets 0.
int64_t SlipGen::openingBalance(int accountId, int department) {
    for (const Opening& o : kOpening)
        if (o.accountId == accountId) return o.amount * std::max(department, 1);
    return 0;
}

void generateSlips(const QString& path, const SlipGenOptions& options) {
    SlipGen gen(path, options);
    gen.writeAll();
}
