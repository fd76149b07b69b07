/*
 * Checks the tab-separated line built for an error and the wrappers that turn exceptions into it.
 * trap answers with the procedure's error line, while trapValue answers with the value passed in
 * first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Printers.h"
#include "runtime/vb/Error.h"

namespace {

TEST(Error, LineTrimsBlanksOnly) {
    EXPECT_EQ(vb::errorLine(u"sfShowGrid "_s, -1, u"RecordsetEmpty"_s), u"sfShowGrid\t-1\tRecordsetEmpty\n");
    // The tab after a is kept, so two tabs stand before the 5; the full-width blank survives as
    // well.
    EXPECT_EQ(vb::errorLine(u" a\t"_s, 5, u"x\u3000 "_s), u"a\t\t5\tx\u3000\n");
}

TEST(Error, TrapTurnsErrorsIntoTheProcedureLine) {
    EXPECT_EQ(vb::trap(u"sfOk "_s, [] { return QString(); }), QString());
    EXPECT_EQ(vb::trap(u"sfA"_s, []() -> QString { throw vb::Error(vb::err::kTypeMismatch); }),
              u"sfA\t13\t型が一致しません。\n");
    EXPECT_EQ(vb::trap(u"sfB"_s, []() -> QString { throw vb::Error(3021, u"レコードがありません。"_s); }),
              u"sfB\t3021\tレコードがありません。\n");
    // An exception other than vb::Error is reported under number 51 with its what() text.
    EXPECT_EQ(vb::trap(u"sfC"_s, []() -> QString { throw std::runtime_error("disk full"); }),
              u"sfC\t51\tdisk full\n");
}

TEST(Error, TrapValueAnswersTheNeutralValue) {
    EXPECT_EQ(vb::trapValue(0, []() -> int { throw vb::Error(6); }), 0);
    EXPECT_EQ(vb::trapValue(0, [] { return 7; }), 7);
}

}  // namespace
