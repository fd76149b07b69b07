/*
 * Runs the input screen of the deposit transition: it collects a period, account codes and a
 * counter list, starts the calculation and hands its result to a new balance screen. The
 * constructor creates the controls, loading creates the engine and then the run that uses it, and
 * the first activation fills the lists and restores the saved values. From then on a code box
 * drives its list through mainChanged and subChanged, and a list drives its box through
 * listClicked; 値復元中_ and 入力中 keep the two directions from overwriting each other. The run receives
 * no arguments: it reads its conditions back from this screen through the I預金推移Host methods.
 */
#include "client/reports/frm預金推移表.h"

#include <QApplication>
#include <QProgressBar>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/PeriodDates.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/engine/CB伝票検索.h"
#include "client/journal/C進捗表示.h"
#include "client/reports/frm預金残高推移表.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Size in twips; formLoad sets it and formResize puts it back, so the window keeps one size.
constexpr int kHeight = 8040;
constexpr int kWidth = 8655;
// The code boxes take numbers: the input method is off there.
constexpr int16_t kImeOff = 2;
const QString kLedgerOpen = QStringLiteral("帳面が開かれています");
const QString kNone = QStringLiteral("対象データはありません");

// The pointer empties itself when the screen is destroyed, so a caller gets either a living screen
// or null.
QPointer<frm預金推移表>& instance() {
    static QPointer<frm預金推移表> screen;
    return screen;
}

void say(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }

// A window of the ledger inquiry reads T_帳面表示データ, which this screen's load and runs rewrite.
bool ledgerOpen() { return dfIsFormLoaded(QStringLiteral("帳面")); }

// A collection that has not been set counts as "not found", so callers need no null test of their
// own.
bool lookup(const vb::CollectionPtr& list, const QString& key, vb::Variant& item) {
    return list && dfGetCollectionItem(list, key, item);
}

// Turns a typed code into the four-digit form used in keys: "12" gives "0012", and an empty text
// gives "0000" because Val reads it as 0.
QString code4(const QString& text) { return vb::Format(vb::Val(text), u"0000"_qs); }

}  // namespace

frm預金推移表* gfrm預金推移表() { return instance(); }

// The ledger check applies only when a screen has to be created, since it is the load that empties
// the shared table. A screen that is already loaded is just shown again, with its entries
// untouched.
void open預金推移表() {
    frm預金推移表* screen = instance();
    if (!screen || !screen->isLoaded()) {
        if (ledgerOpen()) return say(kLedgerOpen);
        screen = new frm預金推移表;
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
    }
    screen->showForm();
}

frm預金推移表::frm預金推移表(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm預金推移表"));
    setCaption(QStringLiteral("預金推移表"));
    // Registered here, so that gfrm預金推移表 finds the screen however it was constructed.
    instance() = this;
    build();
}

// Defined here and not in the header, because the unique_ptr members need the complete engine and
// progress types to delete them.
frm預金推移表::~frm預金推移表() = default;

frm預金残高推移表* frm預金推移表::balanceScreen() const { return balance_; }

// ---- Layout -------------------------------------------------------------------------------------------

