#include "runtime/report/PageGeometry.h"

#include <QtMath>

#include "runtime/report/PrinterSetup.h"
#include "runtime/report/Units.h"

namespace report {

QSize paperTwips(const PrinterSetup& setup) {
    // From the paper's own definition: its size in points is rounded to whole points.
    const QPageSize paper = pageSizeOfCode(setup.サイズ);
    const bool inches = paper.definitionUnits() == QPageSize::Inch;
    const QSizeF size = inches ? paper.definitionSize() * kTwipsPerInch
                               : paper.size(QPageSize::Millimeter) * (kTwipsPerInch / 25.4);
    const QSize twips(qRound(size.width()), qRound(size.height()));
    return orientationOfCode(setup.印刷の向き) == QPageLayout::Landscape ? twips.transposed() : twips;
}

}  // namespace report
