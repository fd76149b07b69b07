/*
 * Shows either the found journal lines or an account ledger in a list, and previews, exports or
 * reloads them. The mode is fixed when the screen is created; it decides captions, layout, queries
 * and report. CB仕訳帳 fills the list from the local work database, and the buttons all go through
 * clicked. A preview first prepares the printer and the print data, and for a ledger this rewrites
 * T_帳面表示データ into pages once per load. The search conditions must be set before the first
 * activation, which writes them into the header.
 */
#include "client/journal/frm仕訳帳.h"

#include <QFile>
#include <utility>

#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/engine/帳面ページ.h"
#include "client/journal/CB仕訳帳.h"
#include "client/journal/Report仕訳検索.h"
#include "client/reports/Report帳面.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_TabText.h"
#include "common/ProgramFolder.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/Twips.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

// The caller sets this before creating the screen; the constructor copies it, so a later change
// leaves open screens as they are.
int16_t g仕訳帳呼出元 = 0;

namespace {

constexpr int kHeight = 6870;
// The column heading sits 300 twips above the list, at 780, both in build and in formResize.
constexpr int kListTop = 1080;
// Compared exactly with the text that Report仕訳検索 returns, so the two spellings must stay the same.
const QString kEmpty = QStringLiteral("RecordSet is Empty");
// The order in which rows are laid out in pages: by date first, with 順番 as the last key.
const QString kLedgerOrder = QStringLiteral(
    "SELECT T_帳面表示データ.* From T_帳面表示データ ORDER BY T_帳面表示データ.日付, "
    "T_帳面表示データ.行タイプ, "
    "T_帳面表示データ.ID, T_帳面表示データ.順番;");
// The order for printing once the pages are arranged. Here 順番 leads, and the date and the other
// keys settle only rows with the same 順番.
const QString kLedgerPrintOrder = QStringLiteral(
    "SELECT T_帳面表示データ.* From T_帳面表示データ ORDER BY T_帳面表示データ.順番, T_帳面表示データ.日付, "
    "T_帳面表示データ.行タイプ, T_帳面表示データ.ID;");
const QString kJournalData = QStringLiteral(
    "SELECT T_仕訳データ.ID, T_仕訳データ.順番, T_仕訳データ.日付, T_仕訳データ.借方部門の順番, "
    "T_仕訳データ.借方部門名, T_仕訳データ.借方主科目の順番, T_仕訳データ.借方主科目名, "
    "T_仕訳データ.借方副科目のコード, T_仕訳データ.借方副科目名, T_仕訳データ.借方入力金額, "
    "T_仕訳データ.借方の税金額, T_仕訳データ.借方税処理, T_仕訳データ.借方税区分コード, "
    "T_仕訳データ.借方事業区分, T_仕訳データ.貸方部門の順番, T_仕訳データ.貸方部門名, "
    "T_仕訳データ.貸方主科目の順番, T_仕訳データ.貸方主科目名, T_仕訳データ.貸方副科目のコード, "
    "T_仕訳データ.貸方副科目名, T_仕訳データ.貸方入力金額, T_仕訳データ.貸方の税金額, "
    "T_仕訳データ.貸方税処理, "
    "T_仕訳データ.貸方税区分コード, T_仕訳データ.貸方事業区分, T_仕訳データ.摘要 FROM T_仕訳データ ORDER BY "
    "T_仕訳データ.ID, T_仕訳データ.順番, T_仕訳データ.日付;");
// Only rows of type 0 go into the data file; rows of other types are left out.
const QString kLedgerData = QStringLiteral(
    "SELECT T_帳面表示データ.日付, T_帳面表示データ.ID, T_帳面表示データ.相手部門の順番, "
    "T_帳面表示データ.相手部門, T_帳面表示データ.相手主科目の順番, T_帳面表示データ.相手主科目, "
    "T_帳面表示データ.相手副科目のコード, T_帳面表示データ.相手副科目, T_帳面表示データ.借方金額, "
    "T_帳面表示データ.貸方金額, T_帳面表示データ.残高, T_帳面表示データ.摘要 From T_帳面表示データ Where "
    "(((T_帳面表示データ.行タイプ) = 0)) ORDER BY T_帳面表示データ.日付, T_帳面表示データ.ID, "
    "T_帳面表示データ.順番;");

// Captions, tags and places (in the button frame) of the six buttons.
struct ButtonDesign {
    const char16_t* caption;
    const char* tag;
    int left;
};
// The array position is the index that clicked switches on, not the place on the screen. From left
// to right the buttons are 0, 5, 4, 1, 2, 3, so moving an entry here also means changing clicked
// and the tab order.
constexpr ButtonDesign kButtons[6] = {{u"印刷", "11", 120},    {u"データ", "15", 3720},
                                      {u"再集計", "18", 5520}, {u"閉じる", "19", 7320},
                                      {u"設定", "13", 2520},   {u"プレビュー", "12", 1320}};

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// An open side of a date range is Null and has to come out as empty text, which leaves just the
// "～" beside the other date.
QString dateText(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

// Opens a set that can be updated, since rewriteLedger hands one to the page layout to be
// rewritten. It runs on the shared local connection and so falls within a transaction begun there.
std::shared_ptr<ado::Recordset> openLocal(const QString& sql) {
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(sql, gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    return rst;
}

}  // namespace

frm仕訳帳::frm仕訳帳(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm仕訳帳"));
    mode_ = g仕訳帳呼出元;
    setMdiChild(true);
    build();
}

// A report can outlive the screen, as the screen holds it only by a weak pointer; a journal
// preview that is still there is closed here.
frm仕訳帳::~frm仕訳帳() {
    if (const auto report = journalReport_.lock()) report->closePreview();
    // The printer dialog lives on by itself: its closing reaches no screen that is gone.
    if (printerDialog_) printerDialog_->Out.disconnectAll();
}

frmCSV* frm仕訳帳::viewer() const { return viewer_; }

frmプリンタの設定* frm仕訳帳::printerDialog() const { return printerDialog_; }

// The search by name also reaches labels inside the frames. It gives nullptr for an unknown name,
// and callers use the result unchecked, so the names in build and in the calls must agree.
forms::Label* frm仕訳帳::label(const QString& name) const { return findChild<forms::Label*>(name); }

// Creates the controls at their first places in twips; formResize later moves the list, its
// heading, the frames and the carried amount to fit the window.
void frm仕訳帳::build() {
    const auto addLabel = [this](QWidget* parent, const QString& name, const QString& text, QRect twips) {
        auto* l = new forms::Label(parent);
        l->setName(name);
        l->setText(text);
        placeTwips(l, twips.x(), twips.y(), twips.width(), twips.height());
        return l;
    };
    addLabel(this, u"Label1"_qs, u"仕訳帳"_qs, {240, 60, 1800, 360});
    addLabel(this, u"Label2"_qs, u"対象期間"_qs, {2160, 120, 900, 255});
    addLabel(this, u"Label期間"_qs, QString(), {3120, 120, 3000, 255});
    addLabel(this, u"Label科目名"_qs, QString(), {2160, 420, 6000, 255});
    addLabel(this, u"Label税と個別"_qs, QString(), {6240, 120, 1800, 255});
    addLabel(this, u"Label繰越タイトル"_qs, u"繰越"_qs, {6240, 420, 600, 255});
    addLabel(this, u"Label繰越金額"_qs, QString(), {7120, 420, 1600, 255})
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heading_ = addLabel(this, u"Label見出し"_qs, QString(), {150, 780, 14730, 255});
    rows_ = new repeater::DataRepeater(this);
    rows_->setName(QStringLiteral("DataRepeater1"));
    placeTwips(rows_, 150, kListTop, 12300, 4000);
    tickFrame_ = new forms::Frame(this);
    tickFrame_->setName(QStringLiteral("Frameチェックの合計"));
    placeTwips(tickFrame_, 150, 5200, 7200, 540);
    addLabel(tickFrame_, u"Label3"_qs, u"チェックの合計  　借方"_qs, {120, 200, 1900, 255});
    addLabel(tickFrame_, u"Labelチェックレの合計借方"_qs, QString(), {2040, 200, 1900, 255})
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addLabel(tickFrame_, u"Label4"_qs, u"貸方"_qs, {4080, 200, 600, 255});
    addLabel(tickFrame_, u"Labelチェックレの合計貸方"_qs, QString(), {4700, 200, 1900, 255})
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frame1_ = new forms::Frame(this);
    frame1_->setName(QStringLiteral("Frame1"));
    placeTwips(frame1_, 150, 5800, 8640, 615);
    // All six buttons carry the same name and differ by index, so code reaches them through
    // buttons_ and not by name.
    for (int i = 0; i < 6; ++i) {
        auto* button = new garvent::ControlCmdButton(frame1_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Caption(QString::fromUtf16(kButtons[i].caption));
        placeTwips(button, kButtons[i].left, 120, 1155, 420);
        button->Click.connect([this, i] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    // Printing goes through the preview: 印刷 is out of reach of the mouse and of the focus.
    buttons_[0]->Enabled(false);
    buttons_[0]->setEnabled(false);
    // The tab order follows the places from left to right: left edges 120, 1320, 2520, 3720, 5520
    // and 7320.
    const int order[6] = {0, 5, 4, 1, 2, 3};
    rows_->setTabIndex(0);
    for (int i = 0; i < 6; ++i) buttons_[order[i]]->setTabIndex(int16_t(i + 1));
    applyTabOrder();
}

// Gives the buttons their tags and picks the heading text to match the list's columns.
QString frm仕訳帳::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        for (int i = 0; i < 6; ++i) buttons_[i]->setTag(QString::fromLatin1(kButtons[i].tag));
        const bool departments = g会社.部門設定 == 1;
        // The first index is the many-digit mode, the second the department setting: with both on,
        // headings[1][1] is shown. The spacing inside the texts lines the words up with the
        // columns, so it matters.
        const char16_t* headings[2][2] = {{u"      日付　　　　　　　　　　　    科目      　　　          "
                                           u"　　　　　借方金額　　　　貸方金額"
                                           u"　     残高金額　　　　　摘要",
                                           u"      日付　　　　部門　　　　　    科目      　　　         "
                                           u"　　　　   借方金額　    　貸方金額"
                                           u"　   　残高金額　  　　　摘要"},
                                          {u"      日付　　　　　　　　　　　    科目      　　　          "
                                           u"　　　　　  借方金額　 　　  　   "
                                           u"貸方金額　             残高金額　　　　    　   摘要",
                                           u"      日付　　　　部門　　　　　    科目      　　　         "
                                           u"　　　　     借方金額　          　"
                                           u"貸方金額　           　残高金額　         　　　摘要"}};
        heading_->setText(QString::fromUtf16(headings[g多桁モード ? 1 : 0][departments ? 1 : 0]));
        return QString();
    });
}

// Keeps the amount and its label in step; setting the member alone would leave the old total on
// the screen.
void frm仕訳帳::set借方金額(vb::Currency value) {
    借方金額_ = value;
    label(u"Labelチェックレの合計借方"_qs)->setText(vb::Format(value, df金額Format()));
}

void frm仕訳帳::set貸方金額(vb::Currency value) {
    貸方金額_ = value;
    label(u"Labelチェックレの合計貸方"_qs)->setText(vb::Format(value, df金額Format()));
}

// A number outside 1 to 4, or one without a record, leaves the present conditions in place. The
// record is copied, so later changes to the shared one do not reach this screen.
void frm仕訳帳::set仕訳帳条件データ(int16_t n) {
    if (n < 1 || n > 4) return;
    if (const 検索条件DataType* record = df検索条件(n)) 条件_ = *record;
}

// The name is fixed for each mode, so exports of the same mode go to the same path.
QString frm仕訳帳::dataFileName() const {
    return programFolder() + (journalMode() ? QStringLiteral("/Brelmar仕訳帳検索.csv")
                                            : QStringLiteral("/Brelmar帳面問い合わせ.csv"));
}

// ---- Load, activation, layout, unload ---------------------------------------------------------------

void frm仕訳帳::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(kHeight);
    setWidth(journalMode() ? 12600 : 15180);
    setCaption(journalMode() ? QStringLiteral("仕訳帳") : QStringLiteral("帳面"));
    // formUnload saves the place under the caption, so the caption is set before this call, and
    // the default size before it as well.
    if (const QString r = sfSetForm位置(this); !r.isEmpty())
        showError(r + QStringLiteral(" | Form_Load DSource.sfSetDBPathの呼び出しでエラー"));
    sfSetTag();
    // When loadList fails it has already shown its message or closed the screen, so the list is
    // left unbound.
    if (loadList()) {
        if (const QString r = business_->sfSetDataRepeater(); !r.isEmpty())
            showError(r + QStringLiteral(" | Form_Load Business.sfSetGridDB"));
    }
    forms::setMousePointer(forms::pointer::Default);
}

// Creates a new CB仕訳帳 and takes it through its steps in order: mode, database, target list, load.
// False means there is nothing to bind, and the caller must not go on with the list.
bool frm仕訳帳::loadList() {
    business_ = std::make_unique<CB仕訳帳>();
    business_->setFlag(mode_);
    // The list always reads the local work database.
    if (const QString r = business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gLocalConnection->dataSource());
        !r.isEmpty()) {
        showError(r + QStringLiteral(" | Form_Load Business.sfSetDBPath"));
        return false;
    }
    if (const QString r = business_->sfSetTargetForm(this, rows_); !r.isEmpty()) {
        showError(r + QStringLiteral(" | Form_Load Business.sfSetTargetForm"));
        return false;
    }
    const QString loaded = business_->sfLoad();
    // Closes the screen when the load went well but found no rows. Any other text with a count of
    // zero is a real error and falls through to the message below, so a failure is not mistaken
    // for an empty list.
    if ((loaded.isEmpty() || loaded.compare(u"Recordset is Empty"_qs, Qt::CaseInsensitive) == 0) &&
        business_->データ件数() == 0) {
        unload();
        return false;
    }
    if (!loaded.isEmpty()) {
        showError(loaded + QStringLiteral(" | Form_Load Business.sfLoad"));
        return false;
    }
    return true;
}

