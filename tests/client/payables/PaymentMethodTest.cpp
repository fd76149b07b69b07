/*
 * Tests the data side of payment methods, CB支払方法, through a small form of four text boxes instead
 * of the real screen. SetUp gives the object the database path and then the form; a test shows a
 * row or a blank record, types into the boxes and calls save or delete. These calls return empty
 * text on success and a message otherwise. A separate connection, db, adds rows, plays another
 * user and checks what was stored.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M関数_会社.h"
#include "client/payables/CB支払方法.h"
#include "runtime/ado/Connection.h"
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

// A payables file beside a company file, and a form with the controls of a payment method bound by
// their Tags: the hidden ID, 番号, 名称 and 支払区分.
class PaymentMethods : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        db.execute(QStringLiteral("DELETE FROM T_支払方法"));  // the stock method
        g取引先MDBPath = path;
        form = std::make_unique<forms::Form>();
        // In each Tag the table name follows ONE and the column name follows FN. The boxes are
        // complete before the form is handed over below.
        id = box("Text1", ";ONET_支払方法;FNID;");
        number = box("SuperTB1", "1;ONET_支払方法;FN順番;");
        name = box("SuperTB2", "2;ONET_支払方法;FN名称;");
        kind = box("SuperTB3", "3;ONET_支払方法;FN支払区分;");
        methods = std::make_unique<CB支払方法>(std::make_unique<CDisplay>());
        ASSERT_EQ(methods->sfSetDBPath(0, path), QString());
        ASSERT_EQ(methods->sfSetTargetForm(formReference(form.get())), QString());
    }
    forms::TextBox* box(const char* controlName, const char* tag) {
        auto* b = new forms::TextBox(form.get());
        b->setName(QString::fromUtf8(controlName));
        b->setTag(QString::fromUtf8(tag));
        return b;
    }
    void add(int n, const QString& title, int kindCode = 1) {
        db.execute(QStringLiteral("INSERT INTO T_支払方法 (順番, 名称, 支払区分) VALUES (%1, '%2', %3)")
                       .arg(n)
                       .arg(title)
                       .arg(kindCode));
    }
    int count(const QString& where = QStringLiteral("1=1")) {
        jet::Query q = db.query(QStringLiteral("SELECT Count(*) FROM T_支払方法 WHERE ") + where);
        return q.next() ? vb::CInt(q.value(0)) : -1;
    }
    // The database assigns the ID, so tests look it up by number; -1 means no such row.
    int idOf(int n) {
        jet::Query q = db.query(QStringLiteral("SELECT ID FROM T_支払方法 WHERE 順番 = %1").arg(n));
        return q.next() ? vb::CInt(q.value(0)) : -1;
    }
    void type(forms::TextBox* b, const QString& text) { b->setText(text); }

    CurrentCompanyFile company;
    QString path;
    jet::Database db;
    std::unique_ptr<forms::Form> form;
    forms::TextBox *id = nullptr, *number = nullptr, *name = nullptr, *kind = nullptr;
    // Declared after form and so destroyed before it, since it works on that form's boxes.
    std::unique_ptr<CB支払方法> methods;
};

TEST_F(PaymentMethods, TheTableStandsInTheColumnOrderTheTransactionScreenReads) {
    std::shared_ptr<ado::Connection> cn = std::make_shared<ado::Connection>();
    cn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    // The table was emptied in SetUp, so no row comes back; only the field list of the result
    // matters.
    auto rst =
        cn->execute(QStringLiteral("SELECT T_支払方法.* From T_支払方法 WHERE (((T_支払方法.名称)<>''));"));
    // A reader that takes columns by position breaks when one is inserted or moved. Some positions
    // are not named here, such as 6 and 9.
    const std::pair<int, const char16_t*> positions[] = {
        {0, u"ID"},
        {1, u"順番"},
        {2, u"名称"},
        {3, u"支払区分"},
        {4, u"銀行コード"},
        {5, u"銀行名カナ"},
        {7, u"支店コード"},
        {8, u"支店名カナ"},
        {10, u"預金区分"},
        {11, u"口座番号"},
        {12, u"口座名義"},
        {13, u"振込TYPE"},
        {14, u"銀行採番コード"},
        {16, u"以上1"},
        {17, u"以上2"},
        {18, u"同一支店"},
        {21, u"他店"},
        {24, u"他行"},
        {27, u"系列銀行コード"},
        {28, u"系列他行"},
        {31, u"部門順番"},
        {33, u"副科目コード"},
        {34, u"全銀コード作成"},
        {35, u"手数料部門"},
        {37, u"手数料副科目"},
        {38, u"手数料金額"},
    };
    // Positions run from 0 to 38, so an added column fails here even when it stands last.
    EXPECT_EQ(rst->fields().count(), 39);
    for (const auto& [position, column] : positions)
        EXPECT_EQ(rst->fields()[position].name(), QString::fromUtf16(column)) << position;
}

TEST_F(PaymentMethods, BrowsingByNumberKeepsTheRowShownWhenNothingLiesBeyond) {
    add(1, QStringLiteral("現金"));
    add(3, QStringLiteral("小切手"), 2);
    add(5, QStringLiteral("振込"), 3);
    struct Case {
        const char* move;
        int from;
        QString result;
        QString shown;
        int count;
    };
    // The cases run in order and build on each other: a move that finds nothing keeps the row of
    // the case before. 次 from 1 finds 3 and 前 from 3 finds 1, the nearest numbers in use, while
    // GoToZero wants the exact number and finds none for 4.
    const Case cases[] = {
        {"先頭", 0, QString(), QStringLiteral("現金"), 1},
        {"次", 1, QString(), QStringLiteral("小切手"), 1},
        {"最後", 0, QString(), QStringLiteral("振込"), 1},
        {"次", 5, QStringLiteral("Recordset is Empty"), QStringLiteral("振込"), 0},
        {"前", 3, QString(), QStringLiteral("現金"), 1},
        {"前", 1, QStringLiteral("Recordset is Empty"), QStringLiteral("現金"), 0},
        {"GoToZero", 3, QString(), QStringLiteral("小切手"), 1},
        {"GoToZero", 4, QStringLiteral("Recordset is Empty"), QStringLiteral("小切手"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(methods->sfOneMainTable表示(QString::fromUtf8(c.move), int32_t(c.from)), c.result)
            << c.move;
        EXPECT_EQ(name->text(), c.shown) << c.move << " " << c.from;
        // 1 after a row is found, 0 when nothing is, even though the old row is still displayed.
        EXPECT_EQ(methods->データ件数(), c.count) << c.move << " " << c.from;
    }
}

TEST_F(PaymentMethods, ABlankRecordOffersTheLargestNumberPlusOne) {
    vb::Variant next;
    EXPECT_EQ(methods->sfSet白紙(next), QString());
    EXPECT_EQ(vb::CLng(next), 1);
    EXPECT_EQ(methods->データ件数(), 0);
    add(1, QStringLiteral("現金"));
    add(7, QStringLiteral("振込"));
    // A row is shown first so that the boxes hold something to be blanked.
    ASSERT_EQ(methods->sfOneMainTable表示(QStringLiteral("先頭"), vb::Variant()), QString());
    EXPECT_EQ(methods->sfSet白紙(next), QString());
    // The largest number is 7, so 8 is offered; two rows plus one would give 3.
    EXPECT_EQ(vb::CLng(next), 8) << "not the count plus one";
    EXPECT_EQ(name->text(), QString()) << "the controls are blanked";
}

TEST_F(PaymentMethods, ANewMethodIsSavedAndShownAgainByItsNumber) {
    vb::Variant next;
    ASSERT_EQ(methods->sfOneMainTable表示(QStringLiteral("先頭"), vb::Variant()),
              QStringLiteral("Recordset is Empty"));
    ASSERT_EQ(methods->sfSet白紙(next), QString());
    type(number, vb::CStr(next));
    type(name, QStringLiteral("現金払"));
    type(kind, QStringLiteral("1"));
    EXPECT_EQ(methods->sfDatasetSave(QStringLiteral("新規")), QString());
    EXPECT_EQ(count(QStringLiteral("順番 = 1 AND 名称 = '現金払'")), 1);
    // The test never typed into the ID box, so its text proves that the stored row was read back.
    EXPECT_EQ(id->text(), QString::number(idOf(1))) << "the new ID is shown";
}

TEST_F(PaymentMethods, RefusedSavesWriteNothing) {
    add(1, QStringLiteral("現金"));
    add(2, QStringLiteral("振込"), 3);
    // Row 2 is the one being edited; the third case gives it number 1, which the other row holds.
    ASSERT_EQ(methods->sfOneMainTable表示(QStringLiteral("GoToZero"), int32_t(2)), QString());
    struct Case {
        const char* label;
        QString number, kind;
        QString result;
    };
    const Case cases[] = {
        {"no kind", QStringLiteral("2"), QString(), QStringLiteral("支払区分を選択して下さい")},
        {"unknown kind", QStringLiteral("2"), QStringLiteral("9"),
         QStringLiteral("支払区分を選択して下さい")},
        {"another method's number", QStringLiteral("1"), QStringLiteral("3"),
         QStringLiteral("番号が重複しています")},
    };
    for (const Case& c : cases) {
        type(number, c.number);
        type(kind, c.kind);
        // A name no row has, so that a count above zero would reveal a write despite the refusal.
        type(name, QStringLiteral("変更"));
        EXPECT_EQ(methods->sfDatasetSave(QStringLiteral("編集")), c.result) << c.label;
        EXPECT_EQ(count(QStringLiteral("名称 = '変更'")), 0) << c.label;
    }
    // The refusals leave the record open for another try, and number 2 is found only on the row
    // itself.
    type(number, QStringLiteral("2"));
    type(kind, QStringLiteral("3"));
    EXPECT_EQ(methods->sfDatasetSave(QStringLiteral("編集")), QString()) << "its own number is no duplicate";
    EXPECT_EQ(count(QStringLiteral("名称 = '変更' AND 順番 = 2")), 1);
}

TEST_F(PaymentMethods, ARowChangedOrDeletedElsewhereSinceItWasShownIsNotOverwritten) {
    add(1, QStringLiteral("現金"));
    ASSERT_EQ(methods->sfOneMainTable表示(QStringLiteral("先頭"), vb::Variant()), QString());
    // Changed behind the form's back: the boxes still hold the row as it was shown, which the save
    // must notice.
    db.execute(QStringLiteral("UPDATE T_支払方法 SET 名称 = '他で変更' WHERE 順番 = 1"));
    type(name, QStringLiteral("こちら"));
    EXPECT_TRUE(
        methods->sfDatasetSave(QStringLiteral("編集")).startsWith(QStringLiteral("他で変更されています")));
    EXPECT_EQ(count(QStringLiteral("名称 = '他で変更'")), 1);

    // Shown again to take up the other change; without this the next save would start from the
    // outdated row.
    ASSERT_EQ(methods->sfOneMainTable表示(QStringLiteral("先頭"), vb::Variant()), QString());
    bool exists = false;
    EXPECT_EQ(methods->sfExists(idOf(1), exists), QString());
    EXPECT_TRUE(exists);
    // Read before the row goes, since idOf gives -1 afterwards.
    const int stored = idOf(1);
    db.execute(QStringLiteral("DELETE FROM T_支払方法"));
    // A missing row is no error: the call succeeds and answers through exists.
    EXPECT_EQ(methods->sfExists(stored, exists), QString());
    EXPECT_FALSE(exists);
    type(name, QStringLiteral("こちら"));
    EXPECT_EQ(methods->sfDatasetSave(QStringLiteral("編集")), QStringLiteral("他で削除されています"));
    EXPECT_EQ(count(), 0);
}

TEST_F(PaymentMethods, AMethodInUseIsNotDeleted) {
    add(1, QStringLiteral("現金"));
    add(2, QStringLiteral("振込"), 3);
    // Both payments refer to method 2, and the refusal reports that count.
    db.execute(QStringLiteral("INSERT INTO T_支払 (順番, 支払方法ID) VALUES (1, %1)").arg(idOf(2)));
    db.execute(QStringLiteral("INSERT INTO T_支払 (順番, 支払方法ID) VALUES (2, %1)").arg(idOf(2)));
    EXPECT_EQ(methods->sfDatasetDelete(idOf(2)),
              QStringLiteral("支払 2件で使われている支払方法は削除できません"));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(methods->sfDatasetDelete(idOf(1)), QString());
    EXPECT_EQ(count(), 1);
}

TEST_F(PaymentMethods, TheNumberListHoldsEveryRow) {
    EXPECT_EQ(methods->sfSet番号Rst(), QStringLiteral("Recordset is Empty"));
    add(1, QStringLiteral("現金"));
    // A row without a name is listed too, so the count is 2.
    add(4, QString());
    EXPECT_EQ(methods->sfSet番号Rst(), QString());
    EXPECT_EQ(methods->Proxy番号().rstSubRecordCount(0), 2);
}

}  // namespace
