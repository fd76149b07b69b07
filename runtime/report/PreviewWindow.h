#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "runtime/report/Page.h"

class QComboBox;
class QLabel;
class QMdiArea;
class QScrollArea;
class QToolButton;

namespace report {

class PageView;
class Report;

// The preview of a report: one page at a time, paging, zoom and printing. It is not modal, lives in
// the program's MDI workspace when there is one, and keeps its report alive while it is open;
// closing it ends the report (its Terminate).
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // The MDI workspace the previews open in: the one set, else the workspace of the program's main
    // window; without either a preview is a window of its own.
    static void setWorkspace(QMdiArea* workspace);
    static QMdiArea* workspace();
    static PreviewWindow* open(std::shared_ptr<Report> report);

    ~PreviewWindow() override;

    // Takes the report's current pages, keeping the page shown when it still exists.
    void showDocument();
    void present();
    void conceal();
    // Lets the report go and closes the window (deleted with the next events).
    void dismiss();

    // The report shown; nullptr once the window has let it go.
    Report* report() const { return report_.get(); }
    int currentPage() const { return page_; }
    int pageCount() const;
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(pageCount() - 1); }
    int zoom() const;
    void setZoom(int percent);
    // Prints on the document's printer; a refusal or failure is told in a message box.
    void print();

    QToolButton* nextButton() const { return next_; }
    QToolButton* previousButton() const { return previous_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit PreviewWindow(std::shared_ptr<Report> report);
    QWidget* frame();
    void buildToolBar(QWidget* bar);
    void updateControls();
    void releaseReport();

    std::shared_ptr<Report> report_;
    int page_ = 0;
    // The page shown, read from the report's pages.
    Page shown_;
    PageView* view_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    QComboBox* zoomBox_;
    QToolButton* first_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* last_;
    // The window of its own the preview was asked for from (a ledger's), active again when the
    // preview closes: showing the preview in the workspace raised the main window over it.
    QPointer<QWidget> asker_;
};

}  // namespace report
