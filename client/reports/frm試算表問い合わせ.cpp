/*
 * Builds the condition screen of the trial balance, fills it from the company settings and turns
 * the user's choices into the shared record udt試算表条件. Construction creates the controls, loading
 * creates the engine object and sets the defaults, and the first activation restores the saved
 * values and then brings the visible controls into line with them. sf条件チェック clears and refills the
 * record before a trial balance run, and the drill-downs later narrow that same record to one
 * account. Unloading drops the work tables named in two globals, saves position and values, and
 * takes the screen out of the instance pointer.
 */
#include "client/reports/frm試算表問い合わせ.h"

#include <QProgressBar>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/PeriodDates.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "client/journal/C進捗表示.h"
#include "client/journal/frm仕訳帳.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/frm副科目集計表.h"
#include "client/reports/frm試算表.h"
#include "client/reports/試算表条件.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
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
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Fixed outer size in twips. formLoad sets it and formResize puts it back, and the placements in
// the build methods are laid out for it.
constexpr int kWidth = 5790;
constexpr int kHeight = 9060;
// Key codes as they arrive in formKeyDown: Tab, and the two ends of the function key range F1 to
// F12.
constexpr int16_t kTab = 9;
constexpr int16_t kF1 = 112;
constexpr int16_t kF12 = 123;

// The pointer sits in a local static and is handed out by reference, so the constructor can
// register a screen and formUnload can clear it. As a QPointer it also turns null by itself when
// the screen is destroyed.
QPointer<frm試算表問い合わせ>& instance() {
    static QPointer<frm試算表問い合わせ> screen;
    return screen;
}

void showExclamation(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// Returns the item data of the selected row, not its position. With no selection it throws error
// 381, which sf条件チェック catches and turns into "conditions cannot be used".
int32_t selectedData(const forms::ListBox* list) {
    const int i = list->listIndex();
    if (i < 0) throw vb::Error(381, QStringLiteral("プロパティ配列のインデックスが不正です。"));
    return list->itemData(i);
}

}  // namespace

frm試算表問い合わせ* gfrm試算表問い合わせ() { return instance(); }

void open試算表問い合わせ() {
    frm試算表問い合わせ* screen = instance();
    // A screen that exists but is not loaded is not reused. The constructor of the new one
    // overwrites the registered instance, so the pointer follows the newest screen.
    if (!screen || !screen->isLoaded()) {
        screen = new frm試算表問い合わせ;
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
    }
    screen->showForm();
}

frm試算表問い合わせ::frm試算表問い合わせ(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm試算表問い合わせ"));
    setCaption(QStringLiteral("試算表問い合わせ"));
    setKeyPreview(true);
    instance() = this;
    build();
}

// Defaulted here and not in the header, because the unique_ptr members point to types that the
// header only declares. Their destructors need the complete types included in this file.
frm試算表問い合わせ::~frm試算表問い合わせ() = default;

// Only the value 1 counts as ticked; whatever else the box holds is reported as 2.
int16_t frm試算表問い合わせ::レート変換する() const { return checks_[4]->Value() == 1 ? 1 : 2; }
// These getters live here because turning a QPointer into a plain pointer needs the complete
// window type, which the header does not have. Each returns nullptr once its window has been
// destroyed.
frm試算表* frm試算表問い合わせ::result() const { return result_; }
frm副科目集計表* frm試算表問い合わせ::summary() const { return summary_; }
frm仕訳帳* frm試算表問い合わせ::ledger() const { return ledger_; }
frm月選択からまで* frm試算表問い合わせ::monthPicker() const { return monthPicker_; }

// ---- Layout -------------------------------------------------------------------------------------------

