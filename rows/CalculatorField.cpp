/*
 * Runs the pop-up calculator and carries its result into an amount box. open delivers the raw
 * readout, answerFor tests it against the box's settings, and writeAnswer stores it or tells the
 * user that it does not fit.
 */
#include "rows/CalculatorField.h"

#include <algorithm>

#include "controls/supertb/SuperTB.h"
#include "rows/frm電卓.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace calculatorfield {

void open(QWidget* owner, const QString& initial, const std::function<void(const QString&)>& out) {
    frm電卓 calculator(owner);
    calculator.初期値(vb::Variant(initial));
    // Holding `out` by reference is enough, as the calculator is a local that ends with this call.
    calculator.Out.connect([&out](QString& result) { out(result); });
    calculator.showModal();
}

std::optional<QString> answerFor(lumeno::SuperTB* box, const QString& readout) {
    QString text = readout.trimmed();
    if (text.endsWith(u'.')) text.chop(1);  // the readout's "5." is the number 5
    vb::Currency value;
    // A number beyond the amount range (an exponent of the readout, say) is no amount either.
    const bool parsed = vb::trapValue(false, [&] { return vb::Currency::parse(text, value); });
    if (text.isEmpty() || !parsed) return std::nullopt;
    if (value < vb::Currency(0) && !box->MainasuOK()) return std::nullopt;
    const int32_t type = box->FieldType();
    const bool floating = type == lumeno::浮動小数点型 || type == lumeno::カンマ付浮動小数点型;
    // An AfterDecimal that cannot be converted counts as 0, so only whole numbers pass.
    const int decimals =
        floating ? vb::trapValue(0, [box] { return int(vb::Val(vb::CStr(box->AfterDecimal()))); }) : 0;
    // A result with too many decimals is refused, not rounded: with 2 decimals 12.34 passes and
    // 12.345 does not. The clamp ends at 4, the decimals a Currency holds.
    if (value.rounded(std::clamp(decimals, 0, 4)) != value) return std::nullopt;
    return value.toString();
}

bool writeAnswer(lumeno::SuperTB* box, const QString& readout) {
    const auto answer = answerFor(box, readout);
    if (!answer) {
        forms::msgBox(QStringLiteral("電卓の結果 ") + readout + QStringLiteral(" は、この欄に入力できません"),
                      forms::mb::OKOnly);
        return false;
    }
    // Goes through the Text property, so the box applies the formatting of its field type.
    box->Text(*answer);
    return true;
}

}  // namespace calculatorfield
