/*
 * Pins down how splitJetScript cuts a script into statements: where it splits, what it drops, and
 * which semicolons and dashes it must leave alone.
 */
#include <gtest/gtest.h>

#include "schema/SqlScript.h"

using orvanta::schema::splitJetScript;

// The comment ends in a semicolon and still yields no statement. Line breaks inside a statement
// stay, while its closing semicolon goes.
TEST(SqlScript, SplitsAtLineEndsAndSkipsComments) {
    const QStringList s =
        splitJetScript(QStringLiteral("-- a comment;\nCREATE TABLE T (\n  A LONG\n);\n\n"
                                      "INSERT INTO T (A) VALUES (1);\n"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE T (\n  A LONG\n)"));
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO T (A) VALUES (1)"));
}

// The doubled quote in b''c does not end the text, so the semicolon after it still belongs to the
// value.
TEST(SqlScript, KeepsSemicolonsInsideQuotesAndBrackets) {
    const QStringList s =
        splitJetScript(QStringLiteral("INSERT INTO T (B) VALUES ('a;\n-- not a comment;\nb''c;');\n"
                                      "SELECT [x;\ny] FROM T;"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0], QStringLiteral("INSERT INTO T (B) VALUES ('a;\n-- not a comment;\nb''c;')"));
    EXPECT_EQ(s[1], QStringLiteral("SELECT [x;\ny] FROM T"));
}

TEST(SqlScript, LastStatementWithoutSemicolonIsKept) {
    EXPECT_EQ(splitJetScript(QStringLiteral("DELETE FROM T")), QStringList{QStringLiteral("DELETE FROM T")});
    EXPECT_TRUE(splitJetScript(QStringLiteral("\n-- only a comment\n")).isEmpty());
}