void frm試算表問い合わせ::build() {
    auto* title = placeLabel(this, u"Label21"_qs, u"試算表問い合わせ"_qs, {120, 60, 4000, 420});
    QFont big = title->font();
    big.setPixelSize(20);
    title->setFont(big);
    // The four parts depend on this order. buildPeriod creates checks_[2] and the month button
    // inside its frame, and buildOptions and buttonsの wiring in buildButtons then go over those
    // arrays without testing for null.
    buildPeriod();
    buildOptions();
    buildTargets();
    buildButtons();
    int16_t tab = 0;
    // The position in this list is the tab index, from 0 upwards. Each entry is dereferenced, so
    // the list can only be walked after all controls exist. A new control has to be entered here
    // to get its place in the order.
    for (QWidget* w : std::initializer_list<QWidget*>{
             options_[0],   dates_[0],         dates_[1],         buttons_[0],       checks_[2],
             typeLists_[0], typeLists_[1],     options_[2],       options_[1],       options_[3],
             options_[4],   codes_[0]->code(), codes_[0]->list(), codes_[1]->code(), codes_[1]->list(),
             tree_->tree(), checks_[0],        checks_[1],        checks_[3],        checks_[4],
             buttons_[1],   buttons_[2],       buttons_[3]})
        dynamic_cast<forms::Control*>(w)->setTabIndex(tab++);
    applyTabOrder();
}

void frm試算表問い合わせ::buildPeriod() {
    // Creates one option group from a property bag, the way a designer file would supply it. The
    // choices stand in one row, step twips apart: with step 1100 the first starts at 120 and the
    // second at 1220, each with a label 800 wide. The 300 taken off leaves room beside the label.
    const auto addOption = [this](int index, const QString& caption,
                                  std::initializer_list<const char16_t*> texts, QRect twips, int step) {
        auto* group = new ravisco::ControlSPOption(this);
        group->setName(QStringLiteral("ControlSPOption1"));
        group->setIndex(int16_t(index));
        forms::PropertyBag bag;
        bag.write(QStringLiteral("Caption"), caption);
        int n = 1;
        for (const char16_t* text : texts) {
            bag.write(QStringLiteral("OP%1Caption").arg(n), QString::fromUtf16(text));
            bag.write(QStringLiteral("OP%1Top").arg(n), int16_t(240));
            bag.write(QStringLiteral("OP%1Left").arg(n), int16_t(120 + step * (n - 1)));
            bag.write(QStringLiteral("OP%1LabelWidth").arg(n), int16_t(step - 300));
            ++n;
        }
        // n goes on from the last caption given, so the slots up to kOptions that this group does
        // not use are blanked and hidden.
        for (; n <= ravisco::ControlSPOption::kOptions; ++n) {
            bag.write(QStringLiteral("OP%1Caption").arg(n), QString());
            bag.write(QStringLiteral("OP%1Visible").arg(n), false);
        }
        group->ReadProperties(bag);
        placeTwips(group, twips.x(), twips.y(), twips.width(), twips.height());
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        options_[size_t(index)] = group;
    };
    addOption(0, u"日付の書式"_qs, {u"西暦", u"和暦"}, {120, 540, 2700, 540}, 1100);
    addOption(1, u"税処理"_qs, {u"税抜", u"税込"}, {120, 4200, 2700, 540}, 1100);
    addOption(2, u"選択"_qs, {u"全範囲", u"貸借", u"損益", u"製造"}, {120, 3600, 5460, 540}, 1300);
    addOption(3, u"推移表"_qs, {u"発生", u"残高"}, {2880, 4200, 2700, 540}, 1100);
    addOption(4, u"集計対象"_qs, {u"全社", u"部門", u"グループ"}, {120, 4800, 5460, 540}, 1300);
    // Only the date format and the target change other controls at once. The other three groups
    // are simply read when a run starts.
    options_[0]->Change.connect([this] { dateFormatChanged(); });
    options_[4]->Change.connect([this] { targetChanged(); });

    auto* period = new forms::Frame(this);
    period->setName(QStringLiteral("Frame3"));
    period->setTitle(QStringLiteral("対象期間"));
    placeTwips(period, 120, 1140, 5460, 2400);
    for (int i = 0; i < 2; ++i) {
        auto* d = newPeriodDate(period, int16_t(i));
        placeTwips(d, 120, 280 + 420 * i, 3360, 360);
        d->Out.connect([this, d](int16_t& key, int16_t&) { CursorIdou(*this, d, key); });
        refuseOutsidePeriod(d);
        dates_[size_t(i)] = d;
    }
    placeLabel(period, u"Label2"_qs, u"～"_qs, {3000, 320, 240, 255});
    buttons_[k月選択] = new garvent::ControlCmdButton(period);
    buttons_[k月選択]->Caption(QStringLiteral("月選択"));
    placeTwips(buttons_[k月選択], 3900, 280, 1380, 360);
    // Created here because it belongs inside the period frame. Its name, index and signals are set
    // in buildOptions together with the other four boxes.
    auto* typed = new fennick::ControlSPCheck(period);
    typed->InitProperties();
    typed->Caption(QStringLiteral("仕訳期間を選択する"));
    typed->CaptionWidth(2200);
    placeTwips(typed, 120, 1140, 2700, 255);
    checks_[2] = typed;
    for (int i = 0; i < 2; ++i) {
        auto* list = new forms::ListBox(period);
        list->setName(QStringLiteral("List1"));
        // The two type lists carry the indexes 2 and 3, while typeLists_ counts them from 0. The
        // handlers use the array position i, not this index.
        list->setIndex(int16_t(2 + i));
        placeTwips(list, 120 + 2760 * i, 1440, 2280, 880);
        list->Click.connect([this, i] { typeListClicked(i); });
        list->KeyDown.connect([this, list](int16_t& key, int16_t&) {
            // Left, Right and Enter leave the list through CursorIdou. The key is set to 0
            // afterwards so that it is not handled a second time as a movement within the list.
            if (key == 37 || key == 39 || key == 13) {
                CursorIdou(*this, list, key);
                key = 0;
            } else if (key == 38 && list->listIndex() == 0) {
                list->setListIndex(-1);
                CursorIdou(*this, list, key);
                key = 0;
            }
        });
        typeLists_[size_t(i)] = list;
    }
    typeTilde_ = placeLabel(period, u"Label3"_qs, u"から"_qs, {2460, 1500, 400, 255});
}

