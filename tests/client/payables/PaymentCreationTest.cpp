/*
 * Checks how an expense's lines become payments and payment lines in a payables database, and when
 * that step refuses or stops. SetUp builds a new database file for each test, seeds it, and
 * gathers methods, suppliers and lines into one expense value. create() passes that value to the
 * creation function together with a scripted operator, and the rows are then read back as joined
 * text and compared. An empty result means either success or a stop by the operator, so the tests
 * look at the stored rows as well as at the returned text.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "client/context/M関数_会社.h"
#include "client/payables/M振込手数料.h"
#include "client/payables/M支払データ作成.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Constants.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/MemoryRecordset.h"

namespace {

using payment_creation::Expense;

// Plays the operator: it answers from values set by the test and keeps what was asked, so a test
// can also prove that nothing was asked.
class Answers : public I支払データ確認 {
public:
    bool yesNo(const QString& question) override {
        questions << question;
        // Each answer is used up, so {true, false} gives Yes, then No, then Yes for whatever
        // follows.
        return yes.isEmpty() ? true : yes.takeFirst();
    }
    QString inputBox(const QString& prompt, const QString& proposed) override {
        prompts << prompt + u'|' + proposed;
        return date;
    }
    QStringList questions, prompts;
    QList<bool> yes;  // the answers in turn; Yes once they run out
    QString date = QStringLiteral("2024/05/31");
};

// A payables file with a bank transfer (method 3: fee accounts 5, 6, 7; below 30,000 yen 110 within the
// branch, 440 to another bank) and cash (method 4: a flat 200 yen), suppliers 12 (another bank) and 15 (the
// same branch, a name holding a quote), both bearing the fee; payments 1-5 of another expense. The
// expense 7 has three lines with a method (A, B, A) and one without.
class PaymentCreation : public ::testing::Test {
protected:
    void SetUp() override {
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        // The new table may already hold rows; clearing it leaves methods 3 and 4 as the only ones
        // and keeps their fixed IDs free.
        db.execute(QStringLiteral("DELETE FROM T_支払方法"));
        db.execute(
            QStringLiteral("INSERT INTO T_支払方法 (ID, 順番, 名称, 支払区分, 銀行コード, 支店コード, 以上1, "
                           "同一支店, 他店, "
                           "他行, 手数料部門, 手数料主科目, 手数料副科目) VALUES (3, 1, '振込', 3, '0005', "
                           "'193', 30000, 110, "
                           "220, 440, 5, 6, 7)"));
        db.execute(
            QStringLiteral("INSERT INTO T_支払方法 (ID, 順番, 名称, 支払区分, 手数料金額, 手数料部門, "
                           "手数料主科目, 手数料副科目) "
                           "VALUES (4, 2, '現金', 1, 200, NULL, NULL, NULL)"));
        supplier(12, QStringLiteral("取引先12"), QStringLiteral("0009"));
        supplier(15, QStringLiteral("O'Brien商店"), QStringLiteral("0005"));
        for (int i = 1; i <= 5; ++i)
            db.execute(
                QStringLiteral("INSERT INTO T_支払 (順番, 費用ID, 支払方法ID) VALUES (%1, 99, 3)").arg(i));
        // Set before rows() runs, because eachRow is given only SQL and no database.
        g取引先MDBPath = path;
        methods = rows(QStringLiteral("SELECT * FROM T_支払方法"));
        suppliers = rows(QStringLiteral("SELECT * FROM T_名簿"));
        // The third line has no method, so its 800 yen must appear in no payment and in no total.
        expense = {7,
                   expenseLines({{3, 12, 12, u"取引先12"_qs, 10000},
                                 {4, 15, 15, u"O'Brien商店"_qs, 3000},
                                 {vb::Variant(), 12, 12, u"取引先12"_qs, 800},
                                 {3, 15, 15, u"O'Brien商店"_qs, 5000}}),
                   QStringLiteral("2024/04/30"), methods, suppliers};
    }

    void supplier(int id, const QString& name, const QString& bank) {
        jet::Query q = db.query(QStringLiteral(
            "INSERT INTO T_名簿 (取引先ID, 順番, 取引先名, 銀行NO, 支店NO, 手数料負担, 手数料持ち額) "
            "VALUES (?, ?, ?, ?, '193', 2, 0)"));
        const vb::Variant values[] = {id, id, name, bank};
        for (int i = 0; i < 4; ++i) q.bind(i + 1, values[i]);
        // bind only sets the values; this call runs the INSERT.
        q.next();
    }
    static std::shared_ptr<ado::Recordset> expenseLines(const std::vector<std::vector<vb::Variant>>& lines) {
        return memoryRecordset({{QStringLiteral("支払方法ID"), ado::adInteger},
                                {QStringLiteral("取引先ID"), ado::adInteger},
                                {QStringLiteral("コード"), ado::adInteger},
                                {QStringLiteral("取引先名"), ado::adVarWChar},
                                {QStringLiteral("支払金額"), ado::adCurrency}},
                               lines);
    }
    // Turns each row into a zero-based array held in a Variant. Values keep their column position,
    // so with SELECT * the table's column order decides where a fee or bank code stands.
    vb::CollectionPtr rows(const QString& sql) {
        auto list = std::make_shared<vb::Collection>();
        payables_data::eachRow(sql, [&](const ado::Recordset& row) {
            const std::vector<vb::Variant> values = payables_data::rowValues(row);
            vb::Array a({{0, int32_t(values.size()) - 1}});
            for (size_t i = 0; i < values.size(); ++i) a(int32_t(i)) = values[i];
            list->add(vb::Variant(a));
        });
        return list;
    }
    // The rows of the query, each as its columns' texts joined by "|".
    QStringList texts(const QString& sql) {
        QStringList out;
        jet::Query q = db.query(sql);
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < q.columnCount(); ++c) row << dfNullToStr(q.value(c));
            out << row.join(u'|');
        }
        return out;
    }
    QStringList payments() {
        return texts(QStringLiteral(
            "SELECT 順番, Format(日付, 'yyyy/mm/dd'), 支払方法ID, 件数, 合計金額, 手数料部門, 手数料主科目, "
            "手数料副科目, 変更ロック FROM T_支払 WHERE 費用ID = 7 ORDER BY 順番"));
    }
    QStringList paymentLines() {
        return texts(
            QStringLiteral("SELECT T_支払明細.順番, T_支払.順番, 取引先ID, コード, 取引先名, 支払金額, 備考, "
                           "手数料, 差引金額 "
                           "FROM T_支払明細 INNER JOIN T_支払 ON T_支払明細.支払ID = T_支払.支払ID ORDER BY "
                           "T_支払明細.順番"));
    }
    // The IDs are included so that payments deleted and created again under new IDs do not pass as
    // untouched.
    QStringList everything() { return payments() + paymentLines() + texts(u"SELECT 支払ID FROM T_支払"_qs); }
    QString create() { return payment_creation::sf支払データ作成(expense, ask); }

    // Declared before db and so destroyed after it: the database object goes before the company
    // whose folder holds its file.
    CurrentCompanyFile company;
    QString path;
    jet::Database db;
    vb::CollectionPtr methods, suppliers;
    Expense expense;
    Answers ask;
};

TEST_F(PaymentCreation, OnePaymentPerMethodLinesNumberedInTheExpensesOrder) {
    ASSERT_EQ(create(), QString());
    EXPECT_TRUE(ask.questions.isEmpty());
    EXPECT_EQ(ask.prompts, QStringList{u"支払日は ?|2024/04/30"_qs});
    // 件数 and 合計金額 count the gross amounts; fee accounts of the method, 0 for its Nulls.
    EXPECT_EQ(payments(),
              (QStringList{u"6|2024/05/31|3|2|15000|5|6|7|2"_qs, u"7|2024/05/31|4|1|3000|0|0|0|2"_qs}));
    // Another bank 440, the same branch 110, cash its flat 200; the quote stored as it is.
    EXPECT_EQ(paymentLines(), (QStringList{u"1|6|12|12|取引先12|10000||440|9560"_qs,
                                           u"2|7|15|15|O'Brien商店|3000||200|2800"_qs,
                                           u"3|6|15|15|O'Brien商店|5000||110|4890"_qs}));
    EXPECT_EQ(sf振込手数料計算(methods, suppliers, 12, 10000, 3), vb::Currency::fromWhole(440));
}

TEST_F(PaymentCreation, ARerunReplacesThePaymentsAndNumbersAfterTheHighestLeft) {
    ASSERT_EQ(create(), QString());
    // With 8 taken by expense 99, the rerun must number 9 and 10 and not go back to the 6 and 7 it
    // frees.
    db.execute(QStringLiteral("INSERT INTO T_支払 (順番, 費用ID, 支払方法ID) VALUES (8, 99, 3)"));
    ask.date = QStringLiteral("2024/06/10");
    ASSERT_EQ(create(), QString());
    EXPECT_EQ(ask.questions, (QStringList{u"すでに支払データが作成されています。続けますか?"_qs,
                                          u"支払データは上書きされます。"_qs}));
    EXPECT_EQ(payments(),
              (QStringList{u"9|2024/06/10|3|2|15000|5|6|7|2"_qs, u"10|2024/06/10|4|1|3000|0|0|0|2"_qs}));
    EXPECT_EQ(paymentLines().size(), 3) << "the earlier lines went with their payments";
}

TEST_F(PaymentCreation, AnOperatorsStopChangesNothing) {
    ASSERT_EQ(create(), QString());
    const QStringList before = everything();
    struct Case {
        const char* name;
        QList<bool> yes;
        QString date;
    };
    // An empty answer list means Yes to both questions, which lets the last two cases stop on the
    // date alone; February 2024 has 29 days.
    const Case cases[] = {
        {"No to the first question", {false}, u"2024/06/10"_qs},
        {"No to the second question", {true, false}, u"2024/06/10"_qs},
        {"the date cancelled", {}, QString()},
        {"an answer that is no date", {}, u"2024/02/30"_qs},
    };
    for (const Case& c : cases) {
        ask.yes = c.yes;
        ask.date = c.date;
        // A stop returns empty text just as success does, so the unchanged rows checked next are
        // what tells them apart.
        EXPECT_EQ(create(), QString()) << c.name;
        EXPECT_EQ(everything(), before) << c.name;
    }
}

TEST_F(PaymentCreation, LockedOrPostedEarlierPaymentsAreNotReplaced) {
    ASSERT_EQ(create(), QString());
    const QString firstID = texts(u"SELECT 支払ID FROM T_支払 WHERE 順番 = 6"_qs).value(0);
    struct Case {
        const char* name;
        QString companySql, payablesSql, refusal;
    };
    // One case changes the payables file, the other the company file. Locking payment 7 alone or
    // posting payment 6 alone is enough to refuse the whole rerun.
    const Case cases[] = {
        {"change-locked",
         {},
         u"UPDATE T_支払 SET 変更ロック = 1 WHERE 順番 = 7"_qs,
         u"支払 順番7: 変更ロックされています"_qs},
        {"posted",
         QStringLiteral("INSERT INTO T_仕訳伝票 (伝票タイプ, 定時仕訳IDTuki) VALUES (3, '支払登録-%1')")
             .arg(firstID),
         {},
         u"支払 順番6: 仕訳伝票が作成されています"_qs},
    };
    for (const Case& c : cases) {
        if (!c.companySql.isEmpty()) company.execute(c.companySql);
        if (!c.payablesSql.isEmpty()) db.execute(c.payablesSql);
        const QStringList before = everything();
        ask.questions.clear();
        const QString result = create();
        EXPECT_TRUE(result.contains(c.refusal)) << c.name << ": " << result.toStdString();
        EXPECT_TRUE(ask.questions.isEmpty()) << c.name;
        EXPECT_EQ(everything(), before) << c.name;
        // Both changes are undone so that the next case has one cause only; 2 is the unlocked
        // value new payments carry.
        company.execute(u"DELETE FROM T_仕訳伝票"_qs);
        db.execute(u"UPDATE T_支払 SET 変更ロック = 2"_qs);
    }
}

TEST_F(PaymentCreation, AnUnlistedMethodMidwayLeavesTheEarlierPaymentsAsTheyWere) {
    ASSERT_EQ(create(), QString());
    const QStringList before = everything();
    // The first line names a listed method and the second names 9, which is not listed. The error
    // must leave neither a new payment for the first line nor a loss of the earlier ones.
    expense.lines = expenseLines({{3, 12, 12, u"取引先12"_qs, 10000}, {9, 15, 15, u"O'Brien商店"_qs, 3000}});
    EXPECT_EQ(create(), QStringLiteral("支払定義エラー"));
    EXPECT_EQ(everything(), before);
}

TEST_F(PaymentCreation, AnUnsavedExpenseOrOneWithoutMethodsWritesNoPayment) {
    // An expense with ID 0 ends the call before the date is asked.
    expense.id = 0;
    EXPECT_EQ(create(), QString());
    EXPECT_TRUE(ask.prompts.isEmpty());
    expense.id = 7;
    expense.lines = expenseLines({{0, 12, 12, u"取引先12"_qs, 10000}});
    EXPECT_EQ(create(), QString());
    EXPECT_TRUE(payments().isEmpty());
}

}  // namespace
