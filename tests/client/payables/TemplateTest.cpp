/*
 * Checks how a stored payment or expense template is copied into the lines of a transaction, how
 * the templates are listed, and how the covering letter's text is read. The fixture generates a
 * payables file, adds templates to it and shows payments through CB取引. A test then wraps the shown
 * lines in a target, runs the copy, and compares the lines, the totals and the returned text. An
 * empty return text means that nothing went wrong, so a copy that did nothing is told apart only
 * by its lines.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M関数_会社.h"
#include "client/payables/CB取引.h"
#include "client/payables/M事前登録.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/MemoryRecordset.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A payablesgen file with a payment template (supplier 5 for 10000, supplier 6 for 0; the template
// tables keep no fee) and an expense template whose method name is Null; a payment shown by CB取引.
class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        generatePayables(path, PayablesSize{20, 4, 10, 3, 3}, 7);
        // The file is reached in two ways: the tests write through db, while g取引先MDBPath names the
        // same file for code that is handed no database, as rows() hands over only its SQL. Both
        // have to be set before the first call of rows().
        db = jet::Database::open(path);
        g取引先MDBPath = path;
        // There is no WHERE, so every supplier bears the fee alike and the expected fees do not
        // depend on which supplier a template line names.
        db.execute(QStringLiteral("UPDATE T_名簿 SET 手数料負担 = 2"));
        db.execute(QStringLiteral(
            "INSERT INTO T_登録支払 (登録支払ID, 順番, メモ, 編集中) VALUES (1, 1, '月末', 2)"));
        // The second line pays 0, which gives the case where a transfer charges nothing: the copy
        // is expected to leave its fee and net at 0, not at a negative net.
        for (const char* line : {"1, 1, 5, 5, '取引先5', 10000", "1, 2, 6, 6, '取引先6', 0"})
            db.execute(
                QStringLiteral(
                    "INSERT INTO T_登録支払明細 (登録支払ID, 順番, コード, 取引先ID, 取引先名, 支払金額) "
                    "VALUES (%1)")
                    .arg(QString::fromUtf8(line)));
        // Template 2 is a header without lines. It counts in the list of payment templates but
        // gives nothing to copy.
        db.execute(
            QStringLiteral("INSERT INTO T_登録支払 (登録支払ID, 順番, メモ, 編集中) VALUES (2, 2, '空', 2)"));
        db.execute(QStringLiteral(
            "INSERT INTO T_登録費用 (登録費用ID, 順番, メモ, 編集中) VALUES (1, 3, '家賃', 2)"));
        db.execute(QStringLiteral(
            "INSERT INTO T_登録費用明細 (登録費用ID, 順番, コード, 取引先ID, 取引先名, 支払金額, "
            "支払方法ID) VALUES (1, 1, 7, 7, '取引先7', 5000, 2)"));
        form = std::make_unique<forms::Form>();
        payments = std::make_unique<CB取引>(std::make_unique<CDisplay>());
        payments->setcol取引先(rows(QStringLiteral("SELECT * FROM T_名簿")));
        methods = rows(QStringLiteral("SELECT * FROM T_支払方法"));
        payments->setcol支払方法(methods);
        // A fatal failure in SetUp keeps googletest from running the test body, so no test works
        // on a payment that has no file or form.
        ASSERT_EQ(payments->sfSetDBPath(0, path), QString());
        ASSERT_EQ(payments->sfSetTargetForm(formReference(form.get()), nullptr), QString());
        payments->setキャプション(QStringLiteral("支払"));
    }
    // Returns one entry per row, each a zero-based array of the row's values in column order; a
    // row of 3 columns gets the bounds 0 to 2. Values are therefore found by position, and the
    // column order of the SELECT matters to whoever reads them.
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
    // The target holds the recordset that payments itself shows, so lines() sees what the copy
    // adds. The suppliers are read afresh on each call, while the methods are the collection that
    // payments was given in SetUp.
    templates::Target target(int method, const QString& kind = QStringLiteral("支払")) {
        return {kind, 11, 0, payments->Proxy().rstSub(0), methods, rows(u"SELECT * FROM T_名簿"_qs), method};
    }
    // 順番, 取引先ID, 手数料 and 差引金額 of each line, in order.
    std::vector<std::array<int, 4>> lines() {
        std::vector<std::array<int, 4>> out;
        // The walk uses a clone, which has its own current record, so reading the lines does not
        // move the position of the payment's recordset between two calls of a test.
        auto walk = payments->Proxy().rstSub(0)->clone();
        for (walk->moveFirst(); !walk->eof(); walk->moveNext())
            out.push_back({vb::CInt(walk->value(u"順番"_qs)), vb::CInt(walk->value(u"取引先ID"_qs)),
                           vb::CLng(dfNullToZero(walk->value(u"手数料"_qs))),
                           vb::CLng(dfNullToZero(walk->value(u"差引金額"_qs)))});
        return out;
    }

    // Members are destroyed in reverse order: the payment and the form go first, then the
    // database, and the company whose folder holds the file goes last. Keep company above db.
    CurrentCompanyFile company;
    QString path;
    jet::Database db;
    std::unique_ptr<forms::Form> form;
    std::unique_ptr<CB取引> payments;
    vb::CollectionPtr methods;
};

TEST_F(Templates, TheListHoldsNumberAndMemoOfTheKind) {
    vb::CollectionPtr list;
    ASSERT_EQ(templates::sfGet登録データ(QStringLiteral("支払"), list), QString());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(vb::CStr(list->item(1)(1)), QStringLiteral("月末"));
    // Only the expense template goes, and the two payment templates stay. The message therefore
    // shows that the kind decides which table is read, and that an empty list is reported as text.
    db.execute(QStringLiteral("DELETE FROM T_登録費用"));
    EXPECT_EQ(templates::sfGet登録データ(QStringLiteral("費用"), list),
              QStringLiteral("登録データがありません"));
}

TEST_F(Templates, ABlankLineIsReplacedAndATransferRecomputesTheFees) {
    ASSERT_EQ(payments->sf取引表示(QStringLiteral("最後"), vb::Variant()), QString());
    vb::Variant next;
    ASSERT_EQ(payments->sfSet白紙(next), QString());
    templates::Totals totals;
    QString notice;
    ASSERT_EQ(templates::sf登録データ利用2(target(3), 1, totals, notice), QString());
    // The blank line is gone, since two lines remain and not three. Method 3 charges 440 on the
    // first: 10000 - 440 = 9560. The line of 0 pays no fee.
    EXPECT_EQ(lines(), (std::vector<std::array<int, 4>>{{1, 5, 440, 9560}, {2, 6, 0, 0}}));
    EXPECT_TRUE(totals.set);
    EXPECT_EQ(totals.count, 2);
    EXPECT_EQ(totals.total, vb::Currency(10000));
    EXPECT_TRUE(notice.isEmpty());
}

// Method 1 is no transfer and charges no flat fee: the template's lines pay their whole amount, the
// kept lines keep their fees.
TEST_F(Templates, KeptLinesStayAndAnotherMethodGivesTheTemplatesLinesItsFee) {
    ASSERT_EQ(payments->sf取引表示(QStringLiteral("最後"), vb::Variant()), QString());
    const auto before = lines();
    ASSERT_EQ(before.size(), 3u);
    // The expected total of the kept lines comes from the stored file. The payment with the
    // greatest 順番 is the one that 最後 has shown, and its lines are not changed before the copy.
    jet::Query kept = db.query(QStringLiteral(
        "SELECT Sum(支払金額) FROM T_支払明細 WHERE 支払ID = (SELECT 支払ID FROM T_支払 WHERE 順番 = "
        "(SELECT Max(順番) FROM T_支払))"));
    ASSERT_TRUE(kept.next());
    const vb::Currency keptTotal = vb::CCur(kept.value(0));
    templates::Totals totals;
    QString notice;
    ASSERT_EQ(templates::sf登録データ利用2(target(1), 1, totals, notice), QString());
    auto after = lines();
    ASSERT_EQ(after.size(), 5u);
    // The comparison covers fee and net as well as number and supplier, so it would fail if the
    // copy recomputed the kept lines by method 1.
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 3), before);
    EXPECT_EQ(after[3], (std::array<int, 4>{1, 5, 0, 10000})) << "numbered from 1 after the kept lines";
    EXPECT_EQ(after[4], (std::array<int, 4>{2, 6, 0, 0}));
    EXPECT_TRUE(totals.set);
    EXPECT_EQ(totals.count, 5);
    EXPECT_EQ(totals.total, keptTotal + vb::Currency::fromWhole(10000 + 0));
}

// A null record number, template 0, a template without lines and an unknown template all return
// the empty text, as a successful copy does. The three lines left at the end are the proof that
// nothing was added.
TEST_F(Templates, NothingIsCopiedWithoutNumbersOrLines) {
    ASSERT_EQ(payments->sf取引表示(QStringLiteral("最後"), vb::Variant()), QString());
    templates::Totals totals;
    QString notice;
    templates::Target noNumber = target(3);
    noNumber.recordNumber = QString();
    EXPECT_EQ(templates::sf登録データ利用2(noNumber, 1, totals, notice), QString());
    EXPECT_EQ(templates::sf登録データ利用2(target(3), 0, totals, notice), QString());
    EXPECT_EQ(templates::sf登録データ利用2(target(3), 2, totals, notice), QString())
        << "a template without lines";
    EXPECT_EQ(templates::sf登録データ利用2(target(3), 9, totals, notice), QString()) << "no such template";
    EXPECT_EQ(lines().size(), 3u);
}

TEST_F(Templates, AnExpenseTemplateGivesAnEmptyMethodNameForNull) {
    auto expense = memoryRecordset({{u"順番"_qs, ado::adInteger},
                                    {u"費用ID"_qs, ado::adInteger},
                                    {u"取引先ID"_qs, ado::adInteger},
                                    {u"コード"_qs, ado::adInteger},
                                    {u"取引先名"_qs, ado::adVarWChar},
                                    {u"支払金額"_qs, ado::adCurrency},
                                    {u"備考"_qs, ado::adVarWChar},
                                    {u"支払方法ID"_qs, ado::adInteger},
                                    {u"支払方法名称"_qs, ado::adVarWChar}});
    templates::Target t{u"費用"_qs, 4, 12, expense, methods, nullptr, vb::Variant()};
    templates::Totals totals;
    QString notice;
    // The template is asked for by its 順番, which is 3, and not by its 登録費用ID, which is 1. The 12
    // in the target comes back below as the 費用ID of the copied line.
    ASSERT_EQ(templates::sf登録データ利用2(t, 3, totals, notice), QString());
    ASSERT_EQ(expense->recordCount(), 1);
    expense->moveFirst();
    EXPECT_EQ(vb::CStr(expense->value(u"支払方法名称"_qs)), QString());
    EXPECT_EQ(vb::CInt(expense->value(u"費用ID"_qs)), 12);
    EXPECT_EQ(totals.count, 1);
    EXPECT_EQ(totals.total, vb::Currency(5000));
}

TEST_F(Templates, TheCoveringLetterIsRowOneOrNothing) {
    db.execute(QStringLiteral("DELETE FROM T_拝送文面"));
    EXPECT_EQ(templates::sfGet拝送文面(1), QString());
    db.execute(QStringLiteral("INSERT INTO T_拝送文面 (順番, 拝送文面) VALUES (1, '拝啓')"));
    EXPECT_EQ(templates::sfGet拝送文面(1), QStringLiteral("拝啓"));
}

}  // namespace
