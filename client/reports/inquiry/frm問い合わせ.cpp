/*
 * Runs the inquiry screen on which the user chooses scope, accounts, tax handling and period, and
 * starts either the transition table or the counter-account totals. The controls are built in the
 * constructor, キャプション fits them to the mode, formLoad fills them from the company settings in g会社
 * and gCol部門, and the first activation restores the values kept from the last use. A command
 * button goes through buttonClicked to a run method, which checks the choices, lets transition_ or
 * counter_ make the data and hands the result to its own window. The run methods and the getters
 * near the end read the choices straight from the controls.
 */
#include "client/reports/inquiry/frm問い合わせ.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QProgressBar>
#include <QScopedValueRollback>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M経理定数_日付.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/PeriodDates.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/departments/CBTreeView.h"
#include "client/reports/inquiry/frm相手科目集計表.h"
#include "client/reports/transition/frm推移表.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TreeView.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kHeight = 8250, kWidth = 12180;
const QString k部門なし = QStringLiteral("部門ありの設定ですが、部門が登録されていません");

// Choices fill the options from 1 upwards and the rest are hidden. With a step of 1500 the options
// stand at 180, 1680 and 3180, each label 1200 wide. Value(1) preselects the first one; build
// connects the Change handlers later, so this runs no optionChanged.
ravisco::ControlSPOption* newOption(QWidget* parent, int index, const QString& caption,
                                    const QStringList& choices, double left, double top, double width,
                                    int step = 1100) {
    auto* option = new ravisco::ControlSPOption(parent);
    option->setName(QStringLiteral("ControlSPOption1"));
    option->setIndex(int16_t(index));
    option->InitProperties();
    option->Caption(caption);
    for (int n = 1; n <= ravisco::ControlSPOption::kOptions; ++n) {
        const bool used = n <= choices.size();
        option->OPCaption(n, used ? choices[n - 1] : QString());
        option->OPVisible(n, used);
        if (!used) continue;
        option->OPLeft(n, int16_t(180 + (n - 1) * step));
        option->OPTop(n, 240);
        option->OPLabelWidth(n, int16_t(step - 300));
    }
    placeTwips(option, left, top, width, 615);
    option->Value(1);
    return option;
}

fennick::ControlSPCheck* newCheck(QWidget* parent, int index, const QString& caption, double left,
                                  double top) {
    auto* check = new fennick::ControlSPCheck(parent);
    check->InitProperties();
    check->setName(QStringLiteral("ControlSPCheck1"));
    check->setIndex(int16_t(index));
    check->Caption(caption);
    check->CaptionWidth(2000);
    placeTwips(check, left, top, 2400, 315);
    // Starts at 2; 期間ごとに集計する() takes 1 alone as chosen.
    check->Value(2);
    return check;
}

void showBox(const QString& text, int buttons = forms::mb::OKOnly) { forms::msgBox(text, buttons); }

// The period table for the transition screen: element (i, 0) the label of period i (Empty where none
// stands), (i, 1) its work cell.
vb::Variant periodsOf(const C推移期間表& periods) {
    // Both bounds of each dimension are inclusive, hence kEntries - 1 for the last period.
    vb::Array table({{0, C推移期間表::kEntries - 1}, {0, 1}});
    for (int i = 0; i < C推移期間表::kEntries; ++i) {
        if (!periods[i].名前.isEmpty()) table(i, 0) = periods[i].名前;
        table(i, 1) = periods[i].金額;
    }
    return vb::Variant(table);
}

}  // namespace

frm問い合わせ::frm問い合わせ(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm問い合わせ"));
    setCaption(QStringLiteral("問い合わせ"));
    setMdiChild(true);
    build();
}

frm問い合わせ::~frm問い合わせ() = default;

// ---- Layout -------------------------------------------------------------------------------------

