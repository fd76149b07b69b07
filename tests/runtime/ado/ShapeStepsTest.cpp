// A SHAPE read while a command's steps are open: the child rows are asked of the file for so many
// parents at a time, the command's step runs between two slices, a step answering false stops the
// read, and a write made between two slices is read whole.
#include "SqlFixture.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/ReadSteps.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"

using namespace ado;

namespace {

// Slips 1..2500 (more than two slices of parents); slip n has n % 3 lines of amount n * 10 + line.
class ShapeStepsTest : public SqlFixture {
protected:
    void SetUp() override {
        SqlFixture::SetUp();
        jet::Database db = jet::Database::open(path_, u"secret"_s);
        jet::Transaction transaction(db);
        for (int slip = 1; slip <= kSlips; ++slip) {
            db.execute(u"INSERT INTO T_伝票 VALUES (%1, 10, #2024/05/01#)"_s.arg(slip + 100));
            for (int line = 1; line <= slip % 3; ++line)
                db.execute(u"INSERT INTO T_明細 VALUES (%1, 10, %2, %3)"_s.arg(slip + 100)
                               .arg(line)
                               .arg(slip * 10 + line));
        }
        transaction.commit();
    }

    static constexpr int kSlips = 2500;
    static inline const QString kShape =
        u" SHAPE {SELECT T_伝票.* From T_伝票 ORDER BY T_伝票.ID; }  AS rst伝票 APPEND ({SELECT "
        u"T_明細.* From T_明細 ORDER BY T_明細.順番;}  AS rst明細 RELATE 'ID' TO 'ID') AS rst明細"_s;
};

// Every slip with the amounts of its lines in their order: "101:1011,1012;..."
QString slipsAndLines(Recordset& slips) {
    QStringList out;
    for (slips.moveFirst(); !slips.eof(); slips.moveNext()) {
        QStringList amounts;
        const auto lines = slips.value(u"rst明細"_s).objectAs<Recordset>();
        for (; !lines->eof(); lines->moveNext()) amounts << vb::CStr(lines->value(u"金額"_s));
        out << vb::CStr(slips.value(u"ID"_s)) + u':' + amounts.join(u',');
    }
    return out.join(u';');
}

TEST_F(ShapeStepsTest, ChildRowsAreReadInSlicesWithTheStepsBetween) {
    const QString whole = slipsAndLines(*open(kShape, adOpenStatic, adLockReadOnly));
    // The expected rows, computed apart: slip n + 100 holds n % 3 lines of n * 10 + line.
    QStringList expected;
    for (int n : {1, 2, 3}) {
        QStringList amounts;
        for (int line = 1; line <= n % 3; ++line) amounts << QString::number(n * 10 + line);
        expected << QString::number(n + 100) + u':' + amounts.join(u',');
    }
    EXPECT_TRUE(whole.startsWith(u"1:100,200,999;2:;3:300;"_s + expected.join(u';')))
        << qPrintable(whole.left(80));

    std::vector<double> told;
    const ReadSteps steps([&](double fraction) {
        told.push_back(fraction);
        return true;
    });
    EXPECT_EQ(slipsAndLines(*open(kShape, adOpenStatic, adLockReadOnly)), whole);
    // 2503 parents: slices of 1024, so steps after the first and the second and one at the end.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NEAR(told[0], 1024.0 / 2503, 1e-9);
    EXPECT_NEAR(told[1], 2048.0 / 2503, 1e-9);
    EXPECT_EQ(told[2], 1.0);
}

TEST_F(ShapeStepsTest, AStepAnsweringNoStopsTheRead) {
    int steps = 0;
    const ReadSteps stop([&](double) { return ++steps < 2; });
    auto rs = std::make_shared<Recordset>();
    EXPECT_EQ(VB_ERROR_OF(rs->open(kShape, cn_, adOpenStatic, adLockReadOnly)), err::kOperationCancelled);
    EXPECT_EQ(steps, 2) << "no slice is read after the answer";
    EXPECT_FALSE(rs->isOpen());
}

// A line written between two slices (by the program's events, here on the read's own connection)
// to a slip of a slice read before: the set is read again, so it holds the line, as a read after the
// write does.
TEST_F(ShapeStepsTest, AWriteBetweenSlicesIsReadWhole) {
    bool written = false;
    const ReadSteps steps([&](double) {
        if (!std::exchange(written, true)) cn_->execute(u"INSERT INTO T_明細 VALUES (102, 10, 9, 77)"_s);
        return true;
    });
    const QString read = slipsAndLines(*open(kShape, adOpenStatic, adLockReadOnly));
    EXPECT_TRUE(written);
    EXPECT_TRUE(read.contains(u";102:21,22,77;"_s)) << "the slip of the first slice holds the line";
    {
        const ReadSteps::Suspended inOneStep;
        EXPECT_EQ(read, slipsAndLines(*open(kShape, adOpenStatic, adLockReadOnly)));
    }
}

}  // namespace
