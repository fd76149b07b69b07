// Accounting invariants over generated companies (bench/slipgen/BooksGen: every kind of tax category,
// years of 8 % and 10 %, of 10 % and 8 % reduced and of the old rates, contra accounts, 諸口 on
// either side, deleted slips and lines), checked through the engines the screens run, the screens'
// text outputs and the printed ledgers' PDF: every figure against the generator's own sums of the
// sides it wrote, worked out by the tax rule of a line apart from the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTabBar>
#include <QTest>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/slipgen/BooksGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ui/frmCSV.h"
#include "client/engine/deposit/C預金推移データ.h"
#include "client/engine/stepped/C試算表推移データ.h"
#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "client/engine/帳面ページ.h"
#include "client/journal/frm仕訳帳.h"
#include "client/payables/frm資料せん.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/Report帳面.h"
#include "client/reports/ResultPrint.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm試算表.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "client/reports/frm預金残高推移表.h"
#include "client/reports/inquiry/frm相手科目集計表.h"
#include "client/reports/transition/I試算表の推移表.h"
#include "client/reports/transition/frm推移表.h"
#include "client/reports/試算表の推移表.h"
#include "client/tax/消費税付表.h"
#include "client/tax/消費税出力.h"
#include "client/tax/消費税集計.h"
#include "client/tax/課税売上割合.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/M残高を繰越す.h"
#include "common/ProgramFolder.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "rows/DR帳面明細.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/Twips.h"
#include "runtime/jet/Database.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/report/Page.h"
#include "schema/Schema.h"
#include "tests/client/counter/CounterFixture.h"
#include "tests/runtime/report/PdfText.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

namespace {

struct Seed {
    uint32_t seed;
    int departments;
    const char* name;
    QDate start;            // the first fiscal year's first day
    bool oldRates = false;  // 3 %, 5 % and the standard 8 % only
};
// Years that hold 8 % and 10 %, 10 % and 8 % reduced, 5 % and 8 %, 3 % and 5 %.
const Seed kSeeds[] = {{11, 3, "departments_and_group", QDate(2019, 4, 1)},
                       {23, 0, "company_wide", QDate(2019, 4, 1)},
                       {37, 2, "two_departments", QDate(2019, 4, 1)},
                       {61, 3, "rates_10_and_reduced", QDate(2020, 4, 1)},
                       {41, 2, "old_rates_5_and_8", QDate(2013, 10, 1), true},
                       {53, 0, "old_rates_3_and_5", QDate(1996, 10, 1), true}};
// Small companies for CI; bench_books_invariants builds this file with 100,000 lines a year.
#ifndef BOOKS_LINES
#define BOOKS_LINES 240
#endif
constexpr int kLines = BOOKS_LINES;

// A balance in the meaning of the 貸借区分 as the trial balance shows it: debit less credit for a '借'
// account, credit less debit for a '貸' one, so a '借-' or '貸-' account's balance shows turned.
int64_t shownBalance(const QString& kind, int64_t balance) {
    return (kind.startsWith(u'借') ? 1 : -1) * BooksGen::debitSign(kind) * balance;
}

// Debit and credit sums of a set of sides, tax included and excluded.
struct Sums {
    int64_t debit = 0, credit = 0, debitNet = 0, creditNet = 0;
    void add(const BooksSide& s) {
        (s.debit ? debit : credit) += s.gross;
        (s.debit ? debitNet : creditNet) += s.net;
    }
};

class BooksInvariants : public CounterTest, public ::testing::WithParamInterface<Seed> {
public:
    void SetUp() override {
        CounterTest::SetUp();
        const Seed& seed = GetParam();
        options.seed = seed.seed;
        options.departments = seed.departments;
        options.oldRates = seed.oldRates;
        kStart = seed.start;
        path = QDir(folder.path()).filePath(u"books.mdb"_qs);
        const MadeCompany& made = madeCompany(seed);
        ASSERT_TRUE(QFile::copy(made.file, path));
        sides = made.sides;
        open(path);
    }
    // The company of a seed and the sides its year holds, generated once a run: each case works on a
    // copy of its own.
    struct MadeCompany {
        QString file;
        std::vector<BooksSide> sides;
    };
    const MadeCompany& madeCompany(const Seed& seed) const {
        static QTemporaryDir companies;
        static std::map<std::string, MadeCompany> made;
        MadeCompany& company = made[seed.name];
        if (company.file.isEmpty()) {
            const QString file = companies.filePath(QString::fromLatin1(seed.name) + u".mdb"_qs);
            BooksGen::makeCompany(file, options, kStart);
            {
                BooksGen gen(file, options);
                gen.writeYear(kLines);
                company.sides = gen.sides();
            }
            jet::closeFile(file);  // its log folded into it, to be copied
            company.file = file;
        }
        return company;
    }
    void TearDown() override {
        qunsetenv("ORVANTA_HOME");
        CounterTest::TearDown();
    }
    void open(const QString& file) {
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        g決算書テーブル名.clear(), g決算書仕訳データテーブル名.clear();
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = file;
        gDBPassword.clear();
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetTシステム科目ID(), QString());
    }
    static std::map<int, int> accountOrders(const QString& file) {
        std::map<int, int> orders;
        jet::Database db = jet::Database::open(file);
        jet::Query q = db.query(u"SELECT 主科目ID, 主科目の順番 FROM T_主科目"_qs);
        while (q.next()) orders[vb::CLng(q.value(0))] = vb::CLng(q.value(1));
        return orders;
    }
    // The generator's sums by (department order or 0, 主科目の順番) of the sides dated in the range.
    // Only the sides of the departments (IDs) listed, when a list is given.
    std::map<std::pair<int, int>, Sums> handSums(QDate from, QDate to, bool byDepartment,
                                                 const std::set<int>& departments = {}) const {
        const std::map<int, int> orders = accountOrders(path);
        std::map<std::pair<int, int>, Sums> sums;
        for (const BooksSide& s : sides)
            if (s.date >= from && s.date <= to && (departments.empty() || departments.contains(s.department)))
                sums[{byDepartment ? BooksGen::departmentOrder(s.department) : 0, orders.at(s.account)}].add(
                    s);
        return sums;
    }
    // Main-account rows of the trial balance just run: every account's debits and credits equal the
    // hand sums, the rows balance, assets equal liabilities and capital.
    void expectTrialBalance(const std::map<std::pair<int, int>, Sums>& expected, bool net,
                            const std::vector<int>& departments) {
        const auto rows = cells();
        for (const int department : departments) {
            SCOPED_TRACE(department);
            double debit = 0, credit = 0;
            for (const auto& [key, c] : rows) {
                const auto& [d, order, sub] = key;
                if (d != department || order >= 10000 || !sub.isNull() || order == 514 || order == 433)
                    continue;
                debit += c.借方, credit += c.貸方;
                // Without tax the tax accounts gather the sides' taxes: only their totals are checked.
                if (net && (order == 166 || order == 310)) continue;
                const auto it = expected.find({department, order});
                const Sums s = it == expected.end() ? Sums{} : it->second;
                EXPECT_EQ(c.借方, double(net ? s.debitNet : s.debit)) << order;
                EXPECT_EQ(c.貸方, double(net ? s.creditNet : s.credit)) << order;
            }
            EXPECT_EQ(debit, credit);
            EXPECT_EQ(cell(30001, department).残高, cell(40001, department).残高);
        }
    }
    // The balance-sheet rows of the trial balance just run close at the opening balances of the
    // departments (IDs; 0 without departments) plus their lines up to the date, in the meaning of
    // each account's 貸借区分.
    void expectClosingBalances(const std::set<int>& departments, QDate to, int department) {
        std::map<int, int64_t> closing;  // by 主科目の順番
        std::map<int, QString> kinds;
        const std::map<int, int> orders = accountOrders(path);
        {
            jet::Database db = jet::Database::open(path);
            jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
            while (q.next()) kinds[vb::CLng(q.value(0))] = vb::CStr(q.value(1));
        }
        std::map<int, int> idOf;
        for (const auto& [id, order] : orders) {
            idOf[order] = id;
            for (const int d : departments) closing[order] += BooksGen::openingBalance(id, d);
        }
        for (const BooksSide& s : sides)
            if (s.date <= to && departments.contains(s.department))
                closing[orders.at(s.account)] +=
                    BooksGen::debitSign(kinds.at(s.account)) * (s.debit ? s.gross : -s.gross);
        for (const auto& [key, c] : cells()) {
            const auto& [d, order, sub] = key;
            // A computed row: 当期未処分利益.
            if (d != department || order >= 500 || !sub.isNull() || order == 433) continue;
            EXPECT_EQ(int64_t(c.残高), shownBalance(kinds.at(idOf.at(order)), closing[order]))
                << "balance of " << order;
        }
    }
    // The year's ledgers of every account, company-wide, tax included, into T_帳面表示データ.
    QString runLedgers() const {
        検索条件DataType r;
        r.出力種別 = 3;
        r.日付From = vb::Variant::date(kStart);
        r.日付To = vb::Variant::date(kStart.addYears(1).addDays(-1));
        r.貸借選択 = 1;
        r.主科目From = vb::Variant(100);
        r.主科目To = vb::Variant(9999);
        r.税抜税込 = 2;
        udt帳面条件 = r;
        CB伝票検索 engine;
        engine.条件データ(2);
        engine.帳面表示条件 = 3;
        return engine.sfデータ作成();
    }
    // The rows of a tax aggregation summed by (税区分ID, line rate) are the generator's sides of the
    // categories counted, by the same key: amounts without tax and taxes, each side.
    void expectByCategory(const std::vector<消費税集計行>& rows,
                          const std::function<bool(int)>& counted) const {
        struct Category {
            int64_t debitNet = 0, debitTax = 0, creditNet = 0, creditTax = 0;
        };
        std::map<std::pair<int, int>, Category> expected;
        for (const BooksSide& s : sides) {
            if (!counted(s.category)) continue;
            Category& c = expected[{s.category, s.rate}];
            (s.debit ? c.debitNet : c.creditNet) += s.net;
            (s.debit ? c.debitTax : c.creditTax) += s.tax;
        }
        std::map<std::pair<int, int>, Category> found;
        for (const 消費税集計行& r : rows) {
            // Untaxed categories (non-taxable, exempt, securities) are checked whatever rate they stored.
            const bool taxed = !expected.contains(std::pair<int, int>{r.ID, 0});
            Category& c = found[std::pair<int, int>{r.ID, taxed ? r.税率.rate : 0}];
            c.debitNet += r.借方税抜, c.debitTax += r.借方税, c.creditNet += r.貸方税抜,
                c.creditTax += r.貸方税;
        }
        for (const auto& [key, c] : expected) {
            SCOPED_TRACE(key.first);
            SCOPED_TRACE(key.second);
            EXPECT_EQ(found[key].debitNet, c.debitNet);
            EXPECT_EQ(found[key].debitTax, c.debitTax);
            EXPECT_EQ(found[key].creditNet, c.creditNet);
            EXPECT_EQ(found[key].creditTax, c.creditTax);
        }
        for (const auto& [key, c] : found)
            EXPECT_TRUE(expected.contains(key))
                << key.first << " at " << key.second << ": " << c.debitNet << " " << c.debitTax << " "
                << c.creditNet << " " << c.creditTax;
    }
    // The program's screens on the company: the form bindings, the program folder the text outputs
    // go to, the master lists and the stored form positions, the fiscal year as the input period.
    void openScreens() {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        // A program folder of the test's own: tests run side by side write files of the same names.
        qputenv("ORVANTA_HOME", QDir(folder.path()).filePath(u"program"_qs).toUtf8());
        QDir().mkpath(programFolder());
        ASSERT_EQ(sfSetCol(), QString());
        for (auto [rst, table] :
             {std::pair{&gRstForm位置, u"T_Form位置"_qs}, {&gRstFormControl値, u"T_FormControl値"_qs}}) {
            *rst = std::make_shared<ado::Recordset>();
            (*rst)->open(QStringLiteral("SELECT %1.* From %1;").arg(table), gLocalConnection,
                         ado::adOpenKeyset, ado::adLockOptimistic);
        }
        g入力期間開始日 = vb::Variant::date(kStart);
        g入力期間終了日 = vb::Variant::date(kStart.addYears(1).addDays(-1));
    }
    static void closeScreens() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<forms::Form*>(w); form && form->isLoaded()) form->unload();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRstForm位置.reset();
        gRstFormControl値.reset();
    }
    // The lines of the text file the viewer shows, read as Shift-JIS, split at the tabs; lines of
    // empty fields (blank rows) left out.
    static std::vector<QStringList> writtenLines(frmCSV* viewer) {
        QFile file(viewer->shownFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringDecoder decode("Shift_JIS");
        std::vector<QStringList> lines;
        for (const QString& line : QString(decode(file.readAll())).split(u"\r\n"_qs, Qt::SkipEmptyParts))
            if (!QString(line).remove(u'\t').isEmpty()) lines.push_back(line.split(u'\t'));
        return lines;
    }
    // A text file's lines against the screen's: the first line that differs named, then their counts.
    static void expectSameLines(const QStringList& written, const QStringList& shown) {
        for (qsizetype i = 0; i < std::min(written.size(), shown.size()); ++i)
            if (written[i] != shown[i]) {
                EXPECT_EQ(written[i], shown[i]) << "line " << i + 1 << " of the file";
                break;
            }
        EXPECT_EQ(written.size(), shown.size());
    }
    // A trial balance's text file against the sheet's lines as shown: its first eight fields, the
    // amounts (from the fourth) in whole yen, an empty one as 0; the first line that differs named.
    static void expectTrialBalanceWrittenAsShown(frmCSV* viewer, const QStringList& shown) {
        QStringList written;
        for (QStringList fields : writtenLines(viewer)) {
            while (fields.size() > 8)
                fields.removeLast();  // 貸借区分 of a department's sheet, the line's end
            for (int c = 3; c < fields.size(); ++c)
                fields[c] =
                    QString::number(fields[c].isEmpty() ? 0 : int64_t(std::llround(fields[c].toDouble())));
            written << fields.join(u'\t');
        }
        expectSameLines(written, shown);
    }
    // The transition tables of the company or a group against the lines.
    void expectTransitions(const std::optional<std::vector<int32_t>>& group);
    // The sub-account summary of an account (ID) that a click on its row of a department's trial
    // balance opens, against the department's lines and against its text output.
    void expectSummaryOfRow(frm試算表問い合わせ& inquiry, int account, int department);
    // The company file (named 生成) registered in the local database as the program's first company, the
    // template the year-end makes the next file from in the program folder (the test's folder).
    void registerForYearEnd() {
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company,
                                        QDir(folder.path()).filePath(orvanta::schema::kTemplateFile));
        gLocalConnection->database().executeNative(
            QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, M_MDB_Dir_Kaimo, "
                           "会社名, 決算期) VALUES (1, 'A', '%1', '生成', 1)")
                .arg(path));
        gDataBase.DataBaseNo = 1;
        jet::Database::open(path).execute(u"UPDATE T_会社情報 SET 会社名 = '生成'"_qs);
    }
    std::vector<int> departmentOrders() const {
        std::vector<int> orders;
        for (int d = 1; d <= options.departments; ++d) orders.push_back(BooksGen::departmentOrder(d));
        return orders;
    }

    QDate kStart;
    QTemporaryDir folder;
    QString path;
    BooksGenOptions options;
    std::vector<BooksSide> sides;
};

// The year, each month and (with departments) each department, tax included and excluded.
TEST_P(BooksInvariants, TrialBalancesAgreeWithTheLinesAndBalance) {
    const QDate to = kStart.addYears(1).addDays(-1);
    for (const int16_t net : {0, 1}) {
        SCOPED_TRACE(net);
        ASSERT_EQ(run(record(4, kStart, to, net)), QString());
        expectTrialBalance(handSums(kStart, to, false), net == 1, {0});
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(m);
            const QDate from = kStart.addMonths(m), last = from.addMonths(1).addDays(-1);
            ASSERT_EQ(run(record(4, from, last, net)), QString());
            expectTrialBalance(handSums(from, last, false), net == 1, {0});
        }
        if (options.departments == 0) continue;
        auto r = record(4, kStart, to, net);
        r.部門From = 1;
        r.部門To = BooksGen::departmentOrder(options.departments);
        ASSERT_EQ(run(r), QString());
        expectTrialBalance(handSums(kStart, to, true), net == 1, departmentOrders());
    }
}

// A department group (the folder 店舗 holds the departments from the second one) and the list of
// every department: the trial balance run on the list, as the screen's tree gives it, is the sum of
// its departments' lines, for the year and a month, tax included and excluded.
TEST_P(BooksInvariants, GroupTrialBalancesAreTheirDepartmentsSummed) {
    if (options.departments == 0) GTEST_SKIP() << "a company without departments";
    std::set<int> group, all;
    for (int d = 1; d <= options.departments; ++d) {
        if (d > 1) group.insert(d);
        all.insert(d);
    }
    const QDate end = kStart.addYears(1).addDays(-1);
    const QDate month = kStart.addMonths(5), monthEnd = month.addMonths(1).addDays(-1);
    for (const std::set<int>& departments : {group, all})
        for (const auto& [from, to] : {std::pair{kStart, end}, std::pair{month, monthEnd}})
            for (const int16_t net : {0, 1}) {
                SCOPED_TRACE(departments.size());
                SCOPED_TRACE(from.toString(u"yyyy/MM/dd").toStdString());
                SCOPED_TRACE(net);
                auto r = record(4, from, to, net);
                r.部門リスト.clear();
                for (const int d : departments)
                    r.部門リスト.push_back(vb::Variant(BooksGen::departmentOrder(d)));
                r.部門リスト.push_back(vb::Variant());
                ASSERT_EQ(run(r), QString());
                expectTrialBalance(handSums(from, to, false, departments), net == 1, {0});
                if (net == 0) expectClosingBalances(departments, to, 0);
            }
}