void frm試算表問い合わせ::buildOptions() {
    const char16_t* captions[5] = {u"金額が０の科目も表示", u"配賦", nullptr, u"副科目は印刷しない",
                                   u"レート変換する"};
    const QRect places[5] = {
        {120, 7020, 2700, 255}, {2880, 7020, 1500, 255}, {}, {120, 7320, 2700, 255}, {2880, 7320, 2400, 255}};
    // Index 2 is left out because buildPeriod has already made that box; its caption and place in
    // the two tables are only fillers that keep the positions aligned.
    for (int i : {0, 1, 3, 4}) {
        auto* check = new fennick::ControlSPCheck(this);
        check->InitProperties();
        check->Caption(QString::fromUtf16(captions[i]));
        check->CaptionWidth(int16_t(places[i].width() - 300));
        placeTwips(check, places[i].x(), places[i].y(), places[i].width(), places[i].height());
        checks_[size_t(i)] = check;
    }
    // This second pass covers all five boxes, including the one from the period frame, so name,
    // index and key handling are the same for each.
    for (int i = 0; i < 5; ++i) {
        auto* check = checks_[size_t(i)];
        check->setName(QStringLiteral("ControlSPCheck1"));
        check->setIndex(int16_t(i));
        check->Out.connect([this, check](int16_t& key) {
            try {
                CursorIdou(*this, check, key);
            } catch (const vb::Error& e) {
                forms::msgBox(e.description(), forms::mb::OKOnly);
            }
        });
    }
    checks_[2]->Change.connect([this] { typeBoxChanged(); });
}

