/*
 * Runs the consumption-tax inquiry screen, where a period, two options and a grid of typed amounts
 * feed a computation whose results appear as report windows. The form hands itself to the
 * computation, which reads the inputs back through the overridden getters. A run has a fixed
 * order: printer settings are read first, then the work tables are computed, then four print data
 * sets are filled, and last a window opens for each set with rows. Sets 0 and 1 are the schedules
 * read from the work tables, while 2 and 3 are the credit and debit listings taken from company
 * data. Failures travel as texts, and an empty text means success.
 */
#include "client/tax/ui/frm消費税2.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M経理定数_日付.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/tax/ui/Report消費税付表.h"
#include "client/tax/ui/消費税画面部品.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kWidth = 7800, kHeight = 4545;
const QString kDocument = QStringLiteral("消費税V2印刷");

void tell(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }
void showExclamation(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

const char16_t* const kRowCaptions[4] = {u"⑩ 課税貨物に係る消費税額", u"⑪ 消費税額の調整",
                                         u"⑱ 固定資産に係る調整", u"⑲ 転用した場合の調整"};
const char16_t* const kColumnCaptions[3] = {u"3%", u"4%", u"6.3%"};
// Left edges of the three amount columns and the top of the first amount row, in twips.
constexpr int kColumnLeft[3] = {3000, 4560, 6120};
// Twips again. The last row's top is 2040 + 3 * 380 = 3180, and with a box height of 330 it ends
// at 3510, just above the lower buttons at 3640. Another row or a larger step would run into them.
constexpr int kColumnWidth = 1440, kFirstRow = 2040, kRowStep = 380;

// The in-memory print data of one listing, in the listing's order.
std::shared_ptr<ado::Recordset> listingRecordset(const std::vector<税込金額集計行>& rows) {
    // No connection is involved: the recordset lives in memory, so its fields have to be defined
    // before it is opened. The names used here must match those written in the loop below.
    auto rst = std::make_shared<ado::Recordset>();
    rst->fields().append(QStringLiteral("税率"), ado::adDouble);
    rst->fields().append(QStringLiteral("コード"), ado::adInteger);
    rst->fields().append(QStringLiteral("税区分名"), ado::adVarWChar, 255);
    rst->fields().append(QStringLiteral("主科目の順番"), ado::adInteger);
    rst->fields().append(QStringLiteral("主科目名"), ado::adVarWChar, 255);
    rst->fields().append(QStringLiteral("税込金額の合計"), ado::adCurrency);
    rst->open();
    // A missing rate, code or order number is stored as Null, which keeps it distinct from a real
    // zero.
    auto optional = [](const auto& value) { return value ? vb::Variant(*value) : vb::Variant::null(); };
    for (const 税込金額集計行& r : rows) {
        rst->addNew();
        rst->setValue(QStringLiteral("税率"), optional(r.税率));
        rst->setValue(QStringLiteral("コード"), optional(r.コード));
        rst->setValue(QStringLiteral("税区分名"), vb::Variant(r.税区分名));
        rst->setValue(QStringLiteral("主科目の順番"), optional(r.主科目の順番));
        rst->setValue(QStringLiteral("主科目名"), vb::Variant(r.主科目名));
        rst->setValue(QStringLiteral("税込金額の合計"),
                      vb::Variant(vb::Currency::fromWhole(r.税込金額の合計)));
        rst->update();
    }
    // After the last addNew the cursor stands on the last row, so it goes back to the first for
    // the reader. An empty recordset has no row to move to, so it is left at its end, and
    // showReports then skips it.
    if (!rows.empty()) rst->moveFirst();
    return rst;
}

}  // namespace

frm消費税2::frm消費税2(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm消費税2"));
    setCaption(QStringLiteral("enumCmdButton消費税"));
    // The computation receives this form as its screen interface. The controls behind the getters
    // are created only by build() on the next line, so they can't be read while the computation is
    // being constructed.
    計算_ = std::make_unique<消費税V2計算>(static_cast<I消費税V2画面&>(*this));
    build();
}

