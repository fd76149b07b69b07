/*
 * Checks the collation from two sides. The fixture tests store names in a uniquely indexed column,
 * so ORDER BY, equality and duplicate detection must agree on it; the last test calls the
 * comparison directly, without a database.
 */
#include "JetTestSupport.h"
#include "runtime/jet/Collation.h"

namespace {

using jettest::errorOf;
using jettest::rows;

class CollationTest : public jettest::TempFile {
protected:
    void SetUp() override {
        db_ = createDb();
        run(db_, {u"CREATE TABLE t (name TEXT(20))"_qs, u"CREATE UNIQUE INDEX name ON t (name)"_qs});
    }
    void insert(const QStringList& names) {
        // Names are pasted into the SQL literal unescaped, so a name must not contain an
        // apostrophe.
        for (const QString& n : names) db_.execute(u"INSERT INTO t (name) VALUES ('"_qs + n + u"')"_qs);
    }
    jet::Database db_;
};

TEST_F(CollationTest, OrdersByShiftJisCodeWithLatinLettersCaseless) {
    insert({u"期中"_qs, u"亜"_qs, u"ア"_qs, u"期首"_qs, u"ABD"_qs, u"abc"_qs, u"あ"_qs, u"ｱ"_qs, u"Zz"_qs,
            u"😀"_qs});
    // Half-width ｱ is the single byte 0xB1 and so follows 期, whose lead byte is 0x8A; the emoji
    // has no code and sorts last.
    EXPECT_EQ(rows(db_, u"SELECT name FROM t ORDER BY name"_qs),
              (QStringList{u"abc"_qs, u"ABD"_qs, u"Zz"_qs, u"あ"_qs, u"ア"_qs, u"亜"_qs, u"期首"_qs,
                           u"期中"_qs, u"ｱ"_qs, u"😀"_qs}));
}

TEST_F(CollationTest, ComparesAndIndexesLatinLettersWithoutCase) {
    insert({u"abc"_qs, u"ａｂｃ"_qs});
    // Case folds within one width only, so each query finds one row.
    EXPECT_EQ(rows(db_, u"SELECT name FROM t WHERE name = 'ABC'"_qs), QStringList{u"abc"_qs});
    EXPECT_EQ(rows(db_, u"SELECT name FROM t WHERE name = 'ＡＢＣ'"_qs), QStringList{u"ａｂｃ"_qs});
    EXPECT_NE(errorOf([&] { insert({u"ABC"_qs}); }), 0);  // the unique index sees a duplicate
    insert({u"😀"_qs, u"🙂"_qs});                        // characters outside code page 932 stay distinct
    // Two letter rows plus two emoji; the refused ABC adds nothing.
    EXPECT_EQ(rows(db_, u"SELECT count(*) FROM t"_qs), QStringList{u"4"_qs});
}

TEST(CollationKey, KeepsCodePage932OrderAndSeparatesUnmappableCharacters) {
    EXPECT_LT(jet::collationCompare(u"期首"_qs, u"期中"_qs), 0);
    EXPECT_LT(jet::collationCompare(u"カ"_qs, u"漢"_qs), 0);
    EXPECT_EQ(jet::collationCompare(u"Tokyo"_qs, u"TOKYO"_qs), 0);
    EXPECT_LT(jet::collationCompare(u"ab"_qs, u"abc"_qs), 0);
    EXPECT_NE(jet::collationCompare(u"a😀b"_qs, u"a🙂b"_qs), 0);
    EXPECT_GT(jet::collationCompare(u"😀"_qs, u"龠"_qs), 0);
}

}  // namespace
