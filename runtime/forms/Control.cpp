/*
 * Resolves control members by name and implements the ones that controls share. getMember,
 * setMember and callMember go through member() to the instance's own table and then to the
 * class's, and the entry found is a function that is handed the control. Class tables are static
 * and hold no instance state: values live in the widget (position, font, enabled state) or in
 * fields such as tag_ and the two colours. Colours are kept as OLE values and written into the
 * widget's palette whenever they are set.
 */
#include "runtime/forms/Control.h"

#include <QPalette>
#include <QWidget>
#include <atomic>

#include "runtime/forms/OleColor.h"
#include "runtime/forms/ScreenFonts.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {

constexpr int32_t kReadOnly = 383;
constexpr int32_t kWriteOnly = 394;

// Numbers start at 1; the atomic counter keeps them distinct even if controls are created on
// different threads.
uint64_t nextCreationOrder() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Registration and lookup both fold the name here, so "Caption" and "CAPTION" meet on one key.
QString keyOf(const QString& name) { return name.toLower(); }

}  // namespace

// widget_ is this same object seen as a QWidget, so the control never deletes it.
Control::Control(QWidget* self) : widget_(self), creationOrder_(nextCreationOrder()) {
    installFaceSubstitutes();
}

Control::~Control() = default;

// Follows the proxies to the end of the chain, as a proxy may have one of its own. `widget` must
// not be null.
QWidget* focusTaker(QWidget* widget) {
    while (widget->focusProxy()) widget = widget->focusProxy();
    return widget;
}

QWidget* Control::focusTaker() const { return forms::focusTaker(widget_); }

QString Control::name() const { return widget_->objectName(); }

void Control::setName(const QString& name) { widget_->setObjectName(name); }

// The pointer leads into the table's own storage, so it must not be kept across a later add().
const MemberTable::Member* MemberTable::find(const QString& name) const {
    const auto it = members_.constFind(keyOf(name));
    return it == members_.cend() ? nullptr : &*it;
}

// The key is taken before the member is moved from. An entry already under that key is replaced,
// so the last registration wins.
void MemberTable::add(Member member) {
    const QString key = keyOf(member.name);
    members_.insert(key, std::move(member));
}

void Control::addProperty(const QString& name, Getter get, Setter set) {
    if (!instanceMembers_) instanceMembers_ = std::make_unique<MemberTable>();
    MemberTable::Member member{name, {}, {}, {}};
    // Table functions take the control first, but an instance's functions are already bound to
    // their parts, so the wrapper drops that argument. The test matters: wrapping an empty getter
    // would make a non-empty function, and a write-only property would no longer be recognised.
    if (get) member.get = [get = std::move(get)](Control&, const Args& index) { return get(index); };
    if (set)
        member.set = [set = std::move(set)](Control&, const vb::Variant& v, const Args& index) {
            set(v, index);
        };
    instanceMembers_->add(std::move(member));
}

void Control::addMethod(const QString& name, Method call) {
    if (!instanceMembers_) instanceMembers_ = std::make_unique<MemberTable>();
    instanceMembers_->add(
        {name, {}, {}, [call = std::move(call)](Control&, Args& args) { return call(args); }});
}

const MemberTable::Member* Control::findMember(const QString& name) const {
    if (instanceMembers_) {
        if (const MemberTable::Member* own = instanceMembers_->find(name)) return own;
    }
    return memberTable().find(name);
}

bool Control::hasMember(const QString& name) const { return findMember(name) != nullptr; }

// Throws rather than answering null, so the callers below use the result without testing it.
const MemberTable::Member& Control::member(const QString& name) const {
    const MemberTable::Member* found = findMember(name);
    if (!found) throw vb::Error(vb::err::kNotSupported);
    return *found;
}

// Reading a name that belongs to a method calls the method. It works on a copy of the arguments,
// so whatever it writes back into them is lost; callMember passes the caller's own.
vb::Variant Control::getMember(const QString& name, const Args& index) {
    const MemberTable::Member& m = member(name);
    if (m.get) return m.get(*this, index);
    if (m.call) {
        Args args = index;
        return m.call(*this, args);
    }
    throw vb::Error(kWriteOnly);
}

void Control::setMember(const QString& name, const vb::Variant& value, const Args& index) {
    const MemberTable::Member& m = member(name);
    // With a getter but no setter the member is a read-only property (383); with neither it is a
    // method, which cannot be assigned (438).
    if (!m.set) throw vb::Error(m.get ? kReadOnly : vb::err::kNotSupported);
    m.set(*this, value, index);
}

// The counterpart of getMember: a property named in a call is read, with the arguments as its
// index, as in List(3).
vb::Variant Control::callMember(const QString& name, Args& args) {
    const MemberTable::Member& m = member(name);
    if (m.call) return m.call(*this, args);
    if (m.get) return m.get(*this, args);
    throw vb::Error(kWriteOnly);
}

vb::Variant Control::callMember(const QString& name) {
    Args none;
    return callMember(name, none);
}

