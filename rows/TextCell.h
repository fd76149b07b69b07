#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "runtime/forms/FittedText.h"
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
    // The text fitted to the cell: where it is drawn and what of it shows. A row's cells are drawn
    // far more often than their texts change (every record a repeater draws around its live row is
    // drawn by one row's cells), and fitting lays the text out up to three times: the fitting is kept
    // with the text, font and room it was made for, and made again once one of them is not the
    // cell's. So is the shown text laid out for drawing, with the painter's font and the area.
    struct Fitted {
        QString text;
        QFont font;
        QRect room;
        QRect area;
        QString shown;
    };
    const Fitted& fitted() const;
    void updateTip();

    mutable std::optional<Fitted> fitted_;
    std::unique_ptr<forms::FittedLine> drawn_;
};
