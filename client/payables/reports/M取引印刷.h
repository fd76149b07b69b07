#pragma once

#include <QString>
#include <array>
#include <memory>

#include "runtime/report/PrinterSetup.h"

class frm取引;
namespace report {
class Report;
}

// The transaction screen's 印刷 (toolbar button 3): the document of the mode ("取引費用印刷") or of the
// print choice (Combo印刷's text), its stored printer settings applied to this print job only, then,
// while a stored record is browsed (state 1) and has lines, the report of the mode and choice over
// the lines that have a supplier name (the shown record keeps all its lines), with its texts, the
// two date prompts of the notes and the letter, the 縦位置 letters of the notes, the label rows, the
// document's margins, and its preview. Refusals and failures are shown in message boxes and print
// nothing: a document without printer when the system has no default printer either
// ("プリンターがありません"; with a default printer it prints there and says so), a prompt that is no
// date ("日付を入力して下さい"), a 縦位置 that puts an item below its note (naming the letter), a
// layout wider than the paper within the margins (both widths given), a label line whose supplier
// is gone. Returns the report shown, nullptr when nothing was shown.
std::shared_ptr<report::Report> print取引(frm取引& form);

// The 縦位置 text read as the positions A to H: the number right after the first capital of each
// letter (blanks skipped; an optional sign, digits, an optional decimal point; the first other
// character ends it; nothing gives 0), rounded to whole twips; -1 for a letter that does not occur.
std::array<int, 8> df縦位置(const QString& text);

// The date proposed for the due date: four calendar months after the date (the month's last day
// when it has no such day), as yyyy/mm/dd.
QString df支払期日案(const QString& date);

// The printer a document without stored printer prints on: the system's default printer, "" when
// there is none. Tests replace it.
using DefaultPrinterName = QString (*)();
DefaultPrinterName setDefaultPrinterSource(DefaultPrinterName source);
