#include "client/context/ui/frm検索.h"

#include <QEvent>
#include <QScrollBar>

#include "client/context/C検索データタイプ.h"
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

// Runs an event handler of the dialog; a failure is shown and the dialog stays open.
template <class Body>
void shown(Body&& body) {
    try {
        body();
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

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
    m_txtNo = new forms::TextBox(this);
    m_txtNo->setName(QStringLiteral("txtNo"));
    placeTwips(m_txtNo, 360, 240, 1695, 375);
    m_txtName = new forms::TextBox(this);
    m_txtName->setName(QStringLiteral("txtName"));
    placeTwips(m_txtName, 2040, 240, 2535, 375);
    m_listNo = new forms::ListBox(this);
    m_listNo->setName(QStringLiteral("ListNo"));
    placeTwips(m_listNo, 360, 840, 1695, 2040);
    m_listName = new forms::ListBox(this);
    m_listName->setName(QStringLiteral("ListName"));
    placeTwips(m_listName, 2040, 840, 2535, 2040);
    m_cancel = new forms::CommandButton(this);
    m_cancel->setName(QStringLiteral("cmdキャンセル"));
    m_cancel->setText(QStringLiteral("キャンセル"));
    placeTwips(m_cancel, 4680, 1200, 1095, 375);
    m_choose = new forms::CommandButton(this);
    m_choose->setName(QStringLiteral("cmd選択"));
    m_choose->setText(QStringLiteral("選択"));
    placeTwips(m_choose, 4680, 1800, 1095, 375);
    for (forms::CommandButton* button : {m_cancel, m_choose}) button->setAutoDefault(true);
    m_label1 = new forms::Label(this);
    m_label1->setName(QStringLiteral("Label1"));
    m_label1->setText(QStringLiteral("Alt +↓"));
    placeTwips(m_label1, 360, 0, 2895, 255);
    m_label2 = new forms::Label(this);
    m_label2->setName(QStringLiteral("Label2"));
    m_label2->setText(QStringLiteral("左 : 番号　右 : 文字　で検索"));
    m_label2->setWordWrap(true);
    placeTwips(m_label2, 4800, 240, 975, 735);
    // Tab order: txtNo, ListNo, cmdキャンセル, cmd選択, ListName, txtName.
    int16_t order = 0;
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{m_txtNo, m_listNo, m_cancel, m_choose, m_listName, m_txtName})
        control->setTabIndex(order++);
    applyTabOrder();
    m_cancel->Click.connect([this] {
        m_cancelled = true;
        unload();
    });
    m_choose->Click.connect([this] {
        m_chosenId = m_listNo->listIndex() < 0 ? -1 : m_listNo->itemData(m_listNo->listIndex());
        unload();
    });
}

void frm検索::connectBoxes() {
    m_txtNo->Change.connect([this] { shown([this] { numberSearch(); }); });
    m_txtNo->GotFocus.connect([this] { m_txtNo->setMember(QStringLiteral("IMEMode"), int16_t{0}); });
    m_txtNo->KeyDown.connect([this](int16_t& keyCode, int16_t& shift) {
        shown([&] {
            if (keyCode == forms::keys::Return && m_txtNo->text().isEmpty()) {
                listAll();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && shift == forms::kAltMask) {
                listAll();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && noModifiers(shift)) {
                focus(m_listNo);
                keyCode = 0;
            } else if (keyCode == forms::keys::Right && noModifiers(shift) &&
                       m_txtNo->cursorPosition() == m_txtNo->text().size()) {
                focus(m_txtName);
                keyCode = 0;
            }
        });
    });
    m_txtName->GotFocus.connect([this] {
        if (!m_nameIme.isNull()) m_txtName->setMember(QStringLiteral("IMEMode"), m_nameIme);
    });
    m_txtName->KeyDown.connect([this](int16_t& keyCode, int16_t& shift) {
        shown([&] {
            const bool empty = m_txtName->text().isEmpty();
            if (keyCode == forms::keys::Return && !empty) {
                nameSearch();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && shift == forms::kAltMask) {
                listAll();
                keyCode = 0;
            } else if (keyCode == forms::keys::Down && noModifiers(shift)) {
                focus(m_listName);
                keyCode = 0;
            } else if (keyCode == forms::keys::Left && noModifiers(shift) &&
                       m_txtName->cursorPosition() == 0) {
                focus(m_txtNo);
                keyCode = 0;
            } else if (keyCode == forms::keys::Right && noModifiers(shift) &&
                       m_txtName->cursorPosition() == m_txtName->text().size()) {
                focus(m_cancel);
            } else if (empty) {
                // Typing into an empty name box starts over; the character itself is still typed.
                clearLists();
            }
        });
    });
    m_txtName->KeyPress.connect([](int16_t& keyAscii) {
        if (keyAscii == forms::keys::Return) keyAscii = 0;
    });
}

