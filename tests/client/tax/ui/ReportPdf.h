#pragma once

#include <QDir>
#include <QString>

#include "runtime/report/Report.h"
#include "support/widgets/Screenshot.h"
#include "tests/runtime/report/PdfText.h"

// The report exported as `name` into the screenshot folder and its text read back.
inline PdfText exportedPdf(report::Report& made, const QString& name) {
    const QString path = QDir(screenshot::folder()).filePath(name);
    made.exportPdf(path);
    return PdfText::read(path);
}
