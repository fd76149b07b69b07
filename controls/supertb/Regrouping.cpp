/*
 * Cuts fractions and regroups a number's text during editing, returning the new text with a caret
 * mark. The mark is taken from the box as it stands before regrouping, so caretFromMark can find
 * the place again in the written text.
 */
#include "controls/supertb/Regrouping.h"

#include <algorithm>

#include "controls/supertb/SuperTBEnums.h"
#include "controls/supertb/SuperTBFormat.h"
#include "runtime/vb/Error.h"

namespace lumeno {

namespace {

const QString kGrouped = QStringLiteral("#,###,##0");

// Character at 1-based position `pos`, or none outside the text.
bool commaAt(const QString& text, int pos) {
    return pos >= 1 && pos <= text.size() && text.at(pos - 1) == u',';
}

// The text without its characters at 1-based positions from and from + 1 (those that exist).
QString withoutTwoAt(const QString& text, int from) {
    const int first = std::max(from - 1, 0);
    const int end = std::min(from + 1, static_cast<int>(text.size()));
    return text.left(first) + text.mid(end);
}

}  // namespace

QString decimalCut(const QString& s, int decimals) {
    if (decimals < 0) throw vb::Error(vb::err::kInvalidCall);
    const int point = s.indexOf(u'.');
    if (point < 0) return s;
    QString whole = s.left(point);
    QString fraction = s.mid(point + 1);
    // Separators go before the cut so that they don't use up decimals.
    fraction.remove(u',');
    fraction = fraction.left(decimals);
    // ".5" becomes "0.5", but a lone "." stays as it is.
    if (whole.isEmpty() && !fraction.isEmpty()) whole = QStringLiteral("0");
    return whole + u'.' + fraction;
}

RegroupPass regroupFirstPass(int32_t fieldType, const QString& s, const QString& inner, int caret,
                             const SeparatorEdit& edit) {
    RegroupPass pass{{}, GetCaretMark(inner, caret)};
    QString t = s;
    const QString& before = edit.textBeforeKey;
    if (edit.deleteNextToComma) {
        if (commaAt(before, caret + 1)) {
            // Delete at caret 1 in "1,234" took only the comma; removing positions 2 and 3 gives
            // "134", and the mark drops from digits(3) to digits(2).
            t = withoutTwoAt(before, caret + 1);
            pass.mark = pass.mark.lowered();
        } else if (commaAt(before, caret + 2)) {
            t = withoutTwoAt(before, caret + 1);
        } else {
            pass.mark = pass.mark.lowered();
        }
    } else if (edit.backspaceAfterComma && commaAt(before, caret + 1)) {
        // Backspace behind the comma of "1,234" leaves the caret at 1, so positions 1 and 2 go,
        // giving "234".
        t = withoutTwoAt(before, caret);
    }
    if (t.startsWith(u',')) t.remove(0, 1);

    const int point = t.indexOf(u'.');
    if (fieldType != カンマ付浮動小数点型 || point < 0) {
        pass.written = formatText(t, kGrouped);
        return pass;
    }
    // The fraction comes from s to keep the decimal cut. When t has lost one more character than
    // s, the slice starts at the point itself, hence the removal of ".".
    pass.written = formatText(t.left(point), kGrouped) + u'.' + s.mid(point + 1).remove(u'.');
    return pass;
}

}  // namespace lumeno
