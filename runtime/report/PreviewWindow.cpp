/*
 * Shows a report's pages one at a time under a bar of paging, zoom, print and close controls, in
 * an MDI sub window when there is a workspace and as a window of its own otherwise. open() builds
 * the window and present() shows it and brings it forward. showPage() copies a page out of the
 * document into shown_, and the view draws from that copy. The window shares the report until
 * releaseReport(), which closing, dismiss() and the destructor all reach; after that pageCount()
 * is 0 and paging and printing do nothing.
 */
#include "runtime/report/PreviewWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "runtime/forms/Forms.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/report/PageView.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Error.h"

namespace report {

namespace {

// Becomes null by itself when the area is destroyed, and workspace() then searches for one again.
QPointer<QMdiArea> g_workspace;

// What a closed preview let go (its pages, and the rows of a report that ends with it) goes back to
// the system, not only to the heap: a preview of thousands of pages held hundreds of megabytes.
void giveMemoryBack() {
#ifdef __GLIBC__
    // 0 asks glibc to keep no spare room at the top of the heap.
    malloc_trim(0);
#endif
}

constexpr int kZooms[] = {50, 75, 100, 150, 200};
constexpr int kDefaultZoom = 100;

QToolButton* toolButton(QWidget* parent, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    return button;
}

}  // namespace

void PreviewWindow::setWorkspace(QMdiArea* workspace) { g_workspace = workspace; }

QMdiArea* PreviewWindow::workspace() {
    if (g_workspace) return g_workspace;
    // The program's frame is the main window whose central widget is the MDI workspace.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<QMainWindow*>(widget))
            if (auto* area = qobject_cast<QMdiArea*>(frame->centralWidget())) return area;
    return nullptr;
}

// The window deletes itself when closed: through its sub window, which owns it, or by its own
// attribute when it stands alone. The pointer returned is therefore good only until then.
PreviewWindow* PreviewWindow::open(std::shared_ptr<Report> report) {
    auto* window = new PreviewWindow(std::move(report));
    if (QMdiArea* area = workspace()) {
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A report without a width and height of its own fills the workspace's visible area.
        const TwipsRect& place = window->report_->windowRect;
        if (place.width > 0 && place.height > 0)
            sub->setGeometry(forms::twipsToPixels(place.left), forms::twipsToPixels(place.top),
                             forms::twipsToPixels(place.width), forms::twipsToPixels(place.height));
        else  // placed, so that the workspace's placing of new windows beside the open ones leaves it be
            sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
    } else {
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window;
}

PreviewWindow::PreviewWindow(std::shared_ptr<Report> report) : report_(std::move(report)) {
    setWindowTitle(report_->caption);
    auto* bar = new QWidget(this);
    buildToolBar(bar);
    // Made without a parent, because setWidget below hands it to the scroll area, which then owns
    // it.
    view_ = new PageView;
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);
    resize(800, 600);
}

// Covers a window destroyed without a close event; after a close the report is already gone and
// this does nothing.
PreviewWindow::~PreviewWindow() { releaseReport(); }

void PreviewWindow::buildToolBar(QWidget* bar) {
    first_ = toolButton(bar, QStringLiteral(u"先頭"));
    previous_ = toolButton(bar, QStringLiteral(u"前"));
    pageLabel_ = new QLabel(bar);
    next_ = toolButton(bar, QStringLiteral(u"次"));
    last_ = toolButton(bar, QStringLiteral(u"最後"));
    zoomBox_ = new QComboBox(bar);
    // Each entry carries its percentage as data, so neither setZoom nor the box's handler has to
    // parse the "100%" it shows.
    for (int zoom : kZooms) zoomBox_->addItem(QStringLiteral("%1%").arg(zoom), zoom);
    zoomBox_->setCurrentIndex(zoomBox_->findData(kDefaultZoom));
    QToolButton* printButton = toolButton(bar, QStringLiteral(u"印刷"));
    QToolButton* closeButton = toolButton(bar, QStringLiteral(u"閉じる"));

    connect(first_, &QToolButton::clicked, this, [this] { firstPage(); });
    connect(previous_, &QToolButton::clicked, this, [this] { previousPage(); });
    connect(next_, &QToolButton::clicked, this, [this] { nextPage(); });
    connect(last_, &QToolButton::clicked, this, [this] { lastPage(); });
    // activated comes only from the operator's choice, so setZoom can set the box's index without
    // being called again.
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int index) { setZoom(zoomBox_->itemData(index).toInt()); });
    connect(printButton, &QToolButton::clicked, this, [this] { print(); });
    connect(closeButton, &QToolButton::clicked, this, [this] { frame()->close(); });

    auto* row = new QHBoxLayout(bar);
    for (QWidget* widget :
         {static_cast<QWidget*>(first_), static_cast<QWidget*>(previous_), static_cast<QWidget*>(pageLabel_),
          static_cast<QWidget*>(next_), static_cast<QWidget*>(last_), static_cast<QWidget*>(zoomBox_),
          static_cast<QWidget*>(printButton), static_cast<QWidget*>(closeButton)})
        row->addWidget(widget);
    row->addStretch(1);
}