// For every account on a line: its counter-account rows add up to its own movements, tax included
// and excluded.
TEST_P(BooksInvariants, CounterTotalsAreTheAccountsOwnTotals) {
    const auto sums = handSums(kStart, kStart.addYears(1).addDays(-1), false);
    screen.from = kStart;
    screen.to = kStart.addYears(1).addDays(-1);
    for (const auto& [key, s] : sums) {
        SCOPED_TRACE(key.second);
        screen.主科目_ = {key.second};
        ASSERT_EQ(run(), QString());
        Amounts total;
        for (const auto& [row, a] : table())
            total = {total.借方税込 + a.借方税込, total.借方税抜 + a.借方税抜, total.貸方税込 + a.貸方税込,
                     total.貸方税抜 + a.貸方税抜};
        EXPECT_EQ(total,
                  (Amounts{double(s.debit), double(s.debitNet), double(s.credit), double(s.creditNet)}));
    }
}

// For sets of accounts chosen together — both sides of the same lines (現金 and 売上高), the accounts
// with sub-accounts, every account on a line — the counter-account rows add up to the chosen
// accounts' own movements summed, tax included and excluded: a line between two chosen accounts
// counts once for each.
TEST_P(BooksInvariants, CounterTotalsOfAccountSetsAreTheirOwnTotals) {
    const auto sums = handSums(kStart, kStart.addYears(1).addDays(-1), false);
    const std::map<int, int> orders = accountOrders(path);
    screen.from = kStart;
    screen.to = kStart.addYears(1).addDays(-1);
    std::vector<int32_t> every;
    for (const auto& [key, s] : sums) every.push_back(key.second);
    std::vector<int32_t> withSubs;
    for (const int account : BooksGen::accountsWithSubs()) withSubs.push_back(orders.at(account));
    for (const std::vector<int32_t>& chosen :
         {std::vector<int32_t>{orders.at(1), orders.at(67)}, withSubs, every}) {
        SCOPED_TRACE(chosen.size());
        screen.主科目_ = chosen;
        ASSERT_EQ(run(), QString());
        Amounts total, expected;
        for (const auto& [row, a] : table())
            total = {total.借方税込 + a.借方税込, total.借方税抜 + a.借方税抜, total.貸方税込 + a.貸方税込,
                     total.貸方税抜 + a.貸方税抜};
        for (const int32_t order : chosen) {
            const auto it = sums.find({0, order});
            if (it == sums.end()) continue;
            const Sums& s = it->second;
            expected = {expected.借方税込 + double(s.debit), expected.借方税抜 + double(s.debitNet),
                        expected.貸方税込 + double(s.credit), expected.貸方税抜 + double(s.creditNet)};
        }
        EXPECT_EQ(total, expected);
    }
}

// The general aggregation: per tax category, the amounts without tax and the taxes of each side are
// the sums of the lines of that category; every taxed category at the rate of its dates.
TEST_P(BooksInvariants, ConsumptionTaxSumsAreTheLinesByCategory) {
    std::vector<消費税集計行> rows;
    jet::Database db = jet::Database::open(path);
    ASSERT_EQ(aggregateGeneral(rows, db, {kStart, kStart.addYears(1).addDays(-1), std::nullopt}, {21, 50}),
              QString());
    expectByCategory(rows, [](int category) { return category != 1; });
}

// The simplified method: the sums of the lines of the sales-side categories (課税売上, 売上返還, 貸倒損失,
// 貸倒回収 and the reduced ones), each side to its own category, and nothing else.
TEST_P(BooksInvariants, SimplifiedTaxSumsAreTheSalesLinesByCategory) {
    std::vector<消費税集計行> rows;
    jet::Database db = jet::Database::open(path);
    ASSERT_EQ(aggregateSimplified(rows, db, {kStart, kStart.addYears(1).addDays(-1), std::nullopt}, {21, 50}),
              QString());
    const std::set<int> sales = {7, 8, 9, 10, 17, 18};
    expectByCategory(rows, [&](int category) { return sales.contains(category); });
}

// The taxable sales ratio from the general aggregation: the consideration of taxable sales (課税売上,
// 売上返還 and the reduced ones, credit less debit) per category and rate, Int(100 × amount / (100 +
// rate)), the 8 % of the old rate and the reduced one apart; exports and non-taxable sales their whole
// amount; securities 5 % of theirs, rounded down.
TEST_P(BooksInvariants, SalesRatioIsTheSalesLinesSummed) {
    // (税区分ID, rate, 8 % reduced by the date): credit less debit, tax included
    std::map<std::tuple<int, int, bool>, int64_t> sales;
    for (const BooksSide& s : sides)
        sales[{s.category, s.rate, s.rate == 8 && s.date >= QDate(2019, 10, 1)}] +=
            s.debit ? -s.gross : s.gross;
    const auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    int64_t taxable = 0, exempt = 0, untaxed = 0, securities = 0;
    for (const auto& [key, amount] : sales) {
        const auto& [category, rate, reduced] = key;
        if (category == 7 || category == 8 || category == 17 || category == 18)
            taxable += floorDiv(100 * amount, 100 + rate);
        else if (category == 11 || category == 14)
            exempt += amount;
        else if (category == 12)
            untaxed += amount;
        else if (category == 13)
            securities += floorDiv(amount * 5, 100);
    }
    std::vector<消費税集計行> rows;
    jet::Database db = jet::Database::open(path);
    ASSERT_EQ(aggregateGeneral(rows, db, {kStart, kStart.addYears(1).addDays(-1), std::nullopt}, {21, 50}),
              QString());
    課税売上割合 ratio;
    ASSERT_EQ(computeSalesRatio(ratio, rows), QString());
    EXPECT_EQ(ratio.各売上[2], taxable);
    EXPECT_EQ(ratio.各売上[5], exempt);
    EXPECT_EQ(ratio.各売上[6], untaxed);
    EXPECT_EQ(ratio.各売上[7], securities);
    EXPECT_DOUBLE_EQ(ratio.ratio, double(taxable + exempt) / double(taxable + exempt + untaxed + securities));
}

// The mixed-rate computation's screen: the fiscal year, a deduction method, empty amount boxes.
class MixedRateScreen : public I消費税V2画面 {
public:
    MixedRateScreen(QDate start, int method, jet::Database& company)
        : start_(start), method_(method), company_(company) {}
    QString 条件(消費税条件& out) override {
        out = {start_, start_.addYears(1).addDays(-1), std::nullopt};
        return QString();
    }
    int 控除方式() override { return method_; }
    QString 金額欄(int) override { return QString(); }
    jet::Database& 会社データ() override { return company_; }
    jet::Database& ワーク() override { return gLocalConnection->database(); }

private:
    QDate start_;
    int method_;
    jet::Database& company_;
};

// The schedules' figures worked out by hand from the sides: the tax-included sums per group of tax
// categories and per rate column (3 %, 5 %, standard 8 %), each converted and truncated toward zero
// as the schedules do, the ratio rounded half to even at four places.
struct HandSchedules {
    using Columns = std::array<int64_t, 3>;
    static constexpr int64_t kGross[3] = {103, 105, 108}, kNational[3] = {30, 40, 63};
    static int64_t exTax(int64_t x, int c) { return x * 100 / kGross[c]; }
    static int64_t taxIn(int64_t x, int c) { return x * kNational[c] / (kGross[c] * 10); }
    static Columns each(const Columns& x, int64_t (*f)(int64_t, int)) {
        return {f(x[0], 0), f(x[1], 1), f(x[2], 2)};
    }
    static int64_t sum(const Columns& x) { return x[0] + x[1] + x[2]; }
    static Columns minus(const Columns& a, const Columns& b) {
        return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    }
    static Columns plus(const Columns& a, const Columns& b) {
        return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
    }

    // By rate: taxable sales (credit less debit), sales returns, purchases (taxable-only, for
    // non-taxable sales, common; debit less credit), purchase returns, bad debts, recovered bad
    // debts (credit less debit); without rate: exports, non-taxable sales, securities, exempt assets.
    Columns sales{}, salesReturns{}, purchases{}, forNonTaxable{}, common{}, purchaseReturns{}, badDebts{},
        recovered{};
    int64_t exports = 0, nonTaxable = 0, securities = 0, exemptAssets = 0;

    explicit HandSchedules(const std::vector<BooksSide>& sides) {
        for (const BooksSide& s : sides) {
            const int64_t debit = s.debit ? s.gross : -s.gross;  // debit less credit
            const int c = s.rate == 3 ? 0 : s.rate == 5 ? 1 : s.rate == 8 ? 2 : -1;
            switch (s.category) {
                case 7:
                    sales[size_t(c)] -= debit;
                    break;
                case 8:
                    salesReturns[size_t(c)] += debit;
                    break;
                case 3:
                    purchases[size_t(c)] += debit;
                    break;
                case 4:
                    forNonTaxable[size_t(c)] += debit;
                    break;
                case 5:
                    common[size_t(c)] += debit;
                    break;
                case 6:
                    purchaseReturns[size_t(c)] -= debit;
                    break;
                case 9:
                    badDebts[size_t(c)] += debit;
                    break;
                case 10:
                    recovered[size_t(c)] -= debit;
                    break;
                case 11:
                    exports -= debit;
                    break;
                case 12:
                    nonTaxable -= debit;
                    break;
                case 13:
                    securities -= debit;
                    break;
                case 14:
                    exemptAssets -= debit;
                    break;
                default:
                    break;
            }
        }
    }
};

// 消費税V2 on a company of the old rates (the computation has columns for 3 %, 5 % and the standard
// 8 % only): every figure of 付表2-(2) and 付表1 from the lines summed by category and rate in the
// test, for both deduction methods. A company with 10 % or reduced lines is refused.
TEST_P(BooksInvariants, MixedRateSchedulesAreTheLinesByCategory) {
    jet::Database company = jet::Database::open(path);
    if (!GetParam().oldRates) {
        MixedRateScreen screen(kStart, 1, company);
        消費税V2計算 run(screen);
        EXPECT_TRUE(run.消費税V2().startsWith(u"付表に欄のない税率の明細があります"_qs));
        return;
    }
    using H = HandSchedules;
    const H h(sides);
    for (const int method : {1, 2}) {
        SCOPED_TRACE(method);
        MixedRateScreen screen(kStart, method, company);
        消費税V2計算 run(screen);
        ASSERT_EQ(run.消費税V2(), QString());
        const 消費税付表& f = run.付表();
        const auto expectRow = [](const 付表値& row, const H::Columns& c, const char* what) {
            EXPECT_EQ(row, (付表値{double(c[0]), double(c[1]), double(c[2]), double(H::sum(c))})) << what;
        };
        const auto expectTotal = [](const 付表値& row, int64_t total, const char* what) {
            EXPECT_EQ(row, (付表値{0, 0, 0, double(total)})) << what;
        };
        // 付表2-(2): the ratio.
        const H::Columns row1 = H::minus(H::each(h.sales, H::exTax), H::each(h.salesReturns, H::exTax));
        expectRow(f.付表2[1], row1, "① taxable sales");
        expectTotal(f.付表2[2], h.exports, "② exports");
        expectTotal(f.付表2[3], h.exemptAssets, "③ exempt assets");
        const int64_t taxable = H::sum(row1) + h.exports + h.exemptAssets;
        expectTotal(f.付表2[4], taxable, "④");
        const int64_t all = taxable + h.nonTaxable + h.securities * 5 / 100;
        expectTotal(f.付表2[7], all, "⑦");
        int64_t ratio = taxable * 10000 / all;
        const int64_t rest = taxable * 10000 % all;
        if (2 * rest > all || (2 * rest == all && ratio % 2 == 1)) ++ratio;
        EXPECT_EQ(f.課税売上割合, ratio);
        EXPECT_DOUBLE_EQ(f.付表2[8][3], double(taxable) / double(all) * 100);
        // The input tax and the deduction.
        const H::Columns purchases = H::plus(H::plus(h.purchases, h.forNonTaxable), h.common);
        expectRow(f.付表2[9], H::minus(purchases, h.purchaseReturns), "⑨");
        const H::Columns inputTax =
            H::minus(H::each(purchases, H::taxIn), H::each(h.purchaseReturns, H::taxIn));
        expectRow(f.付表2[10], inputTax, "⑩");
        expectRow(f.付表2[13], inputTax, "⑬");
        const auto byRatio = [&](const H::Columns& c) {
            return H::Columns{c[0] * ratio / 10000, c[1] * ratio / 10000, c[2] * ratio / 10000};
        };
        H::Columns deduction{};
        if (ratio >= 9500 && H::sum(row1) <= 500000000) {
            deduction = inputTax;
            expectRow(f.付表2[14], deduction, "⑭");
        } else if (method == 1) {
            const H::Columns common = H::each(h.common, H::taxIn);
            const H::Columns taxableOnly =
                H::minus(H::minus(inputTax, common), H::each(h.forNonTaxable, H::taxIn));
            expectRow(f.付表2[15], taxableOnly, "⑮ taxable sales only");
            expectRow(f.付表2[16], common, "⑯ common");
            deduction = H::plus(taxableOnly, byRatio(common));
            expectRow(f.付表2[17], deduction, "⑰");
        } else {
            deduction = byRatio(inputTax);
            expectRow(f.付表2[18], deduction, "⑱");
        }
        const bool deductible = H::sum(deduction) >= 0;
        EXPECT_EQ(f.控除対象, deductible);
        expectRow(f.付表2[deductible ? 21 : 22], deductible ? deduction : H::minus({}, deduction), "㉑/㉒");
        const H::Columns recovered = H::each(h.recovered, H::taxIn);
        expectRow(f.付表2[23], recovered, "㉓ recovered bad debts");
        // 付表1: the tax on the base, the deductions, the difference, the local tax.
        const auto thousands = [](int64_t x, int c) { return x * 100 / (H::kGross[c] * 1000) * 1000; };
        const H::Columns base = H::each(h.sales, thousands);
        expectRow(f.付表1[1], base, "付表1 ①");
        const H::Columns tax = {base[0] * 30 / 1000, base[1] * 40 / 1000, base[2] * 63 / 1000};
        expectRow(f.付表1[2], tax, "付表1 ②");
        const H::Columns added = deductible ? recovered : H::minus(recovered, deduction);
        expectRow(f.付表1[3], added, "付表1 ③");
        const H::Columns deducted = deductible ? deduction : H::Columns{};
        expectRow(f.付表1[4], deducted, "付表1 ④");
        expectRow(f.付表1[5], H::each(h.salesReturns, H::taxIn), "付表1 ⑤");
        expectRow(f.付表1[6], H::each(h.badDebts, H::taxIn), "付表1 ⑥");
        const H::Columns deductions =
            H::plus(H::plus(deducted, H::each(h.salesReturns, H::taxIn)), H::each(h.badDebts, H::taxIn));
        expectRow(f.付表1[7], deductions, "付表1 ⑦");
        const int64_t refund = H::sum(deductions) - H::sum(tax) - H::sum(added);
        const H::Columns difference = refund > 0 ? H::minus(H::minus(deductions, tax), added)
                                                 : H::minus(H::plus(tax, added), deductions);
        const int64_t local[2] = {difference[1] * 25 / 100, difference[2] * 17 / 63};
        const H::Columns none{};
        expectRow(f.付表1[8], refund > 0 ? difference : none, "付表1 ⑧");
        expectRow(f.付表1[9], refund < 0 ? difference : none, "付表1 ⑨");
        const int64_t due = refund > 0 ? -H::sum(difference) : refund < 0 ? H::sum(difference) : 0;
        expectTotal(f.付表1[10], due, "付表1 ⑩");
        expectTotal(f.付表1[13], due, "付表1 ⑬");
        const 付表値 localRow{0, double(local[0]), double(local[1]), double(local[0] + local[1])};
        EXPECT_EQ(f.付表1[14], refund > 0 ? localRow : 付表値{}) << "付表1 ⑭";
        EXPECT_EQ(f.付表1[15], refund < 0 ? localRow : 付表値{}) << "付表1 ⑮";
        expectTotal(f.付表1[16],
                    refund > 0   ? -(local[0] + local[1])
                    : refund < 0 ? local[0] + local[1]
                                 : 0,
                    "付表1 ⑯");
        // The figures the tables were given are the figures computed.
        jet::Query q = gLocalConnection->database().query(u"SELECT 順番, 合計 FROM T_消費税付表1"_qs);
        int rows = 0;
        while (q.next()) {
            const int n = vb::CLng(q.value(0));
            if (n < 1 || n > 16) continue;
            EXPECT_EQ(vb::CDbl(q.value(1)), f.付表1[size_t(n)][3]) << "T_消費税付表1 " << n;
            ++rows;
        }
        EXPECT_EQ(rows, 16);
    }
}

