#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "tests/support/widgets/TestApp.h"

// Renders the widget into build/.../png/<name>.png for a person to look at, and returns the image.
inline QImage renderPng(QWidget* widget, const QString& name) {
    const QImage image = widget->grab().toImage();
    QDir().mkpath(QStringLiteral(ORVANTA_TEST_PNG_DIR));
    image.save(QDir(QStringLiteral(ORVANTA_TEST_PNG_DIR)).filePath(name + QStringLiteral(".png")));
    return image;
}

// Types text as a keyboard would, one key event per character (also for characters QTest's key
// names do not cover, such as Japanese typed through the input method).
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Whether the form has been closed (unloaded, or deleted after its unload).
template <class FormType>
bool closed(const QPointer<FormType>& form) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !form || !form->isLoaded();
}
