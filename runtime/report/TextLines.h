#pragma once

#include <QStringList>

class QFont;

namespace report {

// Whether the text is one number as reports print amounts: digits (ASCII or full-width), grouped and
// with a decimal point, with a sign, a currency mark, "△"/"▲" or brackets in front and a percent
// sign or a bracket behind; blanks around it are allowed.
bool isNumberText(const QString& text);

// The lines a text prints as in a box of the given width (font and width in twips). A text that fits
// is one line as it stands. A number never wraps: one that is wider than the box becomes "#" filling
// the box, as a spreadsheet shows it, so that part of an amount is never printed. Other texts wrap at
// their line-break opportunities, keeping every run of digits (with its grouping, sign and currency
// mark) on one line; a word wider than the box breaks between characters, a number in it wider
// than the box becomes "#". Line feeds start new lines.
QStringList textLines(const QFont& font, const QString& text, int width);

// Whether the text is a number wider than a box of the given width, which textLines prints as "#".
bool numberTooWide(const QFont& font, const QString& text, int width);

}  // namespace report
