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

uint64_t nextCreationOrder() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

QString keyOf(const QString& name) { return name.toLower(); }

}  // namespace

Control::Control(QWidget* self) : widget_(self), creationOrder_(nextCreationOrder()) {
    installFaceSubstitutes();
    addCommonMembers();
}

Control::~Control() = default;

QString Control::name() const { return widget_->objectName(); }

void Control::setName(const QString& name) { widget_->setObjectName(name); }

void Control::addProperty(const QString& name, Getter get, Setter set) {
    members_.insert(keyOf(name), Member{name, std::move(get), std::move(set), {}});
}

void Control::addMethod(const QString& name, Method call) {
    members_.insert(keyOf(name), Member{name, {}, {}, std::move(call)});
}

bool Control::hasMember(const QString& name) const { return members_.contains(keyOf(name)); }

const Control::Member& Control::member(const QString& name) const {
    const auto it = members_.constFind(keyOf(name));
    if (it == members_.cend()) throw vb::Error(vb::err::kNotSupported);
    return *it;
}

vb::Variant Control::getMember(const QString& name, const Args& index) {
    const Member& m = member(name);
    if (m.get) return m.get(index);
    if (m.call) {
        Args args = index;
        return m.call(args);
    }
    throw vb::Error(kWriteOnly);
}

void Control::setMember(const QString& name, const vb::Variant& value, const Args& index) {
    const Member& m = member(name);
    if (!m.set) throw vb::Error(m.get ? kReadOnly : vb::err::kNotSupported);
    m.set(value, index);
}

vb::Variant Control::callMember(const QString& name, Args& args) {
    const Member& m = member(name);
    if (m.call) return m.call(args);
    if (m.get) return m.get(args);
    throw vb::Error(kWriteOnly);
}

vb::Variant Control::callMember(const QString& name) {
    Args none;
    return callMember(name, none);
}

vb::Variant Control::defaultValue() const {
    const QString name = defaultMemberName();
    if (name.isEmpty()) throw vb::Error(vb::err::kNotSupported);
    return const_cast<Control*>(this)->getMember(name);
}

const vb::Variant& Control::argument(const Args& args, size_t i) {
    if (i >= args.size() || args[i].isMissing()) throw vb::Error(vb::err::kArgumentNotOptional);
    return args[i];
}

