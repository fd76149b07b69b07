#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <vector>

#include "runtime/report/DocumentWriter.h"
#include "runtime/report/Group.h"
#include "runtime/report/Page.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/report/ReportFont.h"
#include "runtime/report/RowSource.h"
#include "runtime/report/Section.h"
#include "runtime/report/TwipsRect.h"

namespace ado {
class Recordset;
}

namespace report {

class PreviewWindow;

// The error of a refresh whose layout (its width and the left and right margins) is wider than the
// paper of its printer setup.
inline constexpr int kReportWiderThanPaper = 8542;

// A banded report: its layout (report and page header and footer, nested groups, detail), its data
// source, the printer of its document, and its outputs (preview window, printer, PDF). Layouts are
// classes derived from it that build their bands in the constructor; create them with make_shared,
// since an open preview keeps its report alive.
class Report : public std::enable_shared_from_this<Report> {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // ---- Layout, in page order. Groups nest in the order they are added. The report header prints
    // first on the first page, above the page header; a break after it leaves that page to it.
    Section& addReportHeader(const QString& name, int height);
    Section& addPageHeader(const QString& name, int height);
    Group& addGroup(const QString& headerName, int headerHeight, const QString& footerName, int footerHeight,
                    const QString& dataMember = {});
    // dataMember: the chapter column of the innermost group's rows that holds the detail rows (in a
    // report without groups, only another name of the data source's rows).
    Section& addDetail(const QString& name, int height, const QString& dataMember = {});
    Section& addPageFooter(const QString& name, int height);
    Section& addReportFooter(const QString& name, int height);

    // The band of that name (without regard to case); error 9 when there is none.
    Section& section(const QString& name);
    Section* reportHeader() const { return reportHeader_; }
    Section* pageHeader() const { return pageHeader_; }
    Section* detail() const { return detail_; }
    QString detailDataMember() const { return detailDataMember_; }
    // Binds the detail to another chapter column of the innermost group's rows.
    void setDetailDataMember(const QString& dataMember) { detailDataMember_ = dataMember; }
    Section* pageFooter() const { return pageFooter_; }
    Section* reportFooter() const { return reportFooter_; }
    const std::deque<Group>& groups() const { return groups_; }

    // The preview window's title, and its place and size in the workspace (none: it fills it).
    QString caption;
    TwipsRect windowRect;
    // The layout's width in twips (the report's content from the left margin).
    int width = 0;
    // The font of every control that names none.
    ReportFont font;
    int topMargin = 1440;
    int leftMargin = 1440;
    int bottomMargin = 1440;
    int rightMargin = 1440;

    // ---- Data
    void setDataSource(std::shared_ptr<const RowSource> source);
    // The rows the recordset shows, read now (RecordsetRows); the chapter columns give the groups'
    // and the detail's rows.
    void setDataSource(ado::Recordset& recordset);
    const std::shared_ptr<const RowSource>& dataSource() const { return source_; }

    // ---- The document's printer: name, paper, orientation and bin of every print job and the paper
    // the pages are laid out on. Without a setup of its own the report takes the program's current
    // printer (CurrentPrinter.h) each time it is laid out.
    void setPrinterSetup(const PrinterSetup& setup);
    const PrinterSetup& printerSetup() const { return printer_; }

    // ---- Output
    // Lays the pages out again from the data source; binding errors (a column no level has, a chapter
    // that is missing) and a layout wider than the paper (kReportWiderThanPaper) are raised here as
    // run-time errors. A layout that runs past a second shows the program's progress and cancel
    // window (LayoutProgress.h); cancelled, it leaves no pages, and the show() or printReport() that
    // follows does nothing.
    void refresh();
    bool cancelled() const { return cancelled_; }
    // The pages of the last refresh (refreshing first when there has been none).
    const Document& document();
    int pageCount() { return static_cast<int>(document().pages.size()); }

    // Shows the pages in a preview window that is not modal (in the program's MDI workspace when it
    // has one); a report already shown shows its new pages in the same window. Closing the window lets
    // its pages go: they are laid out again when they are asked for.
    void show();
    // Hides the preview window, which keeps the report for its next show.
    void hide();
    // Closes the preview window as the operator does (Terminate included): the window lets its
    // pages and its hold of the report go at once. For a screen that ends while its preview is open.
    void closePreview();
    PreviewWindow* previewWindow() const { return preview_; }

    // The two outputs below write the pages of the last refresh, or, when the pages have not been laid
    // out since the data source or printer was set and the rows are read forward
    // (RowSource::readsForward), lay the pages out as they write them, keeping none; a layout wider
    // than the paper is then refused before any page.
    //
    // Prints every page on the document's printer, without a dialog. The program's PDF output
    // (PdfOutput.h) writes them to the PDF file the operator chooses (nothing when the choice is
    // cancelled); a printer the system does not have is replaced by it, after a notice. A job the
    // print service refuses is said, with the offer of the PDF output; a job a paused printer holds is
    // said to wait. Returns
    // kNoPrinterText when the document has no printer; raises error 75 when the file cannot be written.
    QString printReport();
    // Writes every page to a PDF file on the document's paper, titled with the caption; raises error 75
    // when it cannot.
    void exportPdf(const QString& path);

protected:
    // Raised once, when the operator closes the preview window: the report's end as screens see it.
    virtual void Terminate() {}

private:
    friend class PreviewWindow;
    Section& addSection(SectionKind kind, const QString& name, int height);
    // The paper of the output and its pages (see the outputs).
    PageWalk outputPages(Document& paper);
    QString printPdf(const Document& paper, const PageWalk& pages);
    QString printOnPrinter(const PageWalk& pages);
    void previewClosed();

    std::vector<std::unique_ptr<Section>> sections_;
    std::deque<Group> groups_;
    Section* reportHeader_ = nullptr;
    Section* pageHeader_ = nullptr;
    Section* detail_ = nullptr;
    QString detailDataMember_;
    Section* pageFooter_ = nullptr;
    Section* reportFooter_ = nullptr;

    std::shared_ptr<const RowSource> source_;
    PrinterSetup printer_;
    bool printerGiven_ = false;
    Document document_;
    bool laidOut_ = false;
    bool cancelled_ = false;  // the last layout was stopped by the operator
    PreviewWindow* preview_ = nullptr;
    bool terminated_ = false;
};

}  // namespace report