frm消費税2::~frm消費税2() {
    // Previews from every run of 実行 are kept in reports_, so they all close together with the
    // screen.
    for (const auto& shown : reports_) shown->closePreview();
}

// ---- Layout -------------------------------------------------------------------------------------

void frm消費税2::build() {
    auto* title = placeLabel(this, u"Label21"_qs, u"消費税問い合わせ"_qs, 120, 60, 3600, 360);
    QFont big = title->font();
    big.setPixelSize(20);
    title->setFont(big);
    buildPeriod();
    buildOptions();
    buildAmounts();
    buildButtons();
    placeLabel(this, u"Label1"_qs, u"消費税申告の際の資料としてお使いください。"_qs, 120, 3720, 4300);
    int16_t tab = 0;
    // The list copies control pointers, so it must come after the build steps that create them.
    // The month button (0) sits right after the dates, and the other two buttons follow the amount
    // boxes.
    std::vector<forms::Control*> order = {dates_[0], dates_[1], buttons_[0], options_[0], options_[1]};
    for (auto* box : boxes_) order.push_back(box);
    for (int i : {1, 2}) order.push_back(buttons_[i]);
    for (forms::Control* control : order) control->setTabIndex(tab++);
    applyTabOrder();
}

void frm消費税2::buildPeriod() { placePeriodFrame(*this, QStringLiteral("Frame1"), 480, dates_); }

void frm消費税2::buildOptions() {
    options_[0] = newTwoChoiceOption(this, 0, u"日付の書式"_qs, u"西暦"_qs, u"和暦"_qs, 1200);
    placeTwips(options_[0], 4200, 420, 2300, 620);
    options_[0]->Change.connect([this] { showEra(*options_[0], dates_); });
    options_[1] = newTwoChoiceOption(this, 1, u"個別・一括対応"_qs, u"個別"_qs, u"一括"_qs, 1200);
    placeTwips(options_[1], 4200, 1060, 2300, 620);
    for (auto* option : options_)
        option->Out.connect([this, option](int16_t& key) { CursorIdou(*this, option, key); });
}

void frm消費税2::buildAmounts() {
    for (int c = 0; c < 3; ++c)
        placeLabel(this, u"Label7"_qs, QString::fromUtf16(kColumnCaptions[c]), kColumnLeft[c],
                   kFirstRow - 280, kColumnWidth)
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int r = 0; r < 4; ++r) {
        placeLabel(this, QStringLiteral("Label%1").arg(r + 3), QString::fromUtf16(kRowCaptions[r]), 120,
                   kFirstRow + kRowStep * r + 40, 2840);
        for (int c = 0; c < 3; ++c) {
            // Boxes are numbered row by row, and 金額欄 and boxOut rely on this. Row 2, column 1
            // gives 2 * 3 + 1 = 7, placed at left 4560 and top 2040 + 2 * 380 = 2800.
            const int index = r * 3 + c;
            auto* box = newAmountBox(this, int16_t(index));
            box->MainasuOK(true);
            placeTwips(box, kColumnLeft[c], kFirstRow + kRowStep * r, kColumnWidth, 330);
            box->Out.connect([this, index](int16_t& key, int16_t&) { boxOut(index, key); });
            boxes_[index] = box;
        }
    }
}

void frm消費税2::buildButtons() {
    // The position in this array is the index that clicked() switches on, so reordering the
    // entries would attach captions to the wrong commands.
    const struct {
        const char16_t* caption;
        int left, top, width;
    } designs[3] = {{u"月選択", 6600, 500, 1000}, {u"実行", 4560, 3640, 1440}, {u"設定", 6120, 3640, 1440}};
    for (int i = 0; i < 3; ++i) {
        auto* button = newCommandButton(*this, int16_t(i), QString::fromUtf16(designs[i].caption),
                                        designs[i].left, designs[i].top, designs[i].width);
        button->Click.connect([this, i] { clicked(i); });
        buttons_[i] = button;
    }
}

// No control of the screen is tagged.
QString frm消費税2::sfSetTag() { return QString(); }

// ---- Lifecycle ----------------------------------------------------------------------------------

