#include <gtest/gtest.h>

#include "DataFile.h"
#include "common/M安全なプロシージャ.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"

using namespace Qt::StringLiterals;

namespace {

class RecordsetOnSql : public DataFileTest {
protected:
    void SetUp() override {
        file_ =
            makeFile(u"company.mdb"_s, {u"CREATE TABLE T_明細 (明細ID COUNTER PRIMARY KEY, 金額 CURRENCY)",
                                        u"INSERT INTO T_明細 (金額) VALUES (100)"});
        ASSERT_EQ(sfGetConnect(connection_, file_), u""_s);
    }
    QString file_;
    std::shared_ptr<ado::Connection> connection_;
};

TEST_F(RecordsetOnSql, OpensWithTheGivenTypes) {
    auto rst = std::make_shared<ado::Recordset>();
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, rst, ado::adLockOptimistic, ado::adOpenKeyset,
                                   u"SELECT * FROM T_明細"_s),
              u""_s);
    EXPECT_EQ(rst->lockType(), ado::adLockOptimistic);
    EXPECT_EQ(rst->cursorType(), ado::adOpenKeyset);
    EXPECT_EQ(sfEditField(rst, u"金額"_s, 250), u""_s);
    rst->update();
    EXPECT_EQ(scalar(file_, u"SELECT 金額 FROM T_明細"_s), 250);
}

TEST_F(RecordsetOnSql, Failures) {
    auto bad = std::make_shared<ado::Recordset>();
    EXPECT_TRUE(sfOpenRecordsetBySQL(connection_, bad, 1, 0, u"SELECT * FROM T_無い"_s)
                    .startsWith(u"sfOpenRecordsetBySQL\t-2147217865\t"_s));
    auto open = std::make_shared<ado::Recordset>();
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, open, 1, 0, u"SELECT * FROM T_明細"_s), u""_s);
    EXPECT_TRUE(sfOpenRecordsetBySQL(connection_, open, 1, 0, u"SELECT * FROM T_明細"_s)
                    .startsWith(u"sfOpenRecordsetBySQL\t3705\t"_s));
    connection_->close();
    EXPECT_EQ(sfOpenRecordsetBySQL(connection_, std::make_shared<ado::Recordset>(), 1, 0, u"SELECT 1"_s),
              u"dfOpenRecordsetBySQL\t-1\tConnectionが開いていない\n"_s);
}

TEST_F(RecordsetOnSql, EditFieldRefusesComputedAndReadOnlyFields) {
    auto computed = std::make_shared<ado::Recordset>();
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, computed, ado::adLockOptimistic, ado::adOpenKeyset,
                                   u"SELECT 明細ID, 金額 * 2 AS 倍 FROM T_明細"_s),
              u""_s);
    EXPECT_EQ(sfEditField(computed, u"倍"_s, 1), u"sfEditField\t-5\tフィールドが更新できません\n"_s);

    auto readOnly = std::make_shared<ado::Recordset>();
    ASSERT_EQ(sfOpenRecordsetBySQL(connection_, readOnly, ado::adLockReadOnly, ado::adOpenForwardOnly,
                                   u"SELECT * FROM T_明細"_s),
              u""_s);
    readOnly->moveNext();
    EXPECT_EQ(sfEditField(readOnly, u"金額"_s, 1),
              u"sfEditField\t-3\tレコードセットはリードオンリーで更新できません\n"_s);
}

