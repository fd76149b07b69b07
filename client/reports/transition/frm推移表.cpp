/*
 * Runs the window that shows a finished transition table as a grid and leads from there to
 * printing, preview, text export and charts. The opener sets the periods and type first and the
 * title last, because the title picks the table kind, fills the grid and later steers printing,
 * export and chart. Button clicks pass through one dispatcher that turns thrown errors into
 * messages. For the trial balance, the captions of the chart and close buttons hold the current
 * step between grid, list and chart. One shared instance is kept until it unloads.
 */
#include "client/reports/transition/frm推移表.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/reports/transition/I試算表の推移表.h"
#include "client/reports/transition/Report推移表.h"
#include "client/reports/transition/Report推移表貸借.h"
#include "common/ProgramFolder.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Chart.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/Twips.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Compared by value with the text the data procedures return, so both spellings must stay
// identical; a difference would turn "no data" into an error message.
const QString kEmpty = QStringLiteral("RecordSet is Empty");
const QString kNoData = QStringLiteral("データがありません");
const QString kTransition = QStringLiteral("推移表");
const QString kDebitCredit = QStringLiteral("推移表貸借");
const QString kTrialBalance = QStringLiteral("試算表の推移表");
const QString kTrialBalanceByDepartment = QStringLiteral("試算表の推移表部門");
// Sizes and places here are in twips; formResize converts the pixel sizes Qt reports before it
// calculates with them.
constexpr int kMinWidth = 12315;
constexpr int kMinHeight = 7350;
constexpr int kGridTop = 840;
// Upper bound for period indexes, 0 to 14; it must agree with the period array and with the 15
// amount columns of the transition grid.
constexpr int kPeriods = 15;

// Captions, focus-order tags and places (in the button frame) of the six buttons, by index.
struct ButtonDesign {
    const char16_t* caption;
    const char* tag;
    int left;
};
// The array follows the Command numbers, not the order on screen. By left edge the buttons stand
// at 120, 1440, 2760, 4080, 5400 and 6720, a step of 1320 for a width of 1215, which leaves gaps
// of 105.
constexpr ButtonDesign kButtons[6] = {{u"印刷", "21", 120},    {u"データ", "25", 4080},
                                      {u"グラフ", "28", 5400}, {u"閉じる", "29", 6720},
                                      {u"設定", "23", 2760},   {u"プレビュー", "22", 1440}};
// These values index kButtons and buttons_ and are what each Click handler passes to clicked, so
// renumbering one means reordering the table and the tab order too.
enum Command { kPrint = 0, kData = 1, kChart = 2, kClose = 3, kSettings = 4, kPreview = 5 };

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// Fills the setup by position, so the order of the values must follow the member order of
// PrinterSetup; the margins run top, left, bottom, right.
report::PrinterSetup jobSetup(const プリンタ設定DataType& s) {
    return report::PrinterSetup{s.プリンタ名,  s.サイズ,       s.印刷の向き,     s.給紙方法,
                                s.Topマージン, s.Leftマージン, s.Bottomマージン, s.Rightマージン};
}

// Returns a reference to the static pointer so that callers can both read and reset it; null means
// no shared screen is open.
frm推移表*& sharedScreen() {
    static frm推移表* screen = nullptr;
    return screen;
}

}  // namespace

frm推移表::frm推移表(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm推移表"));
    setCaption(QStringLiteral("推移表"));
    setMdiChild(true);
    build();
}

frm推移表::~frm推移表() {
    // A screen made directly through the constructor must not clear the pointer to another, shared
    // one, hence the comparison.
    if (sharedScreen() == this) sharedScreen() = nullptr;
    if (report_) report_->hide();
    // The printer dialog lives on by itself: its closing reaches no screen that is gone.
    if (printerDialog_) printerDialog_->Out.disconnectAll();
}

frm推移表* frm推移表::shared() {
    if (!sharedScreen()) {
        sharedScreen() = new frm推移表;
        // The screen deletes itself on unload, so callers of shared() must not delete it or keep
        // the raw pointer beyond that.
        sharedScreen()->setDestroyOnUnload(true);
    }
    return sharedScreen();
}

// ---- Controls -------------------------------------------------------------------------------------