void frm仕訳帳::formActivate() {
    // The header is written on the first activation only; coming back to the screen must not clear
    // the totals of the ticked rows.
    if (!activated_) {
        activated_ = true;
        if (journalMode()) {
            label(u"Label1"_qs)->setText(QStringLiteral("仕訳帳"));
            for (const char16_t* name : {u"Label税と個別", u"Label繰越タイトル", u"Label繰越金額"})
                label(QString::fromUtf16(name))->hide();
            // Journal rows have no tick box: the always empty totals would only cover the list.
            tickFrame_->hide();
            label(u"Label期間"_qs)->setText(dateText(条件_.日付From) + u"～"_qs + dateText(条件_.日付To));
            label(u"Label科目名"_qs)->setText(条件_.主科目名From + u"～"_qs + 条件_.主科目名To);
        } else {
            label(u"Label1"_qs)->setText(QStringLiteral("帳  面"));
            sfLabel表示();
        }
        // The layout reads the text of Label1 and so has to follow the lines that set it.
        formResize();
    }
    // While the printer dialog is open it takes the focus back whenever this screen is activated.
    if (printerDialog_) {
        printerDialog_->raise();
        printerDialog_->activateWindow();
        printerDialog_->setFocus();
        return;
    }
    sfFocus(rows_);
}

