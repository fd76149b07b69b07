/*
 * Builds the ledger inquiry screen and translates between its controls and a 検索条件DataType record.
 * The constructor creates the controls on two tabs, formLoad fills lists and defaults, and the
 * first activation lays the remembered values over them. Later handlers reach controls by fixed
 * index through shared arrays such as fields_, names_, lists_ and options_, so an index must mean
 * the same control everywhere. sf条件チェック reads the controls into a record, and sf条件復元 puts the
 * basic conditions of a record back on the screen. Most scope decisions depend on option group 10
 * together with g会社.部門設定.
 */
#include "client/reports/frm帳面問い合わせ.h"

#include <QProgressBar>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/PeriodDates.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/journal/C進捗表示.h"
#include "client/journal/frm仕訳帳.h"
#include "client/reports/C科目コード欄.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/LedgerScreenParts.h"
#include "client/reports/frm副科目集計表.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Sizes are in twips. formResize puts the window back to exactly these values, so the layout
// positions can be fixed numbers.
constexpr int kWidth = 12900;
constexpr int kHeight = 9165;
constexpr int16_t kTab = 9;
constexpr int16_t kF1 = 112;
constexpr int16_t kF12 = 123;

// The QPointer turns null by itself when the form is deleted, so a destroyed screen cannot be
// reached through it. The constructor registers the form here and formUnload clears the entry.
QPointer<frm帳面問い合わせ>& instance() {
    static QPointer<frm帳面問い合わせ> screen;
    return screen;
}

void showExclamation(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// With nothing selected the result is 0, which is also the item data of 考慮しない in combos 3, 9, 10
// and 11. Combo 12 is different: its 考慮しない carries 1.
int32_t selectedData(const forms::ComboBox* box) {
    const int i = box->listIndex();
    return i < 0 ? 0 : box->itemData(i);
}

// The counter-range rule of the condition record: one side alone stands for both, and the pair is
// ordered by the numbers of the codes.
void setRange(vb::Variant& from, vb::Variant& to, const QString& fromText, const QString& toText) {
    // Two empty sides leave the pair untouched, so it keeps the Null that sf条件チェック put there
    // beforehand.
    if (fromText.isEmpty() && toText.isEmpty()) return;
    // With from empty and to "30", both become "30" and the range covers that one code.
    from = fromText.isEmpty() ? toText : fromText;
    to = toText.isEmpty() ? fromText : toText;
    // The comparison is numeric: "20" and "5" are swapped to 5 through 20, while a text comparison
    // would leave them as they are. The codes themselves stay text.
    if (vb::Val(vb::CStr(to)) < vb::Val(vb::CStr(from))) std::swap(from, to);
}

// A department given in the 部門 scope narrows the account lists and look-ups to its accounts.
bool perDepartment(const QString& department, int16_t target) {
    // Target 2 is the second choice of option group 10, 部門. All three conditions must hold, or the
    // account lists are not narrowed.
    return !department.isEmpty() && target == 2 && g会社.部門設定 == 1;
}

}  // namespace

// Null when no screen is registered, so callers have to test the result.
frm帳面問い合わせ* gfrm帳面問い合わせ() { return instance(); }

// One screen exists at a time: a loaded one is shown again, and a new one is made only when none
// is registered or the registered one is not loaded. The new form enters itself in instance() from
// its constructor and is destroyed on unload.
void open帳面問い合わせ() {
    frm帳面問い合わせ* screen = instance();
    if (!screen || !screen->isLoaded()) {
        screen = new frm帳面問い合わせ;
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
    }
    screen->showForm();
}

C条件履歴<検索条件DataType>& g帳面条件履歴() {
    // Being static, the history outlives the form: conditions from earlier runs are still there
    // after the screen is closed and opened again in the same session.
    static C条件履歴<検索条件DataType> history;
    return history;
}

frm帳面問い合わせ::frm帳面問い合わせ(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm帳面問い合わせ"));
    setCaption(QStringLiteral("帳面問い合わせ"));
    setKeyPreview(true);
    // Registration comes before build(), so code running during construction already finds this
    // form through gfrm帳面問い合わせ().
    instance() = this;
    build();
}

frm帳面問い合わせ::~frm帳面問い合わせ() = default;

frm仕訳帳* frm帳面問い合わせ::ledger() const { return ledger_; }
frm副科目集計表* frm帳面問い合わせ::summary() const { return summary_; }

// ---- Layout -------------------------------------------------------------------------------------------

void frm帳面問い合わせ::build() {
    auto* title = placeLabel(this, u"Label21"_qs, u"帳面問い合わせ"_qs, {120, 60, 4000, 420});
    QFont big = title->font();
    big.setPixelSize(20);
    title->setFont(big);
    tabs_ = new forms::SSTab(this);
    tabs_->setName(QStringLiteral("SSTab1"));
    placeTwips(tabs_, 120, 540, 12540, 8100);
    auto* basic = new QWidget;
    auto* detail = new QWidget;
    tabs_->addTab(basic, QStringLiteral("&1基本条件"));
    tabs_->addTab(detail, QStringLiteral("&2詳細条件"));
    buildBasic(basic);
    buildDetail(detail);
    buildButtons(basic);
    // Connected only after all three build steps, because sfSetTag touches controls from both tabs
    // and would meet null pointers earlier.
    tabs_->Click.connect([this] { sfSetTag(); });
    // Each slot of buttons_ must be filled by now, by buildBasic, buildDetail or buildButtons. A
    // new button constant without a button would be dereferenced here as a null pointer.
    for (int i = 0; i < kButtons; ++i) {
        buttons_[size_t(i)]->setName(QStringLiteral("ControlCmdButton1"));
        buttons_[size_t(i)]->setIndex(int16_t(i));
        // The position in the array is the command number that clicked() receives, so the click
        // and the function keys in formKeyDown share one path.
        buttons_[size_t(i)]->Click.connect([this, i] { clicked(i); });
        auto* b = buttons_[size_t(i)];
        b->KeyDown.connect([this, b](int16_t& key, int16_t&) { CursorIdou(*this, b, key); });
    }
}

