/*
 * Builds the ledger print screen, fills it with the company's defaults and the user's saved
 * entries, and turns its contents into a condition record. The constructor creates and wires the
 * controls; formLoad creates the engine, tags the controls and sets defaults, and the first
 * activation puts saved values back and corrects them. Scope, department and tree changes refill
 * account lists, which ask departmentOf for the department in force. The handlers dereference
 * controls made in build(), so none may fire before it has finished. Unloading saves the entries
 * and cuts the links to the dialogs and the progress display.
 */
#include "client/reports/frm帳面印刷.h"

#include <QApplication>
#include <QProgressBar>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ui/M経理定数_日付.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/PeriodDates.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/journal/C進捗表示.h"
#include "client/reports/C科目コード欄.h"
#include "client/reports/C部門グループツリー.h"
#include "client/reports/C部門コード欄.h"
#include "client/reports/LedgerScreenParts.h"
#include "client/reports/Report帳面.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

constexpr int kWidth = 12900;
constexpr int kHeight = 9165;
// These are Windows virtual-key codes, as the form's key events carry them, not Qt::Key values.
constexpr int16_t kTab = 9;
constexpr int16_t kF1 = 112;
constexpr int16_t kF12 = 123;
const QString kNoDepartments = QStringLiteral("部門ありの設定ですが、部門が登録されていません");

// The QPointer turns null by itself when the screen is destroyed, so callers never get a dangling
// pointer.
QPointer<frm帳面印刷>& instance() {
    static QPointer<frm帳面印刷> screen;
    return screen;
}

void showExclamation(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// The position of ControlSPOption1(index) in the screen's array.
size_t optionSlot(int index) { return index == 10 ? 3 : size_t(index); }

// The range rule of the condition record: one end alone stands for both, and the pair is ordered
// by the numbers of the codes. False when both ends are empty.
bool setRange(vb::Variant& from, vb::Variant& to, const QString& fromText, const QString& toText) {
    // Returning before any assignment leaves from and to as the caller set them, which for the
    // condition record means Null.
    if (fromText.isEmpty() && toText.isEmpty()) return false;
    from = fromText.isEmpty() ? toText : fromText;
    to = toText.isEmpty() ? fromText : toText;
    // The comparison is numeric because the codes are texts of varying length: "200" to "30" is
    // swapped to 30 to 200, whereas a text comparison would put "200" first and keep the wrong
    // order.
    if (vb::Val(vb::CStr(to)) < vb::Val(vb::CStr(from))) std::swap(from, to);
    return true;
}

// Joins both codes into one key of fixed width, so keys sort as text in number order while each
// code has at most four digits. Main "101" with sub "5" gives "01010005"; an empty code counts as
// 0 and gives "0000".
QString code8(const QString& main, const QString& sub) {
    return vb::Format(vb::Val(main), u"0000"_qs) + vb::Format(vb::Val(sub), u"0000"_qs);
}

}  // namespace

frm帳面印刷* gfrm帳面印刷() { return instance(); }

void open帳面印刷() {
    // Stops before a screen is created when the company keeps departments but the collection is
    // missing or empty.
    if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(
            QStringLiteral("部門ありの設定ですが、部門が登録されていません。部門を登録して下さい。"),
            forms::mb::OKOnly);
        return;
    }
    frm帳面印刷* screen = instance();
    // A screen object that exists but is not loaded is not reused; the new one takes its place in
    // instance() from its own constructor.
    if (!screen || !screen->isLoaded()) {
        screen = new frm帳面印刷;
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
    }
    screen->showForm();
}

frm帳面印刷::frm帳面印刷(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm帳面印刷"));
    setCaption(QStringLiteral("帳面印刷"));
    setKeyPreview(true);
    // Registering here, not in open帳面印刷, means that a screen constructed directly is found by
    // gfrm帳面印刷 too.
    instance() = this;
    build();
}

frm帳面印刷::~frm帳面印刷() {
    // report() gives out shared ownership, so the report can outlive the screen; hiding it closes
    // a preview together with the screen.
    if (report_) report_->hide();
}

ravisco::ControlSPOption* frm帳面印刷::option(int i) const { return options_[optionSlot(i)]; }

// ---- Layout -------------------------------------------------------------------------------------------

