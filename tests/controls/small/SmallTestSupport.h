#pragma once

#include <QApplication>
#include <QTest>

// One application object per test process; widget tests run offscreen. It is never destroyed:
// tearing it down among the static destructors at exit crashes inside the input-device registry.
inline QApplication& smallTestApp() {
    static int argc = 1;
    static char name[] = "test_small_controls";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A double click as a mouse delivers it: press, release, double-click press, release. (QTest's own
// double click sends the double-click event alone.)
inline void doubleClick(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}
