#pragma once

#include "runtime/forms/TextBox.h"

// A text cell of a row: a frameless text box that shows a name or figure of the line. Out of the
// cursor's reach it draws its text itself, its glyphs centred in the cell's height (the faces that
// stand in for the design's are taller than its lines). A text wider than the cell shows its start
// and "…", that it goes on, and the whole text is the cell's tip. With the cursor in it, it is a
// text box as any other.
class TextCell : public forms::TextBox {
public:
    explicit TextCell(QWidget* parent = nullptr);

    // The text as the cell shows it when not focused.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect textArea() const;
    void updateTip();
};