void Control::addCommonMembers() {
    QWidget* w = widget_;
    addProperty("Name", [this](const Args&) { return vb::Variant(name()); });
    addProperty(
        "Tag", [this](const Args&) { return vb::Variant(tag_); },
        [this](const vb::Variant& v, const Args&) { tag_ = vb::CStr(v); });
    addProperty("Index", [this](const Args&) {
        if (index_ < 0) throw vb::Error(343, QStringLiteral("Object not an array"));
        return vb::Variant(index_);
    });
    addProperty(
        "Enabled", [w](const Args&) { return vb::Variant(w->isEnabled()); },
        [w](const vb::Variant& v, const Args&) { w->setEnabled(vb::CBool(v)); });
    addProperty(
        "Visible", [w](const Args&) { return vb::Variant(!w->isHidden()); },
        [w](const vb::Variant& v, const Args&) { w->setVisible(vb::CBool(v)); });
    addProperty(
        "Left", [w](const Args&) { return vb::Variant(pixelsToTwips(w->x())); },
        [w](const vb::Variant& v, const Args&) { w->move(twipsToPixels(vb::CDbl(v)), w->y()); });
    addProperty(
        "Top", [w](const Args&) { return vb::Variant(pixelsToTwips(w->y())); },
        [w](const vb::Variant& v, const Args&) { w->move(w->x(), twipsToPixels(vb::CDbl(v))); });
    addProperty(
        "Width", [w](const Args&) { return vb::Variant(pixelsToTwips(w->width())); },
        [w](const vb::Variant& v, const Args&) { w->resize(twipsToPixels(vb::CDbl(v)), w->height()); });
    addProperty(
        "Height", [w](const Args&) { return vb::Variant(pixelsToTwips(w->height())); },
        [w](const vb::Variant& v, const Args&) { w->resize(w->width(), twipsToPixels(vb::CDbl(v))); });
    addProperty(
        "TabIndex", [this](const Args&) { return vb::Variant(tabIndex_); },
        [this](const vb::Variant& v, const Args&) { tabIndex_ = vb::CInt(v); });
    addProperty(
        "TabStop", [w](const Args&) { return vb::Variant(w->focusPolicy() & Qt::TabFocus ? true : false); },
        [w](const vb::Variant& v, const Args&) {
            w->setFocusPolicy(vb::CBool(v) ? Qt::StrongFocus : Qt::ClickFocus);
        });
    addProperty(
        "ToolTipText", [w](const Args&) { return vb::Variant(w->toolTip()); },
        [w](const vb::Variant& v, const Args&) { w->setToolTip(vb::CStr(v)); });
    addProperty(
        "FontName", [w](const Args&) { return vb::Variant(w->font().family()); },
        [w](const vb::Variant& v, const Args&) {
            QFont font = w->font();
            font.setFamily(vb::CStr(v));
            w->setFont(font);
        });
    addProperty(
        "FontSize", [w](const Args&) { return vb::Variant(w->font().pointSizeF()); },
        [w](const vb::Variant& v, const Args&) {
            QFont font = w->font();
            font.setPointSizeF(vb::CDbl(v));
            w->setFont(font);
        });
    addProperty(
        "FontBold", [w](const Args&) { return vb::Variant(w->font().bold()); },
        [w](const vb::Variant& v, const Args&) {
            QFont font = w->font();
            font.setBold(vb::CBool(v));
            w->setFont(font);
        });
    addMethod("SetFocus", [w](Args&) {
        // Focus cannot go to a disabled or hidden control; callers get the error to report.
        if (!w->isEnabled() || !w->isVisible()) throw vb::Error(vb::err::kInvalidCall);
        w->setFocus(Qt::OtherFocusReason);
        return vb::Variant();
    });
    addMethod("ZOrder", [w](Args& args) {
        if (!args.empty() && !args[0].isMissing() && vb::CInt(args[0]) == 1) {
            w->lower();
        } else {
            w->raise();
        }
        return vb::Variant();
    });
    addMethod("Refresh", [w](Args&) {
        w->update();
        return vb::Variant();
    });
    addMethod("Move", [w](Args& args) {
        auto given = [&args](size_t i) { return i < args.size() && !args[i].isMissing(); };
        const int left = twipsToPixels(vb::CDbl(argument(args, 0)));
        const int top = given(1) ? twipsToPixels(vb::CDbl(args[1])) : w->y();
        const int width = given(2) ? twipsToPixels(vb::CDbl(args[2])) : w->width();
        const int height = given(3) ? twipsToPixels(vb::CDbl(args[3])) : w->height();
        w->setGeometry(left, top, width, height);
        return vb::Variant();
    });
}

void Control::addColorProperties(uint32_t back, uint32_t fore, bool paintsBase) {
    paintsBase_ = paintsBase;
    if (!paintsBase) widget_->setAutoFillBackground(true);
    setBackColor(back);
    setForeColor(fore);
    addProperty(
        "BackColor", [this](const Args&) { return vb::Variant(static_cast<int32_t>(backColor_)); },
        [this](const vb::Variant& v, const Args&) { setBackColor(static_cast<uint32_t>(vb::CLng(v))); });
    addProperty(
        "ForeColor", [this](const Args&) { return vb::Variant(static_cast<int32_t>(foreColor_)); },
        [this](const vb::Variant& v, const Args&) { setForeColor(static_cast<uint32_t>(vb::CLng(v))); });
}

void Control::setBackColor(uint32_t ole) {
    backColor_ = ole;
    QPalette palette = widget_->palette();
    palette.setColor(paintsBase_ ? QPalette::Base : QPalette::Window, oleToQColor(ole));
    widget_->setPalette(palette);
}

void Control::setForeColor(uint32_t ole) {
    foreColor_ = ole;
    QPalette palette = widget_->palette();
    const QColor color = oleToQColor(ole);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget_->setPalette(palette);
}

Control* controlOf(QWidget* widget) { return dynamic_cast<Control*>(widget); }

}  // namespace forms