// Creates one input field, wires its events and stores it in fields_[index]. The index is captured
// by the handlers, so they work on the number and not on the pointer. Codes made by department_
// and account_ do not come through here and are wired in buildBasic.
lumeno::SuperTB* frm帳面問い合わせ::addField(QWidget* parent, int index, QRect twips, int type) {
    auto* f = lumeno::SuperTB::fromDesign(parent, {{QStringLiteral("FieldType"), int32_t(type)},
                                                   {QStringLiteral("Caption"), QString()},
                                                   {QStringLiteral("CaptionWidth"), int16_t(0)},
                                                   {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                                                   {QStringLiteral("Alignment"), int32_t(1)}});
    f->setName(QStringLiteral("SuperTB1"));
    f->setIndex(int16_t(index));
    f->ChangeColorOk(true);
    // The text is cleared before Change is connected, so building the screen does not run
    // fieldChanged.
    f->Text(QString());
    placeTwips(f, twips.x(), twips.y(), twips.width(), twips.height());
    f->Change.connect([this, index] { fieldChanged(index); });
    f->Out.connect([this, index](int16_t& key, int16_t&) { fieldOut(index, key); });
    // Fields 6 to 11 are the counter codes, three from sides followed by three to sides. Only
    // these get the extra step when focus leaves them.
    if (index >= 6 && index <= 11) f->LostFocus.connect([this, index] { counterLeft(index); });
    f->KeyDown.connect([this, index](int16_t& key, int16_t&) { fieldKeyDown(index, key); });
    fields_[size_t(index)] = f;
    return f;
}

// Lays out the basic tab. The index handed to addOption and addCheck is the slot in options_ or
// checks_, not the order on the page, and the rest of the class relies on these numbers.
void frm帳面問い合わせ::buildBasic(QWidget* page) {
    const auto addOption = [this](QWidget* parent, int index, const QString& caption,
                                  std::initializer_list<const char16_t*> texts, QRect twips, int step) {
        auto* group = newLedgerOptionGroup(parent, index, caption, texts, twips, step, false);
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        options_[size_t(index)] = group;
    };
    addOption(page, 0, u"日付の書式"_qs, {u"西暦", u"和暦"}, {120, 120, 2700, 540}, 1100);
    addOption(page, 2, u"相手科目個別表示"_qs, {u"する", u"しない"}, {2940, 120, 2700, 540}, 1100);
    addOption(page, 1, u"税処理"_qs, {u"税抜", u"税込"}, {120, 2280, 2700, 540}, 1100);
    // Values count from 1 in the order of the captions: 1 is 全社, 2 is 部門 and 3 is グループ.
    // targetChanged and the condition record test these numbers, so the captions must keep their
    // order.
    addOption(page, 10, u"集計対象"_qs, {u"全社", u"部門", u"グループ"}, {6120, 120, 6180, 540}, 1500);
    options_[0]->Change.connect([this] { dateFormatChanged(); });
    options_[10]->Change.connect([this] { targetChanged(); });

    auto* period = newLedgerFrame(page, u"Frame3"_qs, u"対象期間"_qs, {120, 720, 5760, 1500});
    for (int i = 0; i < 2; ++i) {
        auto* d = newPeriodDate(period, int16_t(i));
        // The from date sits at 120 and the to date at 120 + 2640 = 2760, leaving 240 twips
        // between them for the ～ label.
        placeTwips(d, 120 + 2640 * i, 280, 2400, 360);
        d->Out.connect([this, d](int16_t& key, int16_t&) { CursorIdou(*this, d, key); });
        refuseOutsidePeriod(d);
        dates_[size_t(i)] = d;
    }
    placeLabel(period, u"Label2"_qs, u"～"_qs, {2520, 320, 240, 255});
    buttons_[k月選択] = new garvent::ControlCmdButton(period);
    buttons_[k月選択]->Caption(QStringLiteral("月選択"));
    placeTwips(buttons_[k月選択], 120, 720, 1380, 360);
    const auto addCheck = [this](QWidget* parent, int index, const QString& caption, QRect twips) {
        auto* check = new fennick::ControlSPCheck(parent);
        check->InitProperties();
        check->setName(QStringLiteral("ControlSPCheck1"));
        check->setIndex(int16_t(index));
        check->Caption(caption);
        // 300 twips of the width are kept for the box. A 2600 wide check gets a 2300 caption, and
        // a 300 wide one gets none; the lower bound stops narrow checks from going negative.
        check->CaptionWidth(int16_t(std::max(0, twips.width() - 300)));
        placeTwips(check, twips.x(), twips.y(), twips.width(), twips.height());
        check->Out.connect([this, check](int16_t& key) { CursorIdou(*this, check, key); });
        checks_[size_t(index)] = check;
    };
    addCheck(period, 0, u"詳細条件を有効にする"_qs, {1680, 780, 2600, 255});
    noBalance_ = placeLabel(period, u"Label残高は計算されません"_qs, u"残高は計算されません。"_qs,
                            {1980, 1100, 3000, 255});
    checks_[0]->Change.connect([this] { detailChanged(); });

    auto* aggregate = newLedgerFrame(page, u"Frame5"_qs, u"集計オプション"_qs, {2940, 2280, 2940, 600});
    addCheck(aggregate, 1, QString(), {120, 260, 300, 255});
    placeLabel(aggregate, u"Label19"_qs, u"先頭の"_qs, {480, 270, 700, 255});
    addField(aggregate, 3, {1200, 230, 500, 300}, lumeno::数値);
    placeLabel(aggregate, u"Label20"_qs, u"文字"_qs, {1760, 270, 600, 255});

    // Frame4: the scope and the account.
    auto* target = newLedgerFrame(page, u"Frame4"_qs, QString(), {6120, 720, 6180, 5880});
    // department_ supplies these controls, and the arrays only hold extra pointers to them, so
    // code that works by index can treat them like the other fields. The pointers must not be used
    // once department_'s controls are gone.
    department_ = std::make_unique<C部門コード欄>(*this, target, int16_t(0));
    fields_[0] = department_->code();
    names_[6] = department_->name();
    names_[6]->setIndex(6);
    lists_[2] = department_->list();
    lists_[2]->setIndex(2);
    department_->picker()->setIndex(5);
    placeTwips(department_->code(), 120, 240, 700, 300);
    placeTwips(department_->name(), 840, 240, 2100, 300);
    placeTwips(department_->list(), 120, 600, 2820, 1500);
    placeTwips(department_->picker(), 120, 240, 2820, 300);
    department_->code()->Change.connect([this] { fieldChanged(0); });
    // The tree takes the same area as the department code controls. targetChanged shows one set or
    // the other, or neither for the whole company.
    tree_ = std::make_unique<C部門グループツリー>(target, true);
    placeTwips(tree_->label(), 120, 240, 2820, 255);
    placeTwips(tree_->tree(), 120, 540, 2820, 1560);
    // account_ is created a few lines further down. The handler reads the member only when a node
    // is clicked, so the order of creation does no harm.
    tree_->tree()->NodeClick.connect([this](forms::TreeNode*) { account_->主科目ListDataSet(); });

    placeLabel(target, u"Label10"_qs, u"主科目"_qs, {3120, 0, 1000, 240});
    placeLabel(target, u"Label18"_qs, u"副科目"_qs, {3120, 2220, 1000, 240});
    // The callback is evaluated each time account_ asks, so the lists follow the current scope and
    // department without being told. An empty result means no narrowing, for instance when a
    // department code is still in the field but the scope is 全社.
    account_ =
        std::make_unique<C科目コード欄>(*this, target, C科目コード欄::Indexes{1, 2, 7, 8, 0, 1}, [this] {
            const QString department = fields_[0]->Text();
            return perDepartment(department, options_[10]->Value()) ? department : QString();
        });
    fields_[1] = account_->mainCode();
    fields_[2] = account_->subCode();
    names_[7] = account_->mainName();
    names_[8] = account_->subName();
    lists_[0] = account_->mainList();
    lists_[1] = account_->subList();
    const struct {
        int field;
        QRect box;
    } accounts[] = {{1, {3120, 240, 2940, 1860}}, {2, {3120, 2460, 2940, 1860}}};
    // Name and list slots are derived from the field number: field 1 uses names_[7] and lists_[0],
    // field 2 uses names_[8] and lists_[1]. Renumbering one array breaks this arithmetic.
    for (const auto& [field, box] : accounts) {
        placeTwips(fields_[size_t(field)], box.x(), box.y(), 700, 300);
        placeTwips(names_[size_t(field + 6)], box.x() + 720, box.y(), box.width() - 720, 300);
        placeTwips(lists_[size_t(field - 1)], box.x(), box.y() + 360, box.width(), box.height() - 360);
        fields_[size_t(field)]->KeyDown.connect(
            [this, field](int16_t& key, int16_t&) { fieldKeyDown(field, key); });
    }
    // The summary needs sub-accounts, so its button is enabled only while the sub-account list has
    // entries. sf条件チェック applies the same test for output kind 5.
    account_->主科目変更.connect([this] { buttons_[k集計表]->setEnabled(lists_[1]->listCount() > 0); });
    addCheck(target, 2, u"金額が0も表示"_qs, {120, 2460, 2820, 255});
    addCheck(target, 3, u"全主科目"_qs, {120, 2820, 2820, 255});
}

// Lays out the detail tab: selection combos, voucher and counter ranges, description, amounts, the
// hidden picker lists and its own button bar. Its conditions enter the record only while check 0
// on the basic tab is on.
void frm帳面問い合わせ::buildDetail(QWidget* page) {
    const auto addCombo = [this, page](int index, QRect twips) {
        auto* c = new forms::ComboBox(page, 2);
        c->setName(QStringLiteral("Combo1"));
        c->setIndex(int16_t(index));
        placeTwips(c, twips.x(), twips.y(), twips.width(), twips.height());
        c->KeyDown.connect([this, c](int16_t& key, int16_t&) {
            // Only Enter is passed on to move the cursor; other keys stay with the combo box for
            // choosing an entry.
            if (key == 13) CursorIdou(*this, c, key);
        });
        combos_[size_t(index)] = c;
    };
    placeLabel(page, u"Label3"_qs, u"仕訳タイプ選択"_qs, {120, 180, 1600, 255});
    addCombo(3, {1800, 120, 2400, 300});
    const std::pair<int, const char16_t*> kinds[] = {
        {9, u"伝票選択"}, {10, u"税区分"}, {11, u"付箋選択"}, {12, u"事業区分"}};
    int y = 600;
    // Rows are 420 apart, so these four combos stand at 600, 1020, 1440 and 1860.
    for (const auto& [index, caption] : kinds) {
        placeLabel(page, u"Label17"_qs, QString::fromUtf16(caption), {120, y + 60, 1600, 255});
        addCombo(index, {1800, y, 2400, 300});
        y += 420;
    }
    placeLabel(page, u"Label9"_qs, u"伝票番号"_qs, {120, 2460, 1600, 255});
    addField(page, 4, {1800, 2400, 1000, 300}, lumeno::数値);
    placeLabel(page, u"Label11"_qs, u"～"_qs, {2880, 2460, 240, 255});
    addField(page, 5, {3200, 2400, 1000, 300}, lumeno::数値);

    const std::pair<const char16_t*, int> counters[] = {
        {u"相手部門", 6}, {u"相手主科目", 7}, {u"相手副科目", 8}};
    y = 3000;
    for (const auto& [caption, from] : counters) {
        placeLabel(page, u"Label5"_qs, QString::fromUtf16(caption), {120, y + 60, 1600, 255});
        // The slots follow from the from index: 6 pairs with to field 9 and names 0 and 1, 7 with
        // 10 and names 2 and 3, 8 with 11 and names 4 and 5.
        const int to = from + 3;
        const int nameFrom = (from - 6) * 2;
        addField(page, from, {1800, y, 700, 300}, lumeno::数値);
        placeLabel(page, u"Label12"_qs, u"～"_qs, {5040, y + 60, 240, 255});
        addField(page, to, {5340, y, 700, 300}, lumeno::数値);
        for (int side = 0; side < 2; ++side) {
            auto* n = new forms::TextBox(page);
            n->setName(QStringLiteral("Text1"));
            n->setIndex(int16_t(nameFrom + side));
            // These boxes only display the name belonging to a code, so they are read-only and
            // cannot take the focus.
            n->setReadOnly(true);
            n->setFocusPolicy(Qt::NoFocus);
            placeTwips(n, 2520 + 3540 * side, y, 2460, 300);
            names_[size_t(nameFrom + side)] = n;
        }
        y += 420;
    }
    placeLabel(page, u"Label8"_qs, u"摘要"_qs, {120, 4380, 1600, 255});
    addField(page, 12, {1800, 4320, 700, 300}, lumeno::数値);
    addField(page, 13, {2520, 4320, 4200, 300}, lumeno::文字);
    fields_[13]->Alignment(0);
    auto* match = new ravisco::ControlSPOption(page);
    {
        forms::PropertyBag bag;
        bag.write(QStringLiteral("Caption"), QString());
        const char16_t* texts[2] = {u"含む", u"完全一致"};
        // The control has a fixed number of options, so all of them are written to the bag. The
        // first two get captions at 120 and 1320; those from the third on are empty and hidden.
        for (int n = 1; n <= ravisco::ControlSPOption::kOptions; ++n) {
            bag.write(QStringLiteral("OP%1Caption").arg(n),
                      n <= 2 ? QString::fromUtf16(texts[n - 1]) : QString());
            if (n > 2) bag.write(QStringLiteral("OP%1Visible").arg(n), false);
            bag.write(QStringLiteral("OP%1Top").arg(n), int16_t(60));
            bag.write(QStringLiteral("OP%1Left").arg(n), int16_t(120 + 1200 * (n - 1)));
            bag.write(QStringLiteral("OP%1LabelWidth").arg(n), int16_t(900));
        }
        match->ReadProperties(bag);
    }
    match->setName(QStringLiteral("ControlSPOption1"));
    match->setIndex(3);
    placeTwips(match, 6840, 4260, 2700, 420);
    match->Out.connect([this, match](int16_t& key) { CursorIdou(*this, match, key); });
    options_[3] = match;
    placeLabel(page, u"Label9"_qs, u"金額"_qs, {120, 4860, 1600, 255});
    addField(page, 14, {1800, 4800, 1600, 300}, lumeno::数値);
    placeLabel(page, u"Label15"_qs, u"～"_qs, {3480, 4860, 240, 255});
    addField(page, 15, {3780, 4800, 1600, 300}, lumeno::数値);
    for (int i : {14, 15}) {
        fields_[size_t(i)]->Alignment(1);
        fields_[size_t(i)]->FormatMask(QStringLiteral("#,##0"));
    }

    // The picker lists that Space lays over a code field.
    for (int index : {4, 6, 7, 8}) {
        auto* c = new forms::ComboBox(page, 2);
        c->setName(QStringLiteral("Combo1"));
        c->setIndex(int16_t(index));
        // Position 0, 0 is only a starting point, since the list stays hidden until it is needed
        // over a code field.
        placeTwips(c, 0, 0, index == 6 ? 2535 : 3855, 300);
        c->hide();
        c->KeyDown.connect([this, index, c](int16_t& key, int16_t&) {
            // While the drop-down is open, Enter belongs to it and confirms the entry. Once it is
            // closed, Enter is consumed here and finishes the picker through pickerLeft, the same
            // call that a loss of focus makes.
            if (key != 13 || c->view()->isVisible()) return;
            key = 0;
            pickerLeft(index);
        });
        c->LostFocus.connect([this, index] { pickerLeft(index); });
        combos_[size_t(index)] = c;
    }
    auto* frame = newLedgerFrame(page, u"Frame2"_qs, QString(), {120, 6600, 12180, 660});
    // Several commands have a second constant ending in 2, because the button on this tab is a
    // separate control in its own slot of buttons_.
    const std::pair<int, const char16_t*> bar[] = {
        {k表示, u"表示"},          {k印刷2, u"印刷"},         {k初期化, u"検索条件の初期化"},
        {k前の条件2, u"前の条件"}, {k次の条件2, u"次の条件"}, {k閉じる2, u"閉じる"}};
    int x = 120;
    for (const auto& [index, caption] : bar) {
        auto* b = new garvent::ControlCmdButton(frame);
        b->Caption(QString::fromUtf16(caption));
        placeTwips(b, x, 150, 1800, 420);
        buttons_[size_t(index)] = b;
        // Six buttons of 1800 at steps of 2000 end at 11920, inside the 12180 wide frame. A
        // seventh would not fit.
        x += 2000;
    }
}

void frm帳面問い合わせ::buildButtons(QWidget* page) {
    bar_ = new QProgressBar(page);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(false);
    placeTwips(bar_, 120, 6720, 12180, 180);
    // The wrapper drives bar_ and is given to business_ in formLoad. formUnload takes it away
    // again before the form and its bar disappear.
    progress_ = std::make_unique<C進捗表示>(bar_);
    auto* frame = newLedgerFrame(page, u"Frame1"_qs, QString(), {120, 6960, 12180, 660});
    const std::pair<int, const char16_t*> bar[] = {
        {k帳面, u"帳面"},         {k集計表, u"集計表"},     {k入力, u"入力"},    {k印刷, u"印刷"},
        {k前の条件, u"前の条件"}, {k次の条件, u"次の条件"}, {k閉じる, u"閉じる"}};
    int x = 120;
    for (const auto& [index, caption] : bar) {
        auto* b = new garvent::ControlCmdButton(frame);
        b->Caption(QString::fromUtf16(caption));
        placeTwips(b, x, 150, 1560, 420);
        buttons_[size_t(index)] = b;
        // Seven buttons of 1560 at steps of 1720 end at 12000, which nearly fills the 12180 wide
        // frame.
        x += 1720;
    }
}

// Rewrites the control tags for the open tab. What stands before the first semicolon may change
// with the tab, while the CTLName and DT parts stay the same in both columns, so a value is
// remembered under one name whichever tab is open at closing. A new control with a remembered
// value needs its name in both columns.
QString frm帳面問い合わせ::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        tabs_->setTag(QStringLiteral(";CTLNameSSTab;DTint;"));
        const bool basic = tabs_->currentIndex() == 0;
        struct Tag {
            forms::Control* control;
            const char16_t* basic;
            const char16_t* detail;  // nullptr: left as it is
        };
        const Tag tags[] = {
            {options_[0], u"11;CTLName日付の書式;DTint;", u";CTLName日付の書式;DTint;"},
            {options_[2], u"12;CTLName相手科目個別表示;DTint;", u";CTLName相手科目個別表示;DTint;"},
            {dates_[0], u"13;CTLName日付から;DTdate;", u";CTLName日付から;DTdate;"},
            {buttons_[k月選択], u"18", u""},
            {checks_[0], u"19;CTLName詳細条件を有効にする;DTint;", u";CTLName詳細条件を有効にする;DTint;"},
            {options_[1], u"21;CTLName税処理;DTint;", u";CTLName税処理;DTint;"},
            {checks_[1], u"22;CTLName集計オプション;DTint;", u";CTLName集計オプション;DTint;"},
            {fields_[3], u"23;CTLName集計オプション数;DTint;", u";CTLName集計オプション数;DTint;"},
            {checks_[2], u"19;CTLName金額が0も表示;DTint;", u"19;CTLName金額が0も表示;DTint;"},
            {checks_[3], u"19;CTLName全科目;DTint;", u"19;CTLName全科目;DTint;"},
            {dates_[1], u"24;CTLName日付まで;DTdate;", u";CTLName日付まで;DTdate;"},
            {options_[10], u"31;CTLName集計対照;DTint;", u";CTLName集計対照;DTint;"},
            {fields_[0], u"41;CTLName基本部門から;DTint;", u";CTLName基本部門から;DTint;"},
            {fields_[1], u"42;CTLName基本主科目から;DTint;", u";CTLName基本主科目から;DTint;"},
            {fields_[2], u"49;CTLName基本副科目から;DTint;", u";CTLName基本副科目から;DTint;"},
            {lists_[2], u"-51", u""},
            {lists_[0], u"-52", u""},
            {lists_[1], u"-59", u""},
            {buttons_[k帳面], u"61", u""},
            {buttons_[k集計表], u"62", u""},
            {buttons_[k印刷], u"64", u""},
            {buttons_[k前の条件], u"65", u""},
            {buttons_[k次の条件], u"66", u""},
            {buttons_[k閉じる], u"69", u""},
            {tree_->tree(), u";CTLNameTreeView部;DTstr;", nullptr},
            {combos_[9], u";CTLName詳細伝票選択;DTint;", u"21;CTLName詳細伝票選択;DTint;"},
            {fields_[4], u";CTLName詳細伝票番号から;DTint;", u"22;CTLName詳細伝票番号から;DTint;"},
            {fields_[5], u";CTLName詳細伝票番号まで;DTint;", u"29;CTLName詳細伝票番号まで;DTint;"},
            {combos_[10], u";CTLName詳細税区分;DTint;", u"31;CTLName詳細税区分;DTint;"},
            {fields_[6], u";CTLName詳細相手部門から;DTint;", u"32;CTLName詳細相手部門から;DTint;"},
            {fields_[9], u";CTLName詳細相手部門まで;DTint;", u"39;CTLName詳細相手部門まで;DTint;"},
            {combos_[11], u";CTLName詳細付箋選択;DTint;", u"41;CTLName詳細付箋選択;DTint;"},
            {fields_[7], u";CTLName詳細相手主科目から;DTint;", u"42;CTLName詳細相手主科目から;DTint;"},
            {fields_[10], u";CTLName詳細相手主科目まで;DTint;", u"49;CTLName詳細相手主科目まで;DTint;"},
            {combos_[12], u";CTLName詳細事業区分;DTint;", u"51;CTLName詳細事業区分;DTint;"},
            {fields_[8], u";CTLName詳細相手副科目から;DTint;", u"52;CTLName詳細相手副科目から;DTint;"},
            {fields_[11], u";CTLName詳細相手副科目まで;DTint;", u"59;CTLName詳細相手副科目まで;DTint;"},
            {combos_[3], u";CTLName仕訳タイプ選択;DTint;", u"61;CTLName仕訳タイプ選択;DTint;"},
            {fields_[12], u";CTLName詳細摘要;DTint;", u"65;CTLName詳細摘要;DTint;"},
            // The description text is remembered as text, apart from the match option.
            {fields_[13], u";CTLName詳細摘要文;DTstr;", u"69;CTLName詳細摘要文;DTstr;"},
            {options_[3], u";CTLName詳細摘要条件;DTint;", u"71;CTLName詳細摘要条件;DTint;"},
            {fields_[14], u";CTLName詳細金額から;DTint;", u"81;CTLName詳細金額から;DTint;"},
            {fields_[15], u";CTLName詳細金額まで;DTint;", u"89;CTLName詳細金額まで;DTint;"}};
        for (const Tag& t : tags) {
            const char16_t* tag = basic ? t.basic : t.detail;
            // Skipping a null entry keeps the earlier tag. The tree relies on this: the tag it
            // gets on the basic tab remains when the detail tab opens.
            if (tag) t.control->setTag(QString::fromUtf16(tag));
        }
        buttons_[k印刷]->setEnabled(false);
        // Each tab change also moves the focus, to the from date on the basic tab and to the first
        // voucher number on the detail tab.
        sfFocus(basic ? static_cast<forms::Control*>(dates_[0]) : fields_[4]);
        const C条件履歴<検索条件DataType>& history = g帳面条件履歴();
        // These two lines only switch buttons off. Position -1 disables the step back, and a
        // history that is not 有効 disables the step forward.
        if (history.位置 == -1) buttons_[k前の条件]->setEnabled(false);
        if (!history.有効) buttons_[k次の条件]->setEnabled(false);
        return QString();
    });
}

