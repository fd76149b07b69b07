/*
 * Joins the trial-balance inquiry to the transition screen through two hooks. The first runs the
 * month-stepped calculation behind a progress dialog and keeps its period table; the second opens
 * the screen with that table and the inquiry's options. The run has to come first, because the two
 * share the period table and the cancel flag g集計中断.
 */
#include "client/reports/試算表の推移表.h"

#include <QPointer>

#include "client/engine/stepped/C試算表推移データ.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "client/reports/transition/frm推移表.h"
#include "client/reports/試算表の推移表表示.h"
#include "common/ui/frmキャンセル.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Yield.h"

namespace {

// The inquiry screen's controls as the run reads them, and the progress dialog whose キャンセル
// stops the run.
class InquiryHost : public I試算表推移Host {
public:
    explicit InquiryHost(frm試算表問い合わせ& screen) : screen_(screen) {}
    // Closes the dialog even when the run ends with an exception.
    ~InquiryHost() override { closeProgress(); }

    bool sf条件チェック() override { return screen_.sf条件チェック(); }
    int16_t 仕訳期間を選択する() const override { return screen_.check(2)->Value(); }
    int16_t 金額が０の科目も表示() const override { return screen_.check(0)->Value(); }
    int16_t 選択() const override { return screen_.option(2)->Value(); }
    int16_t 推移表() const override { return screen_.option(3)->Value(); }
    void setLabel推移(const QString&) override {}
    void openProgress() override {
        dialog_ = new frmキャンセル;
        dialog_->setDestroyOnUnload(true);
        // A click only raises the flag; show() tests it later and then opens nothing.
        dialog_->キャンセルボタンクリック.connect([] { g集計中断 = -1; });
        dialog_->setCaption(QStringLiteral("データ読込中"));
        dialog_->showForm();
    }
    void setProgress(const QString& text, float fraction) override {
        // The dialog destroys itself on unload, which turns the QPointer null, so progress calls
        // arriving afterwards are ignored.
        if (!dialog_) return;
        dialog_->setLabel経過Caption(text);
        dialog_->setProgressBar値(fraction);  // lets pending events run
    }
    void closeProgress() override {
        if (!dialog_) return;
        // Disconnected first, so that a click handled while the dialog closes or during doEvents
        // can no longer mark the run as cancelled.
        dialog_->キャンセルボタンクリック.disconnectAll();
        dialog_->hide();
        dialog_->unload();
        forms::doEvents();
        dialog_ = nullptr;
    }

private:
    frm試算表問い合わせ& screen_;
    QPointer<frmキャンセル> dialog_;
};

// The period table of the inquiry's last run, handed to the screen it opens.
vb::Variant& lastPeriods() {
    static vb::Variant periods;
    return periods;
}

QString run(frm試算表問い合わせ& screen) {
    InquiryHost host(screen);
    // Declared after the host and therefore destroyed before it, so the host outlives the
    // calculation that uses it.
    C試算表推移データ stepped(host, *screen.business());
    const QString result = stepped.sf推移データ作成();
    lastPeriods() = stepped.月の推移();
    return result;
}

void show(frm試算表問い合わせ& screen) {
    if (g集計中断 != 0) return;  // a cancelled run opens nothing
    auto* frmSuii = new frm推移表;
    frmSuii->setDestroyOnUnload(true);
    frmSuii->set月の推移(lastPeriods());
    frmSuii->set税(screen.option(1)->Value() == 1 ? QStringLiteral("税抜") : QStringLiteral("税込"));
    frmSuii->setタイプ(screen.check(2)->Value() == 1 ? 2 : 0);
    // A department range counts as given only when 部門From is neither Null nor empty; this decides
    // the title alone.
    const bool departments = !udt試算表条件.部門From.isNull() && !udt試算表条件.部門From.isEmpty();
    frmSuii->setタイトル(departments ? QStringLiteral("試算表の推移表部門")
                                     : QStringLiteral("試算表の推移表"));
    frmSuii->showForm();
}

}  // namespace

void install試算表の推移表() {
    set推移表Hook({run, show});
    // Each call makes a new display object, so the query remembered for the list is not shared
    // between them.
    set試算表の推移表([] { return std::make_unique<C試算表の推移表表示>(); });
}