void frm帳面印刷::build() {
    auto* title = placeLabel(this, u"Label8"_qs, u"帳面印刷"_qs, {0, 0, 2415, 495});
    QFont big = title->font();
    big.setPixelSize(20);
    title->setFont(big);
    auto* note =
        placeLabel(this, u"Label7"_qs, u"プレビュー画面では、選択されたもののうちの1つが表示されます。"_qs,
                   {120, 540, 2415, 900});
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const auto addOption = [this](QWidget* parent, int index, const QString& caption,
                                  std::initializer_list<const char16_t*> texts, QRect twips, int step) {
        auto* group = newLedgerOptionGroup(parent, index, caption, texts, twips, step, true);
        // The group pointer is captured by value because the handler runs long after this helper
        // has returned.
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        options_[optionSlot(index)] = group;
    };
    addOption(this, 0, u"日付の書式"_qs, {u"西暦", u"和暦"}, {2760, 120, 1935, 615}, 900);
    addOption(this, 1, u"税処理"_qs, {u"税抜", u"税込"}, {2760, 840, 1935, 615}, 900);
    addOption(this, 2, u"相手科目個別表示"_qs, {u"する", u"しない"}, {4800, 120, 2175, 615}, 1000);
    // The handler walks dates_, which is filled further down, so this group must not change its
    // value before the date loop has run.
    options_[0]->Change.connect([this] { dateFormatChanged(); });

    placeLabel(this, u"Label3"_qs, u"印刷条件"_qs, {4800, 840, 2415, 240});
    condition_ = new forms::ComboBox(this, 2);
    condition_->setName(QStringLiteral("Combo1"));
    condition_->setIndex(3);
    placeTwips(condition_, 4800, 1080, 2415, 300);
    // The longest condition fits the design's width in a slightly smaller face.
    QFont small = condition_->font();
    small.setPixelSize(11);
    condition_->setFont(small);
    // While the drop-down list is open, Enter belongs to the list; it moves the cursor on only
    // when the list is closed.
    condition_->KeyDown.connect([this](int16_t& key, int16_t&) {
        if (key == 13 && !condition_->view()->isVisible()) CursorIdou(*this, condition_, key);
    });

    auto* period = newLedgerFrame(this, u"Frame3"_qs, u"対象期間"_qs, {7320, 120, 4335, 1335});
    for (int i = 0; i < 2; ++i) {
        auto* d = newPeriodDate(period, int16_t(i));
        // Wide enough for the era row (era list and two-digit year) as for the western one.
        placeTwips(d, i == 0 ? 240 : 840, i == 0 ? 360 : 720, 2460, 255 + 60);
        d->Out.connect([this, d](int16_t& key, int16_t&) { CursorIdou(*this, d, key); });
        refuseOutsidePeriod(d);
        dates_[size_t(i)] = d;
    }
    placeLabel(period, u"Label2"_qs, u"～"_qs, {360, 750, 300, 255});
    buttons_[k月選択] = new garvent::ControlCmdButton(period);
    buttons_[k月選択]->Caption(QStringLiteral("月選択"));
    placeTwips(buttons_[k月選択], 2880, 240, 1215, 375);

    auto* range = newLedgerFrame(this, u"Frame4"_qs, QString(), {120, 1440, 11775, 4935});
    addOption(range, 10, u"集計対象"_qs, {u"全社", u"部門", u"グループ"}, {120, 240, 3135, 615}, 900);
    // targetChanged touches the departments, the tree, the accounts and label4_, all of which
    // exist only after buildRange on the next line.
    options_[3]->Change.connect([this] { targetChanged(); });
    buildRange(range);

    auto* bar = newLedgerFrame(this, u"Frame1"_qs, QString(), {600, 6600, 10815, 855});
    // Listed in display order, which differs from the enum: 印刷 stands first on the bar but has
    // index 2. Entry i here belongs to entry i of places, so both tables must be changed together.
    const std::pair<int, const char16_t*> commands[] = {
        {k印刷, u"印刷"}, {kプレビュー, u"プレビュー"}, {k設定, u"設定"}, {k閉じる, u"閉じる"}};
    // The places of the design; プレビュー takes the room its caption needs from 設定.
    const QRect places[] = {
        {120, 240, 975, 420}, {1140, 240, 1140, 420}, {2325, 240, 735, 420}, {9720, 240, 975, 420}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new garvent::ControlCmdButton(bar);
        b->Caption(QString::fromUtf16(commands[i].second));
        placeTwips(b, places[i].x(), places[i].y(), places[i].width(), places[i].height());
        buttons_[size_t(commands[i].first)] = b;
    }
    bar_ = new QProgressBar(bar);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setTextVisible(false);
    placeTwips(bar_, 3120, 330, 6495, 240);
    // The wrapper is owned here while the bar belongs to its Qt parent. formLoad lends the wrapper
    // to the engine and formUnload takes it back.
    progress_ = std::make_unique<C進捗表示>(bar_);
    // Needs all five slots filled: 月選択 was made in the period frame, the other four in the loop
    // above. The slot number doubles as the control index and as the argument of clicked().
    for (int i = 0; i < kButtons; ++i) {
        auto* b = buttons_[size_t(i)];
        b->setName(QStringLiteral("ControlCmdButton1"));
        b->setIndex(int16_t(i));
        b->Click.connect([this, i] { clicked(i); });
        b->KeyDown.connect([this, b](int16_t& key, int16_t&) { CursorIdou(*this, b, key); });
    }
}