// Works upwards from the bottom edge. With an inner height of 6500 the button frame (615 high)
// starts at 5785, and the journal list gets 5785 - 1080 - 100 = 4605. In a ledger the list gets
// 4005 and ends at 5085, which leaves room for the tick frame from 5215.
void frm仕訳帳::formResize() {
    const auto twips = [](const QWidget* w) {
        const QRect g = w->geometry();
        return QRect(forms::pixelsToTwips(g.x()), forms::pixelsToTwips(g.y()),
                     forms::pixelsToTwips(g.width()), forms::pixelsToTwips(g.height()));
    };
    // Qt's own size is asked for by its qualified name; it is in pixels, whereas the sums below
    // are in twips.
    const int innerHeight = forms::pixelsToTwips(QWidget::height());
    const int innerWidth = forms::pixelsToTwips(QWidget::width());
    const QRect frame = twips(frame1_);
    const int frameTop = innerHeight - frame.height() - 100;
    // Leaves 150 twips on both sides: an inner width of 12600 gives a list 12300 wide at 150. The
    // lower limit of 600 keeps the width positive in a very narrow window.
    const int listWidth = std::max(innerWidth - 300, 600);
    const int listLeft = (innerWidth - listWidth) / 2;
    int listHeight = frameTop - kListTop - 100;
    // The text of Label1 serves as the sign for the mode here, so changing that caption also
    // changes the layout.
    if (label(u"Label1"_qs)->text() != u"仕訳帳"_qs) {
        listHeight = frameTop - kListTop - 700;
        const QRect tick = twips(tickFrame_);
        placeTwips(tickFrame_, tick.x(), frameTop - tick.height() - 30, tick.width(), tick.height());
    }
    placeTwips(rows_, listLeft, kListTop, listWidth, std::max(listHeight, 300));
    placeTwips(heading_, listLeft, kListTop - 300, listWidth, 255);
    placeTwips(frame1_, (innerWidth - frame.width()) / 2, frameTop, frame.width(), frame.height());
    // The carried amount keeps its distance from the list's left edge: 150 + 6720 + 400 = 7270.
    // Its height and row stay as they were.
    forms::Label* carried = label(u"Label繰越金額"_qs);
    const QRect place = twips(carried);
    placeTwips(carried, listLeft + 6720 + 400, place.y(), place.width(), place.height());
}