// Getters take a non-const Control, hence the cast. A class that names no default member raises
// 438 when used as a value.
vb::Variant Control::defaultValue() const {
    const QString name = defaultMemberName();
    if (name.isEmpty()) throw vb::Error(vb::err::kNotSupported);
    return const_cast<Control*>(this)->getMember(name);
}

// An argument left out in the middle of the list counts the same as one past its end. The
// reference returned points into `args`.
const vb::Variant& Control::argument(const Args& args, size_t i) {
    if (i >= args.size() || args[i].isMissing()) throw vb::Error(vb::err::kArgumentNotOptional);
    return args[i];
}

const MemberTable& Control::memberTable() const {
    // Built on first use and shared by the controls whose class does not override memberTable().
    static const MemberTable table = commonMembers();
    return table;
}

// Builds a new table on each call; memberTable() and colorMembers() each keep the result in a
// static of their own.
MemberTable Control::commonMembers() {
    using V = vb::Variant;
    using C = Control;
    // Changes one attribute on a copy of the current font and sets it back, so that writing
    // FontSize leaves the family and weight alone.
    auto font = [](C& c, auto change) {
        QFont font = c.widget_->font();
        change(font);
        c.widget_->setFont(font);
    };
    return MembersOf<Control>(MemberTable())
        .property("Name", [](C& c, const Args&) { return V(c.name()); })
        .property(
            "Tag", [](C& c, const Args&) { return V(c.tag_); },
            [](C& c, const V& v, const Args&) { c.tag_ = vb::CStr(v); })
        .property("Index",
                  [](C& c, const Args&) {
                      // -1 marks a control outside a control array, which has no index to read.
                      if (c.index_ < 0) throw vb::Error(343, QStringLiteral("Object not an array"));
                      return V(c.index_);
                  })
        .property(
            "Enabled", [](C& c, const Args&) { return V(c.widget_->isEnabled()); },
            [](C& c, const V& v, const Args&) { c.widget_->setEnabled(vb::CBool(v)); })
        .property(
            "Visible", [](C& c, const Args&) { return V(!c.widget_->isHidden()); },
            [](C& c, const V& v, const Args&) { c.widget_->setVisible(vb::CBool(v)); })
        .property(
            "Left", [](C& c, const Args&) { return V(pixelsToTwips(c.widget_->x())); },
            [](C& c, const V& v, const Args&) {
                // move() needs both coordinates. The other one is passed on in pixels as it
                // stands, with no round trip through twips that could shift it by rounding; Top,
                // Width and Height do the same.
                c.widget_->move(twipsToPixels(vb::CDbl(v)), c.widget_->y());
            })
        .property(
            "Top", [](C& c, const Args&) { return V(pixelsToTwips(c.widget_->y())); },
            [](C& c, const V& v, const Args&) {
                c.widget_->move(c.widget_->x(), twipsToPixels(vb::CDbl(v)));
            })
        .property(
            "Width", [](C& c, const Args&) { return V(pixelsToTwips(c.widget_->width())); },
            [](C& c, const V& v, const Args&) {
                c.widget_->resize(twipsToPixels(vb::CDbl(v)), c.widget_->height());
            })
        .property(
            "Height", [](C& c, const Args&) { return V(pixelsToTwips(c.widget_->height())); },
            [](C& c, const V& v, const Args&) {
                c.widget_->resize(c.widget_->width(), twipsToPixels(vb::CDbl(v)));
            })
        .property(
            "TabIndex", [](C& c, const Args&) { return V(c.tabIndex_); },
            [](C& c, const V& v, const Args&) { c.tabIndex_ = vb::CInt(v); })
        .property(
            "TabStop",
            [](C& c, const Args&) { return V(c.widget_->focusPolicy() & Qt::TabFocus ? true : false); },
            [](C& c, const V& v, const Args&) {
                // StrongFocus includes both tab and click focus, so a control taken out of the tab
                // order can still be entered with the mouse. The getter therefore tests the
                // TabFocus bit alone.
                c.widget_->setFocusPolicy(vb::CBool(v) ? Qt::StrongFocus : Qt::ClickFocus);
            })
        .property(
            "ToolTipText", [](C& c, const Args&) { return V(c.widget_->toolTip()); },
            [](C& c, const V& v, const Args&) { c.widget_->setToolTip(vb::CStr(v)); })
        .property(
            "FontName", [](C& c, const Args&) { return V(c.widget_->font().family()); },
            [font](C& c, const V& v, const Args&) { font(c, [&](QFont& f) { f.setFamily(vb::CStr(v)); }); })
        .property(
            "FontSize", [](C& c, const Args&) { return V(c.widget_->font().pointSizeF()); },
            [font](C& c, const V& v, const Args&) {
                font(c, [&](QFont& f) { f.setPointSizeF(vb::CDbl(v)); });
            })
        .property(
            "FontBold", [](C& c, const Args&) { return V(c.widget_->font().bold()); },
            [font](C& c, const V& v, const Args&) { font(c, [&](QFont& f) { f.setBold(vb::CBool(v)); }); })
        .method("SetFocus",
                [](C& c, Args&) {
                    // Focus cannot go to a disabled or hidden control; callers get the error to report.
                    // Qt hands the focus on to a disabled inner part without asking, so its state is
                    // what counts.
                    if (!c.focusTaker()->isEnabled() || !c.widget_->isVisible())
                        throw vb::Error(vb::err::kInvalidCall);
                    // Getting here means that the containers are shown too: isVisible, unlike the
                    // Visible property, is false for a control inside a hidden frame.
                    c.widget_->setFocus(Qt::OtherFocusReason);
                    return V();
                })
        .method("ZOrder",
                [](C& c, Args& args) {
                    // No argument, a missing one or a value other than 1 brings the control to the
                    // front.
                    if (!args.empty() && !args[0].isMissing() && vb::CInt(args[0]) == 1) {
                        c.widget_->lower();
                    } else {
                        c.widget_->raise();
                    }
                    return V();
                })
        .method("Refresh",
                [](C& c, Args&) {
                    // Only schedules the repaint; the drawing happens once control is back in the
                    // event loop.
                    c.widget_->update();
                    return V();
                })
        .method("Move", [](C& c, Args& args) {
            QWidget* w = c.widget_;
            // Left is required and raises 449 when missing; each later argument that is left out
            // keeps its present value. Move 600, , 1200 thus changes the left edge and the width
            // and leaves top and height.
            auto given = [&args](size_t i) { return i < args.size() && !args[i].isMissing(); };
            const int left = twipsToPixels(vb::CDbl(argument(args, 0)));
            const int top = given(1) ? twipsToPixels(vb::CDbl(args[1])) : w->y();
            const int width = given(2) ? twipsToPixels(vb::CDbl(args[2])) : w->width();
            const int height = given(3) ? twipsToPixels(vb::CDbl(args[3])) : w->height();
            w->setGeometry(left, top, width, height);
            return V();
        });
}

