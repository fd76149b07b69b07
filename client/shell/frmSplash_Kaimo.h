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

    QLabel* versionLabel() const { return version_; }
    QWidget* frame() const { return frame_; }
    bool handedOver() const { return handedOver_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handOver();

    std::function<void()> handOver_;
    QWidget* frame_ = nullptr;
    QLabel* version_ = nullptr;
    QTimer timer_;
    bool handedOver_ = false;
};
