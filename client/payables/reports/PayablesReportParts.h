#pragma once

#include <QString>
#include <initializer_list>

#include "runtime/report/Control.h"
#include "runtime/report/ReportFont.h"

namespace report {
class Control;
class Section;
}  // namespace report

// What the payables forms share: their two faces, the amount formatter, the era split of the notes,
// the sender's block from the open company and the standard covering letter.
namespace payables_reports {

report::ReportFont gothic(double size, bool bold = false);
report::ReportFont mincho(double size, bool bold = false);

// The amount formatter attached to the detail amounts: the value in the company's amount format of
// the moment (two decimals while gドル表示); Null prints nothing.
void Format金額(report::FieldFormat& field);

// A date text split for the note's boxes: the year within its Japanese era (1 for an era's first
// year), the month and the day, without leading zeros. Raises error 13 for a text that is no date.
struct 和暦日付 {
    int 年 = 0;
    int 月 = 0;
    int 日 = 0;
};
和暦日付 df和暦分割(const QString& date);

// The column headings of a sheet as one caption: each heading pushed with blanks so that it starts
// at its column (twips from the section's left), the label starting at labelLeft.
struct Heading {
    QString text;
    int left;
};
QString dfHeadingCaption(const report::ReportFont& font, int labelLeft,
                         std::initializer_list<Heading> headings);

// Shrinks the label's font by quarter points, down to `smallest`, until its caption prints whole in
// its box: every line within the height (one line always shows), no word broken over two lines when
// the caption has one line. The faces that print for the layouts' Japanese faces space their lines
// wider than those, so a caption laid out to fill its box would otherwise lose its last lines.
void sfFitCaption(report::Control& label, double smallest);

// The sender's labels Label郵便番号, Label住所1, Label住所2 and Label会社名 of the section filled from
// g会社: "〒 " and the postal code as 000-0000 (empty without postal code), prefecture and city,
// the two address lines, the company's name.
void sfSet差出人(report::Section& section);

// The covering letter printed when no text of its own is given: eleven lines, the even ones empty.
QString df標準文面();

}  // namespace payables_reports
