#include "runtime/forms/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "runtime/forms/Control.h"
#include "runtime/forms/Forms.h"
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
}

QWidget* Form::frameWidget() const {
    if (subWindow_) return subWindow_;
    return const_cast<Form*>(this);
}

int Form::left() const { return pixelsToTwips(frameWidget()->x()); }
int Form::top() const { return pixelsToTwips(frameWidget()->y()); }
int Form::width() const { return pixelsToTwips(frameWidget()->QWidget::width()); }
int Form::height() const { return pixelsToTwips(frameWidget()->QWidget::height()); }

void Form::setLeft(int twips) { frameWidget()->move(twipsToPixels(twips), frameWidget()->y()); }
void Form::setTop(int twips) { frameWidget()->move(frameWidget()->x(), twipsToPixels(twips)); }
void Form::setWidth(int twips) {
    frameWidget()->resize(twipsToPixels(twips), frameWidget()->QWidget::height());
}
void Form::setHeight(int twips) {
    frameWidget()->resize(frameWidget()->QWidget::width(), twipsToPixels(twips));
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
            subWindow_ = area->addSubWindow(this);
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
                if (window && window == subWindow_) formActivate();
            });
        }
        show();
        subWindow_->show();
        area->setActiveSubWindow(subWindow_);
        return;
    }
    show();
    raise();
    activateWindow();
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
    detail::removeLoadedForm(this);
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
    if (loaded_) formResize();
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !subWindow_ && loaded_) formActivate();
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
