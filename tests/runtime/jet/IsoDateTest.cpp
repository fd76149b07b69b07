#include <gtest/gtest.h>

#include "runtime/jet/IsoDate.h"

namespace {

TEST(IsoDate, OnlyTheStoredFormsAreReadBack) {
    struct Case {
        const char16_t* text;
        const char* read;  // "" when the text is not a stored date
    };
    const Case cases[] = {
        {u"2024-02-29", "2024-02-29 00:00:00"},
        {u"2024-03-05 09:05:07", "2024-03-05 09:05:07"},
        {u"0100-01-01 23:59:59", "0100-01-01 23:59:59"},
        {u"2023-02-29", ""},           // no such day
        {u"2024-13-01", ""},           // no such month
        {u"0000-01-01", ""},           // no year 0
        {u"2024-01-01 24:00:00", ""},  // no such hour
        {u"2024/01/01", ""},
        {u"2024-1-01", ""},
        {u"2024-01-01 9:05:07", ""},
        {u"2024-01-01T09:05:07", ""},
        {u"-024-01-01", ""},
        {u"２０２４-01-01", ""},  // full-width digits
        {u"", ""},
    };
    for (const Case& c : cases) {
        const auto read = jet::fromIsoText(QStringView(c.text));
        EXPECT_EQ(read ? read->toString(u"yyyy-MM-dd HH:mm:ss") : QString(), QString::fromUtf8(c.read))
            << QString::fromUtf16(c.text).toStdString();
    }
}

// A date serial is stored as its calendar day, and its time to the whole second unless it is midnight.
TEST(IsoDate, SerialsAreStoredAsTheirDayAndTime) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "1899-12-30"},
        {45351.0, "2024-02-29"},
        {45351.5, "2024-02-29 12:00:00"},
        {45351.99999999, "2024-03-01"},  // rounds up to the next midnight
        {-1.25, "1899-12-29 06:00:00"},  // before the epoch the time still counts forward
        {-657434.0, "0100-01-01"},
        {2958465.99998843, "9999-12-31 23:59:59"},
    };
    for (const auto& [serial, stored] : cases)
        EXPECT_EQ(jet::isoTextOfSerial(serial), QString::fromUtf8(stored)) << serial;
}

}  // namespace