void frm預金推移表::build() {
    auto* title = placeLabel(this, u"Label21"_qs, u"預金推移表"_qs, {120, 60, 3000, 420});
    QFont big = title->font();
    big.setPixelSize(20);
    title->setFont(big);

    auto* period = new forms::Frame(this);
    period->setName(QStringLiteral("Frame3"));
    period->setTitle(QStringLiteral("対象期間"));
    placeTwips(period, 120, 540, 8220, 780);
    // Index 0 is the start of the period and 1 its end; every other use of dates_ relies on that
    // order.
    for (int i = 0; i < 2; ++i) {
        auto* d = newPeriodDate(period, int16_t(i));
        placeTwips(d, 120 + 2640 * i, 300, 2400, 360);
        d->Out.connect([this, d](int16_t& key, int16_t&) { CursorIdou(*this, d, key); });
        dates_[size_t(i)] = d;
    }
    placeLabel(period, u"Label2"_qs, u"～"_qs, {2520, 340, 240, 255});
    // The index is at once the slot in buttons_ and the command given to clicked, so the enum
    // values have to stay within the three slots of the array.
    const auto addButton = [this](QWidget* parent, int index, const QString& caption, QRect twips) {
        auto* b = new garvent::ControlCmdButton(parent);
        b->setName(QStringLiteral("ControlCmdButton1"));
        b->setIndex(int16_t(index));
        b->Caption(caption);
        placeTwips(b, twips.x(), twips.y(), twips.width(), twips.height());
        b->Click.connect([this, index] { clicked(index); });
        b->KeyDown.connect([this, b](int16_t& key, int16_t&) { CursorIdou(*this, b, key); });
        buttons_[size_t(index)] = b;
    };
    addButton(period, k月選択, u"月選択"_qs, {5640, 300, 1380, 360});

    const struct {
        int index;
        const char16_t* label;
        const char16_t* labelName;
        int left;
    } accounts[] = {{0, u"主科目", u"Label10", 120}, {1, u"副科目", u"Label18", 4320}};
    // Both account columns share one layout: a code box, a name box and a list. The name box
    // starts 840 twips in and is 3060 wide, so it ends at 3900, flush with the list below.
    for (const auto& a : accounts) {
        placeLabel(this, QString::fromUtf16(a.labelName), QString::fromUtf16(a.label),
                   {a.left, 1440, 1000, 240});
        auto* f = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("FieldType"), int32_t(lumeno::数値)},
                                                     {QStringLiteral("Caption"), QString()},
                                                     {QStringLiteral("CaptionWidth"), int16_t(0)},
                                                     {QStringLiteral("Alignment"), int32_t(1)},
                                                     {QStringLiteral("IMEMode"), int16_t(kImeOff)},
                                                     {QStringLiteral("ZeroToNull"), true}});
        f->setName(QStringLiteral("SuperTB1"));
        f->setIndex(int16_t(a.index));
        f->ChangeColorOk(true);
        f->Text(QString());
        placeTwips(f, a.left, 1700, 800, 300);
        fields_[size_t(a.index)] = f;
        auto* n = new forms::TextBox(this);
        n->setName(QStringLiteral("Text1"));
        n->setIndex(int16_t(a.index));
        n->setReadOnly(true);
        // The name is only a result of the code, so the keyboard passes over its box.
        n->setFocusPolicy(Qt::NoFocus);
        placeTwips(n, a.left + 840, 1700, 3060, 300);
        names_[size_t(a.index)] = n;
        auto* l = new forms::ListBox(this);
        l->setName(QStringLiteral("List1"));
        l->setIndex(int16_t(a.index));
        placeTwips(l, a.left, 2060, 3900, 2700);
        // The handler outlives this loop and its local table, so it captures a copy of the number
        // and not the entry.
        const int index = a.index;
        l->Click.connect([this, index] { listClicked(index); });
        lists_[size_t(a.index)] = l;
    }
    // Several sub-accounts may be marked at once; df選択副科目取得 collects them. The main account list
    // does not get this setting.
    lists_[1]->setMember(QStringLiteral("MultiSelect"), int16_t(2));
    placeLabel(this, u"Label1"_qs, u"相手副科目表示リスト(主科目番号をカンマで区切って設定して下さい)"_qs,
               {120, 4920, 8220, 255});
    fields_[2] = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("FieldType"), int32_t(lumeno::文字)},
                                                    {QStringLiteral("Caption"), QString()},
                                                    {QStringLiteral("CaptionWidth"), int16_t(0)}});
    fields_[2]->setName(QStringLiteral("SuperTB1"));
    fields_[2]->setIndex(2);
    fields_[2]->ChangeColorOk(true);
    fields_[2]->Text(QString());
    placeTwips(fields_[2], 120, 5220, 8220, 300);
    for (lumeno::SuperTB* f : fields_)
        f->Out.connect([this, f](int16_t& key, int16_t&) { CursorIdou(*this, f, key); });
    // Connected only now, when the boxes, names and lists all exist: mainChanged touches the
    // controls of both columns, and the texts set during construction must not start it.
    fields_[0]->Change.connect([this] { mainChanged(); });
    fields_[1]->Change.connect([this] { subChanged(); });

    for (int i = 0; i < 2; ++i) {
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressBar%1").arg(i + 1));
        bar->setTextVisible(false);
        placeTwips(bar, 120, 5700 + 240 * i, 8220, 180);
        bars_[size_t(i)] = bar;
    }
    // The engine reports to the second bar through this object, while the run moves the first one
    // through setProgressMaximum and setProgressValue.
    progress_ = std::make_unique<C進捗表示>(bars_[1]);
    addButton(this, k実行, u"実行"_qs, {4800, 6300, 1560, 420});
    addButton(this, k閉じる, u"閉じる"_qs, {6600, 6300, 1560, 420});
}

