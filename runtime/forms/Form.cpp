#include "runtime/forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "runtime/forms/Control.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/FreedMemory.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/ScreenFonts.h"
#include "runtime/forms/Twips.h"
#include "runtime/forms/Yield.h"

namespace forms {

namespace {

void collectControls(const QObject* parent, std::vector<Control*>& found) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) continue;
        Control* control = controlOf(widget);
        if (control) found.push_back(control);
        if (!control || control->isContainer()) collectControls(widget, found);
    }
}

// A workspace window repaints its title bar and frame whenever the focus moves to one of its widgets,
// active or not: two repaints of the frame for a command that puts the focus on its button and back
// on a field. The window's own handling runs only where it changes something: the window is not
// the active one yet, or the focus is on the window itself, which hands it to its widget.
void repaintFrameOnActivationOnly(QMdiSubWindow* window) {
    const QMetaObject* meta = window->metaObject();
    const QMetaMethod handler = meta->method(meta->indexOfSlot("_q_processFocusChanged(QWidget*,QWidget*)"));
    // A window whose handling is not found where it is expected keeps it as it is.
    if (!handler.isValid() ||
        !QObject::disconnect(qApp, QMetaMethod::fromSignal(&QApplication::focusChanged), window, handler))
        return;
    QObject::connect(
        qApp, &QApplication::focusChanged, window, [window, handler](QWidget* old, QWidget* now) {
            if (!now || (now != window && !window->isAncestorOf(now))) return;
            const bool active = window->mdiArea() && window->mdiArea()->activeSubWindow() == window &&
                                window->windowState().testFlag(Qt::WindowActive);
            if (active && now != window) return;
            handler.invoke(window, Qt::DirectConnection, Q_ARG(QWidget*, old), Q_ARG(QWidget*, now));
        });
}

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent) {
    if (parent) setWindowFlags(windowFlags() | Qt::Window);
    setAutoFillBackground(true);
    setBackColor(backColor_);
    // The screens are designed in this font; their captions fit the places the designs give them.
    setFormFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
}

Form::~Form() {
    if (loaded_) detail::removeLoadedForm(this);
    if (keyPreview_ && qApp) qApp->removeEventFilter(this);
    // What the screen held (its rows and records among it) is handed back once it is gone.
    giveFreedMemoryBack();
}

QWidget* Form::frameWidget() const {
    if (subWindow_) return subWindow_;
    return const_cast<Form*>(this);
}

int Form::left() const { return pixelsToTwips(frameWidget()->x()); }
int Form::top() const { return pixelsToTwips(frameWidget()->y()); }
int Form::widthTwips() const { return pixelsToTwips(frameWidget()->QWidget::width()); }
int Form::heightTwips() const { return pixelsToTwips(frameWidget()->QWidget::height()); }

// A maximized or minimized window has the place its state gives it: a form that sets its size or
// place again (in its Resize, to keep a fixed size) leaves it there. Given a size of its own, a
// maximized window would stay marked maximized at that size, and the windows behind it would show
// through the rest of the workspace.
bool Form::placedByItsState() const {
    const QWidget* frame = frameWidget();
    return frame->isMaximized() || frame->isMinimized();
}

void Form::setLeft(int twips) {
    if (!placedByItsState()) frameWidget()->move(twipsToPixels(twips), frameWidget()->y());
}
void Form::setTop(int twips) {
    if (!placedByItsState()) frameWidget()->move(frameWidget()->x(), twipsToPixels(twips));
}
void Form::setWidth(int twips) {
    if (!placedByItsState()) frameWidget()->resize(twipsToPixels(twips), frameWidget()->QWidget::height());
}
void Form::setHeight(int twips) {
    if (!placedByItsState()) frameWidget()->resize(frameWidget()->QWidget::width(), twipsToPixels(twips));
}

void Form::setBackColor(uint32_t ole) {
    backColor_ = ole;
    QPalette p = palette();
    p.setColor(QPalette::Window, oleToQColor(ole));
    setPalette(p);
    tellControls(QStringLiteral("BackColor"));
}

void Form::setForeColor(uint32_t ole) {
    foreColor_ = ole;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, oleToQColor(ole));
    setPalette(p);
    tellControls(QStringLiteral("ForeColor"));
}

