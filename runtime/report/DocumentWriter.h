#pragma once

class QPagedPaintDevice;
class QString;

namespace report {

struct Document;

// Paints every page of a document on a paged device (a printer or a PDF writer) whose pages start
// at the paper's edge.
void paintDocument(QPagedPaintDevice& device, const Document& document);

// Writes the document as a PDF file on its own paper, titled as given; raises error 75 when the file
// cannot be written.
void writePdf(const Document& document, const QString& path, const QString& title);

}  // namespace report
