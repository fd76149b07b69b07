/*
 * Runs the slip-search condition screen: it builds the controls in code, fills their lists from
 * the company settings and the shared collections, and keeps the operator's conditions from one
 * opening to the next. The controls sit in arrays whose fixed indexes are shared by the layout,
 * the event handlers and the tags, so an index cannot be changed in one place alone. The
 * constructor builds everything, formLoad creates the business object and sets defaults and
 * limits, and the first formActivate puts the saved values over those defaults. Closing is refused
 * while the journal list is shown; otherwise formUnload saves position and values.
 */
#include "client/journal/frm伝票検索.h"

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M経理定数_日付.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/PeriodDates.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/engine/CB伝票検索.h"
#include "client/journal/C進捗表示.h"
#include "client/journal/I仕訳伝票画面.h"
#include "client/journal/frm仕訳帳.h"
#include "client/slips/ui/C伝票印刷.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// In twips, like the other layout numbers. They are both the size set at load and the upper limit
// that formResize enforces.
constexpr int kWidth = 10170;
constexpr int kHeight = 9555;

void showExclamation(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// The QRect is just a carrier for left, top, width and height in twips; it is not a pixel
// rectangle. The frame belongs to its Qt parent.
forms::Frame* addFrame(QWidget* parent, const QString& name, const QString& title, QRect twips) {
    auto* frame = new forms::Frame(parent);
    frame->setName(name);
    frame->setTitle(title);
    placeTwips(frame, twips.x(), twips.y(), twips.width(), twips.height());
    return frame;
}

// Data of the condition lists, in the order shown.
struct Entry {
    const char16_t* text;
    int32_t data;
};

// Replaces the whole list, so a repeated call does not double the entries. The data is attached
// through the index addListItem returns, which keeps text and data together, and the list ends
// with a selection made rather than blank.
void fillList(forms::ComboBox* list, std::initializer_list<Entry> entries) {
    list->clearItems();
    for (const Entry& e : entries) list->setItemData(list->addListItem(QString::fromUtf16(e.text)), e.data);
    int16_t first = 0;
    sfSelectListItem(list, first);
}

}  // namespace

// slipPrint_ exists from construction on, so printing() can be asked at once. business_ and
// progress_ are created later, in formLoad, and must not be used before it.
frm伝票検索::frm伝票検索(QWidget* parent) : forms::Form(parent), slipPrint_(std::make_unique<C伝票印刷>()) {
    setName(QStringLiteral("frm伝票検索"));
    setCaption(QStringLiteral("伝票検索"));
    build();
}

// Defined here, where the includes make the types behind the owning pointers complete, as their
// deletion requires.
frm伝票検索::~frm伝票検索() = default;

QString frm伝票検索::statusText() const { return status_->text(); }
frm仕訳帳* frm伝票検索::journalList() const { return journalList_; }
bool frm伝票検索::printing() const { return slipPrint_->印刷中(); }
frm月選択からまで* frm伝票検索::monthPicker() const { return monthPicker_; }
frmプリンタの設定* frm伝票検索::printerDialog() const { return printerDialog_; }

// ---- Layout -------------------------------------------------------------------------------------------