void frm推移表::build() {
    labelTitle_ = new forms::Label(this);
    labelTitle_->setName(QStringLiteral("Labelタイトル"));
    QFont titleFont = labelTitle_->font();
    titleFont.setPointSizeF(14);
    labelTitle_->setFont(titleFont);
    placeTwips(labelTitle_, 240, 120, 3600, 420);
    labelTax_ = new forms::Label(this);
    labelTax_->setName(QStringLiteral("Label税"));
    placeTwips(labelTax_, 3960, 240, 1000, 300);
    grid_ = new forms::FlexGrid(this);
    grid_->setName(QStringLiteral("MSFlexGrid1"));
    placeTwips(grid_, 150, kGridTop, kMinWidth - 300, 7395 - kGridTop - 1575);
    chart_ = new forms::Chart(this);
    chart_->setName(QStringLiteral("MSChart1"));
    chart_->hide();
    list_ = new forms::ListBox(this);
    list_->setName(QStringLiteral("List1"));
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->hide();
    buildChartControls();
    frame_ = new forms::Frame(this);
    frame_->setName(QStringLiteral("Frame1"));
    placeTwips(frame_, 1200, 5880, 8055, 735);
    // The loop index is at once the button's index, its row in kButtons and its Command value. It
    // is captured by value, since the handler runs long after the loop has ended.
    for (int i = 0; i < 6; ++i) {
        auto* button = new garvent::ControlCmdButton(frame_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Caption(QString::fromUtf16(kButtons[i].caption));
        placeTwips(button, kButtons[i].left, 180, 1215, 435);
        button->Click.connect([this, i] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    // Lists button indexes in the order the focus visits them: print, preview, settings, data,
    // chart, close. They receive tab indexes 2 to 7, because the chart option and check box hold 0
    // and 1.
    const int tabOrder[6] = {0, 5, 4, 1, 2, 3};
    for (int16_t position = 0; position < 6; ++position)
        buttons_[tabOrder[position]]->setTabIndex(int16_t(position + 2));
    applyTabOrder();
}

void frm推移表::buildChartControls() {
    option_ = new ravisco::ControlSPOption(this);
    option_->setName(QStringLiteral("ControlSPOption1"));
    option_->setTabIndex(0);
    option_->InitProperties();
    option_->Caption(QString());
    // The control offers more options than the two used here; blank captions are given to those
    // from the third on.
    for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n) option_->OPCaption(n, QString());
    const char16_t* options[2] = {u"発生", u"累計"};
    for (int n = 1; n <= 2; ++n) {
        option_->OPCaption(n, QString::fromUtf16(options[n - 1]));
        option_->OPLeft(n, int16_t(n == 1 ? 120 : 1080));
        option_->OPTop(n, 120);
        option_->OPLabelWidth(n, 600);
    }
    // Chosen before Change is connected, so this first selection does not start a chart query
    // while the screen is still being built.
    option_->Value(1);
    placeTwips(option_, 5400, 120, 2040, 555);
    option_->Change.connect([this] { sfグラフデータ設定(); });
    option_->hide();
    check_ = new fennick::ControlSPCheck(this);
    check_->InitProperties();
    check_->setName(QStringLiteral("ControlSPCheck1"));
    check_->setTabIndex(1);
    check_->Caption(QStringLiteral("合計表示"));
    check_->CaptionWidth(1000);
    placeTwips(check_, 7680, 240, 1500, 315);
    check_->Change.connect([this] { sfグラフデータ設定(); });
    check_->Out.connect([this](int16_t& key) { CursorIdou(*this, check_, key); });
    check_->hide();
}

// Tags the controls during formLoad, before formActivate calls sfSetForm値 and before formUnload
// calls sfSaveForm値 on this form. An error inside the trap comes back as text.
QString frm推移表::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        for (int i = 0; i < 6; ++i) buttons_[i]->setTag(QString::fromLatin1(kButtons[i].tag));
        option_->setTag(QStringLiteral(";CTLName発生累計;DTint;"));
        check_->setTag(QStringLiteral(";CTLName合計;DTint;"));
        return QString();
    });
}

// ---- Properties -----------------------------------------------------------------------------------

void frm推移表::set税(const QString& text) {
    税_ = text;
    labelTax_->setText(text);
}

void frm推移表::set月の推移(const vb::Variant& periods) { 月の推移_ = periods; }

