#pragma once

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QWidget>
#include <cstdint>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

class QPainter;

namespace forms {
class PropertyBag;
}

namespace fennick {

// The drawn check box: a small square box with a tick of two strokes, and a caption at its right.
// Value is 1 ticked and 2 not ticked, never anything else. A click (on the box, the blank surface or
// the caption) or the Space character toggles it and raises Change, only while Enabled; Enter and the
// arrow keys raise Out; a double click on the surface (not the caption) raises DblClick. While it has
// the focus the caption is framed on a yellow ground. Enabled does not disable the widget: a check box
// that is not enabled still takes the focus and raises Out and DblClick.
//
// Every member traps its own errors and shows them in an OK-only message box, the description followed
// by "In ControlSPCheck"; nothing reaches the host.
class ControlSPCheck : public QWidget, public forms::Control {
    Q_OBJECT
public:
    static constexpr uint32_t kFocusGround = 0x0000FFFFu;  // yellow

    explicit ControlSPCheck(QWidget* parent = nullptr);

    QString typeName() const override { return QStringLiteral("ControlSPCheck"); }

    // ---- Hosting ----
    void InitProperties();
    void ReadProperties(const forms::PropertyBag& bag);
    void WriteProperties(forms::PropertyBag& bag);
    void ambientChanged(const QString& property) override;

    // ---- Members, in interface order ----
    // Kept and saved only; the surface takes the container's colour.
    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t color);
    // Colour of the caption text, the box border and the tick.
    uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(uint32_t color);
    QFont Font() const { return captionFont_; }
    void Font(const QFont& font);
    QString Caption() const { return caption_; }
    void Caption(const QString& caption);
    int16_t Value() const { return value_; }
    // 1 ticks the box; any other value is stored as 2 and clears it. Never raises Change.
    void Value(int16_t value);
    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);
    int16_t CaptionWidth() const { return captionWidth_; }
    void CaptionWidth(int16_t width);
    // Kept and saved only.
    bool CtlVisible() const { return ctlVisible_; }
    void CtlVisible(bool visible);

    // ---- Events, in interface order ----
    vb::Event<> DblClick;
    vb::Event<int16_t&> Out;  // KeyCode: a copy, a handler's change stays with the handler
    vb::Event<> Click;        // declared for the hosts; never raised
    vb::Event<int16_t&, int16_t&, float&, float&> MouseDown;  // declared for the hosts; never raised
    vb::Event<> Change;

    // The container's notifications for the control as a whole: focus entry and exit.
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;
    // The container's change notification: the name of a property that was written.
    vb::Event<const QString&> PropertyChanged;

    // ---- The drawn parts, in twips, for hosts and tests that inspect them ----
    static QRectF boxRect() { return {0, 0, 200, 200}; }
    static QLineF shortStroke() { return {30, 80, 70, 150}; }
    static QLineF longStroke() { return {70, 150, 160, 50}; }
    QRectF captionRect() const { return captionRect_; }
    bool tickShown() const { return tickShown_; }
    bool captionFramed() const { return captionFramed_; }
    uint32_t captionGround() const { return captionGround_; }
    uint32_t surfaceColor() const { return surfaceColor_; }

protected:
    const forms::MemberTable& memberTable() const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void layOut();
    void toggle();
    void keyDown(int16_t keyCode);
    void keyPress(int16_t keyAscii);
    void enterFocus();
    void exitFocus();
    bool onCaption(const QPointF& pixel) const;
    void paintCaption(QPainter& painter) const;
    void notify(const QString& property);

    // Members of the control's own.
    uint32_t backColor_ = 0;
    uint32_t foreColor_ = 0;
    int16_t value_ = 2;
    bool enabled_ = true;
    int16_t captionWidth_ = 1000;
    bool ctlVisible_ = true;

    // The drawn parts.
    QString caption_;
    QFont captionFont_;
    QRectF captionRect_;
    bool tickShown_ = false;
    bool captionFramed_ = false;
    uint32_t captionGround_ = 0;
    uint32_t surfaceColor_ = 0;

    bool entered_ = false;
    bool afterDoubleClick_ = false;
};

}  // namespace fennick