void frm伝票検索::build() {
    auto* title = placeLabel(this, u"Label1"_qs, u"伝票検索"_qs, 240, 120, 2400, 400);
    QFont big = title->font();
    big.setPixelSize(20);
    title->setFont(big);
    // The order matters: buildButtons looks up Frame1, which buildConditions creates, and the tab
    // list further down reads pointers that all three builders have stored.
    buildConditions();
    buildCodeFields();
    updateSubAccountTabStops();
    buildButtons();
    status_ = placeLabel(this, u"StatusBar1"_qs, QString(), 0, kHeight - 780, 9000, 300);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    // The pick lists for department, main account, sub-account and summary, filled in
    // FormControlInit. They start hidden at the corner with just their size set. Being created
    // after the frames, they lie above them in Qt's stacking order. Unlike lists 0 to 4 they also
    // react to losing the focus.
    for (int i = 5; i <= 8; ++i) {
        auto* list = new forms::ComboBox(this, 2);
        list->setName(QStringLiteral("Combo1"));
        list->setIndex(int16_t(i));
        list->hide();
        placeTwips(list, 0, 0, i == 8 ? 4560 : 3000, 300);
        list->KeyDown.connect([this, i](int16_t& key, int16_t& shift) { comboKeyDown(i, key, shift); });
        list->LostFocus.connect([this, i] { pickListLostFocus(i); });
        combos_[i] = list;
    }
    // Tab positions follow the screen and not the array indexes: slip numbers 9 and 10 come before
    // the account fields, and option group 3 stands between summary code 6 and summary text 11.
    // The 30 entries get 0 to 29. Option groups 1, 2, 5 and 6, which FormControlInit hides, and
    // the pick lists 5 to 8 are left out.
    int16_t tab = 0;
    for (forms::Control* control : std::initializer_list<forms::Control*>{
             buttons_[0], combos_[0],  options_[0], dates_[0],   dates_[1],   buttons_[1],
             combos_[1],  combos_[2],  combos_[3],  combos_[4],  fields_[9],  fields_[10],
             fields_[0],  fields_[1],  fields_[2],  fields_[3],  fields_[4],  fields_[5],
             fields_[6],  options_[3], fields_[11], fields_[7],  fields_[8],  options_[4],
             buttons_[2], buttons_[3], buttons_[4], buttons_[5], buttons_[6], buttons_[7]})
        control->setTabIndex(tab++);
    applyTabOrder();
}

// Builds the left half of the conditions and the option groups below the right half. Control
// positions are relative to the frame passed as parent, so moving a frame moves its contents with
// it.
void frm伝票検索::buildConditions() {
    auto* left = addFrame(this, u"Frame期間"_qs, QString(), {120, 600, 4200, 5160});
    const auto addCombo = [this](QWidget* parent, int index, int l, int t, int w) {
        auto* list = new forms::ComboBox(parent, 2);
        list->setName(QStringLiteral("Combo1"));
        list->setIndex(int16_t(index));
        placeTwips(list, l, t, w, 300);
        list->KeyDown.connect(
            [this, index](int16_t& key, int16_t& shift) { comboKeyDown(index, key, shift); });
        combos_[index] = list;
    };
    // step is the distance from one option to the next, and the label gets step - 300. For 日付の書式
    // with step 1200, the two options lie at 120 and 1320 with labels 900 wide. The options sit
    // lower when the group has a caption, to leave room for it.
    const auto addOption = [this](QWidget* parent, int index, const QString& caption,
                                  std::initializer_list<const char16_t*> texts, QRect twips, int step) {
        auto* group = new ravisco::ControlSPOption(parent);
        group->setName(QStringLiteral("ControlSPOption1"));
        group->setIndex(int16_t(index));
        forms::PropertyBag bag;
        bag.write(QStringLiteral("Caption"), caption);
        int n = 1;
        for (const char16_t* text : texts) {
            bag.write(QStringLiteral("OP%1Caption").arg(n), QString::fromUtf16(text));
            bag.write(QStringLiteral("OP%1Top").arg(n), int16_t(caption.isEmpty() ? 60 : 240));
            bag.write(QStringLiteral("OP%1Left").arg(n), int16_t(120 + step * (n - 1)));
            bag.write(QStringLiteral("OP%1LabelWidth").arg(n), int16_t(step - 300));
            ++n;
        }
        // n carries on from the loop above: with two texts, options 3 up to kOptions are blanked
        // and hidden, so each option has its caption and visibility stated in the bag.
        for (; n <= ravisco::ControlSPOption::kOptions; ++n) {
            bag.write(QStringLiteral("OP%1Caption").arg(n), QString());
            bag.write(QStringLiteral("OP%1Visible").arg(n), false);
        }
        group->ReadProperties(bag);
        placeTwips(group, twips.x(), twips.y(), twips.width(), twips.height());
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        options_[index] = group;
    };
    placeLabel(left, u"Label17"_qs, u"伝票選択"_qs, 120, 300, 1100);
    addCombo(left, 0, 1320, 260, 2640);
    addOption(left, 0, u"日付の書式"_qs, {u"西暦", u"和暦"}, {120, 660, 3960, 560}, 1200);
    // Switching between the two calendars redraws both date boxes at once. FormControlInit and
    // formActivate call the same method directly and so do not depend on this event.
    options_[0]->Change.connect([this] { applyDateFormat(); });
    auto* period = addFrame(left, u"Frame1"_qs, u"対象期間"_qs, {120, 1320, 3960, 2000});
    for (int i = 0; i < 2; ++i) {
        auto* d = newPeriodDate(period, int16_t(i));
        placeTwips(d, 120, 300 + 420 * i, 3360, 360);
        d->Out.connect([this, i, d](int16_t& key, int16_t&) {
            // From the first date, key code 38 goes straight to the date format group, which
            // stands just above this frame. Other keys, and all keys of the second date, take the
            // general cursor movement.
            if (i == 0 && key == 38)
                sfFocus(options_[0]);
            else
                CursorIdou(*this, d, key);
        });
        refuseOutsidePeriod(d);
        dates_[i] = d;
    }
    placeLabel(period, u"Label2"_qs, u"～"_qs, 2880, 340, 240);
    placeLabel(period, u"Label3"_qs, u"仕訳タイプ選択"_qs, 120, 1620, 1400);
    addCombo(period, 1, 1560, 1580, 2280);
    auto* kinds = addFrame(left, u"Frame7"_qs, QString(), {120, 3380, 3960, 1200});
    placeLabel(kinds, u"Label税区分"_qs, u"税区分"_qs, 120, 200, 1100);
    addCombo(kinds, 2, 1320, 160, 2520);
    placeLabel(kinds, u"Label4"_qs, u"付箋選択"_qs, 120, 540, 1100);
    addCombo(kinds, 3, 1320, 500, 2520);
    placeLabel(kinds, u"Label16"_qs, u"事業区分"_qs, 120, 880, 1100);
    addCombo(kinds, 4, 1320, 840, 2520);
    addOption(left, 1, u"税処理"_qs, {u"税抜", u"税込"}, {120, 4600, 1900, 500}, 800);
    addOption(left, 2, u"表示順"_qs, {u"日付", u"伝票番号"}, {2100, 4600, 1980, 500}, 900);
    // Index 3 is skipped here because buildCodeFields creates that group inside the summary frame.
    addOption(this, 4, u"条件のかけ方"_qs, {u"貸借とも", u"借方のみ", u"貸方のみ"}, {4440, 4860, 5520, 560},
              1500);
    addOption(this, 5, u"確定・予定"_qs, {u"全て", u"確定", u"予定"}, {4440, 5460, 2700, 560}, 800);
    addOption(this, 6, u"登録・削除"_qs, {u"登録してある伝票", u"削除された伝票"}, {7200, 5460, 2760, 560},
              1300);
}