const MemberTable& Control::colorMembers() {
    using V = vb::Variant;
    static const MemberTable table =
        MembersOf<Control>(commonMembers())
            .property(
                "BackColor", [](Control& c, const Args&) { return V(static_cast<int32_t>(c.backColor_)); },
                [](Control& c, const V& v, const Args&) {
                    // A Long is signed, so a colour with its top bit set travels as a negative
                    // number: 0x80000005 is read as -2147483643, and this cast turns it back into
                    // the same bits.
                    c.setBackColor(static_cast<uint32_t>(vb::CLng(v)));
                })
            .property(
                "ForeColor", [](Control& c, const Args&) { return V(static_cast<int32_t>(c.foreColor_)); },
                [](Control& c, const V& v, const Args&) {
                    c.setForeColor(static_cast<uint32_t>(vb::CLng(v)));
                });
    return table;
}

void Control::initColors(uint32_t back, uint32_t fore, bool paintsBase) {
    // Must come before paintBack, which picks the palette role by it.
    paintsBase_ = paintsBase;
    // Qt does not fill a child widget's background by itself, so a BackColor in the Window role
    // would not show without this.
    if (!paintsBase) widget_->setAutoFillBackground(true);
    backColor_ = back;
    foreColor_ = fore;
    QPalette palette = widget_->palette();
    paintBack(palette);
    paintFore(palette);
    // Both colours go into one palette, so the widget takes a single palette change instead of the
    // two that setBackColor and setForeColor would make.
    setPalette(*widget_, palette);
}

void Control::setBackColor(uint32_t ole) {
    backColor_ = ole;
    QPalette palette = widget_->palette();
    paintBack(palette);
    setPalette(*widget_, palette);
}

void Control::setForeColor(uint32_t ole) {
    foreColor_ = ole;
    QPalette palette = widget_->palette();
    paintFore(palette);
    setPalette(*widget_, palette);
}

void Control::paintBack(QPalette& palette) const {
    // Without a colour group the colour applies to the disabled state as well, unlike the text
    // colour below.
    palette.setColor(paintsBase_ ? QPalette::Base : QPalette::Window, oleToQColor(backColor_));
}

void Control::paintFore(QPalette& palette) const {
    const QColor color = oleToQColor(foreColor_);
    // The colour of an enabled control: a disabled one keeps the greyed text of the style.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(group, role, color);
}

void setPalette(QWidget& widget, const QPalette& palette) {
    // Equal colours are not enough to skip the call. The resolve mask tells which roles were set
    // explicitly and so hold out against the parent's palette, and a widget without WA_SetPalette
    // has no palette of its own yet, only an inherited one that happens to match.
    const QPalette& current = widget.palette();
    if (widget.testAttribute(Qt::WA_SetPalette) && current.resolveMask() == palette.resolveMask() &&
        current == palette)
        return;
    widget.setPalette(palette);
}

// Casts across from QWidget to the separate Control base, which needs the run-time type; a null
// widget gives null.
Control* controlOf(QWidget* widget) { return dynamic_cast<Control*>(widget); }

}  // namespace forms