// The consumption-tax screen's choices: the fiscal year, the company's deduction method, the two
// tax accounts of the template (仮払消費税, 仮受消費税).
class TaxScreen : public I消費税画面 {
public:
    // `included` 2: the tax on sales from the tax-included totals (売上の消費税積上計算 しない).
    TaxScreen(QDate start, int method, jet::Database& company, int included = 1)
        : start_(start), method_(method), included_(included), company_(company) {}
    QString 条件(消費税条件& out) override {
        out = {start_, start_.addYears(1).addDays(-1), std::nullopt};
        return QString();
    }
    控除設定 会社設定() override { return {method_, int16_t(included_)}; }
    税勘定 消費税勘定() override { return {21, 50}; }
    jet::Database& 会社データ() override { return company_; }
    jet::Database& ワーク() override { return gLocalConnection->database(); }

private:
    QDate start_;
    int method_, included_;
    jet::Database& company_;
};

// The sides summed by tax category and the rate class of their lines (rate, 8 % reduced by the
// date): amounts without tax and taxes of each side.
struct CategorySums {
    int64_t debitNet = 0, debitTax = 0, creditNet = 0, creditTax = 0;
    int64_t debitGross() const { return debitNet + debitTax; }
    int64_t creditGross() const { return creditNet + creditTax; }
};
using RateClass = std::pair<int, bool>;
std::map<std::pair<int, RateClass>, CategorySums> byCategoryAndRate(const std::vector<BooksSide>& sides) {
    std::map<std::pair<int, RateClass>, CategorySums> sums;
    for (const BooksSide& s : sides) {
        CategorySums& c = sums[{s.category, {s.rate, s.rate == 8 && s.date >= QDate(2019, 10, 1)}}];
        (s.debit ? c.debitNet : c.creditNet) += s.net;
        (s.debit ? c.debitTax : c.creditTax) += s.tax;
    }
    return sums;
}
// The national part of each rate in hundredths of a percent, and the local tax's share of it.
int64_t nationalHundredths(const RateClass& r) {
    switch (r.first) {
        case 3:
            return 300;
        case 5:
            return 400;
        case 8:
            return r.second ? 624 : 630;
        case 10:
            return 780;
        default:
            return 0;
    }
}
std::pair<int64_t, int64_t> localShare(const RateClass& r) {
    switch (r.first) {
        case 5:
            return {1, 4};
        case 8:
            return r.second ? std::pair<int64_t, int64_t>{22, 78} : std::pair<int64_t, int64_t>{17, 63};
        case 10:
            return {22, 78};
        default:
            return {0, 1};
    }
}
int64_t floorOf(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A period of two local shares has no return of its own when 5 % or 3 % is one of them and neither
// 10 % nor the reduced 8 % is: it goes to the mixed-rate schedules, which have no column for those.
// Without a return by share (`computedByShare` false) the 8 % of before the reduced rate beside 10 %
// is asked for in parts.
bool refusedForTwoShares(const std::set<std::pair<int64_t, int64_t>>& shares, const QString& made,
                         bool computedByShare) {
    if (shares.size() < 2) return false;
    const bool old = shares.contains({1, 4}) || shares.contains({0, 1});
    if ((!old || shares.contains({22, 78})) && computedByShare) return false;
    EXPECT_TRUE(made.endsWith(old ? u"の取引が混在しています。消費税V2 で計算してください"_qs
                                  : u"の取引が混在しています。仕訳期間を分けて計算してください"_qs))
        << qPrintable(made);
    return true;
}

// The general return's figures of the lines of one local share.
struct ShareSums {
    int64_t base = 0, salesTax = 0, forTaxable = 0, common = 0, purchases = 0, returns = 0, badDebts = 0,
            recovered = 0;
    int64_t deduction(double ratio, int method) const {
        return ratio >= 0.95 ? purchases
               : method == 1 ? forTaxable + int64_t(std::floor(double(common) * ratio))
                             : int64_t(std::floor(double(purchases) * ratio));
    }
    // The national tax due (negative: refunded) before any rounding.
    int64_t national(double ratio, int method) const {
        return salesTax + recovered - deduction(ratio, method) - returns - badDebts;
    }
};

// The general return (消費税申告書, 原則課税) for both deduction methods: its lines worked out from the
// lines by category and rate as the statement counts them — the taxable base (credit less debit of
// the taxable sales without tax, cut down to whole thousands for each rate), the national tax of
// each rate's sales tax, the national tax inside each rate's purchases (debit less credit, purchase
// returns lowering them), returns, bad debts and their recovery, the deduction by the taxable-sales
// ratio — and the differences, refunds and the local tax, each rounded down. The lines of each local
// share are summed apart (the deduction rounded per share): a year over 2019-10-01 takes
// 17/63 of the national tax of its 8 % lines before that day and 22/78 of its 10 % and reduced ones,
// each truncated to the yen, the sum cut down to hundreds.
TEST_P(BooksInvariants, GeneralReturnIsTheLinesByCategory) {
    const auto sums = byCategoryAndRate(sides);
    // The rows the statement counts: (属性, 課税区分) of the template's categories by ID.
    const auto isSales = [](int c) { return c == 7 || c == 17; };
    const auto isReturn = [](int c) { return c == 8 || c == 18; };
    const auto isForTaxable = [](int c) { return c == 3 || c == 6 || c == 15 || c == 19 || c == 21; };
    const auto isCommon = [](int c) { return c == 5 || c == 20; };
    const auto isForNonTaxable = [](int c) { return c == 4 || c == 16; };
    std::map<std::pair<int64_t, int64_t>, ShareSums> byShare;
    int64_t taxable = 0, exempt = 0, nonTaxable = 0, securities = 0;
    std::set<std::pair<int64_t, int64_t>> shares;
    std::map<RateClass, int64_t> salesIncluded;  // taxable sales, tax included, credit less debit
    std::map<RateClass, int64_t> salesNet;       // and without tax
    for (const auto& [key, c] : sums) {
        const auto& [category, rate] = key;
        const int64_t n = nationalHundredths(rate), gross = 100 * (100 + rate.first);
        const int64_t debit = c.debitGross() - c.creditGross();
        if (n > 0) shares.insert(localShare(rate));
        ShareSums& h = byShare[localShare(rate)];
        if (isSales(category)) {
            salesNet[rate] += c.creditNet - c.debitNet;
            h.salesTax += floorOf((c.creditTax - c.debitTax) * n, int64_t(rate.first) * 100);
            salesIncluded[rate] -= debit;
        }
        const int64_t inside = floorOf(debit * n, gross);
        if (isForTaxable(category)) h.forTaxable += inside;
        if (isCommon(category)) h.common += inside;
        if (isForTaxable(category) || isCommon(category) || isForNonTaxable(category)) h.purchases += inside;
        if (isReturn(category)) h.returns += inside;
        if (category == 9) h.badDebts += inside;
        if (category == 10) h.recovered += floorOf(-debit * n, gross);  // credit less debit
        if (isSales(category) || isReturn(category)) taxable += floorOf(-100 * debit, 100 + rate.first);
        if (category == 11 || category == 14) exempt -= debit;
        if (category == 12) nonTaxable -= debit;
        if (category == 13) securities += floorOf(-debit * 5, 100);
    }
    // Sides at a rate without national tax (the generator stores them on untaxed categories only) add to
    // no share's figures.
    std::erase_if(byShare, [&](const auto& entry) { return !shares.contains(entry.first); });
    // From the tax-included totals: each rate's base (tax-included total × 100 / (100 + rate)) cut
    // down to thousands, its tax that base's national part cut down to the yen, summed by share.
    std::map<std::pair<int64_t, int64_t>, std::pair<int64_t, int64_t>> included;  // (base, tax) by share
    for (const auto& [rate, amount] : salesIncluded) {
        if (nationalHundredths(rate) == 0) continue;
        const int64_t cut = floorOf(100 * amount, (100 + rate.first) * int64_t(1000)) * 1000;
        auto& [base, tax] = included[localShare(rate)];
        base += cut, tax += floorOf(cut * nationalHundredths(rate), 10000);
    }
    // Summed from the posted taxes: each rate's amount without tax cut down to thousands.
    for (const auto& [rate, amount] : salesNet)
        if (nationalHundredths(rate) > 0) byShare[localShare(rate)].base += floorOf(amount, 1000) * 1000;
    const double ratio = double(taxable + exempt) / double(taxable + exempt + nonTaxable + securities);
    jet::Database company = jet::Database::open(path);
    for (const auto& [method, fromIncluded] : {std::pair{1, false}, {2, false}, {1, true}}) {
        SCOPED_TRACE(method);
        SCOPED_TRACE(fromIncluded ? "from the tax-included totals" : "the posted tax");
        TaxScreen screen(kStart, method, company, fromIncluded ? 2 : 1);
        消費税計算 run(screen);
        const QString made = run.sf消費税申告書();
        if (refusedForTwoShares(shares, made, true)) return;
        ASSERT_EQ(made, QString());
        ShareSums all;
        int64_t deduction = 0, local = 0;
        for (auto [share, h] : byShare) {
            if (fromIncluded) std::tie(h.base, h.salesTax) = included[share];
            all.base += h.base, all.salesTax += h.salesTax, all.returns += h.returns;
            all.badDebts += h.badDebts, all.recovered += h.recovered;
            deduction += h.deduction(ratio, method);
            local += h.national(ratio, method) * share.first / share.second;
        }
        const int64_t deductions = deduction + all.returns + all.badDebts;
        const bool refund = deductions >= all.salesTax + all.recovered;
        const int64_t refunded = refund ? deductions - all.salesTax - all.recovered : 0;
        const int64_t due = refund ? 0 : floorOf(all.salesTax + all.recovered - deductions, 100) * 100;
        std::map<int, std::optional<int64_t>> expected = {{3, all.base},
                                                          {4, all.salesTax},
                                                          {5, all.recovered},
                                                          {7, deduction},
                                                          {8, all.returns},
                                                          {9, all.badDebts},
                                                          {10, deductions},
                                                          {11, refunded},
                                                          {12, due},
                                                          {14, due},
                                                          {15, 0},
                                                          {17, taxable + exempt},
                                                          {18, taxable + exempt + nonTaxable + securities},
                                                          {24, refunded},
                                                          {25, due}};
        if (shares.size() == 1) {
            const auto [numerator, denominator] = *shares.begin();
            const auto localOf = [&](int64_t national) -> std::optional<int64_t> {
                if (national <= 0) return std::nullopt;
                return floorOf(national * numerator, denominator * 100) * 100;
            };
            expected[27] = localOf(refunded);
            expected[28] = localOf(due);
            expected[30] = localOf(due).value_or(0);
            expected[33] = due + localOf(due).value_or(0);
        } else {
            const auto hundreds = [](int64_t v) -> std::optional<int64_t> {
                return v > 0 ? std::optional<int64_t>(v / 100 * 100) : std::nullopt;
            };
            expected[27] = hundreds(-local);
            expected[28] = hundreds(local);
            expected[30] = hundreds(local).value_or(0);
            expected[33] = due + hundreds(local).value_or(0);
        }
        const std::vector<申告書行>& lines = run.申告書();
        ASSERT_EQ(lines.size(), 33u);
        for (const auto& [no, amount] : expected) {
            SCOPED_TRACE(no);
            const auto& shown = lines[size_t(no - 1)].金額;
            EXPECT_EQ(shown ? std::optional<int64_t>(shown->raw() / vb::Currency::kScale) : std::nullopt,
                      amount);
            if (shown) {
                EXPECT_EQ(shown->raw() % vb::Currency::kScale, 0) << "whole yen";
            }
        }
    }
}

// The simplified return (簡易課税) and its schedule 5: from the sales-side lines by category, rate and
// business kind — the national tax and the base of the sales as the general return takes them
// (summed from the posted taxes, each category's tax at a rate × national part / rate rounded down,
// and each rate's amount without tax cut down to thousands; or from the tax-included totals, each
// rate's base cut down to thousands and taxed at its national part), the national tax of the
// recovered bad debts and of the returns (from their posted taxes, by kind), the sales per kind
// without tax and their tax, the deemed purchase rates by the principle and by the kinds (or pairs
// of kinds) of 75 % of the sales, the bad debts' national tax — and the return's differences and
// local tax, of a period of one local share or of two.
TEST_P(BooksInvariants, SimplifiedReturnIsTheSalesLinesByKind) {
    std::map<std::tuple<int, RateClass, int>, CategorySums> rows;  // (税区分ID, rate, 事業区分)
    for (const BooksSide& s : sides) {
        if (s.category < 7 || (s.category > 10 && s.category != 17 && s.category != 18)) continue;
        CategorySums& c = rows[{s.category, {s.rate, s.rate == 8 && s.date >= QDate(2019, 10, 1)}, s.kind}];
        (s.debit ? c.debitNet : c.creditNet) += s.net;
        (s.debit ? c.debitTax : c.creditTax) += s.tax;
    }
    // The figures of a local share: the sales' posted national tax and their base cut for each rate,
    // the recovered bad debts less the returns, the bad debts.
    struct Share {
        int64_t postedSalesTax = 0, postedBase = 0, adjustments = 0, badDebts = 0;
    };
    int64_t recovered = 0, returns = 0, badDebts = 0;
    std::array<int64_t, 6> net{}, tax{};  // by business kind
    std::set<std::pair<int64_t, int64_t>> shares;
    std::map<std::pair<int64_t, int64_t>, Share> byShare;
    std::map<RateClass, int64_t> salesIncluded, salesNet;  // the sales, tax included and not
    for (const auto& [key, c] : byCategoryAndRate(sides)) {
        const auto& [category, rate] = key;
        if ((category != 7 && category != 17) || nationalHundredths(rate) == 0) continue;
        byShare[localShare(rate)].postedSalesTax +=
            floorOf((c.creditTax - c.debitTax) * nationalHundredths(rate), int64_t(rate.first) * 100);
        salesIncluded[rate] += c.creditGross() - c.debitGross();
        salesNet[rate] += c.creditNet - c.debitNet;
    }
    for (const auto& [key, c] : rows) {
        const auto& [category, rate, stored] = key;
        const int64_t n = nationalHundredths(rate);
        if (n > 0) shares.insert(localShare(rate));
        Share& share = byShare[localShare(rate)];
        const bool sales = category == 7 || category == 17, returned = category == 8 || category == 18;
        const auto national = [&](int64_t t) { return floorOf(t * n, int64_t(rate.first) * 100); };
        if (returned) {
            returns += national(c.debitTax - c.creditTax);
            share.adjustments -= national(c.debitTax - c.creditTax);
        }
        if (category == 10) {
            recovered += national(c.creditTax - c.debitTax);
            share.adjustments += national(c.creditTax - c.debitTax);
        }
        if (category == 9) {
            const int64_t inside =
                floorOf((c.debitGross() - c.creditGross()) * n, int64_t(100 + rate.first) * 100);
            badDebts += inside, share.badDebts += inside;
        }
        if (sales || returned) {
            const int64_t own = sales ? c.creditGross() - c.debitGross() : c.debitGross() - c.creditGross();
            const int kind = stored - 1, sign = sales ? 1 : -1;
            net[size_t(kind)] += sign * floorOf(own * 100, 100 + rate.first);
            tax[size_t(kind)] += sign * floorOf(own * n, int64_t(100 + rate.first) * 100);
        }
    }
    // Sides at a rate without national tax (the generator stores them on untaxed categories only) add
    // to no share's figures.
    std::erase_if(byShare, [&](const auto& entry) { return !shares.contains(entry.first); });
    // Each rate's base: from the tax-included totals with its tax, and without tax.
    std::map<std::pair<int64_t, int64_t>, std::pair<int64_t, int64_t>> included;  // (base, tax) by share
    for (const auto& [rate, amount] : salesIncluded) {
        if (nationalHundredths(rate) == 0) continue;
        const int64_t cut = floorOf(100 * amount, (100 + rate.first) * int64_t(1000)) * 1000;
        auto& [base, salesTax] = included[localShare(rate)];
        base += cut, salesTax += floorOf(cut * nationalHundredths(rate), 10000);
        byShare[localShare(rate)].postedBase += floorOf(salesNet[rate], 1000) * 1000;
    }
    constexpr double kDeemed[6] = {0, 0.9, 0.8, 0.7, 0.6, 0.5};
    const double e = double(std::accumulate(net.begin(), net.end(), int64_t(0)));
    const double k = double(std::accumulate(tax.begin() + 1, tax.end(), int64_t(0)));
    double weighted = 0;
    std::optional<double> special;
    for (int i = 1; i <= 5; ++i) {
        weighted += double(tax[size_t(i)]) * kDeemed[i];
        if (!special && double(net[size_t(i)]) / e >= 0.75) special = kDeemed[i];
    }
    jet::Database company = jet::Database::open(path);
    for (const bool fromIncluded : {false, true}) {
        SCOPED_TRACE(fromIncluded ? "from the tax-included totals" : "the posted tax");
        int64_t salesTax = 0, cutBase = 0;
        for (const auto& [share, figures] : byShare) {
            salesTax += fromIncluded ? included[share].second : figures.postedSalesTax;
            cutBase += fromIncluded ? included[share].first : figures.postedBase;
        }
        const int64_t basis = salesTax + recovered - returns;
        vb::Currency deduction = vb::Currency::fromDouble(double(basis) * weighted / k);
        if (special) {
            deduction = std::max(deduction, vb::Currency::fromDouble(double(basis) * *special));
        } else {
            for (int a = 1; a <= 4; ++a)
                for (int c = a + 1; c <= 5; ++c) {
                    if (double(net[size_t(a)] + net[size_t(c)]) / e < 0.75) continue;
                    const double ta = double(tax[size_t(a)]);
                    deduction = std::max(deduction,
                                         vb::Currency::fromDouble(((k - ta) * kDeemed[c] + ta * kDeemed[a]) *
                                                                  double(basis) / k));
                }
        }
        TaxScreen screen(kStart, 1, company, fromIncluded ? 2 : 1);
        消費税計算 run(screen);
        const QString made = run.sf消費税申告書_簡易();
        if (refusedForTwoShares(shares, made, true)) return;
        ASSERT_EQ(made, QString());
        const 簡易付表5& schedule = run.schedule();
        EXPECT_EQ(schedule.消費税額, vb::Currency::fromWhole(salesTax));
        EXPECT_EQ(schedule.貸倒回収に係る消費税額, vb::Currency::fromWhole(recovered));
        EXPECT_EQ(schedule.返還等対価に係る税額, vb::Currency::fromWhole(returns));
        EXPECT_EQ(schedule.控除対象仕入税額, deduction);
        const vb::Currency deductions = deduction + vb::Currency::fromWhole(returns + badDebts);
        const vb::Currency owed = vb::Currency::fromWhole(salesTax + recovered);
        const bool refund = !(deductions < owed);
        const vb::Currency refunded = refund ? deductions - owed : vb::Currency();
        const int64_t due = refund ? 0 : floorOf((owed - deductions).raw(), 100 * vb::Currency::kScale) * 100;
        std::map<int, std::optional<vb::Currency>> expected = {{3, vb::Currency::fromWhole(cutBase)},
                                                               {4, vb::Currency::fromWhole(salesTax)},
                                                               {5, vb::Currency::fromWhole(recovered)},
                                                               {7, deduction},
                                                               {8, vb::Currency::fromWhole(returns)},
                                                               {9, vb::Currency::fromWhole(badDebts)},
                                                               {10, deductions},
                                                               {11, refunded},
                                                               {12, vb::Currency::fromWhole(due)},
                                                               {14, vb::Currency::fromWhole(due)},
                                                               {24, refunded},
                                                               {25, vb::Currency::fromWhole(due)}};
        if (shares.size() == 1) {
            const auto [numerator, denominator] = *shares.begin();
            const auto local = [&](vb::Currency national) -> std::optional<vb::Currency> {
                if (!(national > vb::Currency())) return std::nullopt;
                return vb::Currency::fromWhole(
                    floorOf(national.raw() * numerator, denominator * 100 * vb::Currency::kScale) * 100);
            };
            expected[27] = local(refunded);
            expected[28] = local(vb::Currency::fromWhole(due));
            expected[33] =
                vb::Currency::fromWhole(due) + local(vb::Currency::fromWhole(due)).value_or(vb::Currency());
        } else {
            // A year over 2019-10-01: the deemed purchase tax shared by [4] (the last share what is
            // left); each share of its own national tax, truncated to the yen, the sum cut down to
            // hundreds.
            int64_t shared = 0, local = 0;
            for (auto it = byShare.begin(); it != byShare.end(); ++it) {
                const auto& [share, figures] = *it;
                const int64_t own =
                    (fromIncluded ? included[share].second : figures.postedSalesTax) + figures.adjustments;
                const int64_t part = std::next(it) == byShare.end()
                                         ? deduction.raw() - shared
                                         : int64_t(__int128(deduction.raw()) * own / basis);
                shared += part;
                const int64_t national = (own - figures.badDebts) * vb::Currency::kScale - part;
                local += national * share.first / share.second / vb::Currency::kScale;
            }
            const auto hundreds = [](int64_t v) -> std::optional<vb::Currency> {
                return v > 0 ? std::optional<vb::Currency>(vb::Currency::fromWhole(v / 100 * 100))
                             : std::nullopt;
            };
            expected[27] = hundreds(-local);
            expected[28] = hundreds(local);
            expected[33] = vb::Currency::fromWhole(due) + hundreds(local).value_or(vb::Currency());
        }
        const std::vector<申告書行>& lines = run.申告書();
        ASSERT_EQ(lines.size(), 33u);
        for (const auto& [no, amount] : expected) {
            SCOPED_TRACE(no);
            EXPECT_EQ(lines[size_t(no - 1)].金額, amount);
        }
    }
}

// The balances the next year opens with, worked out from the opening balances and each year's
// sides in the meaning of each account's 貸借区分, the year's profit added to 前期繰越利益: by (部門ID
// or 0, 主科目ID) and by (部門ID or 0, 副科目ID).
struct CarriedBalances {
    static constexpr int k前期繰越利益 = 61;
    std::map<std::pair<int, int>, int64_t> mains, subs;

    explicit CarriedBalances(int departments) {
        for (int d = departments > 0 ? 1 : 0; d <= departments; ++d) {
            for (const int account : {1, 4, 8, 9, 22, 23, 30, 41, 42, 55, 61, 66})
                mains[{d, account}] = BooksGen::openingBalance(account, d);
            for (int sub = 1; sub <= 7; ++sub) subs[{d, sub}] = BooksGen::subOpeningBalance(sub, d);
        }
    }
    // The year of the sides, posted in the file; without tax (net) each side's tax goes to 仮払消費税
    // on the debit and to 仮受消費税 on the credit.
    void add(const std::vector<BooksSide>& sides, const QString& file, bool net = false) {
        constexpr int k仮払消費税 = 21, k仮受消費税 = 50;
        std::map<int, QString> kinds;
        std::map<int, int> orders;
        jet::Database db = jet::Database::open(file);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分, 主科目の順番 FROM T_主科目"_qs);
        while (q.next()) {
            kinds[vb::CLng(q.value(0))] = vb::CStr(q.value(1));
            orders[vb::CLng(q.value(0))] = vb::CLng(q.value(2));
        }
        for (const BooksSide& s : sides) {
            const int64_t moved = net ? s.net : s.gross;
            const int64_t amount = s.debit ? moved : -moved;  // debit minus credit
            if (net && s.tax != 0) mains[{s.department, s.debit ? k仮払消費税 : k仮受消費税}] += s.tax;
            if (orders.at(s.account) < 500) {
                mains[{s.department, s.account}] += BooksGen::debitSign(kinds.at(s.account)) * amount;
                if (s.sub != 0)
                    subs[{s.department, s.sub}] += BooksGen::debitSign(kinds.at(s.account)) * amount;
            } else {
                mains[{s.department, k前期繰越利益}] -= amount;
            }
        }
    }
    // The opening balances stored in the next year's file are these, and the opening balance sheet
    // balances. The sub-accounts' are read per department, or of the company without departments (as
    // the main accounts', the company's columns stay 0 where departments hold them).
    void expectOpening(const QString& file, bool departments) {
        const auto read = [](jet::Query q, int64_t* net) {
            std::map<std::pair<int, int>, int64_t> found;
            while (q.next()) {
                const auto amount = int64_t(vb::CDbl(q.value(2)));
                if (net) *net += BooksGen::debitSign(vb::CStr(q.value(3))) * amount;
                if (amount != 0) found[{vb::CLng(q.value(0)), vb::CLng(q.value(1))}] = amount;
            }
            return found;
        };
        jet::Database next = jet::Database::open(file);
        int64_t net = 0;
        const auto carried = read(
            next.query(departments ? u"SELECT b.部門ID, b.主科目ID, b.期首残高, m.貸借区分 FROM "
                                     u"T_主科目残高 b INNER JOIN T_主科目 m ON m.主科目ID = b.主科目ID"_qs
                                   : u"SELECT 0, 主科目ID, 期首残高, 貸借区分 FROM T_主科目"_qs),
            &net);
        std::erase_if(mains, [](const auto& b) { return b.second == 0; });
        EXPECT_EQ(carried, mains);
        EXPECT_EQ(net, 0) << "the opening balance sheet balances";
        std::erase_if(subs, [](const auto& b) { return b.second == 0; });
        EXPECT_EQ(read(next.query(departments ? u"SELECT 部門ID, 副科目ID, 期首残高 FROM T_副科目残高"_qs
                                              : u"SELECT 0, 副科目ID, 期首残高 FROM T_副科目"_qs),
                       nullptr),
                  subs)
            << "the sub-accounts";
    }
};

// Three year-ends in a row, each after a year of slips: every next year's opening balance is the
// closing balance of its account and sub-account (and department) worked out from the lines, in the
// meaning of the account's 貸借区分, the year's profit added to 前期繰越利益; each opening balance
// sheet balances.
TEST_P(BooksInvariants, ThreeYearEndsCarryTheClosingBalanceSheet) {
    registerForYearEnd();
    CarriedBalances balances(options.departments);
    QString file = path;
    for (int year = 1; year <= 3; ++year) {
        SCOPED_TRACE(year);
        balances.add(sides, file);
        open(file);
        yearend::NextYearResult result;
        const QString made = yearend::sf年度繰越処理({folder.path(), QString::number(year + 1)}, 2, result);
        ASSERT_EQ(made, QString()) << qPrintable(made);
        file = result.path;
        balances.expectOpening(file, options.departments > 0);
        if (year == 3) break;
        BooksGen gen(file, options);
        gen.writeYear(kLines);
        sides = gen.sides();
    }
}

// The closed year changed after its year-end without tax (slips deleted in it) and carried again
// (残高を繰越す, which takes the balances without tax), twice, the second time zeroing the next year's
// balances first: the next year opens at the closing balances of what is left, contra accounts,
// sub-accounts and the tax accounts included.
TEST_P(BooksInvariants, RecarriedBalancesFollowTheClosedYearsChanges) {
    registerForYearEnd();
    open(path);
    yearend::NextYearResult result;
    ASSERT_EQ(yearend::sf年度繰越処理({folder.path(), u"2"_qs}, 1, result), QString());
    {
        jet::Database db = jet::Database::open(path);
        db.execute(u"UPDATE T_仕訳伝票 SET 削除 = 1 WHERE ID Mod 9 = 4"_qs);
    }
    std::erase_if(sides, [](const BooksSide& s) { return s.slip % 9 == 4; });
    CarriedBalances balances(options.departments);
    balances.add(sides, path, true);
    for (const bool resetAll : {false, true}) {
        SCOPED_TRACE(resetAll);
        open(path);
        ASSERT_EQ(yearend::sf残高を繰越す(result.path, resetAll), QString());
        balances.expectOpening(result.path, options.departments > 0);
    }
}

// The year's ledger of every account (company-wide): its reference row closes at the balance worked
// out from the opening balance and the lines, in the meaning of the account's 貸借区分, and so does
// the running balance of its last line.
TEST_P(BooksInvariants, EveryLedgerEndsAtTheClosingBalance) {
    std::map<int, int64_t> closing;  // by 主科目の順番
    std::map<int, QString> kinds;
    const std::map<int, int> orders = accountOrders(path);
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分, 期首残高 FROM T_主科目"_qs);
        while (q.next()) {
            kinds[vb::CLng(q.value(0))] = vb::CStr(q.value(1));
            int64_t opening = 0;
            for (int d = options.departments > 0 ? 1 : 0; d <= options.departments; ++d)
                opening += BooksGen::openingBalance(vb::CLng(q.value(0)), d);
            closing[orders.at(vb::CLng(q.value(0)))] = opening;
        }
    }
    for (const BooksSide& s : sides)
        closing[orders.at(s.account)] +=
            BooksGen::debitSign(kinds.at(s.account)) * (s.debit ? s.gross : -s.gross);
    ASSERT_EQ(runLedgers(), QString());
    jet::Query q = gLocalConnection->database().query(
        u"SELECT 主科目の順番, 残高 FROM T_残高参照 WHERE 帳簿No = 3 AND 主科目の順番 < 10000"_qs);
    int compared = 0;
    while (q.next()) {
        const int order = vb::CLng(q.value(0));
        // Computed rows: 当期未処分利益, 当期製品製造原価, and the statement's 前期繰越利益 (432's balance).
        if (order == 433 || order == 514 || order == 750) continue;
        SCOPED_TRACE(order);
        EXPECT_EQ(int64_t(vb::CDbl(q.value(1))), closing[order]);
        jet::Query last = gLocalConnection->database().query(
            QStringLiteral(
                "SELECT 残高 FROM T_帳面表示データ WHERE 主科目の順番 = %1 AND ID Is Not Null AND 残高 Is "
                "Not Null ORDER BY 日付 DESC, ID DESC, 順番 DESC")
                .arg(order));
        if (last.next()) {
            EXPECT_EQ(int64_t(vb::CDbl(last.value(0))), closing[order]) << "the last line's running balance";
        }
        ++compared;
    }
    EXPECT_GT(compared, 20);
}

