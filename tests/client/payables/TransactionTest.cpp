/*
 * Runs CB取引 against a generated database file: picking tables by caption, browsing, saving,
 * adding, locking, deleting and renumbering. SetUp makes a new file and a form of tagged text
 * boxes for the test at hand, and open() joins a business object to both. Tests drive that object,
 * often by showing a record, changing the boxes and then saving, and check the result with SQL
 * through the fixture's own database handle, so they see what reached the file and not what the
 * object holds in memory. Methods answering with a QString report success as an empty string and a
 * refusal as the message text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <map>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M関数_会社.h"
#include "client/payables/CB取引.h"
#include "client/payables/PayablesData.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The screen as the business class reaches it: the total and count written into their bound boxes,
// the grid's data source and column layout recorded.
struct RecordingScreen : I取引画面 {
    void set合計金額(vb::Currency total) override { totalBox->setText(vb::CStr(vb::Variant(total))); }
    void set件数(int32_t count) override { countBox->setText(QString::number(count)); }
    // Keeps the same recordset and no copy, so a test can compare it by identity with the one the
    // display holds.
    void setDataSource(const std::shared_ptr<ado::Recordset>& lines) override { source = lines; }
    // Only the width is kept; a second call for the same column replaces the first.
    void setColumn(int column, int twips, bool right, bool amount) override { widths[column] = twips; }
    // Both boxes belong to the form and are null until SetUp assigns them, so the setters above
    // must not run earlier.
    forms::TextBox* totalBox = nullptr;
    forms::TextBox* countBox = nullptr;
    std::shared_ptr<ado::Recordset> source;
    std::map<int, int> widths;
};

// A payablesgen file (20 suppliers, 10 expenses and payments of 3 lines each) beside a company, and a
// form with the expense header's controls.
class Transactions : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        // Tests count on these sizes: records 1 to 10, three lines each, and 11 as the next free
        // number.
        generatePayables(path, PayablesSize{20, 3, 10, 3, 3}, 7);
        db = jet::Database::open(path);
        // This global outlives the fixture; each SetUp points it at the new file.
        g取引先MDBPath = path;
        form = std::make_unique<forms::Form>();
        screen.totalBox = box("合計金額");
        screen.countBox = box("件数");
        number = box("順番");
        box("日付");
        box("支払方法ID");
    }
    forms::TextBox* box(const char* column) {
        // The form is the parent and owns the box, so the raw pointer is good only as long as the
        // form lives.
        auto* b = new forms::TextBox(form.get());
        // The new box is already among the form's children when they are counted, so names start
        // at Text1 and run to Text5 after SetUp.
        b->setName(QStringLiteral("Text") + QString::number(form->findChildren<forms::TextBox*>().size()));
        b->setTag(QStringLiteral("21;ONET_費用;FN") + QString::fromUtf8(column) + u';');
        return b;
    }
    // The rows of a table as arrays in column order, as the screen lists them.
    vb::CollectionPtr rows(const QString& sql) {
        auto list = std::make_shared<vb::Collection>();
        payables_data::eachRow(sql, [&](const ado::Recordset& row) {
            const std::vector<vb::Variant> values = payables_data::rowValues(row);
            // Bounds are inclusive: a row of 4 values gets indexes 0 to 3.
            vb::Array a({{0, int32_t(values.size()) - 1}});
            for (size_t i = 0; i < values.size(); ++i) a(int32_t(i)) = values[i];
            list->add(vb::Variant(a));
        });
        return list;
    }
    // Checks use EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a pointer. The object gets plain pointers to the form and screen, so
    // it must not outlive the fixture.
    std::unique_ptr<CB取引> open(const QString& caption = QStringLiteral("費用")) {
        auto t = std::make_unique<CB取引>(std::make_unique<CDisplay>());
        t->setcol取引先(rows(QStringLiteral("SELECT * FROM T_名簿 WHERE 削除 = 2")));
        t->setcol支払方法(rows(QStringLiteral("SELECT * FROM T_支払方法")));
        EXPECT_EQ(t->sfSetDBPath(0, path), QString());
        EXPECT_EQ(t->sfSetTargetForm(formReference(form.get()), &screen), QString());
        t->setキャプション(caption);
        return t;
    }
    // Gives the first column of the first row, or an empty Variant when the query finds no row.
    vb::Variant scalar(const QString& sql) {
        jet::Query q = db.query(sql);
        return q.next() ? q.value(0) : vb::Variant();
    }
    int count(const QString& sql) { return vb::CInt(scalar(sql)); }

    // Members are destroyed in reverse order, so the screen's recordset, the form and the database
    // go before the company whose folder holds the file.
    CurrentCompanyFile company;
    QString path;
    jet::Database db;
    InstalledMessages messages;
    std::unique_ptr<forms::Form> form;
    RecordingScreen screen;
    forms::TextBox* number = nullptr;
};

TEST_F(Transactions, TheModeChoosesTheTables) {
    // Built without open(), since the mode is read here with no path, form or lists set. One
    // object serves all the cases, so each caption has to replace the whole mode left by the one
    // before.
    CB取引 t(std::make_unique<CDisplay>());
    struct Case {
        QString caption, header, key, detail, detailKey;
        bool expenses, templates;
    };
    // The last case shows the fallback: an unknown caption gets the same tables as 支払事前登録.
    const Case cases[] = {
        {u"費用"_qs, u"T_費用"_qs, u"費用ID"_qs, u"T_費用明細"_qs, u"費用明細ID"_qs, true, false},
        {u"支払"_qs, u"T_支払"_qs, u"支払ID"_qs, u"T_支払明細"_qs, u"支払明細ID"_qs, false, false},
        {u"費用事前登録"_qs, u"T_登録費用"_qs, u"登録費用ID"_qs, u"T_登録費用明細"_qs, u"登録費用明細ID"_qs,
         true, true},
        {u"支払事前登録"_qs, u"T_登録支払"_qs, u"登録支払ID"_qs, u"T_登録支払明細"_qs, u"登録支払明細ID"_qs,
         false, true},
        {u"その他"_qs, u"T_登録支払"_qs, u"登録支払ID"_qs, u"T_登録支払明細"_qs, u"登録支払明細ID"_qs, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        t.setキャプション(c.caption);
        EXPECT_EQ(t.mode().header, c.header);
        EXPECT_EQ(t.mode().key, c.key);
        EXPECT_EQ(t.mode().detail, c.detail);
        EXPECT_EQ(t.mode().detailKey, c.detailKey);
        EXPECT_EQ(t.mode().expenses, c.expenses);
        EXPECT_EQ(t.mode().templates, c.templates);
    }
}

TEST_F(Transactions, BrowsingShowsTheLinesWithCountTotalAndCodesAndStaysAtTheEnds) {
    // Plants a stale code and method name in the last record's lines; showing them must replace
    // both with current values.
    db.execute(
        QStringLiteral("UPDATE T_費用明細 SET コード = 999, 支払方法名称 = '古い名前' WHERE 費用ID = 10"));
    auto t = open();
    ASSERT_EQ(t->sf取引表示(QStringLiteral("最後"), vb::Variant()), QString());
    EXPECT_EQ(number->text(), QStringLiteral("10"));
    // Counts the header found, not its three lines.
    EXPECT_EQ(t->データ件数(), 1);
    EXPECT_EQ(screen.countBox->text(), QStringLiteral("3"));
    // Both sides become Currency, so formatting of the box's text cannot matter.
    EXPECT_EQ(vb::CCur(screen.totalBox->text()),
              vb::CCur(scalar(QStringLiteral("SELECT Sum(支払金額) FROM T_費用明細 WHERE 費用ID = 10"))));
    ASSERT_EQ(screen.source, t->Proxy().rstSub(0));
    EXPECT_EQ(screen.widths[2], 2500);
    EXPECT_EQ(screen.widths[7], 0) << "the line key is hidden";
    // A clone has its own position, so walking it leaves the grid's current row alone.
    auto lines = screen.source->clone();
    int n = 0;
    for (lines->moveFirst(); !lines->eof(); lines->moveNext()) {
        EXPECT_EQ(vb::CInt(lines->value(QStringLiteral("順番"))), ++n);
        EXPECT_EQ(vb::CInt(lines->value(QStringLiteral("コード"))),
                  vb::CInt(lines->value(QStringLiteral("取引先ID"))))
            << "the code comes from the supplier";
        EXPECT_EQ(vb::CStr(lines->value(QStringLiteral("支払方法名称"))), QStringLiteral("支払方法1"))
            << "the method's present name";
    }

    // 10 is the last number, so nothing follows it: the count drops to 0 while the boxes keep the
    // old record.
    EXPECT_EQ(t->sf取引表示(QStringLiteral("次"), 10), QStringLiteral("Recordset is Empty"));
    EXPECT_EQ(t->データ件数(), 0);
    EXPECT_EQ(number->text(), QStringLiteral("10")) << "the record stays";
    EXPECT_EQ(t->sf取引表示(QStringLiteral("GoToZero"), 99), QStringLiteral("Recordset is Empty"));
    // A failed move does not block the next: going back from 10 shows 9.
    ASSERT_EQ(t->sf取引表示(QStringLiteral("前"), 10), QString());
    EXPECT_EQ(number->text(), QStringLiteral("9"));
}

TEST_F(Transactions, ALineOfAnUnknownSupplierRefusesTheSave) {
    db.execute(QStringLiteral("UPDATE T_費用明細 SET 取引先ID = 5000 WHERE 費用ID = 1 AND 順番 = 2"));
    auto t = open();
    ASSERT_EQ(t->sf取引表示(QStringLiteral("先頭"), vb::Variant()), QString());
    // A marker total: if the header were written despite the refusal, the last query would find
    // it.
    screen.totalBox->setText(QStringLiteral("1"));
    const QString refused = t->sfDatasetSave(QStringLiteral("編集"));
    // The code shown between the two fixed parts is left unchecked.
    EXPECT_TRUE(refused.startsWith(QStringLiteral("保存できません  /取引先エラー  2行目（コード ")) &&
                refused.endsWith(QStringLiteral("）: 取引先が登録されていません")))
        << refused.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用明細 WHERE 費用ID = 1")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用 WHERE 合計金額 = 1")), 0)
        << "nothing written";
}

TEST_F(Transactions, ARecordWithoutLinesIsSavedWithCountAndTotalZero) {
    auto t = open();
    ASSERT_EQ(t->sf取引表示(QStringLiteral("先頭"), vb::Variant()), QString());
    // Empties the lines in memory only; the save must then remove the three stored ones.
    t->Proxy().sfAllRstDelete(vb::Variant(t->Proxy().rstSub(0)), false);
    ASSERT_EQ(t->sfDatasetSave(QStringLiteral("編集")), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用明細 WHERE 費用ID = 1")), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT Count(*) FROM T_費用 WHERE 費用ID = 1 AND 件数 = 0 AND 合計金額 = 0")),
        1);
}

TEST_F(Transactions, ANumberAnotherRecordHoldsOrARowChangedElsewhereIsRefused) {
    auto t = open();
    ASSERT_EQ(t->sf取引表示(QStringLiteral("先頭"), vb::Variant()), QString());
    number->setText(QStringLiteral("2"));
    EXPECT_EQ(t->sfDatasetSave(QStringLiteral("編集")), QStringLiteral("番号が重複しています"));
    EXPECT_EQ(count(QStringLiteral("SELECT 順番 FROM T_費用 WHERE 費用ID = 1")), 1);

    // Puts back the record's own number, so the next refusal can only come from the changed row.
    number->setText(QStringLiteral("1"));
    // Changes the row behind the object's back, after it was loaded; the save must notice and
    // leave this memo in place.
    db.execute(QStringLiteral("UPDATE T_費用 SET メモ = '他で' WHERE 費用ID = 1"));
    EXPECT_FALSE(t->sfDatasetSave(QStringLiteral("編集")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用 WHERE メモ = '他で'")), 1);
}

TEST_F(Transactions, AFailedSaveSaysWhatFailed) {
    const struct {
        const char* label;
        const char* trigger;
        QString answer;  // the answer, or a text it contains
        bool exact;
    } cases[] = {
        {"the number taken after the check",
         "BEFORE UPDATE ON T_費用 WHEN NEW.順番 = 11 BEGIN UPDATE T_費用 "
         "SET 順番 = 11 WHERE 費用ID = 2; END",
         QStringLiteral("番号が重複しています"), true},
        {"the header refused", "BEFORE UPDATE ON T_費用 BEGIN SELECT RAISE(ABORT, 'refused'); END",
         QStringLiteral("refused"), false},
        {"another unique column",
         "BEFORE UPDATE ON T_費用 WHEN OLD.費用ID = 1 BEGIN UPDATE T_費用 SET 費用ID = 1 WHERE 費用ID = 2; "
         "END",
         QStringLiteral("値が重複するため"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        db.executeNative(QStringLiteral("CREATE TRIGGER refuse ") + QString::fromUtf8(c.trigger));
        auto t = open();
        ASSERT_EQ(t->sf取引表示(QStringLiteral("先頭"), vb::Variant()), QString());
        number->setText(QStringLiteral("11"));
        const QString answer = t->sfDatasetSave(QStringLiteral("編集"));
        // Dropped before the next round, which creates a trigger of the same name.
        db.executeNative(QStringLiteral("DROP TRIGGER refuse"));
        if (c.exact)
            EXPECT_EQ(answer, c.answer);
        else
            EXPECT_TRUE(answer.contains(c.answer) && answer != QStringLiteral("番号が重複しています"))
                << answer.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT 順番 FROM T_費用 WHERE 費用ID = 1")), 1) << "nothing written";
        // The trigger's own change to record 2 must be undone along with the save.
        EXPECT_EQ(count(QStringLiteral("SELECT 順番 FROM T_費用 WHERE 費用ID = 2")), 2);
    }
}

TEST_F(Transactions, ANewRecordTakesTheNextNumberAndIsSaved) {
    auto t = open();
    ASSERT_EQ(t->sf取引表示(QStringLiteral("最後"), vb::Variant()), QString());
    vb::Variant next;
    ASSERT_EQ(t->sfSet白紙(next), QString());
    // Ten records numbered 1 to 10 make 11 the next.
    EXPECT_EQ(vb::CInt(next), 11);
    number->setText(vb::CStr(next));
    ASSERT_EQ(t->sfDatasetSave(QStringLiteral("新規")), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用")), 11);
    EXPECT_EQ(count(QStringLiteral("SELECT 件数 FROM T_費用 WHERE 順番 = 11")), 0);
    // Number 3 is taken, so saving as new is refused and the count stays at 11.
    number->setText(QStringLiteral("3"));
    EXPECT_EQ(t->sfDatasetSave(QStringLiteral("新規")), QStringLiteral("番号が重複しています"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用")), 11);
}

TEST_F(Transactions, TheEditLockIsTakenOnce) {
    auto t = open();
    // True means the lock was obtained; it is stored as 編集中 = 1, which the release below must
    // clear.
    EXPECT_TRUE(t->sf編集前処理(4));
    EXPECT_FALSE(t->sf編集前処理(4)) << "locking twice";
    EXPECT_FALSE(t->sf編集前処理(400)) << "no such record";
    EXPECT_TRUE(t->sf編集後処理(4));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_費用 WHERE 編集中 = 1")), 0);
}

TEST_F(Transactions, DeletingTakesTheRecordAndItsLinesUnlessItIsHeld) {
    auto t = open(QStringLiteral("支払"));
    // Sets the mark by SQL, as if another user were editing payment 2.
    db.execute(QStringLiteral("UPDATE T_支払 SET 編集中 = 1 WHERE 支払ID = 2"));
    EXPECT_EQ(t->sfDatasetDelete(2), QStringLiteral("他でも編集中です"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_支払明細 WHERE 支払ID = 2")), 3);
    EXPECT_EQ(t->sfDatasetDelete(3), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_支払明細 WHERE 支払ID = 3")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_支払 WHERE 支払ID = 3")), 0);
}

TEST_F(Transactions, RenumberingFollowsTheDateThenTheKeyAndWaitsForHeldRecords) {
    // Records 3 and 7 share a date, so the key must decide between them; 9 gets an early date to
    // come first, and 5 is held.
    db.execute(QStringLiteral("UPDATE T_費用 SET 日付 = #2024/01/05# WHERE 費用ID IN (3, 7)"));
    db.execute(QStringLiteral("UPDATE T_費用 SET 日付 = #2023/01/01# WHERE 費用ID = 9"));
    db.execute(QStringLiteral("UPDATE T_費用 SET 編集中 = 1 WHERE 費用ID = 5"));
    auto t = open();
    // Success is reported even though nothing is renumbered, so only the stored number shows the
    // skip: 9 keeps its 9 despite its early date.
    ASSERT_EQ(t->sfSet連番(), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT 順番 FROM T_費用 WHERE 費用ID = 9")), 9)
        << "skipped while one is held";
    // 2 marks a record as not held; with none at 1 the renumbering goes ahead.
    db.execute(QStringLiteral("UPDATE T_費用 SET 編集中 = 2"));
    ASSERT_EQ(t->sfSet連番(), QString());
    jet::Query q = db.query(QStringLiteral("SELECT 費用ID FROM T_費用 ORDER BY 順番"));
    QList<int> order;
    while (q.next()) order << vb::CInt(q.value(0));
    ASSERT_EQ(order.size(), 10);
    EXPECT_EQ(order[0], 9);
    const qsizetype three = order.indexOf(3);
    EXPECT_EQ(order[three + 1], 7) << "the same date by key";
    // Ten records with 10 as the highest number: the sequence has not run past the record count.
    EXPECT_EQ(count(QStringLiteral("SELECT Max(順番) FROM T_費用")), 10);

    // In template mode only the empty answer is checked, not the resulting order.
    auto templates = open(QStringLiteral("費用事前登録"));
    EXPECT_EQ(templates->sfSet連番(), QString());
}

}  // namespace