void frm問い合わせ::build() {
    labelCaption_ = placeLabel(this, QStringLiteral("Labelキャプション"), QStringLiteral("問い合わせ"), 120,
                               60, 6000, 360);
    QFont big = labelCaption_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    labelCaption_->setFont(big);
    // The array slot, the control index and the number that optionChanged tests are the same, so
    // options_ is filled sparsely at 0, 1, 3 and 10.
    options_[10] = newOption(this, 10, QStringLiteral("集計対象"),
                             {QStringLiteral("全社"), QStringLiteral("部門"), QStringLiteral("グループ")},
                             120, 480, 5040, 1500);
    options_[3] = newOption(this, 3, QStringLiteral("主科目・副科目"),
                            {QStringLiteral("主科目"), QStringLiteral("副科目")}, 5400, 480, 6360, 1500);
    options_[1] = newOption(this, 1, QStringLiteral("税処理"),
                            {QStringLiteral("税抜"), QStringLiteral("税込")}, 120, 5460, 2400);
    checks_[1] = newCheck(this, 1, QStringLiteral("期間ごとに集計する"), 120, 6150);
    checks_[2] = newCheck(this, 2, QStringLiteral("金額が0でも表示する"), 120, 6150);
    checks_[2]->hide();
    buildLists();
    buildPeriod();
    buildCommands();
    // The handlers are connected once all controls exist, because optionChanged shows, hides and
    // refills lists that the calls above create.
    for (const int i : {0, 1, 3, 10}) {
        options_[size_t(i)]->Change.connect([this, i] { optionChanged(i); });
        options_[size_t(i)]->Out.connect(
            [this, i](int16_t& key) { CursorIdou(*this, options_[size_t(i)], key); });
    }
    // This goes over the whole array, so checks_[0], which buildLists creates inside the journal
    // frame, must exist by now.
    for (auto* check : checks_)
        check->Out.connect([this, check](int16_t& key) { CursorIdou(*this, check, key); });
    applyTabOrder();
}

void frm問い合わせ::buildLists() {
    const auto newList = [this](int index, double left, double top, double width, double height,
                                bool several) {
        auto* list = new forms::ListBox(this);
        list->setName(QStringLiteral("List1"));
        list->setIndex(int16_t(index));
        list->setSelectionMode(several ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
        placeTwips(list, left, top, width, height);
        QObject::connect(list, &QListWidget::itemClicked, this, [this, index] { listClicked(index); });
        list->KeyDown.connect([this, index](int16_t& key, int16_t&) { listKeyDown(index, key); });
        lists_[size_t(index)] = list;
        return list;
    };
    // List 2 starts at the same place as the tree, and lists 0 and 4 cover each other exactly.
    // optionChanged and showAccountLevel decide which one of each pair is seen.
    newList(2, 120, 1500, 2400, 3840, true);
    label4_ = placeLabel(this, QStringLiteral("Label4"), QStringLiteral("から"), 120, 1200, 2400);
    label1_ = placeLabel(this, QStringLiteral("Label1"), QString(), 120, 1200, 5040);
    tree_ = new forms::TreeView(this);
    tree_->setName(QStringLiteral("TreeView部"));
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setRootIsDecorated(true);
    placeTwips(tree_, 120, 1500, 5040, 3840);
    tree_->NodeClick.connect([this](forms::TreeNode* node) { nodeClicked(node); });
    tree_->Expand.connect([this](forms::TreeNode* node) { nodeExpanded(node); });
    label10_ = placeLabel(this, QStringLiteral("Label10"), QStringLiteral("主科目"), 5400, 1200, 3000);
    newList(0, 5400, 1500, 3000, 3840, true);
    // The one list made here with single selection: a click on its row calls 副科目ListDataSet, while
    // the accounts for the run are read from list 5.
    newList(4, 5400, 1500, 3000, 3840, false);
    label18_ = placeLabel(this, QStringLiteral("Label18"), QStringLiteral("副科目"), 8520, 1200, 3000);
    newList(5, 8520, 1500, 3240, 3840, true);

    // The journal types and their switch: kept with the screen's values, read by no run.
    frameJournal_ = new forms::Frame(this);
    frameJournal_->setName(QStringLiteral("Frame仕訳期間"));
    placeTwips(frameJournal_, 2640, 5460, 2400, 1000);
    checks_[0] = newCheck(frameJournal_, 0, QStringLiteral("仕訳期間を選択する"), 60, 120);
    // Made without newList because its parent is the frame; it gets no click or key handler.
    auto* types = new forms::ListBox(frameJournal_);
    types->setName(QStringLiteral("List1"));
    types->setIndex(6);
    types->setSelectionMode(QAbstractItemView::ExtendedSelection);
    placeTwips(types, 60, 480, 2200, 480);
    lists_[6] = types;
    frameJournal_->hide();
}

void frm問い合わせ::buildPeriod() {
    framePeriod_ = new forms::Frame(this);
    framePeriod_->setName(QStringLiteral("Frame対象期間"));
    framePeriod_->setTitle(QStringLiteral("対象期間"));
    placeTwips(framePeriod_, 5400, 5460, 6600, 1200);
    options_[0] = newOption(framePeriod_, 0, QStringLiteral("日付の書式"),
                            {QStringLiteral("西暦"), QStringLiteral("和暦")}, 120, 300, 1980, 900);
    // The two date boxes stand one under the other, at 270 and 270 + 420 = 690; slot 0 is the
    // start date and slot 1 the end date.
    for (int i = 0; i < 2; ++i) {
        auto* d = newPeriodDate(framePeriod_, int16_t(i));
        placeTwips(d, 2220, 270 + 420 * i, 2880, 360);
        d->Out.connect([this, d](int16_t& key, int16_t&) { CursorIdou(*this, d, key); });
        dates_[size_t(i)] = d;
    }
    placeLabel(framePeriod_, QStringLiteral("Label2"), QStringLiteral("～"), 5130, 300, 240);
    auto* month = new garvent::ControlCmdButton(framePeriod_);
    month->setName(QStringLiteral("ControlCmdButton1"));
    month->setIndex(0);
    month->Caption(QStringLiteral("月選択"));
    placeTwips(month, 5400, 600, 1080, 450);
    // Must be set before buildCommands, whose last loop connects the handlers of buttons 0 to 3.
    buttons_[0] = month;
}

void frm問い合わせ::buildCommands() {
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setTextVisible(false);
    placeTwips(progress_, 120, 6780, 11640, 180);
    // The first number is the button's index, which buttonClicked switches on. The caption of
    // button 1 is a placeholder: キャプション changes it for the transition table and hides the button
    // for the counter accounts.
    const std::pair<int, QString> commands[3] = {
        {1, QStringLiteral("表示2")}, {2, QStringLiteral("表示")}, {3, QStringLiteral("閉じる")}};
    const double lefts[3] = {7440, 8880, 10440};
    for (int k = 0; k < 3; ++k) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(commands[k].first));
        button->Caption(commands[k].second);
        placeTwips(button, lefts[k], 7050, 1335, 450);
        buttons_[size_t(commands[k].first)] = button;
    }
    for (int i = 0; i < 4; ++i) {
        buttons_[size_t(i)]->Click.connect([this, i] { buttonClicked(i); });
        buttons_[size_t(i)]->KeyDown.connect(
            [this, i](int16_t& key, int16_t&) { CursorIdou(*this, buttons_[size_t(i)], key); });
    }
}

