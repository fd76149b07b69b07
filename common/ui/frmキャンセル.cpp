#include "common/ui/frmキャンセル.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QProgressBar>
#include <QThread>
#include <QWindow>

#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/forms/Yield.h"
#include "runtime/vb/Convert.h"

namespace {

std::function<QString(forms::Form&)>& placementRestorer() {
    static std::function<QString(forms::Form&)> restorer;
    return restorer;
}

// How long a window just shown is waited for to be mapped by the window manager, at most.
constexpr qint64 kMapWaitMs = 200;

constexpr int kWidthTwips = 7245;
constexpr int kHeightTwips = 2370;

template <class T>
T* place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(forms::twipsToPixels(left), forms::twipsToPixels(top), forms::twipsToPixels(width),
                        forms::twipsToPixels(height));
    return widget;
}

}  // namespace

frmキャンセル::frmキャンセル() {
    setName(QStringLiteral("frmキャンセル"));
    setCaption(QStringLiteral("読込"));
    Label経過 = place<forms::Label>(this, "Label経過", 240, 240, 1500, 300);
    Labelサイクル = place<forms::Label>(this, "Labelサイクル", 1900, 240, 4900, 300);
    ProgressBar = place<QProgressBar>(this, "ProgressBar", 240, 720, 6600, 360);
    Command1 = place<forms::CommandButton>(this, "Command1", 2760, 1320, 1560, 450);
    Command1->setText(QStringLiteral("キャンセル"));
    ProgressBar->setTextVisible(false);
    Command1->Click.connect([this] { キャンセルボタンクリック.raise(); });
}

void frmキャンセル::setPlacementRestorer(std::function<QString(forms::Form&)> restorer) {
    placementRestorer() = std::move(restorer);
}

void frmキャンセル::formLoad() {
    setWidth(kWidthTwips);
    setHeight(kHeightTwips);
    centreOnWorkspace();
    keepAboveFrame();
    if (placementRestorer()) {
        const QString failure = placementRestorer()(*this);
        if (!failure.isEmpty())
            forms::msgBox(failure + QStringLiteral(" | Form_Load Business.sfSetDBPathの呼び出しでエラー"),
                          forms::mb::Exclamation);
    }
    // The placement may move the window; its size stays fixed.
    setFixedSize(forms::twipsToPixels(kWidthTwips), forms::twipsToPixels(kHeightTwips));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
}

void frmキャンセル::centreOnWorkspace() {
    const QMdiArea* area = forms::mdiWorkspace();
    if (!area || !area->isVisible()) return;
    const QRect workspace(area->mapToGlobal(QPoint(0, 0)), area->size());
    QRect placed(QPoint(0, 0), QSize(forms::twipsToPixels(kWidthTwips), forms::twipsToPixels(kHeightTwips)));
    placed.moveCenter(workspace.center());
    move(placed.topLeft());
}

void frmキャンセル::keepAboveFrame() {
    const QMdiArea* area = forms::mdiWorkspace();
    QWindow* frame = area ? area->window()->windowHandle() : nullptr;
    if (!frame) return;
    // Only a dialog's transient parent reaches the window manager.
    setWindowFlag(Qt::Dialog);
    winId();
    windowHandle()->setTransientParent(frame);
}

void frmキャンセル::showPainted() {
    showForm();
    // A window manager maps a new window some time after it is shown; until then nothing can be
    // painted, and the work that follows may not let the events run again for a while.
    QElapsedTimer waited;
    waited.start();
    while (isVisible() && windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < kMapWaitMs) {
        forms::doEvents();
        QThread::msleep(1);
    }
    if (isVisible()) repaint();
}

void frmキャンセル::formActivate() {
    if (非表示_) hide();
}

void frmキャンセル::setProgressBar値(float fraction) {
    ProgressBar->setValue(vb::CLng(vb::Variant(static_cast<double>(fraction) * 100)));
    forms::doEvents();
}

void frmキャンセル::setLabel経過Caption(const QString& caption) { Label経過->setText(caption); }

void frmキャンセル::setLabelサイクルCaption(const QString& caption) { Labelサイクル->setText(caption); }

void frmキャンセル::closeEvent(QCloseEvent* event) {
    if (isLoaded() && !isUnloading()) {
        // The close box stops the work as the button does; the work closes the window itself.
        event->ignore();
        キャンセルボタンクリック.raise();
        return;
    }
    forms::Form::closeEvent(event);
}
