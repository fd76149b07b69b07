/*
 * Routes clipboard access through one shared service object, at first a thin wrapper round Qt's
 * clipboard, which can be swapped at run time.
 */
#include "runtime/forms/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace forms {

namespace {

class QtClipboard : public ClipboardService {
public:
    void clear() override { QGuiApplication::clipboard()->clear(); }
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    QString text() const override { return QGuiApplication::clipboard()->text(); }
    QString selectionText() const override {
        return QGuiApplication::clipboard()->text(QClipboard::Selection);
    }
};

std::shared_ptr<ClipboardService>& installed() {
    // Created on first use, so it does not depend on the order in which static objects are built.
    static std::shared_ptr<ClipboardService> service = std::make_shared<QtClipboard>();
    return service;
}

}  // namespace

ClipboardService& clipboard() { return *installed(); }

std::shared_ptr<ClipboardService> setClipboardService(std::shared_ptr<ClipboardService> service) {
    auto previous = installed();
    // Null brings back a Qt service. The caller gets the former one and can install it again
    // later.
    installed() = service ? std::move(service) : std::make_shared<QtClipboard>();
    return previous;
}

}  // namespace forms