// ---- Mode, tags, load ----------------------------------------------------------------------------

void frm問い合わせ::キャプション(const QString& mode) {
    // The mode has to be set before the first activation, since formActivate reads mode_ when it
    // restores the kept values and the caption when it places the window.
    if (!isLoaded()) load();
    mode_ = mode;
    setCaption(mode);
    labelCaption_->setText(mode);
    if (mode == k推移表) {
        framePeriod_->hide();
        checks_[1]->show();
        checks_[2]->hide();
        buttons_[1]->show();
        buttons_[1]->Caption(QStringLiteral("貸借"));
    } else if (mode == k相手科目) {
        checks_[1]->hide();
        checks_[0]->Value(0);
        frameJournal_->hide();
        checks_[2]->hide();
        // The level is fixed at main accounts before its switch is hidden, so choiceRefusal looks
        // at list 0, the list that stays visible.
        options_[3]->Value(1);
        options_[3]->hide();
        lists_[5]->hide();
        // The period frame moves left from 5400 to 2640, the place of the journal frame hidden
        // just above.
        placeTwips(framePeriod_, 2640, 5460, 6600, 1200);
        buttons_[1]->hide();
    }
}

QString frm問い合わせ::sfSetTag() {
    // A tag is split by semicolons into a number, which may be missing, a name after CTLName and a
    // type after DT; the month, run and close buttons carry the number alone. The tags are set in
    // formLoad, ahead of the first sfSetForm値 in formActivate.
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        options_[1]->setTag(QStringLiteral("11;CTLName税処理;DTint;"));
        checks_[1]->setTag(QStringLiteral(";CTLName期間ごとに集計する;DTint;"));
        lists_[6]->setTag(QStringLiteral(";CTLName伝票タイプから;DTstr;"));
        dates_[0]->setTag(QStringLiteral("18;CTLName日付から;DTdate;"));
        options_[0]->setTag(QStringLiteral("19;CTLName日付の書式;DTint;"));
        dates_[1]->setTag(QStringLiteral("28;CTLName日付まで;DTdate;"));
        buttons_[0]->setTag(QStringLiteral("29"));
        options_[10]->setTag(QStringLiteral("31;CTLName集計対象;DTint;"));
        options_[3]->setTag(QStringLiteral("39;CTLName主科目副科目;DTint;"));
        lists_[2]->setTag(QStringLiteral("-41;CTLName部門;DTstr;"));
        lists_[0]->setTag(QStringLiteral("-42;CTLName主科目副科目なし;DTstr;"));
        lists_[4]->setTag(QStringLiteral("-62;CTLName主科目副科目あり;DTstr;"));
        lists_[5]->setTag(QStringLiteral("-69;CTLName副科目;DTstr;"));
        buttons_[2]->setTag(QStringLiteral("71"));
        buttons_[3]->setTag(QStringLiteral("79"));
        tree_->setTag(QStringLiteral(";CTLNameTreeView部;DTstr;"));
        return QString();
    });
}

