/*
 * Turns database values that may be Null or Empty into plain texts and numbers, and splits texts
 * into lines. The converters share one pattern: Null and Empty are answered first, and the real
 * conversion runs inside a trap whose fallback is the neutral value, so callers need no error
 * handling.
 */
#include "common/M安全なプロシージャ_Convert.h"

#include <vector>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

bool nullOrEmpty(const vb::Variant& value) { return value.isNull() || value.isEmpty(); }

}  // namespace

QString dfNullToTrimStr(const vb::Variant& value) {
    if (nullOrEmpty(value)) return {};
    return vb::trapValue(QString(), [&] { return vb::trimBlanks(vb::CStr(value)); });
}

int32_t dfNullToLong(const vb::Variant& value) {
    // A whole number held as a Long, an Integer or a Byte is its own value: read at once.
    if (const std::optional<int32_t> whole = vb::integerHeld(value)) return *whole;
    if (nullOrEmpty(value)) return 0;
    return vb::trapValue(int32_t{0}, [&] { return vb::CLng(value); });
}

vb::Variant dfNullToZero(const vb::Variant& value) {
    // Only Null and Empty are replaced; a text such as "abc" passes through unconverted.
    if (nullOrEmpty(value)) return int16_t{0};
    return value;
}

QString dfNullToStr(const vb::Variant& value) {
    if (nullOrEmpty(value)) return {};
    return vb::trapValue(QString(), [&] { return vb::CStr(value); });
}

QString dfDelSpace(const vb::Variant& value) {
    if (nullOrEmpty(value)) return {};
    return vb::trapValue(QString(), [&] {
        QString text = vb::trimBlanks(vb::CStr(value));
        text.remove(u' ');
        text.remove(u'\u3000');
        return text;
    });
}

bool dfSplitLines(const vb::Variant& text, vb::Array& lines) {
    // Reset before the trap, so that a refused text leaves no lines of an earlier call behind.
    lines = vb::Array(vb::VarType::String);
    return vb::trapValue(false, [&] {
        if (text.isNull() || text == QString()) return false;
        const QString source = vb::CStr(text);
        std::vector<QString> found;
        QString current;
        for (const QChar c : source) {
            if (c == u'\n') {
                found.push_back(current);
                current.clear();
            } else if (c != u'\r') {
                current += c;
            }
        }
        // Adds a last line that has no line feed. "a\nb" gives two lines here; "a\r\nb\n" also
        // gives two, because current is empty at the end.
        if (!current.isEmpty()) found.push_back(current);
        if (found.empty()) return true;
        // The upper bound is the count itself: two lines dimension 0 to 2, and element 2 stays
        // empty.
        lines.redim({{0, static_cast<int32_t>(found.size())}});
        for (size_t i = 0; i < found.size(); ++i) lines(static_cast<int32_t>(i)) = found[i];
        return true;
    });
}
