#pragma once

#include <QWidget>
#include <cstdint>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"
#include "runtime/vb/Variant.h"

namespace forms {
class PropertyBag;
}

namespace pallumo {

class InnerTextBox;

// The multi-line description box: one multi-line text box (Text1) covering the whole control, with a
// focus colour, a display-only mode and keyboard navigation that leaves the field through Out instead
// of moving the caret (Enter, Up, Down always; Left at the start and Right at the end of the text).
//
// Hosts create it and then load a stored design (ReadProperties) or give it the values of a new
// instance (InitProperties). Every member traps its own errors and shows them in an OK-only message
// box, the description followed by "In MultiLineTB"; nothing reaches the host.
class MultiLineTB : public QWidget, public forms::Control {
    Q_OBJECT
public:
    static constexpr uint32_t kDefaultChangeColor = 0x0000FFFFu;  // yellow
    static constexpr uint32_t kRestingColor = 0x00FFFFFFu;        // white

    explicit MultiLineTB(QWidget* parent = nullptr);

    QString typeName() const override { return QStringLiteral("MultiLineTB"); }

    // ---- Hosting ----
    void InitProperties();
    void ReadProperties(const forms::PropertyBag& bag);
    void WriteProperties(forms::PropertyBag& bag);

    // ---- Members, in interface order ----
    bool ChangeColorOk() const { return changeColorOk_; }
    void ChangeColorOk(bool on);
    uint32_t ChangeColor() const { return changeColor_; }
    void ChangeColor(uint32_t color);
    int16_t IMEMode();
    // Narrowed to 16 bits: a value outside fails with an overflow (reported).
    void IMEMode(int32_t mode);
    int16_t Appearance();
    void Appearance(int16_t appearance);
    int16_t BorderStyle();
    void BorderStyle(int16_t style);
    QString Text();
    void Text(const QString& text);
    bool DispOnly() const { return dispOnly_; }
    void DispOnly(bool on);
    uint32_t BackColor();
    void BackColor(uint32_t color);
    bool Locked();
    void Locked(bool locked);
    // The most characters of Text that typing or pasting may leave, as its column holds (0: no limit).
    void setMaxLength(int length);
    // Paints the focus colour (OnOff True, ChangeColorOk not consulted) or white; a locked box always
    // white. Returns Empty.
    vb::Variant SetBackColor(bool& OnOff);

    // ---- Events, in interface order; every argument by reference ----
    vb::Event<int16_t&, int16_t&> Out;      // KeyCode, Shift
    vb::Event<int16_t&, int16_t&> KeyUp;    // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii, before the control's own filter
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift, before the control's own filter
    vb::Event<> Change;
    vb::Event<> Click;
    vb::Event<> DblClick;

    // The container's notifications for the control as a whole: focus entry and exit.
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;
    // The container's change notification: the name of a property that was written.
    vb::Event<const QString&> PropertyChanged;

    InnerTextBox* Text1() const { return text1_; }

protected:
    const forms::MemberTable& memberTable() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void text1KeyDown(int16_t& keyCode, int16_t& shift);
    void text1KeyPress(int16_t& keyAscii);
    void text1GotFocus();
    void text1LostFocus();
    bool leaves(int16_t keyCode) const;
    void relay(const vb::Event<>& event);
    void connectInnerBox();
    void notify(const QString& property);

    InnerTextBox* text1_;
    bool dispOnly_ = false;
    uint32_t changeColor_ = kDefaultChangeColor;
    bool changeColorOk_ = false;
};

}  // namespace pallumo
