#pragma once

#include <QApplication>
#include <QTest>

#include "tests/support/widgets/TestApp.h"

// A double click as a mouse delivers it: press, release, double-click press, release. (QTest's own
// double click sends the double-click event alone.)
inline void doubleClick(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
    QTest::mouseDClick(widget, button, {}, at);
    QTest::mouseRelease(widget, button, {}, at);
}