void frm問い合わせ::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(kHeight);
    setWidth(kWidth);
    sfSetTag();
    FormControlInit();
    try {
        if (g会社.部門設定 == 1) loadTree();
    } catch (...) {
        // The pointer is reset before the message, or the hourglass would stay while the box waits
        // for an answer.
        forms::setMousePointer(forms::pointer::Default);
        showBox(vb::currentError().description());
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm問い合わせ::FormControlInit() {
    try {
        options_[0]->Value(vb::CLng(g会社.日付の書式) == 1 ? 1 : 2);
        // Called directly so that the date boxes take the right calendar even when the option
        // already stood at this value.
        optionChanged(0);
        // The limits go in before the dates, which then span the whole accounting period until
        // kept values replace them.
        for (auto* d : dates_) {
            d->Min(vb::CStr(g会社.会計期間開始日));
            d->Max(vb::CStr(g会社.会計期間終了日));
        }
        dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
        dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
        // Without departments the scope is locked to 1, the whole company, and list 2 stays empty.
        // Otherwise each department shows element 3 as its text and keeps element 0 as item data,
        // which 選択部門() returns.
        if (g会社.部門設定 != 1) {
            options_[10]->Value(1);
            options_[10]->Enabled(false);
        } else if (gCol部門 && gCol部門->count() > 0) {
            for (const vb::Variant& item : *gCol部門)
                lists_[2]->setItemData(lists_[2]->addListItem(vb::CStr(item(3))), vb::CLng(item(0)));
            int16_t first = 0;
            sfSelectListItem(lists_[2], first);
        }
        // The option is only hidden: 税処理() still returns its value.
        if (g会社.業者区分 == 2) options_[1]->hide();
        lists_[6]->clearItems();
        const auto addType = [this](const QString& text, int32_t data) {
            lists_[6]->setItemData(lists_[6]->addListItem(text), data);
        };
        addType(QStringLiteral("期首仕訳"), 1);
        // The item data identifies the type, not its row: with interim closing the list holds 1,
        // 9, 4, 10, 7, otherwise 1, 8, 7.
        if (g会社.中間決算 == 1) {
            addType(QStringLiteral("前半期中仕訳"), 9);
            addType(QStringLiteral("中間決算仕訳"), 4);
            addType(QStringLiteral("後半期中仕訳"), 10);
        } else {
            addType(QStringLiteral("期中仕訳"), 8);
        }
        addType(QStringLiteral("決算仕訳"), 7);
    } catch (...) {
        showBox(vb::currentError().description() + QStringLiteral("  in  FormControlInit"));
    }
}

// The first activation restores the values kept for the mode, fills the lists and applies the scope.
// The window place is restored here too, under the mode caption it was saved under.
void frm問い合わせ::formActivate() {
    if (初回済_) return;
    // Set before any work, because closing a message box activates the window again and would
    // otherwise start the whole restore a second time.
    初回済_ = true;
    if (const QString placed = sfSetForm位置(this); !placed.isEmpty())
        showBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
    checks_[1]->Value(2);
    // Restoring runs twice. The first pass sets the options that decide what the lists hold;
    // optionChanged(10) then refills the lists, which can drop restored selections, and the second
    // pass puts them back.
    const auto restore = [this] {
        sfSetForm値(this);
        // Kept values may come from other settings. A scope of 2 or 3 cannot stand without
        // departments, nor a level of 2 in the counter-account mode, where the hidden switch would
        // give the user no way back.
        if (g会社.部門設定 == 2) options_[10]->Value(1);
        if (mode_ == k相手科目) options_[3]->Value(1);
        for (auto* d : dates_) {
            try {
                sf日付を会計期間内に(d);
            } catch (const vb::Error&) {
                // A date that cannot be brought into the accounting period becomes its first day,
                // in the end box as well.
                d->MyDate(vb::CStr(g会社.会計期間開始日));
            }
        }
    };
    restore();
    // Catches the case where restoring the options did not lead to a refill, so the account list
    // is not left empty without a try.
    if (lists_[0]->count() == 0) refillLists();
    // When the tree has no selection the node remembered earlier is kept rather than replaced by
    // null.
    選択ノード_ = tree_->selectedItem() ? tree_->selectedItem() : 選択ノード_;
    ノード選択反映();
    if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::setMousePointer(forms::pointer::Default);
        showBox(k部門なし);
        unload();
        return;
    }
    optionChanged(10);
    showAccountLevel();
    sfFocus(options_[10]);
    restore();
    // The second pass may have selected another node; its choice is applied only when it differs,
    // which saves repeating the work above.
    if (auto* node = tree_->selectedItem(); node && node != 選択ノード_) {
        選択ノード_ = node;
        ノード選択反映();
    }
}

