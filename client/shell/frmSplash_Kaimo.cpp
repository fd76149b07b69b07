/*
 * Puts up a small frameless window for 600 ms and then runs the callback its creator passed in.
 * The timer, a key press and a mouse release over the inner frame all end in handOver, where one
 * flag lets the callback run a single time.
 */
#include "client/shell/frmSplash_Kaimo.h"

#include <QEvent>
#include <QLabel>

#include "client/context/ui/TwipsLayout.h"
#include "client/shell/ProgramVersion.h"

namespace {

constexpr int kDelayMs = 600;

QLabel* label(QWidget* parent, const QString& text, double points, Qt::Alignment alignment, int left, int top,
              int width, int height) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSizeF(points);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(alignment);
    l->setStyleSheet(QStringLiteral("color: white;"));
    placeTwips(l, left, top, width, height);
    return l;
}

}  // namespace

frmSplash_Kaimo::frmSplash_Kaimo(std::function<void()> next, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), handOver_(std::move(next)) {
    setObjectName(QStringLiteral("frmSplash_Kaimo"));
    // Sizes are in twips: at 15 to the pixel, 7380 by 4245 comes to 492 by 283 pixels.
    setFixedSize(forms::twipsToPixels(QRectF(0, 0, 7380, 4245)).size());
    setStyleSheet(QStringLiteral("frmSplash_Kaimo { background: #000080; }"));
    setAutoFillBackground(true);
    QPalette outer = palette();
    outer.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(outer);
    frame_ = new QWidget(this);
    frame_->setAutoFillBackground(true);
    QPalette inner = frame_->palette();
    inner.setColor(QPalette::Window, QColor(0x00, 0x00, 0xFF));
    frame_->setPalette(inner);
    placeTwips(frame_, 150, 120, 7080, 3990);
    // The frame is a child widget that covers most of the window, so its mouse events reach this
    // class only through the filter.
    frame_->installEventFilter(this);
    label(frame_, program_version::kCompanyName, 18, Qt::AlignLeft, 1050, 840, 5000, 500);
    label(frame_, program_version::kProductName, 24, Qt::AlignHCenter, 1000, 1560, 5000, 660);
    version_ = label(frame_, program_version::versionText(), 12, Qt::AlignRight, 3000, 2580, 3600, 400);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { handOver(); });
    timer_.start(kDelayMs);
}

void frmSplash_Kaimo::keyPressEvent(QKeyEvent* event) { handOver(); }

bool frmSplash_Kaimo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_ && event->type() == QEvent::MouseButtonRelease) handOver();
    return QWidget::eventFilter(watched, event);
}

void frmSplash_Kaimo::handOver() {
    timer_.stop();
    if (handedOver_) return;
    // Set before the callback runs: if the callback processes events, a further key or click then
    // returns at the test above.
    handedOver_ = true;
    if (handOver_) handOver_();
    close();
}