// Puts the printer settings back first; if that fails, its message is shown and the window's place
// is not saved. The preview is closed and Out raised in either case.
void frm仕訳帳::formUnload(int16_t&) {
    if (const QString r = sfReSetプリンタ設定(printer_); !r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
    } else if (const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
               !saved.isEmpty()) {
        showError(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    }
    if (const auto report = journalReport_.lock()) report->closePreview();
    Out.raise();
}

// ---- Header -------------------------------------------------------------------------------------------

QString frm仕訳帳::sfLabel表示() {
    return vb::trap(QStringLiteral("sfLabel表示 "), [&] {
        // The ledger run's row is found by its output kind; it carries the names and the opening
        // balance for the header.
        auto rst = openLocal(QStringLiteral("SELECT T_残高参照.* From T_残高参照 WHERE T_残高参照.帳簿No=%1;")
                                 .arg(条件_.出力種別));
        // Without such a row the account and carried amount labels keep their text, while the
        // period and tax labels below are still written.
        if (!rst->eof()) {
            QString text;
            const bool departments = g会社.部門設定 == 1;
            // With departments in use, the text begins with the department when one was asked for,
            // otherwise with the group's name. Department 10 営業 and account 111 現金 give "10 営業 /
            // 111 現金".
            if (!条件_.部門From.isNull() && departments)
                text = vb::CStr(rst->value(u"部門の順番"_qs)) + u" "_qs + vb::CStr(rst->value(u"部門名"_qs)) +
                       u" / "_qs;
            else if (departments)
                text = グループ名_ + u" / "_qs;
            // Turns a Null column into empty text before CStr is called on it.
            const auto field = [&](const char16_t* name) {
                const vb::Variant v = rst->value(QString::fromUtf16(name));
                return v.isNull() ? QString() : vb::CStr(v);
            };
            if (!条件_.主科目From.isNull()) text += field(u"主科目の順番") + u" "_qs + field(u"主科目名");
            if (!条件_.副科目From.isNull())
                text += u" / "_qs + field(u"副科目のコード") + u" "_qs + field(u"副科目名");
            label(u"Label科目名"_qs)->setText(text);
            label(u"Label繰越金額"_qs)->setText(vb::Format(rst->value(u"開始残高"_qs), df金額Format()));
        }
        rst->close();
        label(u"Label期間"_qs)->setText(dateText(条件_.日付From) + u"～"_qs + dateText(条件_.日付To));
        label(u"Label税と個別"_qs)
            ->setText((条件_.税抜税込 == 1 ? u"税抜"_qs : u"税込"_qs) +
                      (条件_.個別表示 == 1 ? u" 個別表示"_qs : QString()));
        // The labels are emptied directly, because the setters would write a formatted zero. The
        // amounts behind them go back to zero too, so that ticking starts afresh.
        label(u"Labelチェックレの合計借方"_qs)->setText(QString());
        label(u"Labelチェックレの合計貸方"_qs)->setText(QString());
        借方金額_ = vb::Currency();
        貸方金額_ = vb::Currency();
        return QString();
    });
}

// ---- Commands -----------------------------------------------------------------------------------------

void frm仕訳帳::clicked(int index) {
    switch (index) {
        case 0:
        case kPreview: {
            // The reading of the print data counts towards the second after which the progress
            // shows, and キャンセル stops it as it stops the layout.
            const report::LayoutCommand command(journalMode() ? QStringLiteral("仕訳帳")
                                                              : QStringLiteral("帳面"));
            if (preparePrint(command) && index == kPreview) preview();
            return;
        }
        case 1:
            return writeData();
        case 2:
            return reload();
        case 3:
            // unload may end this screen, so nothing may touch its members afterwards.
            unload();
            return;
        case 4:
            return openPrinterDialog();
        default:
            return;
    }
}

// Sets up the printer, then reads the print data for the mode. True means that journalPrint_ or
// ledgerPrint_ is filled for preview; in the other cases the operator has been told, unless it was
// the operator who cancelled.
bool frm仕訳帳::preparePrint(const report::LayoutCommand& command) {
    const QString document = journalMode() ? QStringLiteral("仕訳検索印刷") : QStringLiteral("帳面印刷");
    QString r = sfGetFrontEndプリンタ設定(document, printer_);
    // The settings are applied only if they could be read; otherwise the first error is kept for
    // the message.
    if (r.isEmpty()) r = sfSetプリンタ(printer_);
    if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return false;
    }
    r = journalMode() ? sfRst仕訳印刷データ設定() : sfRst帳面印刷データ設定();
    // Asked before the result is looked at, so that a cancelled reading is not reported as an
    // error or as missing data.
    if (command.cancelled()) return false;
    if (r == kEmpty) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return false;
    }
    if (!r.isEmpty()) {
        showError(r + QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"));
        return false;
    }
    return true;
}

