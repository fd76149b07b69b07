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
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_handOver(std::move(next)) {
    setObjectName(QStringLiteral("frmSplash_Kaimo"));
    setFixedSize(forms::twipsToPixels(QRectF(0, 0, 7380, 4245)).size());
    setStyleSheet(QStringLiteral("frmSplash_Kaimo { background: #000080; }"));
    setAutoFillBackground(true);
    QPalette outer = palette();
    outer.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(outer);
    m_frame = new QWidget(this);
    m_frame->setAutoFillBackground(true);
    QPalette inner = m_frame->palette();
    inner.setColor(QPalette::Window, QColor(0x00, 0x00, 0xFF));
    m_frame->setPalette(inner);
    placeTwips(m_frame, 150, 120, 7080, 3990);
    m_frame->installEventFilter(this);
    label(m_frame, program_version::kCompanyName, 18, Qt::AlignLeft, 1050, 840, 5000, 500);
    label(m_frame, program_version::kProductName, 24, Qt::AlignHCenter, 1000, 1560, 5000, 660);
    m_version = label(m_frame, program_version::versionText(), 12, Qt::AlignRight, 3000, 2580, 3600, 400);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { handOver(); });
    m_timer.start(kDelayMs);
}

void frmSplash_Kaimo::keyPressEvent(QKeyEvent* event) { handOver(); }

bool frmSplash_Kaimo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame && event->type() == QEvent::MouseButtonRelease) handOver();
    return QWidget::eventFilter(watched, event);
}

void frmSplash_Kaimo::handOver() {
    m_timer.stop();
    if (m_handedOver) return;
    m_handedOver = true;
    if (m_handOver) m_handOver();
    close();
}