// The department, main-account and sub-account ranges: the from side above, the to side below.
void frm帳面印刷::buildRange(QWidget* frame) {
    // The control-array indexes of one side's four department controls, and the top of that side
    // in twips.
    struct Side {
        int16_t code, name, list, picker;
        int top;
    };
    const Side sides[2] = {{0, 6, 2, 5, 960}, {3, 0, 3, 6, 3000}};
    for (int s = 0; s < 2; ++s) {
        const Side& side = sides[s];
        auto d = std::make_unique<C部門コード欄>(*this, frame, side.code);
        d->name()->setIndex(side.name);
        d->list()->setIndex(side.list);
        d->picker()->setIndex(side.picker);
        placeTwips(d->code(), 360, side.top, 615, 300);
        placeTwips(d->name(), 960, side.top, 1935, 300);
        placeTwips(d->list(), 360, side.top + 360, 2535, 1320);
        placeTwips(d->picker(), 360, side.top, 2535, 300);
        // The old account entries go first, then the main-account list is read again for the new
        // department through departmentOf. accounts_ is filled only at the end of this method, so
        // no code may be set before then.
        d->code()->Change.connect([this, s] {
            accounts_[size_t(s)]->clear();
            accounts_[size_t(s)]->主科目ListDataSet();
        });
        departments_[size_t(s)] = std::move(d);
    }
    label4_ = placeLabel(frame, u"Label4"_qs, u"から"_qs, {360, 2760, 600, 240});

    // The tree takes the same area as the two department fields; targetChanged shows one or the
    // other, or neither for 全社.
    tree_ = std::make_unique<C部門グループツリー>(frame, false);
    placeTwips(tree_->label(), 360, 960, 2535, 300);
    placeTwips(tree_->tree(), 360, 1320, 2535, 3495);
    tree_->tree()->NodeClick.connect([this](forms::TreeNode*) { accounts_[0]->主科目ListDataSet(); });

    placeLabel(frame, u"Label10"_qs, u"主科目"_qs, {3480, 720, 1000, 240});
    placeLabel(frame, u"Label18"_qs, u"副科目"_qs, {7680, 720, 1000, 240});
    placeLabel(frame, u"Label5"_qs, u"から"_qs, {3480, 2760, 600, 240});
    placeLabel(frame, u"Label6"_qs, u"から"_qs, {7560, 2760, 600, 240});
    const C科目コード欄::Indexes indexes[2] = {{1, 2, 7, 8, 0, 1}, {4, 5, 1, 2, 4, 5}};
    const int tops[2] = {960, 3120};
    for (int s = 0; s < 2; ++s) {
        // The department is passed as a callback instead of a text, so each look-up sees the scope
        // and the code as they stand at that moment.
        auto a =
            std::make_unique<C科目コード欄>(*this, frame, indexes[s], [this, s] { return departmentOf(s); });
        const int top = tops[s];
        placeTwips(a->mainCode(), 3480, top, 735, 300);
        placeTwips(a->mainName(), 4320, top, 3015, 300);
        placeTwips(a->mainList(), 3480, top + 360, 3855, 1320);
        placeTwips(a->subCode(), 7560, top, 735, 300);
        placeTwips(a->subName(), 8400, top, 3015, 300);
        placeTwips(a->subList(), 7560, top + 360, 3855, 1320);
        accounts_[size_t(s)] = std::move(a);
    }
}

