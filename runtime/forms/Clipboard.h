#pragma once

#include <QString>
#include <memory>

// The clipboard through a replaceable service (see MessageBox.h).
namespace forms {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void clear() = 0;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    // The text selected last, which the middle mouse button pastes where the system keeps one.
    virtual QString selectionText() const { return {}; }
};

ClipboardService& clipboard();
std::shared_ptr<ClipboardService> setClipboardService(std::shared_ptr<ClipboardService> service);

}  // namespace forms
