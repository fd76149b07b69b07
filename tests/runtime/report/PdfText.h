#pragma once

#include <QString>
#include <QStringList>

// What poppler reads back from a PDF file.
struct PdfText {
    int pageCount = 0;
    QString pageSize;
    // Each page's text, compared without blanks and with look-alike characters folded (the PDF's text
    // map names some kanji by their radical look-alikes).
    QStringList pages;

    static PdfText read(const QString& path);
    static QString fold(const QString& text);
};