void frm消費税2::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(kHeight);
    setWidth(kWidth);
    // A failure here only warns; the form still loads with its controls initialised.
    if (const QString r = sfSetForm位置(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
    sfSetTag();
    FormControlInit();
    forms::setMousePointer(forms::pointer::Default);
}

// The dates show the era when the option does, from the start.
void frm消費税2::FormControlInit() {
    try {
        initPeriod(*options_[0], dates_);
        // Choice 1 is the starting value that 控除方式 passes on unchanged, until the user or
        // sfSetForm値 sets another.
        options_[1]->Value(1);
    } catch (const vb::Error& e) {
        tell(e.description() + QStringLiteral("  in  FormControlInit"));
    }
}

void frm消費税2::formActivate() {
    // A window can be activated many times. The flag limits this block to the first time, so
    // returning to the screen doesn't overwrite what the user has entered since.
    if (activated_) return;
    activated_ = true;
    sfSetForm値(this);
    // The dates are handled after sfSetForm値 so that the values it leaves in them are the ones
    // adjusted.
    sf日付を会計期間内に(dates_[0]);
    sf日付を会計期間内に(dates_[1]);
    sfFocus(dates_[0]);
}

// Puts the fixed size back after any resize, since the layout uses absolute positions.
void frm消費税2::formResize() {
    setHeight(kHeight);
    setWidth(kWidth);
}

// The cancel argument is ignored, so this form never blocks its own closing. Position and values
// are saved independently: if the first fails, the second is still attempted.
void frm消費税2::formUnload(int16_t&) {
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    if (frmTUKISENTAKU) frmTUKISENTAKU->月決定.disconnectAll();
    // The handler connected to Out captures this form, so it is cut off before a dialog that is
    // still open could call into a closed form.
    if (frmPrinterSettei) frmPrinterSettei->Out.disconnectAll();
}

// ---- What the computation reads -----------------------------------------------------------------

QString frm消費税2::条件(消費税条件& out) { return periodCondition(out, dates_, std::nullopt, std::nullopt); }

int frm消費税2::控除方式() { return options_[1]->Value(); }

// Returns the text as typed, with no conversion to a number; the index runs from 0 to 11.
QString frm消費税2::金額欄(int index) { return boxes_[index]->Text(); }

jet::Database& frm消費税2::会社データ() { return openCompanyData(company_); }

// This is the database behind the same connection that sfRst印刷データ設定 queries, so the schedules are
// read from where the computation works.
jet::Database& frm消費税2::ワーク() { return gLocalConnection->database(); }

// ---- Commands -----------------------------------------------------------------------------------

void frm消費税2::clicked(int index) {
    switch (index) {
        case 0:
            return openMonthPicker();
        case 1:
            return 実行();
        default:
            return openPrinterDialog();
    }
}

// Enter, Tab, Down and Right at the end go to the next box (after the last, to 実行); Up and Left
// at the start to the one before.
void frm消費税2::boxOut(int index, int16_t key) {
    // Key codes 38 and 37 are Up and Left. From box 0 they do nothing, as there is no box before
    // it.
    const bool back = key == 38 || key == 37;
    if (back && index > 0)
        sfFocus(boxes_[index - 1]);
    else if (!back)
        sfFocus(index < 11 ? static_cast<forms::Control*>(boxes_[index + 1]) : buttons_[1]);
}

void frm消費税2::openMonthPicker() { openPeriodMonthPicker(frmTUKISENTAKU, dates_); }

void frm消費税2::openPrinterDialog() {
    // A dialog that is already loaded is left as it is, so a second one is never opened beside it.
    if (frmPrinterSettei && frmPrinterSettei->isLoaded()) return;
    frmPrinterSettei = new frmプリンタの設定;
    frmPrinterSettei->setDestroyOnUnload(true);
    frmPrinterSettei->setCaption(kDocument);
    // 実行 reads the settings under this same document name, so the two must stay identical for the
    // dialog's choices to apply.
    frmPrinterSettei->set伝票名(kDocument);
    frmPrinterSettei->Out.connect([this] { showForm(); });
    frmPrinterSettei->showForm();
}

void frm消費税2::実行() {
    QString r = sfGetFrontEndプリンタ設定(kDocument, 印刷設定_);
    // The printer is set only if its settings could be read. Either failure ends the run before
    // anything is computed.
    if (r.isEmpty()) r = sfSetプリンタ(印刷設定_);
    if (!r.isEmpty()) return tell(r);
    forms::setMousePointer(forms::pointer::Hourglass);
    r = 計算_->消費税V2();
    // Dropped before the result is checked, so the company database is released after a reported
    // failure too. The next 会社データ() call obtains it again.
    company_.reset();
    forms::setMousePointer(forms::pointer::Default);
    if (!r.isEmpty()) return tell(r);
    // Unlike the earlier failures, this one only warns, and the data sets already filled are still
    // shown. If the second listing fails, for instance, sets 0 to 2 can still open.
    if (r = sfRst印刷データ設定(); !r.isEmpty())
        showExclamation(
            r + QStringLiteral(" | ControlCmdButton1_Click sfRst消費税印刷データ設定の呼び出しでエラー"));
    showReports();
}

// The rows of both schedules from the work tables and the two listings over the screen's period.
// A failing step ends it; the print data read before stays.
QString frm消費税2::sfRst印刷データ設定() {
    // Cleared first so that a step that fails can't leave the previous run's data to be shown as
    // new.
    for (auto& rst : rst印刷_) rst.reset();
    // The second query also returns 項目 under the name 区分, because both schedules are printed by
    // the same report class.
    const QString schedules[2] = {
        QStringLiteral("SELECT T_消費税付表1.* FROM T_消費税付表1 ORDER BY T_消費税付表1.順番;"),
        QStringLiteral("SELECT T_消費税付表2.*, T_消費税付表2.項目 AS 区分 FROM T_消費税付表2 ORDER BY "
                       "T_消費税付表2.順番;")};
    return vb::trap(QStringLiteral("sfRst印刷データ設定 "), [&]() -> QString {
        for (int i = 0; i < 2; ++i) {
            auto rst = std::make_shared<ado::Recordset>();
            rst->open(schedules[i], gLocalConnection, ado::adOpenStatic, ado::adLockReadOnly);
            rst印刷_[i] = rst;
        }
        消費税条件 condition;
        if (QString e = 条件(condition); !e.isEmpty()) return e;
        // Side 0 passes true and fills set 2, the credit listing; side 1 passes false and fills
        // set 3, the debit listing.
        for (int side = 0; side < 2; ++side) {
            std::vector<税込金額集計行> rows;
            const QString e = listIncludedAmounts(rows, 会社データ(), condition, side == 0);
            company_.reset();
            if (!e.isEmpty()) return e;
            rst印刷_[2 + side] = listingRecordset(rows);
        }
        return QString();
    });
}

// One report window for each print data set that holds rows, on the document's printer settings.
void frm消費税2::showReports() {
    const QString titles[4] = {QStringLiteral("付表1　旧・新税率別、消費税額計算表"),
                               QStringLiteral("付表2-(2)　課税売上割合・控除対象仕入税額等の計算書"),
                               QStringLiteral("貸方 消費税　税込金額の集計"),
                               QStringLiteral("借方 消費税　税込金額の集計")};
    for (int i = 0; i < 4; ++i) {
        // Skips a set that was never filled because an earlier step failed, as well as one that
        // has no rows.
        if (!rst印刷_[i] || !rst印刷_[i]->isOpen() || rst印刷_[i]->eof()) continue;
        std::shared_ptr<report::Report> made;
        if (i < 2) {
            auto schedule = std::make_shared<Report消費税付表>();
            schedule->set表題(titles[i]);
            if (i == 1) schedule->set区分(QStringLiteral("項　　　目"));
            made = schedule;
        } else {
            auto listing = std::make_shared<Report消費税集計>();
            listing->set表題(titles[i]);
            made = listing;
        }
        made->setDataSource(*rst印刷_[i]);
        applyDocumentSettings(*made, 印刷設定_);
        made->refresh();
        made->show();
        reports_.push_back(made);
    }
}
