#include "client/journal/C進捗表示.h"

#include <algorithm>

#include "common/ui/frmキャンセル.h"
#include "runtime/forms/Yield.h"

namespace {
// Pending events run at least this often during a copy, so that a click on キャンセル arrives.
constexpr int32_t kRowsPerYield = 64;
}  // namespace

C進捗表示::~C進捗表示() { copyEnded(); }

void C進捗表示::SetValue(int32_t step) {
    if (bar_) bar_->setValue(step);
}

void C進捗表示::copyStarted(int32_t total) {
    copyEnded();
    cancel_ = false;
    shownPercent_ = -1;
    window_ = new frmキャンセル;
    window_->setDestroyOnUnload(true);
    window_->キャンセルボタンクリック.connect([this] { cancel_ = true; });
    window_->setCaption(QStringLiteral("データ読込中"));
    window_->showForm();
    window_->setLabel経過Caption(QStringLiteral("0%"));
    copyProgress(0, total);
}

bool C進捗表示::copyProgress(int32_t copied, int32_t total) {
    const int percent = total > 0 ? int(std::min<qint64>(100, qint64(copied) * 100 / total)) : 0;
    if (window_ && percent != shownPercent_) {
        shownPercent_ = percent;
        window_->setLabel経過Caption(QString::number(percent) + QStringLiteral("%"));
        window_->setProgressBar値(float(percent) / 100.0F);  // lets pending events run
    } else if (copied % kRowsPerYield == 0) {
        forms::doEvents();
    }
    return !cancel_;
}

void C進捗表示::copyEnded() {
    if (!window_) return;
    window_->キャンセルボタンクリック.disconnectAll();
    window_->hide();
    window_->unload();
    window_ = nullptr;
}
