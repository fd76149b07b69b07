/*
 * Checks Cテーブル, which lists the fields of a query or a table in one flat array and turns a field
 * type number into its ADO name. A field takes four elements in a row; the tests read the name,
 * the type number and the size from the first three. The object gets a connection string on each
 * call and works on the fixture's file without the server.
 */
#include "Server/Cテーブル.h"
#include "ServerFixture.h"

namespace {

class TableTest : public ServerFixture {
protected:
    QString connectionString() const {
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path_;
    }
    Cテーブル table_;
};

// Three fields fill indexes 0 to 11. Field k starts at 4k, so the type of the second is at 5 (7, a
// date) and that of the third at 9 (6, a currency). The columns alternate between the two tables,
// which shows that the SELECT decides the order.
TEST_F(TableTest, QueryFieldsInTheSqlsOrderFourElementsEach) {
    const vb::Variant list = table_.GetQueryNameType(
        connectionString(), 0,
        QStringLiteral(
            "SELECT T_明細.科目, T_伝票.日付, T_明細.金額 FROM T_伝票 INNER JOIN T_明細 ON T_伝票.ID = "
            "T_明細.ID"));
    ASSERT_EQ(list.asArray().ubound(1), 11);
    EXPECT_EQ(vb::CStr(list(0)), QStringLiteral("科目"));
    EXPECT_EQ(table_.FieldType(vb::CInt(list(1))), QStringLiteral("adVarWChar"));
    EXPECT_EQ(vb::CLng(list(2)), 20);
    EXPECT_EQ(vb::CStr(list(4)), QStringLiteral("日付"));
    EXPECT_EQ(vb::CLng(list(5)), 7);
    EXPECT_EQ(vb::CLng(list(9)), 6);
}

// The third field's name is at 8 and its type at 9, where 3 is ADO's adInteger.
TEST_F(TableTest, TableFields) {
    const vb::Variant list = table_.GetFieldNameType(connectionString(), 0, QStringLiteral("T_科目"));
    ASSERT_EQ(list.asArray().ubound(1), 11);
    EXPECT_EQ(vb::CStr(list(0)), QStringLiteral("科目ID"));
    EXPECT_EQ(vb::CStr(list(8)), QStringLiteral("順番"));
    EXPECT_EQ(vb::CLng(list(9)), 3);
}

TEST_F(TableTest, FailuresAreRaised) {
    struct Case {
        QString connection;
        QString source;
        int32_t number;
    };
    // The first two sources fail on an open file and give dsServerError; the last names a file
    // that does not exist and gives dsDataBaceError.
    const std::vector<Case> cases = {
        {connectionString(), QStringLiteral("SELECT * FROM 無い表"), dsServerError},
        {connectionString(), QStringLiteral("UPDATE T_科目 SET 順番 = 1"), dsServerError},
        {QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
             dir_.filePath(QStringLiteral("none.mdb")),
         QStringLiteral("T_科目"), dsDataBaceError},
    };
    for (const Case& c : cases) {
        try {
            // The call has to throw. If it returns, ADD_FAILURE records that and the loop goes on
            // with the next case.
            table_.GetQueryNameType(c.connection, 0, c.source);
            ADD_FAILURE() << c.source.toStdString();
        } catch (const ServerError& e) {
            EXPECT_EQ(e.number(), c.number) << c.source.toStdString();
            EXPECT_EQ(e.source(), QStringLiteral("Server.Cテーブル.Iテーブル_GetQueryNameType"));
        }
    }
    // Only '現金' starts with 順番 1, so a count of 2 would mean the refused UPDATE had run after all.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目 WHERE 順番 = 1")), 1);
}

TEST_F(TableTest, TypeNames) {
    // A number without a name, such as 999, gives an empty text and no error.
    const std::vector<std::pair<int16_t, const char*>> cases = {
        {202, "adVarWChar"}, {203, "adLongVarWChar"}, {7, "adDate"}, {11, "adBoolean"}, {999, ""}};
    for (const auto& [number, name] : cases)
        EXPECT_EQ(table_.FieldType(number), QString::fromUtf8(name)) << number;
}

}  // namespace