void frm試算表問い合わせ::buildTargets() {
    for (int i = 0; i < 2; ++i) {
        codes_[size_t(i)] = std::make_unique<C部門コード欄>(*this, this, int16_t(i));
        C部門コード欄& c = *codes_[size_t(i)];
        // Two fields of 2580 twips stand side by side. For i = 1 left is 3000, the name starts at
        // 3720 and ends at 5580, level with the right edge of the option groups. The picker covers
        // the same strip as code and name together.
        const int left = 120 + 2880 * i;
        placeTwips(c.code(), left, 5460, 700, 300);
        placeTwips(c.name(), left + 720, 5460, 1860, 300);
        placeTwips(c.list(), left, 5820, 2580, 1100);
        placeTwips(c.picker(), left, 5460, 2580, 300);
    }
    departmentTilde_ = placeLabel(this, u"Label4"_qs, u"から"_qs, {2720, 5500, 400, 255});
    // The tree takes the same area as the two department fields, down to 6920 twips in both cases.
    // This works because targetChanged shows the one or the other, or neither for the whole
    // company.
    tree_ = std::make_unique<C部門グループツリー>(this, true);
    placeTwips(tree_->label(), 120, 5460, 5460, 255);
    placeTwips(tree_->tree(), 120, 5760, 5460, 1160);
}

void frm試算表問い合わせ::buildButtons() {
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(false);
    placeTwips(bar_, 120, 7680, 5460, 180);
    // The wrapper is what the engine receives in formLoad; the bar itself is a child of the form
    // and is also set directly to its maximum and back to 0.
    progress_ = std::make_unique<C進捗表示>(bar_);
    auto* frame = new forms::Frame(this);
    frame->setName(QStringLiteral("Frame1"));
    placeTwips(frame, 120, 7920, 5460, 660);
    const char16_t* captions[3] = {u"表示", u"推移表", u"閉じる"};
    // Starts at 1 because button 0, the month choice, already stands in the period frame. Captions
    // are therefore read at i - 1, and the buttons land at 120, 1920 and 3720 twips.
    for (int i = 1; i < 4; ++i) {
        buttons_[size_t(i)] = new garvent::ControlCmdButton(frame);
        buttons_[size_t(i)]->Caption(QString::fromUtf16(captions[i - 1]));
        placeTwips(buttons_[size_t(i)], 120 + 1800 * (i - 1), 150, 1500, 420);
    }
    for (int i = 0; i < 4; ++i) {
        auto* button = buttons_[size_t(i)];
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        // The array position is passed on as the command, so the order of buttons_ must match the
        // enum k月選択, k表示, k推移表, k閉じる.
        button->Click.connect([this, i] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
    }
}

QString frm試算表問い合わせ::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        // A tag is made of parts ended by semicolons: a number, which may be negative, a name
        // after CTLName and a type after DT. Buttons, pickers and department lists carry the
        // number alone, and the tree has a name and type with no number. The names are separate
        // from the object names set in the build methods, so changing one does not change the
        // other.
        const std::pair<forms::Control*, const char16_t*> tags[] = {
            {dates_[0], u"11;CTLName日付から;DTdate;"},
            {options_[0], u"19;CTLName日付の書式;DTint;"},
            {dates_[1], u"21;CTLName日付まで;DTdate;"},
            {buttons_[0], u"29"},
            {options_[4], u"31;CTLName集計対象;DTint;"},
            {options_[3], u"39;CTLName推移表;DTint;"},
            {codes_[0]->code(), u"41;CTLName基本部門から;DTint;"},
            {codes_[0]->picker(), u"-42"},
            {codes_[0]->list(), u"-51"},
            {checks_[2], u"-59;CTLName仕訳期間を選択する;DTint;"},
            {tree_->tree(), u";CTLNameTreeView部;DTstr;"},
            {typeLists_[0], u"-68;CTLName伝票タイプから;DTint;"},
            {codes_[1]->code(), u"61;CTLName基本部門まで;DTint;"},
            {codes_[1]->picker(), u"-62"},
            {codes_[1]->list(), u"-71"},
            {typeLists_[1], u"-78;CTLName伝票タイプまで;DTint;"},
            {options_[2], u"81;CTLName選択;DTint;"},
            {options_[1], u"91;CTLName税処理;DTint;"},
            {checks_[0], u"-95;CTLName金額が０の科目も表示;DTint;"},
            {checks_[3], u"-97;CTLName副科目印刷しない;DTint;"},
            {checks_[1], u"-98;CTLName配布;DTint;"},
            {buttons_[1], u"101"},
            {buttons_[3], u"109"},
            {checks_[4], u"-99;CTLNameレート変換する;DTint;"}};
        for (const auto& [control, tag] : tags) control->setTag(QString::fromUtf16(tag));
        return QString();
    });
}