void Form::setFormFont(const QFont& font) {
    // A design face must resolve to its stand-in from the first use on: Qt keeps what it resolved.
    installFaceSubstitutes();
    setFont(font);
    tellControls(QStringLiteral("Font"));
}

void Form::tellControls(const QString& ambient) {
    for (Control* control : controls()) control->ambientChanged(ambient);
}

void Form::setKeyPreview(bool on) {
    if (on == keyPreview_ || !qApp) return;
    keyPreview_ = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !loaded_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !(widget == this || isAncestorOf(widget))) return false;
    // A key goes to the focus widget first and then, unhandled, up to its parents: preview it at
    // its first receiver only.
    QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : widget->window();
    if (widget != receiver) return false;
    const KeyOutcome outcome = translateKeyPress(
        *static_cast<QKeyEvent*>(event), {[this](int16_t& code, int16_t& shift) { formKeyDown(code, shift); },
                                          [this](int16_t& ascii) { formKeyPress(ascii); }});
    return outcome.swallowed;
}

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    detail::addLoadedForm(this);
    formLoad();
}

void Form::showForm() {
    load();
    if (!loaded_) return;  // formLoad unloaded it again
    QMdiArea* area = mdiWorkspace();
    if (mdiChild_ && area) {
        if (!subWindow_) {
            designedSize_ = designedSize();
            // The window has its size before the workspace takes it: a workspace that shows its
            // windows maximized maximizes it as it takes it, and restores it to that size.
            subWindow_ = new QMdiSubWindow(nullptr, subWindowFlags_);
            repaintFrameOnActivationOnly(subWindow_);
            subWindow_->setAttribute(Qt::WA_DeleteOnClose);  // as the workspace makes its own
            subWindow_->setWidget(this);
            subWindow_->resize(designedSize_);
            // The workspace raises the window it deactivates before it raises the one it
            // activates, and a raise repaints the raised window whole: the new window waits under the
            // active one, whose raise then changes nothing, until its own activation raises it.
            QMdiSubWindow* front = area->activeSubWindow();
            area->addSubWindow(subWindow_);
            if (front) subWindow_->stackUnder(front);
            connect(area, &QMdiArea::subWindowActivated, this,
                    [this](QMdiSubWindow* window) { subWindowActivated(window); });
            // A window opened maximized was never placed: restored, it is placed as it would have
            // been opened, inside the part of the workspace in view. One its user maximized goes
            // back where it was.
            connect(
                subWindow_, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates was, Qt::WindowStates now) {
                    if ((was & Qt::WindowMaximized) && !(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
                        placeWhenRestored();
                });
        } else if (!area->subWindowList().contains(subWindow_)) {
            area->addSubWindow(subWindow_);  // closed by an earlier unload: the workspace let it go
        }
        {
            showing_ = true;
            const auto shown = qScopeGuard([this] { showing_ = false; });
            show();
            subWindow_->show();
        }
        // Showing the window activates it. The form's activation runs once the whole window is
        // shown: run in the middle of the show, the events it processes painted the window before
        // its frame and form had been shown, and these painted it a second time.
        if (area->activeSubWindow() == subWindow_) activateOnce();
        // A screen with nothing to show unloads itself at its first activation: the workspace has
        // let its window go, and the show ends here.
        if (!loaded_) return;
        placeWithin(placementArea(), designedSize_);
        area->setActiveSubWindow(subWindow_);
        if (!loaded_) return;
        // A form shown from a window of its own (a slip opened from a ledger) is there to be seen
        // and typed into: the workspace's window comes to the front with it.
        QWidget* frame = area->window();
        frame->raise();
        frame->activateWindow();
        // The workspace reports an activation only when it changes, and a window manager may hold it
        // back while the frame itself is not active: the form shown active is activated here.
        activateOnce();
        bringForwardWhenDone(subWindow_);
        return;
    }
    // A window of its own opened from the program's screens (a search or a picker) opens inside the
    // workspace too, not over the frame's title bar and menu.
    if (area && area->window() != this) placeWithin(placementArea(), QWidget::size());
    show();
    raise();
    activateWindow();
}

void Form::restorePlacement(int top, int left, int height, int width) {
    const QSize designed = subWindow_ ? designedSize_ : designedSize();
    keptPlacement_ =
        QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    if (mdiChild_ && !subWindow_) return;  // taken when the form is shown in the workspace
    placeWithin(placementArea(), designed);
}

// The outer size the form gave itself (its Width and Height), grown to hold its controls inside the
// sub-window's frame: a menu bar above the controls, or a title bar taller than the one the form was
// drawn for, must not cut the bottom ones. A form that set no size takes its controls' extent.
QSize Form::designedSize() const {
    const bool sized = testAttribute(Qt::WA_Resized);
    QRect extent;
    int bars = 0;  // the bottom bars stand below the other controls, whatever their own place
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A control parked beyond the form's edges is not meant to be seen.
        if (child->isWindow() || child->isHidden() || (sized && !rect().contains(child->pos()))) continue;
        if (std::find(bottomBars_.begin(), bottomBars_.end(), child) != bottomBars_.end())
            bars += child->height();
        else
            extent |= child->geometry();
    }
    constexpr int kMargin = 8;
    const QStyle* style = this->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize around(extent.right() + kMargin + 2 * border,
                       extent.bottom() + kMargin + bars + title + 2 * border);
    return sized ? size().expandedTo(around) : around;
}

