/*
 * Runs one line of the opening-balance entry. Host values arrive through properties into labels
 * and the amount box, and changes go back through propertyChanged. The in-use text box is only a
 * face: focusing it puts the drop-down on top, and leaving the drop-down stores the chosen code in
 * label 3, from which the text is derived again. Keys become record moves requested through the
 * base class, and an application-wide focus watch notices when the operator leaves the row. The
 * order of focusing and moving decides which record receives a value.
 */
#include "rows/DR残高の登録明細.h"

#include <QApplication>

#include "controls/supertb/SuperTB.h"
#include "rows/RowParts.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"

namespace {

constexpr int kEnabledLabel = 3;
const QString kMovePrevious = QStringLiteral("MovePrevious");
const QString kMoveNext = QStringLiteral("MoveNext");

}  // namespace

DR残高の登録明細::DR残高の登録明細(QWidget* parent)
    : DR残高の登録明細(std::make_shared<CEvent残高の登録明細>(), parent) {}

// The base is initialised first and takes a copy of the pointer; only then is it moved into this
// class's own typed member. Both refer to one relay.
DR残高の登録明細::DR残高の登録明細(std::shared_ptr<CEvent残高の登録明細> relay, QWidget* parent)
    : EditableRow(relay, Scroll | Locked | Refresh, parent), relay_(std::move(relay)) {
    build();
    addProperties();
    connectParts();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

// The base destructors delete the child widgets, which can shift the focus. Without this
// disconnect focusChanged could then run on a row whose members are already gone.
DR残高の登録明細::~DR残高の登録明細() { disconnect(qApp, nullptr, this, nullptr); }

void DR残高の登録明細::build() {
    setFixedSize(forms::twipsToPixels(6030), forms::twipsToPixels(285));
    const int lefts[3] = {0, 360, 960};
    const int widths[3] = {375, 615, 2175};
    const int16_t alignments[3] = {1, 1, 0};
    for (int i = 0; i < 3; ++i) {
        labels_[size_t(i)] = rowparts::borderedLabel(this, alignments[i]);
        rowparts::place(labels_[size_t(i)], lefts[i], 0, widths[i], 270);
    }
    // The row is 285 twips high, so this label at 360 lies below its visible area and merely holds
    // the code. The drop-down waits at 600 in the same way until inUseFocused moves it up.
    labels_[kEnabledLabel] = new forms::Label(this);
    rowparts::place(labels_[kEnabledLabel], 4320, 360, 975, 270);
    for (int i = 0; i < 4; ++i) {
        labels_[size_t(i)]->setName(QStringLiteral("Label1"));
        labels_[size_t(i)]->setIndex(int16_t(i));
    }
    amount_ =
        own(rowparts::inputBox(this, gDRドル表示 ? lumeno::カンマ付浮動小数点型 : lumeno::カンマ付数値, 1),
            QStringLiteral("SuperTB1"), -1, QStringLiteral("11"));
    amount_->MainasuOK(true);
    amount_->setAmountDigits(lumeno::kAmountDigits);
    amount_->ChangeColorOk(true);
    amount_->TrimZeroes(false);
    rowparts::place(amount_, 3120, 0, 1715, 270);
    inUse_ = own(new forms::TextBox(this), QStringLiteral("Text1"), -1, QStringLiteral("18"));
    rowparts::place(inUse_, 4820, 0, 975, 270);
    list_ = own(new forms::ComboBox(this, 2), QStringLiteral("Combo1"), -1, QStringLiteral("-18.5"));
    rowparts::place(list_, 4320, 600, 975, 300);
    list_->clearItems();
    // The item data is the stored code, the position is not: "使用" is item 0 with code 1, "不使用"
    // item 1 with code 2. inUseFocused relies on this order.
    list_->setItemData(list_->addListItem(QStringLiteral("使用")), 1);
    list_->setItemData(list_->addListItem(QStringLiteral("不使用")), 2);
    // Lies to the right of the 6030-twip row, out of sight but not hidden, because a hidden widget
    // cannot receive the focus.
    parking_ = new QWidget(this);
    parking_->setObjectName(QStringLiteral("Picture1"));
    parking_->setFocusPolicy(Qt::StrongFocus);
    rowparts::place(parking_, 6120, 0, 375, 255);
}

void DR残高の登録明細::addProperties() {
    // The order must match the label indexes, with Enabled at kEnabledLabel.
    const char16_t* const names[4] = {u"順番", u"コード", u"副科目名", u"Enabled"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QString::fromUtf16(names[i]);
        forms::Label* label = labels_[size_t(i)];
        addBound(
            name, [label] { return label->text(); },
            [this, i, name](const QString& v) {
                // Writing the value already shown stops here, so a host refreshing the row gets no
                // change report back.
                if (!setCaption(labels_[size_t(i)], v)) return;
                if (i == kEnabledLabel) {
                    enabledChanged();
                } else {
                    propertyChanged(name);
                }
            });
    }
    addBound(
        QStringLiteral("期首残高"), [this] { return amount_->Text(); },
        [this](const QString& v) { amount_->Text(v); });
}

void DR残高の登録明細::connectParts() {
    // The amount's setter reports nothing itself; typed and written values alike are reported from
    // here when the box raises Change.
    amount_->Change.connect([this] { propertyChanged(QStringLiteral("期首残高")); });
    amount_->GotFocus.connect([this] {
        sfUserControlRefresh();
        if (isEditing()) amount_->IMEMode(lumeno::オフ);
    });
    amount_->LostFocus.connect([this] {
        amount_->IMEMode(lumeno::オフ);
        sfUserControlRefresh();
    });
    amount_->Out.connect([this](int16_t& keyCode, int16_t& shift) { amountOut(keyCode, shift); });
    inUse_->GotFocus.connect([this] { inUseFocused(); });
    inUse_->KeyDown.connect([this](int16_t& keyCode, int16_t&) { cursor(inUse_, keyCode); });
    list_->GotFocus.connect([this] { sfUserControlRefresh(); });
    list_->LostFocus.connect([this] { listLeft(); });
    list_->KeyDown.connect([this](int16_t& keyCode, int16_t& shift) { listKey(keyCode, shift); });
}

bool DR残高の登録明細::isFirstRow() const { return labels_[0]->text() == u"1"; }

// 1 shows "使用", 2 "不使用", any other code an empty text (never the previous record's).
void DR残高の登録明細::enabledChanged() {
    propertyChanged(QStringLiteral("Enabled"));
    const double code = vb::Val(labels_[kEnabledLabel]->text());
    inUse_->setText(code == 1 ? QStringLiteral("使用") : code == 2 ? QStringLiteral("不使用") : QString());
}

// The drop-down opens over the in-use box, also on a locked row, on "使用" for the code 1 and on
// "不使用" for any other.
void DR残高の登録明細::inUseFocused() {
    list_->move(inUse_->pos());
    list_->show();
    list_->raise();
    focus(list_);
    list_->setListIndex(vb::Val(labels_[kEnabledLabel]->text()) == 1 ? 0 : 1);
}

void DR残高の登録明細::listLeft() {
    // An open list part takes the focus from the drop-down, which is not yet a choice. A locked
    // list writes nothing back.
    if (list_->locked() || isDroppedDown(list_)) return;
    list_->hide();
    const int selected = list_->listIndex();
    if (selected >= 0) {
        inUse_->setText(list_->itemText(selected));
        // Only a different code is reported. A blank code opened the list on item 1, so leaving it
        // that way stores "2".
        if (setCaption(labels_[kEnabledLabel], QString::number(list_->itemData(selected)))) enabledChanged();
    }
    sfUserControlRefresh();
}

void DR残高の登録明細::listKey(int16_t& keyCode, int16_t shift) {
    // Alt alone, as in Alt+Down, and all keys pressed while the list is open stay with the
    // drop-down.
    if (shift == forms::kAltMask || isDroppedDown(list_)) return;
    const int16_t key = keyCode;
    // Clearing the key keeps the drop-down from also acting on it and changing its selection; this
    // covers keys without a case below.
    keyCode = 0;
    switch (key) {
        case forms::keys::Left:
            focus(amount_);
            break;
        case forms::keys::Up:
            listUp();
            break;
        case forms::keys::Down:
            listDown(inUse_);
            break;
        case forms::keys::Right:
        case forms::keys::Return:
            listDown(amount_);
            break;
        default:
            break;
    }
}

void DR残高の登録明細::amountOut(int16_t& keyCode, int16_t shift) {
    if (keyCode == forms::keys::Up) {
        amountUp();
    } else if (keyCode == forms::keys::Down) {
        amountDown();
    } else {
        // Other keys go through the general cursor movement, whose answer "上" or "下" is treated
        // like the arrow key itself.
        const QString found = cursor(amount_, keyCode);
        if (found == u"上") amountUp();
        if (found == u"下") amountDown();
    }
}

// Focusing the parking spot first makes the drop-down write its value back before the record moves.
void DR残高の登録明細::listUp() {
    if (isFirstRow()) {
        // Set before the request, since the move may take the focus out of the row during the call
        // and rowLeft reads the flag.
        firstRowUp_ = true;
        requestMove(kMovePrevious);
        return;
    }
    focus(parking_);
    requestMove(kMovePrevious);
    focus(inUse_);
}

void DR残高の登録明細::listDown(QWidget* target) {
    focus(parking_);
    requestMove(kMoveNext);
    focus(target);
}

void DR残高の登録明細::amountUp() {
    if (isFirstRow()) {
        firstRowUp_ = true;
        requestMove(kMovePrevious);
        return;
    }
    // The amount is reported through Change and not on leaving, so the record can move first. The
    // detour over the parking spot then makes the box lose and regain the focus, which runs its
    // focus handlers for the new record.
    requestMove(kMovePrevious);
    focus(parking_);
    focus(amount_);
}

void DR残高の登録明細::amountDown() {
    requestMove(kMoveNext);
    focus(parking_);
    focus(amount_);
}

void DR残高の登録明細::focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    // Lets pending focus handlers finish before the caller moves the record. Other events run here
    // too, so callers must expect the row's state to have changed on return.
    QCoreApplication::processEvents();
}

bool DR残高の登録明細::contains(const QWidget* widget) const {
    // isAncestorOf does not count the row itself and looks only within one window, so a popup list
    // is not contained; focusChanged sorts popups out beforehand.
    return widget && (widget == this || isAncestorOf(widget));
}

// The focus entering the row from outside, or leaving it for a control outside; a drop-down part
// opening or the program losing the focus is neither.
void DR残高の登録明細::focusChanged(QWidget* old, QWidget* now) {
    if (!now || now->window()->windowType() == Qt::Popup) return;
    if (old && old->window()->windowType() == Qt::Popup) return;
    // Returning from another program arrives with a null old widget and so counts as entering,
    // which clears the flag.
    if (contains(now) && !contains(old)) firstRowUp_ = false;
    if (contains(old) && !contains(now)) rowLeft();
}

void DR残高の登録明細::rowLeft() {
    if (!isFirstRow()) {
        requestMove(kMovePrevious);
        requestMove(kMoveNext);
        return;
    }
    if (firstRowUp_) return;
    requestMove(kMoveNext);
    if (!isFirstRow()) requestMove(kMovePrevious);
}
