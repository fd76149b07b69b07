/*
 * Builds the year-end screen in code and drives one run of the carry. The constructor creates the
 * controls, formLoad sizes the window and fills them from g会社, and runClicked hands the folder,
 * the 決算期 text and the tax choice to yearend::sf年度繰越処理, where an empty result means success.
 * running_ and hidden_ tie the run to the closing: runClicked changes both, and formUnload passes
 * them to the helper that may refuse the close. So running_ has to be false again before a
 * finished run calls unload.
 */
#include "client/yearend/ui/frm年度繰越処理.h"

#include <QProgressBar>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/ui/ScreenParts.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"

namespace {
constexpr int kWidth = 5985;
constexpr int kHeight = 4965;
}  // namespace

frm年度繰越処理::frm年度繰越処理(const QString& programFolder, QWidget* parent)
    : forms::Form(parent), programFolder_(programFolder) {
    setName(QStringLiteral("frm年度繰越処理"));
    setCaption(QStringLiteral("年度繰越処理"));
    build();
}

void frm年度繰越処理::build() {
    using yearendui::label;
    label(this, QStringLiteral("Label21"), QStringLiteral("年度繰越処理"), 240, 120, 3000, 300);
    buildPeriod();
    dateFormat_ = yearendui::options(this, QStringLiteral("日付の書式"), QStringLiteral("西暦"),
                                     QStringLiteral("和暦"), 240, 1620, 600);
    dateFormat_->setIndex(0);
    // FormControlInit also calls applyDateFormat itself, so the dates get their form at load
    // whether or not setting the option raises Change.
    dateFormat_->Change.connect([this] { applyDateFormat(); });
    tax_ = yearendui::options(this, QStringLiteral("税処理"), QStringLiteral("税抜"), QStringLiteral("税込"),
                              3000, 1620, 600);
    tax_->setIndex(1);
    label(this, QStringLiteral("Label4"), QStringLiteral("新年度のデータは、下記のファイルです。"), 360, 2280,
          5000, 300);
    // Five lines: the path of a company name as long as a file name can hold, in the program's own
    // folder, shows whole at the label's size.
    file_ = label(this, QStringLiteral("Labelファイル"), QString(), 360, 2580, 5200, 900);
    file_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progress_ = new QProgressBar(this);
    // This screen sets three positions: 0 at rest or after a failure, 1 when a run starts and 5
    // when it has succeeded.
    progress_->setRange(0, 5);
    progress_->setValue(0);
    placeTwips(progress_, 360, 3570, 5160, 240);
    run_ =
        yearendui::button(this, QStringLiteral("ControlCmdButton1"), 1, QStringLiteral("実行"), 1440, 3900);
    cancel_ = yearendui::button(this, QStringLiteral("ControlCmdButton1"), 2, QStringLiteral("キャンセル"),
                                3000, 3900);
    run_->Click.connect([this] { runClicked(); });
    cancel_->Click.connect([this] {
        // The press is ignored during a run, in addition to the button being disabled.
        if (!running_) unload();
    });
    applyTabOrder();
}

// The frame of the next period: 決算期 in the gap of its label, the two dates below it.
void frm年度繰越処理::buildPeriod() {
    using yearendui::label;
    auto* frame = new forms::Frame(this);
    frame->setName(QStringLiteral("Frame次年度会計期間"));
    placeTwips(frame, 240, 480, 5400, 1020);
    label(frame, QStringLiteral("Label1"), QStringLiteral("次年度　会計年度　　　第　　　　　　　期"), 120,
          150, 4800, 300);
    term_ = lumeno::SuperTB::fromDesign(frame, {{QStringLiteral("Text"), QString()}});
    term_->setName(QStringLiteral("SuperTB1"));
    term_->Caption(QString());
    term_->CaptionWidth(0);
    term_->FieldType(0);  // 数値
    term_->Alignment(1);  // right
    term_->Min(QStringLiteral("1"));
    placeTwips(term_, 2400, 120, 900, 330);
    // Both controls share one name and differ by index. Their lefts are 120 and 2820; the first
    // ends at 120 + 2400 = 2520, which leaves the gap where "～" stands at 2550.
    for (int i = 0; i < 2; ++i) {
        auto* date = new sorvik::ControlHizuke(frame);
        date->InitProperties();
        date->setName(QStringLiteral("ControlHizuke1"));
        date->setIndex(int16_t(i));
        date->Caption(QString());
        date->Kyou(false);
        date->Week(false);
        date->CheckMin(true);
        date->CheckMax(true);
        placeTwips(date, 120 + 2700 * i, 570, 2400, 330);
        dates_[i] = date;
    }
    label(frame, QStringLiteral("Label2"), QStringLiteral("～"), 2550, 600, 240, 300);
}