// Every ledger laid out as printed pages: each line's running balance is the one before it plus its
// amount in the meaning of the account's 貸借区分; each page holds 27 rows between the carried
// pair, the carried rows hold the running balance of the last row before them that has one and the
// sums since the last month total; the last page carries nothing out.
TEST_P(BooksInvariants, PrintedLedgerPagesCarryTheRunningBalance) {
    ASSERT_EQ(runLedgers(), QString());
    sf帳面ページ割付全科目(3, vb::Variant::date(kStart), false, {});
    jet::Database& local = gLocalConnection->database();
    std::map<int, QString> kinds;  // by 主科目の順番
    {
        const std::map<int, int> orders = accountOrders(path);
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
        while (q.next()) kinds[orders.at(vb::CLng(q.value(0)))] = vb::CStr(q.value(1));
    }
    jet::Query accounts = local.query(u"SELECT DISTINCT 主科目の順番 FROM T_帳面表示データ"_qs);
    int pairs = 0;
    while (accounts.next()) {
        const int order = vb::CLng(accounts.value(0));
        if (order == 433 || order == 514 || order == 750) continue;
        SCOPED_TRACE(order);
        const int sign = BooksGen::debitSign(kinds.at(order));
        jet::Query q = local.query(
            QStringLiteral("SELECT 相手主科目, 借方金額, 貸方金額, 残高, ID FROM T_帳面表示データ WHERE "
                           "主科目の順番 = %1 ORDER BY 順番")
                .arg(order));
        const auto num = [&](int c) {
            return q.value(c).isNull() ? int64_t(0) : int64_t(vb::CDbl(q.value(c)));
        };
        int64_t balance = 0, debit = 0, credit = 0;
        int onPage = 0, row = 0;
        bool last = false;
        const auto expectCarried = [&] {
            EXPECT_EQ(num(3), balance) << "the carried balance";
            EXPECT_EQ(num(1), debit) << "the carried debits";
            EXPECT_EQ(num(2), credit) << "the carried credits";
        };
        while (q.next()) {
            const QString text = q.value(0).isNull() ? QString() : vb::CStr(q.value(0));
            SCOPED_TRACE(row++);
            if (row == 1) {
                EXPECT_EQ(text, u"繰越"_qs);
                balance = num(3);
                continue;
            }
            if (text == u"次項へ繰越"_qs) {
                EXPECT_EQ(onPage, 27) << "rows on the page";
                expectCarried();
                last = true;
                ++pairs;
                continue;
            }
            if (text == u"前項より繰越"_qs) {
                EXPECT_TRUE(last);
                expectCarried();
                last = false, onPage = 0;
                continue;
            }
            ASSERT_FALSE(last) << "a row after the carried-out row: " << qPrintable(text);
            ++onPage;
            if (text.contains(u"月 計"_qs)) {
                debit = credit = 0;
                continue;
            }
            debit += num(1), credit += num(2);
            if (q.value(4).isNull() || q.value(3).isNull()) continue;
            balance += sign * (num(1) - num(2));
            EXPECT_EQ(num(3), balance) << "the running balance";
        }
        EXPECT_LE(onPage, 27);
    }
    EXPECT_GT(pairs, 0);
}

// The rows of a printed ledger page as the report laid them out, each inside the frame of its row:
// the counter account's text (its first line) and the balance's.
struct PrintedRow {
    QString counter, balance;
};
std::vector<PrintedRow> printedRows(const report::Page& page, int left) {
    std::vector<PrintedRow> rows;
    for (const report::PageBox& frame : page.boxes) {
        PrintedRow row;
        for (const report::PageText& text : page.texts) {
            if (!frame.rect.contains(text.rect.topLeft())) continue;
            // The boxes of 相手主科目 (at 1417, on the first line) and 残高 (at 8787).
            if (std::abs(text.rect.left() - (left + 1417)) <= 15 && text.rect.top() < frame.rect.top() + 200)
                row.counter = text.text;
            if (text.rect.left() >= left + 8700) row.balance = text.text;
        }
        rows.push_back(row);
    }
    return rows;
}

