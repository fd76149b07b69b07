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
    if (m_bar) m_bar->setValue(step);
}

void C進捗表示::copyStarted(int32_t total) {
    copyEnded();
    m_cancel = false;
    m_shownPercent = -1;
    m_window = new frmキャンセル;
    m_window->setDestroyOnUnload(true);
    m_window->キャンセルボタンクリック.connect([this] { m_cancel = true; });
    m_window->setCaption(QStringLiteral("データ読込中"));
    m_window->showForm();
    m_window->setLabel経過Caption(QStringLiteral("0%"));
    copyProgress(0, total);
}

bool C進捗表示::copyProgress(int32_t copied, int32_t total) {
    const int percent = total > 0 ? int(std::min<qint64>(100, qint64(copied) * 100 / total)) : 0;
    if (m_window && percent != m_shownPercent) {
        m_shownPercent = percent;
        m_window->setLabel経過Caption(QString::number(percent) + QStringLiteral("%"));
        m_window->setProgressBar値(float(percent) / 100.0F);  // lets pending events run
    } else if (copied % kRowsPerYield == 0) {
        forms::doEvents();
    }
    return !m_cancel;
}

void C進捗表示::copyEnded() {
    if (!m_window) return;
    m_window->キャンセルボタンクリック.disconnectAll();
    m_window->hide();
    m_window->unload();
    m_window = nullptr;
}
