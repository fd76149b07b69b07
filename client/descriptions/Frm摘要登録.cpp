/*
 * Runs the screen where descriptions are entered, deleted and attached to accounts. formLoad
 * creates the business object, binds the controls and fills the lists; until then the handlers
 * that need that object do nothing. Typing or picking a number makes the business object load that
 * description, and it calls back into this form, its host, to display it. The buttons pass through
 * one dispatcher that asks for rights and confirmation and then has the business object write.
 * After a successful change the shared collections gCol摘要 and gCol摘要選択 are refreshed first,
 * because the lists of descriptions and assignments are drawn from them.
 */
#include "client/descriptions/Frm摘要登録.h"

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Twips. The height is the minimum and the width is fixed, both enforced in formResize.
constexpr int kHeight = 5325;
constexpr int kWidth = 12945;
const QString kEmpty = QStringLiteral("Recordset is Empty");
const int32_t kWindowColour = static_cast<int32_t>(forms::syscolor::WindowBackground);
const QString kAssignTitle = QStringLiteral("摘要科目登録");

// The values are the control indexes, so their order must match the placement and tab tables in
// build and, for the first three buttons, the captions in sfSetTag.
enum Lists { kMain, kSub, kType, kAssigned, kAll };
enum Buttons { kRegister, kDelete, kClose, kUnassign };

bool askYes(const QString& question, const QString& title) {
    return forms::msgBox(question, forms::mb::YesNo | forms::mb::Question, title) == forms::answer::Yes;
}

void warn(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// Codes other than 1 and 2 read as 共通, which is stored as 3. The order agrees with the type list
// filled in sfSetTag.
QString typeWord(int32_t type) {
    return type == 1 ? QStringLiteral("借方") : type == 2 ? QStringLiteral("貸方") : QStringLiteral("共通");
}

}  // namespace

// Only the controls are created here. The database is not touched before formLoad, so business_ is
// still null while the handlers are being connected.
Frm摘要登録::Frm摘要登録(int16_t 入力者権限入力, int16_t 入力者権限管理, QWidget* parent)
    : forms::Form(parent),
      入力者権限入力_(入力者権限入力),
      入力者権限管理_(入力者権限管理),
      display_(std::make_unique<CDisplay>()) {
    setName(QStringLiteral("Frm摘要登録"));
    setCaption(QStringLiteral("摘要登録"));
    build();
}

Frm摘要登録::~Frm摘要登録() = default;

// ---- Layout -------------------------------------------------------------------------------------------

