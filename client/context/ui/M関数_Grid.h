#pragma once

#include <QStringList>
#include <vector>

namespace forms {
class Control;
}

// Places an editing control over the grid's current cell. editors[i] edits the column captioned
// captions[i]: it moves to the cell (twice the column's width, its own height), shows in front with
// the focus, and chooses the list entry whose item data equals the cell's text. The other editors
// hide, and all of them when the current cell is out of view. A grid that is no data grid, a column
// without an editor, or anything that fails leaves it there without a word.
void sfDataGridShowCell(forms::Control* grid, const QStringList& captions,
                        const std::vector<forms::Control*>& editors);