QString frm帳面印刷::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        // Every entry is dereferenced in the loop below, so this must run after build().
        // Value-holding controls carry a CTLName and a DT type, buttons and lists only a number,
        // and the tree has no number.
        const std::pair<forms::Control*, const char16_t*> tags[] = {
            {options_[0], u"11;CTLName日付の書式;DTint;"},
            {options_[2], u"12;CTLName相手科目個別表示;DTint;"},
            {dates_[0], u"13;CTLName日付から;DTdate;"},
            {buttons_[k月選択], u"18"},
            {options_[1], u"21;CTLName税処理;DTint;"},
            {condition_, u"22;CTLName印刷条件;DTint;"},
            {dates_[1], u"29;CTLName日付まで;DTdate;"},
            {options_[3], u"31;CTLName集計対象;DTint;"},
            {departments_[0]->code(), u"41;CTLName基本部門から;DTint;"},
            {accounts_[0]->mainCode(), u"42;CTLName基本主科目から;DTint;"},
            {accounts_[0]->subCode(), u"49;CTLName基本副科目から;DTint;"},
            {departments_[0]->list(), u"-51"},
            {accounts_[0]->mainList(), u"-52"},
            {accounts_[0]->subList(), u"-59"},
            {departments_[1]->code(), u"61;CTLName基本部門まで;DTint;"},
            {accounts_[1]->mainCode(), u"62;CTLName基本主科目まで;DTint;"},
            {accounts_[1]->subCode(), u"69;CTLName基本副科目まで;DTint;"},
            {departments_[1]->list(), u"-71"},
            {accounts_[1]->mainList(), u"-72"},
            {accounts_[1]->subList(), u"-79"},
            {buttons_[k印刷], u"81"},
            {buttons_[kプレビュー], u"82"},
            {buttons_[k設定], u"83"},
            {buttons_[k閉じる], u"89"},
            {tree_->tree(), u";CTLNameTreeView部;DTstr;"}};
        for (const auto& [control, tag] : tags) control->setTag(QString::fromUtf16(tag));
        return QString();
    });
}

// ---- Load, activation, keys, closing -------------------------------------------------------------------

void frm帳面印刷::formLoad() {
    // The hourglass is taken back after the catch, so a vb::Error during loading does not leave it
    // on.
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(kHeight);
        setWidth(kWidth);
        if (const QString r = sfSetForm位置(this); !r.isEmpty()) showExclamation(r);
        // Must exist before any print command and before formUnload, both of which use business_
        // without a null check.
        business_ = std::make_unique<CB伝票検索>();
        business_->setProgressBar(progress_.get());
        sfSetTag();
        FormControlInit();
        if (g会社.部門設定 == 1) {
            // The groups are collected before the tree loads, and the tree is loaded here so that
            // firstActivation can take its saved selection.
            sfSetColグループ();
            if (const QString r = tree_->sfLoad(); !r.isEmpty())
                forms::msgBox(
                    r + QStringLiteral(" | ") +
                        dfSemCreate(QStringLiteral("Form_Load "), -1,
                                    QStringLiteral("TreeViewBusiness.sfSet部門の呼び出しエラー"), QString()),
                    forms::mb::OKOnly);
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm帳面印刷::FormControlInit() {
    try {
        options_[0]->Value(g会社.日付の書式 == 1 ? 1 : 2);
        // Called directly, so the date controls get their style whether or not setting the value
        // raised Change.
        dateFormatChanged();
        // The limits are set before the dates below, which start as the first and last day of the
        // accounting period.
        for (auto* d : dates_) {
            d->Min(vb::CStr(g会社.会計期間開始日));
            d->Max(vb::CStr(g会社.会計期間終了日));
        }
        dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
        dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
        // Without departments the scope is pinned to 全社 and locked; otherwise both department
        // lists are filled.
        if (g会社.部門設定 != 1) {
            options_[3]->Value(1);
            options_[3]->Enabled(false);
        } else {
            for (auto& d : departments_) d->fill();
        }
        // The hidden group still has a value, but sf条件チェック overrides it with 3 for this kind of
        // company.
        if (g会社.業者区分 == 2) options_[1]->setVisible(false);
        condition_->clearItems();
        // The number stored with each entry, not its position, is what the print run hands to the
        // engine, so entries can be reordered without changing their meaning.
        const std::pair<const char16_t*, int32_t> conditions[] = {{u"明細が無い場合は印刷しない", 1},
                                                                  {u"繰越等金額があれば印刷する", 2},
                                                                  {u"繰越も明細も無くても印刷する", 3}};
        for (const auto& [text, data] : conditions)
            condition_->setItemData(condition_->addListItem(QString::fromUtf16(text)), data);
        condition_->setListIndex(0);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral("  in  FormControlInit"), forms::mb::OKOnly);
    }
    // Stands outside the try block, so the bar starts at 0 even when a default could not be set.
    bar_->setValue(0);
}

void frm帳面印刷::formActivate() {
    // A form is activated each time it comes to the front; restoring again would overwrite what
    // the user has entered since.
    if (!activated_) firstActivation();
}

void frm帳面印刷::firstActivation() {
    // The restoring flag brackets the value restore and is cleared after the catch, so a failed
    // restore cannot leave it set.
    for (auto& a : accounts_) a->setRestoring(true);
    try {
        sfSetForm値(this);
    } catch (const vb::Error&) {
        // A value that cannot be put back leaves the default.
    }
    for (auto& a : accounts_) a->setRestoring(false);
    dateFormatChanged();
    // The saved scope may be 部門 or グループ from a time when the company kept departments, so it is
    // forced back to 全社.
    if (g会社.部門設定 != 1) options_[3]->Value(1);
    // isVisibleTo asks whether the group would show within the form, even if the form itself is
    // not yet visible, so only a group hidden on purpose is skipped.
    for (auto* group : options_)
        if (group->isVisibleTo(this)) group->BorderStyleDisappear();
    // Saved dates may belong to another accounting period, so each one is passed through the
    // period check after the restore.
    for (auto* d : dates_) sf日付を会計期間内に(d);
    if (accounts_[0]->mainList()->listCount() == 0) accounts_[0]->主科目ListDataSet();
    targetChanged();
    if (g会社.部門設定 == 1) {
        // The saved selection is taken after targetChanged has set the tree's visibility, and the
        // from side's main accounts are then read once more.
        tree_->takeSelected();
        accounts_[0]->主科目ListDataSet();
    }
    sfFocus(dates_[0]);
    // Set last, so an error that escapes this method lets the next activation try again.
    activated_ = true;
}

// The screen's own keys act only while no control has the focus; the controls keep theirs.
void frm帳面印刷::formKeyDown(int16_t& keyCode, int16_t&) {
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != this) return;
    // Tab is consumed here and does nothing; keys outside F1 to F12 pass through unchanged.
    if (keyCode == kTab) {
        keyCode = 0;
        return;
    }
    if (keyCode < kF1 || keyCode > kF12) return;
    // Only F12 has a command here; the other keys leave no mark for a later button.
    const bool close = keyCode == kF12;
    keyCode = 0;
    if (close) clicked(k閉じる);
}

