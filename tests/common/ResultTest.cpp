/*
 * These tests pin the text of the error lines that procedures hand back as strings. One line is a
 * name, a number and a description, parted by tabs and ended by a line feed. dfSemCreate builds
 * it, vb::trap builds the same line from a thrown vb::Error, and chainError puts a caller's line
 * behind an inner one. The expected strings are exact, so a changed blank, tab or separator fails
 * here.
 */
#include <gtest/gtest.h>

#include "common/M安全なプロシージャ.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;
using vb::Variant;

namespace {

TEST(dfSemCreate, BuildsTheErrorLine) {
    struct Case {
        const char* label;
        Variant name;
        Variant number;
        Variant description;
        Variant prefix;
        QString line;
    };
    // Half-width blanks at the ends are cut, while tabs, line feeds and the full-width blank stay.
    // Numbers round half to even (2.5 gives 2, 3.5 gives 4), and what does not fit a 32-bit
    // integer or is no number becomes 0.
    const Case cases[] = {
        {"plain", u"sfFocus", -1, u"コントロールが不正です", u"", u"sfFocus\t-1\tコントロールが不正です\n"_s},
        {"trailing blank of the name", u"sfShowGrid ", -1, u"RecordsetEmpty", u"",
         u"sfShowGrid\t-1\tRecordsetEmpty\n"_s},
        {"Null name", Variant::null(), 5, u"x", u"", u"\t5\tx\n"_s},
        {"numeric text number", u"p", u"3021", u"d", u"", u"p\t3021\td\n"_s},
        {"Null number", u"p", Variant::null(), u"d", u"", u"p\t0\td\n"_s},
        {"non-numeric number", u"p", u"abc", u"d", u"", u"p\t0\td\n"_s},
        {"number beyond 32 bits", u"p", 3e10, u"d", u"", u"p\t0\td\n"_s},
        {"2.5 to even", u"p", 2.5, u"d", u"", u"p\t2\td\n"_s},
        {"3.5 to even", u"p", 3.5, u"d", u"", u"p\t4\td\n"_s},
        {"unique-key number", u"p", -2147467259, u"d", u"", u"p\t-2147467259\td\n"_s},
        {"full-width blank stays", u"p", 1, u"説明\u3000", u"", u"p\t1\t説明\u3000\n"_s},
        {"half-width blanks go", u"p", 1, u" 説明  ", u"", u"p\t1\t説明\n"_s},
        {"tabs and line feeds stay", u"p\t", 1, u"a\nb", u"", u"p\t\t1\ta\nb\n"_s},
        {"prefix before the name", u"name", 1, u"d", u" pre ", u"prename\t1\td\n"_s},
        {"Null description", u"p", 1, Variant::null(), Variant::null(), u"p\t1\t\n"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dfSemCreate(c.name, c.number, c.description, c.prefix), c.line) << c.label;
    }
}

TEST(dfSemCreate, FallbackLineHasItsOwnName) {
    EXPECT_EQ(sem_detail::fallbackLine(7),
              u"dfSemCreate\t7\t安全なエラーメッセージを作成できませんでした\n"_s);
}

TEST(dfSemCreate, MatchesTheLineOfTheTrapHelper) {
    // The name keeps its trailing blank on both sides, so the trimming must agree too.
    const QString trapped = vb::trap(u"sfX "_s, []() -> QString { throw vb::Error(vb::err::kTypeMismatch); });
    EXPECT_EQ(trapped, dfSemCreate(u"sfX ", 13, vb::Error::standardDescription(13), u""));
}

TEST(ChainingRule, ThreeLevelsReadInnermostFirst) {
    // Three dimensions are one more than the search accepts, so the innermost procedure fails and
    // both callers add their line.
    Variant threeDims = vb::Array({{0, 1}, {0, 1}, {0, 1}});
    EXPECT_EQ(sfSearchInDims(threeDims, 1),
              u"sfArrayLB: 3次元以上です"
              u" | sf配列の添字の範囲\t-1\tsfArrayLBのエラー\n"
              u" | sfSearchDims\t-1\tsfSearchInDims: sf配列の添字の範囲 の呼び出しエラー\n"_s);
}

TEST(ChainingRule, ChainErrorAppendsTheCallersLine) {
    EXPECT_EQ(chainError(u"inner\t1\tx\n"_s, u"sfOuter "_s, -3, u"sfInner の呼び出しでエラー"_s),
              u"inner\t1\tx\n | sfOuter\t-3\tsfInner の呼び出しでエラー\n"_s);
}

}  // namespace