void Frm摘要登録::build() {
    frame_ = new forms::Frame(this);
    frame_->setName(QStringLiteral("Frame摘要登録"));
    placeTwips(frame_, 120, 0, 9255, 4695);
    const auto label = [](QWidget* parent, const QString& text, int left, int top, int width) {
        auto* l = new forms::Label(parent);
        l->setText(text);
        placeTwips(l, left, top, width, 255);
    };
    label(frame_, QStringLiteral("主科目"), 120, 360, 2775);
    label(frame_, QStringLiteral("副科目"), 3000, 360, 2775);
    label(frame_, QStringLiteral("摘要番号"), 5880, 360, 855);
    label(frame_, QStringLiteral("摘要文"), 6840, 360, 2175);
    label(this, QStringLiteral("全摘要リスト"), 9480, 120, 2775);
    struct Place {
        int left, top, width, height;
    };
    // Positions are relative to the parent: the first four lists lie in the frame, the last
    // directly on the form. formResize repeats these figures as offsets from the height, so a
    // change here needs the same change there.
    const Place lists[5] = {{120, 600, 2655, 3840},
                            {3000, 600, 2655, 3840},
                            {5880, 1080, 855, 600},
                            {5880, 1800, 3135, 2220},
                            {9480, 480, 3135, 4200}};
    // Lists, fields, drop-down and buttons share one sequence from 0 to 11. The numbers missing
    // here are taken by the fields (2 and 4), the drop-down (3) and the buttons (6, 7, 8 and 10).
    const int16_t listTabs[5] = {0, 1, 5, 9, 11};
    for (int i = 0; i < 5; ++i) {
        auto* list = new forms::ListBox(i == kAll ? static_cast<QWidget*>(this) : frame_);
        list->setName(QStringLiteral("List1"));
        list->setIndex(int16_t(i));
        list->setTabIndex(listTabs[i]);
        placeTwips(list, lists[i].left, lists[i].top, lists[i].width, lists[i].height);
        // The index is captured by value, because the handler runs long after the loop has ended.
        list->Click.connect([this, i] { listClicked(i); });
        list->KeyDown.connect([this, i](int16_t& key, int16_t&) { listKey(i, key); });
        lists_[i] = list;
    }
    const Place boxes[2] = {{5880, 600, 855, 255}, {6840, 600, 2175, 255}};
    for (int i = 0; i < 2; ++i) {
        auto* box = lumeno::SuperTB::fromDesign(frame_, {{QStringLiteral("Caption"), QString()},
                                                         {QStringLiteral("Text"), QString()},
                                                         {QStringLiteral("BackColor"), kWindowColour}});
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(i));
        box->setTabIndex(int16_t(i == 0 ? 2 : 4));
        box->FieldType(i == 0 ? lumeno::数値 : lumeno::文字);
        if (i == 0) {
            // Four characters are just enough for 9999, the largest number the business class
            // accepts.
            box->MaxLength(4);
            box->Min(QStringLiteral("1"));
            box->Max(QStringLiteral("9999"));
        } else {
            box->MaxLength(255);  // the characters 摘要文 holds
        }
        box->ChangeColorOk(true);
        placeTwips(box, boxes[i].left, boxes[i].top, boxes[i].width, boxes[i].height);
        box->Out.connect([this, box](int16_t& key, int16_t&) { CursorIdou(*this, box, key); });
        box->KeyDown.connect([this, i](int16_t& key, int16_t&) { boxKey(i, key); });
        // Only the text field switches the input mode to 4 on entry. Both fields set it back to 2
        // on leaving, so the mode does not carry over to the next control.
        box->GotFocus.connect([box, i] { box->IMEMode(i == 0 ? 2 : 4); });
        box->LostFocus.connect([box] { box->IMEMode(2); });
        boxes_[i] = box;
    }
    // Only the number field looks anything up. Change also follows text set by the program, which
    // is why showing_ exists and why saveDescription keeps a copy of the text.
    boxes_[0]->Change.connect([this] { numberChanged(); });
    // The drop-down lies over the number field and stays hidden until Space is pressed there.
    // Leaving it hides it again and copies the choice into the field.
    combo_ = new forms::ComboBox(frame_, 2);
    combo_->setName(QStringLiteral("Combo1"));
    combo_->setTabIndex(3);
    placeTwips(combo_, 5880, 600, 3375, 300);
    combo_->hide();
    combo_->GotFocus.connect([this] { combo_->showPopup(); });
    combo_->KeyDown.connect([this](int16_t& key, int16_t& shift) { comboKey(key, shift); });
    combo_->LostFocus.connect([this] { comboLeft(); });
    const Place buttons[4] = {
        {6840, 1080, 735, 495}, {7560, 1080, 735, 495}, {8280, 1080, 735, 495}, {5880, 4080, 3135, 495}};
    const int16_t buttonTabs[4] = {6, 7, 8, 10};
    for (int i = 0; i < 4; ++i) {
        auto* button = new garvent::ControlCmdButton(frame_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTabIndex(buttonTabs[i]);
        if (i == kUnassign) button->Caption(QStringLiteral("科目への登録を削除する"));
        placeTwips(button, buttons[i].left, buttons[i].top, buttons[i].width, buttons[i].height);
        button->Click.connect([this, i] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    // Comes last, when all controls exist and have their tab index.
    applyTabOrder();
}

// The tags of the two fields name the dataset T_摘要 and the field each one holds. The business
// class passes the same dataset name when it collects or shows values, so the names have to stay
// equal.
QString Frm摘要登録::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        lists_[kMain]->setTag(QStringLiteral("11"));
        lists_[kSub]->setTag(QStringLiteral("12"));
        boxes_[0]->setTag(QStringLiteral("13;ONET_摘要;FN摘要番号;"));
        combo_->setTag(QStringLiteral("-13.5"));
        boxes_[1]->setTag(QStringLiteral("14;ONET_摘要;FN摘要文;"));
        lists_[kType]->setTag(QStringLiteral("23"));
        buttons_[kRegister]->setTag(QStringLiteral("25"));
        buttons_[kDelete]->setTag(QStringLiteral("26"));
        buttons_[kClose]->setTag(QStringLiteral("29"));
        lists_[kAssigned]->setTag(QStringLiteral("33"));
        lists_[kType]->clearItems();
        int32_t type = 0;
        for (const char16_t* word : {u"借方", u"貸方", u"共通"}) {
            lists_[kType]->addListItem(QString::fromUtf16(word));
            // The item data become 1, 2 and 3, the Type values that assign hands on and the
            // business class accepts. The first row is then selected, so a type is chosen from the
            // start.
            lists_[kType]->setItemData(lists_[kType]->newIndex(), ++type);
        }
        lists_[kType]->setListIndex(0);
        const char16_t* captions[3] = {u"登録", u"削除", u"終了"};
        for (int i = 0; i < 3; ++i) buttons_[i]->Caption(QString::fromUtf16(captions[i]));
        return QString();
    });
}