// The name in each tag is the same as that of the host method returning the control's value, for
// example 主科目 for field 0. formLoad sets the tags before formActivate restores the saved values.
QString frm預金推移表::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        dates_[0]->setTag(QStringLiteral("13;CTLName日付から;DTdate;"));
        dates_[1]->setTag(QStringLiteral("24;CTLName日付まで;DTdate;"));
        fields_[0]->setTag(QStringLiteral("42;CTLName主科目;DTint;"));
        fields_[1]->setTag(QStringLiteral("49;CTLName副科目;DTint;"));
        fields_[2]->setTag(QStringLiteral("49;CTLName副科目表示リスト;DTstr;"));
        return QString();
    });
}

// ---- Load, activation, size, closing -------------------------------------------------------------------

void frm預金推移表::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(kHeight);
        setWidth(kWidth);
        if (const QString r = sfSetForm位置(this); !r.isEmpty())
            forms::msgBox(r + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                          forms::mb::OKOnly | forms::mb::Exclamation);
        // Must exist before run_, which is given a reference to it. Members are destroyed in
        // reverse order of declaration, so run_ also goes before the engine.
        engine_ = std::make_unique<CB伝票検索>();
        engine_->setProgressBar(progress_.get());
        // The host interface is a private base, so this conversion is possible only inside the
        // class.
        run_ = std::make_unique<C預金推移データ>(static_cast<I預金推移Host&>(*this), *engine_);
        sfSetTag();
        FormControlInit();
        gLocalConnection->database().execute(
            QStringLiteral("DELETE T_帳面表示データ.* FROM T_帳面表示データ;"));
    } catch (const vb::Error& e) {
        say(e.description());
    }
    // Stands after the catch, so the hourglass also goes away when loading fails.
    forms::setMousePointer(forms::pointer::Default);
}

// Catches its own errors, so that formLoad still goes on to empty the table afterwards.
void frm預金推移表::FormControlInit() {
    try {
        for (auto* d : dates_) {
            d->Reki(g会社.日付の書式 == 1 ? 0 : 1);
            // The limits are the company's accounting period, and they are in place before the
            // same two dates are entered as starting values below.
            d->Min(vb::CStr(g会社.会計期間開始日));
            d->Max(vb::CStr(g会社.会計期間終了日));
            d->CheckMin(true);
            d->CheckMax(true);
            d->Locked(true);
        }
        dates_[0]->MyDate(vb::CStr(g会社.会計期間開始日));
        dates_[1]->MyDate(vb::CStr(g会社.会計期間終了日));
    } catch (const vb::Error& e) {
        say(e.description() + QStringLiteral("  in  FormControlInit"));
    }
}

void frm預金推移表::formActivate() {
    // Activation comes again each time the user returns to the window. Restoring a second time
    // would replace what has been entered since.
    if (activated_) return;
    activated_ = true;
    // The list first, so that the restored main account finds its entry.
    if (lists_[0]->listCount() == 0) 主科目ListDataSet();
    FormControl値復元();
    // The dates are chosen by 月選択 and locked: the keyboard starts at the main account's code.
    if (!QApplication::focusWidget()) sfFocus(fields_[0]);
}

// The saved codes come back whatever order the boxes are restored in: the lists then follow them.
void frm預金推移表::FormControl値復元() {
    // While this is set, mainChanged keeps the sub-account code and listClicked writes nothing.
    // Without it, a main code restored after the sub code would erase the sub code.
    値復元中_ = true;
    sfSetForm値(this);
    // The main account goes first, because it fills the list in which subChanged then selects. The
    // other way round, the first entry would end up selected instead of the saved one.
    if (!fields_[0]->Text().isEmpty()) mainChanged();
    if (!fields_[1]->Text().isEmpty()) subChanged();
    値復元中_ = false;
}

