/*
 * Shows a screen on which the operator picks one month of the fiscal year and previews its
 * daybook. The constructor builds the controls, and formLoad labels the month buttons and
 * preselects today's month. The choice is kept as the text of the selection label, which
 * monthClicked writes and chosenMonth parses back into a button index. The preview turns that
 * index into a date range, cuts it at the fiscal-year end, reads the slips and hands them to a
 * report that is held weakly. The printer settings edited here and those given to the report are
 * found under the same document name.
 */
#include "client/journal/frm仕訳帳印刷.h"

#include <QApplication>
#include <optional>

#include "client/context/M関数_会社.h"
#include "client/context/ui/Mプリンタ.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/journal/Report仕訳日記帳.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Clock.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"

namespace {

// In the order of months_. The leading digit follows the button's row: the first six start with 1,
// the last six with 2. The option group (31) and the command buttons (41, 42, 49) continue the
// numbering down the screen, so a moved button needs its tag changed too.
const char* kMonthTags[12] = {"11", "12", "13", "14", "18", "19", "21", "22", "23", "24", "28", "29"};

// Small enough for "12月" to fit a month button.
QFont monthFont() {
    QFont font = QApplication::font();
    font.setPixelSize(10);
    return font;
}

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// The document's own printer settings, when it has a printer.
std::optional<report::PrinterSetup> documentPrinter() {
    // Gives no setup both when the lookup reports an error text and when the stored printer name
    // is blank; the error is not shown. The caller then leaves the report's own setup as it is.
    プリンタ設定DataType settings;
    if (!sfGetFrontEndプリンタ設定(frm仕訳帳印刷::k文書名, settings).isEmpty() ||
        settings.プリンタ名.isEmpty())
        return std::nullopt;
    return report::PrinterSetup{settings.プリンタ名,     settings.サイズ,       settings.印刷の向き,
                                settings.給紙方法,       settings.Topマージン,  settings.Leftマージン,
                                settings.Bottomマージン, settings.Rightマージン};
}

}  // namespace

frm仕訳帳印刷::frm仕訳帳印刷(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm仕訳帳印刷"));
    setCaption(QStringLiteral("仕訳帳印刷"));
    build();
}

frm仕訳帳印刷::~frm仕訳帳印刷() {
    // The lock holds the report while its preview closes. If the operator closed the preview
    // earlier, the weak pointer is empty and nothing is done.
    if (const auto report = report_.lock()) report->closePreview();
}

frmプリンタの設定* frm仕訳帳印刷::printerDialog() const { return printerDialog_; }

