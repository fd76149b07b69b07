/*
 * Gives editable rows their common base: the form state, the relay and a choice of callable
 * methods, registered by name for the host. Keys and focus handling in a derived row end in
 * requestMove, which asks allowsMove and then fires the relay. Locking and cursor movement work on
 * controls_, while the remaining helpers handle drop-downs that lie over a text and captions that
 * report whether they changed.
 */
#include "rows/EditableRow.h"

#include <QAbstractItemView>
#include <algorithm>

#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "rows/RowParts.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

EditableRow::EditableRow(std::shared_ptr<CEvent明細移動> relay, int members, QWidget* parent)
    : RowControl(parent), relay_(std::move(relay)) {
    rowparts::setRowFont(this);
    addProperty(
        QStringLiteral("Form状態"), [this](const Args&) { return formState_; },
        [this](const vb::Variant& value, const Args&) { formState_ = value; });
    addProperty(QStringLiteral("Event処理クラス実体"), [this](const Args&) { return vb::Variant(relay_); });
    // Only the members named by the flags are registered; the C++ methods stay callable for
    // derived rows either way.
    if (members & Scroll) {
        addMethod(QStringLiteral("sfInspect_スクロール"), [this](Args& args) {
            vb::Variant retVal = args.size() > 1 ? args[1] : vb::Variant();
            const QString result = sfInspect_スクロール(vb::CStr(argument(args, 0)), retVal);
            // Imitates a by-reference argument: the answer goes back into the caller's second
            // argument, or is dropped when only one was passed.
            if (args.size() > 1) args[1] = retVal;
            return vb::Variant(result);
        });
    }
    if (members & Locked) {
        addMethod(QStringLiteral("sfLocked"),
                  [this](Args& args) { return vb::Variant(sfLocked(vb::CBool(argument(args, 0)))); });
    }
    if (members & Refresh) {
        addMethod(QStringLiteral("sfUserControlRefresh"),
                  [this](Args&) { return vb::Variant(sfUserControlRefresh()); });
    }
}

bool EditableRow::isEditing() const {
    // A state that cannot be converted to a number counts as not editing.
    return vb::trapValue(false, [this] {
        const double state = vb::CDbl(formState_);
        return state == 2 || state == 3;
    });
}

QString EditableRow::sfInspect_スクロール(const QString& Move, vb::Variant& RetVal) {
    // Set ahead of the trap, so the caller has an answer even if the relay fails. Only a refusal
    // by allowsMove turns it to false, and then the relay is not fired.
    RetVal = true;
    return vb::trap(QStringLiteral("sfInspect_スクロール "), [&]() -> QString {
        if (!allowsMove(Move)) {
            RetVal = false;
            return {};
        }
        relay_->FireControlCange(Move);
        return {};
    });
}

QString EditableRow::sfLocked(bool LK) {
    for (forms::Control* control : controls_) {
        // Text boxes are passed over and stay as they are. Each remaining control has its own
        // trap, so one that rejects the setting does not keep the others from being locked.
        if (control->typeName() == u"TextBox" || !control->hasMember(QStringLiteral("Locked"))) continue;
        vb::trapValue(false, [&] {
            control->setMember(QStringLiteral("Locked"), LK);
            return true;
        });
    }
    return {};
}

QString EditableRow::sfUserControlRefresh() {
    return vb::trap(QStringLiteral("sfUserControlRefresh "), [this]() -> QString {
        repaint();
        return {};
    });
}

void EditableRow::addBound(const QString& name, std::function<QString()> get,
                           std::function<void(const QString&)> set) {
    addProperty(
        name, [get = std::move(get)](const Args&) { return vb::Variant(get()); },
        [set = std::move(set)](const vb::Variant& value, const Args&) {
            set(vb::trimBlanks(value.isNull() ? QString() : vb::CStr(value)));
        });
}

void EditableRow::requestMove(const QString& Move) {
    vb::Variant retVal;
    // The answer is discarded, so callers cannot tell a refused move from a completed one.
    sfInspect_スクロール(Move, retVal);
}

void EditableRow::rowKey(forms::Control* from, int16_t& keyCode, int16_t shift) {
    const bool shifted = (shift & forms::kShiftMask) != 0;
    if (keyCode == forms::keys::Up) {
        // With Shift held the request carries the row-moving command in place of the record move,
        // even if other modifiers are down as well.
        requestMove(shifted ? QStringLiteral("上に行移動") : QStringLiteral("MovePrevious"));
    } else if (keyCode == forms::keys::Down) {
        requestMove(shifted ? QStringLiteral("下に行移動") : QStringLiteral("MoveNext"));
    } else {
        cursor(from, keyCode);
    }
    // Every key is consumed, including those that cursor found no use for.
    keyCode = 0;
}

QString EditableRow::cursor(forms::Control* from, int16_t keyCode) {
    return CursorIdou(controls_, from, keyCode);
}

void EditableRow::openList(const HiddenList& l) {
    // Over its text, or ending at the row's right edge when it is wider than the room left there.
    const int rowRight = l.list->parentWidget()->width();
    // With a row 800 wide, a list of 300 and the text at 600, the list goes to 500. A list wider
    // than the row starts at 0.
    l.list->move(std::max(0, std::min(l.text->x(), rowRight - l.list->width())), l.text->y());
    l.list->show();
    l.list->raise();
    sfSelectListFromData(l.list, l.code->text());
    sfFocus(l.list);
}

bool EditableRow::isDroppedDown(const forms::ComboBox* list) { return list->view()->isVisible(); }

// Returns true only for a real change, so that callers can limit their change reports to that
// case.
bool EditableRow::setCaption(forms::Label* label, const QString& caption) {
    if (label->text() == caption) return false;
    label->setText(caption);
    return true;
}
