/*
 * Builds the controls of a tax screen and moves values between them, the company settings and the
 * computation. The placing functions create the period frame, options, buttons and amount boxes as
 * children of a form or parent widget, so callers hold plain pointers without owning them.
 * initPeriod then fills the dates, the month picker may overwrite them, and periodCondition reads
 * them back as the computation's condition. The last two functions open the company's database and
 * give a report its printer settings.
 */
#include "client/tax/ui/消費税画面部品.h"

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/PeriodDates.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm月選択からまで.h"
#include "client/tax/消費税集計.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/jet/Database.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"

void placePeriodFrame(forms::Form& form, const QString& name, int top, PeriodDateBoxes& dates) {
    auto* period = new forms::Frame(&form);
    period->setName(name);
    period->setTitle(QStringLiteral("対象期間"));
    placeTwips(period, 120, top, 4000, 1000);
    // The two dates stack 360 twips apart, at 240 and 600, so the second ends at 930 inside the
    // frame's height of 1000.
    for (int i = 0; i < 2; ++i) {
        auto* d = newPeriodDate(period, int16_t(i));
        placeTwips(d, 120, 240 + 360 * i, 3360, 330);
        // The handler keeps a reference to the form and the raw date pointer; both stay valid
        // because the date is a descendant of that form.
        d->Out.connect([&form, d](int16_t& key, int16_t&) { CursorIdou(form, d, key); });
        refuseOutsidePeriod(d);
        dates[i] = d;
    }
    placeLabel(period, u"Label2"_qs, u"～"_qs, 3540, 280, 240);
}

// Captions and visibility are gathered in a property bag and handed over in one ReadProperties
// call, so whatever the bag should carry must be written before it. Choices from the third up to
// kOptions are hidden, leaving two.
ravisco::ControlSPOption* newTwoChoiceOption(QWidget* parent, int16_t index, const QString& caption,
                                             const QString& first, const QString& second, int secondLeft) {
    auto* option = new ravisco::ControlSPOption(parent);
    option->setName(QStringLiteral("ControlSPOption1"));
    option->setIndex(index);
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Caption"), caption);
    bag.write(QStringLiteral("OP1Caption"), first);
    bag.write(QStringLiteral("OP2Caption"), second);
    for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n)
        bag.write(QStringLiteral("OP%1Visible").arg(n), false);
    option->ReadProperties(bag);
    option->OPLeft(2, secondLeft);
    return option;
}

void showEra(ravisco::ControlSPOption& dateFormat, const PeriodDateBoxes& dates) {
    for (auto* d : dates) d->Reki(dateFormat.Value() == 1 ? 0 : 1);
}

// A company format other than 1 selects choice 2. Both dates get the fiscal period as limits
// before their values, the start going to the first and the end to the second.
void initPeriod(ravisco::ControlSPOption& dateFormat, const PeriodDateBoxes& dates) {
    dateFormat.Value(g会社.日付の書式 == 1 ? 1 : 2);
    for (auto* d : dates) {
        d->Reki(dateFormat.Value() == 1 ? 0 : 1);
        d->Min(vb::CStr(g会社.会計期間開始日));
        d->Max(vb::CStr(g会社.会計期間終了日));
    }
    dates[0]->MyDate(vb::CStr(g会社.会計期間開始日));
    dates[1]->MyDate(vb::CStr(g会社.会計期間終了日));
}

// Buttons share one control name and differ only by index.
garvent::ControlCmdButton* newCommandButton(forms::Form& form, int16_t index, const QString& caption,
                                            int left, int top, int width) {
    auto* button = new garvent::ControlCmdButton(&form);
    button->setName(QStringLiteral("ControlCmdButton1"));
    button->setIndex(index);
    button->Caption(caption);
    placeTwips(button, left, top, width, 420);
    button->KeyDown.connect([&form, button](int16_t& key, int16_t&) { CursorIdou(form, button, key); });
    return button;
}

// The text starts empty, which amountOfBox later reads as zero, so an untouched box needs no
// entry.
lumeno::SuperTB* newAmountBox(QWidget* parent, int16_t index) {
    auto* box = new lumeno::SuperTB(parent);
    forms::PropertyBag bag;
    bag.write(QStringLiteral("Text"), vb::Variant(QString()));
    box->ReadProperties(bag);
    box->Caption(QString());
    box->CaptionWidth(0);
    box->FieldType(lumeno::カンマ付数値);
    box->Alignment(1);
    box->setName(QStringLiteral("SuperTB1"));
    box->setIndex(index);
    return box;
}

// The old picker is disconnected first, so a choice made in it later can't reach the dates. The
// new one destroys itself on unload, which clears the QPointer.
void openPeriodMonthPicker(QPointer<frm月選択からまで>& picker, const PeriodDateBoxes& dates) {
    if (picker) picker->月決定.disconnectAll();
    picker = new frm月選択からまで;
    picker->setDestroyOnUnload(true);
    // The lambda copies the two date pointers, not the caller's array; the controls themselves
    // must outlive the picker.
    picker->月決定.connect([dates](vb::Variant& from, vb::Variant& to) {
        g入力期間開始日 = from;
        g入力期間終了日 = to;
        // The global input period has already been replaced here, even by null or empty values;
        // only the dates on screen keep what they had.
        if (from.isNull() || from.isEmpty()) return;
        dates[0]->MyDate(vb::CStr(from));
        dates[1]->MyDate(vb::CStr(to));
    });
    picker->showForm();
}

// Text that does not match yyyy/MM/dd becomes an invalid QDate and is passed on as such to
// buildCondition.
QString periodCondition(消費税条件& out, const PeriodDateBoxes& dates, std::optional<int> listFrom,
                        std::optional<int> listTo) {
    const QDate start = QDate::fromString(dates[0]->MyDate(), QStringLiteral("yyyy/MM/dd"));
    const QDate end = QDate::fromString(dates[1]->MyDate(), QStringLiteral("yyyy/MM/dd"));
    return buildCondition(out, start, end, listFrom, listTo, vb::toQDate(g会社.会計期間開始日),
                          vb::toQDate(g会社.会計期間終了日));
}

// The new database is opened before the holder lets go of the previous one, so an open that throws
// leaves the old one in place. The returned reference lasts until the holder is reset or refilled.
jet::Database& openCompanyData(std::unique_ptr<jet::Database>& holder) {
    holder = std::make_unique<jet::Database>(jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword));
    return *holder;
}

// PrinterSetup is filled by position, with margins in the order top, left, bottom, right; a change
// to its field order must be followed here.
void applyDocumentSettings(report::Report& report, const プリンタ設定DataType& settings) {
    report.setPrinterSetup(report::PrinterSetup{
        settings.プリンタ名, settings.サイズ, settings.印刷の向き, settings.給紙方法, settings.Topマージン,
        settings.Leftマージン, settings.Bottomマージン, settings.Rightマージン});
    report.topMargin = settings.Topマージン;
    report.leftMargin = settings.Leftマージン;
    report.bottomMargin = settings.Bottomマージン;
    report.rightMargin = settings.Rightマージン;
}