// Creates the entry boxes and the read-only names beside the codes. In fields_, 0 and 1 are
// department from and to, 2 and 3 main account, 4 and 5 sub-account, 6 the summary code, 7 and 8
// the amounts, 9 and 10 the slip numbers, 11 the summary text. names_ uses the same indexes 0 to
// 5.
void frm伝票検索::buildCodeFields() {
    // ZeroToNull and Min belong to the design: the box takes them only when it is created.
    const auto makeField = [this](QWidget* parent, int index, int32_t type, int16_t alignment, QRect twips,
                                  bool zeroToNull = false, const QString& min = QString()) {
        auto* box = lumeno::SuperTB::fromDesign(parent, {{QStringLiteral("FieldType"), type},
                                                         {QStringLiteral("Caption"), QString()},
                                                         {QStringLiteral("CaptionWidth"), int16_t(0)},
                                                         {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                                                         {QStringLiteral("Alignment"), int32_t(alignment)},
                                                         {QStringLiteral("ZeroToNull"), zeroToNull},
                                                         {QStringLiteral("Min"), min}});
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(index));
        box->ChangeColorOk(true);
        // Blanked before the handlers below are connected, so this first assignment cannot reach
        // fieldChanged while the screen is still being built.
        box->Text(QString());
        placeTwips(box, twips.x(), twips.y(), twips.width(), twips.height());
        box->Change.connect([this, index] { fieldChanged(index); });
        box->GotFocus.connect([this, index] { fieldGotFocus(index); });
        box->KeyDown.connect([this, index](int16_t& key, int16_t&) { fieldKeyDown(index, key); });
        box->Out.connect([this, index](int16_t& key, int16_t&) { fieldOut(index, key); });
        fields_[index] = box;
        return box;
    };
    auto* numbers = addFrame(this, u"Frame5"_qs, QString(), {4440, 600, 5520, 600});
    placeLabel(numbers, u"Label9"_qs, u"伝票番号"_qs, 120, 240, 900);
    // The offset counts from the first index of the pair: box 9 is at 1080 and box 10 at 1080 +
    // 1800 = 2880. The amounts further down are placed the same way from index 7.
    for (int i : {9, 10})
        makeField(numbers, i, lumeno::数値, 1, {1080 + 1800 * (i - 9), 200, 1500, 300}, true, u"1"_qs);
    placeLabel(numbers, u"Label10"_qs, u"～"_qs, 2610, 220, 220);
    frame2_ = addFrame(this, u"Frame2"_qs, QString(), {4440, 1260, 5520, 1500});
    const char16_t* rows[3] = {u"部門", u"主科目", u"副科目"};
    for (int r = 0; r < 3; ++r) {
        const int top = 200 + 420 * r;
        auto* caption = placeLabel(frame2_, QStringLiteral("Label%1").arg(5 + r), QString::fromUtf16(rows[r]),
                                   120, top + 20, 700);
        auto* tilde =
            placeLabel(frame2_, QStringLiteral("Label%1").arg(12 + r), u"～"_qs, 2660, top + 20, 220);
        // Kept for the department row alone, because FormControlInit hides that row when the
        // company has no departments.
        if (r == 0) departmentLabels_ = {caption, tilde};
        for (int side = 0; side < 2; ++side) {
            // Even indexes are the from side, odd ones the to side: the main account row (r = 1)
            // gets 2 and 3. The name box takes the same index as its code box.
            const int index = 2 * r + side;
            makeField(frame2_, index, lumeno::数値, 1, {820 + 2060 * side, top, 700, 300}, true);
            auto* name = new forms::TextBox(frame2_);
            name->setName(QStringLiteral("Text1"));
            name->setIndex(int16_t(index));
            name->setReadOnly(true);
            // Together with read-only this makes the box pure display: neither Tab nor a mouse
            // click can put the focus there.
            name->setFocusPolicy(Qt::NoFocus);
            placeTwips(name, 1540 + 2060 * side, top, 1100, 300);
            names_[index] = name;
        }
    }
    frame3_ = addFrame(this, u"Frame3"_qs, QString(), {4440, 2820, 5520, 1140});
    placeLabel(frame3_, u"Label8"_qs, u"摘要"_qs, 120, 240, 700);
    // The summary code and text leave ZeroToNull off and have no minimum, unlike the number and
    // amount boxes.
    makeField(frame3_, 6, lumeno::数値, 0, {820, 200, 900, 300});
    makeField(frame3_, 11, lumeno::文字, 0, {820, 640, 4560, 300});
    {
        // Built by hand rather than with the helper of buildConditions, which is local to that
        // method. This group has no caption, so its options can sit higher, and every option up to
        // kOptions gets a full set of properties, with those after the second invisible.
        auto* group = new ravisco::ControlSPOption(frame3_);
        group->setName(QStringLiteral("ControlSPOption1"));
        group->setIndex(3);
        forms::PropertyBag bag;
        bag.write(QStringLiteral("Caption"), QString());
        const char16_t* texts[2] = {u"含む", u"完全一致"};
        for (int n = 1; n <= ravisco::ControlSPOption::kOptions; ++n) {
            bag.write(QStringLiteral("OP%1Caption").arg(n),
                      n <= 2 ? QString::fromUtf16(texts[n - 1]) : QString());
            bag.write(QStringLiteral("OP%1Visible").arg(n), n <= 2);
            bag.write(QStringLiteral("OP%1Top").arg(n), int16_t(60));
            bag.write(QStringLiteral("OP%1Left").arg(n), int16_t(120 + 1000 * (n - 1)));
            bag.write(QStringLiteral("OP%1LabelWidth").arg(n), int16_t(900));
        }
        group->ReadProperties(bag);
        placeTwips(group, 1860, 160, 2600, 380);
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        options_[3] = group;
    }
    auto* amounts = addFrame(this, u"Frame4"_qs, QString(), {4440, 4020, 5520, 600});
    placeLabel(amounts, u"Label9"_qs, u"金額"_qs, 120, 240, 700);
    // The type given here is provisional; FormControlInit sets it again according to gドル表示.
    for (int i : {7, 8})
        makeField(amounts, i, lumeno::カンマ付数値, 1, {820 + 2400 * (i - 7), 200, 2000, 300}, true, u"0"_qs);
    placeLabel(amounts, u"Label11"_qs, u"～"_qs, 2920, 220, 220);
}

