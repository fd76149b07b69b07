#pragma once

#include <functional>

class QPagedPaintDevice;
class QString;

namespace report {

struct Document;
struct Page;
struct PrinterSetup;

// Hands each page of an output to the function it is given, in order.
using PageWalk = std::function<void(const std::function<void(const Page&)>& page)>;

// Paints every page of the walk on a paged device (a printer or a PDF writer) whose pages start at
// the paper's edge.
void paintPages(QPagedPaintDevice& device, const PageWalk& pages);

// Writes the pages of the walk as a PDF file on the paper of `paper` (its pages are not read),
// titled as given; raises error 75 when the file cannot be written.
void writePdf(const Document& paper, const PageWalk& pages, const QString& path, const QString& title);

// Writes the pages of the walk as a print job's PDF file, laid out as the printer settings ask
// (paper, orientation, margins), titled as given; kNoPrinterText when the settings name no printer.
QString writePrintJob(const PrinterSetup& setup, const PageWalk& pages, const QString& path,
                      const QString& title);

}  // namespace report
