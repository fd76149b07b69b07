#pragma once

#include <QString>
#include <cstdint>

namespace vb {
class Variant;
}

namespace lumeno {

// Patterns the field types use.
namespace pattern {
inline const QString kGrouped = QStringLiteral("#,###,##0");
inline const QString kCurrency = QStringLiteral("\\\\#,###,##0");
inline const QString kTwoDecimals = QStringLiteral("#,###,##0.00");
inline const QString kWhole = QStringLiteral("#0");
inline const QString kPostal = QStringLiteral("!&&&－&&&&");
}  // namespace pattern

// What a write of Text puts into the text box, by field type.
QString valueToInner(int32_t fieldType, const QString& value, const QString& formatMask);

// What a read of Text gives for the text box's text: separators and currency sign removed from numbers,
// the postal code without its "－".
QString innerToValue(int32_t fieldType, const QString& inner);

// The formatting of a display-only field, applied to every change of its text.
QString displayFormat(int32_t fieldType, const QString& inner, int decimals, const QString& formatMask);

// The number of decimals the float types keep: the leading number of AfterDecimal's text, rounded.
int decimalsCount(const vb::Variant& afterDecimal);

}  // namespace lumeno
