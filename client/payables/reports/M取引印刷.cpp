/*
 * Prints the transaction shown in frm取引: it picks the report for the mode and print choice, gives
 * it data, printer and margins, and shows it. Helpers that meet a refusal or failure throw Stop,
 * which print取引 turns into a message, so print itself reads as a straight run of steps. The checks
 * come before the report is shown, and some cases end silently with nullptr. The two df functions
 * are pure text helpers: one reads the vertical positions, the other proposes a due date.
 */
#include "client/payables/reports/M取引印刷.h"

#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "Proxy/IProxy.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/payables/M事前登録.h"
#include "client/payables/frm取引.h"
#include "client/payables/reports/M宛名印刷データ.h"
#include "client/payables/reports/Report取引支払.h"
#include "client/payables/reports/Report取引費用.h"
#include "client/payables/reports/Report受領証印刷.h"
#include "client/payables/reports/Report宛名印刷.h"
#include "client/payables/reports/Report手形耳印刷.h"
#include "client/payables/reports/Report拝送印刷.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/InputBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/report/PageGeometry.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

namespace {

QString systemDefaultPrinter() { return QPrinterInfo::defaultPrinterName(); }
// Held as a function pointer so that setDefaultPrinterSource can put another source in its place.
// It is not null, as a null source is replaced by the system's.
DefaultPrinterName gDefaultPrinter = systemDefaultPrinter;

// A refusal or failure that ends the print, shown with the OK button.
struct Stop {
    QString message;
};

void say(const QString& message) { forms::msgBox(message, forms::mb::OKOnly); }

// The document's settings as this print job takes them; a document without printer takes the
// system's default printer (`notice` then says so), or none is there at all.
report::PrinterSetup documentPrinter(const QString& document, QString& notice) {
    プリンタ設定DataType s;
    if (const QString r = sfGetFrontEndプリンタ設定(document, s); !r.isEmpty()) throw Stop{r};
    if (s.プリンタ名.isEmpty()) {
        s.プリンタ名 = gDefaultPrinter();
        // Without even a default printer the job ends here. The notice is only prepared; print
        // shows it after the width check has passed.
        if (s.プリンタ名.isEmpty()) throw Stop{report::kNoPrinterText};
        notice =
            QStringLiteral("「%1」のプリンターが設定されていないため、通常使うプリンター(%2)で印刷します")
                .arg(document, s.プリンタ名);
    }
    // Filled by position: printer, size, orientation and paper feed, then the margins in the order
    // top, left, bottom, right.
    return {s.プリンタ名,  s.サイズ,       s.印刷の向き,     s.給紙方法,
            s.Topマージン, s.Leftマージン, s.Bottomマージン, s.Rightマージン};
}

// The operator's answer to a date prompt, as typed.
QString askDate(const QString& prompt, const QString& proposed) {
    const QString answer = forms::inputBox(prompt, QString(), proposed);
    if (!vb::IsDate(vb::Variant(answer))) throw Stop{QStringLiteral("日付を入力して下さい")};
    return answer;
}

struct Dates {
    QString 支払期日, 振出日;
};

Dates askDates(frm取引& form) {
    const QString date = form.date()->MyDate();
    Dates dates;
    // Both proposals start from the form's date: the due date four months later, the drawing date
    // unchanged. A refused first answer throws, so the second prompt does not appear.
    dates.支払期日 = askDate(QStringLiteral("支払期日"), df支払期日案(date));
    dates.振出日 = askDate(QStringLiteral("振出日"), date);
    return dates;
}

// Maps 0 to 7 onto A to H, the letters used in the position text.
QChar letterAt(int i) { return QChar(u'A' + i); }

// The note with the 縦位置 positions: each given one checked against the note's band first.
std::shared_ptr<report::Report> makeNote(frm取引& form) {
    std::shared_ptr<Report手形共通> note;
    if (form.check(1)->Value() == 1)
        note = std::make_shared<Report手形耳印刷>();
    else
        note = std::make_shared<Report手形>();
    const std::array<int, 8> tops = df縦位置(form.field(7)->Text());
    for (int i = 0; i < 8; ++i) {
        // -1 stands for a letter not given, and a letter this kind of note does not have is not
        // checked. All given positions are tested before the first is set, so the operator is not
        // asked for dates on a note that would be refused.
        if (tops[size_t(i)] < 0 || !note->hasPosition(letterAt(i))) continue;
        const int max = note->maxTop(letterAt(i));
        if (tops[size_t(i)] > max)
            throw Stop{QStringLiteral("縦位置の%1(%2)が手形の枠を超えています。%1は0から%3までにして下さい")
                           .arg(letterAt(i))
                           .arg(tops[size_t(i)])
                           .arg(max)};
    }
    // Sets only the given positions, so the others keep the note's own layout. Indexes 3 to 7 are
    // D to H; A to C follow once both dates are in the note.
    const auto place = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (tops[size_t(i)] >= 0) note->setTop(letterAt(i), tops[size_t(i)]);
    };
    place(3, 7);
    const Dates dates = askDates(form);
    note->set支払期日(dates.支払期日);
    note->set振出日(dates.振出日);
    place(0, 2);
    return note;
}

