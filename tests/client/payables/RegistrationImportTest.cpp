/*
 * Runs the import of a registration text file against a real CB取引 and compares the stored lines,
 * the header and the returned message with what the file should give. SetUp generates a payables
 * database, reads its suppliers and methods into collections and shows one payment and one
 * expense. A test writes bytes to a temporary file, hands the import a Target that points at one
 * of the two, and reads the lines back from sub-recordset 0. An empty returned text means success.
 * The global payables path is set before the collections are read, since their reader is given
 * only the SQL.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M関数_会社.h"
#include "client/payables/CB取引.h"
#include "client/payables/M振込手数料.h"
#include "client/payables/M登録データ読込.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Form.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/TestApp.h"

namespace {

using registration_import::Header;
using registration_import::Target;

// A payablesgen file of 20 suppliers and 8 methods (method 3 a bank transfer) whose method numbered
// 2 has the ID 7; a payment and an expense shown by CB取引, each with its stored lines.
class RegistrationImport : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        generatePayables(path, PayablesSize{20, 8, 10, 3, 3}, 7);
        g取引先MDBPath = path;
        jet::Database db = jet::Database::open(path);
        // The updates come before the two collections are read: rows() copies the values, so a
        // later change in the database would not reach them.
        db.execute(QStringLiteral("UPDATE T_名簿 SET 手数料負担 = 2"));
        db.execute(QStringLiteral("UPDATE T_支払方法 SET 順番 = 70 WHERE ID = 7"));
        // ID 2 moves to number 20 before ID 7 takes number 2, so the two rows do not share it.
        // With number 2 meaning ID 7, a test can tell a lookup by number from one by ID: "2" in a
        // file must give 7.
        db.execute(QStringLiteral("UPDATE T_支払方法 SET 順番 = 20 WHERE ID = 2"));
        db.execute(QStringLiteral("UPDATE T_支払方法 SET 順番 = 2 WHERE ID = 7"));
        suppliers = rows(QStringLiteral("SELECT * FROM T_名簿"));
        methods = rows(QStringLiteral("SELECT * FROM T_支払方法"));
        form = std::make_unique<forms::Form>();
        payment = open(QStringLiteral("支払"));
        expense = open(QStringLiteral("費用"));
    }
    // The collections, the path and the form are set before 最後 is shown, because the display is
    // what needs them. The checks are EXPECT and not ASSERT, as a fatal assertion can only return
    // from a function without a result.
    std::unique_ptr<CB取引> open(const QString& caption) {
        auto business = std::make_unique<CB取引>(std::make_unique<CDisplay>());
        business->setcol取引先(suppliers);
        business->setcol支払方法(methods);
        EXPECT_EQ(business->sfSetDBPath(0, path), QString());
        EXPECT_EQ(business->sfSetTargetForm(formReference(form.get()), nullptr), QString());
        business->setキャプション(caption);
        EXPECT_EQ(business->sf取引表示(QStringLiteral("最後"), vb::Variant()), QString());
        return business;
    }
    // Turns each row into a zero-based array in the column order of the query: five columns give
    // the indexes 0 to 4.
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
    // The Target holds a pointer to the proxy of the business, not a copy, so the business must
    // outlive it.
    Target target(CB取引& business, bool expenses, bool templates = false) {
        return {expenses, templates, &business.Proxy(), methods, suppliers};
    }
    // Writes the bytes unchanged: without the text flag no line end is translated, which the tests
    // of CR and LF depend on. The name is the same for all calls, so Truncate keeps the tail of a
    // longer earlier file out. The local QFile closes on return, before the import opens the file.
    QString file(const QByteArray& bytes) {
        const QString name = dir.filePath(QStringLiteral("登録データ.txt"));
        QFile out(name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return name;
    }
    QString import(CB取引& business, bool expenses, const QByteArray& bytes, Header& header) {
        return registration_import::sf登録データ読込(file(bytes), target(business, expenses), header);
    }
    // Each line's fields as text: コード, 取引先ID, 取引先名, 支払金額 and the mode's own two.
    std::vector<QStringList> lines(CB取引& business, bool expenses) {
        std::vector<QStringList> out;
        // The clone has a cursor of its own, so walking the lines does not move the current line
        // of the business.
        auto walk = business.Proxy().rstSub(0)->clone();
        const QStringList names = expenses ? QStringList{u"コード"_qs,   u"取引先ID"_qs,   u"取引先名"_qs,
                                                         u"支払金額"_qs, u"支払方法ID"_qs, u"支払方法名称"_qs}
                                           : QStringList{u"コード"_qs,   u"取引先ID"_qs, u"取引先名"_qs,
                                                         u"支払金額"_qs, u"手数料"_qs,   u"差引金額"_qs};
        for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
            QStringList line;
            for (const QString& name : names) line << dfNullToStr(walk->value(name));
            out.push_back(line);
        }
        return out;
    }

    CurrentCompanyFile company;
    QTemporaryDir dir;
    QString path;
    vb::CollectionPtr suppliers, methods;
    // Declared before payment and expense, which are given a reference to it, so it is destroyed
    // after them.
    std::unique_ptr<forms::Form> form;
    std::unique_ptr<CB取引> payment, expense;
};

// Needed where a test file holds characters beyond ASCII, since the import reads Shift-JIS; plain
// ASCII literals have the same bytes in both encodings.
QByteArray cp932(const QString& text) { return vb::encodeCp932(text).bytes; }

TEST_F(RegistrationImport, APaymentFileSetsDateMethodAndLinesWithTheirFees) {
    Header header;
    // In a payment the first line carries the date and one method for the whole file, here 3, and
    // a further line has two fields, the supplier's number and the amount.
    ASSERT_EQ(import(*payment, false, "2024/04/30,3\r\n12,50000\r\n15,8000\r\n", header), QString());
    EXPECT_EQ(header.date, QStringLiteral("2024/04/30"));
    EXPECT_EQ(vb::CLng(header.methodID), 3);
    // The expected fee comes from the same calculation the program offers, so the test shows that
    // supplier, amount and method 3 reach it, not that the tariff is right.
    const auto fee = [&](int code, int amount) {
        return sf振込手数料計算(methods, suppliers, code, amount, 3);
    };
    // With a fee of zero the comparison below would pass even if the import left the fee out.
    ASSERT_GT(fee(15, 8000), vb::Currency()) << "a fee is worked out";
    const auto text = [](vb::Currency c) { return c.toString(); };
    EXPECT_EQ(lines(*payment, false),
              (std::vector<QStringList>{{u"12"_qs, u"12"_qs, u"取引先12"_qs, u"50000"_qs,
                                         text(fee(12, 50000)), text(50000 - fee(12, 50000))},
                                        {u"15"_qs, u"15"_qs, u"取引先15"_qs, u"8000"_qs, text(fee(15, 8000)),
                                         text(8000 - fee(15, 8000))}}));
}

TEST_F(RegistrationImport, AnExpenseLineTakesTheMethodByItsNumber) {
    Header header;
    // An expense has three fields on the first line, here with the last two empty, so the header
    // keeps no method. The method stands on the further line instead: number 2 is looked up and
    // stored as ID 7 with the name of that row.
    ASSERT_EQ(import(*expense, true, "2024/04/30,,\n12,50000,2\n", header), QString());
    EXPECT_TRUE(header.methodID.isEmpty());
    EXPECT_EQ(lines(*expense, true), (std::vector<QStringList>{{u"12"_qs, u"12"_qs, u"取引先12"_qs,
                                                                u"50000"_qs, u"7"_qs, u"支払方法7"_qs}}));
}

TEST_F(RegistrationImport, LineEndsOfEveryKindAndALastLineWithoutOne) {
    // The samples end their lines with CR LF, CR and LF. The first has no end on its last line and
    // the third has a blank line after it, which must not count. All three go into the same
    // payment, so a size of 2 each time also shows that an import replaces the earlier lines.
    for (const QByteArray& bytes :
         {QByteArray("2024/04/30,3\r\n12,1000\r\n15,2000"), QByteArray("2024/04/30,3\r12,1000\r15,2000\r"),
          QByteArray("2024/04/30,3\n12,1000\n15,2000\n\n")}) {
        Header header;
        ASSERT_EQ(import(*payment, false, bytes, header), QString()) << bytes.constData();
        const auto read = lines(*payment, false);
        ASSERT_EQ(read.size(), 2u) << bytes.constData();
        EXPECT_EQ(read[1][3], u"2000"_qs) << "no CR or LF left in the amount";
    }
}

TEST_F(RegistrationImport, OnlyTheFirstLineLeavesOneBlankLine) {
    Header header;
    // A file without further lines is accepted. The recordset is left with one line whose code is
    // empty, not with none.
    ASSERT_EQ(import(*payment, false, "2024/04/30,3\r\n", header), QString());
    const auto read = lines(*payment, false);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0][0], QString());
}

// A refused first line or any refused further line: the message, and the stored lines untouched.
TEST_F(RegistrationImport, BadFilesAreRefusedWithTheLinesUnchanged) {
    struct Case {
        const char* name;
        bool expenses;
        QByteArray bytes;
        QString message;
    };
    // A bad first line gives this one text whatever the cause, and the further lines are not
    // reported.
    const QString first = u"1最初の行が不正です。"_qs;
    // The number counts lines of the file from 1, so the first line after the header is 2.
    const auto bad = [](int line, const QString& why) {
        return QString::number(line) + u"行目の仕訳データが不正です。"_qs + why;
    };
    const std::vector<Case> cases = {
        {"method not a number", false, "2024/04/30,abc\r\n12,100\r\n", first},
        {"method not listed", false, "2024/04/30,99\r\n", first},
        {"method out of range", false, "2024/04/30,70000\r\n", first},
        {"first line three fields in payment", false, "2024/04/30,3,x\r\n", first},
        {"date no date", false, "2024/02/30,3\r\n", first},
        {"date text", false, "today,3\r\n", first},
        {"empty file", false, "", first},
        {"four fields in expense mode", true, "2024/04/30,,\r\n12,100,2,x\r\n15,100,2\r\n",
         bad(2, u"項目の数が3ではありません。"_qs)},
        {"unknown supplier", false, "2024/04/30,3\r\n99,100\r\n",
         bad(2, u"取引先番号99の取引先がありません。"_qs)},
        {"unknown method number", true, "2024/04/30,,\r\n12,100,9\r\n",
         bad(2, u"支払方法番号9の支払方法がありません。"_qs)},
        {"amount 12abc", false, "2024/04/30,3\r\n12,12abc\r\n",
         bad(2, u"金額「12abc」が数字ではありません。"_qs)},
        {"amount empty", false, "2024/04/30,3\r\n12,\r\n", bad(2, u"金額「」が数字ではありません。"_qs)},
        {"amount full-width", false, cp932(u"2024/04/30,3\r\n12,１２\r\n"_qs),
         bad(2, u"金額「１２」が数字ではありません。"_qs)},
        {"amount hexadecimal", false, "2024/04/30,3\r\n12,&H10\r\n",
         bad(2, u"金額「&H10」が数字ではありません。"_qs)},
        {"amount with blank", false, "2024/04/30,3\r\n12, 100\r\n",
         bad(2, u"金額「 100」が数字ではありません。"_qs)},
        {"every bad line named", false, "2024/04/30,3\r\n12,100\r\n12\r\n15,100\r\nx,1\r\n",
         bad(3, u"項目の数が2ではありません。"_qs) + u'\n' +
             bad(5, u"取引先番号「x」が数字ではありません。"_qs)},
        {"bytes that are no Shift-JIS", false, "2024/04/30,3\r\n12,100\r\n15,\x81\x20\r\n",
         u"3行目にShift-JISでない文字があります。"_qs},
        {"UTF-8 with BOM", false,
         "\xEF\xBB\xBF"
         "2024/04/30,3\r\n",
         u"ファイルがUTF-8で書かれています。Shift-JISで保存してください。"_qs},
    };
    for (const Case& c : cases) {
        CB取引& business = c.expenses ? *expense : *payment;
        const auto before = lines(business, c.expenses);
        // The date is filled beforehand with a marker. It must survive even when the first line is
        // good and a later one is refused, so the header is handed over only once the whole file
        // is accepted.
        Header header{u"unchanged"_qs, vb::Variant()};
        EXPECT_EQ(import(business, c.expenses, c.bytes, header), c.message) << c.name;
        EXPECT_EQ(lines(business, c.expenses), before) << c.name;
        EXPECT_EQ(header.date, u"unchanged"_qs) << c.name;
    }
}

TEST_F(RegistrationImport, TemplateLinesNeedOnlySupplierAndAmount) {
    Header header;
    Target t = target(*expense, true, true);
    // A template takes a first line with the date alone, and further lines of two or four fields.
    // The 2 in the second line is still resolved to ID 7, and the extra "memo" is no reason to
    // refuse. A line of one field is refused in the words of the expense mode.
    ASSERT_EQ(
        registration_import::sf登録データ読込(file("2024/04/30\r\n12,100\r\n15,200,2,memo\r\n"), t, header),
        QString());
    const auto read = lines(*expense, true);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1][4], u"7"_qs);
    EXPECT_EQ(registration_import::sf登録データ読込(file("2024/04/30\r\n12\r\n"), t, header),
              u"2行目の仕訳データが不正です。項目の数が3ではありません。"_qs);
}

TEST_F(RegistrationImport, NoPathChangesNothingAndAMissingFileIsAFailure) {
    Header header;
    // An empty path counts as success with nothing done. A path without a file gives a failure
    // text in which procedure name, number and description are separated by tabs.
    EXPECT_EQ(registration_import::sf登録データ読込(QString(), target(*payment, false), header), QString());
    const QString failure =
        registration_import::sf登録データ読込(dir.filePath(u"none.txt"_qs), target(*payment, false), header);
    EXPECT_TRUE(failure.startsWith(u"sf登録データ読込\t53\t"_qs)) << failure.toStdString();
}

TEST_F(RegistrationImport, FortyThousandLinesAreRead) {
    QByteArray bytes = "2024/04/30,3\r\n";
    // 40000 lies above 32767, the limit of a 16-bit counter. The suppliers run from 1 to 20 over
    // and over (i = 19 gives 20, i = 20 gives 1), so each line names an existing one; the amounts
    // start at 0, which is accepted.
    for (int i = 0; i < 40000; ++i)
        bytes += QByteArray::number(i % 20 + 1) + ',' + QByteArray::number(i) + "\r\n";
    Header header;
    ASSERT_EQ(import(*payment, false, bytes, header), QString());
    EXPECT_EQ(payment->Proxy().rstSub(0)->recordCount(), 40000);
}

}  // namespace