void frm伝票検索::buildButtons() {
    buttons_[0] = new garvent::ControlCmdButton(this);
    buttons_[0]->Caption(QStringLiteral("検索条件の初期化"));
    placeTwips(buttons_[0], 7680, 120, 2280, 420);
    // The month button lies inside the period frame, which is nested in Frame期間; findChild
    // searches through all levels. The lookup depends on the name given in buildConditions, and a
    // renamed frame would leave the button without a parent.
    buttons_[1] = new garvent::ControlCmdButton(findChild<forms::Frame*>(u"Frame1"_qs));
    buttons_[1]->Caption(QStringLiteral("月選択"));
    placeTwips(buttons_[1], 2700, 1140, 1140, 360);
    auto* frame = addFrame(this, u"Frameボタン"_qs, QString(), {120, 6120, 9840, 700});
    const char16_t* captions[6] = {u"伝票表示", u"仕訳表示",       u"伝票プレビュー",
                                   u"伝票印刷", u"伝票印刷　設定", u"閉じる"};
    // The captions start at button 2, hence i - 2 for both text and position: button 4 shows
    // 伝票プレビュー at 120 + 1600 * 2 = 3320.
    for (int i = 2; i < 8; ++i) {
        buttons_[i] = new garvent::ControlCmdButton(frame);
        buttons_[i]->Caption(QString::fromUtf16(captions[i - 2]));
        placeTwips(buttons_[i], 120 + 1600 * (i - 2), 160, 1500, 440);
    }
    // Name, index and handlers are given to all eight in one place. The index passed to clicked is
    // the array position, so reordering the captions above also changes what each button has to
    // do.
    for (int i = 0; i < 8; ++i) {
        auto* button = buttons_[i];
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Click.connect([this, i] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
    }
    // 伝票印刷 prints through the preview only.
    buttons_[k伝票印刷]->Enabled(false);
}

QString frm伝票検索::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        // Each tag starts with a position number, followed for a condition by its CTLName and a DT
        // type. From and to pairs of codes and amounts share the leading digits and end in 8 and
        // 9, as in 38 and 39 for the department. Command buttons carry just the number, as does
        // the summary code field 6. The summary text, field 11, has a name and type but no number.
        // A control that is moved needs its number adjusted.
        const std::pair<forms::Control*, const char16_t*> tags[] = {
            {combos_[0], u"21;CTLName伝票選択;DTint;"},
            {options_[0], u"31;CTLName日付の書式;DTint;"},
            {dates_[0], u"41;CTLName日付から;DTdate;"},
            {dates_[1], u"51;CTLName日付まで;DTdate;"},
            {combos_[1], u"71;CTLName仕訳タイプ選択;DTint;"},
            {combos_[2], u"81;CTLName税区分;DTint;"},
            {combos_[3], u"91;CTLName付箋選択;DTint;"},
            {combos_[4], u"101;CTLName事業区分;DTint;"},
            {options_[1], u"111;CTLName税処理;DTint;"},
            {options_[2], u"121;CTLName表示順;DTint;"},
            {fields_[9], u"28;CTLName伝票番号から;DTint;"},
            {fields_[10], u"29;CTLName伝票番号まで;DTint;"},
            {fields_[0], u"38;CTLName部門から;DTint;"},
            {fields_[1], u"39;CTLName部門まで;DTint;"},
            {fields_[2], u"48;CTLName主科目から;DTint;"},
            {fields_[3], u"49;CTLName主科目まで;DTint;"},
            {fields_[4], u"58;CTLName副科目から;DTint;"},
            {fields_[5], u"59;CTLName副科目まで;DTint;"},
            {fields_[6], u"68;"},
            {fields_[11], u";CTLName摘要文;DTstr;"},
            {options_[3], u"78;CTLName摘要;DTint;"},
            {fields_[7], u"88;CTLName金額から;DTint;"},
            {fields_[8], u"89;CTLName金額まで;DTint;"},
            {options_[4], u"98;CTLName条件のかけ方;DTint;"},
            {options_[5], u"108;CTLName仕確定予定;DTint;"},
            {options_[6], u"118;CTLName登録削除;DTint;"},
            {buttons_[0], u"11"},
            {buttons_[1], u"61"},
            // The command buttons form the bottom row, so the arrow keys reach them.
            {buttons_[2], u"131"},
            {buttons_[3], u"132"},
            {buttons_[4], u"133"},
            {buttons_[5], u"134"},
            {buttons_[6], u"135"},
            {buttons_[7], u"136"}};
        for (const auto& [control, tag] : tags) control->setTag(QString::fromUtf16(tag));
        return QString();
    });
}