// ---- The business class's view of the screen ----------------------------------------------------------

QString Frm摘要登録::sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) {
    // The header comes from the proxy that was passed in, so the values land in the record that
    // this proxy will save.
    return proxy.sfSetDataToFieldFromControl(formReference(this), dataset, vb::Variant(proxy.rstHeader()),
                                             display_.get());
}

QString Frm摘要登録::sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) {
    // Showing writes the number field, whose Change would ask for the same description again.
    showing_ = true;
    // The display is given the record first and draws it only if that worked. The flag is lowered
    // after either result, since numberChanged ignores the field while it is up.
    QString r = display_->sfSetrstHeader(vb::Variant(header));
    if (r.isEmpty()) r = display_->sfDatasetShow(dataset);
    showing_ = false;
    return r;
}

// ---- Opening and closing ------------------------------------------------------------------------------

bool Frm摘要登録::loadStep(const QString& result, const char* label, bool emptyIsFine) {
    // Accepts an empty result, and the no-rows answer where the caller allows it. Otherwise the
    // text is shown with the label of the step, and false tells formLoad to stop.
    if (result.isEmpty() || (emptyIsFine && result == kEmpty)) return true;
    warn(result + QString::fromUtf8(label));
    return false;
}

// The order matters: controls are tagged before the display receives the form, the path is set
// before any set is created, and the host is known before sfSetRstList reports its numbers. A
// failed position restore only warns, while a failed data step ends the loading and leaves the
// later lists unfilled.
void Frm摘要登録::formLoad() {
    setHeight(kHeight);
    setWidth(kWidth);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        warn(placed + QStringLiteral(" | Form_Load Business.sfSetDBPathの呼び出しでエラー"));
    business_ = std::make_unique<CB摘要登録>();
    sfSetTag();
    display_->sfSetForm(formReference(this));
    if (!loadStep(business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo),
                  " | Form_Load Business.sfSetDBPath"))
        return;
    business_->setHost(this);
    if (!loadStep(business_->sfSetRstList(), " | Form_Load Business.sfSetRstList", true)) return;
    if (!loadStep(business_->sfSetList(*lists_[kMain], *lists_[kSub]), " | Form_Load Business.sfSetList",
                  true))
        return;
    if (!loadStep(business_->sfSetCombo(*combo_), " | Form_Load Business.sfSetList")) return;
    SetList5();
}

// Enabling the form and resetting the pointer happen once, on the first activation. The focus
// returns to the number field on each one.
void Frm摘要登録::formActivate() {
    if (!activated_) {
        activated_ = true;
        setEnabled(true);
        forms::setMousePointer(forms::pointer::Default);
    }
    sfFocus(boxes_[0]);
}

