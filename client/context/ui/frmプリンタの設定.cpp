/*
 * Lets the operator choose printer, paper, bin, orientation and margins for one document. The
 * constructor builds the controls; the first successful activation places the window, reads the
 * document's stored settings into settings_ and fills the controls from them, so set伝票名() must be
 * called before the dialog is shown. A click on another printer refills the paper and bin lists.
 * OK copies the controls back into settings_, applies and stores them, raises Out and closes; each
 * close saves the window's place and raises Out once more.
 */
#include "client/context/ui/frmプリンタの設定.h"

#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/PrinterCatalog.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/report/CurrentPrinter.h"
#include "runtime/report/PdfOutput.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Math.h"

namespace {

// A caption placed in twips within its parent, which owns it. It gets no control name.
forms::Label* label(QWidget* parent, const char16_t* caption, double left, double top, double width,
                    double height) {
    auto* l = new forms::Label(parent);
    l->setText(QString::fromUtf16(caption));
    placeTwips(l, left, top, width, height);
    return l;
}

// A titled group box. The controls put into it are placed relative to the frame, not to the
// dialog.
forms::Frame* frame(QWidget* parent, const char16_t* caption, double left, double top, double width,
                    double height) {
    auto* f = new forms::Frame(parent);
    f->setTitle(QString::fromUtf16(caption));
    placeTwips(f, left, top, width, height);
    return f;
}

// A margin read from its box: the leading number, halves to the even neighbour, as a 16-bit value.
int16_t marginOf(lumeno::SuperTB* box) { return vb::CInt(vb::Round(vb::Variant(vb::Val(box->Text())))); }

}  // namespace

frmプリンタの設定::frmプリンタの設定(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmプリンタの設定"));
    setCaption(QStringLiteral("プリンタの設定"));
    setMdiChild(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    build();
}

void frmプリンタの設定::build() {
    forms::Frame* printer = frame(this, u"プリンタ", 240, 120, 6375, 1935);
    label(printer, u"名前", 240, 360, 735, 255);
    printers_ = new forms::ListBox(printer);
    printers_->setName(QStringLiteral("List1"));
    placeTwips(printers_, 840, 360, 5175, 1320);

    forms::Frame* paper = frame(this, u"用紙", 240, 2280, 4695, 1095);
    label(paper, u"サイズ", 480, 360, 735, 255);
    papers_ = new forms::ComboBox(paper);
    papers_->setName(QStringLiteral("Combo1"));
    placeTwips(papers_, 1200, 240, 3135, 300);
    label(paper, u"給紙方法", 360, 720, 975, 255);
    bins_ = new forms::ComboBox(paper);
    bins_->setName(QStringLiteral("Combo2"));
    placeTwips(bins_, 1200, 600, 3135, 300);

    orientation_ = new ravisco::ControlSPOption(this);
    orientation_->setName(QStringLiteral("ControlSPOption1"));
    orientation_->InitProperties();
    orientation_->Caption(QStringLiteral("印刷の向き"));
    // Two options one above the other; the others have no caption and are not shown.
    for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n) orientation_->OPCaption(n, QString());
    const char16_t* orientations[2] = {u"縦", u"横"};
    for (int n = 1; n <= 2; ++n) {
        orientation_->OPCaption(n, QString::fromUtf16(orientations[n - 1]));
        orientation_->OPLeft(n, 240);
        orientation_->OPTop(n, static_cast<int16_t>(n == 1 ? 300 : 660));
        orientation_->OPLabelWidth(n, 600);
    }
    placeTwips(orientation_, 5160, 2280, 1215, 1095);

    forms::Frame* margins = frame(this, u"余白", 240, 3600, 3615, 1095);
    struct Place {
        const char16_t* caption;
        double labelLeft, labelTop, labelWidth, labelHeight, boxLeft, boxTop;
    };
    // Element order of SuperTB1: 0 left, 1 top, 2 bottom, 3 right.
    const Place places[4] = {{u"左：", 240, 240, 375, 375, 600, 240},
                             {u"  上：", 1680, 240, 735, 255, 2160, 240},
                             {u"  下：", 1680, 600, 735, 255, 2160, 600},
                             {u"  右：", 120, 600, 735, 255, 600, 600}};
    // The index i ties together a margin's place, its control index and its slot in margins_;
    // fillControls() and accept() use the same order, so a change here must be made there too.
    for (int i = 0; i < 4; ++i) {
        const Place& p = places[i];
        label(margins, p.caption, p.labelLeft, p.labelTop, p.labelWidth, p.labelHeight);
        auto* box = new lumeno::SuperTB(margins);
        forms::PropertyBag bag;
        bag.write(QStringLiteral("Text"), vb::Variant(QString()));
        box->ReadProperties(bag);
        box->Caption(QString());
        box->CaptionWidth(0);
        box->Alignment(1);  // margins are numbers: right-aligned
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(static_cast<int16_t>(i));
        placeTwips(box, p.boxLeft, p.boxTop, 735, 255);
        margins_[i] = box;
    }

    const char16_t* captions[2] = {u"OK", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(static_cast<int16_t>(i));
        button->Caption(QString::fromUtf16(captions[i]));
        // The buttons stand one above the other: OK at 3600 twips, キャンセル at 3600 + 600 = 4200.
        placeTwips(button, 4680, 3600 + 600 * i, 1455, 495);
        buttons_[i] = button;
    }
    // キャンセル only closes the dialog: settings_ is neither applied nor stored, but formUnload()
    // still saves the window's place and raises Out.
    buttons_[0]->Click.connect([this] { accept(); });
    buttons_[1]->Click.connect([this] { unload(); });
    printers_->Click.connect([this] { printerClicked(); });

    // Tab order: List1, Combo1, Combo2, SuperTB1(0), SuperTB1(1), OK, キャンセル, the option group,
    // SuperTB1(2), SuperTB1(3).
    int16_t order = 0;
    for (forms::Control* control : std::initializer_list<forms::Control*>{
             printers_, papers_, bins_, margins_[0], margins_[1], buttons_[0], buttons_[1], orientation_,
             margins_[2], margins_[3]})
        control->setTabIndex(order++);
    applyTabOrder();
}

