/*
 * Counts a widget's paint events through an event filter that lets each event pass, so the widget
 * still paints as usual.
 */
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The paints one widget receives while the counter lives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) : widget_(&widget) { widget.installEventFilter(this); }
    ~PaintCount() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }

private:
    // Turns null if the widget is destroyed first, in which case the destructor leaves the filter
    // alone.
    QPointer<QWidget> widget_;
};
