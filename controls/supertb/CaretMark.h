#pragma once

#include <QString>

namespace lumeno {

// Where the caret stood before a regrouping, in terms that survive the insertion and removal of
// separators: at the start, k characters right of the decimal point (k = 0 directly behind it, kept
// apart from the start), or with n digits between it and the point or the end of the text.
struct CaretMark {
    enum Kind { Start, RightOfPoint, Digits };
    Kind kind = Start;
    int count = 0;

    static CaretMark start() { return {Start, 0}; }
    static CaretMark rightOfPoint(int k) { return {RightOfPoint, k}; }
    static CaretMark digits(int n) { return {Digits, n}; }

    // One step down the line digits(n) … digits(0), start, rightOfPoint(1), rightOfPoint(2) …: the mark
    // of a caret that has one digit fewer on its right.
    CaretMark lowered() const;

    friend bool operator==(const CaretMark&, const CaretMark&) = default;
};

// The mark of the caret at position caret (0 = before the first character) in text.
CaretMark GetCaretMark(const QString& text, int caret);

// The caret position in text that stands behind the same digit as the mark recorded, assuming the
// grouping of "#,###,##0"; kept within 0 … the length of the text.
int caretFromMark(const QString& text, CaretMark mark);

}  // namespace lumeno
