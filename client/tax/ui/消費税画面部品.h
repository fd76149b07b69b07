#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "client/context/ui/Mプリンタ.h"

class QWidget;
class frm月選択からまで;
struct 消費税条件;
namespace forms {
class Form;
}
namespace garvent {
class ControlCmdButton;
}
namespace jet {
class Database;
}
namespace lumeno {
class SuperTB;
}
namespace ravisco {
class ControlSPOption;
}
namespace report {
class Report;
}
namespace sorvik {
class ControlHizuke;
}

// The parts both consumption-tax screens are built from: the period, the date format, the
// command buttons and the amount boxes, and what the screens read from them.

using PeriodDateBoxes = std::array<sorvik::ControlHizuke*, 2>;

// The frame "対象期間" named `name` at (120, top) of `form`: the dates ControlHizuke1(0) and (1)
// with "～" between them, each moving the focus on through the form as its keys ask.
void placePeriodFrame(forms::Form& form, const QString& name, int top, PeriodDateBoxes& dates);

// ControlSPOption1(index) with the caption and two choices, the second at `secondLeft` twips.
ravisco::ControlSPOption* newTwoChoiceOption(QWidget* parent, int16_t index, const QString& caption,
                                             const QString& first, const QString& second, int secondLeft);

// The dates show the era when the date format option (1 西暦, 2 和暦) asks for it.
void showEra(ravisco::ControlSPOption& dateFormat, const PeriodDateBoxes& dates);

// The date format as the company writes dates, and the dates held inside the fiscal period and
// set to its start and end.
void initPeriod(ravisco::ControlSPOption& dateFormat, const PeriodDateBoxes& dates);

// ControlCmdButton1(index) with its caption at its place, 420 twips high, its keys moving the
// focus on through the form.
garvent::ControlCmdButton* newCommandButton(forms::Form& form, int16_t index, const QString& caption,
                                            int left, int top, int width);

// SuperTB1(index) for an amount with thousands separators, right-aligned, without a caption.
lumeno::SuperTB* newAmountBox(QWidget* parent, int16_t index);

// A new month picker in place of the last one, whose choice is dropped: the months chosen become
// the input period and, unless none was chosen, the dates.
void openPeriodMonthPicker(QPointer<frm月選択からまで>& picker, const PeriodDateBoxes& dates);

// The computation's condition from the dates (and the journal types, where a range is chosen)
// within the fiscal period.
QString periodCondition(消費税条件& out, const PeriodDateBoxes& dates, std::optional<int> listFrom,
                        std::optional<int> listTo);

// The company's data opened anew; `holder` keeps it open until it is reset.
jet::Database& openCompanyData(std::unique_ptr<jet::Database>& holder);

// The document's printer settings for the report's own job (the program's printer stays as it is), and
// its margins.
void applyDocumentSettings(report::Report& report, const プリンタ設定DataType& settings);
