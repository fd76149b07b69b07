#pragma once

#include <QProgressBar>

namespace forms {

// A progress bar that keeps the pixels of its last paintings. The style draws a bar with antialiased
// rounded outlines and gradients, about half a millisecond for a bar across a screen; a run's bar
// goes through the same few values run after run. A painting is kept with the pixels it was drawn
// over and everything the style draws it from (its value, range, size, state, palette, font and the
// style itself); when the bar is painted again in the same state over the same pixels, the kept
// pixels are copied instead of drawn, and they are the very pixels the style would draw. The bar
// looks and behaves as a QProgressBar in every other way; where its painting cannot be read back
// (a picture of the widget, a scaled screen, a style sheet, a busy bar) the style draws it as usual.
class KeptProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
