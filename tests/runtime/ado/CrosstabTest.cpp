/*
 * Runs TRANSFORM ... PIVOT statements through a connection and compares the whole result, headings
 * included, with expected text. Each test starts with an empty table in a new file, inserts its
 * rows and then reads the statement either through a recordset or through the connection's
 * execute. The cases cover how pivot values become columns, how they are ordered, what an empty
 * cell holds, and which malformed statements are refused.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Crosstab.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/JetError.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

// Monthly amounts per account, as a transition run writes them.
class Crosstab : public ::testing::Test {
protected:
    // The table has to exist before the connection is used. The test framework builds a new
    // fixture object for each test, so no rows carry over from one test to another.
    void SetUp() override {
        path_ = dir_.filePath(u"local.mdb"_s);
        jet::Database db = jet::Database::create(path_);
        db.execute(
            u"CREATE TABLE T_推移 (年月 TEXT(20), 主科目の順番 LONG, 主科目名 TEXT(255), 金額 CURRENCY, 区分 LONG)"_s);
        cn_ = std::make_shared<ado::Connection>();
        cn_->setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + path_);
        cn_->open();
    }

    // Each string is a full value list in the order of the CREATE TABLE columns, because the
    // INSERT names no columns: 年月, 主科目の順番, 主科目名, 金額, 区分.
    void insert(const QStringList& rows) {
        for (const QString& values : rows) cn_->execute(u"INSERT INTO T_推移 VALUES ("_s + values + u')');
    }

    // The column names, then each row, its values joined by '|' (Null as "Null").
    QStringList read(const QString& sql) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->open(sql, cn_, ado::adOpenDynamic, ado::adLockOptimistic);
        QStringList out, names;
        // The columns depend on the data, so the names are taken from the opened recordset and
        // checked as the first line of the result.
        for (int i = 0; i < rs->fields().count(); ++i) names << rs->fields()[i].name();
        out << names.join(u'|');
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int i = 0; i < rs->fields().count(); ++i) {
                const vb::Variant v = rs->value(i);
                // Null is tested first because CStr raises on Null. The word also keeps an empty
                // cell apart from a zero or an empty text.
                values << (v.isNull() ? u"Null"_s : vb::CStr(v));
            }
            out << values.join(u'|');
        }
        return out;
    }

    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<ado::Connection> cn_;
};

// The shared part of the statement, up to GROUP BY. It ends in a blank so that a PIVOT clause can
// be appended directly.
const QString kSelect =
    u"TRANSFORM Sum(T_推移.金額) AS 金額の合計 "
    u"SELECT T_推移.主科目の順番, T_推移.主科目名, Sum(T_推移.金額) AS [合計 金額] "
    u"From T_推移 GROUP BY T_推移.主科目の順番, T_推移.主科目名 "_s;

// The first string in expected is the heading line; with no rows it is the only one.
struct Case {
    const char* name;
    QStringList rows;
    QString pivot;
    QStringList expected;
};

// The 合計 金額 column sums the whole group, not only the columns shown. In the IN list case row 2
// totals 4 although its month is not listed and its three cells are Null. Numeric pivot values
// sort as numbers: as text, 10 would come before 2. In the exact Currency case 0.1 + 0.2 gives
// 0.3, and with 12345678901.2345 the total is 12345678901.5345, all four decimals kept.
TEST_F(Crosstab, ColumnsPerPivotValueRowsPerHeading) {
    const std::vector<Case> cases = {
        {"period labels in the file's text order: 期首 before 期中, 中間 after 期中, 決算 after 期中",
         {u"'2023年09月中間', 1, '現金', 5, 0"_s, u"'2023年04月期中', 1, '現金', 2, 0"_s,
          u"'2023年04月期首', 1, '現金', 1, 0"_s, u"'2023年09月期中', 1, '現金', 4, 0"_s,
          u"'2024年03月決算', 1, '現金', 8, 0"_s, u"'2024年03月期中', 1, '現金', 7, 0"_s},
         u"PIVOT T_推移.年月;"_s,
         {u"主科目の順番|主科目名|合計 金額|2023年04月期首|2023年04月期中|2023年09月期中|2023年09月中間|"
          u"2024年03月期中|2024年03月決算"_s,
          u"1|現金|27|1|2|4|5|7|8"_s}},
        {"numbers by value, Null headed <> and first",
         {u"'a', 1, '現金', 1, 10"_s, u"'a', 1, '現金', 2, 2"_s, u"'a', 1, '現金', 4, NULL"_s},
         u"PIVOT T_推移.区分"_s,
         {u"主科目の順番|主科目名|合計 金額|<>|2|10"_s, u"1|現金|7|4|2|1"_s}},
        {"IN list: its order, a listed value without rows all Null, other values dropped, Sum over all",
         {u"'2023年05月', 1, '現金', 1, 0"_s, u"'2023年04月', 1, '現金', 2, 0"_s,
          u"'2023年06月', 2, '売上高', 4, 0"_s},
         u"PIVOT T_推移.年月 IN ('2023年05月', '2023年07月', '2023年04月')"_s,
         {u"主科目の順番|主科目名|合計 金額|2023年05月|2023年07月|2023年04月"_s, u"1|現金|3|1|Null|2"_s,
          u"2|売上高|4|Null|Null|Null"_s}},
        {"rows by their headings, Null where a row has no value, sums of one cell added",
         {u"'2023年05月', 12, '売上高', 1, 0"_s, u"'2023年04月', 3, '現金', 2, 0"_s,
          u"'2023年04月', 3, '現金', 3, 0"_s},
         u"PIVOT T_推移.年月"_s,
         {u"主科目の順番|主科目名|合計 金額|2023年04月|2023年05月"_s, u"3|現金|5|5|Null"_s,
          u"12|売上高|1|Null|1"_s}},
        {"exact Currency",
         {u"'2023年04月', 1, '現金', 0.1, 0"_s, u"'2023年04月', 1, '現金', 0.2, 0"_s,
          u"'2023年05月', 1, '現金', 12345678901.2345, 0"_s},
         u"PIVOT T_推移.年月"_s,
         {u"主科目の順番|主科目名|合計 金額|2023年04月|2023年05月"_s,
          u"1|現金|12345678901.5345|0.3|12345678901.2345"_s}},
        {"no rows: the SELECT columns only",
         {},
         u"PIVOT T_推移.年月;"_s,
         {u"主科目の順番|主科目名|合計 金額"_s}},
        {"no rows with an IN list: its columns",
         {},
         u"PIVOT T_推移.年月 IN ('x', 'y')"_s,
         {u"主科目の順番|主科目名|合計 金額|x|y"_s}},
    };
    for (const Case& c : cases) {
        // The cases share one table, so the rows of the case before must go first or they would
        // add to the sums.
        cn_->execute(u"DELETE FROM T_推移"_s);
        insert(c.rows);
        EXPECT_EQ(read(kSelect + c.pivot), c.expected) << c.name;
    }
}

TEST_F(Crosstab, PivotColumnsTakeTheAggregatesType) {
    insert({u"'2023年04月', 1, '現金', 1.5, 0"_s});
    auto rs = std::make_shared<ado::Recordset>();
    rs->open(kSelect + u"PIVOT T_推移.年月"_s, cn_, ado::adOpenDynamic, ado::adLockOptimistic);
    EXPECT_EQ(rs->fields()[u"2023年04月"_s].type(), ado::adCurrency);
    EXPECT_EQ(rs->fields()[u"合計 金額"_s].type(), ado::adCurrency);
    EXPECT_EQ(rs->fields()[u"主科目の順番"_s].type(), ado::adInteger);
    // Currency is stored as a whole number of ten-thousandths, so the raw value 15000 is 1.5.
    EXPECT_TRUE(rs->value(u"2023年04月"_s).identical(vb::Currency::fromRaw(15000)));
}

TEST_F(Crosstab, ExecuteReturnsTheRowsToo) {
    insert({u"'2023年04月', 1, '現金', 1, 0"_s});
    auto rs = cn_->execute(kSelect + u"PIVOT T_推移.年月"_s);
    // Three columns come from the SELECT and one from the single month, which makes index 3 the
    // pivot column.
    EXPECT_EQ(rs->fields().count(), 4);
    EXPECT_EQ(vb::CStr(rs->value(3)), u"1"_s);
}

TEST_F(Crosstab, MalformedTransformIsASyntaxError) {
    // Each statement breaks the form in one place: GROUP BY missing, PIVOT missing, a HAVING
    // clause, and a column name instead of a constant in the IN list. The table is empty here, so
    // the error must come from the statement and not from the data.
    for (
        const QString& sql : {
            u"TRANSFORM Sum(金額) SELECT 主科目名 FROM T_推移 PIVOT 年月"_s,         // no GROUP BY
            u"TRANSFORM Sum(金額) SELECT 主科目名 FROM T_推移 GROUP BY 主科目名"_s,  // no PIVOT
            u"TRANSFORM Sum(金額) SELECT 主科目名 FROM T_推移 GROUP BY 主科目名 HAVING Sum(金額) > 0 PIVOT 年月"_s,
            u"TRANSFORM Sum(金額) SELECT 主科目名 FROM T_推移 GROUP BY 主科目名 PIVOT 年月 IN (主科目名)"_s,
        }) {
        try {
            auto rs = cn_->execute(sql);
            // Reached only if the statement was accepted, which fails the test but lets the
            // remaining statements run.
            ADD_FAILURE() << sql.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), jet::err::kSyntax) << sql.toStdString();
        }
    }
}

}  // namespace