// Every account's ledger printed as 帳面印刷 prints it (its own margins, the top one 0) and written to
// PDF: page by page, the carried-in row (from page 2) holds the balance the page before carried out,
// the carried-out row (on every page but the last) the running balance of the last row before it
// that has one; each page holds one block of 29 rows (fewer on the last); the PDF's pages are the
// laid-out pages, each showing its carried rows and balances.
TEST_P(BooksInvariants, PrintedLedgerPdfCarriesTheRunningBalance) {
    testApp();
    gLocalConnection->database().execute(
        u"UPDATE T_印刷の設定 SET プリンタ名 = 'PDF' WHERE 文書名 = '帳面印刷'"_qs);
    プリンタ設定DataType settings;
    ASSERT_EQ(readDocumentPrinter(u"帳面印刷"_qs, settings), QString());
    settings.Topマージン = Report帳面::kTopMargin;
    ASSERT_EQ(runLedgers(), QString());
    sf帳面ページ割付全科目(3, vb::Variant::date(kStart), false, {});
    std::vector<int> orders;
    {
        jet::Query q = gLocalConnection->database().query(
            u"SELECT 主科目の順番 FROM T_帳面表示データ GROUP BY 主科目の順番 HAVING Count(*) > 1"_qs);
        while (q.next()) orders.push_back(vb::CLng(q.value(0)));
    }
    int carried = 0;
    for (const int order : orders) {
        if (order == 433 || order == 514 || order == 750) continue;
        SCOPED_TRACE(order);
        auto rows = std::make_shared<ado::Recordset>();
        rows->open(u"SELECT * FROM T_帳面表示データ WHERE 主科目の順番 = %1 ORDER BY 順番"_qs.arg(order),
                   gLocalConnection);
        Report帳面 report;
        report.set科目名(QString::number(order));
        prepareReport(report, *rows, settings);
        const report::Document& document = report.document();
        // The PDF of the ledgers that go on to another page (one page carries nothing).
        if (document.pages.size() < 2) continue;
        const QString file = QDir(folder.path()).filePath(u"ledger%1.pdf"_qs.arg(order));
        report.exportPdf(file);
        const PdfText pdf = PdfText::read(file);
        ASSERT_EQ(size_t(pdf.pageCount), document.pages.size());
        QString running, carriedOut;
        for (size_t p = 0; p < document.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const std::vector<PrintedRow> page = printedRows(document.pages[p], report.leftMargin);
            const bool last = p + 1 == document.pages.size();
            ASSERT_FALSE(page.empty());
            if (last)
                EXPECT_LE(page.size(), 29u);
            else
                EXPECT_EQ(page.size(), 29u) << "one block of rows";
            EXPECT_EQ(pdf.pages[int(p)].contains(u"前項より繰越"_qs), p > 0);
            EXPECT_EQ(pdf.pages[int(p)].contains(u"次項へ繰越"_qs), !last);
            for (size_t r = 0; r < page.size(); ++r) {
                const PrintedRow& row = page[r];
                if (row.counter == u"前項より繰越"_qs) {
                    EXPECT_EQ(r, 0u) << "the carried-in row first";
                    EXPECT_EQ(row.balance, carriedOut);
                } else if (row.counter == u"次項へ繰越"_qs) {
                    EXPECT_EQ(r + 1, page.size()) << "the carried-out row last";
                    EXPECT_EQ(row.balance, running) << "the running balance before it";
                    EXPECT_TRUE(pdf.rawPages[int(p)].contains(row.balance));
                    carriedOut = row.balance;
                    ++carried;
                    continue;
                }
                if (!row.balance.isEmpty()) running = row.balance;
            }
            if (p > 0) {
                EXPECT_EQ(page.front().counter, u"前項より繰越"_qs);
            }
            if (!last) {
                EXPECT_EQ(page.back().counter, u"次項へ繰越"_qs);
            }
        }
    }
    EXPECT_GT(carried, 0);
}

// The trial-balance screen's text output (データ) against the screen: the rows of its sheets (balance
// sheet, income statement, manufacturing cost) in order, blank rows left out, are the lines of the
// tab-separated file — code, account and sub-account names and the five amounts, the grid's
// formatted figures read as numbers — and the year's movement of every account is the lines' sum.
TEST_P(BooksInvariants, TrialBalanceTextOutputIsTheScreensFigures) {
    forms::ScriptedServices services;
    openScreens();
    udt試算表条件 = {};
    open試算表問い合わせ();
    frm試算表問い合わせ* inquiry = gfrm試算表問い合わせ();
    ASSERT_NE(inquiry, nullptr);
    QApplication::processEvents();
    QTest::mouseClick(inquiry->button(frm試算表問い合わせ::k表示), Qt::LeftButton);
    QApplication::processEvents();
    frm試算表* result = inquiry->result();
    ASSERT_NE(result, nullptr) << (services.prompts().empty() ? std::string()
                                                              : services.prompts().back().toStdString());
    result->activateWindow();
    QApplication::processEvents();
    QStringList shown;  // the rows of the sheets as lines of the file would read them
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    std::map<QString, int64_t> moved;  // debit less credit by code, from the screen
    for (int sheet = 0; sheet < 3; ++sheet) {
        forms::FlexGrid* g = result->grid(sheet);
        if (g->isHidden()) continue;  // a sheet the company has not
        for (int r = 1; r < g->rows(); ++r) {
            if (g->textMatrix(r, 1).isEmpty() && g->textMatrix(r, 7).isEmpty()) continue;  // a blank row
            QStringList cells = {g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2)};
            for (int c = 3; c <= 7; ++c) cells << QString::number(number(g->textMatrix(r, c)));
            shown << cells.join(u'\t');
            if (!g->textMatrix(r, 0).isEmpty() && g->textMatrix(r, 2).isEmpty())
                moved[g->textMatrix(r, 0)] = number(g->textMatrix(r, 4)) - number(g->textMatrix(r, 5));
        }
    }
    QTest::mouseClick(result->button(frm試算表::kデータ), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(result->viewer(), nullptr);
    expectTrialBalanceWrittenAsShown(result->viewer(), shown);
    // The screen's movements are the lines', without tax as the screen opens (the tax accounts
    // gather the sides' taxes there).
    const auto sums = handSums(kStart, kStart.addYears(1).addDays(-1), false);
    for (const auto& [key, s] : sums) {
        const QString code = QString::number(key.second);
        if (!moved.contains(code) || key.second == 166 || key.second == 310) continue;
        EXPECT_EQ(moved[code], s.debitNet - s.creditNet) << key.second;
    }
    EXPECT_GT(moved.size(), 20u);
    closeScreens();
}

// The counter-account table's text output (データ) against its screen, for 現金 and 売上高 over the
// year: each grid row (department, account, the four amounts as the grid formats them) is a line of
// the file, in order, and the rows add up to the account's own totals worked out from the lines.
TEST_P(BooksInvariants, CounterTableTextOutputIsTheScreensFigures) {
    forms::ScriptedServices services;
    openScreens();
    const auto sums = handSums(kStart, kStart.addYears(1).addDays(-1), false);
    screen.from = kStart;
    screen.to = kStart.addYears(1).addDays(-1);
    const std::map<int, int> orders = accountOrders(path);
    for (const int account : {1, 67}) {
        const int order = orders.at(account);
        SCOPED_TRACE(order);
        screen.主科目_ = {order};
        ASSERT_EQ(run(), QString());
        frm相手科目集計表* result = frm相手科目集計表::shared();
        result->set部門(engine.部門あり ? std::optional(engine.col部門) : std::nullopt);
        result->setWhere句(engine.Where句);
        result->setArry諸口伝票ID(engine.Arry諸口伝票ID);
        result->showForm();
        QApplication::processEvents();
        forms::FlexGrid* g = result->grid();
        const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
        std::vector<QStringList> shown;
        std::array<int64_t, 4> total{};
        for (int r = 1; r < g->rows(); ++r) {
            QStringList cells = {g->textMatrix(r, 2), g->textMatrix(r, 3)};
            for (int c = 4; c <= 7; ++c) {
                cells << QString::number(number(g->textMatrix(r, c)));
                total[size_t(c - 4)] += number(g->textMatrix(r, c));
            }
            cells << g->textMatrix(r, 0) << g->textMatrix(r, 1);
            shown.push_back(cells);
        }
        const Sums& s = sums.at({0, order});
        EXPECT_EQ(total, (std::array<int64_t, 4>{s.debit, s.debitNet, s.credit, s.creditNet}));
        QTest::mouseClick(result->button(1), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(result->viewer(), nullptr);
        std::vector<QStringList> written = writtenLines(result->viewer());
        for (QStringList& fields : written) {
            while (fields.size() > 8) fields.removeLast();  // the tab of a Null last field
            for (int c = 2; c <= 5 && c < fields.size(); ++c)
                fields[c] = QString::number(int64_t(std::llround(fields[c].toDouble())));
        }
        EXPECT_EQ(written, shown);
        closeScreens();
    }
}

// The trial-balance screen as the month-stepped run sees it: the record of the year, every account.
class SteppedScreen : public I試算表推移Host, public I試算表Host {
public:
    // A range of department orders, or none (Null) for the whole company.
    SteppedScreen(QDate start, int16_t kind, vb::Variant from, vb::Variant to)
        : start_(start), kind_(kind), from_(std::move(from)), to_(std::move(to)) {}
    bool sf条件チェック() override {
        udt試算表条件 = TrialBalanceTest::record(8, start_, start_.addYears(1).addDays(-1));
        udt試算表条件.部門From = from_;
        udt試算表条件.部門To = to_;
        return true;
    }
    int16_t 仕訳期間を選択する() const override { return 2; }
    int16_t 金額が０の科目も表示() const override { return 1; }
    int16_t 選択() const override { return 1; }
    int16_t 推移表() const override { return kind_; }
    void setLabel推移(const QString&) override {}
    void openProgress() override {}
    void setProgress(const QString&, float) override {}
    void closeProgress() override {}
    int16_t レート変換する() const override { return 2; }
    bool 集計中断() const override { return false; }

private:
    QDate start_;
    int16_t kind_;
    vb::Variant from_, to_;
};

// The month-stepped trial balance, 発生 and 残高, company-wide and (with departments) per department:
// each month's column holds, for every account, the month's movement (debit less credit for a '借'
// account, credit less debit for a '貸' one) of the lines, and the balance-sheet accounts' balance at
// its end as the trial balance shows it; the twelve movements add up to the year's.
TEST_P(BooksInvariants, SteppedTrialBalanceMonthsAreTheLines) {
    const std::map<int, int> orders = accountOrders(path);
    std::map<int, QString> kinds;  // by 主科目の順番
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
        while (q.next()) kinds[orders.at(vb::CLng(q.value(0)))] = vb::CStr(q.value(1));
    }
    g集計中断 = 0;
    for (const bool byDepartment : {false, true}) {
        if (byDepartment && options.departments == 0) continue;
        SCOPED_TRACE(byDepartment);
        using Key = std::pair<int, int>;  // (部門の順番 or 0, 主科目の順番)
        std::map<Key, int64_t> balance;
        for (const auto& [id, order] : orders)
            for (int d = options.departments > 0 ? 1 : 0; d <= options.departments; ++d)
                balance[{byDepartment ? BooksGen::departmentOrder(d) : 0, order}] +=
                    BooksGen::openingBalance(id, d);
        std::vector<std::map<Key, int64_t>> movement(12);  // debit less credit
        for (const BooksSide& s : sides)
            movement[size_t((s.date.year() - kStart.year()) * 12 + s.date.month() - kStart.month())]
                    [{byDepartment ? BooksGen::departmentOrder(s.department) : 0, orders.at(s.account)}] +=
                s.debit ? s.gross : -s.gross;
        const vb::Variant from = byDepartment ? vb::Variant(1) : vb::Variant::null();
        const vb::Variant to =
            byDepartment ? vb::Variant(BooksGen::departmentOrder(options.departments)) : vb::Variant::null();
        for (const int16_t kind : {1, 2}) {
            SCOPED_TRACE(kind);
            SteppedScreen host(kStart, kind, from, to);
            CB伝票検索 engine;
            engine.setTrialBalanceHost(&host);
            C試算表推移データ stepped(host, engine);
            ASSERT_EQ(stepped.sf推移データ作成(), QString());
            std::map<Key, int64_t> running = balance, year;
            for (int m = 0; m < 12; ++m) {
                const QString label = stepped.period(m).label;
                SCOPED_TRACE(label.toStdString());
                for (const auto& [key, moved] : movement[size_t(m)])
                    running[key] += BooksGen::debitSign(kinds.at(key.second)) * moved;
                jet::Query q = gLocalConnection->database().query(
                    QStringLiteral(
                        "SELECT 部門の順番, 主科目の順番, [%1] FROM %2 WHERE 主科目の順番 < 10000 AND "
                        "(副科目のコード Is Null OR 副科目のコード = 0) AND (貸借区分 Is Null OR "
                        "貸借区分 <> '空白')")
                        .arg(label, C試算表推移データ::kTable));
                int compared = 0;
                while (q.next()) {
                    const Key key{q.value(0).isNull() ? 0 : vb::CLng(q.value(0)), vb::CLng(q.value(1))};
                    // Computed rows: 当期未処分利益, 当期製品製造原価.
                    if (key.second == 433 || key.second == 514) continue;
                    SCOPED_TRACE(key.first);
                    const int64_t shown = q.value(2).isNull() ? 0 : int64_t(vb::CDbl(q.value(2)));
                    const auto it = movement[size_t(m)].find(key);
                    const int64_t moved = it == movement[size_t(m)].end() ? 0 : it->second;
                    const QString& kindOf = kinds.at(key.second);
                    if (kind == 1) {
                        EXPECT_EQ(shown, kindOf.startsWith(u'借') ? moved : -moved) << key.second;
                        year[key] += shown;
                    } else if (key.second < 500) {
                        EXPECT_EQ(shown, shownBalance(kindOf, running[key])) << key.second;
                    }
                    ++compared;
                }
                EXPECT_GT(compared, 20);
            }
            if (kind != 1) continue;
            auto r = record(4, kStart, kStart.addYears(1).addDays(-1));
            r.部門From = from, r.部門To = to;
            ASSERT_EQ(run(r), QString());
            for (const auto& [key, c] : cells()) {
                const auto& [d, order, sub] = key;
                if (order >= 10000 || !sub.isNull() || order == 433 || order == 514) continue;
                EXPECT_EQ(int64_t(c.当月残高), (year[{d, order}])) << "the year of " << order << " in " << d;
            }
        }
    }
}

// The transition inquiry's choices without its screen: company-wide or a department group, main
// accounts, months, tax included.
class TransitionScreen : public I推移問い合わせ {
public:
    // The departments (T_部門 IDs) of a group, or none for the whole company.
    TransitionScreen(std::vector<int32_t> accounts, std::optional<std::vector<int32_t>> group)
        : accounts_(std::move(accounts)), group_(std::move(group)) {}
    int16_t 集計対象() const override { return group_ ? 3 : 1; }
    int16_t 主科目副科目() const override { return 1; }
    int16_t 期間ごとに集計する() const override { return 2; }
    int16_t 税処理() const override { return 2; }
    std::vector<int32_t> 選択部門() const override { return {}; }
    std::vector<int32_t> 選択主科目() const override { return accounts_; }
    std::vector<int32_t> 選択副科目() const override { return {}; }
    std::optional<std::vector<int32_t>> 部門IDリスト() const override { return group_; }
    void SetProgressMax(int32_t) override {}
    void SetProgressValue(int32_t) override {}

private:
    std::vector<int32_t> accounts_;
    std::optional<std::vector<int32_t>> group_;
};

// The transition tables of the balance-sheet accounts on lines: per month the movement (in the
// meaning of the account's 貸借区分) and the running balance from the opening balance are the lines'
// sums, the months add up to the year; the debit-credit table holds each month's debits, credits
// and the balances before and after it.
TEST_P(BooksInvariants, TransitionTablesAreTheLinesMonthByMonth) {
    std::vector<int32_t> group;  // the folder 店舗: departments 2 and on
    for (int d = 2; d <= options.departments; ++d) group.push_back(d);
    expectTransitions(std::nullopt);
    if (!group.empty()) expectTransitions(group);
}

