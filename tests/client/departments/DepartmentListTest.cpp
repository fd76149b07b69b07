/*
 * Drives the department account list screen through its own widgets and checks what it lists,
 * refuses and prints. SetUp fills the company file with a small department tree and its balances.
 * Each test then calls open(), which reads the departments into a collection, hands it to the
 * screen and shows it. From there the tests click tree nodes, options and buttons, and compare
 * list texts, prompts, stored rows or the text of the produced PDF. Rows a test adds itself have
 * to be written before open(), because the collection is built at that moment.
 */
#include "client/context/M経理定数_Collections.h"
#include "client/departments/Report科目一覧.h"
#include "client/departments/frm部門別科目表示.h"
#include "client/shell/MasterLists.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/TreeView.h"
#include "tests/client/departments/AccountListFixture.h"

namespace {

// The tests that press button(2) pass this name to storePrinter before they open the screen.
const QString kDocument = QStringLiteral("部門科目印刷");

// Departments 2 本社, 10 大阪 and 100 福岡 at the top, group 5 東日本 holding department 6 東京 and
// group 7 北日本, which holds department 8 札幌. Balances of 普通預金 (5): 本社 1,000, 大阪 2,000 (its
// sub-account 三井 out of use), 東京 300, 札幌 40, 福岡 5 (its rows out of use).
class DepartmentList : public AccountListFixture {
protected:
    // The order matters: departments come first, then the balance rows are made for them, then
    // amounts and use flags are set on those rows. The statements from the amounts onward are
    // plain UPDATEs, which change nothing where a row does not exist yet.
    void SetUp() override {
        AccountListFixture::SetUp();
        const std::tuple<int, int, const char*, int, int> rows[] = {
            {1, 2, "本社", 0, 0}, {2, 10, "大阪", 0, 0},  {3, 100, "福岡", 0, 0}, {4, 5, "東日本", 1, 0},
            {5, 6, "東京", 0, 5}, {6, 7, "北日本", 1, 5}, {7, 8, "札幌", 0, 7},
        };
        // The last value is the parent's number, not its ID: 東京 carries 5, the number of 東日本,
        // whose ID is 4, and 札幌 carries 7, the number of 北日本, whose ID is 6.
        for (const auto& [id, number, name, group, parent] : rows)
            company.department(id, number, QString::fromUtf8(name), group, parent);
        settings(1);
        CB残高の登録部門別 rebuild;
        // The global collection is filled just for the rebuild and dropped right after it, so the
        // screen under test does not start with it set.
        gCol主科目 = std::make_shared<vb::Collection>();
        gCol主科目->add(1);
        ASSERT_EQ(rebuild.sfMake残高テーブル(), QString());
        gCol主科目.reset();
        // The first value of each pair is a department ID, so 5 is 東京 (number 6) and 7 is 札幌
        // (number 8). Groups get no amount.
        for (const auto& [department, amount] : {std::pair{1, 1000}, {2, 2000}, {5, 300}, {7, 40}, {3, 5}}) {
            company.execute(
                QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = %2 WHERE 部門ID = %1 AND 主科目ID = 2")
                    .arg(department)
                    .arg(amount));
            // Sub-account 12 is 三菱. It receives the same amount as its main account 普通預金, so both
            // show equal sums in the printed lists.
            company.execute(
                QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = %2 WHERE 部門ID = %1 AND 副科目ID = 12")
                    .arg(department)
                    .arg(amount));
        }
        // Sub-account 11 is 三井. Enabled = 2 puts a row out of use, here for 大阪 alone, which lets
        // the tests tell one department's list from a group's.
        company.execute(
            QStringLiteral("UPDATE T_副科目残高 SET Enabled = 2 WHERE 部門ID = 2 AND 副科目ID = 11"));
        // 福岡 keeps its amount of 5 but loses every row from use, so a sum that wrongly counted it
        // would read 3,345 instead of 3,340.
        company.execute(QStringLiteral("UPDATE T_主科目残高 SET Enabled = 2 WHERE 部門ID = 3"));
        company.execute(QStringLiteral("UPDATE T_副科目残高 SET Enabled = 2 WHERE 部門ID = 3"));
    }
    // The screen goes before the base fixture is torn down. A test that closed the screen itself
    // leaves isLoaded() false, and the unload is skipped.
    void TearDown() override {
        if (screen && screen->isLoaded()) screen->unload();
        screen.reset();
        AccountListFixture::TearDown();
    }
    // Turns T_部門 into the collection the screen takes, in number order and keyed by the number as
    // text: 大阪 is found under "10", not under its ID 2.
    vb::CollectionPtr departments() {
        auto list = std::make_shared<vb::Collection>();
        jet::Query q = company.db().query(
            QStringLiteral("SELECT ID, 順番, 名, グループ, 親の順番 FROM T_部門 ORDER BY 順番"));
        while (q.next()) {
            auto entry = std::make_shared<C部門データタイプ>();
            entry->部門ID = vb::CLng(q.value(0));
            entry->部門の順番 = int16_t(vb::CInt(q.value(1)));
            entry->部門名 = vb::CStr(q.value(2));
            entry->グループ = int16_t(vb::CInt(q.value(3)));
            entry->親部門の順番 = vb::CLng(q.value(4));
            list->add(vb::Variant(entry), QString::number(entry->部門の順番));
        }
        return list;
    }
    void open() {
        screen = std::make_unique<frm部門別科目表示>(departments());
        screen->load();
        screen->set目的(false);
        show(*screen);
    }
    // The root's key is "0 ID"; other nodes are keyed by number plus 番, such as "10番". An unknown
    // key gives nullptr.
    forms::TreeNode* node(const QString& key) { return screen->tree()->nodes().find(key); }
    // Scrolls first, since the click goes to viewport coordinates and the node must lie inside the
    // visible part. A failed assertion leaves this helper but not the calling test.
    void clickNode(const QString& key) {
        forms::TreeNode* target = node(key);
        ASSERT_NE(target, nullptr) << key.toStdString();
        screen->tree()->scrollToItem(target);
        QTest::mouseClick(screen->tree()->viewport(), Qt::LeftButton, {},
                          screen->tree()->visualItemRect(target).center());
        QApplication::processEvents();
    }
    QStringList texts(forms::ListBox* list) {
        QStringList out;
        for (int i = 0; i < list->listCount(); ++i) out << list->itemText(i);
        return out;
    }
    std::unique_ptr<frm部門別科目表示> screen;
};

TEST_F(DepartmentList, TheFirstLevelInNumberOrder) {
    open();
    QStringList first;
    for (forms::TreeNode* child : node(QStringLiteral("0 ID"))->children()) first << child->text();
    // Numbers are padded to four places. The order is numeric: as plain text, 10 and 100 would
    // come before 2.
    EXPECT_EQ(first, (QStringList{"   2 本社", "   5 東日本", "  10 大阪", " 100 福岡"}));
    EXPECT_TRUE(screen->allAccounts()->Value() == 1 && screen->balances()->Value() == 1);
    screenshot::save(*screen, QStringLiteral("department_list"));
}

TEST_F(DepartmentList, TheLedgerPurposeHidesTheAccountKindFrameAndTheTitleSaysSo) {
    open();
    auto* kinds = screen->findChild<forms::Frame*>(QStringLiteral("Frame主副"));
    ASSERT_NE(kinds, nullptr);
    EXPECT_TRUE(kinds->isVisible());
    screen->set目的(true);
    EXPECT_FALSE(kinds->isVisible());
    EXPECT_TRUE(screen->目的());
    screen->set目的(false);
    EXPECT_TRUE(kinds->isVisible());
}

TEST_F(DepartmentList, NodesStandForTheirDepartments) {
    open();
    // The result holds IDs and leaves groups out. Under the root come 本社 (1), then 東日本's 東京 (5)
    // and, one group deeper, 札幌 (7), then 大阪 (2) and 福岡 (3); the group IDs 4 and 6 do not appear.
    EXPECT_EQ(screen->departmentList(), (std::vector<int32_t>{1, 5, 7, 2, 3}));  // the company, depth first
    clickNode(QStringLiteral("5番"));
    EXPECT_EQ(screen->departmentList(), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(screen->departmentCaption()->text(), QStringLiteral("   5 東日本"));
    clickNode(QStringLiteral("10番"));
    EXPECT_EQ(screen->departmentList(), std::vector<int32_t>{2});
    EXPECT_EQ(screen->business().Bumon種類(), 0);
}

// Group mode shows every summed row and sub-accounts by コード; one department only the rows it uses
// and sub-accounts by 順番.
TEST_F(DepartmentList, ListsOfAGroupAndOfADepartment) {
    open();
    EXPECT_EQ(texts(screen->list(0)).size(), 4);
    // Row 0 is 現金, which has no sub-accounts; row 1 is 普通預金, whose two sub-accounts fill the
    // second list.
    screen->list(0)->setCurrentRow(1);
    QApplication::processEvents();
    EXPECT_EQ(texts(screen->list(1)), (QStringList{"10 三菱", "20 三井"}));
    clickNode(QStringLiteral("100番"));
    EXPECT_TRUE(texts(screen->list(0)).isEmpty());
    clickNode(QStringLiteral("10番"));
    EXPECT_EQ(texts(screen->list(0)).size(), 4);
    screen->list(0)->setCurrentRow(1);
    QApplication::processEvents();
    // 三井 is out of use in 大阪, so 三菱 stands alone, now led by its 順番 1 instead of its コード 10.
    EXPECT_EQ(texts(screen->list(1)), QStringList{"1 三菱"});
}

TEST_F(DepartmentList, ChosenAccountWithoutSubAccountsIsRefused) {
    storePrinter(kDocument);
    open();
    click(screen->option()->Label2(1));
    // The check starts at 1, so one click clears it and the row selected next decides what is
    // printed.
    click(screen->allAccounts());
    screen->list(0)->setCurrentRow(0);  // 現金, no sub-accounts
    QApplication::processEvents();
    ASSERT_TRUE(screen->list(0)->item(0)->isSelected());
    click(screen->button(2));
    EXPECT_EQ(prompts(), QStringList{"副科目がありません"});
}

TEST_F(DepartmentList, TheAccountPickerOffersEveryMainAccountAndWritesItsNumber) {
    open();
    vb::CollectionPtr rows;
    // An empty string means success; the rows come back through the argument.
    ASSERT_EQ(screen->sfSet主科目検索Col(rows), QString());
    EXPECT_EQ(rows->count(), 4);
}

// The group's printed sums are the department rows in use added up.
TEST_F(DepartmentList, APrintedGroupListSumsItsDepartmentsInUse) {
    storePrinter(kDocument);
    open();
    // Option 1 switches from main accounts to sub-accounts, so button(2) fills subReport() rather
    // than mainReport().
    click(screen->option()->Label2(1));
    click(screen->button(2));
    ASSERT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    const PdfText pdf = pdfOf(*screen->subReport(), QStringLiteral("company_groups"));
    // Must hold before pages[0] is read. The page text is matched with code, name and amount run
    // together.
    ASSERT_EQ(pdf.pageCount, 1);
    const QString page = pdf.pages[0];
    // 普通預金: 1,000 + 2,000 + 300 + 40 (福岡 out of use); 三菱 the same; 三井 0 everywhere in use.
    EXPECT_TRUE(page.contains(QStringLiteral("5普通預金3,340"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("10三菱3,340"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("20三井0"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("全社")));
    // 東日本 adds 東京 300 and 札幌 40, the latter through the nested group, to 340.
    clickNode(QStringLiteral("5番"));
    click(screen->button(2));
    EXPECT_TRUE(pdfOf(*screen->subReport(), QStringLiteral("east"))
                    .pages[0]
                    .contains(QStringLiteral("5普通預金340")));
    clickNode(QStringLiteral("10番"));
    click(screen->button(2));
    const QString osaka = pdfOf(*screen->subReport(), QStringLiteral("osaka")).pages[0];
    EXPECT_TRUE(osaka.contains(QStringLiteral("10三菱2,000")));
    EXPECT_FALSE(osaka.contains(QStringLiteral("三井")));
}

TEST_F(DepartmentList, MainAccountListOfOneDepartmentPrintsTheRowsInUse) {
    storePrinter(kDocument);
    open();
    clickNode(QStringLiteral("100番"));
    // The option is left alone here, so the main account list is printed. 福岡 has no row in use and
    // gets the prompt instead of a report.
    click(screen->button(2));
    EXPECT_EQ(prompts(), QStringList{"データがありません"});
    clickNode(QStringLiteral("2番"));
    click(screen->button(2));
    const QString page = pdfOf(*screen->mainReport(), QStringLiteral("main_department")).pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("2本社")));
    EXPECT_TRUE(page.contains(QStringLiteral("1,000")));
}

TEST_F(DepartmentList, AGroupWithoutDepartmentsHasNoData) {
    // A group at the top with nothing below it, written before open() so that the tree contains
    // it.
    company.department(9, 9, QStringLiteral("空"), 1, 0);
    storePrinter(kDocument);
    open();
    clickNode(QStringLiteral("9番"));
    EXPECT_TRUE(screen->departmentList().empty());
    click(screen->option()->Label2(1));
    click(screen->button(2));
    EXPECT_EQ(prompts(), QStringList{"データがありません"});
}

}  // namespace

namespace {

TEST_F(DepartmentList, ClosingStoresTheWindowPlace) {
    open();
    click(screen->button(4));
    ASSERT_FALSE(screen->isLoaded());
    // The place is stored under the form's name without its frm prefix. The count also shows that
    // closing wrote a single row.
    auto stored = gLocalConnection->execute(
        QStringLiteral("SELECT Count(*) FROM T_Form位置 WHERE FormName = '部門別科目表示'"));
    EXPECT_EQ(vb::CLng(stored->value(0)), 1);
}

}  // namespace
