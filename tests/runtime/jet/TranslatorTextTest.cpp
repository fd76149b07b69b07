/*
 * Pins down what jet::translate makes of Jet SQL: the exact SQLite text for statements it accepts
 * and the error for those it refuses. Accepted cases are pairs of strings fed to one parameterised
 * test, so a new rewrite needs a table entry and no new code. The first table covers expressions,
 * names and statement shapes, the second covers joins whose sides must be swapped. Refusals have
 * their own fixture, which examines the thrown vb::Error. Only text is compared; no statement is
 * run.
 */
#include <gtest/gtest.h>

#include "JetTestSupport.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Error.h"

namespace {

// Both strings are UTF-8, as table and column names contain Japanese text. The match is exact, so
// a changed space or bracket fails a case even where SQLite would read it the same way.
struct TextCase {
    const char* jet;
    // Has no closing semicolon, since translation drops it even when the Jet text has one.
    const char* sqlite;
};

// The exact SQLite text of the rewrites whose form matters (precedence, quoting, clause order).
class TranslatorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TranslatorText, WritesTheExpectedSqlite) {
    EXPECT_EQ(jet::translate(QString::fromUtf8(GetParam().jet)).sql, QString::fromUtf8(GetParam().sqlite));
}

INSTANTIATE_TEST_SUITE_P(
    Rewrites, TranslatorText,
    ::testing::Values(
        TextCase{"SELECT 1 AS 式0, #4/1/1997# AS 式2, 5 AS 式3, 3 AS 式4;",
                 "SELECT 1 AS [式0], '1997-04-01' AS [式2], 5 AS [式3], 3 AS [式4]"},
        TextCase{"SELECT * FROM t WHERE d = #2024/01/31 13:05:09#",
                 "SELECT * FROM [t] WHERE [d] = '2024-01-31 13:05:09'"},
        TextCase{"SELECT \"it's\" & 'x'", "SELECT jet_concat('it''s', 'x') AS [Expr1000]"},
        TextCase{"SELECT [a] & 1 + 2 AS v FROM t", "SELECT jet_concat([a], jet_add(1, 2)) AS [v] FROM [t]"},
        TextCase{"SELECT a + b * c - d / 2 \\ 3 Mod 4 AS v FROM t",
                 "SELECT jet_sub(jet_add([a], [b] * [c]), jet_mod(jet_idiv(jet_div([d], 2), 3), 4)) AS [v] "
                 "FROM [t]"},
        TextCase{"UPDATE T_主科目 SET T_主科目.非表示科目 = False;",
                 "UPDATE [T_主科目] SET [非表示科目] = jet_store(0, 'T_主科目', '非表示科目')"},
        TextCase{"DELETE T_名簿.* FROM T_名簿;", "DELETE FROM [T_名簿]"},
        TextCase{"DELETE * From T_x WHERE a Is Not Null", "DELETE FROM [T_x] WHERE [a] IS NOT NULL"},
        TextCase{"SELECT TOP 1 T_仕訳伝票.ID FROM T_仕訳伝票 ORDER BY T_仕訳伝票.ID DESC;",
                 "SELECT [T_仕訳伝票].[ID] FROM [T_仕訳伝票] ORDER BY [T_仕訳伝票].[ID] DESC LIMIT 1"},
        TextCase{"SELECT DISTINCTROW Left([a],2), Right(b, 1) AS r FROM t",
                 "SELECT DISTINCT jet_left([a], 2) AS [Expr1000], jet_right([b], 1) AS [r] FROM [t]"},
        TextCase{"SELECT a FROM t WHERE Not a = 1 And b Between 1 And 2 Or c Like 'x*'",
                 "SELECT [a] FROM [t] WHERE NOT [a] = 1 AND [b] BETWEEN 1 AND 2 OR [c] LIKE 'x*'"},
        TextCase{"SELECT a FROM t WHERE (a = 1) = (b < 2)",
                 "SELECT [a] FROM [t] WHERE ([a] = 1) = ([b] < 2)"},
        TextCase{"SELECT a FROM t WHERE a = b < c", "SELECT [a] FROM [t] WHERE ([a] = [b]) < [c]"},
        TextCase{"SELECT - -a AS v", "SELECT -(-[a]) AS [v]"},
        TextCase{"SELECT a FROM t WHERE a Not In (1, 2) And b In (SELECT c FROM u)",
                 "SELECT [a] FROM [t] WHERE [a] NOT IN (1, 2) AND [b] IN (SELECT [c] FROM [u])"},
        TextCase{
            "INSERT INTO t ( a, t.b ) SELECT 1 AS x, True AS y;",
            "WITH [__jet_rows] ([__jet_1], [__jet_2]) AS (SELECT 1 AS [x], -1 AS [y]) INSERT INTO [t] ([a], "
            "[b]) SELECT jet_store([__jet_rows].[__jet_1], 't', 'a'), jet_store([__jet_rows].[__jet_2], 't', "
            "'b') FROM [__jet_rows]"},
        TextCase{"INSERT INTO t (a, t.b) VALUES ('x', 2)",
                 "INSERT INTO [t] ([a], [b]) VALUES (jet_store('x', 't', 'a'), jet_store(2, 't', 'b'))"},
        TextCase{"INSERT INTO t VALUES ('x', 2)",
                 "INSERT INTO [t] VALUES (jet_store('x', 't', 0), jet_store(2, 't', 1))"},
        TextCase{"UPDATE a INNER JOIN b ON a.k = b.k SET b.x = a.y WHERE a.z = 1",
                 "UPDATE [b] SET [x] = jet_store([__jet_u].[__jet_v1], 'b', 'x') FROM (SELECT [b].rowid AS "
                 "[__jet_rowid], [a].[y] AS [__jet_v1] FROM [a] INNER JOIN [b] ON [a].[k] = [b].[k] WHERE "
                 "[a].[z] = 1) "
                 "AS [__jet_u] WHERE [b].rowid = [__jet_u].[__jet_rowid]"},
        TextCase{"SELECT q.x FROM [SELECT a AS x FROM t]. AS q",
                 "SELECT [q].[x] FROM (SELECT [a] AS [x] FROM [t]) AS [q]"},
        TextCase{
            "SELECT IIf(IsNull(a), 0, a) AS v, Count(*) FROM t",
            "SELECT CASE WHEN jet_truth(jet_isnull([a])) THEN 0 ELSE [a] END AS [v], Count(*) AS [Expr1000] "
            "FROM [t]"},
        TextCase{"SELECT IIf(a > 1, 'x') AS v FROM t -- note\n/* block */ WHERE a = 1",
                 "SELECT CASE WHEN [a] > 1 THEN 'x' ELSE NULL END AS [v] FROM [t] WHERE [a] = 1"}));