void frm検索::connectLists() {
    m_listNo->Click.connect([this] { follow(m_listNo, m_listName); });
    m_listName->Click.connect([this] { follow(m_listName, m_listNo); });
    m_listNo->KeyDown.connect(
        [this](int16_t& keyCode, int16_t& shift) { listKeyDown(m_listNo, m_txtNo, keyCode, shift); });
    m_listName->KeyDown.connect(
        [this](int16_t& keyCode, int16_t& shift) { listKeyDown(m_listName, m_txtName, keyCode, shift); });
    connect(m_listNo->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { follow(m_listNo, m_listName); });
    connect(m_listName->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { follow(m_listName, m_listNo); });
    m_listNo->viewport()->installEventFilter(this);
    m_listName->viewport()->installEventFilter(this);
}

void frm検索::listKeyDown(forms::ListBox* list, forms::TextBox* box, int16_t& keyCode, int16_t shift) {
    shown([&] {
        if (keyCode == forms::keys::Return && list->listCount() > 0) {
            focus(m_choose);
            keyCode = 0;
        } else if (keyCode == forms::keys::Up && noModifiers(shift) && list->listIndex() <= 0) {
            list->setListIndex(-1);
            focus(box);
            keyCode = 0;
        } else if (keyCode == forms::keys::Escape) {
            m_txtNo->setText(QString());
            m_txtName->setText(QString());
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
        forms::ListBox* list = watched == m_listNo->viewport()     ? m_listNo
                               : watched == m_listName->viewport() ? m_listName
                                                                   : nullptr;
        if (list) {
            follow(list, list == m_listNo ? m_listName : m_listNo);
            if (list->listCount() > 0) focus(m_choose);
        }
    }
    return forms::Form::eventFilter(watched, event);
}

void frm検索::follow(forms::ListBox* from, forms::ListBox* to) {
    if (m_following) return;
    m_following = true;
    shown([&] {
        if (to->listCount() > 0) {
            to->setListIndex(from->listIndex());
            to->setTopIndex(from->topIndex());
        }
    });
    m_following = false;
}

void frm検索::focus(QWidget* widget) { sfFocus(forms::controlOf(widget)); }

void frm検索::clearLists() {
    m_listNo->clearItems();
    m_listName->clearItems();
}

void frm検索::addRow(const QString& no, const QString& name, int32_t id) {
    m_listNo->setItemData(m_listNo->addListItem(no), id);
    m_listName->setItemData(m_listName->addListItem(name), id);
}

void frm検索::listAll() {
    clearLists();
    if (!m_rows) return;
    for (const vb::Variant& item : *m_rows)
        if (auto row = item.objectAs<C検索データタイプ>()) addRow(row->ListNo, row->ListName, row->ID);
}

void frm検索::numberSearch() {
    clearLists();
    const QString typed = m_txtNo->text();
    if (typed.isEmpty() || !m_rows) return;
    for (const vb::Variant& item : *m_rows)
        if (auto row = item.objectAs<C検索データタイプ>(); row && row->ListNo.startsWith(typed))
            addRow(row->ListNo, row->ListName, row->ID);
}

void frm検索::nameSearch() {
    clearLists();
    const QString typed = m_txtName->text();
    if (m_rows)
        for (const vb::Variant& item : *m_rows)
            if (auto row = item.objectAs<C検索データタイプ>(); row && row->ListName.contains(typed))
                addRow(row->ListNo, row->ListName, row->ID);
    focus(m_listName);
    int16_t first = 0;
    sfSelectListItem(m_listName, first);
}

void frm検索::formLoad() {
    m_chosenId = -1;
    m_cancelled = false;
    setHeight(kMinHeight);
    setWidth(kMinWidth);
}

void frm検索::formActivate() {
    shown([this] {
        if (!m_nameIme.isNull()) m_txtName->setMember(QStringLiteral("IMEMode"), m_nameIme);
        const bool numberFirst = m_focusSet.isNull() || m_focusSet == 1;
        focus(numberFirst ? static_cast<QWidget*>(m_txtNo) : m_txtName);
    });
}

void frm検索::formResize() {
    try {
        if (width() < kMinWidth) setWidth(kMinWidth);
        if (height() < kMinHeight) setHeight(kMinHeight);
        const int w = forms::pixelsToTwips(QWidget::width());
        const int h = forms::pixelsToTwips(QWidget::height());
        const int numberWidth = (w - 6105) / 2 + 1695;
        const int nameWidth = (w - 6105) / 2 + 2535;
        placeTwips(m_cancel, w - 1425 + 100, 1200, 1095, 375);
        placeTwips(m_choose, w - 1425 + 100, 1800, 1095, 375);
        placeTwips(m_txtNo, 360, 240, numberWidth, 375);
        placeTwips(m_listNo, 360, 840, numberWidth, h - 840 - 200);
        placeTwips(m_txtName, numberWidth + 360 + 15, 240, nameWidth, 375);
        placeTwips(m_listName, numberWidth + 360 + 15, 840, nameWidth, h - 840 - 200);
    } catch (const vb::Error&) {
        // A minimised window keeps its controls where they are.
    }
}

void frm検索::formUnload(int16_t& cancel) {
    int32_t id = m_cancelled ? -1 : m_chosenId;
    QString target = m_target;
    try {
        frm検索終了.raise(id, target);
    } catch (const vb::Error&) {
        // The caller's handler failed; the dialog closes all the same.
    }
}
