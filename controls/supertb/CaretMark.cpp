/*
 * Records a caret as a mark that ignores separators, then turns that mark back into a position in
 * the regrouped text. GetCaretMark reads the old text, lowered may adjust the mark, and
 * caretFromMark works on the new text.
 */
#include "controls/supertb/CaretMark.h"

#include <algorithm>

namespace lumeno {

namespace {

// 1-based position of the first decimal point, 0 when there is none.
int pointPosition(const QString& text) { return text.indexOf(QLatin1Char('.')) + 1; }

bool isAsciiDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

}  // namespace

CaretMark CaretMark::lowered() const {
    switch (kind) {
        case Digits:
            return count > 0 ? digits(count - 1) : start();
        case Start:
            return rightOfPoint(1);
        case RightOfPoint:
            return rightOfPoint(count + 1);
    }
    return *this;
}

CaretMark GetCaretMark(const QString& text, int caret) {
    if (caret == 0) return CaretMark::start();
    const int p = pointPosition(text);
    // The point's 1-based position equals the caret index directly behind it: in "12.5" caret 3
    // gives k = 0.
    if (p > 0 && caret >= p) return CaretMark::rightOfPoint(caret - p);
    int n = 0;
    for (int i = caret; i < text.size() && text.at(i) != QLatin1Char('.'); ++i) {
        if (isAsciiDigit(text.at(i))) ++n;
    }
    return CaretMark::digits(n);
}

int caretFromMark(const QString& text, CaretMark mark) {
    const int length = text.size();
    if (length == 0 || mark.kind == CaretMark::Start) return 0;
    const int p = pointPosition(text);
    int caret = 0;
    if (mark.kind == CaretMark::RightOfPoint) {
        caret = p > 0 ? p + mark.count : length;
    } else {
        const int n = mark.count;
        // One separator per full three digits: in "1,234" digits(3) gives 5 - 3 - 1 = 1, before
        // the comma. In "123" it gives -1, which the clamp lifts to 0.
        const int separators = n / 3;
        caret = (p > 0 ? p - 1 : length) - n - separators;
    }
    return std::clamp(caret, 0, length);
}

}  // namespace lumeno