// ---- Load, activation, size, keys, closing -------------------------------------------------------------

void frm試算表問い合わせ::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(kHeight);
        setWidth(kWidth);
        if (const QString r = sfSetForm位置(this); !r.isEmpty()) showExclamation(r);
        // The engine object is created once per screen. It gets the progress display and this form
        // as host before any run can start, since the runs use business_ without a null check.
        business_ = std::make_unique<CB伝票検索>();
        business_->setProgressBar(progress_.get());
        business_->setTrialBalanceHost(this);
        sfSetTag();
        FormControlInit();
        // Department groups and the tree are loaded only when the company works with departments,
        // 部門設定 1. Otherwise the tree stays empty and FormControlInit fixes the target to the whole
        // company.
        if (g会社.部門設定 == 1) {
            if (const QString r = sfSetColグループ(); !r.isEmpty()) forms::msgBox(r, forms::mb::OKOnly);
            if (const QString r = tree_->sfLoad(); !r.isEmpty()) {
                forms::setMousePointer(forms::pointer::Default);
                forms::msgBox(r, forms::mb::OKOnly);
                return;
            }
        }
        // No run has been made yet, so both names start empty. Names left in the globals would
        // otherwise be handed to dfDeleteTable when this screen closes.
        g試算表テーブル名.clear();
        g試算表仕訳データテーブル名.clear();
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm試算表問い合わせ::FormControlInit() {
    try {
        options_[0]->Value(g会社.日付の書式 == 1 ? 1 : 2);
        // The fiscal year is set as the limit of both date fields before the dates themselves,
        // which start as the first and last day of that year.
        for (auto* d : dates_) {
            d->Min(vb::CStr(g会社.会計期間開始日));
            d->Max(vb::CStr(g会社.会計期間終了日));
        }
        dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
        dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
        struct Type {
            const char16_t* text;
            int32_t data;
            int interim;  // 1: only with an interim closing, -1: only without, 0: always
        };
        const Type types[] = {{u"期首仕訳", 1, 0},      {u"前半期中仕訳", 9, 1}, {u"中間決算仕訳", 4, 1},
                              {u"後半期中仕訳", 10, 1}, {u"期中仕訳", 8, -1},    {u"決算仕訳", 7, 0}};
        // Turned into 1 or -1 so it can be compared with Type::interim directly. With an interim
        // closing the lists hold the data 1, 9, 4, 10, 7; without one they hold 1, 8, 7. Row 1
        // thus means 9 or 8 depending on the company, which is why the check reads the item data
        // and not the row number.
        const int interim = g会社.中間決算 == 1 ? 1 : -1;
        for (auto* list : typeLists_) {
            list->clearItems();
            for (const Type& t : types)
                if (t.interim == 0 || t.interim == interim)
                    list->setItemData(list->addListItem(QString::fromUtf16(t.text)), t.data);
        }
        // Without departments the target is set to 1 and locked, and the department fields are not
        // filled.
        if (g会社.部門設定 != 1) {
            options_[4]->Value(1);
            options_[4]->Enabled(false);
        } else {
            for (auto& c : codes_) c->fill();
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral("  in  FormControlInit"), forms::mb::OKOnly);
    }
    bar_->setMaximum(6);
    bar_->setValue(0);
}