void Form::alignBottom(QWidget* control) {
    bottomBars_.emplace_back(control);
    placeBottomBars();
}

void Form::placeBottomBars() {
    for (QWidget* bar : bottomBars_)
        if (bar) bar->setGeometry(0, QWidget::height() - bar->height(), QWidget::width(), bar->height());
}

// Where the form's window must lie: the part of the workspace the screen shows (a frame larger than
// its screen, or moved partly off it, hides the rest), in the workspace's coordinates for an MDI child
// and in the screen's for a window of its own; the screen where there is no workspace to open over.
QRect Form::placementArea() const {
    if (subWindow_ && subWindow_->mdiArea()) {
        const QWidget* viewport = subWindow_->mdiArea()->viewport();
        const QRect whole(QPoint(0, 0), viewport->size());
        const QScreen* screen = viewport->screen();
        if (!screen) return whole;
        const QRect available = screen->availableGeometry();
        const QRect shown = whole & QRect(viewport->mapFromGlobal(available.topLeft()), available.size());
        return shown.isEmpty() ? whole : shown;
    }
    const QScreen* screen = frameWidget()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QMdiArea* area = mdiWorkspace();
    if (!area || area->window() == this || !area->isVisible()) return available;
    const QWidget* viewport = area->viewport();
    const QRect workspace(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    const QRect shown = available.isEmpty() ? workspace : workspace & available;
    return shown.isEmpty() ? available : shown;
}

// A kept placement is taken when it is sane for the area as it is now: its top left inside and at
// least the designed size (else only its place). The window then lies inside the area: wholly when
// it fits, else from its top left, the rest reached by scrolling the workspace.
void Form::placeWithin(const QRect& area, QSize designed) {
    QWidget* frame = frameWidget();
    // A window the workspace opens maximized (the active one was) fills the workspace: given its
    // own size it would stay marked maximized at that size, the rest of the workspace unpainted.
    if (frame->isMaximized()) {
        placeOnRestore_ = true;
        return;
    }
    placeOnRestore_ = false;
    QRect placed(frame->pos(), designed);
    if (keptPlacement_ && area.contains(keptPlacement_->topLeft())) {
        placed.moveTopLeft(keptPlacement_->topLeft());
        // A size kept from a bigger screen is cut to the area, never below the designed size.
        if (keptPlacement_->width() >= designed.width() && keptPlacement_->height() >= designed.height())
            placed.setSize(keptPlacement_->size().boundedTo(area.size()).expandedTo(designed));
    }
    // The form's own Resize may keep a size of its own (a result window holds its width): the
    // place is found for the size the window has once resized.
    frame->resize(placed.size());
    placed.setSize(frame->size());
    if (!area.isEmpty()) {
        placed.moveLeft(
            std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())));
        placed.moveTop(
            std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
    }
    frame->move(placed.topLeft());
}

// The sub-window tells its new state before it takes back its earlier geometry: the place is found
// once it has.
void Form::placeWhenRestored() {
    if (!placeOnRestore_) return;
    QTimer::singleShot(0, subWindow_, [this] {
        if (subWindow_ && !placedByItsState()) placeWithin(placementArea(), subWindow_->size());
    });
}