void frm問い合わせ::formResize() {
    // Only larger sizes are cut back: the window can be made smaller, but not grow beyond 12180 by
    // 8250.
    if (heightTwips() > kHeight) setHeight(kHeight);
    if (widthTwips() > kWidth) setWidth(kWidth);
}

void frm問い合わせ::formUnload(int16_t&) {
    // Each save reports its own failure and the second is tried even if the first fails. Neither
    // cancels the unload, so the window still closes.
    const QString placed =
        sfSaveForm位置(caption(), vb::Variant(int32_t(top())), vb::Variant(int32_t(left())),
                       vb::Variant(int32_t(heightTwips())), vb::Variant(int32_t(widthTwips())));
    if (!placed.isEmpty())
        showBox(placed + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                forms::mb::OKOnly | forms::mb::Exclamation);
    if (const QString saved = sfSaveForm値(this); !saved.isEmpty())
        showBox(saved + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"),
                forms::mb::OKOnly | forms::mb::Exclamation);
    // The picker's handler writes to the date boxes through this form, so the picker must not
    // outlive it.
    if (monthPicker_) monthPicker_->unload();
    treeBusiness_.reset();
}

// ---- Options and lists ---------------------------------------------------------------------------

void frm問い合わせ::optionChanged(int index) {
    if (index == 0) {
        // Option 1 gives Reki(0) and option 2 gives Reki(1), applied to both boxes so that they
        // show the same calendar.
        for (auto* d : dates_) d->Reki(options_[0]->Value() == 1 ? 0 : 1);
    } else if (index == 10) {
        if (options_[10]->Value() != 1 && g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
            showBox(k部門なし);
            options_[10]->Value(1);
        }
        // Read after the check above, which may have put the scope back to 1; the lists shown then
        // match the option.
        const int16_t scope = options_[10]->Value();
        lists_[2]->setVisible(scope == 2);
        label4_->setVisible(scope == 2);
        tree_->setVisible(scope == 3);
        label1_->setVisible(scope == 3);
        if (scope != 3) グループ選択中_ = false;
        refillLists();
        QApplication::processEvents();
    } else if (index == 3) {
        showAccountLevel();
        QApplication::processEvents();
    }
}

void frm問い合わせ::showAccountLevel() {
    const bool main = options_[3]->Value() == 1;
    lists_[0]->setVisible(main);
    lists_[4]->setVisible(!main);
    // List 5 needs both the sub-account level and a mode other than counter accounts; the other
    // controls follow the level alone.
    lists_[5]->setVisible(!main && mode_ != k相手科目);
    label18_->setVisible(!main);
}