// The write by position on a recordset in hand answers as the write by name does, refusals included.
TEST_F(RecordsetOnSql, EditFieldByPositionAnswersAsByName) {
    struct Case {
        const char* name;
        QString sql;
        int lock, cursor;
        bool pastEnd;
        int position;
        QString field;
    };
    const Case cases[] = {
        {"written", u"SELECT * FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset, false, 1, u"金額"_s},
        {"computed", u"SELECT 明細ID, 金額 * 2 AS 倍 FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset,
         false, 1, u"倍"_s},
        {"read-only", u"SELECT * FROM T_明細"_s, ado::adLockReadOnly, ado::adOpenForwardOnly, false, 1,
         u"金額"_s},
        {"past the end", u"SELECT * FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset, true, 1,
         u"金額"_s},
        {"no such field", u"SELECT * FROM T_明細"_s, ado::adLockOptimistic, ado::adOpenKeyset, false, 7,
         u"無い"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString answers[2];
        for (int byPosition = 0; byPosition < 2; ++byPosition) {
            auto rst = std::make_shared<ado::Recordset>();
            ASSERT_EQ(sfOpenRecordsetBySQL(connection_, rst, c.lock, c.cursor, c.sql), u""_s);
            if (c.pastEnd) rst->moveNext();
            answers[byPosition] =
                byPosition ? sfEditField(*rst, c.position, 250) : sfEditField(rst, c.field, 250);
            if (answers[byPosition].isEmpty()) {
                EXPECT_EQ(rst->value(c.position), 250);
            }
        }
        EXPECT_EQ(answers[1], answers[0]);
    }
}

// Writing a row's fields together answers and leaves the row as writing them one by one in turn
// does: the fields before a failure written, none after it; the recordset's views told once.
TEST_F(RecordsetOnSql, EditFieldsAnswerAsEachFieldInTurn) {
    const QString file =
        makeFile(u"rows.mdb"_s, {u"CREATE TABLE T_行 (ID COUNTER PRIMARY KEY, 金額 CURRENCY, "
                                 u"数 INTEGER, 摘要 TEXT(10))",
                                 u"INSERT INTO T_行 (金額, 数, 摘要) VALUES (100, 1, '旧')"});
    std::shared_ptr<ado::Connection> connection;
    ASSERT_EQ(sfGetConnect(connection, file), u""_s);
    const QString sql = u"SELECT 金額, 数, 摘要, 金額 * 2 AS 倍 FROM T_行"_s;
    struct Case {
        const char* name;
        std::vector<int> fields;
        std::vector<vb::Variant> values;
        size_t written;
        int lock = ado::adLockOptimistic;
        bool pastEnd = false;
    };
    const Case cases[] = {
        {"all written", {0, 1, 2}, {250, 3, u"新"_s}, 3},
        {"none", {}, {}, 0},
        {"a value refused midway", {0, 1, 2}, {250, u"abc"_s, u"新"_s}, 1},
        {"a computed field midway", {0, 3, 2}, {250, 1, u"新"_s}, 1},
        {"no such field midway", {2, 9, 0}, {u"新"_s, 1, 250}, 1},
        {"the first value refused", {1, 0}, {u"abc"_s, 250}, 0},
        {"read-only", {0, 1}, {250, 3}, 0, ado::adLockReadOnly},
        {"past the end", {0, 1}, {250, 3}, 0, ado::adLockOptimistic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto open = [&] {
            auto rst = std::make_shared<ado::Recordset>();
            EXPECT_EQ(sfOpenRecordsetBySQL(connection, rst, c.lock, ado::adOpenKeyset, sql), u""_s);
            if (c.pastEnd) rst->moveNext();
            return rst;
        };
        const auto one = open();
        QString oneByOne;
        size_t written = 0;
        for (; written < c.fields.size() && oneByOne.isEmpty(); ++written)
            oneByOne = sfEditField(*one, c.fields[written], c.values[written]);
        if (!oneByOne.isEmpty()) --written;
        EXPECT_EQ(written, c.written);

        const auto together = open();
        int changes = 0;
        together->Changed.connect([&] { ++changes; });
        size_t done = 99;
        EXPECT_EQ(sfEditFields(*together, c.fields, c.values, done), oneByOne);
        EXPECT_EQ(done, written);
        EXPECT_EQ(changes, written > 0 ? 1 : 0);
        EXPECT_EQ(together->editMode(), one->editMode());
        if (c.pastEnd) continue;
        for (int f = 0; f < 3; ++f) EXPECT_TRUE(together->value(f).identical(one->value(f))) << f;
        one->cancelUpdate();
        together->cancelUpdate();
    }
}

}  // namespace
