#include "client/context/ui/frm検索.h"

#include <QEvent>
#include <QScrollBar>

#include "client/context/C検索データタイプ.h"
#include "client/context/ui/ShownFailures.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kMinWidth = 6075;
constexpr int kMinHeight = 3570;

bool noModifiers(int16_t shift) { return shift == 0; }

}  // namespace

frm検索::frm検索(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm検索"));
    setCaption(QStringLiteral("検索"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    build();
    connectBoxes();
    connectLists();
}

void frm検索::build() {
    txtNo_ = new forms::TextBox(this);
    txtNo_->setName(QStringLiteral("txtNo"));
    placeTwips(txtNo_, 360, 240, 1695, 375);
    txtName_ = new forms::TextBox(this);
    txtName_->setName(QStringLiteral("txtName"));
    placeTwips(txtName_, 2040, 240, 2535, 375);
    listNo_ = new forms::ListBox(this);
    listNo_->setName(QStringLiteral("ListNo"));
    placeTwips(listNo_, 360, 840, 1695, 2040);
    listName_ = new forms::ListBox(this);
    listName_->setName(QStringLiteral("ListName"));
    placeTwips(listName_, 2040, 840, 2535, 2040);
    cancel_ = new forms::CommandButton(this);
    cancel_->setName(QStringLiteral("cmdキャンセル"));
    cancel_->setText(QStringLiteral("キャンセル"));
    placeTwips(cancel_, 4680, 1200, 1095, 375);
    choose_ = new forms::CommandButton(this);
    choose_->setName(QStringLiteral("cmd選択"));
    choose_->setText(QStringLiteral("選択"));
    placeTwips(choose_, 4680, 1800, 1095, 375);
    for (forms::CommandButton* button : {cancel_, choose_}) button->setAutoDefault(true);
    label1_ = new forms::Label(this);
    label1_->setName(QStringLiteral("Label1"));
    label1_->setText(QStringLiteral("Alt +↓"));
    placeTwips(label1_, 360, 0, 2895, 255);
    label2_ = new forms::Label(this);
    label2_->setName(QStringLiteral("Label2"));
    label2_->setText(QStringLiteral("左 : 番号　右 : 文字　で検索"));
    label2_->setWordWrap(true);
    placeTwips(label2_, 4800, 240, 975, 735);
    // Tab order: txtNo, ListNo, cmdキャンセル, cmd選択, ListName, txtName.
    int16_t order = 0;
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{txtNo_, listNo_, cancel_, choose_, listName_, txtName_})
        control->setTabIndex(order++);
    applyTabOrder();
    cancel_->Click.connect([this] {
        cancelled_ = true;
        unload();
    });
    choose_->Click.connect([this] {
        chosenId_ = listNo_->listIndex() < 0 ? -1 : listNo_->itemData(listNo_->listIndex());
        unload();
    });
}

void frm検索::connectBoxes() {
    txtNo_->Change.connect([this] { shown([this] { numberSearch(); }); });
    txtNo_->GotFocus.connect([this] { txtNo_->setMember(QStringLiteral("IMEMode"), int16_t{0}); });
    txtNo_->KeyDown.connect([this](int16_t& keyCode, int16_t& shift) {
        shown([&] {
            if (keyCode == forms::keys::Return && txtNo_->text().isEmpty()) {
                listAll();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && shift == forms::kAltMask) {
                listAll();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && noModifiers(shift)) {
                focus(listNo_);
                keyCode = 0;
            } else if (keyCode == forms::keys::Right && noModifiers(shift) &&
                       txtNo_->cursorPosition() == txtNo_->text().size()) {
                focus(txtName_);
                keyCode = 0;
            }
        });
    });
    txtName_->GotFocus.connect([this] {
        if (!nameIme_.isNull()) txtName_->setMember(QStringLiteral("IMEMode"), nameIme_);
    });
    txtName_->KeyDown.connect([this](int16_t& keyCode, int16_t& shift) {
        shown([&] {
            const bool empty = txtName_->text().isEmpty();
            if (keyCode == forms::keys::Return && !empty) {
                nameSearch();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && shift == forms::kAltMask) {
                listAll();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && noModifiers(shift)) {
                focus(listName_);
                keyCode = 0;
            } else if (keyCode == forms::keys::Left && noModifiers(shift) &&
                       txtName_->cursorPosition() == 0) {
                focus(txtNo_);
                keyCode = 0;
            } else if (keyCode == forms::keys::Right && noModifiers(shift) &&
                       txtName_->cursorPosition() == txtName_->text().size()) {
                focus(cancel_);
            } else if (empty) {
                // Typing into an empty name box starts over; the character itself is still typed.
                clearLists();
            }
        });
    });
    txtName_->KeyPress.connect([](int16_t& keyAscii) {
        if (keyAscii == forms::keys::Return) keyAscii = 0;
    });
}

void frm検索::connectLists() {
    listNo_->Click.connect([this] { follow(listNo_, listName_); });
    listName_->Click.connect([this] { follow(listName_, listNo_); });
    listNo_->KeyDown.connect(
        [this](int16_t& keyCode, int16_t& shift) { listKeyDown(listNo_, txtNo_, keyCode, shift); });
    listName_->KeyDown.connect(
        [this](int16_t& keyCode, int16_t& shift) { listKeyDown(listName_, txtName_, keyCode, shift); });
    connect(listNo_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { follow(listNo_, listName_); });
    connect(listName_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { follow(listName_, listNo_); });
    listNo_->viewport()->installEventFilter(this);
    listName_->viewport()->installEventFilter(this);
}

void frm検索::listKeyDown(forms::ListBox* list, forms::TextBox* box, int16_t& keyCode, int16_t shift) {
    shown([&] {
        if (keyCode == forms::keys::Return && list->listCount() > 0) {
            focus(choose_);
            keyCode = 0;
        } else if (keyCode == forms::keys::Up && noModifiers(shift) && list->listIndex() <= 0) {
            list->setListIndex(-1);
            focus(box);
            keyCode = 0;
        } else if (keyCode == forms::keys::Escape) {
            txtNo_->setText(QString());
            txtName_->setText(QString());
            clearLists();
            focus(box);
            keyCode = 0;
        }
    });
}

bool frm検索::eventFilter(QObject* watched, QEvent* event) {
    // A press on either list has chosen its entry by the time the button comes up: the other list
    // follows, and a list with entries hands the focus to 選択.
    if (event->type() == QEvent::MouseButtonRelease) {
        forms::ListBox* list = watched == listNo_->viewport()     ? listNo_
                               : watched == listName_->viewport() ? listName_
                                                                  : nullptr;
        if (list) {
            follow(list, list == listNo_ ? listName_ : listNo_);
            if (list->listCount() > 0) focus(choose_);
        }
    }
    return forms::Form::eventFilter(watched, event);
}

void frm検索::follow(forms::ListBox* from, forms::ListBox* to) {
    if (following_) return;
    following_ = true;
    shown([&] {
        if (to->listCount() > 0) {
            to->setListIndex(from->listIndex());
            to->setTopIndex(from->topIndex());
        }
    });
    following_ = false;
}

void frm検索::focus(QWidget* widget) { sfFocus(forms::controlOf(widget)); }

void frm検索::clearLists() {
    listNo_->clearItems();
    listName_->clearItems();
}

void frm検索::addRow(const QString& no, const QString& name, int32_t id) {
    listNo_->setItemData(listNo_->addListItem(no), id);
    listName_->setItemData(listName_->addListItem(name), id);
}

void frm検索::listAll() {
    clearLists();
    if (!rows_) return;
    for (const vb::Variant& item : *rows_)
        if (auto row = item.objectAs<C検索データタイプ>()) addRow(row->ListNo, row->ListName, row->ID);
}

void frm検索::numberSearch() {
    clearLists();
    const QString typed = txtNo_->text();
    if (typed.isEmpty() || !rows_) return;
    for (const vb::Variant& item : *rows_)
        if (auto row = item.objectAs<C検索データタイプ>(); row && row->ListNo.startsWith(typed))
            addRow(row->ListNo, row->ListName, row->ID);
}

void frm検索::nameSearch() {
    clearLists();
    const QString typed = txtName_->text();
    if (rows_)
        for (const vb::Variant& item : *rows_)
            if (auto row = item.objectAs<C検索データタイプ>(); row && row->ListName.contains(typed))
                addRow(row->ListNo, row->ListName, row->ID);
    focus(listName_);
    int16_t first = 0;
    sfSelectListItem(listName_, first);
}

void frm検索::formLoad() {
    chosenId_ = -1;
    cancelled_ = false;
    setHeight(kMinHeight);
    setWidth(kMinWidth);
}

void frm検索::formActivate() {
    shown([this] {
        if (!nameIme_.isNull()) txtName_->setMember(QStringLiteral("IMEMode"), nameIme_);
        const bool numberFirst = focusSet_.isNull() || focusSet_ == 1;
        focus(numberFirst ? static_cast<QWidget*>(txtNo_) : txtName_);
    });
}

void frm検索::formResize() {
    try {
        if (widthTwips() < kMinWidth) setWidth(kMinWidth);
        if (heightTwips() < kMinHeight) setHeight(kMinHeight);
        const int w = forms::pixelsToTwips(QWidget::width());
        const int h = forms::pixelsToTwips(QWidget::height());
        const int numberWidth = (w - 6105) / 2 + 1695;
        const int nameWidth = (w - 6105) / 2 + 2535;
        placeTwips(cancel_, w - 1425 + 100, 1200, 1095, 375);
        placeTwips(choose_, w - 1425 + 100, 1800, 1095, 375);
        placeTwips(txtNo_, 360, 240, numberWidth, 375);
        placeTwips(listNo_, 360, 840, numberWidth, h - 840 - 200);
        placeTwips(txtName_, numberWidth + 360 + 15, 240, nameWidth, 375);
        placeTwips(listName_, numberWidth + 360 + 15, 840, nameWidth, h - 840 - 200);
    } catch (const vb::Error&) {
        // A minimised window keeps its controls where they are.
    }
}

void frm検索::formUnload(int16_t& cancel) {
    int32_t id = cancelled_ ? -1 : chosenId_;
    QString target = target_;
    try {
        frm検索終了.raise(id, target);
    } catch (const vb::Error&) {
        // The caller's handler failed; the dialog closes all the same.
    }
}
