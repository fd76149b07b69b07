#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;
namespace lumeno {
class SuperTB;
}

// The pop-up calculator of an amount box: opened modally over the row with the box's text, its answer
// written into the box in the box's own number form.
namespace calculatorfield {

// Shows a new calculator over `owner` with `initial` in its readout and returns once it has closed;
// `out` receives the readout when "=" closed it, nothing otherwise.
void open(QWidget* owner, const QString& initial, const std::function<void(const QString&)>& out);

// The calculator's readout as the box holds a number: plain digits, a minus sign only where the box
// takes one (MainasuOK), decimals only in the floating-point types and no more than their
// AfterDecimal; an exponent is worked out. nullopt for a readout the box cannot hold: no number (a
// lone "-"), a sign or fraction the box refuses, a value beyond the amount range.
std::optional<QString> answerFor(lumeno::SuperTB* box, const QString& readout);

// Writes the readout into the box in that form; one it cannot hold leaves the box as it was and is
// named in a message box. True when written.
bool writeAnswer(lumeno::SuperTB* box, const QString& readout);

}  // namespace calculatorfield
