/*
 * Lays one of several editing controls over a data grid's current cell and loads it with the
 * cell's value. sfDataGridShowCell hides the editors, gives a visible grid the focus, checks that
 * the cell is in view and picks the editor by column caption; showOver then places and fills it.
 * Errors stop at vb::trap, whose result is dropped.
 */
#include "client/context/ui/M関数_Grid.h"

#include <QAbstractItemModel>

#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/vb/Error.h"

namespace {

void hideAll(const std::vector<forms::Control*>& editors) {
    for (forms::Control* editor : editors)
        if (editor && editor->widget()) editor->widget()->hide();
}

void showOver(forms::DataGrid& grid, forms::Control& editor, int column) {
    QWidget* widget = editor.widget();
    const int row = grid.currentIndex().row();
    const QPoint cell(grid.columnViewportPosition(column), grid.rowViewportPosition(row));
    // The editor is positioned in its parent's coordinates, and Qt's mapTo requires that parent to
    // be an ancestor of the viewport.
    const QPoint place = grid.viewport()->mapTo(widget->parentWidget(), cell);
    widget->setGeometry(place.x(), place.y(), 2 * grid.columnWidth(column), widget->height());
    widget->show();
    widget->raise();
    sfFocus(&editor);
    const QString text = grid.model()->data(grid.currentIndex(), Qt::DisplayRole).toString();
    sfSelectListFromData(&editor, vb::Variant(text));
    sfFocus(&editor);
}

}  // namespace

void sfDataGridShowCell(forms::Control* grid, const QStringList& captions,
                        const std::vector<forms::Control*>& editors) {
    auto* dataGrid = grid ? dynamic_cast<forms::DataGrid*>(grid->widget()) : nullptr;
    if (!dataGrid) return;
    vb::trap(QStringLiteral("sfDataGridShowCell "), [&]() -> QString {
        hideAll(editors);
        if (dataGrid->isVisible()) {
            dataGrid->raise();
            sfFocus(grid);
        }
        const int column = dataGrid->col();
        const QModelIndex current = dataGrid->currentIndex();
        if (column < 0 || !current.isValid() ||
            !dataGrid->viewport()->rect().intersects(dataGrid->visualRect(current))) {
            hideAll(editors);
            return QString();
        }
        // A caption without an editor gives -1. The size check covers a caption list longer than
        // the editor list, and a null entry marks a column without an editor.
        const int editor = static_cast<int>(captions.indexOf(dataGrid->column(column).caption));
        if (editor < 0 || editor >= static_cast<int>(editors.size()) || !editors[editor]) return QString();
        showOver(*dataGrid, *editors[editor], column);
        return QString();
    });
}