// L RIGHT JOIN R ON c is read as R LEFT JOIN (L) ON c; a bare * keeps the order of the tables as written.
INSTANTIATE_TEST_SUITE_P(
    RightJoins, TranslatorText,
    ::testing::Values(
        TextCase{"SELECT * FROM a RIGHT JOIN (b LEFT JOIN c ON b.x = c.x) ON a.id = b.id",
                 "SELECT [a].*, [b].*, [c].* FROM ([b] LEFT JOIN [c] ON [b].[x] = [c].[x]) LEFT JOIN [a] ON "
                 "[a].[id] "
                 "= [b].[id]"},
        TextCase{"SELECT * FROM a RIGHT JOIN b ON a.i = b.i RIGHT JOIN c ON b.j = c.j",
                 "SELECT [a].*, [b].*, [c].* FROM [c] LEFT JOIN ([b] LEFT JOIN [a] ON [a].[i] = [b].[i]) ON "
                 "[b].[j] "
                 "= [c].[j]"},
        TextCase{"SELECT a.x FROM d, a RIGHT JOIN b ON a.id = b.id",
                 "SELECT [a].[x] FROM [d], [b] LEFT JOIN [a] ON [a].[id] = [b].[id]"},
        TextCase{
            "SELECT TOP 3 * FROM t1 AS p RIGHT JOIN t2 q ON p.i = q.i ORDER BY q.i",
            "SELECT [p].*, [q].* FROM [t2] [q] LEFT JOIN [t1] AS [p] ON [p].[i] = [q].[i] ORDER BY [q].[i] "
            "LIMIT 3"},
        TextCase{"SELECT a.x FROM a RIGHT JOIN b ON Right(a.c, 1) = b.c",
                 "SELECT [a].[x] FROM [b] LEFT JOIN [a] ON jet_right([a].[c], 1) = [b].[c]"},
        TextCase{
            "SELECT q.x FROM (SELECT b.x FROM a RIGHT JOIN b ON a.i = b.i) AS q WHERE q.x IN (SELECT y FROM "
            "e "
            "RIGHT OUTER JOIN f ON e.k = f.k)",
            "SELECT [q].[x] FROM (SELECT [b].[x] FROM [b] LEFT JOIN [a] ON [a].[i] = [b].[i]) AS [q] WHERE "
            "[q].[x] IN (SELECT [y] FROM [f] LEFT JOIN [e] ON [e].[k] = [f].[k])"},
        TextCase{"SELECT DISTINCT * FROM [SELECT * FROM a RIGHT JOIN b ON a.i = b.i]. AS q",
                 "SELECT DISTINCT * FROM (SELECT [a].*, [b].* FROM [b] LEFT JOIN [a] ON [a].[i] = [b].[i]) "
                 "AS [q]"}));

struct FailCase {
    const char* jet;
};

class TranslatorRefuses : public ::testing::TestWithParam<FailCase> {};

// The exception is caught by hand because both its number and its description are examined. One of
// another type is not caught here, and GoogleTest reports it as a failure.
TEST_P(TranslatorRefuses, WithJetsSyntaxError) {
    try {
        jet::translate(QString::fromUtf8(GetParam().jet));
        // Reached only when translate returns normally; FAIL records the failure and leaves the
        // test body.
        FAIL() << "translated";
    } catch (const vb::Error& e) {
        // Broken text, such as an unclosed quote, and whole forms that are turned down, such as
        // TRANSFORM, share this number, so it cannot tell a caller which it was.
        EXPECT_EQ(e.number(), -2147217900);
        EXPECT_FALSE(e.description().isEmpty());
    }
}

// Several entries sit close to a form accepted above. A trailing semicolon is fine, but a second
// statement after it is not; TOP 1 passes, but TOP 10 PERCENT does not; a joined UPDATE passes
// with SET b.x, while a bare x does not say which table to update. A date literal must be a real
// date, so month 13 with day 45 is refused.
INSTANTIATE_TEST_SUITE_P(Errors, TranslatorRefuses,
                         ::testing::Values(FailCase{"SELECT 'abc"}, FailCase{"SELECT [abc FROM t"},
                                           FailCase{"SELECT #2024/13/45# AS d"}, FailCase{"SELECT (a FROM t"},
                                           FailCase{"SELECT a) FROM t"}, FailCase{""},
                                           FailCase{"TRANSFORM Sum(a) SELECT b FROM t GROUP BY b PIVOT c"},
                                           FailCase{"SELECT TOP 10 PERCENT a FROM t"},
                                           FailCase{"SELECT a FROM t; SELECT b FROM u"},
                                           FailCase{"UPDATE a INNER JOIN b ON a.id = b.id SET x = 1"},
                                           FailCase{"SELECT 2 ^ 3"}));

}  // namespace
