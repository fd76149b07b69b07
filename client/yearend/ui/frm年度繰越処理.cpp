#include "client/yearend/ui/frm年度繰越処理.h"

#include <QProgressBar>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/ui/ScreenParts.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"

namespace {
constexpr int kWidth = 5985;
constexpr int kHeight = 4965;
}  // namespace

frm年度繰越処理::frm年度繰越処理(const QString& programFolder, QWidget* parent)
    : forms::Form(parent), programFolder_(programFolder) {
    setName(QStringLiteral("frm年度繰越処理"));
    setCaption(QStringLiteral("年度繰越処理"));
    build();
}

void frm年度繰越処理::build() {
    using yearendui::label;
    label(this, QStringLiteral("Label21"), QStringLiteral("年度繰越処理"), 240, 120, 3000, 300);
    label(this, QStringLiteral("Label1"), QStringLiteral("次年度　会計年度　　　第　　　　　　　期"), 360,
          600, 4800, 300);
    term_ = new forms::TextBox(this);
    term_->setName(QStringLiteral("SuperTB1"));
    term_->setAlignment(Qt::AlignRight);
    placeTwips(term_, 2640, 570, 900, 330);
    period_ = label(this, QStringLiteral("ControlHizuke1"), QString(), 360, 1020, 5000, 300);
    tax_ = yearendui::options(this, QStringLiteral("税処理"), QStringLiteral("税抜"), QStringLiteral("税込"),
                              360, 1440, 900);
    label(this, QStringLiteral("Label4"), QStringLiteral("新年度のデータは、下記のファイルです。"), 360, 2160,
          5000, 300);
    file_ = label(this, QStringLiteral("Labelファイル"), QString(), 360, 2460, 5200, 600);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 5);
    progress_->setValue(0);
    placeTwips(progress_, 360, 3120, 5160, 240);
    run_ =
        yearendui::button(this, QStringLiteral("ControlCmdButton1"), 1, QStringLiteral("実行"), 1440, 3600);
    cancel_ = yearendui::button(this, QStringLiteral("ControlCmdButton1"), 2, QStringLiteral("キャンセル"),
                                3000, 3600);
    run_->Click.connect([this] { runClicked(); });
    cancel_->Click.connect([this] {
        if (!running_) unload();
    });
    applyTabOrder();
}

void frm年度繰越処理::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setWidth(kWidth);
    setHeight(kHeight);
    yearendui::restorePosition(this);
    FormControlInit();
    forms::setMousePointer(forms::pointer::Default);
}

void frm年度繰越処理::FormControlInit() {
    tax_->Value(1);
    const QDate start = yearend::oneYearLater(vb::toQDate(g会社.会計期間開始日));
    const QDate end = yearend::oneYearLater(vb::toQDate(g会社.会計期間終了日));
    period_->setText(start.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" ～ ") +
                     end.toString(QStringLiteral("yyyy/MM/dd")));
    term_->setText(QString::number(g会社.決算期 + 1));
    file_->setText(QString());
}

void frm年度繰越処理::runClicked() {
    if (running_) return;
    running_ = true;
    run_->Enabled(false);
    cancel_->Enabled(false);
    forms::setMousePointer(forms::pointer::Hourglass);
    hidden_.hideOthers(this);
    progress_->setValue(1);
    yearend::NextYearResult made;
    const QString result = yearend::sf年度繰越処理({programFolder_, term_->text()}, tax_->Value(), made);
    forms::setMousePointer(forms::pointer::Default);
    hidden_.showAgain();
    running_ = false;
    run_->Enabled(true);
    cancel_->Enabled(true);
    if (!result.isEmpty()) {
        progress_->setValue(0);
        forms::msgBox(result);
        return;
    }
    progress_->setValue(5);
    file_->setText(made.path);
    forms::msgBox(QStringLiteral("新年度のデータベースが作成されました"));
    unload();
}

void frm年度繰越処理::formResize() {
    setWidth(kWidth);
    setHeight(kHeight);
}

void frm年度繰越処理::formUnload(int16_t& cancel) {
    if (running_) {
        cancel = 1;
        return;
    }
    hidden_.showAgain();
    yearend::dropStatementTables(gDataBase.M_MDB_Dir_Kaimo);
    yearendui::storePosition(this);
}