// ---- Load, activation, size, closing ------------------------------------------------------------------

void frm伝票検索::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(kHeight);
        setWidth(kWidth);
        // A failure to restore the window position is reported, but loading continues.
        if (const QString r = sfSetForm位置(this); !r.isEmpty())
            showExclamation(r + QStringLiteral(" | Form_Load Business.sfSetDBPathの呼び出しでエラー"));
        business_ = std::make_unique<CB伝票検索>();
        progress_ = std::make_unique<C進捗表示>();
        // The business object receives a plain pointer; progress_ stays the owner and has to exist
        // as long as the business object may report progress.
        business_->setProgressBar(progress_.get());
        sfSetTag();
        const QString r = business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
        // The lists and defaults are set up once the database path is accepted. After a failure
        // the message is shown and the screen stays open with its condition lists unfilled.
        if (r.isEmpty())
            FormControlInit();
        else
            showExclamation(r + QStringLiteral(" | Form_Load Business.sfSetDBPath"));
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    // Placed after the catch, so the pointer is restored on the failure path as well.
    forms::setMousePointer(forms::pointer::Default);
}

void frm伝票検索::FormControlInit() {
    try {
        // The company setting 1 selects the first option, 西暦; any other value selects 和暦.
        options_[0]->Value(g会社.日付の書式 == 1 ? 1 : 2);
        applyDateFormat();
        options_[0]->BorderStyleDisappear();
        for (auto* d : dates_) {
            // Both boxes get the fiscal year as their limits before they receive a date. The
            // default range is then the whole year, from its first day to its last.
            d->Min(vb::CStr(g会社.会計期間開始日));
            d->Max(vb::CStr(g会社.会計期間終了日));
        }
        dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
        dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
        fillList(combos_[0], {{u"考慮しない", 0}, {u"入金伝票", 1}, {u"出金伝票", 2}, {u"振替伝票", 3}});
        // The data, not the number in the text, identifies the entry: "2 期中仕訳" carries 8 and "4
        // 決算仕訳" carries 7. The interim closing entry appears only for companies that use one, and
        // the other entries keep their data either way.
        if (g会社.中間決算 == 1)
            fillList(combos_[1], {{u"考慮しない", 0},
                                  {u"1 期首仕訳", 1},
                                  {u"2 期中仕訳", 8},
                                  {u"3 中間決算仕訳", 4},
                                  {u"4 決算仕訳", 7}});
        else
            fillList(combos_[1],
                     {{u"考慮しない", 0}, {u"1 期首仕訳", 1}, {u"2 期中仕訳", 8}, {u"4 決算仕訳", 7}});
        // Puts the neutral entry first and selects it; the tax categories are then appended, with
        // element 2 of each record as text and element 0 as data.
        fillList(combos_[2], {{u"考慮しない", 0}});
        for (const vb::Variant& e : *gCol税区分)
            combos_[2]->setItemData(combos_[2]->addListItem(vb::CStr(e(2))), vb::CLng(e(0)));
        const auto fillFrom = [](forms::ComboBox* list, const vb::CollectionPtr& collection, int text,
                                 int data) {
            // text and data are element positions within a record and differ by collection: main
            // accounts show element 3 and carry 1, sub-accounts show 5 and carry 4. No neutral
            // entry is added, unlike the condition lists.
            list->clearItems();
            for (const vb::Variant& e : *collection)
                list->setItemData(list->addListItem(vb::CStr(e(text))), vb::CLng(e(data)));
            int16_t first = 0;
            sfSelectListItem(list, first);
        };
        const bool departments = g会社.部門設定 == 1;
        // Without departments the pick list stays unfilled and the labels, boxes and names of that
        // row are hidden. The account rows below keep their places.
        if (departments) {
            fillFrom(combos_[5], gCol部門, 3, 0);
        } else {
            for (QWidget* w : std::initializer_list<QWidget*>{departmentLabels_[0], departmentLabels_[1],
                                                              fields_[0], fields_[1], names_[0], names_[1]})
                w->hide();
        }
        fillFrom(combos_[6], gCol主科目, 3, 1);
        fillFrom(combos_[7], gCol副科目, 5, 4);
        fillFrom(combos_[8], gCol摘要, 1, 0);
        fillList(combos_[3], {{u"考慮しない", 0}, {u"赤", 1}, {u"青", 2}, {u"赤と青", 3}});
        // Here the neutral entry has data 1, not 0 as in the other condition lists, and the real
        // kinds start at 2. Code that tests for "no condition" has to allow for this.
        fillList(combos_[4], {{u"考慮しない", 1},
                              {u"卸売業", 2},
                              {u"小売業", 3},
                              {u"製造業等", 4},
                              {u"その他", 5},
                              {u"サービス業等", 6}});
        // These controls are hidden but still exist and are filled, so loops over the arrays meet
        // no null pointer and the lists keep their first entry.
        for (QWidget* w :
             std::initializer_list<QWidget*>{findChild<forms::Label*>(u"Label税区分"_qs), combos_[2],
                                             findChild<forms::Label*>(u"Label16"_qs), combos_[4], options_[1],
                                             options_[2], options_[5], options_[6]})
            w->hide();
        // With gドル表示 set, the amounts take a comma-grouped floating-point type instead of the
        // whole-number one. Both ends of the range must have the same type.
        const int32_t amountType = gドル表示 ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値;
        fields_[7]->FieldType(amountType);
        fields_[8]->FieldType(amountType);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral("  in  FormControlInit"), forms::mb::OKOnly);
    }
}

