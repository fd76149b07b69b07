/*
 * Opens a slip window for the search screens and hands it out behind the I仕訳伝票画面 interface. The
 * wrapper watches the window without owning it: the window destroys itself on unload, and calls
 * made after that do nothing or give null or 0.
 */
#include "client/shell/SlipWindows.h"

#include <QPointer>

#include "client/slips/ui/frm仕訳伝票.h"
#include "client/templates/frm自動仕訳実行.h"

namespace {

class SlipWindow : public I仕訳伝票画面 {
public:
    explicit SlipWindow(frm仕訳伝票* window) : window_(window) {}
    // Null also for a window that is closed but not yet deleted, which the QPointer alone would
    // still report.
    forms::Form* form() const override { return window_ && window_->isLoaded() ? window_.data() : nullptr; }
    int32_t Form状態() const override { return window_ ? window_->Form状態() : 0; }
    void 検索実行(const vb::Variant& 日付From, const vb::Variant& 日付To, const vb::Variant& IDFrom,
                  const vb::Variant& IDTo) override {
        if (window_) window_->検索実行(日付From, 日付To, IDFrom, IDTo);
    }
    void 連続検索再読込() override {
        if (window_) window_->連続検索再読込();
    }

private:
    QPointer<frm仕訳伝票> window_;
};

}  // namespace

std::shared_ptr<I仕訳伝票画面> make仕訳伝票画面(const QString& caption, bool 連続検索,
                                                const SlipOperator& op) {
    auto* window = new frm仕訳伝票(op, new自動仕訳実行);
    window->setDestroyOnUnload(true);
    window->MyCaption(caption);
    if (連続検索)
        window->連続検索に使用 = true;
    else
        window->検索に使用 = true;
    window->showForm();
    return std::make_shared<SlipWindow>(window);
}