// ---- Load, activation, size, keys, closing -------------------------------------------------------------

void frm帳面問い合わせ::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(kHeight);
        setWidth(kWidth);
        // The helpers called here return an error text, and an empty string means success. A
        // failure is shown and loading goes on.
        if (const QString r = sfSetForm位置(this); !r.isEmpty()) showExclamation(r);
        // business_ must exist before the screen is used or closed, because formUnload calls it
        // without a null test.
        business_ = std::make_unique<CB伝票検索>();
        business_->setProgressBar(progress_.get());
        sfSetTag();
        FormControlInit();
        if (g会社.部門設定 == 1) {
            // A failure while collecting the groups is reported but does not keep the tree from
            // being loaded.
            if (const QString r = sfSetColグループ(); !r.isEmpty()) forms::msgBox(r, forms::mb::OKOnly);
            if (const QString r = tree_->sfLoad(); !r.isEmpty()) forms::msgBox(r, forms::mb::OKOnly);
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    // Placed after the catch block, so the hourglass is also removed when loading stops with a
    // vb::Error.
    forms::setMousePointer(forms::pointer::Default);
}

// Sets the defaults that apply when nothing is remembered. firstActivation later overwrites them
// with the saved values.
void frm帳面問い合わせ::FormControlInit() {
    try {
        options_[0]->Value(g会社.日付の書式 == 1 ? 1 : 2);
        dateFormatChanged();
        for (auto* d : dates_) {
            // The limits are the accounting period of the company, and the dates then start as the
            // whole period.
            d->Min(vb::CStr(g会社.会計期間開始日));
            d->Max(vb::CStr(g会社.会計期間終了日));
        }
        dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
        dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
        const auto fill = [this](int index, std::vector<std::pair<QString, int32_t>> entries) {
            forms::ComboBox* c = combos_[size_t(index)];
            c->clearItems();
            // The number is attached to the row that addListItem returns, so selectedData gives
            // the meaning of an entry independently of its position.
            for (const auto& [text, data] : entries) c->setItemData(c->addListItem(text), data);
            // Selecting the first row makes 考慮しない the default in each of these combos.
            if (c->listCount() > 0) c->setListIndex(0);
        };
        std::vector<std::pair<QString, int32_t>> types = {
            {u"考慮しない"_qs, 0}, {u"期首仕訳"_qs, 1}, {u"期中仕訳"_qs, 8}};
        // The interim entry appears only for companies with 中間決算. The later row then moves down by
        // one, but its data stays 7, so the record is not affected.
        if (g会社.中間決算 == 1) types.emplace_back(u"中間決算仕訳"_qs, 4);
        types.emplace_back(u"決算仕訳"_qs, 7);
        fill(3, types);
        fill(9, {{u"考慮しない"_qs, 0}, {u"入金伝票"_qs, 1}, {u"出金伝票"_qs, 2}, {u"振替伝票"_qs, 3}});
        std::vector<std::pair<QString, int32_t>> taxes = {{u"考慮しない"_qs, 0}};
        // Each element holds the number in position 0 and the text in position 1. When the
        // collection is null, only 考慮しない is offered.
        if (gCol税区分)
            for (const vb::Variant& e : *gCol税区分) taxes.emplace_back(vb::CStr(e(1)), vb::CLng(e(0)));
        fill(10, taxes);
        fill(11, {{u"考慮しない"_qs, 0}, {u"赤"_qs, 1}, {u"青"_qs, 2}, {u"赤と青"_qs, 3}});
        fill(12, {{u"考慮しない"_qs, 1},
                  {u"卸売業"_qs, 2},
                  {u"小売業"_qs, 3},
                  {u"製造業等"_qs, 4},
                  {u"その他"_qs, 5},
                  {u"サービス業等"_qs, 6}});
        if (g会社.部門設定 == 1) {
            department_->fill();
        } else {
            // Without departments the scope is fixed to 全社 and locked.
            options_[10]->Value(1);
            options_[10]->Enabled(false);
        }
        // Comes after the scope is settled, because the account list asks for the department
        // through option group 10.
        account_->主科目ListDataSet();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral("  in  FormControlInit"), forms::mb::OKOnly);
    }
    bar_->setMaximum(9);
    bar_->setValue(0);
}

