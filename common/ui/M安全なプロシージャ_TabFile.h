#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace ado {
class Recordset;
}
namespace forms {
class Control;
}

// The tab-separated text output of the reports (format in common/M安全なプロシージャ_TabText.h). The
// busy pointer shows while writing. Replacements made so that values fit the file (a tab or line
// break inside a value, a character Shift-JIS lacks) go to `replacements` when it is given, the
// result being ""; without it they make the result the procedure's line with step -2.

// One line per row from the first: the fields' texts separated by tabs, a Null field written as a
// tab alone wherever it stands. "rst Is Nothing" without a recordset; the "sfMakeTabFile" line on
// an error (a recordset without rows included; the lines written stay). The recordset ends at EOF.
QString sfMakeTabFile(const std::shared_ptr<ado::Recordset>& rst, const QString& path,
                      QStringList* replacements = nullptr);

// One line per grid row from row 0, each cell's text from column 0 followed by a tab (members Rows,
// Cols, Row, Col and Text). "Grd No Row" when Rows is 0 or less; the "sfMakeTabFile_FromGR" line on
// an error. The grid's current cell ends on the last cell written.
QString sfMakeTabFile_FromGR(forms::Control* grid, const QString& path, QStringList* replacements = nullptr);
