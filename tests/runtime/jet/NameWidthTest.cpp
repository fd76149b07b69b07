/*
 * Runs Jet statements against tables whose names mix half-width and full-width characters, and
 * compares the rows they give. Each database test starts from the fixture's fresh file, so changes
 * made by one do not reach another. Within the large test, though, the cases share that file and
 * run in sequence. The last test needs no database and puts pairs of names straight to the
 * comparison.
 */
#include "JetTestSupport.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/Names.h"

// Table and column names match without regard to case and to the width of Latin letters, digits and
// signs: statements that spell a name otherwise than the file does still reach it.
namespace {

using jettest::rows;

class NameWidth : public jettest::TempFile {
protected:
    // The spellings are mixed on purpose: ＦＡＸ番号 is full-width beside the half-width TEL, and Ｔ_部門１
    // has a full-width letter and digit around a half-width underscore.
    void SetUp() override {
        db_ = createDb();
        run(db_, {u"CREATE TABLE T_会社情報 (ID LONG, 会社名 TEXT(50), ＦＡＸ番号 TEXT(20), TEL TEXT(20))"_qs,
                  u"CREATE TABLE Ｔ_部門１ (ID LONG, 名 TEXT(20))"_qs,
                  u"INSERT INTO T_会社情報 VALUES (1, '青葉商事', '03-1111-2222', '03-1111-0000')"_qs,
                  u"INSERT INTO Ｔ_部門１ VALUES (1, '本社')"_qs});
    }
    jet::Database db_;
};

// With `check` set, `statement` is run for its effect and `check` reads the result back.
// `expected` holds one entry per row, its values joined by '|'.
struct NameCase {
    const char* name;
    const char* statement;
    const char* check;  // nullptr: the statement's own rows
    std::vector<const char*> expected;
};

// Order matters here: the UPDATE check expects a single row, so it must precede the INSERT, and
// SELECT INTO copies the row with ID 2 that the INSERT added.
TEST_F(NameWidth, StatementsReachNamesSpelledInTheOtherWidth) {
    const std::vector<NameCase> cases = {
        {"half-width qualified column",
         "SELECT T_会社情報.FAX番号 FROM T_会社情報",
         nullptr,
         {"03-1111-2222"}},
        {"lower case", "SELECT fax番号 FROM t_会社情報", nullptr, {"03-1111-2222"}},
        {"as the file spells it", "SELECT [ＦＡＸ番号] FROM T_会社情報", nullptr, {"03-1111-2222"}},
        {"full-width name of a half-width column",
         "SELECT ＴＥＬ FROM T_会社情報",
         nullptr,
         {"03-1111-0000"}},
        {"full-width lower case",
         "SELECT ｔｅｌ, ｆａｘ番号 FROM T_会社情報",
         nullptr,
         {"03-1111-0000|03-1111-2222"}},
        {"table in the other width",
         "SELECT T_部門1.名 FROM T_部門1 WHERE T_部門1.ID = 1",
         nullptr,
         {"本社"}},
        {"alias", "SELECT a.FAX番号 FROM T_会社情報 AS a", nullptr, {"03-1111-2222"}},
        {"condition and order",
         "SELECT ID FROM T_会社情報 WHERE FAX番号 Like '03*' ORDER BY FAX番号",
         nullptr,
         {"1"}},
        {"a text keeps its own spelling",
         "SELECT 'FAX番号' AS x FROM T_会社情報 WHERE FAX番号 <> 'ＦＡＸ'",
         nullptr,
         {"FAX番号"}},
        {"UPDATE",
         "UPDATE T_会社情報 SET T_会社情報.FAX番号 = '06-0000-0000' WHERE ID = 1",
         "SELECT ＦＡＸ番号 FROM T_会社情報",
         {"06-0000-0000"}},
        {"INSERT",
         "INSERT INTO T_会社情報 (ID, FAX番号) VALUES (2, '011')",
         "SELECT FAX番号 FROM T_会社情報 WHERE ID = 2",
         {"011"}},
        {"SELECT INTO",
         "SELECT FAX番号 INTO T_控え FROM T_会社情報 WHERE ID = 2",
         "SELECT fax番号 FROM T_控え",
         {"011"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (const char* e : c.expected) expected << QString::fromUtf8(e);
        if (c.check) {
            db_.execute(QString::fromUtf8(c.statement));
            EXPECT_EQ(rows(db_, QString::fromUtf8(c.check)), expected);
        } else {
            EXPECT_EQ(rows(db_, QString::fromUtf8(c.statement)), expected);
        }
    }
}

// Both names are beginnings of real ones (FAX of ＦＡＸ番号, T_会社 of T_会社情報), so a match on a prefix
// would wrongly succeed.
TEST_F(NameWidth, AnUnknownNameIsStillRefused) {
    EXPECT_EQ(jettest::errorOf([&] { rows(db_, u"SELECT FAX FROM T_会社情報"_qs); }),
              jet::err::kMissingValue);
    EXPECT_EQ(jettest::errorOf([&] { rows(db_, u"SELECT * FROM T_会社"_qs); }), jet::err::kNoSuchTable);
}

TEST(SameName, IgnoresCaseAndTheWidthOfLatinLettersAndDigits) {
    EXPECT_TRUE(jet::sameName(u"FAX番号", u"ＦＡＸ番号"));
    EXPECT_TRUE(jet::sameName(u"fax番号", u"ＦＡＸ番号"));
    // The underscore differs in width too, so signs are folded as well as letters and digits.
    EXPECT_TRUE(jet::sameName(u"T_部門1", u"Ｔ＿部門１"));
    EXPECT_FALSE(jet::sameName(u"ｶﾅ", u"カナ")) << "kana match only themselves";
    EXPECT_FALSE(jet::sameName(u"FAX番号", u"FAX番"));
    EXPECT_FALSE(jet::sameName(u"借方主科目ID", u"貸方主科目ID")) << "kanji match only themselves";
    // Only the last character differs, 号 against ご, so the comparison must go on past the letters
    // that match by case.
    EXPECT_FALSE(jet::sameName(u"ｆａｘ番号", u"ＦＡＸ番ご"));
    EXPECT_TRUE(jet::sameName(u"ｆａｘばんごう", u"ＦＡＸばんごう"));
}

}  // namespace