void BooksInvariants::expectTransitions(const std::optional<std::vector<int32_t>>& group) {
    SCOPED_TRACE(group ? "the group" : "the company");
    const auto taken = [&](int department) {
        return !group || std::find(group->begin(), group->end(), department) != group->end();
    };
    const std::map<int, int> orders = accountOrders(path);
    std::map<int, QString> kinds;  // by 主科目の順番
    std::map<int, int64_t> opening;
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
        while (q.next()) {
            const int id = vb::CLng(q.value(0));
            kinds[orders.at(id)] = vb::CStr(q.value(1));
            for (int d = options.departments > 0 ? 1 : 0; d <= options.departments; ++d)
                if (taken(d)) opening[orders.at(id)] += BooksGen::openingBalance(id, d);
        }
    }
    std::map<int, std::array<Sums, 12>> months;  // by 主科目の順番
    for (const BooksSide& s : sides)
        if (orders.at(s.account) < 500 && taken(s.department))
            months[orders.at(s.account)]
                  [size_t((s.date.year() - kStart.year()) * 12 + s.date.month() - kStart.month())]
                      .add(s);
    std::vector<int32_t> chosen;
    for (const auto& [order, m] : months) chosen.push_back(order);
    TransitionScreen screen(chosen, group);
    C推移表作成 run(screen);
    int16_t sub = 0;
    ASSERT_EQ(run.sf推移データ作成(sub), QString());
    ASSERT_EQ(run.sf推移貸借データ作成(sub), QString());
    jet::Database& local = gLocalConnection->database();
    for (const auto& [order, m] : months) {
        SCOPED_TRACE(order);
        const int sign = BooksGen::debitSign(kinds.at(order));
        int64_t balance = opening[order], year = 0;
        for (int i = 0; i < 12; ++i) {
            const QString name = run.推移期間表[i].名前;
            SCOPED_TRACE(name.toStdString());
            const Sums& s = m[size_t(i)];
            const int64_t moved = sign * (s.debit - s.credit), before = balance;
            balance += moved, year += moved;
            jet::Query q = local.query(
                QStringLiteral("SELECT Type, [%1] FROM T_推移表 WHERE コード = %2").arg(name).arg(order));
            int found = 0;
            while (q.next()) {
                const int64_t v = q.value(1).isNull() ? 0 : int64_t(vb::CDbl(q.value(1)));
                EXPECT_EQ(v, vb::CLng(q.value(0)) == 1 ? moved : balance) << "Type " << vb::CLng(q.value(0));
                ++found;
            }
            EXPECT_EQ(found, 2);
            jet::Query t = local.query(
                QStringLiteral("SELECT 借方金額, 貸方金額, 前月残高, 当月残高 FROM T_推移表貸借 WHERE "
                               "主科目の順番 = %1 AND 年月 = '%2'")
                    .arg(order)
                    .arg(name));
            ASSERT_TRUE(t.next());
            const auto num = [&](int c) {
                return t.value(c).isNull() ? int64_t(0) : int64_t(vb::CDbl(t.value(c)));
            };
            EXPECT_EQ(num(0), s.debit);
            EXPECT_EQ(num(1), s.credit);
            EXPECT_EQ(num(2), before);
            EXPECT_EQ(num(3), balance);
        }
        jet::Query q = local.query(
            QStringLiteral("SELECT 合計金額 FROM T_推移表 WHERE Type = 1 AND コード = %1").arg(order));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(int64_t(vb::CDbl(q.value(0))), year) << "the months add up to the year";
    }
}

// The transition table's text output (データ) against its screen, company-wide over the year's
// months, tax included: each grid row (code, account, 発生 or 残高, the months and 合計 as the grid
// formats them) is a line of the file, in order; every account's 合計 of its movements is the year's
// movement of its lines, in the meaning of its 貸借区分.
TEST_P(BooksInvariants, TransitionTextOutputIsTheScreensFigures) {
    forms::ScriptedServices services;
    openScreens();
    const std::map<int, int> orders = accountOrders(path);
    std::map<int, QString> kinds;  // by 主科目の順番
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
        while (q.next()) kinds[orders.at(vb::CLng(q.value(0)))] = vb::CStr(q.value(1));
    }
    std::map<int, int64_t> year;  // movement by 主科目の順番, debit less credit
    for (const BooksSide& s : sides) year[orders.at(s.account)] += s.debit ? s.gross : -s.gross;
    std::vector<int32_t> chosen;
    for (const auto& [order, moved] : year)
        if (order < 500) chosen.push_back(order);
    TransitionScreen inquiry(chosen, std::nullopt);
    C推移表作成 run(inquiry);
    int16_t sub = 0;
    ASSERT_EQ(run.sf推移データ作成(sub), QString());
    vb::Array periods({{0, 14}, {0, 1}});
    for (int i = 0; i < 12; ++i) periods(i, 0) = run.推移期間表[i].名前;
    auto* screen = new frm推移表;
    screen->setDestroyOnUnload(true);
    screen->set税(u"税込"_qs);
    screen->showForm();
    screen->set月の推移(vb::Variant(periods));
    screen->setタイプ(1);
    screen->setタイトル(u"推移表"_qs);
    QApplication::processEvents();
    forms::FlexGrid* g = screen->grid();
    const auto figure = [](const QString& text) {
        const QString bare = QString(text).remove(u',');
        return bare.isEmpty() ? u"0"_qs : QString::number(int64_t(std::llround(bare.toDouble())));
    };
    std::vector<QStringList> shown;
    int compared = 0;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells = {g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2)};
        // The named periods' columns (of 15) and 合計金額.
        for (int c = 3; c <= 18; ++c)
            if (c == 18 || !g->textMatrix(0, c).isEmpty()) cells << figure(g->textMatrix(r, c));
        shown.push_back(cells);
        const int order = cells[0].toInt();
        if (cells[2] != u"発生"_qs || !year.contains(order)) continue;
        const int64_t moved = BooksGen::debitSign(kinds.at(order)) * year[order];
        EXPECT_EQ(cells.last(), QString::number(moved)) << "合計 of " << order;
        ++compared;
    }
    EXPECT_EQ(compared, int(chosen.size()));
    QTest::mouseClick(screen->button(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(screen->viewer(), nullptr);
    std::vector<QStringList> written = writtenLines(screen->viewer());
    for (QStringList& fields : written) {
        while (fields.size() > 16) fields.removeLast();
        for (int c = 3; c < fields.size(); ++c) fields[c] = figure(fields[c]);
    }
    EXPECT_EQ(written, shown);
    closeScreens();
}

// The sub-account summary (副科目集計表) of one main account over a range of dates, company-wide or
// per department (the range of every department's order), tax included or excluded, into
// T_副科目集計表.
QString runSubAccountSummary(QDate from, QDate to, int order, int16_t net, int departments) {
    g副科目集計表テーブル名.clear(), g副科目集計表仕訳データテーブル名.clear();
    検索条件DataType r = TrialBalanceTest::record(5, from, to, net);
    r.主科目From = order, r.主科目To = order;
    if (departments > 0) r.部門From = 1, r.部門To = BooksGen::departmentOrder(departments);
    udt副科目集計条件 = r;
    CB伝票検索 engine;
    engine.条件データ(4);
    return engine.sfデータ作成();
}

// The figures of a summary row worked out from the opening balances and the sides in the meaning of
// the account: the balance before the period, the period's debits and credits, their difference and
// the balance at its end.
struct SummaryFigures {
    int64_t before = 0, debit = 0, credit = 0;
    int sign = 1;  // +1 where a debit raises the balance
    Cell cell() const {
        const int64_t moved = sign * (debit - credit);
        return {double(before), double(debit), double(credit), double(moved), double(before + moved)};
    }
};

// Every sub-account row of the summary holds the sub-account's opening balance and lines (前月残高 the
// balance before the period, 借方 and 貸方 the period's sums, 当月残高 their difference in the meaning
// of the account, 残高 the balance at its end), and the main account's total row holds the main
// account's own figures, worked out from its lines whatever sub-account they name: the sub-accounts
// add up to their main account, tax included and excluded, company-wide and per department, over the
// year and over a quarter that brings earlier lines in.
TEST_P(BooksInvariants, SubAccountSummariesAddUpToTheirMainAccounts) {
    const std::map<int, int> orders = accountOrders(path);
    const QDate end = kStart.addYears(1).addDays(-1);
    const QDate quarter = kStart.addMonths(3), quarterEnd = quarter.addMonths(3).addDays(-1);
    std::map<int, std::map<int, int>> codeOf;  // コード by 主科目ID and 副科目ID
    std::map<int, QString> kinds;
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 副科目ID, コード FROM T_副科目"_qs);
        while (q.next()) codeOf[vb::CLng(q.value(0))][vb::CLng(q.value(1))] = vb::CLng(q.value(2));
        jet::Query k = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
        while (k.next()) kinds[vb::CLng(k.value(0))] = vb::CStr(k.value(1));
    }
    const auto code = [](int order, int sub) {
        return QStringLiteral("%1%2").arg(order, 4, 10, QChar(u'0')).arg(sub, 4, 10, QChar(u'0'));
    };
    int compared = 0;
    for (const int account : BooksGen::accountsWithSubs()) {
        const int order = orders.at(account), sign = BooksGen::debitSign(kinds.at(account));
        for (const auto& [from, to] : {std::pair{kStart, end}, std::pair{quarter, quarterEnd}})
            for (const int16_t net : {0, 1}) {
                SCOPED_TRACE(order);
                SCOPED_TRACE(from.toString(u"yyyy/MM/dd").toStdString());
                SCOPED_TRACE(net);
                // By (部門の順番 or 0, 主副コード): the sub-accounts' rows and the main account's total.
                std::map<std::pair<int, QString>, SummaryFigures> expected;
                const auto figures = [&](int department, const QString& key) -> SummaryFigures& {
                    SummaryFigures& f = expected[{department, key}];
                    f.sign = sign;
                    return f;
                };
                for (int d = 1; d <= options.departments; ++d) {
                    const int at = BooksGen::departmentOrder(d);
                    figures(at, code(order, 9999)).before += BooksGen::openingBalance(account, d);
                    for (const auto& [id, c] : codeOf[account])
                        figures(at, code(order, c)).before += BooksGen::subOpeningBalance(id, d);
                }
                if (options.departments == 0) {
                    figures(0, code(order, 9999)).before += BooksGen::openingBalance(account, 0);
                    for (const auto& [id, c] : codeOf[account])
                        figures(0, code(order, c)).before += BooksGen::subOpeningBalance(id, 0);
                }
                for (const BooksSide& s : sides) {
                    if (s.account != account || s.date > to) continue;
                    const int at = options.departments == 0 ? 0 : BooksGen::departmentOrder(s.department);
                    const int64_t amount = net == 1 ? s.net : s.gross;
                    for (const QString& key : {code(order, 9999), code(order, s.subCode)}) {
                        SummaryFigures& f = figures(at, key);
                        if (s.date < from)
                            f.before += sign * (s.debit ? amount : -amount);
                        else
                            (s.debit ? f.debit : f.credit) += amount;
                    }
                }
                ASSERT_EQ(runSubAccountSummary(from, to, order, net, options.departments), QString());
                std::map<std::pair<int, QString>, Cell> found;
                for (const auto& [key, c] : cells(u"T_副科目集計表"_qs)) {
                    const auto& [department, rowOrder, subCode] = key;
                    found[{department, subCode}] = c;
                }
                // A sub-account of no figures in a department may be left out.
                for (const auto& [key, f] : expected) {
                    SCOPED_TRACE(key.first);
                    SCOPED_TRACE(key.second.toStdString());
                    const auto it = found.find(key);
                    EXPECT_EQ(it == found.end() ? Cell{} : it->second, f.cell());
                    ++compared;
                }
                for (const auto& [key, c] : found)
                    EXPECT_TRUE(expected.contains(key)) << key.first << " " << qPrintable(key.second);
            }
    }
    EXPECT_GT(compared, 0);
}

// The sub-account summary's screen against its text output (データ), company-wide over the year, tax
// included, for each account with sub-accounts: each grid row (No, main account, code, sub-account
// and the five amounts as the grid formats them) is a line of the file, in order; on the screen the
// sub-accounts' rows add up to the main account's total row, and that row is the main account's
// movement worked out from its lines.
TEST_P(BooksInvariants, SubAccountSummaryTextOutputIsTheScreensFigures) {
    forms::ScriptedServices services;
    openScreens();
    const std::map<int, int> orders = accountOrders(path);
    const auto sums = handSums(kStart, kStart.addYears(1).addDays(-1), false);
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    for (const int account : BooksGen::accountsWithSubs()) {
        const int order = orders.at(account);
        SCOPED_TRACE(order);
        ASSERT_EQ(runSubAccountSummary(kStart, kStart.addYears(1).addDays(-1), order, 0, 0), QString());
        auto* summary = new frm副科目集計表;
        summary->setDestroyOnUnload(true);
        summary->set税(u"税込"_qs);
        summary->showForm();
        QApplication::processEvents();
        forms::FlexGrid* g = summary->grid();
        screenshot::save(*summary, u"副科目集計表_%1_%2"_qs.arg(GetParam().name).arg(order));
        std::vector<QStringList> shown;
        std::array<int64_t, 5> subs{}, total{};
        int subRows = 0;
        for (int r = 1; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c <= 3; ++c) cells << g->textMatrix(r, c);
            std::array<int64_t, 5> amounts{};
            for (int c = 4; c <= 8; ++c) {
                amounts[size_t(c - 4)] = number(g->textMatrix(r, c));
                cells << QString::number(amounts[size_t(c - 4)]);
            }
            shown.push_back(cells);
            std::array<int64_t, 5>& into = cells[0].isEmpty() ? total : subs;
            if (!cells[0].isEmpty()) ++subRows;
            for (size_t i = 0; i < 5; ++i) into[i] += amounts[i];
        }
        EXPECT_GE(subRows, 2);
        EXPECT_EQ(subs, total) << "the sub-accounts add up to the main account";
        const Sums& s = sums.at({0, order});
        EXPECT_EQ(total[1], s.debit);
        EXPECT_EQ(total[2], s.credit);
        QTest::mouseClick(summary->button(frm副科目集計表::kデータ), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(summary->viewer(), nullptr);
        std::vector<QStringList> written = writtenLines(summary->viewer());
        for (QStringList& fields : written) {
            while (fields.size() > 9) fields.removeLast();  // the tab of a Null last field
            for (int c = 4; c < fields.size(); ++c)
                fields[c] =
                    QString::number(fields[c].isEmpty() ? 0 : int64_t(std::llround(fields[c].toDouble())));
        }
        EXPECT_EQ(written, shown);
        closeScreens();
        openScreens();
    }
    closeScreens();
}

