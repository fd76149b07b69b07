/*
 * Lets the operator pick a range of months within the company's accounting period. The range lives
 * in the globals g入力期間開始日 and g入力期間終了日, which each press of a month button changes at once.
 * formLoad() saves a range that was already set; キャンセル or the title bar writes the saved values
 * back, while 決定 and 通年 raise 月決定 with the new range. decided_ tells formUnload() which of these
 * has happened.
 */
#include "client/context/ui/frm月選択からまで.h"

#include <QApplication>

#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

namespace {

// Six columns 720 twips apart; a button is 495 wide, which leaves a gap of 225.
constexpr int kLefts[6] = {240, 960, 1680, 2400, 3120, 3840};
// Focus-order numbers of the month buttons of one row set, and of 決定, 通年, キャンセル.
constexpr int kStartOrder[12] = {11, 12, 13, 14, 18, 19, 21, 22, 23, 24, 28, 29};
// Each number is that of the same button in the start row plus 20.
constexpr int kEndOrder[12] = {31, 32, 33, 34, 38, 39, 41, 42, 43, 44, 48, 49};
constexpr int kCommandOrder[3] = {51, 52, 59};

// Small enough for "12月" to fit a month button.
QFont monthFont() {
    QFont font = QApplication::font();
    font.setPixelSize(10);
    return font;
}

int monthOf(const vb::Variant& date) { return vb::Month(vb::CDate(date).asDateSerial()); }

double fiscalStart() { return vb::CDate(g会社.会計期間開始日).asDateSerial(); }

}  // namespace

frm月選択からまで::frm月選択からまで(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm月選択からまで"));
    setCaption(QStringLiteral("月選択"));
    build();
}

void frm月選択からまで::build() {
    const char16_t* frameCaptions[2] = {u"開始月", u"終了月"};
    const int frameTops[2] = {240, 2160};
    for (int f = 0; f < 2; ++f) {
        auto* frame = new forms::Frame(this);
        frame->setName(QStringLiteral("Frame1"));
        frame->setIndex(static_cast<int16_t>(f));
        frame->setTitle(QString::fromUtf16(frameCaptions[f]));
        placeTwips(frame, 360, frameTops[f], 4575, 1575);
        frames_[f] = frame;
        for (int i = 0; i < 12; ++i) {
            // Buttons 0 to 11 set the start month and 12 to 23 the end month; the command buttons
            // follow with tab indexes 24 to 26.
            const int index = f * 12 + i;
            auto* button = new garvent::ControlCmdButton(frame);
            button->setName(QStringLiteral("ControlCmdButton1"));
            button->setIndex(static_cast<int16_t>(index));
            button->setTabIndex(static_cast<int16_t>(index));
            placeTwips(button, kLefts[i % 6], i < 6 ? 240 : 840, 495, 495);
            button->Font(monthFont());
            button->Click.connect([this, index] { monthPressed(index); });
            months_[index] = button;
        }
    }
    label_ = new forms::Label(this);
    label_->setName(QStringLiteral("Label1"));
    placeTwips(label_, 360, 3840, 4575, 375);
    const char16_t* commandCaptions[3] = {u"決定", u"通年", u"キャンセル"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton2"));
        button->setIndex(static_cast<int16_t>(i));
        button->setTabIndex(static_cast<int16_t>(24 + i));
        button->Caption(QString::fromUtf16(commandCaptions[i]));
        placeTwips(button, 360 + 1680 * i, 4440, 1215, 615);
        commands_[i] = button;
    }
    commands_[0]->Click.connect([this] { confirm(); });
    commands_[1]->Click.connect([this] { wholeYear(); });
    commands_[2]->Click.connect([this] { finish(false); });
    applyTabOrder();
}

// Both rows begin with the first month of the accounting period and wrap after December. With a
// start in April, button 8 gets (4 - 1 + 8) % 12 + 1 = 12 and button 9 gets 1.
void frm月選択からまで::Set月() {
    const int first = monthOf(g会社.会計期間開始日);
    for (int i = 0; i < 12; ++i) {
        const QString caption = QString::number((first - 1 + i) % 12 + 1) + QStringLiteral("月");
        months_[i]->Caption(caption);
        months_[12 + i]->Caption(caption);
    }
}

