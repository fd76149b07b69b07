/*
 * Shows the company's settings and fiscal period, and writes them back when 登録 is pressed.
 * formLoad tags the controls with their columns, has CB会社情報 display the row and copies the eight
 * tax settings into tax_, which hidden text boxes mirror. save() checks the input, stores the row,
 * spreads a changed 事業区分 to the account tables and closes the form. Closing runs formUnload, which
 * refreshes the program-wide company data; save() depends on that order when it takes over a
 * changed period.
 */
#include "client/company/frm会社情報.h"

#include <QDate>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/PasswordHash.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FileDialogs.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

constexpr int kWidth = 7335;
// Taller than the design (10725) so that the option groups show whole in the fonts used here.
constexpr int kHeight = 11700;
const QString kEmpty = QStringLiteral("Recordset is Empty");

struct BoxDesign {
    // Position in boxes_, by which the rest of the code picks the box. Tab order follows the order
    // of the rows instead, so 13 can stand between 5 and 6.
    int index;
    const char16_t* caption;
    int fieldType;  // 0 数値, 2 郵便番号, 4 文字, 5 電話番号
    int top;
    int width;
    int captionWidth;
    const char16_t* tag;
};
constexpr BoxDesign kBoxes[] = {
    {0, u"会社名", 4, 600, 6600, 1500, u"21;ONET_会社情報;FN会社名;"},
    {1, u"郵便番号", 2, 960, 3000, 1500, u"31;ONET_会社情報;FN郵便番号;"},
    {2, u"都道府県", 4, 1320, 4500, 1500, u"41;ONET_会社情報;FN都道府県;"},
    {3, u"市区町村", 4, 1680, 6600, 1500, u"51;ONET_会社情報;FN市区町村;"},
    {4, u"住所1", 4, 2040, 6600, 1500, u"61;ONET_会社情報;FN住所1;"},
    {5, u"住所2", 4, 2400, 6600, 1500, u"71;ONET_会社情報;FN住所2;"},
    {13, u"法人マイナンバー", 4, 2760, 6600, 1500, u"72;ONET_会社情報;FN法人マイナンバー;"},
    {6, u"決算期", 0, 4560, 2400, 1500, u"111;ONET_会社情報;FN決算期;"},
    {7, u"代表者名", 4, 4920, 5000, 1500, u"121;ONET_会社情報;FN代表者名;"},
    {8, u"電話番号", 5, 5280, 4000, 1500, u"131;ONET_会社情報;FN電話番号;"},
    {9, u"FAX番号", 5, 5640, 4000, 1500, u"141;ONET_会社情報;FNＦＡＸ番号;"},
    {10, u"取引先MDBPath", 4, 8880, 5800, 1400, u"210;ONET_会社情報;FN取引先MDBPath;"},
    {11, u"全銀データPath", 4, 9240, 5800, 1400, u"220;ONET_会社情報;FN全銀データPath;"},
    // Never bound: the stored value is a hash and is not shown.
    {12, u"取引先MDBパスワード", 4, 9600, 5000, 1900, u"230"},
};

// Value() 1 stands for first and 2 for second, the numbers that applyDateFormat and save() compare
// with.
struct OptionDesign {
    const char16_t* caption;
    const char16_t* first;
    const char16_t* second;
    int left;
    int top;
    const char16_t* tag;
};
// The code picks groups by position: 0 date format, 2 tax status, 4 compacting, 5 interim closing.
// Group 4 names no column; formActivate and save() carry its choice from and to
// gDataBase.CompactDatabase.
constexpr OptionDesign kOptions[7] = {
    {u"日付の書式", u"西暦", u"和暦", 240, 3120, u"81;ONET_会社情報;FN日付の書式;"},
    {u"業種区分", u"製造業", u"非製造業", 240, 6000, u"151;ONET_会社情報;FN業種区分;"},
    {u"事業者区分", u"課税事業者", u"免税事業者", 3660, 6000, u"161;ONET_会社情報;FN業者区分;"},
    {u"部門設定", u"あり", u"なし", 240, 6720, u"171;ONET_会社情報;FN部門設定;"},
    {u"終了時に最適化", u"する", u"しない", 3660, 6720, u""},
    {u"中間決算", u"する", u"しない", 240, 7440, u"181;ONET_会社情報;FN中間決算;"},
    {u"通貨", u"円", u"ドル", 3660, 7440, u"181;ONET_会社情報;FN円;"},
};