// Keeps the width and the minimum height, then stretches the frame, the lists and the lower
// button. The height is read again after the correction: at 5325 the frame gets 5325 - 630 = 4695
// and the account lists 5325 - 1485 = 3840, the same sizes as in build.
void Frm摘要登録::formResize() {
    if (heightTwips() < kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
    const int h = heightTwips();
    placeTwips(frame_, 120, 0, 9255, h - 630);
    placeTwips(lists_[kMain], 120, 600, 2655, h - 1485);
    placeTwips(lists_[kSub], 3000, 600, 2655, h - 1485);
    placeTwips(lists_[kAssigned], 5880, 1800, 3135, h - 3105);
    placeTwips(lists_[kAll], 9480, 480, 3135, h - 1125);
    placeTwips(buttons_[kUnassign], 5880, h - 1245, 3135, 495);
}

// Failing to store the position only warns and does not hold up closing. Out is raised in both
// cases.
void Frm摘要登録::formUnload(int16_t&) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty()) warn(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    Out.raise();
}

// ---- Lists --------------------------------------------------------------------------------------------

int32_t Frm摘要登録::selectedData(int list) const {
    // -1 stands for no selection. It has to differ from 0, which is the real item data of the
    // common sub-account row.
    const int row = lists_[list]->listIndex();
    return row < 0 ? -1 : lists_[list]->itemData(row);
}

