/*
 * Shows the totals in T_相手科目集計 in a grid, optionally narrowed to one department, and prints,
 * previews or exports them. The caller first hands over the departments with set部門, then the slip
 * IDs with setArry諸口伝票ID, which loads the window and fills the grid. SetMSFlexGrid keeps its query
 * in strSQL_, and printing and export run that same query again, so they follow the department
 * shown. The buttons all go through clicked, which also reports the errors that the steps below it
 * let through. One shared instance serves callers until it is unloaded.
 */
#include "client/reports/inquiry/frm相手科目集計表.h"

#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/reports/inquiry/Report相手科目集計表.h"
#include "common/ProgramFolder.h"
#include "common/ui/M安全なプロシージャ_Grid.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/Twips.h"
#include "runtime/jet/Database.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// In twips; formResize brings the window back to this width whenever it differs.
constexpr int kWidth = 13170;
// Answer of sfRst相手科目印刷データ設定 for a query without rows. print compares against it to tell "no data"
// from a real error text.
const QString kEmpty = QStringLiteral("RecordSet is Empty");

// Captions, focus-order tags and places (in the button frame) of the six buttons, by index.
struct ButtonDesign {
    const char16_t* caption;
    const char* tag;
    int left, top, width, height;
};
constexpr ButtonDesign kButtons[6] = {
    {u"印刷", "21", 240, 240, 1455, 495},    {u"データ", "25", 4200, 240, 1455, 495},
    {u"諸口伝票", "", 6240, 240, 1455, 495}, {u"閉じる", "29", 8400, 240, 1455, 495},
    {u"設定", "23", 3360, 360, 735, 375},    {u"プレビュー", "22", 1800, 240, 1455, 495}};
// The values are the positions in kButtons and the indexes given to clicked, so the enum and the
// table must change together.
enum Command { kPrint = 0, kData = 1, k諸口 = 2, kClose = 3, kSettings = 4, kPreview = 5 };

struct Column {
    const char16_t* heading;
    int width;
};
// Positions matter: SetMSFlexGrid formats columns 4 to 7, the four amounts, by number, and sets
// eight columns.
constexpr Column kColumns[8] = {{u"部門の順番", 1000},   {u"部門名", 1500},       {u"主科目の順番", 1200},
                                {u"主科目名", 2000},     {u"借方税込金額", 1650}, {u"借方税抜金額", 1650},
                                {u"貸方税込金額", 1650}, {u"貸方税抜金額", 1650}};

// Returned by reference so that shared() can set the pointer and the unload and the destructor can
// clear it; null while no shared screen is open.
frm相手科目集計表*& sharedScreen() {
    static frm相手科目集計表* screen = nullptr;
    return screen;
}

// Empty until set伝票画面Opener is called, so sf諸口伝票 tests it before calling.
std::function<void()>& slipOpener() {
    static std::function<void()> opener;
    return opener;
}

report::PrinterSetup jobSetup(const プリンタ設定DataType& s) {
    return report::PrinterSetup{s.プリンタ名,  s.サイズ,       s.印刷の向き,     s.給紙方法,
                                s.Topマージン, s.Leftマージン, s.Bottomマージン, s.Rightマージン};
}

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

}  // namespace

// The controls are built here and not in formLoad, because set部門 fills the combo without loading
// the window first.
frm相手科目集計表::frm相手科目集計表(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm相手科目集計表"));
    setCaption(QStringLiteral("相手科目集計表"));
    setMdiChild(true);
    build();
}

frm相手科目集計表::~frm相手科目集計表() {
    // Only the shared instance clears the pointer; another instance going away must leave it
    // alone.
    if (sharedScreen() == this) sharedScreen() = nullptr;
    if (report_) report_->hide();
    // The printer dialog lives on by itself: its closing reaches no screen that is gone.
    if (printerDialog_) printerDialog_->Out.disconnectAll();
}

frm相手科目集計表* frm相手科目集計表::shared() {
    if (!sharedScreen()) {
        sharedScreen() = new frm相手科目集計表;
        // Unloading destroys the screen, and the next call builds a fresh one. Callers should ask
        // again rather than keep the pointer.
        sharedScreen()->setDestroyOnUnload(true);
    }
    return sharedScreen();
}

void frm相手科目集計表::set伝票画面Opener(std::function<void()> opener) { slipOpener() = std::move(opener); }