void frm問い合わせ::listClicked(int index) {
    // A click on a department reloads both account lists, the visible and the hidden one, so a
    // later change of level finds its list filled. Clicks on lists 0 and 5 change nothing else.
    if (index == 2 && lists_[2]->currentRow() >= 0) {
        主科目副科目なしListDataSet();
        主科目副科目ありListDataSet();
        QApplication::processEvents();
    } else if (index == 4 && lists_[4]->currentRow() >= 0) {
        副科目ListDataSet();
    }
}

// Right, Left and Enter move to the next field; Up on the first entry leaves the list upwards.
void frm問い合わせ::listKeyDown(int index, int16_t& key) {
    forms::ListBox* list = lists_[size_t(index)];
    if (key == 39 || key == 37 || key == 13) {
        CursorIdou(*this, list, key);
        // Clearing the key keeps the list from acting on it as well, after the focus has moved.
        key = 0;
    } else if (key == 38 && list->currentRow() == 0) {
        // NoUpdate drops the current row but leaves the selected rows as they are, so leaving the
        // list does not lose the user's choice.
        list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        CursorIdou(*this, list, key);
        key = 0;
    }
}

// ---- Commands -------------------------------------------------------------------------------------

void frm問い合わせ::buttonClicked(int index) {
    const bool run = index == 1 || index == 2;
    // A run lets events through, so a second click can arrive while the first still works; it is
    // dropped here. The month and close buttons are not held back.
    if (run && running_) return;
    // Restores the earlier value on every way out, exceptions included. Pressing the month button
    // during a run keeps the flag true, since running_ || run is then true || false.
    const QScopedValueRollback<bool> running(running_, running_ || run);
    switch (index) {
        case 0:
            openMonthPicker();
            break;
        case 1:
            if (mode_ == k推移表) run推移表(true);
            break;
        case 2:
            if (mode_ == k推移表) run推移表(false);
            if (mode_ == k相手科目) run相手科目();
            break;
        case 3:
            unload();
            return;
        default:
            return;
    }
    progress_->setValue(0);
}

// A run needs a group that holds departments and an account chosen at its level: without them it is
// refused before it starts, with the choice's own message.
QString frm問い合わせ::choiceRefusal() const {
    // An empty answer means the run may start. A missing department list passes and only one that
    // is present but empty is refused. At the sub-account level list 5 counts: a row chosen in
    // list 4 with none in list 5 is refused.
    if (g会社.部門設定 == 1 && 集計対象() == 3) {
        if (const auto ids = 部門IDリスト(); ids && ids->empty())
            return QStringLiteral("条件設定に不備があります");
    }
    if (主科目副科目() == 1)
        return 選択主科目().empty() ? QStringLiteral("主科目が選択されていません") : QString();
    return 選択副科目().empty() ? QStringLiteral("副科目が選択されていません") : QString();
}

void frm問い合わせ::run推移表(bool debitCredit) {
    if (const QString refusal = choiceRefusal(); !refusal.isEmpty()) return showBox(refusal);
    // Past a second the run shows the progress and cancel window; キャンセル stops it before it
    // writes anything, leaving the tables of the last run.
    const report::LayoutCommand command(debitCredit ? QStringLiteral("推移表貸借") : QStringLiteral("推移表"),
                                        report::LayoutCommand::Reading::WholeWork);
    int16_t sub = 0;
    const QString made = transition_.sf推移データ作成(sub);
    // Cancelling is tested before the error text, so a cancelled run ends quietly, whatever the
    // call returned.
    if (command.cancelled()) return progress_->setValue(0);
    if (!made.isEmpty()) return showBox(made + QStringLiteral(" | sf推移データ作成 の呼び出しでエラー"));
    if (debitCredit) {
        // Builds on the step before it and passes on the same sub, so it must come second and only
        // after that step succeeded.
        if (const QString r = transition_.sf推移貸借データ作成(sub); !r.isEmpty())
            return showBox(r + QStringLiteral(" | sf推移貸借データ作成 の呼び出しでエラー"));
    }
    frm推移表* screen = frm推移表::shared();
    const QString tax = options_[1]->Value() == 1 ? QStringLiteral("税抜") : QStringLiteral("税込");
    // The flag arrives as a number in which -1 stands for true, as in VB; 0 and any other value
    // give false.
    if (debitCredit) screen->setFuku(sub == -1);
    screen->set税(tax);
    screen->showForm();
    screen->set月の推移(periodsOf(transition_.推移期間表));
    if (!debitCredit) screen->setタイプ(transition_.推移タイプ);
    screen->setタイトル(debitCredit ? QStringLiteral("推移表貸借") : QStringLiteral("推移表"));
    if (screen->isLoaded() && screen->isVisible()) {
        screen->activateWindow();
        screen->raise();
    }
}