// Reads the label from column 0 of the period array. A missing array, an index outside 0 to 14, or
// an Empty or Null element gives an empty string, so callers may ask for a period without checking
// first.
QString frm推移表::periodLabel(int i) const {
    if (!月の推移_.isArray() || i < 0 || i >= kPeriods) return {};
    const vb::Variant& label = 月の推移_(i, 0);
    return label.isEmpty() || label.isNull() ? QString() : vb::CStr(label);
}

// Counts labels up to the first blank one: with labels at 0 to 11 and none at 12 the result is 12.
// Periods must therefore stand without gaps, since a label after a blank is not counted.
int frm推移表::periodCount() const {
    int count = 0;
    while (count < kPeriods && !periodLabel(count).isEmpty()) ++count;
    return count;
}

QString frm推移表::labelText税() const { return labelTax_->text(); }

void frm推移表::setタイトル(const QString& title) {
    タイトル_ = title;
    // Both trial balance titles are reduced to one, and the department variant survives only in
    // 部門フラグ_. Later comparisons thus need a single title. The flag is set before the grid call,
    // which receives this screen and can read it.
    if (title == kTrialBalance || title == kTrialBalanceByDepartment) {
        タイトル_ = kTrialBalance;
        部門フラグ_ = title == kTrialBalanceByDepartment;
        trialBalance_ = new試算表の推移表();
        if (trialBalance_) trialBalance_->sfSetGrid試算表の推移表(*this);
    } else if (title == kTransition) {
        sfSetGrid推移表();
    } else if (title == kDebitCredit) {
        sfSetGrid推移表貸借();
        // The debit and credit kind has no chart, so its button is switched off here.
        buttons_[kChart]->Enabled(false);
    }
    labelTitle_->setText(タイトル_);
}

// ---- Load, activation, layout, unload -------------------------------------------------------------

void frm推移表::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(7395);
    setWidth(kMinWidth);
    // The standard size is set before this call. A failure is reported, but loading goes on.
    if (const QString r = sfSetForm位置(this); !r.isEmpty()) showError(r);
    sfSetTag();
    forms::setMousePointer(forms::pointer::Default);
}

void frm推移表::formActivate() {
    // Activation happens each time the window regains focus. The chart settings are applied on the
    // first one alone, so a later return does not undo what the user has chosen meanwhile.
    if (!activated_) {
        activated_ = true;
        check_->Value(2);
        sfSetForm値(this);
    }
    // While the printer settings are open, activating this screen hands the focus back to that
    // dialog. The pointer is a QPointer and turns null if the dialog is destroyed.
    if (プリンタ設定中_ && printerDialog_) {
        printerDialog_->raise();
        printerDialog_->activateWindow();
        printerDialog_->setFocus();
    }
}

// Enforces the minimum size, then centres the button frame 100 above the bottom edge and gives the
// grid the rest. With an inner height of 6900 the grid gets 6900 - 840 - 1000 = 5060 and ends at
// 5900, above the frame's top at 6065. The floor of 300 keeps the grid height positive in a very
// low window.
void frm推移表::formResize() {
    if (widthTwips() < kMinWidth) setWidth(kMinWidth);
    if (heightTwips() < kMinHeight) setHeight(kMinHeight);
    const int innerWidth = forms::pixelsToTwips(QWidget::width());
    const int innerHeight = forms::pixelsToTwips(QWidget::height());
    const int frameWidth = forms::pixelsToTwips(frame_->width());
    const int frameHeight = forms::pixelsToTwips(frame_->height());
    placeTwips(frame_, (innerWidth - frameWidth) / 2, innerHeight - frameHeight - 100, frameWidth,
               frameHeight);
    placeTwips(grid_, 150, kGridTop, innerWidth - 300, std::max(innerHeight - kGridTop - 1000, 300));
    placeOverGrid(chart_);
    placeOverGrid(list_);
}

// Copies pixel geometry directly, which works because the grid, chart and list share this form as
// parent. The overlays must be placed again whenever the grid moves.
void frm推移表::placeOverGrid(QWidget* widget) { widget->setGeometry(grid_->geometry()); }