void frm相手科目集計表::build() {
    labelTitle_ = new forms::Label(this);
    labelTitle_->setName(QStringLiteral("Label1"));
    labelTitle_->setText(QStringLiteral("相手科目集計表"));
    QFont big = labelTitle_->font();
    big.setPointSizeF(14);
    labelTitle_->setFont(big);
    placeTwips(labelTitle_, 0, 0, 3135, 495);
    labelDepartment_ = new forms::Label(this);
    labelDepartment_->setName(QStringLiteral("Label部門"));
    labelDepartment_->setText(QStringLiteral("部門選択"));
    placeTwips(labelDepartment_, 8160, 120, 855, 255);
    combo_ = new forms::ComboBox(this);
    combo_->setName(QStringLiteral("Combo1"));
    placeTwips(combo_, 9120, 120, 2895, 315);
    combo_->Click.connect([this] {
        // While set部門 fills the combo, its changes must not run the query.
        if (!filling_) SetMSFlexGrid();
    });
    grid_ = new forms::FlexGrid(this);
    grid_->setName(QStringLiteral("MSFlexGrid1"));
    placeTwips(grid_, 120, 600, 12735, 5175);
    frame_ = new forms::Frame(this);
    frame_->setName(QStringLiteral("Frame1"));
    placeTwips(frame_, 1320, 5880, 10095, 855);
    for (int i = 0; i < 6; ++i) {
        const ButtonDesign& d = kButtons[i];
        auto* button = new garvent::ControlCmdButton(frame_);
        // The six buttons share one name and are told apart by their index, as in a control array.
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Caption(QString::fromUtf16(d.caption));
        button->setTag(QString::fromLatin1(d.tag));
        placeTwips(button, d.left, d.top, d.width, d.height);
        button->Click.connect([this, i] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[size_t(i)] = button;
    }
    // Runs after the loop, once each button has its tag.
    applyTabOrder();
}

// ---- Hand-over --------------------------------------------------------------------------------------

void frm相手科目集計表::set部門(const std::optional<std::vector<std::pair<QString, int32_t>>>& departments) {
    // Without departments the combo and its label are hidden, and SetMSFlexGrid then shows all
    // rows. The grid is not refreshed here: setArry諸口伝票ID does that, so it has to be called after
    // this.
    部門_ = departments;
    filling_ = true;
    combo_->clearItems();
    combo_->setVisible(departments.has_value());
    labelDepartment_->setVisible(departments.has_value());
    if (departments) {
        // The first entry carries 0, which SetMSFlexGrid takes as no department filter.
        combo_->setItemData(combo_->addListItem(QStringLiteral("全て表示")), 0);
        for (const auto& [text, number] : *departments)
            combo_->setItemData(combo_->addListItem(text), number);
        combo_->setCurrentIndex(0);
    }
    filling_ = false;
}

void frm相手科目集計表::setArry諸口伝票ID(const std::vector<int32_t>& ids) {
    // The IDs may repeat; sf諸口伝票 drops the repeats when the button is pressed.
    諸口伝票ID_ = ids;
    if (!isLoaded()) load();
    SetMSFlexGrid();
}

// ---- Grid ------------------------------------------------------------------------------------------

void frm相手科目集計表::SetMSFlexGrid() {
    const int index = combo_->currentIndex();
    // isVisibleTo asks whether the combo would show once the form does, so the choice also counts
    // while the form itself is still hidden. Entry 0 and a hidden combo both give 0, meaning all
    // rows.
    const int32_t department = combo_->isVisibleTo(this) && index > 0 ? combo_->itemData(index) : 0;
    // Kept as a member because print and writeData open it again: with department 12 chosen, they
    // also get only the rows whose 部門の順番 is 12.
    strSQL_ = department >= 1 ? QStringLiteral(
                                    "SELECT T_相手科目集計.* From T_相手科目集計 Where "
                                    "T_相手科目集計.部門の順番 = %1 ORDER BY T_相手科目集計.主科目の順番;")
                                    .arg(department)
                              : QStringLiteral(
                                    "SELECT T_相手科目集計.* From T_相手科目集計 ORDER BY "
                                    "T_相手科目集計.主科目の順番;");
    const QString r = vb::trap(QStringLiteral("SetMSFlexGrid "), [&] {
        auto rst = std::make_shared<ado::Recordset>();
        rst->open(strSQL_, gLocalConnection, ado::adOpenStatic, ado::adLockReadOnly);
        grid_->hide();
        grid_->setFixedRows(1);
        grid_->setRedraw(false);
        // Going down to the heading row drops the lines of the previous choice before the new ones
        // come in.
        grid_->setRows(1);
        grid_->setCols(8);
        for (int c = 0; c < 8; ++c) {
            grid_->setTextMatrix(0, c, QString::fromUtf16(kColumns[c].heading));
            grid_->setColWidth(c, kColumns[c].width);
        }
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->setRedraw(true);
        // No line found leaves the heading row alone.
        if (const QString shown = rst->recordCount() > 0 ? sfShowGrid(grid_, rst, 0) : QString();
            !shown.isEmpty())
            forms::msgBox(shown);
        grid_->setRedraw(true);
        for (int row = 1; row < grid_->rows(); ++row)
            for (int col = 4; col <= 7; ++col) {
                const QString text = grid_->textMatrix(row, col);
                // An empty cell stays empty instead of being converted to an amount.
                if (text.isEmpty()) continue;
                const QString formatted = vb::Format(vb::CCur(text), df金額Format());
                grid_->setTextMatrix(row, col, formatted);
                // Val stops reading at a comma, so the separators go first: "-1,234" is tested as
                // -1234. The sign is taken from the formatted text, so an amount that is formatted
                // as zero is not coloured.
                if (vb::Val(QString(formatted).remove(u',')) < 0) {
                    // The colour applies to the current cell, so the cell has to be made current
                    // first.
                    grid_->setRow(row);
                    grid_->setCol(col);
                    grid_->setCellForeColor(0x0000FF);
                }
            }
        // The colouring moved the current cell, which goes back to the corner here.
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->show();
        return QString();
    });
    if (!r.isEmpty()) forms::msgBox(r);
}

// Opens the displayed query afresh for the report. An empty answer means rst印刷_ is open and has
// rows; kEmpty means there were none and it is closed again; other text is an error.
QString frm相手科目集計表::sfRst相手科目印刷データ設定() {
    return vb::trap(QStringLiteral("sfRst相手科目印刷データ設定 "), [&] {
        rst印刷_ = std::make_shared<ado::Recordset>();
        rst印刷_->open(strSQL_, gLocalConnection, ado::adOpenStatic, ado::adLockReadOnly);
        if (rst印刷_->eof()) {
            rst印刷_->close();
            return kEmpty;
        }
        return QString();
    });
}

// T_仕訳ID gets each slip once, in the order first listed; the continuous-search slip screen shows
// them (an open one reads them again). Without slips nothing opens.
QString frm相手科目集計表::sf諸口伝票() {
    return vb::trap(QStringLiteral("sf諸口伝票 "), [&] {
        std::vector<int32_t> slips;
        // Keeps the first place of each ID: 5, 3, 5, 8 becomes 5, 3, 8.
        for (const int32_t id : 諸口伝票ID_)
            if (std::find(slips.begin(), slips.end(), id) == slips.end()) slips.push_back(id);
        jet::Database& local = gLocalConnection->database();
        {
            // The old list goes and the new one comes in a single transaction. The block ends it,
            // and the insert query with it, before the slip screen is opened and reads the table.
            jet::Transaction tx(local);
            local.execute(QStringLiteral("DELETE T_仕訳ID.* FROM T_仕訳ID;"));
            jet::Query insert = local.queryNative(QStringLiteral("INSERT INTO T_仕訳ID (ID) VALUES (?)"));
            for (const int32_t id : slips) {
                insert.bind(1, id);
                insert.next();
                // Makes the prepared statement ready for the next ID.
                insert.reset();
            }
            tx.commit();
        }
        // Without slips T_仕訳ID has still been emptied, so IDs of an earlier run do not linger
        // there.
        if (!slips.empty() && slipOpener()) slipOpener()();
        return QString();
    });
}

// ---- Load, activation, layout, unload ----------------------------------------------------------------

void frm相手科目集計表::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // The starting size is set before sfSetForm位置, so that a place set there is not overwritten.
    setHeight(7395);
    setWidth(12315);
    if (const QString r = sfSetForm位置(this); !r.isEmpty()) showError(r);
    forms::setMousePointer(forms::pointer::Default);
}

