#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/forms/MemberTable.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

class QPalette;
class QWidget;

// The one interface through which the toolkit, the display and proxy layers and the screens reach
// any control by name: the intrinsic controls of IntrinsicControls.h and the system's own input
// controls alike. A control is a QWidget that also derives from forms::Control.
//
// Members are reached by name without regard to case. A member is a property (get, and set unless
// read-only; either may take index arguments, as List(i) does) or a method (called with its
// arguments by reference). Unknown members raise vb::Error 438; a write to a read-only property
// raises 383, a read of a write-only one 394.
//
// Every control has: Name, Tag, Index (-1 outside a control array), Enabled, Visible, Left, Top,
// Width, Height (twips, relative to its container), TabIndex, TabStop, ToolTipText, and the methods
// SetFocus, ZOrder (0 to the front, 1 to the back), Refresh and Move; FontName, FontSize, FontBold.
//
// A class's members are in its MemberTable (memberTable()), built once on its base's table. Members bound
// to one instance's own parts (a repeater row's fields) are registered on the instance with
// addProperty and addMethod; they come before the class's members of the same name.
namespace forms {

class Control : public vb::Object {
public:
    using Args = std::vector<vb::Variant>;

    // `self` is the control's own widget (the object that derives from both).
    explicit Control(QWidget* self);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* widget() const { return widget_; }
    // The widget the focus lands on when the control takes it (see forms::focusTaker).
    QWidget* focusTaker() const;

    // The control's name on its form (shared by the members of a control array).
    QString name() const;
    void setName(const QString& name);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // Index in its control array, -1 when it is not in one.
    int16_t index() const { return index_; }
    void setIndex(int16_t index) { index_ = index; }
    // Design order of the tab key (the screens' TabIndex).
    int16_t tabIndex() const { return tabIndex_; }
    void setTabIndex(int16_t tabIndex) { tabIndex_ = tabIndex; }

    // Order of creation, over all controls of the program; a form walks its controls in this order.
    uint64_t creationOrder() const { return creationOrder_; }

    // True for controls that hold other controls of the form (a frame); their children are walked
    // as controls of the form. A composite control (an input control built of inner widgets) is not
    // a container and counts as one control.
    virtual bool isContainer() const { return false; }

    // Called by the form when one of its ambient values changed ("BackColor", "ForeColor", "Font").
    virtual void ambientChanged(const QString& property) {}

    bool hasMember(const QString& name) const;
    vb::Variant getMember(const QString& name, const Args& index = {});
    void setMember(const QString& name, const vb::Variant& value, const Args& index = {});
    vb::Variant callMember(const QString& name, Args& args);
    vb::Variant callMember(const QString& name);

    // The default member: the value of the property named by defaultMemberName().
    vb::Variant defaultValue() const override;

protected:
    // The members of the control's class. A class with members of its own overrides it, returning a
    // table built once on its base's table (see MembersOf).
    virtual const MemberTable& memberTable() const;
    // Control's members with BackColor and ForeColor: the base table of a class calling initColors.
    static const MemberTable& colorMembers();

    using Getter = std::function<vb::Variant(const Args& index)>;
    using Setter = std::function<void(const vb::Variant& value, const Args& index)>;
    using Method = std::function<vb::Variant(Args& args)>;

    // Registers a member of this instance alone; without a getter a property is write-only, without
    // a setter read-only. A later registration under the same name replaces the earlier one.
    void addProperty(const QString& name, Getter get, Setter set = {});
    void addMethod(const QString& name, Method call);
    // The property read when the control is used as a value ("Text", "Caption", "Value" ...).
    virtual QString defaultMemberName() const { return {}; }

    // Applies the initial BackColor and ForeColor (OLE colour values), painting the base of the
    // widget or its window as `paintsBase` says; the class's table is built on colorMembers().
    void initColors(uint32_t backColor, uint32_t foreColor, bool paintsBase);
    uint32_t backColor() const { return backColor_; }
    void setBackColor(uint32_t ole);
    uint32_t foreColor() const { return foreColor_; }
    void setForeColor(uint32_t ole);

    // The argument at `i` of a member call, error 449 when it is missing.
    static const vb::Variant& argument(const Args& args, size_t i);

private:
    static MemberTable commonMembers();
    // The colour roles of BackColor and ForeColor given their values.
    void paintBack(QPalette& palette) const;
    void paintFore(QPalette& palette) const;
    const MemberTable::Member* findMember(const QString& name) const;
    const MemberTable::Member& member(const QString& name) const;

    QWidget* widget_;
    QString tag_;
    int16_t index_ = -1;
    int16_t tabIndex_ = 0;
    uint32_t backColor_ = 0;
    uint32_t foreColor_ = 0;
    bool paintsBase_ = false;
    uint64_t creationOrder_;
    std::unique_ptr<MemberTable> instanceMembers_;
};

// The control a widget is, or nullptr.
Control* controlOf(QWidget* widget);

// Gives `widget` the palette unless it has it already: Qt would keep the palette too, but only after
// working out the one the widget inherits, which makes up most of the cost of building a screen's
// boxes.
void setPalette(QWidget& widget, const QPalette& palette);

// The widget the focus lands on when the widget takes it: itself, or the inner part it hands the focus
// on to (the text box of a composite input box). It can be entered only when that part is enabled.
QWidget* focusTaker(QWidget* widget);

}  // namespace forms