// The order must match the Tax values: setTax uses one index for both tax_ and texts_, and
// sfSetTag gives texts_ their columns by position in this list.
constexpr const char16_t* kTaxColumns[8] = {
    u"税計算方法",           u"控除方法", u"事業区分", u"売上の消費税積上計算",
    u"仕入の消費税積上計算", u"税処理",   u"端数計算", u"消費税率"};

void warnBox(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

forms::Label* label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new forms::Label(parent);
    l->setText(text);
    placeTwips(l, left, top, width, 330);
    return l;
}

// A group loaded from its stored design, as every group of the screen is: only a group read from a
// design has the tags by which Up and Down leave it (each option keeps the stored default 上下).
ravisco::ControlSPOption* optionGroup(QWidget* parent, const OptionDesign& d) {
    forms::PropertyBag design;
    design.write(QStringLiteral("Caption"), QString::fromUtf16(d.caption));
    design.write(QStringLiteral("OP1Caption"), QString::fromUtf16(d.first));
    design.write(QStringLiteral("OP2Caption"), QString::fromUtf16(d.second));
    // The options beyond the two in use get blank captions, so the design covers each option the
    // control has.
    for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n)
        design.write(QStringLiteral("OP%1Caption").arg(n), QString());
    for (int n = 1; n <= 2; ++n) design.write(QStringLiteral("OP%1LabelWidth").arg(n), int16_t{1200});
    auto* group = new ravisco::ControlSPOption(parent);
    group->ReadProperties(design);
    return group;
}

}  // namespace

// Lays out the controls without any data; business_ is created in formLoad, and buttonClicked
// tests it for null.
frm会社情報::frm会社情報(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm会社情報"));
    setCaption(QStringLiteral("会社情報"));
    build();
}

frm会社情報::~frm会社情報() = default;