std::shared_ptr<report::Report> makeLetter(frm取引& form) {
    const Dates dates = askDates(form);
    auto letter = std::make_shared<Report拝送印刷>();
    letter->set支払期日(dates.支払期日);
    letter->set振出日(dates.振出日);
    letter->set文面(templates::sfGet拝送文面(1));
    return letter;
}

QString idAndDate(frm取引& form, const QString& dateCaption) {
    return QStringLiteral("IDNo : ") + form.key(0)->text() + dateCaption + form.date()->MyDate();
}

// The payment form of the print choice; nullptr for a choice that names none.
std::shared_ptr<report::Report> makePaymentForm(frm取引& form, int choice) {
    switch (choice) {
        case 1: {
            auto sheet = std::make_shared<Report取引支払>();
            sheet->set備考(form.field(6)->Text());
            sheet->set会社名(g会社.会社名);
            sheet->set日付(idAndDate(form, QStringLiteral("    支払日 : ")) +
                           QStringLiteral("        支払方法 : ") + form.methodCombo()->text());
            return sheet;
        }
        case 2:
            // This choice and the next prompt for dates while the report is being made, so they
            // can end in a Stop before any report is returned.
            return makeNote(form);
        case 3:
            return makeLetter(form);
        case 4:
            return std::make_shared<Report受領証印刷>();
        case 5: {
            auto labels = std::make_shared<Report宛名印刷>();
            labels->set書留(form.check(0)->Value() == 1 ? QStringLiteral("簡易書留")
                                                        : QStringLiteral("　書留　"));
            return labels;
        }
        default:
            return nullptr;
    }
}

int printChoice(frm取引& form) {
    forms::ComboBox* choice = form.printChoice();
    const int index = choice->listIndex();
    // The choice number is the item data, not the row. No selection gives 0, for which
    // makePaymentForm returns nullptr.
    return index < 0 ? 0 : choice->itemData(index);
}

void refuseWiderThanPaper(const report::Report& report, const report::PrinterSetup& setup) {
    // The width left between the margins, in twips. Paper 11900 wide with side margins of 500 each
    // leaves 10900: a report of exactly 10900 passes, one of 10901 is refused.
    const int usable = report::paperTwips(setup).width() - setup.Leftマージン - setup.Rightマージン;
    if (report.width > usable)
        throw Stop{QStringLiteral("帳票の幅(%1 twips)が用紙の印刷できる幅(%2 twips)を超えています。"
                                  "プリンタの設定で用紙の向きか余白を変えて下さい")
                       .arg(report.width)
                       .arg(usable)};
}