void frm問い合わせ::run相手科目() {
    if (const QString refusal = choiceRefusal(); !refusal.isEmpty()) return showBox(refusal);
    // The lines are chosen by their dates: a date box left without a date is refused before the run.
    if (!日付から().isValid() || !日付まで().isValid())
        return showBox(QStringLiteral("日付が正しくありません"));
    // Past a second the run shows the progress and cancel window; キャンセル stops it before it
    // writes anything, leaving T_相手科目集計 and the result window of the last run.
    const report::LayoutCommand command(QStringLiteral("相手科目集計"),
                                        report::LayoutCommand::Reading::WholeWork);
    const QString made = counter_.sf相手科目データ作成();
    if (command.cancelled()) return progress_->setValue(0);
    if (!made.isEmpty()) return showBox(made + QStringLiteral(" | sf相手科目データ作成 の呼び出しでエラー"));
    frm相手科目集計表* screen = frm相手科目集計表::shared();
    // Without departments the window gets nullopt rather than an empty collection, which keeps "no
    // departments" apart from "none found". The conditions of the run are handed over before the
    // window is shown.
    screen->set部門(counter_.部門あり ? std::optional(counter_.col部門) : std::nullopt);
    screen->setWhere句(counter_.Where句);
    screen->setArry諸口伝票ID(counter_.Arry諸口伝票ID);
    screen->showForm();
}

void frm問い合わせ::openMonthPicker() {
    // An earlier picker is closed first, so two pickers never write to the same date boxes.
    if (monthPicker_) monthPicker_->unload();
    monthPicker_ = new frm月選択からまで;
    monthPicker_->setDestroyOnUnload(true);
    monthPicker_->月決定.connect([this](vb::Variant& from, vb::Variant& to) {
        g入力期間開始日 = from;
        g入力期間終了日 = to;
        // With a null or empty start the date boxes keep their dates, although both globals have
        // already taken the new values.
        if (from.isNull() || from.isEmpty()) return;
        dates_[0]->MyDate(vb::CStr(from));
        dates_[1]->MyDate(vb::CStr(to));
    });
    monthPicker_->showForm();
}

// ---- The choices ----------------------------------------------------------------------------------

namespace {
// Returns the item data of the selected rows in list order, not in the order of clicking, and an
// empty vector when none is selected. Hidden lists are read the same way.
std::vector<int32_t> selectedData(const forms::ListBox* list) {
    std::vector<int32_t> data;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) data.push_back(list->itemData(i));
    return data;
}
}  // namespace

int16_t frm問い合わせ::集計対象() const { return options_[10]->Value(); }
int16_t frm問い合わせ::主科目副科目() const { return options_[3]->Value(); }
// Any value other than 1 becomes 2, so a check left at 0 and one at 2 give the same answer.
int16_t frm問い合わせ::期間ごとに集計する() const { return checks_[1]->Value() == 1 ? 1 : 2; }
int16_t frm問い合わせ::税処理() const { return options_[1]->Value(); }
std::vector<int32_t> frm問い合わせ::選択部門() const { return selectedData(lists_[2]); }
std::vector<int32_t> frm問い合わせ::選択主科目() const { return selectedData(lists_[0]); }
std::vector<int32_t> frm問い合わせ::選択副科目() const { return selectedData(lists_[5]); }
QDate frm問い合わせ::日付から() const {
    // Text in another form, or none, gives an invalid QDate instead of an error; run相手科目 tests for
    // that before it starts.
    return QDate::fromString(dates_[0]->MyDate(), QStringLiteral("yyyy/MM/dd"));
}
QDate frm問い合わせ::日付まで() const {
    return QDate::fromString(dates_[1]->MyDate(), QStringLiteral("yyyy/MM/dd"));
}
// Set the maximum before the values: a QProgressBar ignores a value outside its range, so 150 has
// no effect while the maximum is still 100.
void frm問い合わせ::SetProgressMax(int32_t max) { progress_->setMaximum(max); }
void frm問い合わせ::SetProgressValue(int32_t value) { progress_->setValue(value); }
