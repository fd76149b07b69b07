/*
 * Builds the header row shared by the result screens and colours single grid cells. Positions are
 * in twips and go through placeTwips; the widgets are created with the form as parent.
 */
#include "client/reports/ResultScreenParts.h"

#include <QFont>

#include "client/context/ui/TwipsLayout.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"

forms::Label* addResultLabel(QWidget* parent, const QString& name, const QString& text, QRect twips,
                             Qt::Alignment alignment) {
    auto* label = new forms::Label(parent);
    label->setName(name);
    label->setText(text);
    // Vertical centring is added here, so callers pass a horizontal alignment only.
    label->setAlignment(alignment | Qt::AlignVCenter);
    placeTwips(label, twips.x(), twips.y(), twips.width(), twips.height());
    return label;
}

// Returns just the widgets a screen changes later; the big heading and the caption 対象期間 stay fixed
// and are not handed back. Title, period and tax start empty.
ResultHeader buildResultHeader(QWidget* form, const QString& heading) {
    auto* big = addResultLabel(form, QStringLiteral("Label1"), heading, {0, 0, 2415, 495}, Qt::AlignHCenter);
    QFont font = big->font();
    font.setPixelSize(20);
    big->setFont(font);
    ResultHeader header;
    header.title = addResultLabel(form, QStringLiteral("Labelタイトル"), QString(), {2520, 120, 2055, 255},
                                  Qt::AlignHCenter);
    header.departmentCaption =
        addResultLabel(form, QStringLiteral("Label2"), QStringLiteral("部門選択"), {5040, 120, 855, 255});
    header.departments = new forms::ComboBox(form, 2);
    header.departments->setName(QStringLiteral("Combo1"));
    placeTwips(header.departments, 6000, 120, 2895, 300);
    addResultLabel(form, QStringLiteral("Label3"), QStringLiteral("対象期間"), {9000, 120, 855, 255});
    header.period = addResultLabel(form, QStringLiteral("Label期間"), QString(), {9840, 120, 2055, 255},
                                   Qt::AlignHCenter);
    header.tax =
        addResultLabel(form, QStringLiteral("Label税"), QString(), {10800, 360, 1095, 255}, Qt::AlignRight);
    return header;
}

// Colours by way of the grid's current cell and leaves that cell current, so a caller that paints
// many cells has to set the position again afterwards.
void paintCell(forms::FlexGrid* grid, int row, int col, uint32_t ole) {
    grid->setRow(row);
    grid->setCol(col);
    grid->setCellForeColor(ole);
}
