#pragma once

#include <QProxyStyle>

class QStyleOptionFrame;

namespace forms {

// The style of the text boxes: the application's style, keeping the pixels of the framed panels it
// paints. A framed line edit's panel is drawn with antialiased rounded outlines and an inner shadow,
// which takes longer than the rest of the box's painting together, and a screen's boxes are painted
// again and again in the same place and state while only their text changes. A panel painting is kept
// with the pixels it was drawn over and everything it is drawn from (the panel's option, the painter's
// font, pen, brush and hints); when a panel is drawn again in the same state over the same pixels, the
// kept pixels are copied instead of drawn, and they are the very pixels the style would draw. The
// text, unframed panels and every other element are drawn as the application's style draws them;
// where the painting cannot be read back (a scaled screen, a style sheet, another composition) the
// panel is drawn as usual.
class KeptPanelStyle : public QProxyStyle {
public:
    // The instance the text boxes share, made on first use and owned by the application.
    static KeptPanelStyle* shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    KeptPanelStyle() = default;
    // Draws the framed panel from a kept painting, or draws it and keeps it; false: it cannot be read
    // back, nothing was drawn.
    bool drawKept(const QStyleOptionFrame& panel, QPainter& painter, const QWidget* widget) const;
};

}  // namespace forms
