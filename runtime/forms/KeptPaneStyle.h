#pragma once

#include <QProxyStyle>

namespace forms {

// The style of the tab strips and the frames: the application's style, keeping the pixels of the
// panes it paints where only a part of a pane is painted again. A control standing on a page or in a
// frame and painted on its own (a progress bar taking a step, a button taking the focus) has the pane
// under it painted first: the style draws the whole tab pane or group box frame for it, clipped to the
// control, 60,000 instructions or more each time. A painting is kept with the part painted, the pixels
// it was drawn over and everything it is drawn from (the pane's option with its palette, whether the
// frame leaves room for a title, the painter's font, pen, brush, origin and hints); when the same part
// of the pane is painted again in the same state over the same pixels, the kept pixels are copied
// instead of drawn, and they are the very pixels the style would draw. Every other element, and a pane
// painted where one rectangle does not bound what is painted, where much of the pane is painted, or
// where the painting cannot be read back (a scaled screen, a style sheet, another composition), is
// drawn as the application's style draws it.
class KeptPaneStyle : public QProxyStyle {
public:
    // The instance the tab strips and frames share, made on first use and owned by the application.
    static KeptPaneStyle* shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    KeptPaneStyle() = default;
};

}  // namespace forms