void frm月選択からまで::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(5850);
        setWidth(5565);
        for (int i = 0; i < 12; ++i) {
            months_[i]->setTag(QString::number(kStartOrder[i]));
            months_[12 + i]->setTag(QString::number(kEndOrder[i]));
        }
        for (int i = 0; i < 3; ++i) commands_[i]->setTag(QString::number(kCommandOrder[i]));
        Set月();
        // Without a range the present month is used, beginning on its 1st. It is not put into the
        // saved values, so a cancel does not keep it.
        if (g入力期間開始日.isEmpty() || g入力期間開始日.isNull()) {
            const double today = vb::Today();
            g入力期間開始日 = vb::Variant::date(vb::DateSerial(vb::Year(today), vb::Month(today), 1));
            g入力期間終了日 = df月末日(g入力期間開始日);
        } else {
            savedStart_ = g入力期間開始日;
            savedEnd_ = g入力期間終了日;
        }
        showRange();
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
    forms::setMousePointer(forms::pointer::Default);
}

// Finds the button by the number that leads its caption ("12月" gives 12), so Set月() must have run.
// A row holds twelve different months, so at most one button fits; nullptr when none does.
garvent::ControlCmdButton* frm月選択からまで::buttonOfMonth(int firstIndex, const vb::Variant& date) const {
    const int month = monthOf(date);
    for (int i = firstIndex; i < firstIndex + 12; ++i)
        if (static_cast<int>(vb::Val(months_[i]->Caption())) == month) return months_[i];
    return nullptr;
}

void frm月選択からまで::formActivate() {
    // Later activations leave the focus where the operator put it.
    if (activated_) return;
    activated_ = true;
    // The focus rests on the end row's button of the end month.
    if (auto* start = buttonOfMonth(0, g入力期間開始日)) sfFocus(start);
    if (auto* end = buttonOfMonth(12, g入力期間終了日)) sfFocus(end);
}

// The index counts months from the start of the accounting period, as the captions do. With a
// start on 1 April 2024, button 9 gives 1 January 2025, and button 21 takes the same month (21 -
// 12 = 9) for the end.
void frm月選択からまで::monthPressed(int index) {
    if (index < 12)
        g入力期間開始日 = vb::Variant::date(vb::DateAdd(QStringLiteral("m"), index, fiscalStart()));
    else
        g入力期間終了日 =
            df月末日(vb::Variant::date(vb::DateAdd(QStringLiteral("m"), index - 12, fiscalStart())));
    showRange();
}

void frm月選択からまで::confirm() {
    // Whole dates are compared, not month numbers, so October to March across a year's end is
    // accepted, as is a single month. A refused range leaves the dialog open.
    if (vb::CDate(g入力期間開始日).asDateSerial() > vb::CDate(g入力期間終了日).asDateSerial()) {
        forms::msgBox(QStringLiteral("月の指定が不正です"), forms::mb::OKOnly);
        return;
    }
    finish(true);
}

// Takes the two dates of the accounting period as they stand, without the order check of
// confirm().
void frm月選択からまで::wholeYear() {
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
    finish(true);
}

void frm月選択からまで::finish(bool raise) {
    // Set before unload(), because formUnload() would otherwise put the old range back over the
    // one just chosen.
    decided_ = true;
    if (raise)
        月決定.raise(g入力期間開始日, g入力期間終了日);
    else {
        g入力期間開始日 = savedStart_;
        g入力期間終了日 = savedEnd_;
    }
    unload();
}

void frm月選択からまで::formUnload(int16_t& cancel) {
    // Closed without 決定, 通年 or キャンセル (the title bar): the same as キャンセル.
    if (decided_) return;
    g入力期間開始日 = savedStart_;
    g入力期間終了日 = savedEnd_;
}

// Only the months are shown, without their years: April 2024 to March 2025 reads "4月から3月まで".
void frm月選択からまで::showRange() {
    label_->setText(QString::number(monthOf(g入力期間開始日)) + QStringLiteral("月から") +
                    QString::number(monthOf(g入力期間終了日)) + QStringLiteral("月まで"));
}