void frm預金推移表::formResize() {
    // Sets the size only when it differs, so a resize caused by this very call ends here.
    if (heightTwips() != kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
}

void frm預金推移表::formUnload(int16_t&) {
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    if (const QString r = sfSaveForm値(this); !r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | Form_Unload sfSaveForm値の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // The picker's handler writes into this screen's date boxes, so the picker must not outlive
    // the screen.
    if (monthPicker_) monthPicker_->unload();
    // progress_ is destroyed before engine_, so the engine has to let go of it first.
    if (engine_) engine_->setProgressBar(nullptr);
    // Destruction may come later than unloading, so the entry is cleared now. The test leaves a
    // newer screen's registration alone.
    if (instance() == this) instance() = nullptr;
}

// ---- Lists and code boxes ------------------------------------------------------------------------------

QString frm預金推移表::主科目ListDataSet() {
    return vb::trap(QStringLiteral("主科目ListDataSet "), [&] {
        vb::CollectionPtr rows;
        const QString r = sfCreateCollectionBySQL(
            QStringLiteral("SELECT T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.分類ID From T_主科目 "
                           "WHERE (((T_主科目.分類ID)=2));"),
            gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(), rows, gDBPassword);
        // Leaves before the list is cleared, so a failed query keeps the entries already there.
        if (!r.isEmpty()) return r;
        lists_[0]->clearItems();
        // An entry shows 主科目名 and carries 主科目の順番 as its number, which listClicked uses as the key
        // into gCol主科目.
        for (const vb::Variant& row : *rows)
            lists_[0]->setItemData(lists_[0]->addListItem(vb::CStr(row(1))), vb::CLng(row(0)));
        return QString();
    });
}

QString frm預金推移表::副科目ListDataSet() {
    return vb::trap(QStringLiteral("副科目ListDataSet "), [&] {
        forms::ListBox* list = lists_[1];
        list->clearItems();
        // Without a main code there is nothing to list, so the user is taken to the box that needs
        // one.
        if (fields_[0]->Text().isEmpty()) {
            sfFocus(fields_[0]);
            return QString();
        }
        // Codes are compared as numbers, so "12" and "0012" mean the same account.
        const double main = vb::Val(fields_[0]->Text());
        // Collected first and listed afterwards, because the number of matches decides whether the
        // list is filled at all.
        std::vector<std::pair<QString, int32_t>> entries;
        if (gCol副科目)
            for (const vb::Variant& e : *gCol副科目)
                if (vb::Val(vb::CStr(e(2))) == main)
                    entries.emplace_back(vb::CStr(e(5)), int32_t(vb::Val(vb::CStr(e(6)))));
        // One sub-account is served by the main account's own route: the list stays empty.
        if (entries.size() <= 1) return QString();
        for (const auto& [text, data] : entries) list->setItemData(list->addListItem(text), data);
        return QString();
    });
}

void frm預金推移表::mainChanged() {
    // Cleared before the search, so an unknown or half-typed code shows no name.
    names_[0]->setText(QString());
    vb::Variant item;
    if (lookup(gCol主科目, fields_[0]->Text(), item)) {
        names_[0]->setText(vb::CStr(item(2)));
        sfSelectListFromData(lists_[0], item(1));
    }
    // The old account's sub-accounts go first, so that emptying the code picks none of them.
    lists_[1]->clearItems();
    // A sub-account code belongs to its main account and is dropped with it, except during the
    // restore, when it is the saved code itself.
    if (!値復元中_) {
        fields_[1]->Text(QString());
        names_[1]->setText(QString());
    }
    副科目ListDataSet();
    // Preselects the first sub-account. The list is empty for an account with one sub-account or
    // none, and then nothing is selected.
    if (lists_[1]->listCount() > 0) lists_[1]->setListIndex(0);
}

void frm預金推移表::subChanged() {
    names_[1]->setText(QString());
    vb::Variant item;
    forms::ListBox* list = lists_[1];
    // The key is both codes in four digits each: main 12 and sub 3 look up "00120003". An empty
    // sub box searches for the ending "0000".
    if (lookup(gCol副科目, code4(fields_[0]->Text()) + code4(fields_[1]->Text()), item)) {
        names_[1]->setText(vb::CStr(item(1)));
        // The entry a click has just made current keeps the selection the click made.
        const int32_t data = int32_t(vb::Val(vb::CStr(item(6))));
        if (list->listIndex() < 0 || list->itemData(list->listIndex()) != data)
            sfSelectListFromData(list, data);
    } else if (list->listCount() > 0) {
        // A code without a match falls back to the first entry, so a filled list keeps a
        // selection.
        lists_[1]->setListIndex(0);
    }
}

// A click writes the entry's code into its box, unless the box is being typed in or the saved
// values are coming back (they bring their own codes).
void frm預金推移表::listClicked(int index) {
    forms::ListBox* list = lists_[size_t(index)];
    if (list->listIndex() < 0 || 入力中() || 値復元中_) return;
    try {
        const int32_t data = list->itemData(list->listIndex());
        vb::Variant item;
        if (index == 0) {
            // Writing the code sets off mainChanged, which brings the name and the sub-account
            // list along. A number missing from the collection empties the box.
            fields_[0]->Text(lookup(gCol主科目, QString::number(data), item) ? vb::CStr(item(1)) : QString());
        } else {
            // The entry's number holds both codes, so eight digits restore the leading zeros of
            // the key: 120003 becomes "00120003".
            fields_[1]->Text(lookup(gCol副科目, vb::Format(data, u"00000000"_qs), item) ? vb::CStr(item(4))
                                                                                        : QString());
        }
    } catch (const vb::Error& e) {
        say(e.description());
    }
}

// A code box has the focus: what is typed there leads, the lists follow.
bool frm預金推移表::入力中() const {
    const QWidget* focus = QApplication::focusWidget();
    // The focus may sit on a widget inside the box, so its children count as well. The counter
    // list box is included too.
    for (const lumeno::SuperTB* f : fields_)
        if (focus && (focus == f || f->isAncestorOf(focus))) return true;
    return false;
}

// ---- Commands ------------------------------------------------------------------------------------------

void frm預金推移表::clicked(int index) {
    switch (index) {
        case k月選択:
            openMonthPicker();
            break;
        case k実行:
            execute();
            break;
        case k閉じる:
            unload();
            // Returns at once, because unloading may destroy the screen and the bars must not be
            // touched after that.
            return;
        default:
            break;
    }
    // Done here and not in execute, so the first bar is also reset when a run was refused, stopped
    // or failed.
    bars_[0]->setValue(0);
}

void frm預金推移表::openMonthPicker() {
    // An empty date box falls back to the matching end of the accounting period.
    g入力期間開始日 = dates_[0]->MyDate().isEmpty() ? g会社.会計期間開始日 : vb::Variant(dates_[0]->MyDate());
    g入力期間終了日 = dates_[1]->MyDate().isEmpty() ? g会社.会計期間終了日 : vb::Variant(dates_[1]->MyDate());
    // An earlier picker may still be open. Cutting its signal leaves the newest one alone in
    // setting the dates.
    if (monthPicker_) monthPicker_->月決定.disconnectAll();
    monthPicker_ = new frm月選択からまで;
    monthPicker_->setDestroyOnUnload(true);
    monthPicker_->月決定.connect([this](vb::Variant& from, vb::Variant& to) {
        g入力期間開始日 = from;
        g入力期間終了日 = to;
        // A null or empty start leaves both date boxes as they were.
        if (from.isNull() || from.isEmpty()) return;
        dates_[0]->MyDate(vb::CStr(from));
        dates_[1]->MyDate(vb::CStr(to));
    });
    monthPicker_->showForm();
}

void frm預金推移表::execute() {
    // Checked again here, since a ledger window can have been opened after this screen.
    if (ledgerOpen()) return say(kLedgerOpen);
    forms::setMousePointer(forms::pointer::Hourglass);
    // An empty result means success; otherwise it is one of the engine's two marks or an error
    // text to be shown.
    const QString r = run_->sf預金推移表データ作成();
    forms::setMousePointer(forms::pointer::Default);
    // Nothing found is said as the ledger inquiry says it; a stopped copy needs no word.
    if (r == CB伝票検索::kCancel) return;
    if (!r.isEmpty()) return say(r == CB伝票検索::kEmpty ? kNone : r);
    // Each run opens its own window. Earlier ones stay open, and balance_ refers to the latest.
    balance_ = new frm預金残高推移表;
    balance_->setDestroyOnUnload(true);
    // All values are handed over before showForm, because the new screen builds its grid from them
    // on its first activation.
    balance_->set残高(run_->残高);
    balance_->set科目数(run_->科目数);
    balance_->set科目名(run_->科目名);
    // A text not in this form gives an invalid date, which the balance screen treats like a period
    // within one month.
    balance_->set期間(QDate::fromString(日付から(), u"yyyy/MM/dd"_qs),
                      QDate::fromString(日付まで(), u"yyyy/MM/dd"_qs));
    balance_->showForm();
}

// ---- What the run reads --------------------------------------------------------------------------------

QString frm預金推移表::日付から() const { return dates_[0]->MyDate(); }
QString frm預金推移表::日付まで() const { return dates_[1]->MyDate(); }
QString frm預金推移表::主科目() const { return fields_[0]->Text(); }
QString frm預金推移表::副科目() const { return fields_[1]->Text(); }
QString frm預金推移表::副科目表示リスト() const { return fields_[2]->Text(); }
QString frm預金推移表::主科目名() const { return names_[0]->text(); }

// The last four digits of an entry's number are the sub-account code: 120003 % 10000 is 3. The
// result is empty when the list is, as for an account with a single sub-account.
std::vector<選択副科目> frm預金推移表::df選択副科目取得() {
    std::vector<選択副科目> picked;
    forms::ListBox* list = lists_[1];
    for (int i = 0; i < list->listCount(); ++i)
        if (list->item(i)->isSelected()) picked.push_back({list->itemData(i) % 10000, list->itemText(i)});
    return picked;
}

void frm預金推移表::setProgressMaximum(int32_t maximum) { bars_[0]->setMaximum(maximum); }
void frm預金推移表::setProgressValue(int32_t value) { bars_[0]->setValue(value); }
