#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "rows/CEvent明細移動.h"
#include "runtime/repeater/RowControl.h"
#include "runtime/vb/Variant.h"

namespace forms {
class ComboBox;
class Label;
class TextBox;
}  // namespace forms

// The contract every editable row of the library keeps (the slip line and the ledger-entry line
// keep it too):
// - bound String properties, one per field and named like it: the setter trims the value (blanks
//   only) and shows it, the getter reads it back; a change of a shown value, typed or chosen, is
//   announced by name so that the repeater writes it into the line's field;
// - Form状態, the host's screen state, kept unchanged (2 editing, 3 new record);
// - Event処理クラス実体, the relay through which the row asks its host for line moves;
// - sfInspect_スクロール, the gate of every line-move request, sfLocked and sfUserControlRefresh,
//   each reached by name by the host when the row has it;
// - the key rules: Shift+Up and Shift+Down ask to move the line, Up and Down to go to the previous
//   or next line, any other leaving key moves the focus by the focus-order numbers of the Tags;
// - the hidden-list pattern for coded values: a read-only text box shows the code's text, a hidden
//   label holds the code, a drop-down list (Tag: minus the text box's number plus 0.5) opens over
//   the text box when it gets the focus.
// Public procedures answer result strings: empty on success, else the procedure's error line.
class EditableRow : public repeater::RowControl {
    Q_OBJECT
public:
    // Members a row offers its host by name, besides Form状態 and Event処理クラス実体.
    enum Member { Scroll = 1, Locked = 2, Refresh = 4 };

    const vb::Variant& Form状態() const { return formState_; }
    void Form状態(const vb::Variant& state) { formState_ = state; }
    // The host is editing an existing record (2) or entering a new one (3).
    bool isEditing() const;

    // Sets RetVal True; a row may refuse the move (allowsMove), leaving RetVal False and raising
    // nothing; otherwise the relay raises the request of Move.
    QString sfInspect_スクロール(const QString& Move, vb::Variant& RetVal);
    // Sets Locked on every control of the row that is not a plain text box and has the property;
    // errors are passed over control by control. Always the empty string.
    virtual QString sfLocked(bool LK);
    // Repaints the row.
    QString sfUserControlRefresh();

protected:
    EditableRow(std::shared_ptr<CEvent明細移動> relay, int members, QWidget* parent);

    // Registers a bound property: `set` receives the value trimmed of its blanks.
    void addBound(const QString& name, std::function<QString()> get, std::function<void(const QString&)> set);
    // A control of the row (for the focus movement and sfLocked), named, indexed and numbered.
    template <class T>
    T* own(T* control, const QString& name, int16_t index, const QString& tag) {
        control->setName(name);
        control->setIndex(index);
        control->setTag(tag);
        controls_.push_back(control);
        return control;
    }

    // The row's controls in the order they were owned, which is the order they are walked in.
    const std::vector<forms::Control*>& controls() const { return controls_; }

    // A move request the row's gate may refuse; by default every one passes.
    virtual bool allowsMove(const QString& Move) { return true; }
    // Asks for a line move through the gate.
    void requestMove(const QString& Move);
    // The key rules for a leaving key of `from`: line moves for Up and Down (with Shift: move the
    // line), the focus movement for the others. The key is consumed.
    void rowKey(forms::Control* from, int16_t& keyCode, int16_t shift);
    // Moves the focus from the control by the focus-order numbers; "上" or "下" when none was found.
    QString cursor(forms::Control* from, int16_t keyCode);

    // One coded value: the text box showing its text, the hidden label holding the code, the list.
    struct HiddenList {
        forms::TextBox* text = nullptr;
        forms::Label* code = nullptr;
        forms::ComboBox* list = nullptr;
    };
    // Places the list over its text box, shows it in front, selects the entry of the code (none
    // when no entry has it) and gives it the focus.
    static void openList(const HiddenList& list);
    // The list's drop-down part is open.
    static bool isDroppedDown(const forms::ComboBox* list);
    // Writes a label's caption; true when it changed.
    static bool setCaption(forms::Label* label, const QString& caption);

private:
    std::shared_ptr<CEvent明細移動> relay_;
    vb::Variant formState_;
    std::vector<forms::Control*> controls_;
};