void frm会社情報::build() {
    auto* title = label(this, QStringLiteral("会　社　情　報"), 240, 120, 3000);
    title->setName(QStringLiteral("Label1"));
    // Counts up through boxes, dates, groups, combos and buttons as they are made, so moving one
    // of these blocks changes the tab order.
    int16_t tab = 0;
    for (const BoxDesign& d : kBoxes) {
        auto* box = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Text"), QString()}});
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(d.index));
        box->setTabIndex(tab++);
        box->Caption(QString::fromUtf16(d.caption));
        box->CaptionWidth(int16_t(d.captionWidth));
        box->UpDownOrRightLeft(1);
        box->FieldType(d.fieldType);
        box->ChangeColorOk(true);
        placeTwips(box, 240, d.top, d.width, 330);
        box->Out.connect([this, box](int16_t& key, int16_t&) { CursorIdou(*this, box, key); });
        boxes_[d.index] = box;
    }
    // Each box takes no more characters than its column holds.
    for (int i : {0, 3, 4, 5, 7, 10, 11}) boxes_[i]->MaxLength(255);
    boxes_[1]->MaxLength(8);
    boxes_[2]->MaxLength(50);
    boxes_[6]->MaxLength(2);
    boxes_[8]->MaxLength(30);
    boxes_[9]->MaxLength(30);
    boxes_[13]->MaxLength(50);
    boxes_[12]->PasswordChar(QStringLiteral("*"));
    label(this, QStringLiteral("期"), 2700, 4560, 400);

    const char16_t* dateCaptions[2] = {u"会計期間開始日", u"会計期間終了日"};
    for (int i = 0; i < 2; ++i) {
        label(this, QString::fromUtf16(dateCaptions[i]), 240, 3840 + 360 * i, 1500);
        auto* date = new sorvik::ControlHizuke(this);
        date->InitProperties();
        date->setName(QStringLiteral("ControlHizuke1"));
        date->setIndex(int16_t(i));
        date->setTabIndex(tab++);
        date->Caption(QString());
        date->Kyou(false);
        date->DispOnlyHi(true);
        placeTwips(date, 1740, 3840 + 360 * i, 3200, 330);
        date->Out.connect([this, date](int16_t& key, int16_t&) { CursorIdou(*this, date, key); });
        dates_[i] = date;
    }
    // Wired for the start date alone: the handler writes the end date, which therefore can't set
    // it off again.
    dates_[0]->Change.connect([this] { startDateChanged(); });

    for (int i = 0; i < 7; ++i) {
        const OptionDesign& d = kOptions[i];
        auto* group = optionGroup(this, d);
        group->setName(QStringLiteral("ControlSPOption1"));
        group->setIndex(int16_t(i));
        group->setTabIndex(tab++);
        placeTwips(group, d.left, d.top, 3400, 660);
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        options_[i] = group;
    }
    options_[0]->Change.connect([this] { applyDateFormat(); });

    for (int i = 0; i < 2; ++i) {
        label(this, QStringLiteral("認証者%1").arg(i + 1), 240, 8160 + 360 * i, 1500);
        auto* combo = new forms::ComboBox(this);
        combo->setName(QStringLiteral("Combo1"));
        combo->setIndex(int16_t(i));
        combo->setTabIndex(tab++);
        placeTwips(combo, 1740, 8160 + 360 * i, 2400, 330);
        approvers_[i] = combo;
    }

    for (int i = 0; i < 9; ++i) {
        auto* text = new forms::TextBox(this);
        text->setName(QStringLiteral("Text1"));
        text->setIndex(int16_t(i));
        // Boxes 0 to 7 carry the tax settings out of sight; 8 is the visible レート.
        if (i < 8) text->hide();
        texts_[i] = text;
    }
    label(this, QStringLiteral("レート"), 240, 9960, 1500);
    placeTwips(texts_[8], 1740, 9960, 1200, 330);
    multiDigit_ = new fennick::ControlSPCheck(this);
    multiDigit_->InitProperties();
    multiDigit_->setName(QStringLiteral("ControlSPCheck1"));
    multiDigit_->Caption(QStringLiteral("多桁モード"));
    multiDigit_->CaptionWidth(1500);
    placeTwips(multiDigit_, 3300, 9960, 2400, 330);

    const char16_t* captions[6] = {u"登録", u"キャンセル", u"終了", u"消費税", u"参照", u"参照"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTabIndex(tab++);
        button->Caption(QString::fromUtf16(captions[i]));
        // The four commands stand in a row, 1680 apart. The two 参照 buttons sit beside boxes 10 and
        // 11, at the same tops of 8880 and 9240.
        if (i < 4)
            placeTwips(button, 240 + 1680 * i, 10440, 1500, 495);
        else
            placeTwips(button, 6120, 8880 + 360 * (i - 4), 900, 330);
        button->Click.connect([this, i] { buttonClicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    slipMessage_ =
        label(this, QStringLiteral("仕訳が登録されていると、いくつかの項目で変更が出来なくなります。"), 240,
              11040, 6800);
    slipMessage_->setName(QStringLiteral("Labelメッセージ"));
    // Stays hidden unless applySlipLock finds that slips lock some of the fields.
    slipMessage_->hide();
    applyTabOrder();
}

QString frm会社情報::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        for (const BoxDesign& d : kBoxes) boxes_[d.index]->setTag(QString::fromUtf16(d.tag));
        dates_[0]->setTag(QStringLiteral("91;ONET_会社情報;FN会計期間開始日;"));
        dates_[1]->setTag(QStringLiteral("-101;ONET_会社情報;FN会計期間終了日;"));
        for (int i = 0; i < 7; ++i) options_[i]->setTag(QString::fromUtf16(kOptions[i].tag));
        // The approver tags name two tables: 氏名 in T_社員, and the ID column of the company row.
        approvers_[0]->setTag(QStringLiteral("-201;ALLT_社員;HF氏名;IDID;ONET_会社情報;FN認証者ID1;"));
        approvers_[1]->setTag(QStringLiteral("-202;ALLT_社員;HF氏名;IDID;ONET_会社情報;FN認証者ID2;"));
        texts_[8]->setTag(QStringLiteral("182;ONET_会社情報;FNレート;"));
        multiDigit_->setTag(QStringLiteral("182;ONET_会社情報;FN多桁モード;"));
        // Gives hidden box i the column kTaxColumns[i], so a value put there by setTax is already
        // tagged for the save.
        for (int i = 0; i < 8; ++i)
            texts_[i]->setTag(QStringLiteral(";ONET_会社情報;FN") + QString::fromUtf16(kTaxColumns[i]) +
                              u';');
        const char* tags[4] = {"11", "15", "19", "191"};
        for (int i = 0; i < 4; ++i) buttons_[i]->setTag(QString::fromLatin1(tags[i]));
        return QString();
    });
}

void frm会社情報::setTax(Tax which, int16_t value) {
    // Both copies must change together: tax_ is what save() compares and spreads, and the hidden
    // box is what carries the column tag. This call itself writes nothing to the database.
    tax_[which] = value;
    texts_[which]->setText(QString::number(value));
}

// ---- Opening and closing ----------------------------------------------------------------------------