void frm仕訳帳印刷::build() {
    title_ = new forms::Label(this);
    title_->setName(QStringLiteral("Label1"));
    title_->setText(QStringLiteral("仕訳帳印刷"));
    placeTwips(title_, 600, 0, 3735, 480);
    frame_ = new forms::Frame(this);
    frame_->setName(QStringLiteral("Frame1"));
    placeTwips(frame_, 120, 600, 4575, 2175);
    for (int i = 0; i < 12; ++i) {
        auto* button = new garvent::ControlCmdButton(frame_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(i));
        button->Font(monthFont());
        // Two rows of six. Button 7, for example, has column 7 % 6 = 1, so its left is 240 + 720 =
        // 960 and its top 840.
        placeTwips(button, 240 + 720 * (i % 6), i < 6 ? 240 : 840, 495, 495);
        button->Click.connect([this, i] { monthClicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        months_[i] = button;
    }
    option_ = new ravisco::ControlSPOption(frame_);
    option_->setName(QStringLiteral("ControlSPOption1"));
    option_->setIndex(0);
    option_->setTabIndex(12);
    option_->InitProperties();
    option_->Caption(QString());
    // Two options side by side; the others have no caption and are not shown.
    for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n) option_->OPCaption(n, QString());
    const char16_t* options[2] = {u"通常月", u"決算月"};
    for (int n = 1; n <= 2; ++n) {
        option_->OPCaption(n, QString::fromUtf16(options[n - 1]));
        option_->OPLeft(n, int16_t(n == 1 ? 240 : 1920));
        option_->OPTop(n, 180);
        option_->OPLabelWidth(n, 1000);
    }
    placeTwips(option_, 360, 1440, 3855, 615);
    option_->Out.connect([this](int16_t& key) { CursorIdou(*this, option_, key); });
    selected_ = new forms::Label(this);
    selected_->setName(QStringLiteral("Label選択月"));
    placeTwips(selected_, 1320, 2880, 2175, 300);
    const char16_t* captions[3] = {u"プレビュー", u"設定", u"閉じる"};
    const char* tags[3] = {"41", "42", "49"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton2"));
        button->setIndex(int16_t(i));
        // Continues the tab sequence: months 0 to 11, the option group 12, these three 13 to 15.
        button->setTabIndex(int16_t(13 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        button->setTag(QString::fromLatin1(tags[i]));
        placeTwips(button, 120 + (i == 0 ? 0 : i == 1 ? 1680 : 3240), 3480, 1215, 615);
        button->Click.connect([this, i] { commandClicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        commands_[i] = button;
    }
    for (int i = 0; i < 12; ++i) months_[i]->setTag(QString::fromLatin1(kMonthTags[i]));
    option_->setTag(QStringLiteral("31"));
    applyTabOrder();
}

void frm仕訳帳印刷::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(4725);
    setWidth(4980);
    // Fills the captions that chosenMonth later compares with, so it has to run before a preview
    // can find a month.
    Set月();
    option_->Value(1);
    forms::setMousePointer(forms::pointer::Default);
}

void frm仕訳帳印刷::formActivate() { sfFocus(commands_[0]); }

void frm仕訳帳印刷::Set月() {
    int month = vb::Month(vb::CDate(g会社.会計期間開始日).asDateSerial());
    for (auto* button : months_) {
        button->Caption(QStringLiteral("%1月").arg(month));
        // Wraps December to January: a year starting in April gives 4, 5, up to 12, then 1, 2, 3.
        month = month % 12 + 1;
    }
    // Just the month number is compared. The captions cover all twelve months once, so one button
    // matches and the screen opens with a month chosen.
    const int today = vb::Clock::now().date().month();
    for (int i = 0; i < 12; ++i)
        if (int(vb::Val(months_[i]->Caption())) == today) return monthClicked(i);
}

void frm仕訳帳印刷::monthClicked(int i) {
    // The label text is the stored choice, not mere display. It must keep starting with the month
    // number, because chosenMonth reads it with Val.
    selected_->setText(months_[i]->Caption() + QStringLiteral("を選択"));
}

int frm仕訳帳印刷::chosenMonth() const {
    // With an April start, "6月を選択" parses to 6 and matches the third button, index 2. An empty
    // label parses to 0, which the month > 0 test turns into -1.
    const int month = int(vb::Val(selected_->text()));
    for (int i = 0; i < 12; ++i)
        if (month > 0 && int(vb::Val(months_[i]->Caption())) == month) return i;
    return -1;
}

void frm仕訳帳印刷::commandClicked(int i) {
    switch (i) {
        case 0:
            return sfプレビュー();
        case 1:
            // One settings dialog at a time. The QPointer goes back to null when the dialog is
            // destroyed on unload, and the next click can then open a new one.
            if (printerDialog_) return;
            printerDialog_ = new frmプリンタの設定;
            printerDialog_->setDestroyOnUnload(true);
            printerDialog_->setCaption(QStringLiteral("仕訳帳の印刷設定"));
            printerDialog_->set伝票名(k文書名);
            printerDialog_->showForm();
            return;
        default:
            unload();
            return;
    }
}

void frm仕訳帳印刷::sfプレビュー() {
    const int i = chosenMonth();
    vb::Variant from, to;
    // The index counts months from the start of the fiscal year, so 0 is its first month whatever
    // the calendar month is.
    if (i >= 0) Report仕訳日記帳::df月の期間(g会社.会計期間開始日, i, from, to);
    // A month past the end of the fiscal year holds no slip of it.
    if (i < 0 || vb::CDbl(from) > vb::CDbl(g会社.会計期間終了日)) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return;
    }
    // When the fiscal year ends inside the chosen month, the range stops at the closing date
    // instead of the end of the month.
    if (vb::CDbl(to) > vb::CDbl(g会社.会計期間終了日)) to = g会社.会計期間終了日;
    // The reading of the month's slips counts towards the second after which the progress shows,
    // and キャンセル stops it as it stops the layout.
    const report::LayoutCommand command(QStringLiteral("仕訳帳"));
    forms::setMousePointer(forms::pointer::Hourglass);
    std::shared_ptr<ado::Recordset> rst;
    const QString result = Report仕訳日記帳::sfRst印刷データ設定(from, to, rst);
    forms::setMousePointer(forms::pointer::Default);
    // Tested before the result, so a reading the operator stopped ends without a message, whatever
    // text came back.
    if (command.cancelled()) return;
    // An empty month is an ordinary outcome reported as text, so it is separated from the real
    // errors handled below.
    if (result == QStringLiteral("RecordSet is Empty")) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return;
    }
    if (!result.isEmpty()) {
        showError(result +
                  QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"));
        return;
    }
    // The report lives as long as its preview: closing the preview lets its rows and pages go.
    std::shared_ptr<Report仕訳日記帳> report = report_.lock();
    if (!report) report = std::make_shared<Report仕訳日記帳>();
    // The member is weak and does not keep the report alive; within this function the local
    // pointer does.
    report_ = report;
    // A preview that is still open is reused, so it is hidden while its printer setup and rows are
    // exchanged and shown again after the refresh.
    report->hide();
    if (const auto printer = documentPrinter()) report->setPrinterSetup(*printer);
    report->setDataSource(*rst);
    report->refresh();
    report->show();
}