// The printers listed always include the program's PDF output, so a machine without printers has a
// choice as well.
void frmプリンタの設定::formLoad() {
    try {
        setWidth(7065);
        setHeight(5415);
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
}

// Does its work once. loaded_ is set only at the end, so when the window cannot be placed or the
// controls cannot be filled, the next activation tries again.
void frmプリンタの設定::formActivate() {
    if (loaded_) return;
    forms::setMousePointer(forms::pointer::Hourglass);
    if (const QString placed = sfSetForm位置(this); !placed.isEmpty()) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(placed + QStringLiteral(" | Form_Load DSource.sfSetDBPathの呼び出しでエラー"),
                      forms::mb::Exclamation);
        return;
    }
    if (const QString filled = fillControls(); !filled.isEmpty()) {
        forms::msgBox(filled + QStringLiteral(" | Form_Load Business.sfSetコントロール"),
                      forms::mb::Exclamation);
        forms::setMousePointer(forms::pointer::Default);
        return;
    }
    loaded_ = true;
    forms::setMousePointer(forms::pointer::Default);
}

// The printer the dialog starts from. The system's printer is never changed for a document, so the
// document's printer is its own stored row; a document without one starts from the current printer.
// A printer the system no longer has is named, and the PDF output stands in with its papers and bins.
report::PrinterSetup frmプリンタの設定::shownPrinter() const {
    // Starts from the current printer and puts the document's own printer, paper, orientation and
    // bin over it as one set, but only when the document has a printer name. The margins are not
    // part of this; fillControls() takes them from settings_.
    report::PrinterSetup shown = report::currentPrinter();
    if (!settings_.プリンタ名.isEmpty()) {
        shown.プリンタ名 = settings_.プリンタ名;
        shown.サイズ = settings_.サイズ;
        shown.印刷の向き = settings_.印刷の向き;
        shown.給紙方法 = settings_.給紙方法;
    }
    if (!printerCatalog().printerNames().contains(shown.プリンタ名)) {
        // An empty name means that there is no printer to report as missing, so the PDF output is
        // taken without a message.
        if (!shown.プリンタ名.isEmpty())
            forms::msgBox(report::missingPrinterNotice(shown.プリンタ名),
                          forms::mb::OKOnly | forms::mb::Information);
        // Only the name changes; the paper, bin and orientation codes stay those of the printer it
        // stands in for.
        shown.プリンタ名 = report::kPdfPrinter;
    }
    return shown;
}

