#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "runtime/forms/Control.h"
#include "runtime/forms/TwipsPlacement.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace forms {
class Frame;
class Label;
class PropertyBag;
}  // namespace forms

namespace ravisco {

class Shape;

// The four parts that draw one option, in the order the layout places them.
enum class OptionPart { Ring, Dot, Caption, ClickArea };

// A framed group of up to six drawn option buttons, one of them chosen. The options shown are the
// run of non-empty captions from the first; Value is the one-based number of the chosen option.
// Left, Right and Enter move the choice round the options and raise Change; Up and Down raise Out
// when the chosen option's tag holds 上 or 下, so that the host moves the focus on.
//
// Hosts create the group and then either load a stored design (ReadProperties) or give it the
// values of a new instance (InitProperties); sizing it places the options.
//
// Every member traps its own errors and shows them in a message box with "In ControlSPOption"
// behind the description; nothing reaches the host.
class ControlSPOption : public QWidget, public forms::Control {
public:
    static constexpr int kOptions = 6;

    explicit ControlSPOption(QWidget* parent = nullptr);
    ~ControlSPOption() override;

    QString typeName() const override { return QStringLiteral("ControlSPOption"); }

    // ---- Hosting ----
    void InitProperties();
    void ReadProperties(const forms::PropertyBag& bag);
    void WriteProperties(forms::PropertyBag& bag);
    void ambientChanged(const QString& property) override;

    // ---- Members, in interface order; the option families take n from 1 to 6 ----
    QString Caption();
    void Caption(const QString& caption);
    int16_t Value();
    void Value(int16_t number);
    QString OPCaption(int n);
    void OPCaption(int n, const QString& caption);
    QString OPTag(int n);
    void OPTag(int n, const QString& tag);
    int16_t OPTop(int n);
    void OPTop(int n, int16_t top);
    int16_t OPLeft(int n);
    void OPLeft(int n, int16_t left);
    int16_t OPLabelWidth(int n);
    void OPLabelWidth(int n, int16_t width);
    bool OPVisible(int n);
    void OPVisible(int n, bool visible);
    bool Enabled();
    void Enabled(bool enabled);
    uint32_t FrameCaptionColor();
    void FrameCaptionColor(uint32_t color);
    uint32_t BackColor();
    void BackColor(uint32_t color);
    QFont FrameFont();
    void FrameFont(const QFont& font);
    uint32_t OptionColor();
    void OptionColor(uint32_t color);
    QFont OptionFont();
    void OptionFont(const QFont& font);
    vb::Variant BorderStyleDisappear();

    // ---- Events; every argument by reference ----
    vb::Event<int16_t&> Out;  // KeyCode
    vb::Event<> Change;
    // The host's change notification: the name of a property that was written.
    vb::Event<const QString&> PropertyChanged;

    // ---- Inner parts, for hosts and tests that inspect them ----
    forms::Frame* Frame1() const { return frame_; }
    forms::Label* Label1(int index) const { return caption_[index]; }
    forms::Label* Label2(int index) const { return clickArea_[index]; }
    Shape* Shape1(int index) const { return ring_[index]; }
    Shape* Shape2(int index) const { return dot_[index]; }
    // Where a part stands, in twips of the frame.
    const forms::TwipsPlacement& placement(OptionPart part, int index) const;
    const forms::TwipsPlacement& framePlacement() const { return framePlace_; }
    // Whether the caption of option index carries the focus rectangle.
    bool hasFocusRectangle(int index) const;

protected:
    const forms::MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Value"); }
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void createParts();
    static forms::MembersOf<ControlSPOption>& addOptionMembers(forms::MembersOf<ControlSPOption>& members);
    void notify(const QString& property);

    // Layout and the options shown.
    void layOut();
    void RefreshOptions();
    void setPartsVisible(int index, bool visible);
    forms::TwipsPlacement& place(OptionPart part, int index);

    // Choosing.
    void optionClicked(int index);
    void keyDown(int16_t& keyCode, int16_t& shift);
    const QString& tagAt(int index) const;
    void setFocusRectangle(int index, bool on);
    void removeFocusRectangles();

    // Persistence.
    void readOptions(const forms::PropertyBag& bag);
    void readAppearance(const forms::PropertyBag& bag);
    QFont ambientFont() const;

    forms::Frame* frame_ = nullptr;
    std::array<forms::Label*, kOptions> caption_{};
    std::array<forms::Label*, kOptions> clickArea_{};
    std::array<Shape*, kOptions> ring_{};
    std::array<Shape*, kOptions> dot_{};
    forms::TwipsPlacement framePlace_;
    std::array<std::array<forms::TwipsPlacement, kOptions>, 4> places_;

    uint32_t optionColor_ = 0x80000008u;
    QFont optionFont_;
    int16_t chosen_ = 0;
    bool enabled_ = true;
    std::array<bool, kOptions> visible_{};
    std::array<QString, kOptions> tag_;
    std::array<int16_t, kOptions> top_{};
    std::array<int16_t, kOptions> left_{};
    std::array<int16_t, kOptions> labelWidth_{};
    int16_t last_ = 0;
    std::array<QString, kOptions> tagTable_;
    std::array<bool, kOptions + 1> selected_{};
    int16_t setCount_ = 0;
};

}  // namespace ravisco
