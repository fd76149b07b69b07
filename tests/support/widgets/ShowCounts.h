#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

// The times windows of one kind were shown and hidden while the counter lives.
template <class Window>
class ShowCounts : public QObject {
public:
    ShowCounts() { qApp->installEventFilter(this); }
    ~ShowCounts() override { qApp->removeEventFilter(this); }
    ShowCounts(const ShowCounts&) = delete;
    ShowCounts& operator=(const ShowCounts&) = delete;
    int shown = 0, hidden = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!dynamic_cast<Window*>(watched)) return false;
        if (event->type() == QEvent::Show) ++shown;
        if (event->type() == QEvent::Hide) ++hidden;
        return false;
    }
};