std::shared_ptr<report::Report> print(frm取引& form) {
    const QString& mode = form.キャプション();
    const bool expense = mode == u"費用";
    // A mode other than these two prints nothing and says nothing.
    if (!expense && mode != u"支払") return nullptr;
    // The document name is the key to the printer settings, so each payment form can have its own;
    // the expense list uses one fixed name.
    const QString document = expense ? QStringLiteral("取引費用印刷") : form.printChoice()->text();
    QString notice;
    // Comes ahead of the state and line checks below, so a printer problem is reported even when
    // there turns out to be nothing to print.
    const report::PrinterSetup setup = documentPrinter(document, notice);
    if (form.Form状態() != 1) return nullptr;
    const std::shared_ptr<ado::Recordset> lines = form.transactions().Proxy().rstSub(0);
    if (!lines || lines->recordCount() <= 0) return nullptr;
    // The report reads a view of its own, so the lines without supplier name stay in the record.
    std::shared_ptr<ado::Recordset> named = lines->clone(ado::adLockReadOnly);
    // The filtered view is also the source for the address labels, so lines without a supplier
    // name get no label.
    named->setFilter(QStringLiteral("[取引先名] <> ''"));

    // The expense list takes 0, which keeps it out of the label steps for choice 5 further down.
    const int choice = expense ? 0 : printChoice(form);
    std::shared_ptr<report::Report> shown;
    if (expense) {
        auto sheet = std::make_shared<Report取引費用>();
        sheet->set日付(idAndDate(form, QStringLiteral("    登録日 :")));
        shown = sheet;
    } else {
        shown = makePaymentForm(form, choice);
    }
    if (!shown) return nullptr;
    // From here on (the dates asked), the reading of the rows counts towards the second after which
    // the progress shows.
    const report::LayoutCommand command(shown->caption);
    std::shared_ptr<ado::Recordset> labels;
    // Labels do not print the lines themselves but a recordset built from them, which becomes the
    // data source below.
    if (choice == 5)
        if (const QString r = sfRst宛名印刷データ設定(*named, labels); !r.isEmpty()) throw Stop{r};
    // Checked before the notice, so that a report refused for its width does not first announce a
    // change of printer.
    refuseWiderThanPaper(*shown, setup);
    if (!notice.isEmpty()) say(notice);
    // Hidden while source, printer and margins are set, and shown again only after refresh(). The
    // margins go into the report's own fields as well as into the setup.
    shown->hide();
    shown->setDataSource(choice == 5 ? *labels : *named);
    shown->setPrinterSetup(setup);
    shown->topMargin = setup.Topマージン;
    shown->leftMargin = setup.Leftマージン;
    shown->bottomMargin = setup.Bottomマージン;
    shown->rightMargin = setup.Rightマージン;
    shown->refresh();
    shown->show();
    return shown;
}

}  // namespace

std::shared_ptr<report::Report> print取引(frm取引& form) {
    // An empty title means there is nothing to print. The caller gets nullptr for this and for a
    // failure alike, but a failure has then already been shown.
    if (form.title()->text().isEmpty()) return nullptr;
    try {
        return print(form);
    } catch (const Stop& stop) {
        say(stop.message);
    } catch (const vb::Error& e) {
        say(e.description());
    }
    return nullptr;
}

std::array<int, 8> df縦位置(const QString& text) {
    std::array<int, 8> tops;
    // -1 means not given, which differs from 0, a position at the very top. As an example, "A120
    // C-5 H30" gives 120 for A, 30 for H and -1 for the rest, C included because it is negative.
    tops.fill(-1);
    if (text.trimmed().isEmpty()) return tops;
    for (int i = 0; i < 8; ++i) {
        // Only the first occurrence of a letter counts, and the letters may come in any order.
        // Lower-case letters are not matched.
        const qsizetype at = text.indexOf(letterAt(i));
        if (at < 0) continue;
        QString number;
        bool point = false;
        for (qsizetype k = at + 1; k < text.size(); ++k) {
            const QChar c = text[k];
            // Spaces are skipped even between digits, so "A1 20" reads as 120. The number ends at
            // the first character that cannot continue it, such as the next letter, a second point
            // or a sign after a digit.
            if (c == u' ') continue;
            if ((c == u'-' || c == u'+') && number.isEmpty()) {
                number += c;
            } else if (c >= u'0' && c <= u'9') {
                number += c;
            } else if (c == u'.' && !point) {
                point = true;
                number += c;
            } else {
                break;
            }
        }
        // The cap keeps a long run of digits within the range of a 32-bit integer, so the
        // conversion cannot overflow. A letter with no number after it therefore stands for
        // position 0.
        const double value = std::min(number.toDouble(), 1e9);  // "", "-" and "." read as 0
        tops[size_t(i)] = value < 0 ? -1 : int(vb::CLng(vb::Variant(value)));
    }
    return tops;
}

QString df支払期日案(const QString& date) {
    // Without a valid date the proposal is empty and the prompt opens blank. Otherwise 10 January,
    // for example, proposes 10 May.
    if (!vb::IsDate(vb::Variant(date))) return QString();
    return dfDateToText(vb::DateAdd(QStringLiteral("m"), 4, vb::CDate(vb::Variant(date))));
}

DefaultPrinterName setDefaultPrinterSource(DefaultPrinterName source) {
    // The former source is returned so that the caller can put it back later; passing null
    // restores the system's default printer.
    const DefaultPrinterName previous = gDefaultPrinter;
    gDefaultPrinter = source ? source : systemDefaultPrinter;
    return previous;
}
