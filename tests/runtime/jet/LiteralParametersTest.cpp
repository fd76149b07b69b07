#include "JetTestSupport.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/LiteralParameters.h"
#include "runtime/vb/Convert.h"

// Statements that differ only in their values are translated and prepared once: the values that
// follow "=" or another comparison or stand alone in a VALUES list become parameters, and give the
// same rows and stored values as the literals did.
namespace {

using jettest::rows;

struct MaskCase {
    const char* statement;
    const char* masked;  // the statement with its values taken out
    int values;
};

TEST(LiteralParameters, TakesOutOnlyValuesThatCompareOrWriteAsThemselves) {
    const std::vector<MaskCase> cases = {
        {"SELECT * FROM T WHERE T.ID=12", "SELECT * FROM T WHERE T.ID=@jet_lit1", 1},
        {"SELECT * FROM T WHERE A=2or B='x'and C=3",
         "SELECT * FROM T WHERE A=@jet_lit1 or B=@jet_lit2 and C=@jet_lit3", 3},
        {"SELECT * FROM T WHERE A = 'it''s' AND B = ''",
         "SELECT * FROM T WHERE A = @jet_lit1 AND B = @jet_lit2", 2},
        {"SELECT * FROM T WHERE A > 5 AND B <= 'k' AND C<>2 ORDER BY A",
         "SELECT * FROM T WHERE A > @jet_lit1 AND B <= @jet_lit2 AND C<>@jet_lit3 ORDER BY A", 3},
        // Not plain whole numbers or single-quoted texts, or not after a comparison: left as they are.
        {"SELECT * FROM T WHERE A = -1 OR B = 1.5 OR C = \"x\" OR D + 3 > E OR F = 1234567890", nullptr, 0},
        {"SELECT TOP 5 * FROM T WHERE A LIKE 'a*' ORDER BY 1", nullptr, 0},
        {"SELECT * FROM T WHERE D = #2024/04/01#", nullptr, 0},
        {"SELECT * FROM T WHERE A = ? AND B = 1", nullptr, 0},
        {"INSERT INTO T (A, B, C, D) VALUES (1, 'x', #2024/04/01#, Left('ab', 1))",
         "INSERT INTO T (A, B, C, D) VALUES (@jet_lit1, @jet_lit2, @jet_lit3, Left('ab', 1))", 3},
        {"INSERT INTO T (A, B) VALUES (1 + 2, NULL)", nullptr, 0},
        {"UPDATE T SET T.A = 'y', B = #2024/04/01# WHERE ID = 3",
         "UPDATE T SET T.A = @jet_lit1, B = @jet_lit2 WHERE ID = @jet_lit3", 3},
        {"DELETE * FROM T WHERE ID = 3", "DELETE * FROM T WHERE ID = @jet_lit1", 1},
        {"CREATE TABLE T (A TEXT(5) DEFAULT 'x')", nullptr, 0},
        {"SELECT * FROM T WHERE A = 'open", nullptr, 0},
    };
    for (const MaskCase& c : cases) {
        const QString statement = QString::fromUtf8(c.statement);
        const jet::LiteralParameters p = jet::parameterizeLiterals(statement);
        EXPECT_EQ(p.sql, c.masked ? QString::fromUtf8(c.masked) : statement) << c.statement;
        EXPECT_EQ(int(p.values.size()), c.values) << c.statement;
    }
}

// A statement read right after one that differs from it only inside a value is split as it would
// be on its own: each case is read after the one before it (after its own `before` when it names one).
struct FollowCase {
    const char* before;
    const char* statement;
    const char* masked;  // nullptr: the statement as it stands
    std::vector<vb::Variant> values;
};

TEST(LiteralParameters, AStatementAfterOneThatDiffersInAValueIsSplitAsOnItsOwn) {
    const std::vector<FollowCase> cases = {
        {"SELECT * FROM T WHERE ID=12",
         "SELECT * FROM T WHERE ID=123",
         "SELECT * FROM T WHERE ID=@jet_lit1",
         {123}},
        {nullptr, "SELECT * FROM T WHERE ID=7", "SELECT * FROM T WHERE ID=@jet_lit1", {7}},
        {nullptr, "SELECT * FROM T WHERE ID=007", "SELECT * FROM T WHERE ID=@jet_lit1", {7}},
        // Not whole numbers of up to nine digits: left as they are.
        {nullptr, "SELECT * FROM T WHERE ID=12.5", nullptr, {}},
        {"SELECT * FROM T WHERE ID=12", "SELECT * FROM T WHERE ID=1e5", nullptr, {}},
        {"SELECT * FROM T WHERE ID=12", "SELECT * FROM T WHERE ID=1234567890", nullptr, {}},
        {"SELECT * FROM T WHERE A=2or B='x'",
         "SELECT * FROM T WHERE A=35or B='x'",
         "SELECT * FROM T WHERE A=@jet_lit1 or B=@jet_lit2",
         {35, u"x"_qs}},
        {"SELECT * FROM T WHERE K ='12-4'; ",
         "SELECT * FROM T WHERE K ='13-11'; ",
         "SELECT * FROM T WHERE K =@jet_lit1; ",
         {u"13-11"_qs}},
        {nullptr, "SELECT * FROM T WHERE K ='it''s'; ", "SELECT * FROM T WHERE K =@jet_lit1; ", {u"it's"_qs}},
        {nullptr, "SELECT * FROM T WHERE K =''; ", "SELECT * FROM T WHERE K =@jet_lit1; ", {u""_qs}},
        {"SELECT * FROM T WHERE A='x'",
         "SELECT * FROM T WHERE A='x'''",
         "SELECT * FROM T WHERE A=@jet_lit1",
         {u"x'"_qs}},
        // A quote that opens a text running past the value: the statement cannot be read.
        {"SELECT * FROM T WHERE A='x' AND B='y'", "SELECT * FROM T WHERE A='x'' AND B='y'", nullptr, {}},
        // A value of another kind, or no value: read as the statement reads on its own.
        {"SELECT * FROM T WHERE K = 'a'",
         "SELECT * FROM T WHERE K = 5",
         "SELECT * FROM T WHERE K = @jet_lit1",
         {5}},
        {"SELECT * FROM T WHERE K = 5", "SELECT * FROM T WHERE K = X", nullptr, {}},
        {"SELECT * FROM T WHERE K = 5", "SELECT * FROM T WHERE K = ?", nullptr, {}},
        // A value other than the first; then the one before it, which moves the later one.
        {"UPDATE T SET A = 'yy' WHERE ID = 3",
         "UPDATE T SET A = 'yy' WHERE ID = 41",
         "UPDATE T SET A = @jet_lit1 WHERE ID = @jet_lit2",
         {u"yy"_qs, 41}},
        {nullptr,
         "UPDATE T SET A = 'y' WHERE ID = 41",
         "UPDATE T SET A = @jet_lit1 WHERE ID = @jet_lit2",
         {u"y"_qs, 41}},
        {nullptr,
         "UPDATE T SET A = 'y' WHERE ID = 5",
         "UPDATE T SET A = @jet_lit1 WHERE ID = @jet_lit2",
         {u"y"_qs, 5}},
        // A date written is taken out; a statement with another date is split anew.
        {"UPDATE T SET D = #2024/04/01# WHERE ID = 3",
         "UPDATE T SET D = #2024/04/02# WHERE ID = 3",
         "UPDATE T SET D = @jet_lit1 WHERE ID = @jet_lit2",
         {u"2024-04-02"_qs, 3}},
        {"INSERT INTO T (A, B) VALUES (1, 'x')",
         "INSERT INTO T (A, B) VALUES (22, 'x')",
         "INSERT INTO T (A, B) VALUES (@jet_lit1, @jet_lit2)",
         {22, u"x"_qs}},
        {nullptr,
         "INSERT INTO T (A, B) VALUES (22, 'x' + 'y')",
         "INSERT INTO T (A, B) VALUES (@jet_lit1, 'x' + 'y')",
         {22}},
    };
    for (const FollowCase& c : cases) {
        if (c.before) jet::parameterizeLiterals(QString::fromUtf8(c.before));
        const QString statement = QString::fromUtf8(c.statement);
        const jet::LiteralParameters p = jet::parameterizeLiterals(statement);
        EXPECT_EQ(p.sql, c.masked ? QString::fromUtf8(c.masked) : statement) << c.statement;
        ASSERT_EQ(p.values.size(), c.values.size()) << c.statement;
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(p.values[i].first, "@jet_lit" + QByteArray::number(qsizetype(i) + 1)) << c.statement;
            EXPECT_EQ(p.values[i].second.type(), c.values[i].type()) << c.statement;
            EXPECT_EQ(vb::CStr(p.values[i].second), vb::CStr(c.values[i])) << c.statement;
        }
    }
}