void frm年度繰越処理::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setWidth(kWidth);
    setHeight(kHeight);
    yearendui::restorePosition(this);
    // The company's values are read at load, not in the constructor, so the proposal reflects g会社
    // as it is when the screen opens.
    FormControlInit();
    forms::setMousePointer(forms::pointer::Default);
}

void frm年度繰越処理::FormControlInit() {
    // A stored format other than 1 selects the second option, 和暦.
    dateFormat_->Value(g会社.日付の書式 == 1 ? 1 : 2);
    tax_->Value(1);
    const QDate start = yearend::oneYearLater(vb::toQDate(g会社.会計期間開始日));
    const QDate end = yearend::oneYearLater(vb::toQDate(g会社.会計期間終了日));
    const QString first = start.toString(QStringLiteral("yyyy/MM/dd")),
                  last = end.toString(QStringLiteral("yyyy/MM/dd"));
    // Each control gets the whole new period as its limits, not just its own end of it, and gets
    // them before its date.
    for (auto* date : dates_) {
        date->Min(first);
        date->Max(last);
    }
    dates_[0]->MyDate(first);
    dates_[1]->MyDate(last);
    applyDateFormat();
    // Only a proposal: a company in 決算期 12 shows 13, and runClicked sends whatever the box then
    // holds.
    term_->Text(QString::number(g会社.決算期 + 1));
    file_->setText(QString());
}

// The two dates in western years for 西暦, in era years otherwise.
void frm年度繰越処理::applyDateFormat() {
    for (auto* date : dates_) date->Reki(dateFormat_->Value() == 1 ? 0 : 1);
}

void frm年度繰越処理::runClicked() {
    if (running_) return;
    // Set before the work starts, so that a press or a close arriving while the run yields already
    // finds it true.
    running_ = true;
    run_->Enabled(false);
    cancel_->Enabled(false);
    forms::setMousePointer(forms::pointer::Hourglass);
    hidden_.hideOthers(this);
    progress_->setValue(1);
    yearend::NextYearResult made;
    // made is read further down only after an empty result, for the path of the new file.
    const QString result = yearend::sf年度繰越処理({programFolder_, term_->Text()}, tax_->Value(), made);
    forms::setMousePointer(forms::pointer::Default);
    // Lowered before the message and before unload, because formUnload lets this flag take part in
    // refusing the close.
    running_ = false;
    run_->Enabled(true);
    cancel_->Enabled(true);
    // The text is shown as it came. The bar goes back to 0 and the buttons are enabled again, so
    // the operator can try once more.
    if (!result.isEmpty()) {
        progress_->setValue(0);
        forms::msgBox(result);
        return;
    }
    progress_->setValue(5);
    // Filled in before the message box, since the screen closes right after it and the path could
    // not be read otherwise.
    file_->setText(made.path);
    forms::msgBox(QStringLiteral("新年度のデータベースが作成されました"));
    unload();
}

void frm年度繰越処理::formResize() {
    // Puts the fixed size back after every resize.
    setWidth(kWidth);
    setHeight(kHeight);
}

void frm年度繰越処理::formUnload(int16_t& cancel) {
    // cancel is touched only when the helper answers true; otherwise the close goes on as it was
    // asked for.
    if (yearendui::refuseOrCloseStatementScreen(this, running_, hidden_)) cancel = 1;
}