void frm帳面問い合わせ::formActivate() {
    // Activation can happen many times, but the remembered values may be laid over the controls
    // only once, or they would overwrite what the user has entered since.
    if (!activated_) firstActivation();
}

void frm帳面問い合わせ::firstActivation() {
    // Both flags hold back list reloads while values arrive one by one. targetChanged tests 復元中_,
    // and account_ keeps a flag of its own.
    復元中_ = true;
    account_->setRestoring(true);
    try {
        sfSetForm値(this);
        dateFormatChanged();
        // Remembered dates outside the input period move to its bounds.
        const QDate start = vb::toQDate(g会社.会計期間開始日), end = vb::toQDate(g会社.会計期間終了日);
        for (auto* d : dates_) {
            // Take a period from 2023/04/01 to 2024/03/31: a remembered 2022/12/01 becomes the
            // first day and 2024/05/10 the last. Text that is no valid date becomes the first day.
            // In this Qt pattern MM is the month, and mm would be minutes.
            const QDate day = QDate::fromString(d->MyDate(), u"yyyy/MM/dd"_qs);
            if (!day.isValid() || day < start) d->MyDate(start.toString(u"yyyy/MM/dd"_qs));
            if (day.isValid() && day > end) d->MyDate(end.toString(u"yyyy/MM/dd"_qs));
        }
        // A scope remembered while departments were in use must not survive after the company has
        // switched them off.
        if (g会社.部門設定 != 1) options_[10]->Value(1);
        targetChanged();
        detailChanged();
        if (g会社.部門設定 == 1) tree_->takeSelected();
        // targetChanged skipped its reload because of 復元中_, so an account list that is still empty
        // is filled here.
        if (lists_[0]->listCount() == 0) account_->主科目ListDataSet();
    } catch (const vb::Error&) {
        // A value that cannot be restored leaves the defaults.
    }
    // Reached after a vb::Error as well; if the flags stayed set, a change of scope would no
    // longer refresh the account lists.
    復元中_ = false;
    account_->setRestoring(false);
    if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::msgBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"), forms::mb::OKOnly);
        // Returns before activated_ is set, since a screen that needs departments and has none
        // closes again at once.
        unload();
        return;
    }
    tabs_->setCurrentIndex(0);
    // Called directly, so the tags and the focus are right even if tab 0 was already current and
    // the tab raised no Click.
    sfSetTag();
    activated_ = true;
}

