#pragma once

#include <QString>
#include <optional>

namespace vb {
class Variant;
}

namespace lumeno {

// The number a text reads as in the screens' locale: blanks around it, a leading sign, grouping
// commas and the currency sign ("\" or the yen sign) are accepted; nullopt when the text is no number.
std::optional<double> readNumber(const QString& text);

// The currency sign on screen. The currency pattern and the stored texts use "\" (U+005C), which the
// designed Japanese faces draw as a yen sign; the faces that stand in for them draw a backslash, so the
// box shows U+00A5 in its place and reads either as the currency sign.
inline constexpr char16_t kYenSign = u'\u00A5';

// The text formatted with the currency pattern, its sign shown as the yen sign.
QString currencyText(const QString& text);
// The text without its currency signs.
QString withoutCurrencySigns(QString text);
// The text with its currency signs as the stored texts hold them.
QString storedCurrencySigns(QString text);

// The full reading: the number of the whole text, error 13 when it is none.
double fullReading(const QString& text);

// The full reading of a limit (a number, or a text that reads as one); error 13 otherwise.
double fullReading(const vb::Variant& limit);

// The leading-number reading: the longest leading part that forms a number ("," stops it); 0 when none.
double leadingReading(const QString& text);

// A format pattern applied to a text: a text that reads as a number (currency sign and grouping
// commas allowed) is formatted as that number, any text by a text pattern; an empty text and a text
// that is no number under a number pattern come back unchanged.
QString formatText(const QString& text, const QString& pattern);

}  // namespace lumeno
