/*
 * Tests that a date control's value is brought into the input period, whose two ends are globals
 * that the test sets first.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M経理定数_日付.h"
#include "controls/hizuke/ControlHizuke.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

TEST(DateClamp, IntoTheInputPeriod) {
    testApp();
    g入力期間開始日 = vb::CDate(u"2024/04/01"_qs);
    g入力期間終了日 = vb::CDate(u"2025/03/31"_qs);
    struct Case {
        QString shown;
        QString after;
    };
    // An empty date takes the first day, and 2025/04/01 comes back to the last, 2025/03/31. Both
    // end days are left as they are.
    const Case cases[] = {
        {u""_qs, u"2024/04/01"_qs},           {u"2024/03/31"_qs, u"2024/04/01"_qs},
        {u"2024/04/01"_qs, u"2024/04/01"_qs}, {u"2024/10/15"_qs, u"2024/10/15"_qs},
        {u"2025/03/31"_qs, u"2025/03/31"_qs}, {u"2025/04/01"_qs, u"2025/03/31"_qs},
    };
    sorvik::ControlHizuke control;
    for (const Case& c : cases) {
        control.MyDate(c.shown);
        sf日付を会計期間内に(&control);
        EXPECT_EQ(control.MyDate(), c.after) << c.shown.toStdString();
    }
}

}  // namespace
