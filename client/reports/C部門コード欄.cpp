/*
 * Keeps a department code box, its name box, a list and a pop-up list in step for one side of a
 * range. The code box is the hub: a click in the list and a choice in the pop-up write a code into
 * it, and codeChanged() turns the code into a name and a list selection by looking it up in
 * gCol部門. Keys that leave a control go through CursorIdou. The lists hold no entries until fill()
 * has run with gCol部門 loaded.
 */
#include "client/reports/C部門コード欄.h"

#include <QAbstractItemView>
#include <QApplication>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {
constexpr int16_t kSpace = 32;
constexpr int16_t kEnter = 13;
constexpr int16_t kLeft = 37;
constexpr int16_t kUp = 38;
constexpr int16_t kRight = 39;
constexpr int16_t kAlt = 4;
}  // namespace

C部門コード欄::C部門コード欄(forms::Form& form, QWidget* parent, int16_t index) : form_(form) {
    code_ = lumeno::SuperTB::fromDesign(parent, {{QStringLiteral("FieldType"), int32_t(lumeno::数値)},
                                                 {QStringLiteral("Caption"), QString()},
                                                 {QStringLiteral("CaptionWidth"), int16_t(0)},
                                                 {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                                                 {QStringLiteral("Alignment"), int32_t(1)}});
    code_->setName(QStringLiteral("SuperTB1"));
    code_->setIndex(index);
    code_->ChangeColorOk(true);
    code_->Text(QString());
    name_ = new forms::TextBox(parent);
    name_->setName(QStringLiteral("Text1"));
    name_->setIndex(index);
    name_->setReadOnly(true);
    name_->setFocusPolicy(Qt::NoFocus);
    list_ = new forms::ListBox(parent);
    list_->setName(QStringLiteral("List1"));
    list_->setIndex(index);
    picker_ = new forms::ComboBox(parent, 2);
    picker_->setName(QStringLiteral("Combo1"));
    picker_->setIndex(index);
    picker_->hide();

    code_->Change.connect([this] { codeChanged(); });
    code_->GotFocus.connect([this] { code_->IMEMode(lumeno::オフ); });
    code_->KeyDown.connect([this](int16_t& key, int16_t&) { codeKeyDown(key); });
    code_->Out.connect([this](int16_t& key, int16_t&) { CursorIdou(form_, code_, key); });
    list_->Click.connect([this] {
        // Without a selection listIndex() is -1 and there is no row to take item data from, so the
        // code stays as it is.
        if (list_->listIndex() >= 0) code_->Text(QString::number(list_->itemData(list_->listIndex())));
    });
    list_->KeyDown.connect([this](int16_t& key, int16_t&) { listKeyDown(key); });
    picker_->GotFocus.connect([this] { picker_->showPopup(); });
    picker_->KeyDown.connect([this](int16_t& key, int16_t& shift) { pickerKeyDown(key, shift); });
    picker_->LostFocus.connect([this] { pickerLeft(); });
}

void C部門コード欄::fill() {
    // With no departments loaded both lists keep the items and selection they had.
    if (!gCol部門 || gCol部門->count() == 0) return;
    for (forms::ListControl* l :
         {static_cast<forms::ListControl*>(picker_), static_cast<forms::ListControl*>(list_)}) {
        l->clearItems();
        // Element 3 is shown, element 0 is kept as item data. Lookups go by that number, so the
        // position of an entry in the list has no meaning of its own.
        for (const vb::Variant& e : *gCol部門) l->setItemData(l->addListItem(vb::CStr(e(3))), vb::CLng(e(0)));
    }
    int16_t first = 0;
    sfSelectListItem(picker_, first);
    first = 0;
    sfSelectListItem(list_, first);
}

void C部門コード欄::setVisible(bool visible) {
    code_->setVisible(visible);
    name_->setVisible(visible);
    list_->setVisible(visible);
    if (!visible) picker_->hide();
}

void C部門コード欄::codeChanged() {
    // Cleared before the lookup, so that each path that finds no department ends with an empty
    // name.
    name_->clear();
    if (g会社.部門設定 != 1) return;
    vb::Variant entry;
    if (dfGetCollectionItem(gCol部門, code_->Text(), entry)) {
        name_->setText(vb::CStr(entry(2)));
        sfSelectListFromData(list_, entry(0));
    } else {
        sfSelectListFromData(list_, 0);
    }
}

void C部門コード欄::codeKeyDown(int16_t& keyCode) {
    if (keyCode != kSpace) return;
    // Zeroed so that the blank is not typed into the code box as well.
    keyCode = 0;
    picker_->move(code_->pos());
    picker_->show();
    picker_->raise();
    // Val gives 0 for an empty or non-numeric text, and the pop-up then opens on its first entry;
    // with "12" it opens on the entry whose item data is 12.
    if (vb::Val(code_->Text()) > 0) {
        sfSelectListFromData(picker_, int32_t(vb::Val(code_->Text())));
    } else {
        int16_t first = 0;
        sfSelectListItem(picker_, first);
    }
    sfFocus(picker_);
}

void C部門コード欄::listKeyDown(int16_t& keyCode) {
    try {
        // Left, Right and Enter leave the list from any entry; Up leaves it from the top entry
        // alone and otherwise moves the selection as usual.
        if (keyCode == kRight || keyCode == kLeft || keyCode == kEnter) {
            CursorIdou(form_, list_, keyCode);
            keyCode = 0;
        } else if (keyCode == kUp && list_->listIndex() == 0) {
            list_->setListIndex(-1);
            CursorIdou(form_, list_, keyCode);
            // CursorIdou has to read the key before it is zeroed; zeroing it keeps the list from
            // acting on it too.
            keyCode = 0;
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}

void C部門コード欄::pickerKeyDown(int16_t& keyCode, int16_t shift) {
    // While the drop-down is open the keys belong to it, and Alt combinations are left to the
    // combo box.
    if (shift == kAlt || picker_->view()->isVisible()) return;
    CursorIdou(form_, picker_, keyCode);
    keyCode = 0;
}

void C部門コード欄::pickerLeft() {
    // The list's own drop-down takes the focus for a moment: that is no leaving.
    if (QApplication::activePopupWidget() || !picker_->isVisible()) return;
    // Hidden before the focus moves, so that a further LostFocus returns at the visibility test
    // above.
    picker_->hide();
    if (picker_->listIndex() < 0) return;
    // Emptied first, so that a choice no longer found in gCol部門 does not leave the former code
    // standing.
    code_->Text(QString());
    vb::Variant entry;
    if (dfGetCollectionItem(gCol部門, picker_->itemData(picker_->listIndex()), entry))
        code_->Text(vb::CStr(entry(0)));
    sfFocus(code_);
    int16_t key = kRight;
    int16_t shift = 0;
    // Raising Out by hand runs the handler the constructor connected, which moves on from the code
    // box as if Right had been pressed there.
    code_->Out.raise(key, shift);
}