// Takes the set that preparePrint read, so a second call needs a new preparation. Without usable
// data the screen closes.
void frm仕訳帳::preview() {
    // The print data were read for this print: the report keeps what it shows.
    const std::shared_ptr<ado::Recordset> data =
        std::exchange(journalMode() ? journalPrint_ : ledgerPrint_, {});
    if (!data || !data->isOpen() || data->recordCount() == 0) {
        unload();
        return;
    }
    try {
        std::shared_ptr<report::Report> report;
        if (journalMode()) {
            // A report that is still alive is used again with the new data; otherwise a new one is
            // made. The member holds it weakly, so the screen does not keep a finished report in
            // memory.
            auto journal = journalReport_.lock();
            if (!journal) journal = std::make_shared<Report仕訳検索>();
            journalReport_ = journal;
            report = journal;
        } else {
            auto ledger = ledgerReport_.lock();
            if (!ledger) ledger = std::make_shared<Report帳面>();
            ledgerReport_ = ledger;
            ledger->set科目名(label(u"Label科目名"_qs)->text());
            ledger->set会社名(g会社.会社名);
            // The label may read "税抜 個別表示"; its first two characters, 税抜 or 税込, are the part the
            // report needs.
            ledger->set税(label(u"Label税と個別"_qs)->text().left(2));
            report = ledger;
        }
        // An open preview is hidden while its margins and data are exchanged, and shown again
        // after the refresh.
        report->hide();
        // The ledger takes its top margin from the report class, whatever the printer settings
        // say; the other margins come from the settings in both modes.
        report->topMargin = journalMode() ? printer_.Topマージン : Report帳面::kTopMargin;
        report->leftMargin = printer_.Leftマージン;
        report->bottomMargin = printer_.Bottomマージン;
        report->rightMargin = printer_.Rightマージン;
        report->setDataSource(*data);
        report->refresh();
        report->show();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// Exports the rows of the present mode to dataFileName and opens the file in a viewer. An empty
// table or an error ends with a message before the viewer is touched.
void frm仕訳帳::writeData() {
    const QString path = dataFileName();
    QStringList replaced;
    const QString r = vb::trap(QStringLiteral("ControlCmdButton1_Click "), [&]() -> QString {
        auto rst = openLocal(journalMode() ? kJournalData : kLedgerData);
        // Nothing to write: no file, and the viewer is not opened on an old one.
        if (rst->eof()) return kEmpty;
        const QString written = sfMakeTabFile(rst, path, &replaced);
        rst->close();
        return written;
    });
    if (r == kEmpty) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return;
    }
    if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    // The file is written whole, with what it could not hold replaced: the operator is told which
    // values changed, then reads it.
    if (!replaced.isEmpty()) forms::msgBox(tabTextReplacementsNotice(replaced), forms::mb::OKOnly);
    // One viewer at a time: the previous one is closed before the new file is shown. The new one
    // has no parent and destroys itself when it closes.
    if (viewer_) viewer_->unload();
    viewer_ = new frmCSV;
    viewer_->setDestroyOnUnload(true);
    viewer_->setCsvFileName(path);
    viewer_->showForm();
}

void frm仕訳帳::reload() {
    再表示.raise();
    // The list lets go of its records before the object that loaded them is destroyed.
    rows_->setRecords(nullptr);
    business_.reset();
    // loadList may have closed the screen because no rows were left, so only the mouse pointer is
    // put right here.
    if (!loadList()) {
        forms::setMousePointer(forms::pointer::Default);
        return;
    }
    if (const QString r = business_->sfSetDataRepeater(); !r.isEmpty()) {
        showError(r + QStringLiteral(" | Form_Load Business.sfSetGridDB"));
        return;
    }
    business_->SetDREvent処理クラス実体();
    sfLabel表示();
    // The table has been loaded anew, so the next print has to arrange its pages again.
    printDataBuilt_ = false;
    forms::setMousePointer(forms::pointer::Default);
}

void frm仕訳帳::openPrinterDialog() {
    // A second dialog would replace the pointer to the first, which the destructor needs to
    // disconnect its event.
    if (printerDialog_) return;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    printerDialog_->setCaption(journalMode() ? QStringLiteral("仕訳帳印刷設定")
                                             : QStringLiteral("帳面印刷設定"));
    // The same document names as in preparePrint, so that the dialog changes the settings that
    // printing reads.
    printerDialog_->set伝票名(journalMode() ? QStringLiteral("仕訳検索印刷") : QStringLiteral("帳面印刷"));
    printerDialog_->Out.connect([this] { sfFocus(rows_); });
    printerDialog_->showForm();
}

// ---- Print data ---------------------------------------------------------------------------------------

QString frm仕訳帳::sfRst仕訳印刷データ設定() {
    // Fills journalPrint_ and returns an empty text, or passes on the reason why there is no set.
    return vb::trap(QStringLiteral("sfRst仕訳印刷データ設定 "),
                    [&] { return Report仕訳検索::sf仕訳検索データ(journalPrint_); });
}

QString frm仕訳帳::sfRst帳面印刷データ設定() {
    const QString name = QStringLiteral("sfRst帳面印刷データ設定 ");
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString r = vb::trap(name, [&]() -> QString {
        // Dropped first, so that a failure below cannot leave an older set for preview to show.
        ledgerPrint_.reset();
        // An empty ledger is reported before a transaction is begun.
        if (openLocal(kLedgerOrder)->eof()) return kEmpty;
        // The pages are arranged once per load; later prints read the rows as they stand until
        // reload clears the flag.
        if (!printDataBuilt_) {
            // The rewrite touches many rows, and the transaction makes it whole or undone, so a
            // failure halfway leaves no half-arranged ledger.
            gLocalConnection->beginTrans();
            // The inner trap turns an error into text here, so that the rollback runs before the
            // error is passed on.
            const QString rewritten = vb::trap(name, [&] { return rewriteLedger(); });
            if (!rewritten.isEmpty()) {
                gLocalConnection->rollbackTrans();
                return rewritten;
            }
            gLocalConnection->commitTrans();
            // Set after the commit, so a failed rewrite is tried again at the next print.
            printDataBuilt_ = true;
        }
        // Opened afresh after the commit, to read the arranged rows in print order.
        auto rst = openLocal(kLedgerPrintOrder);
        if (rst->eof()) return kEmpty;
        ledgerPrint_ = rst;
        return QString();
    });
    // Stands outside the trap, so the pointer goes back to normal after an early return or an
    // error as well.
    forms::setMousePointer(forms::pointer::Default);
    return r;
}

// Arranges the rows in pages of 29 rows' height: a carried-in row ("繰越" on the first page, "前項より繰越"
// on the others), 27 rows' height of rows (27 rows where none grows) and a carried-out row "次項へ繰越"
// (none on the last page). The opening
// balance is the ledger run's own (T_残高参照), the carried sums those since the last month total.
QString frm仕訳帳::rewriteLedger() {
    auto opening =
        openLocal(QStringLiteral("SELECT T_残高参照.開始残高 From T_残高参照 WHERE T_残高参照.帳簿No=%1;")
                      .arg(条件_.出力種別));
    帳面ページの科目 account;
    // Without a row for this ledger the opening balance stays an empty value and not zero.
    account.開始残高 = opening->eof() ? vb::Variant() : opening->value(0);
    account.日付From = 条件_.日付From;
    account.繰越行に日付 = true;
    opening->close();
    // The layout goes through the rows by date; the print order applies only to the result.
    auto rst = openLocal(kLedgerOrder);
    // The pages are laid out by the height the report prints each row in.
    Report帳面 layout;
    // The callback measures a row with the report's own rule, so a row that grows uses up more of
    // its page here just as it does in print. It holds layout by reference, so layout has to
    // outlive this call.
    sf帳面ページ割付(*rst, account, [&layout](const 帳面行の文字& texts) { return layout.rowsOf(texts); });
    rst->close();
    return QString();
}