void frm試算表問い合わせ::formActivate() {
    // activated_ becomes true only at the end of firstActivation, so the restore runs once. If
    // that step unloads the form the flag stays false and the line below returns.
    if (!activated_) firstActivation();
    // While a result window is open, activating this screen passes the focus on to the result.
    if (!activated_ || !試算表表示中_ || !result_) return;
    result_->raise();
    result_->activateWindow();
}

void frm試算表問い合わせ::firstActivation() {
    try {
        // Both boxes start unticked; the restore in sfSetForm値 comes after this and may change
        // them.
        checks_[2]->Value(2);
        checks_[0]->Value(2);
        sfSetForm値(this);
        // The change handlers are called directly here and below, so date format and visible
        // fields match the restored values whether or not restoring them raised a change event.
        dateFormatChanged();
        if (g会社.部門設定 == 2) options_[4]->Value(1);
        for (int i : {0, 1, 2, 4})
            if (options_[size_t(i)]->isVisibleTo(this)) options_[size_t(i)]->BorderStyleDisappear();
        targetChanged();
        typeBoxChanged();
        if (g会社.部門設定 == 1) tree_->takeSelected();
    } catch (const vb::Error&) {
        // A value that cannot be restored leaves the defaults.
    }
    // With departments switched on but none registered the screen cannot be used, so it closes
    // itself. Returning before activated_ is set keeps formActivate from going on with a form that
    // is being unloaded.
    if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"), forms::mb::OKOnly);
        unload();
        return;
    }
    sfFocus(dates_[0]);
    activated_ = true;
}