void Frm摘要登録::listClicked(int index) {
    try {
        if (index == kMain) {
            // Without a chosen account neither sub-accounts nor assignments apply, so both lists
            // are emptied.
            if (lists_[kMain]->listIndex() < 0) {
                lists_[kSub]->clearItems();
                SetList4();
                return;
            }
            const QString r = business_->sfSetList_Sub(selectedData(kMain), *lists_[kSub]);
            if (!r.isEmpty()) {
                warn(r + QStringLiteral(" | Form_Load Business.sfSetList_Sub"));
                return;
            }
            // This fills the assignments of an account without sub-accounts. If there are
            // sub-accounts, none is selected yet and the list stays empty; choosing the first row
            // below then leads to the kSub branch.
            SetList4();
            int16_t first = 0;
            if (lists_[kSub]->listCount() > 0) sfSelectListItem(lists_[kSub], first);
        } else if (index == kSub) {
            SetList4();
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

// Return, Left and Right move the focus, and the key is set to 0 so that the list does not act on
// it too. Up on the first row removes the selection, which lets the operator register a
// description without assigning it to an account.
void Frm摘要登録::listKey(int index, int16_t& key) {
    if (key == forms::keys::Return || key == forms::keys::Right || key == forms::keys::Left) {
        CursorIdou(*this, lists_[index], key);
        key = 0;
    } else if (key == forms::keys::Up && lists_[index]->listIndex() == 0) {
        key = 0;
        lists_[index]->setListIndex(-1);
    }
}

// The assignments of the chosen account: of every sub-account when the account has none, else of
// the chosen sub-account (副科目共通: 0).
void Frm摘要登録::SetList4() {
    forms::ListBox* list = lists_[kAssigned];
    list->clearItems();
    if (!gCol摘要選択 || gCol摘要選択->count() == 0 || lists_[kMain]->listIndex() < 0) return;
    const int32_t main = selectedData(kMain);
    // Whether an account has sub-accounts is read from the list on screen, so sfSetList_Sub must
    // have filled it for the same account before.
    const bool withSubs = lists_[kSub]->listCount() > 0;
    const int32_t sub = selectedData(kSub);
    if (withSubs && sub < 0) return;
    try {
        for (const vb::Variant& entry : *gCol摘要選択) {
            if (vb::CLng(entry(0)) != main) continue;
            if (withSubs && vb::CLng(entry(1)) != sub) continue;
            // An entry holds main account, sub-account, number, type and text, in that order. The
            // number is padded on the left to five places: type 2 and number 15 give 貸方, a space,
            // three padding spaces, 15, a space and the text. The item data keep the plain number
            // for deleteAssignment.
            list->addListItem(typeWord(vb::CLng(entry(3))) + u' ' + vb::Format(entry(2), u"@@@@@"_qs) + u' ' +
                              vb::CStr(entry(4)));
            list->setItemData(list->newIndex(), vb::CLng(entry(2)));
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral(" In SetList4"));
    }
}

void Frm摘要登録::SetList5() {
    // Entries of this collection hold the number at 0 and the text at 1. Padding to five places
    // keeps numbers of different length aligned on the right.
    forms::ListBox* list = lists_[kAll];
    list->clearItems();
    if (!gCol摘要) return;
    try {
        for (const vb::Variant& entry : *gCol摘要) {
            list->addListItem(vb::Format(entry(0), u"@@@@@"_qs) + u' ' + vb::CStr(entry(1)));
            list->setItemData(list->newIndex(), vb::CLng(entry(0)));
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description() + QStringLiteral(" In SetList4"));
    }
}

// ---- The number field and its drop-down ---------------------------------------------------------------

double Frm摘要登録::typedNumber() const { return vb::Val(boxes_[0]->Text()); }

// A description that is found is shown by the business class through sfDatasetShow. If there is
// none, the text is cleared so that it cannot pass for the new number's: with 1 stored and 12 not,
// a Change at 1 shows its text and a Change at 12 removes it.
void Frm摘要登録::numberChanged() {
    if (showing_ || !business_) return;
    const QString r = business_->sf摘要表示(vb::Variant(typedNumber()));
    if (r == kEmpty) {
        boxes_[1]->Text(QString());
    } else if (!r.isEmpty()) {
        warn(r + QStringLiteral(" | Form_Load Business.sf摘要表示"));
    }
}

void Frm摘要登録::boxKey(int index, int16_t& key) {
    // Space offers the descriptions in the number field; the text takes it as typed.
    if (key != forms::keys::Space || index != 0) return;
    // Swallows the space so that it is not typed into the number. The drop-down is placed and
    // shown before it receives the focus, because gaining the focus opens its list.
    key = 0;
    combo_->move(boxes_[0]->pos());
    combo_->show();
    combo_->raise();
    sfFocus(combo_);
}

// While the list is open, or with shift 4, the key stays with the drop-down. Otherwise it moves
// the focus and is cleared.
void Frm摘要登録::comboKey(int16_t& key, int16_t shift) {
    if (shift == 4 || combo_->view()->isVisible()) return;
    CursorIdou(*this, combo_, key);
    key = 0;
}

// Setting the number raises Change, which loads the chosen description. With no row selected the
// field keeps what was typed.
void Frm摘要登録::comboLeft() {
    combo_->hide();
    const int row = combo_->listIndex();
    if (row >= 0) boxes_[0]->Text(QString::number(combo_->itemData(row)));
}

// ---- Commands -----------------------------------------------------------------------------------------

void Frm摘要登録::clicked(int index) {
    // Closing must stay possible even if the business object was never created.
    if (!business_ && index != kClose) return;
    try {
        switch (index) {
            case kRegister:
                register摘要();
                break;
            case kDelete:
                deleteDescription();
                break;
            case kClose:
                unload(forms::unloadmode::Code);
                break;
            default:
                deleteAssignment();
                break;
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

// Descriptions are changed by operators who may enter slips or administer the company.
bool Frm摘要登録::mayChange() {
    // One of the two rights is enough, at level 1 or higher.
    if (入力者権限入力_ >= 1 || 入力者権限管理_ >= 1) return true;
    forms::msgBox(QStringLiteral("権限がありません"));
    return false;
}

// SetList4 and SetList5 read these collections, so this has to run before them after each change.
void Frm摘要登録::refreshCollections() {
    sfSetCol摘要();
    sfSetCol摘要選択();
}

void Frm摘要登録::register摘要() {
    if (boxes_[1]->Text().trimmed().isEmpty() || !mayChange()) return;
    // The two questions are independent. Answering no here skips the save but still offers the
    // assignment, so a stored description can be attached to another account without being saved
    // again; a failed save ends the command.
    if (askYes(QStringLiteral("摘要を登録しますか"), QStringLiteral("摘要登録")) && !saveDescription())
        return;
    if (lists_[kMain]->listIndex() < 0) return;
    // Declining also removes the account selection, so the next registration does not ask about it
    // unless an account is chosen again.
    if (!askYes(QStringLiteral("摘要を科目に登録しますか"), kAssignTitle)) {
        lists_[kMain]->setListIndex(-1);
        lists_[kSub]->setListIndex(-1);
        return;
    }
    assign();
}

// Saves the description on screen; an empty number takes the next free one. False ends the command.
bool Frm摘要登録::saveDescription() {
    if (boxes_[0]->Text().trimmed().isEmpty()) {
        const int32_t proposed = business_->df次の摘要番号();
        if (proposed == 0) {
            warn(QStringLiteral(
                "新しい摘要番号を付けられません。1 から 9999 までの空いている番号を入力してください"));
            return false;
        }
        // Setting the number triggers the lookup, which finds nothing for a new number and clears
        // the text field. The typed text is therefore kept and put back before the save reads the
        // screen.
        const QString text = boxes_[1]->Text();
        boxes_[0]->Text(QString::number(proposed));
        boxes_[1]->Text(text);
    }
    QString r = business_->sfDatasetSaveOne摘要();
    if (!r.isEmpty()) {
        warn(r);
        return false;
    }
    r = business_->sfSetCombo(*combo_);
    if (!r.isEmpty()) {
        warn(r + QStringLiteral(" | Form_Load Business.sfSetList"));
        return false;
    }
    refreshCollections();
    SetList5();
    return true;
}

// No selected sub-account is stored as 0, the value of the common row. No selected type also
// becomes 0, which lies outside 1 to 3 and is refused by the business class with a message.
void Frm摘要登録::assign() {
    const int32_t main = selectedData(kMain);
    const int32_t sub = std::max(selectedData(kSub), 0);
    const int32_t type = std::max(selectedData(kType), 0);
    const QString r = business_->sfDatasetSave摘要登録(main, sub, int16_t(type), int32_t(typedNumber()));
    if (!r.isEmpty()) {
        warn(r);
        return;
    }
    refreshCollections();
    SetList4();
}

// Works on the number in the field, not on the row selected in a list. The assignments go with the
// description, so both the full list and the account's list are drawn again.
void Frm摘要登録::deleteDescription() {
    if (!mayChange() || !askYes(QStringLiteral("摘要を削除しますか"), kAssignTitle)) return;
    const QString r = business_->sfDatasetDelete(int32_t(typedNumber()));
    if (!r.isEmpty()) {
        warn(r);
        return;
    }
    // The Change this raises looks up number 0, and when nothing is found the text field is
    // cleared as well.
    boxes_[0]->Text(QString());
    // The drop-down offers only what the file still holds.
    business_->sfSetCombo(*combo_);
    refreshCollections();
    SetList5();
    SetList4();
}

void Frm摘要登録::deleteAssignment() {
    const forms::ListBox* assigned = lists_[kAssigned];
    const forms::ListBox* main = lists_[kMain];
    const forms::ListBox* sub = lists_[kSub];
    // An assignment row and its account must be selected, and a sub-account too if the list has
    // any. Otherwise the row could not be traced to one stored assignment, and the command ends
    // silently.
    if (assigned->listCount() == 0 || assigned->listIndex() < 0 || main->listCount() == 0 ||
        main->listIndex() < 0 || (sub->listCount() > 0 && sub->listIndex() < 0))
        return;
    if (!mayChange() || !askYes(QStringLiteral("科目への登録を削除しますか"), kAssignTitle)) return;
    // Null marks an account without sub-accounts, for which assign stored 0. The business class
    // converts it to a number before building the condition.
    const vb::Variant subId = sub->listIndex() < 0 ? vb::Variant::null() : vb::Variant(selectedData(kSub));
    const QString r = business_->sfDatasetDelete摘要登録(selectedData(kMain), subId, selectedData(kAssigned));
    if (!r.isEmpty()) {
        warn(r);
        return;
    }
    refreshCollections();
    SetList4();
}
