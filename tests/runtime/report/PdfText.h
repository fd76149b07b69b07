#pragma once

#include <QString>
#include <QStringList>

// What poppler reads back from a PDF file, taken as it stands: no character is folded or normalised,
// so a text map that names the wrong character shows. A file that either tool cannot read whole, or
// whose page count the two tools do not agree on, reads as no pages at all.
struct PdfText {
    int pageCount = 0;
    QString pageSize;
    QString title;
    // Each page's text as pdftotext -layout gives it: one for each of the pageCount pages.
    QStringList rawPages;
    // The same without blanks (any white space, the ideographic blank included).
    QStringList pages;

    static PdfText read(const QString& path);
    static QString withoutBlanks(const QString& text);
};