void frm試算表問い合わせ::formResize() {
    // The size is compared first, because setting it causes another resize. The second pass finds
    // the right values and stops.
    if (heightTwips() != kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void frm試算表問い合わせ::formKeyDown(int16_t& keyCode, int16_t&) {
    if (keyCode == kTab) {
        keyCode = 0;
        return;
    }
    if (keyCode < kF1 || keyCode > kF12) return;
    const int16_t key = keyCode;
    // The key is consumed for the whole F1 to F12 range, including those without an action here.
    // The copy in key is needed because keyCode is zeroed before it is tested.
    keyCode = 0;
    try {
        if (key == kF1) clicked(k表示);
        if (key == kF12 && !試算表表示中_) clicked(k閉じる);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

void frm試算表問い合わせ::formUnload(int16_t&) {
    forms::setMousePointer(forms::pointer::Hourglass);
    // The tables are dropped while the globals still hold their names; clearing the names first
    // would leave nothing to drop.
    dfDeleteTable(gDataBase.M_MDB_Dir_Kaimo, g試算表テーブル名, gDBPassword);
    dfDeleteTable(gDataBase.M_MDB_Dir_Kaimo, g試算表仕訳データテーブル名, gDBPassword);
    g試算表テーブル名.clear();
    g試算表仕訳データテーブル名.clear();
    // A failure to save position or values is reported but does not stop the closing, and the
    // cancel argument is never set.
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    if (monthPicker_) monthPicker_->unload();
    // The engine must let go of the bar and the host here. Members are destroyed in reverse order
    // of declaration, so progress_ goes before business_, which would otherwise still hold a
    // pointer to it.
    business_->setProgressBar(nullptr);
    business_->setTrialBalanceHost(nullptr);
    // Cleared only if this screen is still the registered one, so that closing an older screen
    // does not remove the entry of a newer one.
    if (instance() == this) instance() = nullptr;
    forms::setMousePointer(forms::pointer::Default);
}

// ---- Small handlers ------------------------------------------------------------------------------------

void frm試算表問い合わせ::dateFormatChanged() {
    // Option 1, the western calendar, becomes Reki 0 and option 2, the Japanese era, becomes Reki
    // 1.
    for (auto* d : dates_) d->Reki(options_[0]->Value() == 1 ? 0 : 1);
}

void frm試算表問い合わせ::targetChanged() {
    if (options_[4]->Value() != 1 && g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::msgBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"), forms::mb::OKOnly);
        // Falls back to the whole company. The condition above is false for 1, so a change event
        // raised by this assignment cannot show the message again. The value is read afresh below
        // for the same reason.
        options_[4]->Value(1);
    }
    const int16_t target = options_[4]->Value();
    for (auto& c : codes_) c->setVisible(target == 2);
    departmentTilde_->setVisible(target == 2);
    tree_->tree()->setVisible(target == 3);
    tree_->label()->setVisible(target == 3);
}

void frm試算表問い合わせ::typeBoxChanged() {
    const bool shown = checks_[2]->Value() == 1;
    for (auto* list : typeLists_) list->setVisible(shown);
    typeTilde_->setVisible(shown);
}

void frm試算表問い合わせ::typeListClicked(int index) {
    try {
        const int first = typeLists_[0]->listIndex();
        // A click in the first list copies its row to the second, giving a range of one type that
        // the user can then widen.
        if (index == 0 && first >= 0) typeLists_[1]->setListIndex(first);
        // Keeps the end from lying before the start. With row 2 chosen first, a click on row 1 in
        // the second list is moved back to row 2. With nothing chosen in the first list, first is
        // -1 and no correction happens.
        if (typeLists_[1]->listIndex() < first) typeLists_[1]->setListIndex(first);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

// ---- The condition check -------------------------------------------------------------------------------

bool frm試算表問い合わせ::sf条件チェック() {
    business_->試算表の結果について = 0;
    検索条件DataType& r = udt試算表条件;
    try {
        // The record is shared with the drill-downs, which write an account and a department into
        // it. Everything they may have set is cleared first, or the next trial balance would be
        // limited to the last row clicked.
        r.伝票番号From = r.伝票番号To = vb::Variant::null();
        r.部門リスト.assign(1, vb::Variant());
        r.部門From = r.部門To = vb::Variant::null();
        r.主科目From = r.主科目To = r.副科目From = r.副科目To = vb::Variant::null();
        r.主副コードFrom = r.主副コードTo = vb::Variant::null();
        r.金額From = r.金額To = vb::Variant::null();
        r.仕訳タイプ = r.仕訳タイプTo = 0;
        r.日付From = vb::CDate(dates_[0]->MyDate());
        r.日付To = vb::CDate(dates_[1]->MyDate());
        // Companies with 業者区分 2 get the value 3 whatever the option shows; the others get 1 or 2
        // from the option.
        r.税抜税込 = g会社.業者区分 == 2 ? int16_t(3) : options_[1]->Value();
        if (g会社.部門設定 == 1 && options_[4]->Value() == 2)
            set部門範囲(r, codes_[0]->code()->Text(), codes_[1]->code()->Text());
        // The department list is replaced only when a node with a number above 0 is selected.
        // Otherwise it keeps the single empty entry from the reset.
        if (g会社.部門設定 == 1 && options_[4]->Value() == 3 && tree_->選択ノード() &&
            C部門グループツリー::numberOf(tree_->選択ノード()) > 0)
            r.部門リスト = tree_->部門リスト();
        // Without journal types the typed dates are final and the check is done.
        if (checks_[2]->Value() != 1) return true;
        const int32_t first = selectedData(typeLists_[0]);
        if (first < 1) return false;
        const 仕訳タイプ期間 p = apply仕訳タイプ(int16_t(first), int16_t(selectedData(typeLists_[1])),
                                                 vb::toQDate(r.日付From), vb::toQDate(r.日付To));
        // The period worked out from the journal types is written back to the date fields and then
        // read from them again. The screen, the record and the period in the result window's
        // heading thus agree.
        dates_[0]->MyDate(p.from.toString(u"yyyy/MM/dd"_qs));
        dates_[1]->MyDate(p.to.toString(u"yyyy/MM/dd"_qs));
        r.日付From = vb::CDate(dates_[0]->MyDate());
        r.日付To = vb::CDate(dates_[1]->MyDate());
        r.仕訳タイプ = p.type;
        r.仕訳タイプTo = p.typeTo;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}