// The window to show, hide, raise or close: the sub window around this widget, or the widget
// itself when it stands alone.
QWidget* PreviewWindow::frame() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub ? static_cast<QWidget*>(sub) : this;
}

int PreviewWindow::pageCount() const {
    return report_ ? static_cast<int>(report_->document().pages.size()) : 0;
}

void PreviewWindow::showDocument() {
    if (!report_) return;
    setWindowTitle(report_->caption);
    // The document may have fewer pages than before: at page_ 9 with 4 pages left, min(9, 3) shows
    // the last one. With no pages the index is -1, which showPage ignores.
    showPage(std::min(page_, pageCount() - 1));
}

void PreviewWindow::showPage(int index) {
    if (!report_ || index < 0 || index >= pageCount()) return;
    page_ = index;
    const Document& document = report_->document();
    // The store hands out pages by value and the view keeps only a pointer, so the copy has to
    // live in a member.
    shown_ = document.pages[page_];
    view_->setPage(&shown_, document.paperTwips);
    updateControls();
}

int PreviewWindow::zoom() const { return view_->zoom(); }

void PreviewWindow::setZoom(int percent) {
    view_->setZoom(percent);
    const int index = zoomBox_->findData(percent);
    // A percentage that is not in the list still applies to the view; the box then keeps its
    // former entry.
    if (index >= 0) zoomBox_->setCurrentIndex(index);
}

void PreviewWindow::updateControls() {
    const int count = pageCount();
    pageLabel_->setText(QStringLiteral("%1 / %2").arg(page_ + 1).arg(count));
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < count);
    last_->setEnabled(page_ + 1 < count);
}

void PreviewWindow::present() {
    QWidget* window = frame();
    // Noted before anything is shown, since showing changes the active window. The preview's own
    // top-level window, such as the program's frame around it, is not taken as the asker;
    // closeEvent brings the asker back to the front.
    if (QWidget* active = QApplication::activeWindow(); active && active != this->window()) asker_ = active;
    window->show();
    show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    // The workspace gives its activation back to the window holding its focus when it is activated
    // again; the preview takes the focus so that it is that window.
    scroll_->setFocus();
    window->raise();
    window->activateWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) forms::bringForwardWhenDone(sub);
}

void PreviewWindow::conceal() { frame()->hide(); }

void PreviewWindow::dismiss() {
    // Released first, so the release in closeEvent finds no report and returns at once.
    releaseReport();
    frame()->close();
}

void PreviewWindow::print() {
    if (!report_) return;
    QString failure;
    try {
        failure = report_->printReport();
    } catch (...) {
        // A raised error and a failure text returned by the report end in the same message box, so
        // no exception leaves the button's handler.
        failure = vb::currentError().description();
    }
    if (!failure.isEmpty()) forms::msgBox(failure, forms::mb::Exclamation);
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
    releaseReport();
    event->accept();
    // The asker may have been hidden while the preview was open; it is then left hidden.
    if (asker_ && asker_->isVisible()) {
        asker_->raise();
        asker_->activateWindow();
    }
}

void PreviewWindow::releaseReport() {
    // Makes a second call harmless, as when closing is followed by destruction.
    if (!report_) return;
    {
        // The report may end with the last reference, which this window can hold.
        std::shared_ptr<Report> report = std::move(report_);
        // The view points at shown_, so it lets go of the page before shown_ is emptied. report_
        // is already null here, so a call back into this window from previewClosed() finds no
        // report.
        view_->setPage(nullptr, {});
        shown_ = Page{};
        report->previewClosed();
    }
    // Outside the block, so that a report whose last reference was the local one is destroyed
    // before the heap is trimmed.
    giveMemoryBack();
}

}  // namespace report
