// A table's rows as a repeater reads them one at a time: in the order given, as the file stood when
// the records were made, with the values written into them kept apart from the table.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/repeater/TableRecords.h"
#include "runtime/vb/Convert.h"
#include "tests/runtime/jet/JetTestSupport.h"

namespace {

using jettest::errorOf;

class TableRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is created and given its table through the jet layer first. The ADO connection
        // then opens the same path, so both layers must agree on the file.
        const QString path = dir.filePath(u"local.mdb"_qs);
        jet::Database::create(path).execute(
            u"CREATE TABLE T_行 (日付 DATETIME, 番号 LONG, 金額 CURRENCY, 摘要 TEXT(20), レ SHORT);"_qs);
        cn = std::make_shared<ado::Connection>();
        cn->open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_qs + path);
        // Written out of order; the two rows of 5/2 number 7 are equal in the order.
        for (const char16_t* row : {u"#2024/05/03#, 9, 300, 'c'", u"#2024/05/02#, 7, 200, 'b1'",
                                    u"#2024/05/01#, 8, 100, 'a'", u"#2024/05/02#, 7, 250, 'b2'"})
            cn->execute(u"INSERT INTO T_行 (日付, 番号, 金額, 摘要) VALUES ("_qs + QString::fromUtf16(row) +
                        u");"_qs);
    }
    void TearDown() override { cn->close(); }

    // Turns a Null into the word "Null" so that whole columns compare as string lists. The field
    // has to exist: a missing one gives index -1, which the cast makes far out of range.
    QString text(const repeater::Records& records, int record, const QString& field) const {
        const vb::Variant v = records.values(record).at(size_t(records.fieldIndex(field)));
        return v.isNull() ? u"Null"_qs : vb::CStr(v);
    }
    QStringList column(const repeater::Records& records, const QString& field) const {
        QStringList out;
        for (int i = 0; i < records.count(); ++i) out << text(records, i, field);
        return out;
    }

    // Declared before cn and so destroyed after it: the connection is released before the
    // directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<ado::Connection> cn;
};

TEST_F(TableRecordsTest, RowsInOrderAsTheyStoodWhenMade) {
    repeater::TableRecords records(cn, u"T_行"_qs, u"日付, 番号"_qs);
    ASSERT_EQ(records.count(), 4);
    EXPECT_EQ(records.current(), 0);
    // b1 and b2 tie on date and number, and are expected in the order in which they were inserted.
    EXPECT_EQ(column(records, u"摘要"_qs), (QStringList{u"a"_qs, u"b1"_qs, u"b2"_qs, u"c"_qs}));
    // Values read by their column's type.
    EXPECT_EQ(records.values(3).at(0).type(), vb::VarType::Date);
    EXPECT_EQ(records.values(3).at(2).type(), vb::VarType::Currency);
    EXPECT_EQ(text(records, 0, u"日付"_qs), u"2024/05/01"_qs);
    EXPECT_TRUE(records.isTextField(records.fieldIndex(u"摘要"_qs)));
    EXPECT_FALSE(records.isTextField(records.fieldIndex(u"金額"_qs)));
    EXPECT_EQ(records.fieldIndex(u"無い欄"_qs), -1);

    // Both changes reach the table after the records were made. The old object must still show
    // four rows with their old texts, while a new one over the same table counts three.
    cn->execute(u"DELETE FROM T_行 WHERE 番号 = 8;"_qs);
    cn->execute(u"UPDATE T_行 SET 摘要 = 'x';"_qs);
    EXPECT_EQ(column(records, u"摘要"_qs), (QStringList{u"a"_qs, u"b1"_qs, u"b2"_qs, u"c"_qs}));
    EXPECT_EQ(repeater::TableRecords(cn, u"T_行"_qs, u"日付, 番号"_qs).count(), 3);
    // Records run from 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(errorOf([&] { records.values(4); }), vb::err::kSubscript);
}

TEST_F(TableRecordsTest, AWrittenValueStaysWithItsRecordAndNotInTheTable) {
    repeater::TableRecords records(cn, u"T_行"_qs, u"日付, 番号"_qs);
    int changes = 0;
    records.Changed.connect([&] { ++changes; });
    const int tick = records.fieldIndex(u"レ"_qs);
    records.setCurrent(3);
    records.write(tick, u"1"_qs);
    // Moving to record 3 raises Changed once and the write raises it a second time.
    EXPECT_EQ(changes, 2);
    // The text "1" is stored in the type of its SHORT column, not as a string.
    EXPECT_EQ(records.values(3).at(size_t(tick)).type(), vb::VarType::Integer);
    // The inserts leave レ out, so it is Null in all four rows until the write, which touches
    // record 3 alone.
    EXPECT_EQ(column(records, u"レ"_qs), (QStringList{u"Null"_qs, u"Null"_qs, u"Null"_qs, u"1"_qs}));
    EXPECT_EQ(vb::CLng(cn->execute(u"SELECT count(*) FROM T_行 WHERE レ Is Not Null;"_qs)->value(0)), 0);
    // "x" cannot become a number, so the write itself raises the error.
    EXPECT_EQ(errorOf([&] { records.write(tick, u"x"_qs); }), ado::err::kMultipleStep);
    EXPECT_EQ(errorOf([&] { records.setCurrent(-1); }), vb::err::kSubscript);
}

}  // namespace