// The cancel argument is left unused, so this handler never stops the unload; errors while storing
// are shown and the remaining steps still run.
void frm推移表::formUnload(int16_t&) {
    // The document's printer settings went to each print job only: there is no printer to put back,
    // so the place and the chart settings are always stored and Out is always raised.
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        showError(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showError(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    if (report_) report_->hide();
    Out.raise();
    // Done here as well as in the destructor, so that a later call of shared() makes a new screen
    // even if this object has not been deleted yet.
    if (sharedScreen() == this) sharedScreen() = nullptr;
}

void frm推移表::gridFailed(const QString& message) {
    forms::msgBox(message, forms::mb::OKOnly);
    unload();
}

// ---- Button bar -----------------------------------------------------------------------------------

void frm推移表::clicked(int index) {
    try {
        switch (index) {
            case kPrint:
                return print(false);
            case kPreview:
                return print(true);
            case kSettings:
                return openPrinterDialog();
            case kData:
                return writeData();
            case kChart:
                return タイトル_ == kTrialBalance ? toggleTrialBalanceChart() : toggleChart();
            case kClose:
                return closeOrBack();
            default:
                return;
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
        if (e.number() == report::kReportWiderThanPaper)
            forms::msgBox(QStringLiteral("大きい用紙にしてみて下さい"), forms::mb::OKOnly);
    }
}

// Key of the stored printer settings, used both for reading them before a print and for the
// settings dialog, so the two stay on the same document. The transition table and the trial
// balance share one key.
QString frm推移表::documentName() const {
    return タイトル_ == kDebitCredit ? QStringLiteral("推移表貸借印刷") : QStringLiteral("推移表印刷");
}

// Loads the printer settings first and the data second, and shows a message when either step
// reports a problem. An empty printer name counts as an error only if reading the settings
// succeeded, so the earlier message is not overwritten. On true, rst印刷_ is open and holds at least
// one row.
bool frm推移表::preparePrint() {
    QString r = sfGetFrontEndプリンタ設定(documentName(), 印刷設定_);
    if (r.isEmpty() && 印刷設定_.プリンタ名.isEmpty()) r = report::kNoPrinterText;
    if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return false;
    }
    r = タイトル_ == kDebitCredit ? sfRst推移表貸借印刷データ設定() : sfRst推移表印刷データ設定();
    if (r == kEmpty) {
        forms::msgBox(kNoData, forms::mb::OKOnly);
        return false;
    }
    if (!r.isEmpty()) {
        showError(r + QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"));
        return false;
    }
    return rst印刷_ && rst印刷_->isOpen() && rst印刷_->recordCount() > 0;
}

// The kind's layout for the period table, given its own properties; none for an unknown kind.
std::shared_ptr<report::Report> frm推移表::newReport() {
    // Type 2 gets 15 periods when 中間決算 is 1 and 14 otherwise; other types get 12. This is the
    // layout's column count, separate from periodCount(), which counts the labels present.
    const int periods = タイプ_ != 2 ? 12 : (g会社.中間決算 == 1 ? 15 : 14);
    if (タイトル_ == kTransition) {
        auto made = newReport推移表(periods);
        made->set税(labelText税());
        made->set月の推移(月の推移_);
        return made;
    }
    if (タイトル_ == kTrialBalance)
        return trialBalance_ ? trialBalance_->newReport(periods, labelText税(), 月の推移_) : nullptr;
    if (タイトル_ == kDebitCredit) {
        auto made = std::make_shared<Report推移表貸借>();
        // The index of the last label: 12 labels give 11. Without labels it is held at 0, so the
        // heading is built from empty texts instead of a negative index.
        const int last = std::max(periodCount() - 1, 0);
        made->set会計期間(periodLabel(0) + QStringLiteral("　から　") + periodLabel(last) +
                          QStringLiteral("  ") + labelText税());
        // Must be the same text as the first period's label in the rows, because the report
        // decides by it which lines show the account names.
        made->set最初の年月(periodLabel(0));
        return made;
    }
    return nullptr;
}

// 印刷 prints the layout on the document's printer; プレビュー shows it in a preview window.
void frm推移表::print(bool preview) {
    if (!preparePrint()) return;
    auto made = newReport();
    if (!made) return;
    // Closes the preview of the previous run before its report is replaced; report_ then keeps the
    // new one alive while its window is open.
    if (report_) report_->hide();
    report_ = made;
    // Data, printer setup and margins must all be in place before refresh, which comes ahead of
    // both showing and printing.
    report_->setDataSource(*rst印刷_);
    report_->setPrinterSetup(jobSetup(印刷設定_));
    report_->topMargin = 印刷設定_.Topマージン;
    report_->leftMargin = 印刷設定_.Leftマージン;
    report_->bottomMargin = 印刷設定_.Bottomマージン;
    report_->rightMargin = 印刷設定_.Rightマージン;
    report_->refresh();
    if (preview) {
        report_->show();
        return;
    }
    if (const QString r = report_->printReport(); !r.isEmpty()) forms::msgBox(r, forms::mb::OKOnly);
}

// Builds the query for the current kind, writes its rows to a file in the program folder and opens
// that file in the viewer. The same file name is used on each run. An unknown kind does nothing.
void frm推移表::writeData() {
    QString file;
    if (タイトル_ == kTransition) {
        file = QStringLiteral("/Brelmar推移表.csv");
        strSQL_ = QStringLiteral(
            "SELECT IIf([コード]=10000,'',CStr([コード])) AS 番号, T_推移表.摘要, "
            "IIf([Type]=1,'発生','累計') AS タイプ ");
        // Period columns are named after their labels, so the query lists just the periods in use;
        // a blank label would produce an invalid empty column name.
        for (int i = 0; i < periodCount(); ++i)
            strSQL_ += QStringLiteral(", T_推移表.[%1] ").arg(periodLabel(i));
        strSQL_ +=
            QStringLiteral(", T_推移表.合計金額 From T_推移表 ORDER BY T_推移表.コード, T_推移表.Type;");
    } else if (タイトル_ == kTrialBalance) {
        file = QStringLiteral("/Brelmar試算表の推移表.csv");
        // Main account order numbers of 10000 and above are written as blanks. Rows of Type 2 are
        // all taken, those of Type 1 only where 副科目表示 is 1, the same choice the print data makes.
        strSQL_ = QStringLiteral(
            "SELECT  T_推移表of試算表.部門の順番, T_推移表of試算表.部門名, "
            "IIf([主科目の順番]<10000,[主科目の順番],'') AS 主科目の順番2, T_推移表of試算表.主科目名, "
            "T_推移表of試算表.副科目名 ");
        for (int i = 0; i < periodCount(); ++i)
            strSQL_ += QStringLiteral(", T_推移表of試算表.[%1] ").arg(periodLabel(i));
        strSQL_ += QStringLiteral(
            " From T_推移表of試算表 Where (((T_推移表of試算表.Type) = 2)) Or (((T_推移表of試算表.Type) = 1) "
            "And "
            "((T_推移表of試算表.副科目表示) = 1)) ORDER BY T_推移表of試算表.集計No, T_推移表of試算表.部番号, "
            "T_推移表of試算表.科目分類, T_推移表of試算表.小科目分類, T_推移表of試算表.主科目の順番, "
            "T_推移表of試算表.Type, T_推移表of試算表.副科目のコード, T_推移表of試算表.貸借区分;");
    } else if (タイトル_ == kDebitCredit) {
        // No query is built in this branch: the statement already held in strSQL_ is run.
        file = QStringLiteral("/Brelmar推移表貸借.csv");
    } else {
        return;
    }
    const QString path = programFolder() + file;
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(strSQL_, gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    const QString r = sfMakeTabFile(rst, path);
    rst->close();
    if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    // The viewer deletes itself when it unloads, and viewer_ then becomes null by itself. It gets
    // the file name before it is shown.
    viewer_ = new frmCSV;
    viewer_->setDestroyOnUnload(true);
    viewer_->setCsvFileName(path);
    viewer_->showForm();
}

// Leaves out the chart and close buttons, since these two carry the user through the list and
// chart steps while the others are off.
void frm推移表::setCommandsEnabled(bool on) {
    for (const int index : {kPrint, kPreview, kSettings, kData}) buttons_[index]->Enabled(on);
}

void frm推移表::toggleChart() {
    if (グラフ表示フラグ_) {
        option_->hide();
        check_->hide();
        chart_->hide();
        buttons_[kChart]->Caption(QStringLiteral("グラフ"));
        グラフ表示フラグ_ = false;
        return;
    }
    option_->show();
    check_->show();
    // The data is loaded before the chart is shown. An error is reported, yet the switch to the
    // chart view still completes, so the next click leads back to the table.
    if (const QString r = sfグラフデータ設定(); !r.isEmpty() && r != kEmpty)
        forms::msgBox(r + QStringLiteral(" | ControlCmdButton1_Click sfグラフデータ設定 の呼び出しでエラー"),
                      forms::mb::OKOnly);
    placeOverGrid(chart_);
    chart_->show();
    chart_->raise();
    buttons_[kChart]->Caption(QStringLiteral("表"));
    グラフ表示フラグ_ = true;
}

// The month-stepped trial balance charts rows chosen in a list: grid → list (OK) → chart (表).
void frm推移表::toggleTrialBalanceChart() {
    if (グラフ表示フラグ_) {
        list_->hide();
        chart_->hide();
        buttons_[kChart]->Caption(QStringLiteral("グラフ"));
        buttons_[kClose]->Caption(QStringLiteral("閉じる"));
        setCommandsEnabled(true);
        グラフ表示フラグ_ = false;
        return;
    }
    if (!trialBalance_) return;
    // The caption is the state here, so changing its wording in one place would break the
    // sequence; closeOrBack relies on the close button's caption in the same way.
    if (buttons_[kChart]->Caption() == QStringLiteral("グラフ")) {
        if (const QString r = trialBalance_->sfListデータ設定_試算表の推移表(*this);
            !r.isEmpty() && r != kEmpty)
            forms::msgBox(r + QStringLiteral(" | ControlCmdButton1_Click sfListデータ設定_試算表の推移表 "
                                             "の呼び出しでエラー"),
                          forms::mb::OKOnly);
        placeOverGrid(list_);
        list_->show();
        list_->raise();
        buttons_[kChart]->Caption(QStringLiteral("OK"));
        buttons_[kClose]->Caption(QStringLiteral("キャンセル"));
        setCommandsEnabled(false);
        return;
    }
    const QString r = trialBalance_->sfグラフデータ設定_FromList(*this);
    // With nothing selected the list stays open and no message appears, so the user can pick rows
    // and press OK again.
    if (r == QStringLiteral("No Selected")) return;
    if (!r.isEmpty() && r != kEmpty) {
        forms::msgBox(
            r + QStringLiteral(" | ControlCmdButton1_Click sfグラフデータ設定_FromList の呼び出しでエラー"),
            forms::mb::OKOnly);
        return;
    }
    list_->hide();
    placeOverGrid(chart_);
    chart_->show();
    chart_->raise();
    buttons_[kChart]->Caption(QStringLiteral("表"));
    buttons_[kClose]->Caption(QStringLiteral("戻る"));
    グラフ表示フラグ_ = true;
}

// Acts on the caption: 戻る goes from the chart to the list, キャンセル from the list to the grid, and
// any other caption unloads the screen.
void frm推移表::closeOrBack() {
    const QString caption = buttons_[kClose]->Caption();
    if (caption == QStringLiteral("戻る")) {
        placeOverGrid(list_);
        // The list is shown again without being refilled. Clearing the flag below matters:
        // otherwise the next OK would be taken as a request to leave the chart.
        list_->show();
        list_->raise();
        buttons_[kChart]->Caption(QStringLiteral("OK"));
        buttons_[kClose]->Caption(QStringLiteral("キャンセル"));
        setCommandsEnabled(false);
        グラフ表示フラグ_ = false;
        return;
    }
    if (caption == QStringLiteral("キャンセル")) {
        list_->hide();
        chart_->hide();
        buttons_[kChart]->Caption(QStringLiteral("グラフ"));
        buttons_[kClose]->Caption(QStringLiteral("閉じる"));
        setCommandsEnabled(true);
        グラフ表示フラグ_ = false;
        return;
    }
    unload();
}

void frm推移表::openPrinterDialog() {
    // One dialog at a time: the flag stays set until the dialog raises Out, and further clicks are
    // ignored.
    if (プリンタ設定中_) return;
    プリンタ設定中_ = true;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    const bool debitCredit = タイトル_ == kDebitCredit;
    printerDialog_->setCaption(debitCredit ? QStringLiteral("推移表貸借印刷設定")
                                           : QStringLiteral("推移表印刷設定"));
    printerDialog_->set伝票名(documentName());
    // The handler captures this screen, while the dialog can outlive it; the destructor
    // disconnects it for that reason.
    printerDialog_->Out.connect([this] {
        プリンタ設定中_ = false;
        activateWindow();
        setFocus();
    });
    printerDialog_->showForm();
}
