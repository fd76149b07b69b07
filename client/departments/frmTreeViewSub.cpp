/*
 * Asks for the kind, number and name of one tree node, in a department version and a group version
 * chosen by pulas_. The owner sets the state, the starting values and the lists, then shows the
 * form; the first activation runs open(), which fills and locks the controls to suit. okClicked
 * checks the input, writes the answers to parent_ and unloads. Every unload ends in formUnload,
 * which raises sub部門終了, and the owner learns from 登録 whether the answers count.
 */
#include "client/departments/frmTreeViewSub.h"

#include <QAbstractItemView>

#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/departments/CBTreeView.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// These are option positions, not the values handed over: okClicked turns group into 1 and item
// into 0.
constexpr int16_t kGroup = 1;  // the option "グループ"
constexpr int16_t kItem = 2;   // the option "項目"

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }
void showWarning(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

}  // namespace

frmTreeViewSub::frmTreeViewSub(bool pulas, QWidget* parent) : forms::Form(parent), pulas_(pulas) {
    setName(pulas ? QStringLiteral("frmTreeViewSubPulas") : QStringLiteral("frmTreeViewSub"));
    setCaption(pulas ? QStringLiteral("グループ登録") : QStringLiteral("部門登録"));
    setMdiChild(true);
    build();
}

