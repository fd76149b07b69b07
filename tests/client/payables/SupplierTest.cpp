/*
 * Runs the supplier business class CB取引先 against a freshly created payables database, with a form
 * and a recording grid standing in for the screen. Each test inserts rows by SQL, shows a supplier
 * so that the form and grid are filled, then changes the controls or the contact recordset and
 * saves. Results are read from three places: the returned text, the controls, and the tables
 * queried over the fixture's own connection. An empty returned string means success, and refusals
 * come back as message text. The save works on what was last shown or blanked, so that call has to
 * come first.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/M関数_会社.h"
#include "client/payables/CB取引先.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The contact list as the business class reaches it: the bound recordset and the widths set.
struct RecordingGrid : I担当者Grid {
    // Holding the shared pointer lets a test check that a recordset was really bound.
    void setDataSource(const std::shared_ptr<ado::Recordset>& rst) override { source = rst; }
    // A later width for the same column replaces the earlier one, so the map shows the final
    // layout.
    void setColumnWidth(int column, int twips) override { widths[column] = twips; }
    std::shared_ptr<ado::Recordset> source;
    std::map<int, int> widths;
};

// A payables file beside a company file, and a form with the supplier controls the tests need:
// the hidden ID, 番号, 取引先名 and 削除.
class Suppliers : public ::testing::Test {
protected:
    // The file must exist before it is opened, and the form and its tagged controls are built
    // before the business class is pointed at them. A failed ASSERT here makes the framework skip
    // the test body.
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        // Clears any supplier rows the new file came with, because the tests count rows and expect
        // exact numbers.
        db.execute(QStringLiteral("DELETE FROM T_名簿"));
        // This is a global, so it is set again for each test to follow that test's own folder.
        g取引先MDBPath = path;
        form = std::make_unique<forms::Form>();
        // The tag ties a control to its table and field by name; a misspelt field here would break
        // the link between the text box and the column.
        id = box("Text1", ";ONET_名簿;FN取引先ID;");
        number = box("SuperTB1", "21;ONET_名簿;FN順番;");
        name = box("SuperTB2", "21;ONET_名簿;FN取引先名;");
        deleted = box("SuperTB3", "21;ONET_名簿;FN削除;");
        suppliers = std::make_unique<CB取引先>(std::make_unique<CDisplay>());
        ASSERT_EQ(suppliers->sfSetDBPath(0, path), QString());
        ASSERT_EQ(suppliers->sfSetTargetForm(formReference(form.get())), QString());
    }
    forms::TextBox* box(const char* controlName, const char* tag) {
        auto* b = new forms::TextBox(form.get());
        b->setName(QString::fromUtf8(controlName));
        b->setTag(QString::fromUtf8(tag));
        return b;
    }
    // In the 削除 column 2 means in use and 1 out of use; 編集中 starts at 2, which is unlocked. The
    // new row's ID is read back through its 順番, so n must be unused in the table or another row's
    // ID could be returned.
    int add(int n, const QString& title, int out = 2) {
        db.execute(
            QStringLiteral("INSERT INTO T_名簿 (順番, 取引先名, 削除, 編集中) VALUES (%1, '%2', %3, 2)")
                .arg(n)
                .arg(title)
                .arg(out));
        return vb::CInt(scalar(QStringLiteral("SELECT 取引先ID FROM T_名簿 WHERE 順番 = %1").arg(n)));
    }
    void addContact(int supplier, int order, const QString& person) {
        db.execute(QStringLiteral(
                       "INSERT INTO T_取引先担当者 (取引先ID, 順番, 担当者名, 印刷) VALUES (%1, %2, '%3', 1)")
                       .arg(supplier)
                       .arg(order)
                       .arg(person));
    }
    // Gives the first column of the first row, or an empty Variant when no row matches.
    vb::Variant scalar(const QString& sql) {
        jet::Query q = db.query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    // Flattens the stored contacts into one comparable string in 順番 order, such as "1:山田 2:佐藤"; a
    // supplier without contacts gives an empty string.
    QString contacts(int supplier) {
        jet::Query q = db.query(
            QStringLiteral("SELECT 順番, 担当者名 FROM T_取引先担当者 WHERE 取引先ID = %1 ORDER BY 順番")
                .arg(supplier));
        QStringList out;
        while (q.next()) out << vb::CStr(q.value(0)) + u':' + vb::CStr(q.value(1));
        return out.join(u' ');
    }
    // The grid and state are fixture members, so what one call leaves in them is still there at
    // the next.
    QString show(const char* word, const vb::Variant& current, int all = 0) {
        return suppliers->sf取引先表示(QString::fromUtf8(word), current, grid, int16_t(all), state);
    }

    // Members are destroyed in reverse order: the business class goes before the form it targets,
    // and the database before the company whose folder holds its file. Keep this order when adding
    // members.
    CurrentCompanyFile company;
    QString path;
    jet::Database db;
    std::unique_ptr<forms::Form> form;
    forms::TextBox *id = nullptr, *number = nullptr, *name = nullptr, *deleted = nullptr;
    std::unique_ptr<CB取引先> suppliers;
    RecordingGrid grid;
    int32_t state = 0;
};

TEST_F(Suppliers, BrowsingSkipsOutOfUseSuppliersUnlessAllAreShown) {
    add(1, QStringLiteral("青木商店"));
    add(2, QStringLiteral("旧取引先"), 1);
    add(3, QStringLiteral("佐藤工業"));
    struct Case {
        const char* word;
        vb::Variant current;
        int all;
        QString result;
        QString shown;
        int state;
        int count;
    };
    // The cases share one form and run in order, so a move that finds nothing must leave the
    // previous supplier's name showing. From 1, 次 passes over the out-of-use 2 and lands on 3;
    // from 3 it finds nothing and the count is 0. With all set to 1, 前 from 3 stops at 2 and the
    // state becomes 4. GoToZero reaches 2 even with all at 0.
    const Case cases[] = {
        {"先頭", vb::Variant(), 0, QString(), QStringLiteral("青木商店"), 1, 1},
        {"次", int32_t(1), 0, QString(), QStringLiteral("佐藤工業"), 1, 1},
        {"次", int32_t(3), 0, QStringLiteral("Recordset is Empty"), QStringLiteral("佐藤工業"), 1, 0},
        {"前", int32_t(3), 1, QString(), QStringLiteral("旧取引先"), 4, 1},
        {"最後", vb::Variant(), 0, QString(), QStringLiteral("佐藤工業"), 1, 1},
        {"GoToZero", int32_t(2), 0, QString(), QStringLiteral("旧取引先"), 4, 1},
        {"次", vb::Variant::null(), 0, QStringLiteral("Recordset is Empty"), QStringLiteral("旧取引先"), 6,
         0},
    };
    for (const Case& c : cases) {
        // 次 appears three times, so the word printed on failure does not by itself tell which case
        // failed.
        EXPECT_EQ(show(c.word, c.current, c.all), c.result) << c.word;
        EXPECT_EQ(name->text(), c.shown) << c.word;
        EXPECT_EQ(state, c.state) << c.word;
        EXPECT_EQ(suppliers->データ件数(), c.count) << c.word;
    }
}

// Stored numbers 2, 5 and 9 have gaps; after showing and saving they must be 1, 2 and 3 in the
// same order.
TEST_F(Suppliers, ContactsAreRenumberedAsShownAndSavedSo) {
    const int supplier = add(1, QStringLiteral("青木商店"));
    addContact(supplier, 2, QStringLiteral("山田"));
    addContact(supplier, 5, QStringLiteral("佐藤"));
    addContact(supplier, 9, QStringLiteral("鈴木"));
    ASSERT_EQ(show("先頭", vb::Variant()), QString());
    ASSERT_TRUE(grid.source);
    // The whole map is compared, so an extra or missing column fails too. Width 0 keeps columns 5
    // to 7 out of sight.
    EXPECT_EQ(grid.widths, (std::map<int, int>{
                               {0, 600}, {1, 1000}, {2, 1000}, {3, 1000}, {4, 600}, {5, 0}, {6, 0}, {7, 0}}));
    EXPECT_TRUE(suppliers->sf編集前処理(supplier)) << "its own lock is no change made elsewhere";
    EXPECT_EQ(suppliers->sfDatasetSave(QStringLiteral("編集")), QString());
    EXPECT_EQ(contacts(supplier), QStringLiteral("1:山田 2:佐藤 3:鈴木"));
    EXPECT_EQ(vb::CInt(scalar(QStringLiteral("SELECT 編集中 FROM T_名簿"))), 2) << "the save frees the lock";
}

TEST_F(Suppliers, AContactWithoutANameIsNeverStored) {
    const int supplier = add(1, QStringLiteral("青木商店"));
    addContact(supplier, 1, QStringLiteral("山田"));
    ASSERT_EQ(show("先頭", vb::Variant()), QString());
    // Appends a blank contact row to the detail recordset, which the save has to leave out.
    ASSERT_EQ(suppliers->Proxy().sf明細AddNewLast(0), QString());
    EXPECT_EQ(suppliers->sfDatasetSave(QStringLiteral("編集")), QString());
    EXPECT_EQ(contacts(supplier), QStringLiteral("1:山田"));
    // Counts the whole table, so a blank row stored under some other supplier ID would also be
    // caught.
    EXPECT_EQ(vb::CInt(scalar(QStringLiteral("SELECT Count(*) FROM T_取引先担当者"))), 1);
}

TEST_F(Suppliers, ContactsAllRemovedOnScreenAreRemovedFromTheFile) {
    const int supplier = add(1, QStringLiteral("青木商店"));
    addContact(supplier, 1, QStringLiteral("山田"));
    addContact(supplier, 2, QStringLiteral("佐藤"));
    ASSERT_EQ(show("先頭", vb::Variant()), QString());
    const auto rst = suppliers->Proxy().rstSub(0);
    // Moves to the first row before each delete, since a deleted row stays current until the
    // cursor moves. The loop ends because each delete lowers the record count.
    while (rst->recordCount() > 0) {
        rst->moveFirst();
        rst->deleteRecord();
    }
    EXPECT_EQ(suppliers->sfDatasetSave(QStringLiteral("編集")), QString());
    EXPECT_EQ(contacts(supplier), QString());
}

TEST_F(Suppliers, ANewSupplierGetsTheNumberAboveTheLargestAndNoContactRow) {
    // Number 7 is out of use, so the expected 8 shows that such suppliers still count towards the
    // largest number; looking only at those in use would give 7.
    for (int n = 1; n <= 7; ++n) add(n, QStringLiteral("取引先%1").arg(n), n == 7 ? 1 : 2);
    ASSERT_EQ(show("先頭", vb::Variant()), QString());
    vb::Variant next;
    ASSERT_EQ(suppliers->sfSet白紙(next), QString());
    EXPECT_EQ(vb::CLng(next), 8);
    number->setText(QStringLiteral("8"));
    name->setText(QStringLiteral("新しい取引先"));
    deleted->setText(QStringLiteral("2"));
    EXPECT_EQ(suppliers->sfDatasetSave(QStringLiteral("新規")), QString());
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 取引先名 FROM T_名簿 WHERE 順番 = 8"))),
              QStringLiteral("新しい取引先"));
    // Supplier 1 was on the form before it was blanked, so its unchanged name proves that the save
    // added a row and did not overwrite the one shown.
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 取引先名 FROM T_名簿 WHERE 順番 = 1"))),
              QStringLiteral("取引先1"));
    EXPECT_EQ(vb::CInt(scalar(QStringLiteral("SELECT Count(*) FROM T_取引先担当者"))), 0);
}

// Covers both ways to collide: supplier 1 edited to take number 2, then a new supplier entered
// with number 1. The last two checks show that neither attempt renamed or added a row.
TEST_F(Suppliers, AUsedNumberIsRefusedAndNothingIsWritten) {
    add(1, QStringLiteral("青木商店"));
    add(2, QStringLiteral("佐藤工業"));
    ASSERT_EQ(show("先頭", vb::Variant()), QString());
    number->setText(QStringLiteral("2"));
    name->setText(QStringLiteral("変更"));
    EXPECT_EQ(suppliers->sfDatasetSave(QStringLiteral("編集")), QStringLiteral("番号が重複しています"));
    vb::Variant next;
    ASSERT_EQ(suppliers->sfSet白紙(next), QString());
    number->setText(QStringLiteral("1"));
    name->setText(QStringLiteral("変更"));
    EXPECT_EQ(suppliers->sfDatasetSave(QStringLiteral("新規")), QStringLiteral("番号が重複しています"));
    EXPECT_EQ(vb::CInt(scalar(QStringLiteral("SELECT Count(*) FROM T_名簿 WHERE 取引先名 = '変更'"))), 0);
    EXPECT_EQ(vb::CInt(scalar(QStringLiteral("SELECT Count(*) FROM T_名簿"))), 2);
}

TEST_F(Suppliers, TheLockIsTakenOnceAndASupplierChangedElsewhereIsNotOverwritten) {
    const int supplier = add(1, QStringLiteral("青木商店"));
    ASSERT_EQ(show("先頭", vb::Variant()), QString());
    EXPECT_TRUE(suppliers->sf編集前処理(supplier));
    EXPECT_FALSE(suppliers->sf編集前処理(supplier)) << "held";
    EXPECT_TRUE(suppliers->sf編集後処理(supplier));
    EXPECT_TRUE(suppliers->sf編集前処理(supplier)) << "freed";

    // The direct update ignores the lock, which is held at this point, so the refusal below must
    // come from noticing the changed row and not from the lock.
    db.execute(QStringLiteral("UPDATE T_名簿 SET 取引先名 = '他で変更'"));
    name->setText(QStringLiteral("こちら"));
    EXPECT_TRUE(
        suppliers->sfDatasetSave(QStringLiteral("編集")).startsWith(QStringLiteral("他で変更されています")));
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 取引先名 FROM T_名簿"))), QStringLiteral("他で変更"));

    bool exists = false;
    // The answer comes back through the second argument; a missing supplier is a normal result, so
    // the returned text stays empty both times.
    EXPECT_EQ(suppliers->sfExists(supplier, exists), QString());
    EXPECT_TRUE(exists);
    db.execute(QStringLiteral("DELETE FROM T_名簿"));
    EXPECT_EQ(suppliers->sfExists(supplier, exists), QString());
    EXPECT_FALSE(exists);
}

// Number 3 is inserted before number 1, so finding 1 first shows that the list is ordered by
// number. An empty table gives a message and leaves the list pointer null.
TEST_F(Suppliers, TheSearchListNamesEverySupplierByItsNumber) {
    vb::CollectionPtr list;
    EXPECT_EQ(suppliers->sfSet検索Col(list), QStringLiteral("Recordset is Empty"));
    EXPECT_FALSE(list);
    add(3, QStringLiteral("佐藤工業"));
    add(1, QStringLiteral("旧取引先"), 1);
    ASSERT_EQ(suppliers->sfSet検索Col(list), QString());
    ASSERT_EQ(list->count(), 2);
    // Collection items count from 1. The cast gives null for any other type, and the ASSERT stops
    // the test before the pointer is used.
    const auto* first = dynamic_cast<const C検索データタイプ*>(list->item(1).asObject().get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ListNo, QStringLiteral("1"));
    EXPECT_EQ(first->ListName, QStringLiteral("旧取引先"));
    // This row was inserted second, yet ID is 1, the same as its number.
    EXPECT_EQ(first->ID, 1);
}

// Unlike browsing with all at 0, this list keeps supplier 2, which is out of use, so both rows are
// counted.
TEST_F(Suppliers, TheNumberListHoldsOutOfUseSuppliersToo) {
    add(1, QStringLiteral("青木商店"));
    add(2, QStringLiteral("旧取引先"), 1);
    EXPECT_EQ(suppliers->sfSet番号Rst(), QString());
    EXPECT_EQ(suppliers->Proxy番号().rstSubRecordCount(0), 2);
}

}  // namespace