// The journal (仕訳帳) of a search of the whole year, both sides, and its text output (データ): each
// line of the file is a live line of a live slip as the generator wrote it, in slip and line order —
// the slip, the date, and of each side the department, the main account and the sub-account (codes
// and names), the amount, the tax inside it, the tax handling, the tax category's code and the
// business kind; a side left empty has no account and no amount — and the columns' totals are the
// sides' sums.
TEST_P(BooksInvariants, JournalTextOutputIsTheSlipsLines) {
    forms::ScriptedServices services;
    openScreens();
    std::map<int, QString> mainNames, subNames;  // by 主科目ID, 副科目ID
    std::map<int, int> categoryCodes;            // コード by 税区分ID
    const std::map<int, int> orders = accountOrders(path);
    {
        jet::Database db = jet::Database::open(path);
        jet::Query m = db.query(u"SELECT 主科目ID, 主科目名 FROM T_主科目"_qs);
        while (m.next()) mainNames[vb::CLng(m.value(0))] = vb::CStr(m.value(1));
        jet::Query n = db.query(u"SELECT 副科目ID, 副科目名 FROM T_副科目"_qs);
        while (n.next()) subNames[vb::CLng(n.value(0))] = vb::CStr(n.value(1));
        jet::Query c = db.query(u"SELECT ID, コード FROM T_税区分"_qs);
        while (c.next()) categoryCodes[vb::CLng(c.value(0))] = vb::CLng(c.value(1));
    }
    // The lines by (slip, place in the slip): the debit side's fields and the credit side's.
    std::map<std::pair<int, int>, std::array<QStringList, 2>> lines;
    std::map<std::pair<int, int>, QDate> dates;
    const auto amount = [](int64_t a) { return a == 0 ? QString() : QString::number(a); };
    int64_t debit = 0, credit = 0, debitTax = 0, creditTax = 0;
    for (const BooksSide& s : sides) {
        const QString department =
            options.departments == 0 ? QString() : QString::number(BooksGen::departmentOrder(s.department));
        lines[{s.slip, s.line}][s.debit ? 0 : 1] = {department,
                                                    QString::number(orders.at(s.account)),
                                                    mainNames.at(s.account),
                                                    s.sub == 0 ? QString() : QString::number(s.subCode),
                                                    s.sub == 0 ? QString() : subNames.at(s.sub),
                                                    QString::number(s.gross),
                                                    amount(s.tax),
                                                    u"3"_qs,
                                                    QString::number(categoryCodes.at(s.category)),
                                                    QString::number(s.kind)};
        dates[{s.slip, s.line}] = s.date;
        (s.debit ? debit : credit) += s.gross;
        (s.debit ? debitTax : creditTax) += s.tax;
    }
    udt伝票検索条件 = {};
    udt伝票検索条件.出力種別 = 1;
    udt伝票検索条件.日付From = vb::Variant::date(kStart);
    udt伝票検索条件.日付To = vb::Variant::date(kStart.addYears(1).addDays(-1));
    udt伝票検索条件.貸借選択 = 1;
    {
        CB伝票検索 engine;
        engine.条件データ(1);
        ASSERT_EQ(engine.sfデータ作成(), QString());
    }
    g仕訳帳呼出元 = 1;
    auto* journal = new frm仕訳帳;
    journal->setDestroyOnUnload(true);
    journal->set仕訳帳条件データ(1);
    journal->showForm();
    QApplication::processEvents();
    QTest::mouseClick(journal->button(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(journal->viewer(), nullptr);
    const std::vector<QStringList> written = writtenLines(journal->viewer());
    ASSERT_EQ(written.size(), lines.size());
    const auto number = [](const QString& text) {
        return text.isEmpty() ? 0 : int64_t(std::llround(text.toDouble()));
    };
    std::array<int64_t, 4> totals{};
    auto expected = lines.begin();
    for (const QStringList& fields : written) {
        const auto& [key, sideFields] = *expected++;
        SCOPED_TRACE(fields.join(u'|').toStdString());
        ASSERT_GE(fields.size(), 25);
        EXPECT_EQ(fields[0], QString::number(key.first)) << "the slip";
        EXPECT_EQ(fields[1], QString::number(key.second + 1)) << "the line";
        EXPECT_EQ(fields[2], dates.at(key).toString(u"yyyy/MM/dd")) << "the date";
        for (int side = 0; side < 2; ++side) {
            const int at = side == 0 ? 3 : 14;
            QStringList shown = fields.mid(at, 11);
            shown.removeAt(1);  // the department's name
            if (options.departments == 0) shown[0] = QString();
            if (sideFields[size_t(side)].isEmpty()) {
                EXPECT_EQ(shown[1], QString()) << "an empty side has no account";
                EXPECT_EQ(number(shown[5]), 0) << "an empty side has no amount";
            } else {
                EXPECT_EQ(shown, sideFields[size_t(side)]) << (side == 0 ? "debit" : "credit");
            }
        }
        totals[0] += number(fields[9]), totals[1] += number(fields[10]);
        totals[2] += number(fields[20]), totals[3] += number(fields[21]);
    }
    EXPECT_EQ(totals, (std::array<int64_t, 4>{debit, debitTax, credit, creditTax})) << "the columns' totals";
    closeScreens();
}

// The deposit transition's conditions without its screen: the period and a main account as a whole
// or the sub-accounts picked of it.
class DepositConditions : public I預金推移Host {
public:
    DepositConditions(QDate from, QDate to, int order, std::vector<選択副科目> picked = {})
        : from_(from), to_(to), order_(order), picked_(std::move(picked)) {}
    QString 日付から() const override { return from_.toString(u"yyyy/MM/dd"); }
    QString 日付まで() const override { return to_.toString(u"yyyy/MM/dd"); }
    QString 主科目() const override { return QString::number(order_); }
    QString 副科目() const override {
        return picked_.empty() ? QString() : QString::number(picked_.front().code);
    }
    QString 副科目表示リスト() const override { return QString(); }
    QString 主科目名() const override { return QString::number(order_); }
    std::vector<選択副科目> df選択副科目取得() override { return picked_; }
    void setProgressMaximum(int32_t) override {}
    void setProgressValue(int32_t) override {}

private:
    QDate from_, to_;
    int order_;
    std::vector<選択副科目> picked_;
};

// The deposit balance transition (預金残高推移表) of the year as its screen shows it and as its text
// output (データ) writes it, for 現金 and 普通預金 as a whole and for the sub-accounts of 普通預金
// and of 売掛金: each account's column starts (繰越金額) at its opening balance, its movements add
// up to its lines (money in less money out) and its balance column ends at its closing balance,
// each shown balance the one before it plus the row's movement; the file is the grid, cell by cell.
TEST_P(BooksInvariants, DepositBalanceTextOutputIsTheScreensFigures) {
    forms::ScriptedServices services;
    openScreens();
    const std::map<int, int> orders = accountOrders(path);
    std::map<int, std::vector<std::pair<int, int>>> subsOf;  // (副科目ID, コード) by 主科目ID
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 副科目ID, コード FROM T_副科目 ORDER BY コード"_qs);
        while (q.next())
            subsOf[vb::CLng(q.value(0))].emplace_back(vb::CLng(q.value(1)), vb::CLng(q.value(2)));
    }
    const QDate end = kStart.addYears(1).addDays(-1);
    const int first = options.departments > 0 ? 1 : 0;
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    for (const auto& [account, bySub] : {std::pair{1, false}, {4, false}, {4, true}, {8, true}}) {
        SCOPED_TRACE(account);
        SCOPED_TRACE(bySub);
        // Each column's account: (副科目ID or 0, opening balance, movement).
        std::vector<std::tuple<int, int64_t, int64_t>> columns;
        std::vector<選択副科目> picked;
        if (bySub) {
            for (const auto& [id, code] : subsOf.at(account)) {
                columns.emplace_back(id, 0, 0);
                picked.push_back({code, QString::number(code)});
            }
        } else {
            columns.emplace_back(0, 0, 0);
        }
        for (auto& [sub, opening, moved] : columns) {
            for (int d = first; d <= options.departments; ++d)
                opening +=
                    sub == 0 ? BooksGen::openingBalance(account, d) : BooksGen::subOpeningBalance(sub, d);
            for (const BooksSide& s : sides)
                if (s.account == account && (sub == 0 || s.sub == sub)) moved += s.debit ? s.gross : -s.gross;
        }
        DepositConditions host(kStart, end, orders.at(account), picked);
        CB伝票検索 engine;
        C預金推移データ run(host, engine);
        ASSERT_EQ(run.sf預金推移表データ作成(), QString());
        auto* screen = new frm預金残高推移表;
        screen->setDestroyOnUnload(true);
        screen->set残高(run.残高);
        screen->set科目数(run.科目数);
        screen->set科目名(run.科目名);
        screen->set期間(kStart, end);
        screen->showForm();
        QApplication::processEvents();
        forms::FlexGrid* g = screen->grid();
        screenshot::save(*screen,
                         u"預金残高推移表_%1_%2"_qs.arg(GetParam().name).arg(account * 10 + int(bySub)));
        ASSERT_EQ(g->cols(), 6 + 2 * int(columns.size()));
        for (size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& [sub, opening, moved] = columns[i];
            const int movement = 2 * int(i) + 6, balance = movement + 1;
            EXPECT_EQ(number(g->textMatrix(1, balance)), opening) << "繰越金額";
            int64_t running = opening, sum = 0;
            for (int r = 2; r < g->rows(); ++r) {
                if (g->textMatrix(r, movement).isEmpty()) continue;
                sum += number(g->textMatrix(r, movement));
                running += number(g->textMatrix(r, movement));
                EXPECT_EQ(number(g->textMatrix(r, balance)), running) << "row " << r;
            }
            EXPECT_EQ(sum, moved) << "the movements";
            EXPECT_EQ(running, opening + moved) << "the closing balance";
        }
        std::vector<QStringList> shown;
        for (int r = 0; r < g->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->cols(); ++c) cells << g->textMatrix(r, c);
            if (!QString(cells.join(QString())).isEmpty()) shown.push_back(cells);
        }
        QTest::mouseClick(screen->dataButton(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(screen->viewer(), nullptr);
        std::vector<QStringList> written = writtenLines(screen->viewer());
        for (QStringList& fields : written)
            if (fields.size() == g->cols() + 1 && fields.last().isEmpty())
                fields.removeLast();  // the tab after the last cell
        EXPECT_EQ(written, shown);
        closeScreens();
        openScreens();
    }
    closeScreens();
}

// The deposit transition of 現金 and 普通預金 month by month: each month starts at the balance the
// opening balances and the earlier lines give, and its movements (money in less money out) end it
// at the balance those and the month's lines give.
TEST_P(BooksInvariants, DepositTransitionsEndAtTheBalances) {
    const std::map<int, int> orders = accountOrders(path);
    for (const int account : {1, 4}) {
        SCOPED_TRACE(account);
        int64_t balance = 0;
        for (int d = options.departments > 0 ? 1 : 0; d <= options.departments; ++d)
            balance += BooksGen::openingBalance(account, d);
        for (int m = 0; m < 12; ++m) {
            SCOPED_TRACE(m);
            const QDate from = kStart.addMonths(m), to = from.addMonths(1).addDays(-1);
            int64_t moved = 0;
            for (const BooksSide& s : sides)
                if (s.account == account && s.date >= from && s.date <= to)
                    moved += s.debit ? s.gross : -s.gross;
            DepositConditions host(from, to, orders.at(account));
            CB伝票検索 engine;
            C預金推移データ run(host, engine);
            ASSERT_EQ(run.sf預金推移表データ作成(), QString());
            EXPECT_EQ(run.残高[1], vb::Currency::fromWhole(balance)) << "the month's start";
            jet::Query q = gLocalConnection->database().query(u"SELECT Sum(入出金1) FROM T_預金推移表"_qs);
            ASSERT_TRUE(q.next());
            const int64_t shown = q.value(0).isNull() ? 0 : int64_t(vb::CDbl(q.value(0)));
            EXPECT_EQ(shown, moved) << "the month's movements";
            balance += moved;
        }
    }
}

// The debit-credit transition (推移表貸借) of the balance-sheet accounts on lines, company-wide over
// the year's months, tax included, as its screen shows it and as its text output (データ) writes it:
// every grid row (month, the account on its first month, the balance before, the debits, the credits
// and the balance after, as the grid formats them) holds the lines' sums of the month and the running
// balance from the opening balance in the meaning of the account's 貸借区分; each line of the file is
// the grid row of its number, its account named on every month.
TEST_P(BooksInvariants, DebitCreditTransitionTextOutputIsTheScreensFigures) {
    forms::ScriptedServices services;
    openScreens();
    const std::map<int, int> orders = accountOrders(path);
    std::map<int, QString> kinds, names;  // by 主科目の順番
    std::map<int, int64_t> opening;
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分, 主科目名 FROM T_主科目"_qs);
        while (q.next()) {
            const int id = vb::CLng(q.value(0));
            kinds[orders.at(id)] = vb::CStr(q.value(1));
            names[orders.at(id)] = vb::CStr(q.value(2));
            for (int d = options.departments > 0 ? 1 : 0; d <= options.departments; ++d)
                opening[orders.at(id)] += BooksGen::openingBalance(id, d);
        }
    }
    std::map<int, std::array<Sums, 12>> months;  // by 主科目の順番
    for (const BooksSide& s : sides)
        if (orders.at(s.account) < 500)
            months[orders.at(s.account)]
                  [size_t((s.date.year() - kStart.year()) * 12 + s.date.month() - kStart.month())]
                      .add(s);
    std::vector<int32_t> chosen;
    for (const auto& [order, m] : months) chosen.push_back(order);
    TransitionScreen inquiry(chosen, std::nullopt);
    C推移表作成 run(inquiry);
    int16_t sub = 0;
    ASSERT_EQ(run.sf推移データ作成(sub), QString());
    ASSERT_EQ(run.sf推移貸借データ作成(sub), QString());
    vb::Array periods({{0, 14}, {0, 1}});
    std::map<QString, int> monthOf;
    for (int i = 0; i < 12; ++i) {
        periods(i, 0) = run.推移期間表[i].名前;
        monthOf[run.推移期間表[i].名前] = i;
    }
    auto* screen = new frm推移表;
    screen->setDestroyOnUnload(true);
    screen->setFuku(false);
    screen->showForm();
    screen->set月の推移(vb::Variant(periods));
    screen->set税(u"税込"_qs);
    screen->setタイトル(u"推移表貸借"_qs);
    QApplication::processEvents();
    ASSERT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();
    forms::FlexGrid* g = screen->grid();
    screenshot::save(*screen, u"推移表貸借_%1"_qs.arg(GetParam().name));
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    std::vector<QStringList> shown;  // the grid rows as the file's lines read them
    int account = 0;
    int64_t balance = 0;
    std::set<int> compared;
    for (int r = 1; r < g->rows(); ++r) {
        const QString month = g->textMatrix(r, 0);
        SCOPED_TRACE(month.toStdString());
        ASSERT_TRUE(monthOf.contains(month));
        if (!g->textMatrix(r, 1).isEmpty()) {
            EXPECT_EQ(monthOf.at(month), 0) << "an account named on its first month";
            account = g->textMatrix(r, 1).toInt();
            EXPECT_EQ(g->textMatrix(r, 2), names[account]);
            balance = opening[account];
            compared.insert(account);
        }
        SCOPED_TRACE(account);
        ASSERT_TRUE(months.contains(account));
        const Sums& s = months[account][size_t(monthOf.at(month))];
        const int64_t before = balance;
        balance += BooksGen::debitSign(kinds[account]) * (s.debit - s.credit);
        const std::array<int64_t, 4> figures = {number(g->textMatrix(r, 5)), number(g->textMatrix(r, 6)),
                                                number(g->textMatrix(r, 7)), number(g->textMatrix(r, 8))};
        EXPECT_EQ(figures, (std::array<int64_t, 4>{before, s.debit, s.credit, balance}));
        shown.push_back({QString::number(r), month, QString::number(account), names[account],
                         QString::number(figures[1]), QString::number(figures[2]),
                         QString::number(figures[0]), QString::number(figures[3])});
    }
    EXPECT_EQ(compared.size(), chosen.size());
    QTest::mouseClick(screen->button(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(screen->viewer(), nullptr);
    // NO, 年月, 主科目の順番, 主科目名, 副科目のコード, 副科目名, 借方金額, 貸方金額, 貸借, 前月残高,
    // 当月残高
    std::vector<QStringList> written;
    for (const QStringList& fields : writtenLines(screen->viewer())) {
        EXPECT_GE(fields.size(), 11);
        if (fields.size() < 11) continue;
        EXPECT_EQ(fields[4] + fields[5], QString()) << "no sub-account";
        const auto figure = [&](int c) {
            return QString::number(fields[c].isEmpty() ? 0 : int64_t(std::llround(fields[c].toDouble())));
        };
        written.push_back(
            {fields[0], fields[1], fields[2], fields[3], figure(6), figure(7), figure(9), figure(10)});
    }
    EXPECT_EQ(written, shown);
    closeScreens();
}

// The month-stepped trial balance (試算表の推移表) of the year, tax included and of the months'
// movements, as the trial-balance inquiry's 推移表 button opens it and as its text output (データ)
// writes it: every main account's month is the movement of its lines in the meaning of its 貸借区分,
// and the lines of the file (blank rows left out) are the grid's rows in order — code (empty on a
// total row), account and sub-account names and the months as the grid formats them.
TEST_P(BooksInvariants, SteppedTrialBalanceTextOutputIsTheScreensFigures) {
    forms::ScriptedServices services;
    openScreens();
    install試算表の推移表();
    const std::map<int, int> orders = accountOrders(path);
    std::map<int, QString> kinds;  // by 主科目の順番
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 主科目ID, 貸借区分 FROM T_主科目"_qs);
        while (q.next()) kinds[orders.at(vb::CLng(q.value(0)))] = vb::CStr(q.value(1));
    }
    std::map<int, std::array<int64_t, 12>> movement;  // debit less credit by 主科目の順番
    for (const BooksSide& s : sides)
        movement[orders.at(s.account)]
                [size_t((s.date.year() - kStart.year()) * 12 + s.date.month() - kStart.month())] +=
            s.debit ? s.gross : -s.gross;
    g集計中断 = 0;
    udt試算表条件 = {};
    open試算表問い合わせ();
    frm試算表問い合わせ* inquiry = gfrm試算表問い合わせ();
    ASSERT_NE(inquiry, nullptr);
    QApplication::processEvents();
    QTest::mouseClick(inquiry->option(1)->Label2(1), Qt::LeftButton);  // 税込
    QTest::mouseClick(inquiry->option(3)->Label2(0), Qt::LeftButton);  // 発生
    ASSERT_EQ(inquiry->option(1)->Value(), 2);
    ASSERT_EQ(inquiry->option(3)->Value(), 1);
    QTest::mouseClick(inquiry->button(frm試算表問い合わせ::k推移表), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();
    frm推移表* result = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = dynamic_cast<frm推移表*>(w); s && s->isVisible()) result = s;
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->periodCount(), 12);
    forms::FlexGrid* g = result->grid();
    ASSERT_EQ(g->cols(), 19);
    screenshot::save(*result, u"試算表の推移表_%1"_qs.arg(GetParam().name));
    const auto figure = [](const QString& text) {
        const QString bare = QString(text).remove(u',');
        return bare.isEmpty() ? QString() : QString::number(int64_t(std::llround(bare.toDouble())));
    };
    QStringList shown;
    std::set<int> compared;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells = {g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2)};
        for (int c = 3; c < 15; ++c) cells << figure(g->textMatrix(r, c));
        if (QString(cells.join(QString())).isEmpty()) continue;  // a blank row
        shown << cells.join(u'\t');
        const int order = cells[0].toInt();
        const bool main = !cells[0].isEmpty() && (cells[2].isEmpty() || cells[2] == u"小  計"_qs);
        if (!main || order == 433 || order == 514) continue;
        SCOPED_TRACE(order);
        const int sign = kinds.at(order).startsWith(u'借') ? 1 : -1;
        for (int m = 0; m < 12; ++m) {
            const int64_t moved = movement.contains(order) ? movement[order][size_t(m)] : 0;
            EXPECT_EQ(cells[3 + m], QString::number(sign * moved)) << result->periodLabel(m).toStdString();
        }
        compared.insert(order);
    }
    for (const auto& [order, moved] : movement)
        if (order != 433 && order != 514) {
            EXPECT_TRUE(compared.contains(order)) << order;
        }
    QTest::mouseClick(result->button(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(result->viewer(), nullptr);
    // 部門の順番, 部門名, 主科目の順番2, 主科目名, 副科目名, the months
    QStringList written;
    for (const QStringList& fields : writtenLines(result->viewer())) {
        QStringList cells = fields.mid(2, 3);
        for (int c = 5; c < 17; ++c) cells << (c < fields.size() ? figure(fields[c]) : QString());
        // A spacer row (no code, no names), blank on the screen, carries zeros.
        if (QString(cells.mid(0, 3).join(QString())).isEmpty()) {
            EXPECT_EQ(QString(cells.mid(3).join(QString())).remove(u'0'), QString()) << "a spacer row";
            continue;
        }
        written << cells.join(u'\t');
    }
    expectSameLines(written, shown);
    result->unload();
    set推移表Hook({});
    set試算表の推移表(nullptr);
    closeScreens();
}

// The ledger (帳面) of 現金 over the year, tax included, as a click on its row of the trial balance
// opens it from the inquiry, and its text output (データ): the list's rows of a slip, read one by one
// as the list shows them, hold the account's lines (debits and credits summed are the lines', each
// running balance the one before plus the row's amount, the last the closing balance, the header
// the opening balance), and the lines of the file are those rows in order — date, slip, the counter
// department, account and sub-account (codes and names), the amounts, the balance and the
// description, the amounts as the list formats them.
TEST_P(BooksInvariants, LedgerTextOutputIsTheListsRows) {
    forms::ScriptedServices services;
    openScreens();
    constexpr int kCash = 1;  // 現金, an account without sub-accounts
    const int order = accountOrders(path).at(kCash);
    int64_t balance = 0, debit = 0, credit = 0;
    for (int d = options.departments > 0 ? 1 : 0; d <= options.departments; ++d)
        balance += BooksGen::openingBalance(kCash, d);
    const int64_t opening = balance;
    int lines = 0;
    for (const BooksSide& s : sides)
        if (s.account == kCash) (s.debit ? debit : credit) += s.gross, ++lines;
    udt試算表条件 = {};
    open試算表問い合わせ();
    frm試算表問い合わせ* inquiry = gfrm試算表問い合わせ();
    ASSERT_NE(inquiry, nullptr);
    QApplication::processEvents();
    QTest::mouseClick(inquiry->option(1)->Label2(1), Qt::LeftButton);  // 税込
    ASSERT_EQ(inquiry->option(1)->Value(), 2);
    QTest::mouseClick(inquiry->button(frm試算表問い合わせ::k表示), Qt::LeftButton);
    QApplication::processEvents();
    frm試算表* result = inquiry->result();
    ASSERT_NE(result, nullptr) << (services.prompts().empty() ? std::string()
                                                              : services.prompts().back().toStdString());
    forms::FlexGrid* sheet = result->grid(0);
    int cashRow = -1;
    for (int r = 1; r < sheet->rows() && cashRow < 0; ++r)
        if (sheet->textMatrix(r, 0) == QString::number(order)) cashRow = r;
    ASSERT_GT(cashRow, 0);
    QTableWidgetItem* cell = sheet->item(cashRow - 1, 1);
    ASSERT_NE(cell, nullptr);
    sheet->scrollToItem(cell);
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, sheet->visualItemRect(cell).center());
    QApplication::processEvents();
    frm仕訳帳* ledger = inquiry->ledger();
    ASSERT_NE(ledger, nullptr) << (services.prompts().empty() ? std::string()
                                                              : services.prompts().back().toStdString());
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    EXPECT_EQ(number(ledger->label(u"Label繰越金額"_qs)->text()), opening) << "the opening balance";
    repeater::DataRepeater* list = ledger->rows();
    auto* row = dynamic_cast<DR帳面明細*>(list->repeatedControl());
    ASSERT_NE(row, nullptr);
    screenshot::save(*ledger, u"帳面_%1"_qs.arg(GetParam().name));
    // 日付, ID, 相手部門の順番, 相手部門, 相手主科目の順番, 相手主科目, 相手副科目のコード, 相手副科目,
    // 借方金額, 貸方金額, 残高, 摘要: the labels of the list's row that show them.
    constexpr int kShown[] = {18, 0, 1, 23, 2, 3, 4, 5, 6, 14, 7, 17};
    std::vector<QStringList> shown;
    int64_t debits = 0, credits = 0;
    const int count = int(list->records()->count());
    for (int record = 0; record < count; ++record) {
        SCOPED_TRACE(record);
        if (record < list->topRecord() || record >= list->topRecord() + list->recordsInView())
            list->verticalScrollBar()->setValue(record);
        const QPoint at = list->recordRect(record).topLeft() + QPoint(forms::twipsToPixels(3000), 5);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (row->Label1(0)->text().isEmpty()) continue;  // a month's total
        QStringList cells;
        for (const int label : kShown) cells << row->Label1(label)->text().trimmed();
        for (const int amount : {2, 4, 6, 8, 9, 10})
            if (!cells[amount].isEmpty()) cells[amount] = QString::number(number(cells[amount]));
        const int64_t in = number(cells[8]), out = number(cells[9]);
        debits += in, credits += out;
        balance += in - out;
        EXPECT_EQ(number(cells[10]), balance) << "the running balance";
        shown.push_back(cells);
    }
    EXPECT_EQ(int(shown.size()), lines);
    EXPECT_EQ(debits, debit);
    EXPECT_EQ(credits, credit);
    QTest::mouseClick(ledger->button(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(ledger->viewer(), nullptr);
    std::vector<QStringList> written;
    for (QStringList fields : writtenLines(ledger->viewer())) {
        while (fields.size() > 12) fields.removeLast();  // the tab of a Null last field
        for (QString& f : fields) f = f.trimmed();
        for (const int amount : {2, 4, 6, 8, 9, 10})
            if (amount < fields.size() && !fields[amount].isEmpty())
                fields[amount] = QString::number(std::llround(fields[amount].toDouble()));
        written.push_back(fields);
    }
    ASSERT_EQ(written.size(), shown.size());
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i] != shown[i]) {
            EXPECT_EQ(written[i], shown[i]) << "line " << i + 1 << " of the file";
            break;
        }
    closeScreens();
}