void frm会社情報::formLoad() {
    // The pointer is set back after the catch block, so a vb::Error doesn't leave the hourglass
    // on.
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setWidth(kWidth);
        setHeight(kHeight);
        const QString placed = sfSetForm位置(this);
        if (!placed.isEmpty())
            warnBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
        business_ = std::make_unique<CB会社情報>();
        sfSetTag();
        applySlipLock();
        // Both calls run while this array is built, in the order written, even if the first one
        // fails; the loop then reports just the first failure. The later steps test failed before
        // they call anything.
        const std::pair<QString, QString> steps[] = {
            {business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo),
             QStringLiteral(" | Form_Load Business.sfSetDBPath")},
            {business_->sfSetTargetForm(this), QStringLiteral(" | Form_Load Business.sfSetTargetForm")},
        };
        bool failed = false;
        for (const auto& [result, label] : steps) {
            if (!failed && !result.isEmpty()) {
                warnBox(result + label);
                failed = true;
            }
        }
        QString result;
        if (!failed && !(result = business_->sf認証者表示()).isEmpty()) {
            warnBox(result + QStringLiteral(" | Form_Load Business.sf認証者表示"));
            failed = true;
        }
        if (!failed && !(result = business_->sf会社情報表示()).isEmpty()) {
            warnBox(result + QStringLiteral(" | Form_Load Business.sf会社情報表示"));
            failed = true;
        }
        if (!failed) {
            const std::shared_ptr<ado::Recordset> row = business_->row();
            for (int i = 0; i < 8; ++i)
                tax_[i] = vb::CInt(dfNullToZero(row->value(QString::fromUtf16(kTaxColumns[i]))));
            // Remembers the value as loaded; save() compares with it to see whether the account
            // tables need updating.
            loaded事業区分_ = tax_[事業区分];
            // Comes after the row is displayed, so the dates follow the stored format option.
            applyDateFormat();
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm会社情報::formActivate() {
    // Done at the first activation alone; otherwise returning from another window would undo a
    // compacting choice not yet saved.
    if (!activated_) {
        activated_ = true;
        options_[4]->Value(gDataBase.CompactDatabase == 1 ? 1 : 2);
        for (int i = 0; i < 6; ++i) options_[i]->BorderStyleDisappear();
    }
    sfFocus(boxes_[0]);
}

void frm会社情報::formResize() {
    if (!isMinimized()) setHeight(kHeight);
}

void frm会社情報::formUnload(int16_t& cancel) {
    終了.raise();
    // The sfSetUDT calls come first because the two settings below are taken from g会社, and
    // sfSetCol runs once those settings are in place.
    QString r = sfSetUDT();
    if (!r.isEmpty()) warnBox(r + QStringLiteral(" | Form_Unload sfSetUDT"));
    r = sfSetUDT_2();
    if (!r.isEmpty()) warnBox(r + QStringLiteral(" | Form_Unload sfSetUDT_2"));
    CDRCTSetCol::instance().Set部門設定(g会社.部門設定 == 1);
    // 業者区分 2 is 免税事業者, the second choice of option group 2.
    CDRCTSetCol::instance().Set免税(g会社.業者区分 == 2);
    r = sfSetCol();
    if (!r.isEmpty()) {
        forms::msgBox(
            r + QStringLiteral(" | ") +
            dfSemCreate(QStringLiteral("Form_Unload "), -1, QStringLiteral("sfGetCol Err"), QString()));
        return;
    }
    r = sfSaveForm位置(name(), top(), left(), heightTwips(), widthTwips());
    if (!r.isEmpty()) warnBox(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
}

// ---- Rules of the fields -------------------------------------------------------------------------------

void frm会社情報::applySlipLock() {
    // The value 1 locks; any other leaves the fields open. Groups 1 to 3 are 業種区分, 事業者区分 and 部門設定,
    // which are fixed together with both dates.
    if (g仕訳伝票数 != 1) return;
    for (auto* date : dates_) date->setEnabled(false);
    for (int i : {1, 2, 3}) options_[i]->setEnabled(false);
    slipMessage_->show();
}

void frm会社情報::applyDateFormat() {
    const int16_t format = options_[0]->Value();
    // With neither option chosen the dates keep their present setting; 西暦 (1) gives Reki 0 and 和暦
    // (2) gives Reki 1.
    if (format != 1 && format != 2) return;
    for (auto* date : dates_) date->Reki(format == 1 ? 0 : 1);
}

void frm会社情報::startDateChanged() {
    const QString start = dates_[0]->MyDate();
    if (start.isEmpty()) return;
    const QDate first = QDate::fromString(start, QStringLiteral("yyyy/MM/dd"));
    if (!first.isValid()) return;
    // One year on, less a day: 2024/04/01 gives 2025/03/31. This replaces an end date typed
    // earlier, so a shorter period has to be entered after the start date.
    dates_[1]->MyDate(first.addYears(1).addDays(-1).toString(QStringLiteral("yyyy/MM/dd")));
}

// ---- Commands --------------------------------------------------------------------------------------------

void frm会社情報::buttonClicked(int index) {
    switch (index) {
        case 0:
            save();
            return;
        case 1: {
            const QString r = business_ ? business_->sfDatasetUndo() : QString();
            if (!r.isEmpty()) {
                warnBox(r);
                return;
            }
            メニュー更新.raise();
            return;
        }
        case 2:
            // The menu event follows the unload, so its handlers run after formUnload has
            // refreshed the company data.
            unload();
            メニュー更新.raise();
            return;
        case 3:
            // 1 is 課税事業者, and the choice on the screen counts even before it is saved.
            // taxScreenOpen_ is set before the event, so it is already true when a handler runs.
            if (options_[2]->Value() == 1) {
                taxScreenOpen_ = true;
                消費税基本登録要求.raise();
            } else {
                forms::msgBox(QStringLiteral("免税業者の場合は、設定できません"));
            }
            メニュー更新.raise();
            return;
        case 4:
            chooseFile();
            return;
        case 5:
            chooseFolder();
            return;
        default:
            return;
    }
}

QString frm会社情報::inspect() {
    // Returns the first reason to refuse, or an empty text when the input may be saved; save()
    // shows the reason.
    if (boxes_[0]->Text().trimmed().isEmpty()) return QStringLiteral("会社名が空白です");
    if (dates_[0]->MyDate().isEmpty()) {
        // Fills in the first day of this month but still refuses, so the user sees the date before
        // it is stored: on 2024/05/17 it enters 2024/05/01.
        const QDate today = QDate::currentDate();
        dates_[0]->MyDate(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy/MM/dd")));
        return QStringLiteral(
            "会計期間が空白でしたので、今月が入りました。正しい日付を入れなおし、保存して下さい。");
    }
    const QString period = boxes_[6]->Text().trimmed();
    if (period.isEmpty()) return QStringLiteral("決算期が空白です");
    if (vb::Val(period) < 1 || vb::Val(period) > 9999)
        return QStringLiteral("決算期は1から9999までの数字で入力して下さい");
    const QDate start = QDate::fromString(dates_[0]->MyDate(), QStringLiteral("yyyy/MM/dd"));
    const QDate end = QDate::fromString(dates_[1]->MyDate(), QStringLiteral("yyyy/MM/dd"));
    // An end equal to the start is refused too. Together with the next check, a start of
    // 2024/04/01 allows ends from 2024/04/02 to 2025/03/31.
    if (!end.isValid() || end <= start)
        return QStringLiteral("会計期間終了日は会計期間開始日より後の日付を入力して下さい");
    // The books know twelve months a period: a longer one would fold its later months onto the first.
    if (end > start.addYears(1).addDays(-1)) return QStringLiteral("会計期間は1年以内で入力して下さい");
    return {};
}

bool frm会社情報::interimSlipsExist() {
    vb::CollectionPtr rows;
    // Type 4 is the interim closing entry, the same number as monthlock::k中間決算仕訳.
    const QString r = sfCreateCollectionBySQL(
        QStringLiteral("SELECT T_仕訳伝票.仕訳タイプ From T_仕訳伝票 WHERE (((T_仕訳伝票.仕訳タイプ)=4));"),
        gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(), rows, gDBPassword);
    return r.isEmpty() && rows && rows->count() > 0;
}

// A typed payables password must be the one of the payables file named in the box beside it; the
// file's stored value (the same hash) is then written to the company row.
bool frm会社情報::payablesPassword(QString& stored) {
    // Without a payables file there is no stored hash to compare with, so a typed password can't
    // be accepted.
    if (boxes_[10]->Text().trimmed().isEmpty()) {
        forms::msgBox(QStringLiteral(
            "支払業務データファイルが設定されていません。会社情報フォームの取引先MDBPathを設定して下さい。"));
        return false;
    }
    vb::CollectionPtr rows;
    const QString r =
        sfCreateCollectionBySQL(QStringLiteral("SELECT T_パスワード.パスワード FROM T_パスワード;"), 0,
                                boxes_[10]->Text(), QString(), rows, gDBPassword);
    // An unreadable file, an empty table and a wrong password all end in the message below. Items
    // of the collection count from 1, columns of a row from 0.
    if (r.isEmpty() && rows && rows->count() > 0) {
        stored = dfNullToStr(rows->item(1)(0));
        if (password::verify(boxes_[12]->Text(), stored)) return true;
    }
    forms::msgBox(QStringLiteral("取引先データファイルのパスワードと一致しません"));
    return false;
}

void frm会社情報::save() {
    // The refusals return before sfDatasetSave, so a refused form has written nothing and stays
    // open for correction.
    const QString refusal = inspect();
    if (!refusal.isEmpty()) {
        forms::msgBox(refusal);
        return;
    }
    // Option 2 is しない: interim closing can't be switched off while slips of that type are in the
    // books.
    if (options_[5]->Value() == 2 && interimSlipsExist()) {
        forms::msgBox(QStringLiteral("中間決算仕訳が登録されています"));
        return;
    }
    QString stored;
    // A blank box passes nullptr to the save, so a stored value is handed over only after a typed
    // password has been verified.
    const bool passwordTyped = !boxes_[12]->Text().isEmpty();
    if (passwordTyped && !payablesPassword(stored)) return;
    int16_t newRow = 0;
    const QString saved = business_->sfDatasetSave(newRow, passwordTyped ? &stored : nullptr);
    if (!saved.isEmpty()) {
        warnBox(saved);
        return;
    }
    // The update overwrites 事業区分 in the account tables wholesale, so it is confined to books
    // without slips and to a value that differs from the loaded one.
    if (g仕訳伝票数 == 0 && tax_[事業区分] != loaded事業区分_) {
        const QString spread = sf事業区分変更();
        if (!spread.isEmpty()) warnBox(spread);
    }
    // Not tagged with a column, so it is copied by hand, and only once the save has succeeded.
    gDataBase.CompactDatabase = options_[4]->Value() == 1 ? 1 : 2;
    // Taken before unload(), while g会社 still holds the old period. Once formUnload has refreshed
    // it, the comparison would find no difference.
    const QString start = vb::Format(g会社.会計期間開始日, QStringLiteral("yyyy/mm/dd"));
    const QString end = vb::Format(g会社.会計期間終了日, QStringLiteral("yyyy/mm/dd"));
    const bool periodChanged = dates_[0]->MyDate() != start || dates_[1]->MyDate() != end;
    unload();
    // The screens offer the input period first: a changed fiscal period replaces it at once.
    if (periodChanged) {
        // g会社 holds the new period by now, refreshed during unload().
        g入力期間開始日 = g会社.会計期間開始日;
        g入力期間終了日 = g会社.会計期間終了日;
    }
    メニュー更新.raise();
}

QString frm会社情報::sf事業区分変更() {
    // The statement has no WHERE and so sets every row: a value of 3 gives UPDATE T_主科目 SET
    // T_主科目.事業区分 = 3; and then the same for T_副科目.
    const QString value = QString::number(tax_[事業区分]);
    for (const char16_t* table : {u"T_主科目", u"T_副科目"}) {
        const QString t = QString::fromUtf16(table);
        const QString r = sfCnExecute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + t +
                                          QStringLiteral(".事業区分 = ") + value + u';',
                                      gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        if (!r.isEmpty())
            return r + QStringLiteral(" | ") +
                   dfSemCreate(QStringLiteral("sf事業区分変更"), -1,
                               QStringLiteral("sfCnExecute の呼び出しでエラー"), QString());
    }
    // Reached once both tables are updated; after a failure the earlier value stays.
    loaded事業区分_ = tax_[事業区分];
    return {};
}

void frm会社情報::chooseFile() {
    forms::FileDialogRequest request;
    request.kind = forms::FileDialogRequest::Kind::Open;
    request.filter = QStringLiteral("取引先データファイル (*.mdb)");
    const QString chosen = forms::chooseFile(request);
    // An empty result keeps the path already there. A chosen path goes into the box and is stored
    // with the rest by 登録.
    if (!chosen.isEmpty()) boxes_[10]->Text(chosen);
    メニュー更新.raise();
}

void frm会社情報::chooseFolder() {
    const QString folder = sfBrowseForFolder();
    // As in chooseFile, no choice means no change to the box.
    if (!folder.isEmpty()) boxes_[11]->Text(folder);
    メニュー更新.raise();
}