void frmTreeViewSub::build() {
    notice_ = new forms::Label(this);
    notice_->setName(QStringLiteral("Label注意"));
    notice_->setText(QStringLiteral("以下のデータを削除します"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setStyleSheet(QStringLiteral("color: red;"));
    QFont large = notice_->font();
    large.setPointSize(12);
    notice_->setFont(large);
    placeTwips(notice_, 240, 120, 4215, 255);
    notice_->hide();

    option_ = new ravisco::ControlSPOption(this);
    option_->setName(QStringLiteral("ControlSPOption1"));
    option_->setTabIndex(0);
    option_->InitProperties();
    option_->Caption(QStringLiteral("グループまたは項目"));
    // Only two options are used; the captions of the rest are emptied.
    for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n) option_->OPCaption(n, QString());
    option_->OPCaption(1, QStringLiteral("グループ"));
    option_->OPCaption(2, QStringLiteral("項目"));
    option_->OPLabelWidth(1, 1000);
    placeTwips(option_, pulas_ ? 720 : 600, 600, pulas_ ? 3015 : 3135, 855);
    option_->Out.connect([this](int16_t& key) { CursorIdou(*this, option_, key); });
    option_->Change.connect([this] {
        // applyKindLayout touches the department controls, which exist only in the group version.
        if (pulas_) applyKindLayout();
    });

    // Index 0 is the number and index 1 the name; both boxes share one control name.
    for (int i = 0; i < 2; ++i) {
        auto* box = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Text"), QString()}});
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(i));
        box->setTabIndex(int16_t(1 + i));
        box->UpDownOrRightLeft(1);
        box->CaptionWidth(400);
        box->CaptionTop(50);
        box->ChangeColorOk(true);
        boxes_[i] = box;
    }
    boxes_[0]->FieldType(lumeno::数値);
    boxes_[0]->Caption(QStringLiteral("番号"));
    if (!pulas_) boxes_[0]->Max(QStringLiteral("998"));
    placeTwips(boxes_[0], 720, 1680, 1335, pulas_ ? 255 : 375);
    boxes_[1]->FieldType(lumeno::文字);
    boxes_[1]->MaxLength(255);  // the characters 名 holds
    // The name box sits to the right of the department number here and needs no caption, as Label1
    // labels the pair.
    if (pulas_) {
        boxes_[1]->Caption(QString());
        boxes_[1]->CaptionWidth(0);
        placeTwips(boxes_[1], 2280, 2160, 1335, 255);
    } else {
        boxes_[1]->Caption(QStringLiteral("名前"));
        boxes_[1]->IMEMode(lumeno::全角ひらがな);
        placeTwips(boxes_[1], 720, 2160, 2415, 375);
    }
    boxes_[0]->Out.connect([this](int16_t& key, int16_t&) { CursorIdou(*this, boxes_[0], key); });
    boxes_[1]->Out.connect([this](int16_t& key, int16_t&) {
        // On a refusal the focus has already been put back into the name box, so CursorIdou must
        // not move it on.
        if (!pulas_ && refusedName()) return;
        CursorIdou(*this, boxes_[1], key);
    });

    if (pulas_) {
        departmentLabel_ = new forms::Label(this);
        departmentLabel_->setName(QStringLiteral("Label1"));
        departmentLabel_->setText(QStringLiteral("部門"));
        placeTwips(departmentLabel_, 720, 2160, 375, 375);
        departmentNumber_ = new forms::TextBox(this);
        departmentNumber_->setName(QStringLiteral("Text1"));
        departmentNumber_->setIndex(0);
        departmentNumber_->setTabIndex(3);
        // The number cannot be typed; it comes from the department picked in the combo box.
        departmentNumber_->setReadOnly(true);
        placeTwips(departmentNumber_, 1200, 2160, 855, 270);
        // The combo box lies over the number and name boxes, from 1200 to 3855, and takes their
        // place while a department is being picked. takeDepartment hides it again when it loses
        // the focus.
        departmentNumber_->GotFocus.connect([this] {
            if (!departmentNumber_->isVisible()) return;
            combo_->show();
            combo_->raise();
            sfFocus(combo_);
        });
        combo_ = new forms::ComboBox(this, 2);
        combo_->setName(QStringLiteral("Combo1"));
        combo_->setTabIndex(4);
        placeTwips(combo_, 1200, 2160, 2655, 300);
        combo_->hide();
        combo_->KeyDown.connect([this](int16_t& key, int16_t& shift) { comboKeyDown(key, shift); });
        combo_->LostFocus.connect([this] { takeDepartment(); });
    }

    const char16_t* captions[2] = {u"登録", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        // The buttons start at 5 because the group version uses 3 and 4 for its department
        // controls.
        button->setTabIndex(int16_t(5 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, i == 0 ? 480 : 2280, 2760, 1575, 495);
        button->Click.connect([this, i] { i == 0 ? okClicked() : cancelClicked(); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    applyTabOrder();
}

void frmTreeViewSub::formLoad() {
    setWidth(4800);
    setHeight(3870);
}

void frmTreeViewSub::formActivate() {
    // The owner activates this form again whenever it is activated itself. Running open() a second
    // time would overwrite what has been typed.
    if (opened_) return;
    try {
        open();
    } catch (const vb::Error& e) {
        showError(e.description());
    }
    // Set after an error as well, so the message does not return with each activation.
    opened_ = true;
}

void frmTreeViewSub::open() {
    if (pulas_) {
        const QString placed = sfSetForm位置(this);
        if (!placed.isEmpty())
            showWarning(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
    }
    option_->setTag(QStringLiteral("11"));
    boxes_[0]->setTag(QStringLiteral("21"));
    boxes_[1]->setTag(pulas_ ? QStringLiteral("39") : QStringLiteral("31"));
    buttons_[0]->setTag(pulas_ ? QStringLiteral("51") : QStringLiteral("41"));
    buttons_[1]->setTag(pulas_ ? QStringLiteral("59") : QStringLiteral("49"));
    if (pulas_) {
        departmentNumber_->setTag(QStringLiteral("31"));
        combo_->setTag(QStringLiteral("-41"));
        if (departments_)
            for (const TreeEntry& d : *departments_) {
                const int at = combo_->addListItem(d.名);
                // Each line carries the department's ID, by which the list is looked up later; a
                // department without an ID gets 0.
                combo_->setItemData(at, d.ID.value_or(0));
            }
        option_->Value(kGroup);
        applyKindLayout();
    }
    if (state_ == 1) {
        buttons_[0]->Caption(QStringLiteral("登録"));
        notice_->hide();
        // A new node in the group tree may be of either kind and starts as a group. In the
        // department tree the choice is fixed to item, so okClicked hands over kind 0.
        option_->Value(pulas_ ? kGroup : kItem);
        option_->Enabled(pulas_);
        sfFocus(option_);
        return;
    }
    // Any state other than 1 or 2 counts as an edit.
    if (state_ != 2) state_ = 3;
    buttons_[0]->Caption(state_ == 2 ? QStringLiteral("削除") : QStringLiteral("登録"));
    notice_->setVisible(state_ == 2);
    option_->Value(kind_ == 1 ? kGroup : kItem);
    // The kind of an existing node cannot be changed, which the owner relies on when it applies an
    // edit.
    option_->Enabled(false);
    option_->setTag(QStringLiteral("-11"));
    boxes_[0]->Text(number_);
    boxes_[1]->Text(name_);
    if (pulas_ && kind_ != 1) {
        // The item's department stays chosen unless the operator picks another.
        for (int i = 0; i < combo_->listCount(); ++i)
            if (combo_->itemData(i) == pulasId_) combo_->setListIndex(i);
        // departments_ is searched by ID, while entries_ is searched by number. What is displayed
        // is the department's 順番: ID 7 with 順番 12 shows as 12.
        if (departments_ && departments_->contains(QString::number(pulasId_)))
            departmentNumber_->setText(QString::number(departments_->item(QString::number(pulasId_)).順番));
    }
    // Locking follows the choice of kind, and applyKindLayout is not called afterwards, because it
    // would unlock the name box of a group.
    if (state_ == 2) {
        boxes_[0]->Locked(true);
        boxes_[1]->Locked(true);
    } else if (pulas_) {
        applyKindLayout();
    }
    sfFocus(boxes_[0]);
}

void frmTreeViewSub::applyKindLayout() {
    const bool item = option_->Value() == kItem;
    departmentNumber_->setVisible(item);
    departmentLabel_->setVisible(item);
    // An item takes its name from the chosen department, so only a group's name can be typed.
    boxes_[1]->Locked(item);
    if (!item) combo_->hide();
}

void frmTreeViewSub::takeDepartment() {
    // Everything is cleared first, so leaving the combo box without a valid choice yields no
    // number, no name and an ID of 0.
    departmentNumber_->clear();
    boxes_[1]->Text(QString());
    pulasId_ = 0;
    const int at = combo_->listIndex();
    if (at >= 0 && departments_) {
        const QString key = QString::number(combo_->itemData(at));
        if (departments_->contains(key)) {
            departmentNumber_->setText(QString::number(departments_->item(key).順番));
            boxes_[1]->Text(combo_->itemText(at));
            pulasId_ = combo_->itemData(at);
        }
    }
    combo_->hide();
}

void frmTreeViewSub::comboKeyDown(int16_t& key, int16_t& shift) {
    if (key == 9) {
        key = 0;
        return;
    }
    // While the list is dropped down the key is left to the combo box. Otherwise CursorIdou
    // receives it, and it goes back to the caller as 0.
    if (combo_->view()->isVisible() || (key == 40 && shift == 4)) return;
    CursorIdou(*this, combo_, key);
    key = 0;
}

// The reserved name, blanks ignored; the message shows the text as typed.
bool frmTreeViewSub::refusedName() {
    const QString typed = boxes_[1]->Text();
    // Runs when the name box is left and again from okClicked, so the name is also checked if the
    // button is reached another way. "未 定" is refused just like "未定".
    if (dfDelSpace(typed) != QStringLiteral("未定")) return false;
    forms::msgBox(QStringLiteral("名前　") + typed + QStringLiteral(" は、システム予約語です"),
                  forms::mb::OKOnly);
    sfFocus(boxes_[1]);
    return true;
}

// A number already in the tree, the node's own number excepted for an edit.
bool frmTreeViewSub::refusedNumber(int16_t number) {
    const QString key = QString::number(number);
    // number_ is text, so it is converted and written out again before the comparison. Editing
    // node 12 may keep 12, but 15 is refused if another node has it.
    const bool own = state_ == 3 && key == QString::number(vb::CLng(vb::Val(number_)));
    if (own || !entries_ || !entries_->contains(key)) return false;
    forms::msgBox(QStringLiteral("既存の番号と重複しますので変更してください"), forms::mb::OKOnly);
    return true;
}

void frmTreeViewSub::okClicked() {
    try {
        if (state_ == 2) {
            // A deletion needs no values, only the confirmation; the owner knows which node is
            // meant.
            if (parent_) parent_->set登録(true);
            unload();
            return;
        }
        // With the number or name empty, nothing happens and the dialog stays open.
        if (pulas_ && state_ == 1 && (boxes_[0]->Text().isEmpty() || boxes_[1]->Text().isEmpty())) return;
        if (!pulas_ && refusedName()) return;
        // If the conversion throws, the message below appears and the dialog stays open, with
        // nothing handed over.
        const int16_t number = vb::CInt(boxes_[0]->Text());
        if (refusedNumber(number)) return;
        const bool group = option_->Value() == kGroup;
        if (parent_) {
            parent_->set種類(group ? 1 : 0);
            parent_->set番号(number);
            parent_->set名前(boxes_[1]->Text());
            // A group belongs to no department, so its ID is handed over as 0 even if one was
            // picked earlier.
            if (pulas_) parent_->setPulasID(group ? 0 : pulasId_);
            parent_->set登録(true);
        }
        // Must follow the answers, since unloading raises the event on which the owner reads them.
        unload();
    } catch (const vb::Error& e) {
        showError(e.description());
    }
}

void frmTreeViewSub::cancelClicked() {
    if (parent_) parent_->set登録(false);
    unload();
}

void frmTreeViewSub::formUnload(int16_t&) {
    // Only the group version stores its position, matching open(), which restores it only there.
    if (pulas_) {
        const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
        if (!saved.isEmpty())
            showWarning(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    }
    int16_t mode = state_ == 1 ? 1 : state_ == 2 ? 2 : 3;
    // Raised for a cancelled dialog too; the owner depends on it to release the dialog and switch
    // 保存 back on.
    sub部門終了.raise(mode);
}