void Form::subWindowActivated(QMdiSubWindow* window) {
    // No window at all means the frame lost the activation to another program: its children keep
    // their state, as they do in any desktop program.
    if (!window) return;
    if (window == subWindow_) {
        if (!showing_) activateOnce();
    } else {
        active_ = false;
    }
}

void Form::activateOnce() {
    if (active_ || !loaded_) return;
    active_ = true;
    formActivate();
}

bool Form::unload(int16_t mode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    if (isYielding()) {
        if (!unloadPending_) {
            unloadPending_ = true;
            QPointer<Form> self(this);
            runWhenSettled([self, mode] {
                if (!self) return;
                self->unloadPending_ = false;
                self->unload(mode);
            });
        }
        return false;
    }
    unloading_ = true;
    int16_t cancel = 0;
    queryUnload(cancel, mode);
    if (cancel == 0) formUnload(cancel);
    if (cancel != 0) {
        unloading_ = false;
        return false;
    }
    finishUnload();
    return true;
}

void Form::finishUnload() {
    loaded_ = false;
    active_ = false;
    detail::removeLoadedForm(this);
    if (subWindow_ && destroyOnUnload_) {
        leaveWorkspace();
        return;
    }
    if (subWindow_) {
        subWindow_->close();
    } else {
        close();
    }
    hide();
    unloading_ = false;
    if (destroyOnUnload_) {
        if (subWindow_) {
            subWindow_->deleteLater();
        } else {
            deleteLater();
        }
    }
}

// The form leaves its sub-window before the sub-window closes: Qt rewrites the frame's title (with
// the same text) at the close, the hiding and the deletion of a sub-window that holds a widget, and
// the window manager draws the frame's title bar again at each. The form goes after the workspace
// has repainted what its window uncovered: Qt posts that repaint at a low priority, so a deletion
// posted by deleteLater would come first, and a large screen's rows and controls take milliseconds
// to delete.
void Form::leaveWorkspace() {
    QMdiSubWindow* window = subWindow_;
    window->setWidget(nullptr);
    window->close();
    hide();
    unloading_ = false;
    window->deleteLater();
    QCoreApplication::postEvent(this, new QDeferredDeleteEvent, Qt::LowEventPriority - 1);
}

void Form::closeEvent(QCloseEvent* event) {
    if (unloading_ || !loaded_) {
        event->accept();
        return;
    }
    if (unload(unloadmode::ControlMenu)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBottomBars();
    if (loaded_) formResize();
}

bool Form::isTabStop(const QWidget* widget) const {
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
           widget->isEnabled() && widget->isVisibleTo(this) && isAncestorOf(widget);
}

// The focus chain runs through the whole window; the form's own tab stops are those of its part of
// it. A stand-in (a container with a focus proxy) is no tab stop of its own: its proxy is one.
bool Form::focusNextPrevChild(bool next) {
    QWidget* current = QApplication::focusWidget();
    if (!current || !isAncestorOf(current)) return QWidget::focusNextPrevChild(next);
    for (QWidget* w = current;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == current) return false;
        if (!isTabStop(w)) continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

bool Form::event(QEvent* event) {
    if (!subWindow_) {
        if (event->type() == QEvent::WindowActivate) activateOnce();
        if (event->type() == QEvent::WindowDeactivate) active_ = false;
    }
    return QWidget::event(event);
}

std::vector<Control*> Form::controls() const {
    std::vector<Control*> found;
    collectControls(this, found);
    std::stable_sort(found.begin(), found.end(), [](const Control* a, const Control* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return found;
}

Control* Form::control(const QString& name, int16_t index) const {
    for (Control* c : controls()) {
        if (c->name().compare(name, Qt::CaseInsensitive) != 0) continue;
        if (index < 0 || c->index() == index) return c;
    }
    return nullptr;
}

std::vector<Control*> Form::controlArray(const QString& name) const {
    std::vector<Control*> members;
    for (Control* c : controls())
        if (c->index() >= 0 && c->name().compare(name, Qt::CaseInsensitive) == 0) members.push_back(c);
    std::stable_sort(members.begin(), members.end(),
                     [](const Control* a, const Control* b) { return a->index() < b->index(); });
    return members;
}

void Form::applyTabOrder() {
    std::vector<Control*> ordered = controls();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex() < b->tabIndex(); });
    for (size_t i = 1; i < ordered.size(); ++i) setTabOrder(ordered[i - 1]->widget(), ordered[i]->widget());
}

}  // namespace forms