void frm相手科目集計表::formActivate() {
    // The values are set on the first activation only; otherwise each return to this window would
    // put them back over the operator's changes.
    if (!初回済_) {
        初回済_ = true;
        sfSetForm値(this);
    }
    // While the printer dialog is open, activating this window brings the dialog to the front
    // again.
    if (printerDialog_) {
        printerDialog_->raise();
        printerDialog_->activateWindow();
    }
}

void frm相手科目集計表::formResize() {
    // The test also ends the chain: setting the width can cause another resize, which then finds
    // it right and changes nothing.
    if (widthTwips() != kWidth) setWidth(kWidth);
    const int innerWidth = forms::pixelsToTwips(QWidget::width());
    const int innerHeight = forms::pixelsToTwips(QWidget::height());
    const int frameWidth = forms::pixelsToTwips(frame_->width());
    const int frameHeight = forms::pixelsToTwips(frame_->height());
    // Centres the button frame and keeps it 100 twips above the lower edge. A frame of 10095 by
    // 855 in an inner area of 13095 by 6955 goes to left 1500, top 6000.
    placeTwips(frame_, (innerWidth - frameWidth) / 2, innerHeight - frameHeight - 100, frameWidth,
               frameHeight);
}

void frm相手科目集計表::formUnload(int16_t&) {
    // The document's printer settings went to each print job only: there is no printer to put back.
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        showError(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    // A failed save is reported but does not keep the window open, since the cancel argument is
    // left untouched.
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showError(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    if (report_) report_->hide();
    // Cleared already here and not only in the destructor, so that shared() does not hand out a
    // screen that has been unloaded.
    if (sharedScreen() == this) sharedScreen() = nullptr;
}

// ---- Button bar -------------------------------------------------------------------------------------

void frm相手科目集計表::clicked(int index) {
    // writeData opens its recordset without a trap of its own, so a vb::Error from it ends here as
    // a message.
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
            case k諸口:
                if (const QString r = sf諸口伝票(); !r.isEmpty()) forms::msgBox(r);
                return;
            case kClose:
                // Unloading may destroy this screen, so nothing of it is touched afterwards.
                unload();
                return;
            default:
                return;
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// 印刷 prints the report on the document's printer; プレビュー shows it in a preview window.
void frm相手科目集計表::print(bool preview) {
    // Read at each print, so changes saved in the printer dialog count for the next job. A preview
    // needs a printer name just as a print does.
    QString r = sfGetFrontEndプリンタ設定(k文書名, 印刷設定_);
    if (r.isEmpty() && 印刷設定_.プリンタ名.isEmpty()) r = report::kNoPrinterText;
    if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    r = sfRst相手科目印刷データ設定();
    // Has to come before the general test, as kEmpty is itself a text and would be shown as an
    // error.
    if (r == kEmpty) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return;
    }
    if (!r.isEmpty())
        return showError(r +
                         QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"));
    // The preview of an earlier report is taken away before its report is replaced.
    if (report_) report_->hide();
    report_ = std::make_shared<Report相手科目集計表>();
    // A visible combo means the run was handed departments, and the report is told so.
    report_->set部門(combo_->isVisibleTo(this));
    report_->setDataSource(*rst印刷_);
    report_->setPrinterSetup(jobSetup(印刷設定_));
    report_->topMargin = 印刷設定_.Topマージン;
    report_->leftMargin = 印刷設定_.Leftマージン;
    report_->bottomMargin = 印刷設定_.Bottomマージン;
    report_->rightMargin = 印刷設定_.Rightマージン;
    // Comes after the data, the printer setup and the margins, which the report needs when it is
    // built.
    report_->refresh();
    if (preview) return report_->show();
    if (const QString printed = report_->printReport(); !printed.isEmpty())
        forms::msgBox(printed, forms::mb::OKOnly);
}

void frm相手科目集計表::writeData() {
    // Each export uses this one path, whichever department is chosen.
    const QString path = programFolder() + QStringLiteral("/Brelmar相手科目.csv");
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(strSQL_, gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
    // A run that found no line has nothing to write: no file, and the viewer is not opened on an
    // old one.
    if (rst->eof()) {
        rst->close();
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return;
    }
    const QString r = sfMakeTabFile(rst, path);
    // Closed before the result is looked at, so that the failing path leaves no open recordset
    // either.
    rst->close();
    if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    viewer_ = new frmCSV;
    // Each export opens its own viewer, which goes away when it is closed.
    viewer_->setDestroyOnUnload(true);
    viewer_->setCsvFileName(path);
    viewer_->showForm();
}

void frm相手科目集計表::openPrinterDialog() {
    // One dialog at a time: a second press leaves the open one as it is.
    if (printerDialog_) return;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    printerDialog_->setCaption(QStringLiteral("相手科目印刷設定"));
    // The same document name that print reads the settings by; the two must stay equal.
    printerDialog_->set伝票名(k文書名);
    // The handler holds this screen, which is why the destructor disconnects it.
    printerDialog_->Out.connect([this] {
        activateWindow();
        setFocus();
    });
    printerDialog_->showForm();
}
