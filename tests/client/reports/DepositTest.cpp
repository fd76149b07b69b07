// The deposit transition on the golden company: the screen's code boxes and lists, its refusals,
// the run over 普通預金 with two sub-accounts (or as a whole), the balance grid and its text file.
#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>
#include <map>

#include "client/context/ui/frmCSV.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/deposit/C預金推移データ.h"
#include "client/reports/frm預金推移表.h"
#include "client/reports/frm預金残高推移表.h"
#include "common/ProgramFolder.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"
#include "tests/client/reports/ReportScreenFixture.h"

namespace {

// Accounts of the template: 主科目ID and 主科目の順番.
constexpr int k現金 = 1, k当座預金 = 3, k普通預金 = 4, k定期預金 = 5, k売掛金 = 8, k仕入高 = 70,
              k消耗品費 = 87, k買掛金 = 41;
// The sub-accounts this file adds to 普通預金 (A銀行 1, B銀行 2), and those of 売掛金 (甲商事 1, 乙商店 2).
constexpr int kA銀行 = 11, kB銀行 = 12, k甲商事 = 1, k乙商店 = 2;

// One side of a slip line: account, sub-account (0 none), department ID; the counter side of the
// same line is the other side, or -1 for a compound entry.
struct Side {
    int account = 0, sub = 0, department = 1;
};

class DepositTransition : public ReportScreenTest {
public:
    void SetUp() override {
        ReportScreenTest::SetUp();
        udt帳面条件 = {};
        addSubAccounts();
        addSlips();
        ASSERT_EQ(sfSetCol(), QString());
        open預金推移表();
        screen = gfrm預金推移表();
        QApplication::processEvents();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* balance = dynamic_cast<frm預金残高推移表*>(w)) balance->unload();
            if (auto* viewer = dynamic_cast<frmCSV*>(w)) viewer->unload();
        }
        if (frm預金推移表* s = gfrm預金推移表()) s->unload();
        ReportScreenTest::TearDown();
    }

    // 普通預金 with A銀行 (1,020,000 at the start) and B銀行 (overdrawn by 20,000); 定期預金 with one
    // sub-account; 当座預金 with eleven.
    void addSubAccounts() {
        company.execute(u"UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目ID IN (3, 4, 5)"_qs);
        const struct {
            int id, account, code;
            const char16_t* name;
            int opening;
        } subs[] = {{kA銀行, k普通預金, 1, u"A銀行", 1020000},
                    {kB銀行, k普通預金, 2, u"B銀行", -20000},
                    {30, k定期預金, 1, u"C銀行", 0}};
        for (const auto& s : subs) addSub(s.id, s.account, s.code, QString::fromUtf16(s.name), s.opening);
        for (int i = 1; i <= 11; ++i) addSub(40 + i, k当座預金, i, QStringLiteral("当座%1").arg(i), 0);
    }
    void addSub(int id, int account, int code, const QString& name, int opening) {
        const int order = vb::CLng(company.scalar(
            QStringLiteral("SELECT 主科目の順番 FROM T_主科目 WHERE 主科目ID = %1").arg(account)));
        company.execute(
            QStringLiteral("INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名, "
                           "期首残高, Enabled) VALUES (%1, %2, %3, '%4', '%5', %6, 1)")
                .arg(id)
                .arg(account)
                .arg(code)
                .arg(QStringLiteral("%1%2").arg(order, 4, 10, QChar(u'0')).arg(code, 4, 10, QChar(u'0')))
                .arg(name)
                .arg(opening));
        company.execute(
            QStringLiteral("INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID, 期首残高, 期末残高, "
                           "Enabled) SELECT T_部門.ID, %1, %2, IIf(T_部門.ID = 1, %3, 0), 0, 1 FROM "
                           "T_部門 WHERE T_部門.グループ = 0")
                .arg(account)
                .arg(id)
                .arg(opening));
    }

    // The slips against A銀行 and B銀行, April and May 2024.
    void addSlips() {
        const Side a{k普通預金, kA銀行}, b{k普通預金, kB銀行}, 甲{k売掛金, k甲商事, 2},
            乙{k売掛金, k乙商店, 2}, cash{k現金}, supplies{k消耗品費}, purchases{k仕入高}, payable{k買掛金};
        slip(u"2024/04/03", {{a, 甲, 10000}, {a, 甲, 10000}});  // one breakdown row of 20,000
        slip(u"2024/04/03", {{b, cash, 50000}});
        slip(u"2024/05/03", {{a, 甲, 5000}});                  // apart from 3 April
        slip(u"2024/04/10", {{a, 甲, 10000}, {a, 甲, 5000}});  // two breakdown rows
        slip(u"2024/04/10", {{a, 乙, 7000}});
        slip(u"2024/04/05", {{supplies, a, 3000}});  // money out
        slip(u"2024/04/05", {{a, supplies, 1000}});  // money back from the same account
        slip(u"2024/05/31", {{payable, b, 8000}});
        // 消耗品費 2,000 and 仕入高 3,000 paid from A銀行 in one compound entry.
        compound(u"2024/04/20", {{supplies, 2000}, {purchases, 3000}}, a);
        // A 決算仕訳 on A銀行: the deposit run reads every journal type.
        slip(u"2024/05/31", {{a, cash, 100}}, 7);
    }
    struct Line {
        Side debit, credit;
        int amount;
    };
    void slip(const char16_t* date, std::vector<Line> lines, int journalType = 2) {
        const int id = nextSlip++;
        insertSlip(id, date, journalType);
        int order = 0;
        for (const Line& l : lines)
            insertLine(id, ++order, date, journalType, l.debit, l.credit, l.amount, false);
    }
    void compound(const char16_t* date, std::vector<std::pair<Side, int>> debits, Side credit) {
        const int id = nextSlip++;
        insertSlip(id, date, 2);
        int order = 0, total = 0;
        for (const auto& [side, amount] : debits) {
            insertLine(id, ++order, date, 2, side, credit, amount, false, true);
            total += amount;
        }
        insertLine(id, ++order, date, 2, Side{}, credit, total, true);
    }
    void insertSlip(int id, const char16_t* date, int journalType) {
        company.execute(
            QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                           "(%1, 3, %2, #%3#, 2)")
                .arg(id)
                .arg(journalType)
                .arg(QString::fromUtf16(date)));
    }
    // One line; a compound line has only its credit side (debitOnly: only its debit side), the
    // counter of the lone side being -1 (several).
    void insertLine(int id, int order, const char16_t* date, int journalType, Side debit, Side credit,
                    int amount, bool creditOnly, bool debitOnly = false) {
        const QString day = QString::fromUtf16(date);
        QStringList names = {u"ID"_qs,         u"順番"_qs,       u"日付"_qs, u"月度"_qs,
                             u"伝票タイプ"_qs, u"仕訳タイプ"_qs, u"削除"_qs};
        QStringList values = {QString::number(id),
                              QString::number(order),
                              u"#"_qs + day + u"#"_qs,
                              day.left(4) + day.mid(5, 2),
                              u"3"_qs,
                              QString::number(journalType),
                              u"2"_qs};
        const auto add = [&](const QString& prefix, Side side, Side counter, bool several) {
            const int v[] = {side.account,
                             side.department,
                             side.sub,
                             1,
                             0,
                             amount,
                             amount,
                             amount,
                             0,
                             several ? -1 : counter.account,
                             several ? -1 : counter.sub,
                             several ? -1 : counter.department};
            const char16_t* columns[] = {u"主科目ID", u"部門ID",         u"副科目ID",       u"税区分ID",
                                         u"税処理",   u"入力金額",       u"税抜金額",       u"税込金額",
                                         u"税金額",   u"の相手主科目ID", u"の相手副科目ID", u"の相手部門ID"};
            for (int i = 0; i < 12; ++i) {
                names << prefix + QString::fromUtf16(columns[i]);
                values << QString::number(v[i]);
            }
        };
        if (!creditOnly) add(u"借方"_qs, debit, credit, false);
        if (!debitOnly) add(u"貸方"_qs, credit, debit, creditOnly);
        company.execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (%1) VALUES (%2)")
                            .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    }

    void type(lumeno::SuperTB* field, const QString& text) {
        screen->activateWindow();
        field->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    void clear(lumeno::SuperTB* field) {
        screen->activateWindow();
        field->setFocus();
        QApplication::processEvents();
        for (int i = 0; i < 12; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QApplication::processEvents();
    }
    void clickEntry(forms::ListBox* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        list->scrollToItem(list->item(row));
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
        QApplication::processEvents();
    }
    void press(int button) {
        QTest::mouseClick(screen->button(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    QString lastPrompt() const { return services.prompts().empty() ? QString() : services.prompts().back(); }
    int tableRows() {
        jet::Query q = gLocalConnection->database().query(u"SELECT Count(*) FROM T_預金推移表;"_qs);
        q.next();
        return vb::CLng(q.value(0));
    }
    // The grid row whose cells, from column 0 on, start with the texts given.
    static int findRow(const forms::FlexGrid& grid, const QStringList& start) {
        for (int row = 2; row < grid.rows(); ++row) {
            bool same = true;
            for (int c = 0; c < start.size() && same; ++c) same = grid.textMatrix(row, c) == start[c];
            if (same) return row;
        }
        return -1;
    }

    frm預金推移表* screen = nullptr;
    int nextSlip = 101;
};

TEST(DepositCounterList, WholeNumbersOnly) {
    const struct {
        const char* text;
        std::optional<std::vector<int32_t>> numbers;
    } cases[] = {{"", std::vector<int32_t>{}},
                 {"131", std::vector<int32_t>{131}},
                 {"131,", std::vector<int32_t>{131}},
                 {" 131 ,, 8", std::vector<int32_t>{131, 8}},
                 {"131,x", std::nullopt},
                 {"1.5", std::nullopt},
                 {"-1", std::nullopt},
                 {"1 31", std::nullopt},
                 {"131) OR (1=1", std::nullopt},
                 {"1234567890", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(C預金推移データ::相手科目リスト(QString::fromUtf8(c.text)), c.numbers) << c.text;
}

TEST_F(DepositTransition, CodesAndListsKeepInStep) {
    // The list holds the deposit accounts (classification 2) only.
    ASSERT_EQ(screen->list(0)->listCount(), 4);
    EXPECT_EQ(screen->list(0)->itemText(1), u"普通預金"_qs);
    EXPECT_EQ(screen->list(0)->itemText(3), u"定期積金"_qs);
    type(screen->field(0), u"121"_qs);
    EXPECT_EQ(screen->name(0)->text(), u"普通預金"_qs);
    EXPECT_EQ(screen->list(0)->listIndex(), 1);
    ASSERT_EQ(screen->list(1)->listCount(), 2);
    EXPECT_EQ(screen->list(1)->itemText(0), u"1 A銀行"_qs);
    EXPECT_EQ(screen->list(1)->listIndex(), 0);
    EXPECT_EQ(screen->field(1)->Text(), QString()) << "typing keeps the sub-account box empty";
    type(screen->field(1), u"2"_qs);
    EXPECT_EQ(screen->name(1)->text(), u"B銀行"_qs);
    EXPECT_EQ(screen->list(1)->listIndex(), 1);
    // A click on the main list writes its code and empties the sub-account; the first sub-account
    // entry then writes its own code.
    clickEntry(screen->list(0), 0);
    EXPECT_EQ(screen->field(0)->Text(), u"120"_qs);
    EXPECT_EQ(screen->name(0)->text(), u"当座預金"_qs);
    EXPECT_EQ(screen->list(1)->listCount(), 11);
    EXPECT_EQ(screen->field(1)->Text(), u"1"_qs);
    clickEntry(screen->list(1), 3);
    EXPECT_EQ(screen->field(1)->Text(), u"4"_qs);
    EXPECT_EQ(screen->name(1)->text(), u"当座4"_qs);
    // One sub-account: an empty list, the main account's own route serves it.
    clickEntry(screen->list(0), 2);
    EXPECT_EQ(screen->field(0)->Text(), u"122"_qs) << screen->name(0)->text().toStdString();
    EXPECT_EQ(screen->list(1)->listCount(), 0);
    EXPECT_EQ(screen->field(1)->Text(), QString());
    // A number outside the deposit list is taken; an unknown one leaves the names empty.
    clear(screen->field(0));
    type(screen->field(0), u"131"_qs);
    EXPECT_EQ(screen->name(0)->text(), u"売掛金"_qs);
    EXPECT_EQ(screen->list(1)->listCount(), 2);
    clear(screen->field(0));
    type(screen->field(0), u"9999"_qs);
    EXPECT_EQ(screen->name(0)->text(), QString());
    EXPECT_EQ(screen->list(1)->listCount(), 0);
    type(screen->field(1), u"3"_qs);
    EXPECT_EQ(screen->name(1)->text(), QString());
}

TEST_F(DepositTransition, ARestoreKeepsTheCodes) {
    type(screen->field(0), u"121"_qs);
    type(screen->field(1), u"2"_qs);
    type(screen->field(2), u"131"_qs);
    screen->date(0)->MyDate(u"2024/04/01"_qs);
    screen->date(1)->MyDate(u"2024/05/31"_qs);
    screen->button(frm預金推移表::k閉じる)->Click.raise();
    QApplication::processEvents();
    ASSERT_EQ(gfrm預金推移表(), nullptr);
    open預金推移表();
    screen = gfrm預金推移表();
    QApplication::processEvents();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->field(0)->Text(), u"121"_qs);
    EXPECT_EQ(screen->field(1)->Text(), u"2"_qs);
    EXPECT_EQ(screen->field(2)->Text(), u"131"_qs);
    EXPECT_EQ(screen->name(0)->text(), u"普通預金"_qs);
    EXPECT_EQ(screen->name(1)->text(), u"B銀行"_qs);
    EXPECT_EQ(screen->list(1)->listIndex(), 1);
    EXPECT_EQ(screen->date(1)->MyDate(), u"2024/05/31"_qs);
    screenshot::save(*screen, u"deposit_restored"_qs);
}

TEST_F(DepositTransition, RefusalsChangeNothing) {
    // A row of an earlier run stays until a run passes every check.
    gLocalConnection->database().execute(
        u"INSERT INTO T_預金推移表 (日にち, 列番号, 貸借) VALUES (1, 1, 1)"_qs);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QString message;
    };
    const auto pick = [this](int count) {
        type(screen->field(0), u"120"_qs);
        type(screen->field(1), u"1"_qs);
        for (int i = 1; i < count; ++i) clickEntry(screen->list(1), i, Qt::ControlModifier);
    };
    const Case cases[] = {
        {"no main account", [] {}, u"条件設定に不備があります"_qs},
        {"no start date",
         [this] {
             type(screen->field(0), u"121"_qs);
             screen->date(0)->MyDate(QString());
         },
         u"条件設定に不備があります"_qs},
        {"counter list with a text item",
         [this] {
             type(screen->field(0), u"121"_qs);
             type(screen->field(2), u"131,x"_qs);
         },
         u"条件設定に不備があります"_qs},
        {"counter list with SQL",
         [this] {
             type(screen->field(0), u"121"_qs);
             type(screen->field(2), u"131) OR (1=1"_qs);
         },
         u"条件設定に不備があります"_qs},
        {"sub-account code without a selection",
         [this] {
             type(screen->field(0), u"121"_qs);
             type(screen->field(1), u"1"_qs);
             screen->list(1)->clearSelection();
         },
         u"副科目が選択されていません"_qs},
        {"eleven sub-accounts", [&] { pick(11); }, u"副科目は10件まで選択して下さい"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        clear(screen->field(0));
        clear(screen->field(2));
        screen->date(0)->MyDate(u"2024/04/01"_qs);
        c.setUp();
        press(frm預金推移表::k実行);
        EXPECT_EQ(services.prompts(), std::vector<QString>{c.message});
        EXPECT_EQ(tableRows(), 1);
        EXPECT_EQ(screen->balanceScreen(), nullptr);
    }
    // Ten sub-accounts are taken.
    services.messages.clear();
    clear(screen->field(0));
    pick(10);
    press(frm預金推移表::k実行);
    EXPECT_EQ(services.prompts(), std::vector<QString>{});
    ASSERT_NE(screen->balanceScreen(), nullptr);
    EXPECT_EQ(screen->balanceScreen()->科目数(), 10);
    EXPECT_EQ(screen->balanceScreen()->grid()->cols(), 26);
}

TEST_F(DepositTransition, RefusedWhileALedgerWindowIsOpen) {
    auto* ledger = new forms::Form;
    ledger->setCaption(u"帳面"_qs);
    ledger->setDestroyOnUnload(true);
    ledger->showForm();
    type(screen->field(0), u"121"_qs);
    press(frm預金推移表::k実行);
    EXPECT_EQ(lastPrompt(), u"帳面が開かれています"_qs);
    EXPECT_EQ(screen->balanceScreen(), nullptr);
    // Closed, the screen does not open again while the ledger is there.
    screen->unload();
    services.messages.clear();
    open預金推移表();
    EXPECT_EQ(gfrm預金推移表(), nullptr);
    EXPECT_EQ(lastPrompt(), u"帳面が開かれています"_qs);
    ledger->unload();
}

TEST_F(DepositTransition, TwoSubAccountsOverTwoMonths) {
    // A journal-type range left by the ledger inquiry does not narrow the run.
    udt帳面条件.仕訳タイプ = udt帳面条件.仕訳タイプTo = 7;
    udt帳面条件.摘要文 = u"家賃"_qs;
    screen->date(0)->MyDate(u"2024/04/01"_qs);
    screen->date(1)->MyDate(u"2024/05/31"_qs);
    type(screen->field(0), u"121"_qs);
    type(screen->field(1), u"1"_qs);
    clickEntry(screen->list(1), 1, Qt::ControlModifier);
    type(screen->field(2), u"131"_qs);
    screenshot::save(*screen, u"deposit_conditions"_qs);
    press(frm預金推移表::k実行);
    ASSERT_EQ(services.prompts(), std::vector<QString>{});
    EXPECT_EQ(udt帳面条件.仕訳タイプ, 0);
    frm預金残高推移表* balance = screen->balanceScreen();
    ASSERT_NE(balance, nullptr);
    QApplication::processEvents();
    const forms::FlexGrid& grid = *balance->grid();
    ASSERT_EQ(grid.cols(), 10);
    // Headers: the names after their first blank, and the carried-forward row.
    EXPECT_EQ(grid.textMatrix(0, 6), u"A銀行"_qs);
    EXPECT_EQ(grid.textMatrix(0, 7), u"残高"_qs);
    EXPECT_EQ(grid.textMatrix(0, 8), u"B銀行"_qs);
    EXPECT_EQ(grid.textMatrix(1, 1), u"繰越金額"_qs);
    EXPECT_EQ(grid.textMatrix(1, 7), u"1,020,000"_qs);
    EXPECT_EQ(grid.textMatrix(1, 9), u"-20,000"_qs);
    // Rows by date, counter account and side; "m/d" over two months; columns 0 date, 1 number,
    // 2 name, 3 sub code, 4 sub name, 6/7 A銀行, 8/9 B銀行.
    const struct {
        QStringList start;
        QString movement, balance;
        int account;
    } rows[] = {
        {{u"4/3"_qs, u"131"_qs, u"売掛金"_qs, u"1"_qs, u"甲商事"_qs}, u"20,000"_qs, u"1,040,000"_qs, 1},
        {{u"4/3"_qs, u"100"_qs, u"現金"_qs, QString(), QString()}, u"50,000"_qs, u"30,000"_qs, 2},
        {{u"4/5"_qs, u"613"_qs, u"消耗品費"_qs}, u"1,000"_qs, QString(), 1},
        {{u"4/10"_qs, u"131"_qs, u"売掛金"_qs, u"2"_qs, u"乙商店"_qs}, u"7,000"_qs, QString(), 1},
        {{u"4/20"_qs, QString(), u"諸口"_qs}, u"-5,000"_qs, QString(), 1},
        {{u"5/3"_qs, u"131"_qs, u"売掛金"_qs, u"1"_qs, u"甲商事"_qs}, u"5,000"_qs, QString(), 1},
        {{u"5/31"_qs, u"301"_qs, u"買掛金"_qs}, u"-8,000"_qs, u"22,000"_qs, 2},
        {{u"5/31"_qs, u"100"_qs, u"現金"_qs}, u"100"_qs, QString(), 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.start.join(u' ').toStdString());
        const int row = findRow(grid, r.start);
        ASSERT_GT(row, 1);
        const int movement = 2 * r.account + 4;
        EXPECT_EQ(grid.textMatrix(row, movement), r.movement);
        if (!r.balance.isEmpty()) {
            EXPECT_EQ(grid.textMatrix(row, movement + 1), r.balance);
        }
        // The other account's cells stay empty on this row.
        const int other = 2 * (3 - r.account) + 4;
        EXPECT_EQ(grid.textMatrix(row, other), QString());
        EXPECT_EQ(grid.textMatrix(row, other + 1), QString());
    }
    // 10,000 and 5,000 against 甲商事 on 10 April: two rows; 3,000 paid and 1,000 back on 5 April.
    int tenth = 0, fifth = 0;
    for (int row = 2; row < grid.rows(); ++row) {
        if (grid.textMatrix(row, 0) == u"4/10"_qs && grid.textMatrix(row, 4) == u"甲商事"_qs) ++tenth;
        if (grid.textMatrix(row, 0) == u"4/5"_qs) ++fifth;
        // Listed counter accounts appear only broken down.
        if (grid.textMatrix(row, 1) == u"131"_qs) {
            EXPECT_FALSE(grid.textMatrix(row, 3).isEmpty()) << row;
        }
    }
    EXPECT_EQ(tenth, 2);
    EXPECT_EQ(fifth, 2);
    // Rows run in date order, so the balances do too.
    QDate last(2024, 4, 1);
    for (int row = 2; row < grid.rows(); ++row) {
        const QStringList md = grid.textMatrix(row, 0).split(u'/');
        const QDate day(2024, md[0].toInt(), md[1].toInt());
        EXPECT_GE(day, last) << row;
        last = day;
    }
    // Each account's last balance is the closing balance of its own ledger.
    for (int account = 1; account <= 2; ++account) {
        QString lastBalance;
        for (int row = 1; row < grid.rows(); ++row)
            if (!grid.textMatrix(row, 2 * account + 5).isEmpty())
                lastBalance = grid.textMatrix(row, 2 * account + 5);
        udt帳面条件.出力種別 = 3;
        udt帳面条件.副科目From = udt帳面条件.副科目To = account;
        udt帳面条件.主副コードFrom = udt帳面条件.主副コードTo = QStringLiteral("0121000%1").arg(account);
        CB伝票検索 engine;
        engine.条件データ(2);
        ASSERT_EQ(engine.sfデータ作成(), QString());
        jet::Query closing = gLocalConnection->database().query(
            u"SELECT 残高 FROM T_残高参照 WHERE 帳簿No = 3 AND 主副コード = ?;"_qs);
        closing.bind(1, udt帳面条件.主副コードTo);
        ASSERT_TRUE(closing.next());
        EXPECT_EQ(QString(lastBalance).remove(u','), QString::number(vb::CDbl(closing.value(0)), 'f', 0))
            << account;
    }
    // Red: B銀行's start balance and the money out; black: money in.
    const QImage shot = screenshot::save(*balance, u"deposit_balance_two_months"_qs);
    const auto colourOf = [balance](int row, int col) {
        balance->grid()->setRow(row);
        balance->grid()->setCol(col);
        return balance->grid()->cellForeColor();
    };
    EXPECT_EQ(colourOf(1, 9), 0x0000FFu);
    EXPECT_EQ(colourOf(findRow(grid, {u"4/20"_qs}), 6), 0x0000FFu);
    EXPECT_NE(colourOf(1, 7), 0x0000FFu);
    EXPECT_GT(screenshot::share(shot, screenshot::areaOf(*balance->grid(), *balance), Qt::red, 60), 0.0);

    // The text file: CP932, the header row as shown, then the carried-forward row, every cell
    // followed by a tab.
    QTest::mouseClick(balance->dataButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(balance->viewer(), nullptr) << lastPrompt().toStdString();
    QFile file(balance->viewer()->shownFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringDecoder cp932("Shift_JIS");
    const QString text = cp932.decode(bytes);
    EXPECT_FALSE(cp932.hasError());
    EXPECT_TRUE(bytes.contains(QByteArray("\x8E\x63\x8D\x82", 4))) << "残高 in Shift-JIS";
    const QStringList lines = text.split(QRegularExpression(u"\r?\n"_qs), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(
        lines[0],
        u"日にち\t主科目の順番\t主科目名\t副科目のコード\t副科目名\t摘要\tA銀行\t残高\tB銀行\t残高\t"_qs);
    EXPECT_EQ(lines[1], u"\t繰越金額\t\t\t\t\t\t1,020,000\t\t-20,000\t"_qs);
    for (const QString& line : lines) EXPECT_TRUE(line.endsWith(u'\t')) << line.toStdString();
}

// The run's conditions without the screen: the period, 普通預金 and the sub-accounts picked.
class DepositConditions : public I預金推移Host {
public:
    DepositConditions(const char16_t* from, const char16_t* to, std::vector<選択副科目> picked,
                      const char16_t* counters)
        : from_(QString::fromUtf16(from)),
          to_(QString::fromUtf16(to)),
          picked_(std::move(picked)),
          counters_(QString::fromUtf16(counters)) {}
    QString 日付から() const override { return from_; }
    QString 日付まで() const override { return to_; }
    QString 主科目() const override { return u"121"_qs; }
    QString 副科目() const override { return u"1"_qs; }
    QString 副科目表示リスト() const override { return counters_; }
    QString 主科目名() const override { return QString(); }
    std::vector<選択副科目> df選択副科目取得() override { return picked_; }
    void setProgressMaximum(int32_t) override {}
    void setProgressValue(int32_t) override {}

private:
    QString from_, to_;
    std::vector<選択副科目> picked_;
    QString counters_;
};

// A local table row by row in storage order, each value with its storage type.
QStringList storedRows(const QString& table) {
    jet::Database& db = gLocalConnection->database();
    QStringList values;
    {
        jet::Query columns =
            db.queryNative(QStringLiteral("SELECT name FROM pragma_table_info('%1');").arg(table));
        while (columns.next())
            values << QStringLiteral("typeof([%1]) || ':' || coalesce(quote([%1]), '')")
                          .arg(vb::CStr(columns.value(0)));
    }
    jet::Query rows = db.queryNative(QStringLiteral("SELECT rowid || '|' || %1 FROM %2 ORDER BY rowid;")
                                         .arg(values.join(u" || '|' || "_qs), table));
    QStringList text;
    while (rows.next()) text << vb::CStr(rows.value(0));
    return text;
}

// Runs over 普通預金's sub-accounts and checks that the rows and start balances, and what the run
// leaves in the ledger's tables, are those of every account's ledger built and condensed in turn.
void expectAsTheirLedgersOneByOne(const char16_t* from, const char16_t* to,
                                  const std::vector<選択副科目>& picked, const char16_t* counterList) {
    SCOPED_TRACE(QString::fromUtf16(from).toStdString() + " " +
                 QString::fromUtf16(counterList).toStdString());
    const QStringList tables = {u"T_預金推移表"_qs, u"T_帳面表示データ"_qs, u"T_残高参照"_qs};
    DepositConditions host(from, to, picked, counterList);
    CB伝票検索 engine;
    C預金推移データ run(host, engine);
    ASSERT_EQ(run.sf預金推移表データ作成(), QString());
    std::map<QString, QStringList> once;
    for (const QString& table : tables) once[table] = storedRows(table);
    const auto balances = run.残高;

    // The same run with every account's ledger built and condensed in turn.
    gLocalConnection->database().execute(u"DELETE T_預金推移表.* FROM T_預金推移表;"_qs);
    const std::optional<std::vector<int32_t>> counters =
        C預金推移データ::相手科目リスト(QString::fromUtf16(counterList));
    for (size_t n = 1; n <= picked.size(); ++n) {
        udt帳面条件.出力種別 = 3;
        ASSERT_TRUE(run.df帳面条件設定(udt帳面条件));
        const QString code = u"0121%1"_qs.arg(picked[n - 1].code, 4, 10, QChar(u'0'));
        udt帳面条件.副科目From = udt帳面条件.副科目To = picked[n - 1].code;
        udt帳面条件.主副コードFrom = udt帳面条件.主副コードTo = code;
        engine.条件データ(2);
        ASSERT_EQ(engine.sfデータ作成(), QString());
        ASSERT_EQ(run.sf預金推移表データ作成_Sub(int(n), *counters, code), QString());
    }
    for (const QString& table : tables) EXPECT_EQ(storedRows(table), once[table]) << table.toStdString();
    EXPECT_EQ(run.残高, balances);
    EXPECT_GT(once[u"T_預金推移表"_qs].size(), 2);
}

const 選択副科目 kA{1, u"0001 A銀行"_qs}, kB{2, u"0002 B銀行"_qs};

TEST_F(DepositTransition, SeveralAccountsAsTheirLedgersOneByOne) {
    // The run builds the last account's ledger only; the rows and start balances of the others, and
    // what it leaves in the ledger's tables, are those of every ledger built in turn.
    const struct {
        const char16_t *from, *to;
        std::vector<選択副科目> picked;
        const char16_t* counters;
    } cases[] = {
        {u"2024/04/01", u"2024/05/31", {kA, kB}, u""},
        {u"2024/04/01", u"2024/05/31", {kB, kA}, u"131"},
        {u"2024/04/01", u"2024/04/30", {kA, kB}, u"131, 613"},
        {u"2024/05/01", u"2024/05/31", {kB, kA}, u"100"},      // balances carried in from April
        {u"2024/04/01", u"2024/05/31", {kA, kB, kA}, u"131"},  // one sub-account picked twice
    };
    for (const auto& c : cases) expectAsTheirLedgersOneByOne(c.from, c.to, c.picked, c.counters);
}

TEST_F(DepositTransition, ThreeAccountsEachInItsOwnColumn) {
    // Two accounts summed from the lines beside the last one's ledger: each account's movements
    // are written in its own column only.
    addSub(13, k普通預金, 3, u"E銀行"_qs, 5000);
    const Side e{k普通預金, 13};
    slip(u"2024/04/03", {{e, Side{k現金}, 4000}});
    slip(u"2024/04/05", {{Side{k消耗品費}, e, 700}});
    const 選択副科目 kE{3, u"0003 E銀行"_qs};
    expectAsTheirLedgersOneByOne(u"2024/04/01", u"2024/05/31", {kA, kB, kE}, u"");
    expectAsTheirLedgersOneByOne(u"2024/04/01", u"2024/05/31", {kE, kA, kB}, u"131");
}

TEST_F(DepositTransition, DeletedSlipsAndLinesAreLeftOutAsInTheirLedgers) {
    // A deleted slip whose lines are still marked live, and a live slip with one deleted line, on
    // both accounts in the period and before it: the accounts summed from their lines leave out
    // what their ledgers leave out.
    const Side a{k普通預金, kA銀行}, b{k普通預金, kB銀行}, cash{k現金};
    for (const char16_t* day : {u"2024/04/12", u"2024/05/12"}) {
        const int deletedSlip = nextSlip;
        slip(day, {{a, cash, 900}, {cash, b, 800}});
        company.execute(QStringLiteral("UPDATE T_仕訳伝票 SET 削除 = 1 WHERE ID = %1").arg(deletedSlip));
        const int withDeletedLine = nextSlip;
        slip(day, {{a, cash, 600}, {cash, b, 500}, {a, cash, 400}});
        company.execute(QStringLiteral("UPDATE T_仕訳伝票明細 SET 削除 = 1 WHERE ID = %1 AND 順番 <> 1")
                            .arg(withDeletedLine));
    }
    expectAsTheirLedgersOneByOne(u"2024/04/01", u"2024/05/31", {kA, kB}, u"");
    expectAsTheirLedgersOneByOne(u"2024/05/01", u"2024/05/31", {kB, kA}, u"100");
}

TEST_F(DepositTransition, ACodeOfTwoMainAccountsIsRunAsItsLedgers) {
    // A sub-account of 定期預金 carrying A銀行's 主副コード: the code names sub-accounts of two main
    // accounts, which lines cannot be told apart by, so every account's ledger is built.
    const int order = vb::CLng(company.scalar(
        QStringLiteral("SELECT 主科目の順番 FROM T_主科目 WHERE 主科目ID = %1").arg(k普通預金)));
    company.execute(
        QStringLiteral("INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名, "
                       "期首残高, Enabled) VALUES (31, %1, 2, '%2', 'D銀行', 0, 1)")
            .arg(k定期預金)
            .arg(QStringLiteral("%1%2").arg(order, 4, 10, QChar(u'0')).arg(1, 4, 10, QChar(u'0'))));
    slip(u"2024/04/20", {{Side{k定期預金, 31}, Side{k現金}, 5000}});
    expectAsTheirLedgersOneByOne(u"2024/04/01", u"2024/05/31", {kA, kB}, u"");
    expectAsTheirLedgersOneByOne(u"2024/04/01", u"2024/05/31", {kB, kA}, u"131");
}

TEST_F(DepositTransition, SeveralCounterAccountsOfADayInTheLedgersOrder) {
    // Money in and out against four counter accounts on one day: the rows of the day come by name in
    // the text order (現金, 仕入高, 消耗品費, 買掛金), which is neither the order of their numbers nor
    // that of their IDs.
    const Side a{k普通預金, kA銀行}, b{k普通預金, kB銀行}, cash{k現金}, supplies{k消耗品費},
        purchases{k仕入高}, payable{k買掛金};
    for (const Side& counter : {payable, supplies, purchases, cash}) {
        slip(u"2024/04/15", {{a, counter, 1000}});
        slip(u"2024/04/15", {{counter, a, 300}});
        slip(u"2024/04/15", {{b, counter, 2000}});
    }
    expectAsTheirLedgersOneByOne(u"2024/04/01", u"2024/04/30", {kA, kB}, u"");
    expectAsTheirLedgersOneByOne(u"2024/04/01", u"2024/04/30", {kB, kA}, u"100");
}

TEST_F(DepositTransition, AnAccountWithoutLinesHasNoData) {
    // 111 has neither a line nor an opening balance: the run finds nothing to show.
    type(screen->field(0), u"111"_qs);
    press(frm預金推移表::k実行);
    EXPECT_EQ(services.prompts(), std::vector<QString>{u"対象データはありません"_qs});
    EXPECT_EQ(screen->balanceScreen(), nullptr);
}

TEST_F(DepositTransition, MainAccountInOneMonth) {
    screen->date(0)->MyDate(u"2024/04/01"_qs);
    screen->date(1)->MyDate(u"2024/04/30"_qs);
    type(screen->field(0), u"121"_qs);
    press(frm預金推移表::k実行);
    ASSERT_EQ(services.prompts(), std::vector<QString>{});
    frm預金残高推移表* balance = screen->balanceScreen();
    ASSERT_NE(balance, nullptr);
    QApplication::processEvents();
    const forms::FlexGrid& grid = *balance->grid();
    EXPECT_EQ(grid.cols(), 8);
    EXPECT_EQ(grid.textMatrix(0, 6), u"普通預金"_qs);
    // Company-wide opening balance of the main account.
    EXPECT_EQ(grid.textMatrix(1, 7), u"1,000,000"_qs);
    // The day alone within one month; both sub-accounts' lines together.
    const int row = findRow(grid, {u"3"_qs, u"100"_qs, u"現金"_qs});
    ASSERT_GT(row, 1);
    EXPECT_EQ(grid.textMatrix(row, 6), u"50,000"_qs);
    EXPECT_EQ(findRow(grid, {u"3"_qs, u"131"_qs, u"売掛金"_qs}) > 1, true);
    screenshot::save(*balance, u"deposit_balance_main"_qs);
    // A second run opens a second screen; the first keeps its grid.
    const QString first = grid.textMatrix(1, 7);
    screen->date(1)->MyDate(u"2024/05/31"_qs);
    press(frm預金推移表::k実行);
    ASSERT_NE(screen->balanceScreen(), balance);
    EXPECT_EQ(balance->grid()->textMatrix(1, 7), first);
    EXPECT_EQ(balance->grid()->rows(), grid.rows());
}

}  // namespace
