#pragma once

#include <QProxyStyle>

class QStyleOptionTabWidgetFrame;

namespace forms {

// The style of the tab strips: the application's style, keeping the pixels of the pane it paints
// where only a strip of the pane is painted again. A control standing on a page and painted on its own
// (a progress bar taking a step, a label changing its text) has the pane painted under it first: the
// style fills and outlines the whole pane for it, clipped to the control, about 60,000 instructions
// for every step of a bar across the page. A painting is kept with the part painted, the pixels it was
// drawn over and everything it is drawn from (the pane's option with its palette, the painter's font,
// pen, brush, origin and hints); when the same part of the pane is painted again in the same state over
// the same pixels, the kept pixels are copied instead of drawn, and they are the very pixels the style
// would draw. Every other element, and a pane painted where one rectangle does not bound what is
// painted or where the painting cannot be read back (a scaled screen, a style sheet, another
// composition), is drawn as the application's style draws it.
class KeptTabPaneStyle : public QProxyStyle {
public:
    // The instance the tab strips share, made on first use and owned by the application.
    static KeptTabPaneStyle* shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    KeptTabPaneStyle() = default;
    // Draws the part of the pane being painted from a kept painting, or draws it and keeps it; false:
    // it cannot be read back, nothing was drawn.
    bool drawKept(const QStyleOptionTabWidgetFrame& pane, QPainter& painter, const QWidget* widget) const;
};

}  // namespace forms