void frm帳面問い合わせ::formResize() {
    // The comparison ends the cycle: setting the size can cause another resize, which then finds
    // the right values and does nothing.
    if (heightTwips() != kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void frm帳面問い合わせ::formKeyDown(int16_t& keyCode, int16_t&) {
    // Tab is swallowed, so focus moves through the Out and KeyDown handlers and CursorIdou instead
    // of the normal tab order.
    if (keyCode == kTab) {
        keyCode = 0;
        return;
    }
    // All keys from F1 to F12 are consumed, though only F1 and F12 do anything. Keys outside that
    // range pass through unchanged.
    if (keyCode < kF1 || keyCode > kF12) return;
    const int16_t key = keyCode;
    keyCode = 0;
    try {
        // F1 and F12 press the matching button of the open tab, and each tab has its own button
        // slots.
        if (key == kF1) clicked(tabs_->currentIndex() == 0 ? k帳面 : k表示);
        if (key == kF12) clicked(tabs_->currentIndex() == 0 ? k閉じる : k閉じる2);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

void frm帳面問い合わせ::formUnload(int16_t& cancel) {
    // Setting cancel keeps the form open while a ledger is being shown. Nothing has been saved or
    // released at this point.
    if (帳面表示中_) {
        forms::msgBox(QStringLiteral("帳面表示中"), forms::mb::OKOnly);
        cancel = 1;
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    // A failed save is reported but does not stop the form from closing.
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    if (monthPicker_) monthPicker_->unload();
    business_->setProgressBar(nullptr);
    // The entry is cleared only if it still points to this form, so a newer screen that has
    // registered itself is not lost.
    if (instance() == this) instance() = nullptr;
    forms::setMousePointer(forms::pointer::Default);
}

// ---- Small handlers ------------------------------------------------------------------------------------

void frm帳面問い合わせ::dateFormatChanged() {
    // Option 1, 西暦, becomes Reki 0 and option 2, 和暦, becomes Reki 1, for both dates.
    for (auto* d : dates_) d->Reki(options_[0]->Value() == 1 ? 0 : 1);
}

// Brings the scope controls and account lists in line with option group 10. It runs on a change of
// that option, is called during the first activation, and is raised by sf条件復元.
void frm帳面問い合わせ::targetChanged() {
    if (options_[10]->Value() != 1 && g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::msgBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"), forms::mb::OKOnly);
        // Falling back to 全社 also ends a possible nested call: if setting the value raises Change,
        // the second pass no longer meets the condition above.
        options_[10]->Value(1);
    }
    const int16_t target = g会社.部門設定 == 1 ? options_[10]->Value() : int16_t(1);
    department_->setVisible(target == 2);
    tree_->tree()->setVisible(target == 3);
    tree_->label()->setVisible(target == 3);
    // Counter departments are conditions of a department ledger only.
    for (int i : {6, 9}) fields_[size_t(i)]->setVisible(g会社.部門設定 == 1);
    // Name boxes 0 and 1 belong to counter fields 6 and 9. Their visibility depends on the company
    // setting and not on the chosen scope.
    for (int i : {0, 1}) names_[size_t(i)]->setVisible(g会社.部門設定 == 1);
    if (!復元中_) {
        // The main accounts are refreshed first, because the sub-account list depends on the main
        // account.
        account_->主科目ListDataSet();
        account_->副科目ListDataSet();
    }
}

// Detail conditions leave lines out of the ledger, so the note about the missing balance appears
// whenever they are switched on.
void frm帳面問い合わせ::detailChanged() { noBalance_->setVisible(checks_[0]->Value() == 1); }

// ---- The condition record ------------------------------------------------------------------------------

bool frm帳面問い合わせ::sf条件チェック(検索条件DataType& r) {
    try {
        // Null stands for no limit. Clearing everything first keeps limits from an earlier run out
        // of a record that is used again.
        for (vb::Variant* v : {&r.相手部門From, &r.相手部門To, &r.相手主科目From, &r.相手主科目To,
                               &r.相手副科目From, &r.相手副科目To, &r.伝票番号From, &r.伝票番号To,
                               &r.部門From, &r.部門To, &r.主科目From, &r.主科目To, &r.副科目From, &r.副科目To,
                               &r.主副コードFrom, &r.主副コードTo, &r.金額From, &r.金額To})
            *v = vb::Variant::null();
        // One empty element stands for no list of departments; it is replaced only when a real
        // group is chosen.
        r.部門リスト.assign(1, vb::Variant());
        r.部門ツリーキー.clear();
        if (dates_[0]->MyDate().isEmpty() || dates_[1]->MyDate().isEmpty()) return false;
        r.日付From = vb::CDate(dates_[0]->MyDate());
        r.日付To = vb::CDate(dates_[1]->MyDate());
        r.税抜税込 = options_[1]->Value();
        r.個別表示 = options_[2]->Value();
        // A ledger reads the account's lines on either side.
        r.貸借選択 = 1;
        // Overrides the choice on the screen for companies of this kind. sf条件復元 turns the 3 back
        // into option 1, since the group offers only two choices.
        if (g会社.業者区分 == 2) r.税抜税込 = 3;
        r.相手条件 = checks_[0]->Value();
        const int16_t target = options_[10]->Value();
        // The detail values are written only in this block. When the check is off they keep what
        // the caller passed in, and 相手条件 records which case applies.
        if (r.相手条件 == 1) {
            r.伝票選択 = int16_t(selectedData(combos_[9]));
            r.税区分選択 = selectedData(combos_[10]);
            r.付箋 = int16_t(selectedData(combos_[11]));
            r.事業区分選択 = int16_t(selectedData(combos_[12]));
            r.仕訳タイプ = int16_t(selectedData(combos_[3]));
            // An empty voucher number stays Null, but a typed 0 is kept as a limit, unlike the
            // amounts below.
            for (auto [field, value] : {std::pair{4, &r.伝票番号From}, {5, &r.伝票番号To}})
                if (!fields_[size_t(field)]->Text().isEmpty())
                    *value = vb::Val(fields_[size_t(field)]->Text());
            r.摘要文 = fields_[13]->Text();
            r.摘要条件 = options_[3]->Value();
            for (auto [field, value] : {std::pair{14, &r.金額From}, {15, &r.金額To}}) {
                const double amount = vb::Val(fields_[size_t(field)]->Text());
                // An empty field gives 0, so 0 and negative amounts mean no limit.
                if (amount > 0) *value = amount;
            }
            // Counter departments count only in the 部門 scope, even though their fields are visible
            // in the others too.
            if (target == 2 && g会社.部門設定 == 1)
                setRange(r.相手部門From, r.相手部門To, fields_[6]->Text(), fields_[9]->Text());
            setRange(r.相手主科目From, r.相手主科目To, fields_[7]->Text(), fields_[10]->Text());
            setRange(r.相手副科目From, r.相手副科目To, fields_[8]->Text(), fields_[11]->Text());
        }
        // From and to are the same code, as the ledger covers one department. An empty code leaves
        // both Null.
        if (g会社.部門設定 == 1 && target == 2 && !fields_[0]->Text().isEmpty())
            r.部門From = r.部門To = fields_[0]->Text();
        if (g会社.部門設定 == 1 && target == 3) {
            forms::TreeNode* node = tree_->選択ノード();
            // The key is stored so that sf条件復元 can find the same node again. A node numbered 0
            // keeps the empty list set above.
            if (node) r.部門ツリーキー = node->key();
            if (node && C部門グループツリー::numberOf(node) > 0) {
                // A group without departments would widen the ledger to the whole company.
                if (!tree_->選択グループID()) return false;
                r.部門リスト = tree_->部門リスト();
            }
        }
        // A main account is required, also when 全主科目 is checked.
        if (fields_[1]->Text().isEmpty()) return false;
        r.主科目From = r.主科目To = fields_[1]->Text();
        if (!fields_[2]->Text().isEmpty()) {
            r.副科目From = r.副科目To = fields_[2]->Text();
            // Both codes are padded to four digits and joined: main 101 and sub 5 give "01010005".
            // Without a sub-account the combined code stays Null.
            r.主副コードFrom = r.主副コードTo = vb::Format(vb::Val(fields_[1]->Text()), u"0000"_qs) +
                                                vb::Format(vb::Val(fields_[2]->Text()), u"0000"_qs);
        }
        if (r.出力種別 == 5 && lists_[1]->listCount() == 0) return false;
        r.全主科目 = checks_[3]->Value() == 1;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Puts a record back on the screen: dates, tax handling, 個別表示, scope and accounts. The check boxes
// and the detail tab are not touched. The scope has to be restored before the accounts, because a
// change of scope reloads their lists.
bool frm帳面問い合わせ::sf条件復元(const 検索条件DataType& r) {
    // vb::Format reads mm after yyyy as the month, unlike the Qt pattern used in firstActivation.
    dates_[0]->MyDate(vb::Format(r.日付From, u"yyyy/mm/dd"_qs));
    dates_[1]->MyDate(vb::Format(r.日付To, u"yyyy/mm/dd"_qs));
    options_[1]->Value(r.税抜税込 == 3 ? int16_t(1) : r.税抜税込);
    options_[2]->Value(r.個別表示);
    if (g会社.部門設定 == 1) {
        // A stored tree key marks a group run; without one the record is treated as a department
        // or whole company run.
        if (!r.部門ツリーキー.isEmpty()) {
            options_[10]->Value(3);
            forms::TreeNode* node = tree_->tree()->nodes().find(r.部門ツリーキー);
            // A node that is gone since the run stands back for the whole company.
            if (!node) node = tree_->tree()->nodes().find(QStringLiteral("0 ID"));
            // Raising NodeClick by hand runs the same handlers as a click by the user, including
            // the reload of the main accounts.
            if (node) tree_->tree()->NodeClick.raise(node);
        } else {
            // The scope starts as 部門 and drops to 全社 just below if the record has no department,
            // which includes a code whose number is 0.
            options_[10]->Value(2);
            fields_[0]->Text(r.部門From.isNull() ? QString() : vb::CStr(r.部門From));
            if (r.部門To.isNull() || r.部門To.isEmpty() || vb::Val(vb::CStr(r.部門To)) == 0)
                options_[10]->Value(1);
        }
        // Raised explicitly, so targetChanged sets the visible controls and reloads the lists for
        // the restored scope.
        options_[10]->Change.raise();
    } else {
        fields_[0]->Text(QString());
    }
    // The main code goes in before the sub code, which belongs to it. A Null code is skipped and
    // the field keeps its present text.
    if (!r.主科目From.isNull()) fields_[1]->Text(vb::CStr(r.主科目From));
    if (!r.副科目From.isNull()) fields_[2]->Text(vb::CStr(r.副科目From));
    return true;
}
