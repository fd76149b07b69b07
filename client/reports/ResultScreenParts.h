#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

class QWidget;
namespace forms {
class ComboBox;
class FlexGrid;
class Label;
}  // namespace forms

// What the trial-balance and sub-account summary result screens build alike.

// A one-line label of the design, its text vertically centred and aligned as given.
forms::Label* addResultLabel(QWidget* parent, const QString& name, const QString& text, QRect twips,
                             Qt::Alignment alignment = Qt::AlignLeft);

// The row across the top: the big heading, the title, the department caption and list, the period and
// the tax mode.
struct ResultHeader {
    forms::Label* title = nullptr;
    forms::Label* departmentCaption = nullptr;
    forms::ComboBox* departments = nullptr;
    forms::Label* period = nullptr;
    forms::Label* tax = nullptr;
};
ResultHeader buildResultHeader(QWidget* form, const QString& heading);

// Gives one cell's text the colour.
void paintCell(forms::FlexGrid* grid, int row, int col, uint32_t ole);