void frm伝票検索::applyDateFormat() {
    // Option 1 (西暦) becomes Reki 0 and option 2 (和暦) becomes 1, for both dates together so that
    // the range reads in one calendar.
    const int32_t reki = options_[0]->Value() == 1 ? 0 : 1;
    for (auto* d : dates_) d->Reki(reki);
}

void frm伝票検索::hideOptionBorders() {
    for (auto* group : options_)
        if (group->isVisibleTo(this)) group->BorderStyleDisappear();
}

void frm伝票検索::formActivate() {
    // Restoring happens at the first activation alone. Without this test, coming back from another
    // window would overwrite what the operator has typed since.
    if (activated_) return;
    sfSetForm値(this);
    // The saved values may have changed the date format option, so the calendar is applied to the
    // dates again.
    applyDateFormat();
    hideOptionBorders();
    // Saved dates may come from another fiscal year than the one now open, so both are checked
    // against the period after the restore and not before it.
    sf日付を会計期間内に(dates_[0]);
    sf日付を会計期間内に(dates_[1]);
    sfFocus(buttons_[0]);
    activated_ = true;
}

void frm伝票検索::formResize() {
    // The screen can be made smaller but not larger than its design. At exactly the limit neither
    // size is set again, so the resize caused by this correction does not lead to another.
    if (heightTwips() > kHeight) setHeight(kHeight);
    if (widthTwips() > kWidth) setWidth(kWidth);
    // QWidget::height() gives the inner height in pixels without the window frame, so it is
    // converted to twips before the status line, 300 high, is put on the bottom edge.
    const int inner = forms::pixelsToTwips(QWidget::height());
    placeTwips(status_, 0, inner - 300, 9000, 300);
}

void frm伝票検索::queryUnload(int16_t& cancel, int16_t) {
    // The journal list is opened from this screen, so closing is refused with a message until the
    // list is gone. A nonzero cancel is what stops the unload.
    if (!journalListShown_) return;
    forms::msgBox(QStringLiteral("仕訳帳表示中"), forms::mb::OKOnly);
    cancel = 1;
}

void frm伝票検索::formUnload(int16_t&) {
    // Position and values are saved independently: a failure of the first is shown and the second
    // is still tried. Neither failure stops the screen from closing, since cancel is left
    // untouched.
    if (const QString r =
            sfSaveForm位置(QStringLiteral("伝票検索"), top(), left(), heightTwips(), widthTwips());
        !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    // Just drops the reference; the list form itself is not deleted here.
    journalList_ = nullptr;
}