class LiteralReuse : public jettest::TempFile {
protected:
    void SetUp() override {
        db_ = createDb();
        run(db_, {u"CREATE TABLE T (ID COUNTER PRIMARY KEY, N LONG, S TEXT(10), D DATETIME)"_qs,
                  u"INSERT INTO T (N, S, D) VALUES (1, 'a''b', #2024/04/01#)"_qs,
                  u"INSERT INTO T (N, S, D) VALUES (2, '', #2024/04/02 10:30:00#)"_qs,
                  u"INSERT INTO T (N, S, D) VALUES (3, 'ABC', NULL)"_qs});
    }
    jet::Database db_;
};

TEST_F(LiteralReuse, EachValueFindsAndStoresWhatItsLiteralDid) {
    EXPECT_EQ(rows(db_, u"SELECT N, S, D FROM T ORDER BY N"_qs),
              QStringList({u"1|a'b|2024/04/01"_qs, u"2||2024/04/02 10:30:00"_qs, u"3|ABC|Null"_qs}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(rows(db_, u"SELECT N FROM T WHERE N = %1"_qs.arg(n)), QStringList(QString::number(n)));
    EXPECT_EQ(rows(db_, u"SELECT N FROM T WHERE S = 'a''b'"_qs), QStringList(u"1"_qs));
    EXPECT_EQ(rows(db_, u"SELECT N FROM T WHERE S = ''"_qs), QStringList(u"2"_qs));
    // Texts compare by the column's collation, letter case aside, as the literal did.
    EXPECT_EQ(rows(db_, u"SELECT N FROM T WHERE S = 'abc'"_qs), QStringList(u"3"_qs));
    EXPECT_EQ(rows(db_, u"SELECT N FROM T WHERE 'abc' = S"_qs), QStringList(u"3"_qs));
    EXPECT_EQ(rows(db_, u"SELECT N FROM T WHERE N = 4"_qs), QStringList());
    // The other comparisons, of numbers and of texts (by the column's collation): a value bound finds
    // the rows its literal finds (a value before the operator stays a literal).
    const std::vector<std::pair<const char16_t*, const char16_t*>> compared = {
        {u"N > 1", u"1 < N"},           {u"N <= 2 AND N <> 1", u"2 >= N AND 1 <> N"},
        {u"S >= 'abc'", u"'abc' <= S"}, {u"S < 'abc'", u"'abc' > S"},
        {u"S <> ''", u"'' <> S"},
    };
    for (const auto& [bound, literal] : compared) {
        const QString order = u" ORDER BY N"_qs;
        const QStringList found = rows(db_, u"SELECT N FROM T WHERE "_qs + QString::fromUtf16(bound) + order);
        EXPECT_EQ(found, rows(db_, u"SELECT N FROM T WHERE "_qs + QString::fromUtf16(literal) + order))
            << QString::fromUtf16(bound).toStdString();
        EXPECT_FALSE(found.isEmpty()) << QString::fromUtf16(bound).toStdString();
    }
    // A text in a number column is still refused by the column's check.
    EXPECT_EQ(jettest::errorOf([&] { db_.execute(u"INSERT INTO T (N) VALUES ('12abc')"_qs); }),
              jet::err::kTypeMismatch);
    EXPECT_EQ(jettest::errorOf([&] { db_.execute(u"UPDATE T SET D = '2024/02/30' WHERE N = 1"_qs); }),
              jet::err::kTypeMismatch);
    EXPECT_EQ(db_.execute(u"UPDATE T SET S = 'xyz' WHERE N = 3"_qs), 1);
    EXPECT_EQ(rows(db_, u"SELECT S FROM T WHERE N = 3"_qs), QStringList(u"xyz"_qs));
}

TEST_F(LiteralReuse, AKeptStatementFollowsSchemaChangesAndHoldsNoTable) {
    {
        jet::Query unread = db_.query(u"SELECT * FROM T WHERE N = 1"_qs);
        ASSERT_TRUE(unread.next());
    }
    // The query above was not read to its end; kept for reuse, it no longer reads the table.
    run(db_, {u"ALTER TABLE T ADD COLUMN E LONG"_qs, u"UPDATE T SET E = 7 WHERE N = 2"_qs});
    EXPECT_EQ(rows(db_, u"SELECT * FROM T WHERE N = 2"_qs), QStringList(u"2|2||2024/04/02 10:30:00|7"_qs));
    {
        // The columns are described anew, not as the statement kept from before had them.
        jet::Query described = db_.query(u"SELECT * FROM T WHERE N = 3"_qs);
        ASSERT_EQ(described.columnCount(), 5);
        EXPECT_EQ(described.columnName(4), u"E"_qs);
        EXPECT_EQ(described.columnType(4)->base(), jet::JetType::Base::Long);
    }
    run(db_, {u"CREATE TABLE U (K LONG)"_qs, u"INSERT INTO U (K) VALUES (5)"_qs});
    EXPECT_EQ(rows(db_, u"SELECT K FROM U WHERE K = 5"_qs), QStringList(u"5"_qs));
    run(db_, {u"DROP TABLE U"_qs});
    EXPECT_NE(jettest::errorOf([&] { rows(db_, u"SELECT K FROM U WHERE K = 5"_qs); }), 0);
}

TEST_F(LiteralReuse, AKeptStatementForgetsItsBindings) {
    {
        jet::Query q = db_.query(u"SELECT N FROM T WHERE S = ?"_qs);
        q.bind(1, u"ABC"_qs);
        ASSERT_TRUE(q.next());
    }
    jet::Query again = db_.query(u"SELECT N FROM T WHERE S = ?"_qs);
    EXPECT_FALSE(again.next());  // an unbound parameter is Null
}

TEST_F(LiteralReuse, TwoQueriesOfOneTextAtOnceLeaveOneKeptThatForgetsBoth) {
    for (int round = 0; round < 2; ++round) {
        jet::Query first = db_.query(u"SELECT N FROM T WHERE S = ?"_qs);
        jet::Query second = db_.query(u"SELECT N FROM T WHERE S = ?"_qs);
        first.bind(1, u"ABC"_qs);
        second.bind(1, u""_qs);
        ASSERT_TRUE(first.next());
        ASSERT_TRUE(second.next());
        EXPECT_EQ(vb::CLng(first.value(0)), 3) << round;
        EXPECT_EQ(vb::CLng(second.value(0)), 2) << round;
    }
    jet::Query again = db_.query(u"SELECT N FROM T WHERE S = ?"_qs);
    EXPECT_FALSE(again.next());  // an unbound parameter is Null
}

// Statements kept by texts of one length that differ in one character are each found again as
// themselves, however many times they are taken and kept.
TEST_F(LiteralReuse, AlikeTextsKeepTheirOwnStatements) {
    const std::vector<std::pair<QString, int>> cases = {
        {u"SELECT 11"_qs, 11}, {u"SELECT 12"_qs, 12}, {u"SELECT 21"_qs, 21},
        {u"SELECT 1+1"_qs, 2}, {u"SELECT 1-1"_qs, 0},
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& [sql, value] : cases) {
            jet::Query q = db_.queryNative(sql);
            ASSERT_TRUE(q.next());
            EXPECT_EQ(vb::CLng(q.value(0)), value) << sql.toStdString() << " " << round;
        }
    }
}

TEST(KeptStatements, OnlyQueriesAndRowChangesAreKeptWhateverTheirCase) {
    const std::vector<std::pair<const char16_t*, bool>> cases = {
        {u"SELECT 1", true},
        {u"select * from T", true},
        {u" \t\r\n  Insert INTO T VALUES (1)", true},
        {u"uPdAtE T SET A = 1", true},
        {u"delete FROM T", true},
        {u"WITH x AS (SELECT 1) SELECT * FROM x", true},
        {u"with", true},
        {u"SELECTED", true},  // the first word is read only as far as a verb's letters
        {u"SELEC", false},
        {u"", false},
        {u"   ", false},
        {u"CREATE TABLE T (A INT)", false},
        {u"PRAGMA schema_version", false},
        {u"BEGIN IMMEDIATE", false},
        {u"COMMIT", false},
        {u"(SELECT 1)", false},
        {u"\u00A0SELECT 1", false},      // no-break space is not white space here
        {u"\uFF33ELECT 1", false},       // a full-width letter is no ASCII letter
        {u"\u017Felect 1", false},       // long s folds to S in other rules, not here
        {u"\u0131nsert INTO T", false},  // dotless i
        {u"S\u0045LECT 1", true},        // E written as its code
        {u"\u00D3ELECT 1", false},
    };
    for (const auto& [sql, kept] : cases)
        EXPECT_EQ(jet::isReusable(QStringView(sql)), kept) << QString::fromUtf16(sql).toStdString();
}

}  // namespace
