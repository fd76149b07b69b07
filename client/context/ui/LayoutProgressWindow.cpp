/*
 * Shows the progress of a report layout in a frmキャンセル window. The registered factory makes one
 * LayoutProgressWindow per request; a click on its button only sets a flag, which the next call of
 * advance returns as False.
 */
#include "client/context/ui/LayoutProgressWindow.h"

#include <QPointer>

#include "common/ui/frmキャンセル.h"
#include "runtime/report/LayoutProgress.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Math.h"

namespace {

class LayoutProgressWindow : public report::LayoutProgress {
public:
    explicit LayoutProgressWindow(const QString& caption) : window_(new frmキャンセル) {
        window_->setDestroyOnUnload(true);
        window_->キャンセルボタンクリック.connect([this] { cancelled_ = true; });
        window_->showForm();
        window_->setLabelサイクルCaption(caption);
        window_->setLabel経過Caption(QStringLiteral("0%"));
    }
    ~LayoutProgressWindow() override {
        if (!window_) return;
        // The click handler captures this object, so it is disconnected before the object goes
        // away.
        window_->キャンセルボタンクリック.disconnectAll();
        window_->hide();
        window_->unload();
    }
    LayoutProgressWindow(const LayoutProgressWindow&) = delete;
    LayoutProgressWindow& operator=(const LayoutProgressWindow&) = delete;

    bool advance(double fraction) override {
        // The QPointer becomes null when the window is destroyed elsewhere; advance then skips the
        // display but still answers.
        if (window_) {
            // A fraction of 0.256 shows as "26%", while the bar takes the fraction itself.
            window_->setLabel経過Caption(vb::CStr(vb::Round(fraction * 100)) + QStringLiteral("%"));
            window_->setProgressBar値(static_cast<float>(fraction));
        }
        return !cancelled_;
    }

private:
    QPointer<frmキャンセル> window_;
    bool cancelled_ = false;
};

}  // namespace

void installLayoutProgress() {
    report::setLayoutProgress(
        [](const QString& caption) { return std::make_unique<LayoutProgressWindow>(caption); });
}
