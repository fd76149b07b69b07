#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

// The first window of a run: the maker, the product name and the version on blue. After 600 ms, a
// key or a click on the blue frame it hands over (once) and closes; its timer is stopped before
// the hand-over, so a slow start-up is never handed over twice.
class frmSplash_Kaimo : public QWidget {
public:
    explicit frmSplash_Kaimo(std::function<void()> next, QWidget* parent = nullptr);

    QLabel* versionLabel() const { return m_version; }
    QWidget* frame() const { return m_frame; }
    bool handedOver() const { return m_handedOver; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handOver();

    std::function<void()> m_handOver;
    QWidget* m_frame = nullptr;
    QLabel* m_version = nullptr;
    QTimer m_timer;
    bool m_handedOver = false;
};
