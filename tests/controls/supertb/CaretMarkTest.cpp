/*
 * Checks the two functions that carry a caret across a change in a number's grouping. GetCaretMark
 * turns a text and a position into a mark, and caretFromMark finds the position for that mark in a
 * text that may differ. A mark is the start, a count of digits between the caret and the point or
 * end, or a count of places behind the point.
 */
#include <gtest/gtest.h>

#include "controls/supertb/CaretMark.h"

using namespace lumeno;

namespace {

struct MarkCase {
    const char16_t* text;
    int caret;
    CaretMark mark;
};

TEST(CaretMark, RecordsTheCaretBySurvivingTerms) {
    // In "1,2.34" with the caret at 1, the separator is skipped and counting stops at the point,
    // so just the 2 counts: digits(1). Position 0 gives start, not digits(4).
    const MarkCase cases[] = {
        {u"1,234", 0, CaretMark::start()},         {u"1,234", 5, CaretMark::digits(0)},
        {u"1,234", 1, CaretMark::digits(3)},  // separators are not counted
        {u"1,234", 2, CaretMark::digits(3)},       {u"-1,234", 1, CaretMark::digits(4)},
        {u"12.34", 3, CaretMark::rightOfPoint(0)},  // directly behind the point, apart from the start
        {u"12.34", 5, CaretMark::rightOfPoint(2)}, {u"12.34", 2, CaretMark::digits(0)},
        {u"1,2.34", 1, CaretMark::digits(1)},      {u"", 0, CaretMark::start()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCaretMark(QString::fromUtf16(c.text), c.caret), c.mark)
            << QString::fromUtf16(c.text).toStdString() << " caret " << c.caret;
    }
}

TEST(CaretMark, PlacesTheCaretBehindTheSameDigit) {
    // In "1,234.5", digits(2) counts 4 and 3 leftwards from the point and lands at 3.
    const MarkCase cases[] = {
        {u"1,234", 5, CaretMark::digits(0)},
        {u"5,234", 1, CaretMark::digits(3)},  // in front of the separator
        {u"1,245", 3, CaretMark::digits(2)},
        {u"12,345", 0, CaretMark::digits(5)},
        {u"1,234,567", 1, CaretMark::digits(6)},
        {u"12.34", 3, CaretMark::rightOfPoint(0)},
        {u"12.34", 5, CaretMark::rightOfPoint(4)},  // past the end: at the end
        {u"1,234", 5, CaretMark::rightOfPoint(1)},  // no point any more: at the end
        {u"1,234.5", 3, CaretMark::digits(2)},
        {u"12", 0, CaretMark::digits(7)},  // below 0: at the start
        {u"1,234", 0, CaretMark::start()},
        {u"", 0, CaretMark::digits(3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(caretFromMark(QString::fromUtf16(c.text), c.mark), c.caret)
            << QString::fromUtf16(c.text).toStdString() << " mark " << c.mark.kind << "/" << c.mark.count;
    }
}

// Digit counts go down, but counts behind the point go up, since both move the caret right.
TEST(CaretMark, LoweringStepsThroughDigitsStartAndPoint) {
    EXPECT_EQ(CaretMark::digits(3).lowered(), CaretMark::digits(2));
    EXPECT_EQ(CaretMark::digits(0).lowered(), CaretMark::start());
    EXPECT_EQ(CaretMark::start().lowered(), CaretMark::rightOfPoint(1));
    EXPECT_EQ(CaretMark::rightOfPoint(0).lowered(), CaretMark::rightOfPoint(1));
    EXPECT_EQ(CaretMark::rightOfPoint(2).lowered(), CaretMark::rightOfPoint(3));
}

}  // namespace