// Returns the text of a failure for formActivate() to show, or an empty string. Settings that
// cannot be read are reported here and also give an empty string: the dialog then counts as loaded
// with its lists unfilled.
QString frmプリンタの設定::fillControls() {
    return vb::trap(QStringLiteral("sfSetコントロール "), [&]() -> QString {
        if (const QString read = sfGetFrontEndプリンタ設定(document_, settings_); !read.isEmpty()) {
            forms::msgBox(read, forms::mb::OKOnly);
            return {};
        }
        // Must follow the reading of settings_, from which shownPrinter() takes the document's
        // printer.
        const report::PrinterSetup current = shownPrinter();
        // Kept for refillPaperAndBin(), which needs the opening paper and bin after the operator
        // has moved to another printer.
        shown_ = current;
        printers_->clearItems();
        for (const QString& name : printerCatalog().printerNames()) printers_->addListItem(name);
        sfSelectListFromStrData(printers_, current.プリンタ名);
        // The bin list and the selections depend on the paper list: when that cannot be filled
        // they are skipped, while the margins below are still shown.
        if (sf用紙サイズリスト(papers_, current.プリンタ名)) {
            sf給紙方法リスト(bins_, current.プリンタ名);
            sfSelectListFromData(papers_, current.サイズ);
            sfSelectListFromData(bins_, current.給紙方法);
            // Orientation 1 selects the first option, 縦; every other value selects the second, 横.
            // accept() writes back 1 or 2 by the same rule.
            orientation_->Value(current.印刷の向き == 1 ? 1 : 2);
        }
        margins_[0]->Text(QString::number(settings_.Leftマージン));
        margins_[1]->Text(QString::number(settings_.Topマージン));
        margins_[2]->Text(QString::number(settings_.Bottomマージン));
        margins_[3]->Text(QString::number(settings_.Rightマージン));
        return {};
    });
}

// Clicks that arrive before loaded_ is set are ignored, so filling the printer list does not
// refill the other two lists halfway. A click with no row selected is ignored too.
void frmプリンタの設定::printerClicked() {
    if (!loaded_ || printers_->listIndex() < 0) return;
    refillPaperAndBin(printers_->itemText(printers_->listIndex()));
}

// Selects the paper and bin the dialog opened with, not those chosen since. If it opened with
// paper code 9 and the operator picked another paper, a click on a printer asks for code 9 again.
void frmプリンタの設定::refillPaperAndBin(const vb::Variant& device) {
    if (!sf用紙サイズリスト(papers_, device)) return;
    sf給紙方法リスト(bins_, device);
    sfSelectListFromData(papers_, shown_.サイズ);
    sfSelectListFromData(bins_, shown_.給紙方法);
}

// Needs a selection in all three lists; otherwise it says so and leaves the dialog open with
// settings_ untouched.
void frmプリンタの設定::accept() {
    if (printers_->listIndex() < 0 || papers_->listIndex() < 0 || bins_->listIndex() < 0) {
        forms::msgBox(QStringLiteral("設定が完全ではありません"), forms::mb::OKOnly);
        return;
    }
    // The lists give their item data as 32-bit numbers, while the settings record holds 16-bit
    // codes, hence the casts below.
    int32_t size = 0;
    int32_t bin = 0;
    sfGetListItemData(papers_, size);
    sfGetListItemData(bins_, bin);
    settings_.プリンタ名 = printers_->itemText(printers_->listIndex());
    settings_.サイズ = static_cast<int16_t>(size);
    settings_.給紙方法 = static_cast<int16_t>(bin);
    settings_.印刷の向き = orientation_->Value() == 1 ? 1 : 2;
    // The margins are read first: a margin the record cannot hold changes nothing.
    try {
        // "12.5" becomes 12 and "13.5" becomes 14; an empty box counts as 0. "40000" does not fit
        // 16 bits and throws. The dialog then stays open with nothing applied or stored, and the
        // fields of settings_ already set are written again at the next OK.
        settings_.Leftマージン = marginOf(margins_[0]);
        settings_.Topマージン = marginOf(margins_[1]);
        settings_.Bottomマージン = marginOf(margins_[2]);
        settings_.Rightマージン = marginOf(margins_[3]);
    } catch (const vb::Error&) {
        forms::msgBox(QStringLiteral("余白は -32768 から 32767 までの数値で入力して下さい。"),
                      forms::mb::OKOnly);
        return;
    }
    // Applying and storing are separate steps: a failure of the first is shown and the second
    // still runs, and the dialog closes after either failure.
    if (const QString applied = sfSetプリンタ(settings_); !applied.isEmpty())
        forms::msgBox(applied, forms::mb::OKOnly);
    if (const QString stored = sfSetFrontEndプリンタ設定(document_, settings_); !stored.isEmpty())
        forms::msgBox(stored, forms::mb::OKOnly);
    // unload() leads to formUnload(), which raises Out again, so a handler must cope with two
    // calls after one OK.
    Out.raise();
    unload();
}

void frmプリンタの設定::formUnload(int16_t& cancel) {
    // The place is saved under the caption, so a changed caption means a different saved place.
    // The numbers go in the order top, left, height, width. A failure is shown but does not keep
    // the dialog open.
    if (const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
        !saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::Exclamation);
    Out.raise();
}