// The trial balance of every department (集計対象 部門, the range of all departments typed in),
// tax included, and its text output (データ) for each department chosen in the screen's list: the
// rows of the department's sheets in order, blank rows left out, are the lines of the file, and the
// year's movement of every account is the department's lines summed.
TEST_P(BooksInvariants, DepartmentTrialBalanceTextOutputIsTheScreensFigures) {
    if (options.departments == 0) GTEST_SKIP() << "a company without departments";
    forms::ScriptedServices services;
    openScreens();
    const auto sums = handSums(kStart, kStart.addYears(1).addDays(-1), true);
    udt試算表条件 = {};
    open試算表問い合わせ();
    frm試算表問い合わせ* inquiry = gfrm試算表問い合わせ();
    ASSERT_NE(inquiry, nullptr);
    QApplication::processEvents();
    QTest::mouseClick(inquiry->option(1)->Label2(1), Qt::LeftButton);  // 税込
    QTest::mouseClick(inquiry->option(4)->Label2(1), Qt::LeftButton);  // 部門
    ASSERT_EQ(inquiry->option(4)->Value(), 2);
    for (const auto& [field, d] : {std::pair{0, 1}, {1, options.departments}}) {
        lumeno::SuperTB* code = inquiry->departmentField(field).code();
        QTest::mouseClick(code->Text1(), Qt::LeftButton);
        QTest::keyClick(code->Text1(), Qt::Key_A, Qt::ControlModifier);  // the code it shows replaced
        QTest::keyClicks(code->Text1(), QString::number(BooksGen::departmentOrder(d)));
        QTest::keyClick(code->Text1(), Qt::Key_Tab);
    }
    QTest::mouseClick(inquiry->button(frm試算表問い合わせ::k表示), Qt::LeftButton);
    QApplication::processEvents();
    frm試算表* result = inquiry->result();
    ASSERT_NE(result, nullptr) << (services.prompts().empty() ? std::string()
                                                              : services.prompts().back().toStdString());
    result->activateWindow();
    QApplication::processEvents();
    forms::ComboBox* list = result->departmentList();
    ASSERT_EQ(list->listCount(), options.departments);
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    for (int d = 1; d <= options.departments; ++d) {
        SCOPED_TRACE(d);
        // The department chosen from the list by its keys: the list opened, moved to, taken.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(list->view(), Qt::Key_Home);
        for (int i = 1; i < d; ++i) QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(list->currentText(), u"部門%1"_qs.arg(d));
        screenshot::save(*result, u"試算表_部門_%1_%2"_qs.arg(GetParam().name).arg(d));
        const int department = BooksGen::departmentOrder(d);
        QStringList shown;
        std::map<QString, int64_t> moved;  // debit less credit by code, from the screen
        for (int sheet = 0; sheet < 3; ++sheet) {
            forms::FlexGrid* g = result->grid(sheet);
            if (g->isHidden()) continue;
            for (int r = 1; r < g->rows(); ++r) {
                if (g->textMatrix(r, 1).isEmpty() && g->textMatrix(r, 7).isEmpty()) continue;
                QStringList cells = {g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2)};
                for (int c = 3; c <= 7; ++c) cells << QString::number(number(g->textMatrix(r, c)));
                shown << cells.join(u'\t');
                // A main account's row: no sub-account, or the subtotal under its sub-accounts.
                const QString sub = QString(g->textMatrix(r, 2)).remove(u' ');
                if (!g->textMatrix(r, 0).isEmpty() && (sub.isEmpty() || sub == u"小計"_qs))
                    moved[g->textMatrix(r, 0)] = number(g->textMatrix(r, 4)) - number(g->textMatrix(r, 5));
            }
        }
        for (const auto& [key, s] : sums) {
            if (key.first != department) continue;
            const QString code = QString::number(key.second);
            EXPECT_TRUE(moved.contains(code)) << "an account on the department's lines: " << key.second;
            EXPECT_EQ(moved[code], s.debit - s.credit) << key.second;
        }
        QTest::mouseClick(result->button(frm試算表::kデータ), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_NE(result->viewer(), nullptr);
        expectTrialBalanceWrittenAsShown(result->viewer(), shown);
        result->viewer()->unload();
        result->activateWindow();
        QApplication::processEvents();
        for (const int account : BooksGen::accountsWithSubs()) expectSummaryOfRow(*inquiry, account, d);
    }
    closeScreens();
}

// A click on the main account's row of the department's trial balance (on its sheet's tab) opens
// its sub-account summary: each sub-account's row holds its opening balance and the department's
// lines (前月残高, 借方, 貸方, their difference in the meaning of the account, 残高), the total row the
// account's own; the lines of the summary's text output (データ) are its rows in order.
void BooksInvariants::expectSummaryOfRow(frm試算表問い合わせ& inquiry, int account, int department) {
    SCOPED_TRACE(account);
    const int order = accountOrders(path).at(account);
    std::map<int, int> subOf;  // 副科目ID by コード
    int sign = 1;
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(u"SELECT 副科目ID, コード FROM T_副科目 WHERE 主科目ID = %1"_qs.arg(account));
        while (q.next()) subOf[vb::CLng(q.value(1))] = vb::CLng(q.value(0));
        jet::Query k = db.query(u"SELECT 貸借区分 FROM T_主科目 WHERE 主科目ID = %1"_qs.arg(account));
        if (k.next()) sign = BooksGen::debitSign(vb::CStr(k.value(0)));
    }
    std::map<int, SummaryFigures> expected;  // by コード, 0 the account's total
    for (const auto& [code, sub] : subOf)
        expected[code].before = BooksGen::subOpeningBalance(sub, department);
    expected[0].before = BooksGen::openingBalance(account, department);
    for (const BooksSide& s : sides)
        if (s.account == account && s.department == department)
            for (const int code : {s.subCode, 0})
                (s.debit ? expected[code].debit : expected[code].credit) += s.gross;
    for (auto& [code, f] : expected) f.sign = sign;
    frm試算表* result = inquiry.result();
    forms::FlexGrid* g = nullptr;
    int at = -1;
    for (int sheet = 0; sheet < 3 && at < 0; ++sheet) {
        g = result->grid(sheet);
        for (int r = 1; r < g->rows() && at < 0; ++r)
            if (g->textMatrix(r, 0) == QString::number(order) && g->textMatrix(r, 10).isEmpty()) at = r;
        if (at < 0) continue;
        QTabBar* tabs = result->tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(sheet).center());
    }
    ASSERT_GT(at, 0);
    QTableWidgetItem* cell = g->item(at - 1, 1);
    g->scrollToItem(cell);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(cell).center());
    QApplication::processEvents();
    frm副科目集計表* summary = inquiry.summary();
    ASSERT_NE(summary, nullptr);
    forms::FlexGrid* rows = summary->grid();
    screenshot::save(*summary,
                     u"副科目集計表_部門_%1_%2_%3"_qs.arg(GetParam().name).arg(department).arg(order));
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    std::vector<QStringList> shown;
    for (int r = 1; r < rows->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c <= 3; ++c) cells << rows->textMatrix(r, c);
        Cell figures;
        for (const auto& [c, into] : {std::pair{4, &Cell::前月残高},
                                      {5, &Cell::借方},
                                      {6, &Cell::貸方},
                                      {7, &Cell::当月残高},
                                      {8, &Cell::残高}}) {
            figures.*into = double(number(rows->textMatrix(r, c)));
            cells << QString::number(number(rows->textMatrix(r, c)));
        }
        const int code = cells[0].isEmpty() ? 0 : cells[2].toInt();
        SCOPED_TRACE(code);
        EXPECT_TRUE(expected.contains(code));
        EXPECT_EQ(figures, expected[code].cell());
        shown.push_back(cells);
    }
    EXPECT_EQ(shown.size(), subOf.size() + 1) << "every sub-account and the total";
    QTest::mouseClick(summary->button(frm副科目集計表::kデータ), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(summary->viewer(), nullptr);
    std::vector<QStringList> written = writtenLines(summary->viewer());
    for (QStringList& fields : written) {
        while (fields.size() > 9) fields.removeLast();  // 貸借区分, always empty here, the line's end
        for (int c = 4; c < fields.size(); ++c)
            fields[c] =
                QString::number(fields[c].isEmpty() ? 0 : int64_t(std::llround(fields[c].toDouble())));
    }
    EXPECT_EQ(written, shown);
    summary->viewer()->unload();
    QTest::mouseClick(summary->button(frm副科目集計表::k閉じる), Qt::LeftButton);
    QApplication::processEvents();
    result->activateWindow();
    QApplication::processEvents();
}

// The supplier statement (資料せん) of 売上高's credit side over the year, each sub-account code a
// supplier of the payables roster: its rows are the credit sides of 売上高 — the code, the date, the
// supplier of the code, the amount without tax and the tax — and its text output (データ) is the
// grid, heading row included, cell by cell.
TEST_P(BooksInvariants, SupplierStatementTextOutputIsTheScreensFigures) {
    // The statement's period boxes take dates from 2002/01/01 on (their Min, checked).
    if (kStart < QDate(2002, 1, 1)) GTEST_SKIP() << "a year before the statement's first date";
    forms::ScriptedServices services;
    openScreens();
    constexpr int kSales = 67;  // 売上高, with sub-accounts
    const int order = accountOrders(path).at(kSales);
    const QString payables = QDir(folder.path()).filePath(u"payables.mdb"_qs);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, payables);
    std::multiset<QStringList> expected;  // code, date, supplier, amount without tax, tax
    {
        jet::Database db = jet::Database::open(payables);
        for (int code = 1; code <= 3; ++code)
            db.execute(
                u"INSERT INTO T_名簿 (順番, 取引先名, 住所1, 住所2, 削除) VALUES (%1, '取引先%1', "
                u"'東京都', '%1丁目', 2)"_qs.arg(code));
    }
    g取引先MDBPath = payables;
    for (const BooksSide& s : sides)
        if (s.account == kSales && !s.debit)
            expected.insert({s.sub == 0 ? QString() : QString::number(s.subCode),
                             s.date.toString(u"yyyy/MM/dd"),
                             s.sub == 0 ? QString() : u"取引先%1"_qs.arg(s.subCode), QString::number(s.net),
                             QString::number(s.tax)});
    auto* screen = new frm資料せん;
    screen->setDestroyOnUnload(true);
    screen->showForm();
    QApplication::processEvents();
    screen->date(0)->MyDate(kStart.toString(u"yyyy/MM/dd"));
    screen->date(1)->MyDate(kStart.addYears(1).addDays(-1).toString(u"yyyy/MM/dd"));
    lumeno::SuperTB* account = screen->field(0);
    QTest::mouseClick(account->Text1(), Qt::LeftButton);
    QTest::keyClick(account->Text1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(account->Text1(), QString::number(order));
    QTest::mouseClick(screen->side()->Label2(1), Qt::LeftButton);  // 貸方
    ASSERT_EQ(screen->side()->Value(), 2);
    QTest::mouseClick(screen->button(0), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(services.prompts().empty()) << services.prompts().front().toStdString();
    forms::FlexGrid* g = screen->grid();
    screenshot::save(*screen, u"資料せん_%1"_qs.arg(GetParam().name));
    const auto number = [](const QString& text) { return QString(text).remove(u',').toLongLong(); };
    std::multiset<QStringList> listed;
    std::vector<QStringList> cells;  // every row as the grid holds it, the heading first
    for (int r = 0; r < g->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->cols(); ++c) row << g->textMatrix(r, c).trimmed();
        cells.push_back(row);
        if (r == 0) continue;
        EXPECT_EQ(row[5], QString::number(order));
        const QString tax = row[4].isEmpty() ? u"0"_qs : QString::number(number(row[4]));
        listed.insert({row[0], row[1], row[2], QString::number(number(row[3])), tax});
    }
    EXPECT_EQ(listed, expected);
    QTest::mouseClick(screen->button(1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(screen->viewer(), nullptr);
    std::vector<QStringList> written = writtenLines(screen->viewer());
    for (QStringList& fields : written)
        if (fields.size() == g->cols() + 1 && fields.last().isEmpty()) fields.removeLast();  // the last tab
    EXPECT_EQ(written, cells);
    closeScreens();
}

INSTANTIATE_TEST_SUITE_P(Seeds, BooksInvariants, ::testing::ValuesIn(kSeeds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