void frm帳面印刷::formUnload(int16_t&) {
    // A failed save of the position or the entries is shown but does not keep the screen open.
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        showExclamation(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"));
    // The dialogs are windows of their own and their handlers capture this screen, so they are
    // disconnected before it goes away. The pointers are null if a dialog has already been
    // destroyed.
    if (monthPicker_) monthPicker_->月決定.disconnectAll();
    if (printerDialog_) printerDialog_->Out.disconnectAll();
    // progress_ is declared after business_ and therefore destroyed before it; clearing the link
    // keeps the engine from holding a dead pointer.
    business_->setProgressBar(nullptr);
    // Clears the entry only if it is still this screen, because a newer one may have registered
    // itself in the meantime.
    if (instance() == this) instance() = nullptr;
}

// ---- Option groups -------------------------------------------------------------------------------------

void frm帳面印刷::dateFormatChanged() {
    // The option counts from 1 and Reki from 0: 西暦 (1) gives 0 and 和暦 (2) gives 1.
    for (auto* d : dates_) d->Reki(options_[0]->Value() == 1 ? 0 : 1);
}

void frm帳面印刷::targetChanged() {
    // Choosing 部門 or グループ with no department registered falls back to 全社. Should that assignment
    // raise Change, the nested call finds the value 1 and skips this check.
    if (options_[3]->Value() != 1 && g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::msgBox(kNoDepartments, forms::mb::OKOnly);
        options_[3]->Value(1);
    }
    // Read after the possible fallback; a company without departments gets 1 whatever the option
    // holds.
    const int16_t target = g会社.部門設定 == 1 ? options_[3]->Value() : int16_t(1);
    for (auto& d : departments_) d->setVisible(target == 2);
    tree_->tree()->setVisible(target == 3);
    tree_->label()->setVisible(target == 3);
    refillAccountLists();
    label4_->setVisible(target == 2);
}

// departmentOf answers differently for each scope, so a scope change makes the main and sub lists
// of both sides out of date.
void frm帳面印刷::refillAccountLists() {
    accounts_[0]->主科目ListDataSet();
    accounts_[0]->副科目ListDataSet();
    accounts_[1]->主科目ListDataSet();
    accounts_[1]->副科目ListDataSet();
}

// A department given in the 部門 scope narrows that side's account lists and look-ups.
QString frm帳面印刷::departmentOf(int side) const {
    // An empty text means no narrowing. It is also the answer in the グループ scope, where the hidden
    // department fields may still hold codes.
    if (g会社.部門設定 != 1 || options_[3]->Value() != 2) return QString();
    return departments_[size_t(side)]->code()->Text();
}

// ---- The condition record ------------------------------------------------------------------------------

bool frm帳面印刷::sf条件チェック(検索条件DataType& r) {
    // The record is reused between runs, so each range is cleared first; Null marks a range that
    // was not given. On a false return the record is only partly filled and must not be used.
    for (vb::Variant* v :
         {&r.伝票番号From, &r.伝票番号To, &r.部門From, &r.部門To, &r.主科目From, &r.主科目To, &r.副科目From,
          &r.副科目To, &r.主副コードFrom, &r.主副コードTo, &r.金額From, &r.金額To})
        *v = vb::Variant::null();
    // One empty element stands for no chosen group and is replaced only when a group is selected
    // below.
    r.部門リスト.assign(1, vb::Variant());
    // A date control with a box left empty holds no date: the conditions are incomplete.
    if (dates_[0]->MyDate().isEmpty() || dates_[1]->MyDate().isEmpty()) return false;
    r.日付From = vb::CDate(dates_[0]->MyDate());
    r.日付To = vb::CDate(dates_[1]->MyDate());
    r.税抜税込 = options_[1]->Value();
    r.個別表示 = options_[2]->Value();
    // A ledger reads the account's lines on either side.
    r.貸借選択 = 1;
    // The tax option is hidden for this kind of company, so its value, copied just above, is
    // replaced.
    if (g会社.業者区分 == 2) r.税抜税込 = 3;
    if (g会社.部門設定 == 1) {
        const int16_t target = options_[3]->Value();
        // The result is ignored on purpose: with both codes empty the department range stays Null
        // and the run goes on, unlike the main accounts below. Codes "30" and "10" become 10 to
        // 30.
        if (target == 2)
            setRange(r.部門From, r.部門To, departments_[0]->code()->Text(), departments_[1]->code()->Text());
        forms::TreeNode* node = tree_->選択ノード();
        // No selected node, or a node whose number is 0 or less, is not an error: the department
        // list keeps its single empty element.
        if (target == 3 && node && C部門グループツリー::numberOf(node) > 0) {
            // A group without departments would widen the ledgers to the whole company.
            if (!tree_->選択グループID()) return false;
            r.部門リスト = tree_->部門リスト();
        }
    }
    const C科目コード欄& from = *accounts_[0];
    const C科目コード欄& to = *accounts_[1];
    // A main account is required on at least one side; "500" on one side alone gives 500 to 500.
    if (!setRange(r.主科目From, r.主科目To, from.mainCode()->Text(), to.mainCode()->Text())) return false;
    const QString subFrom = from.subCode()->Text(), subTo = to.subCode()->Text();
    if (!subFrom.isEmpty()) {
        r.副科目From = subFrom;
        // With main "101", sub "5" and no to-side sub-account, both combined keys become
        // "01010005" and the run covers that one sub-account.
        r.主副コードFrom = code8(from.mainCode()->Text(), subFrom);
        r.副科目To = subTo.isEmpty() ? subFrom : subTo;
        r.主副コードTo =
            subTo.isEmpty() ? r.主副コードFrom : vb::Variant(code8(to.mainCode()->Text(), subTo));
        // The sub-account codes alone decide the order; each code moves with its main account.
        if (vb::Val(vb::CStr(r.副科目To)) < vb::Val(vb::CStr(r.副科目From))) {
            // For main 101 on both sides with subs 9 and 3, the subs become 3 to 9 and the keys
            // 01010003 to 01010009.
            std::swap(r.副科目From, r.副科目To);
            std::swap(r.主副コードFrom, r.主副コードTo);
        }
    } else if (!subTo.isEmpty()) {
        // Only the to side has a sub-account, so its main code is used for both keys: main "120"
        // with sub "7" gives "01200007" twice.
        r.副科目From = r.副科目To = subTo;
        r.主副コードFrom = r.主副コードTo = code8(to.mainCode()->Text(), subTo);
    }
    // With no sub-account on either side the combined keys are still Null, which the print run
    // reads as one ledger for each main account.
    return true;
}
