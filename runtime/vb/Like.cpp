/*
 * Compiles a Like pattern into a list of elements and matches texts against it. The constructor
 * reads the pattern once, handing bracketed lists to readSet, and throws if one is malformed.
 * LikePattern::matches then walks text and elements side by side, asking Element::matches about
 * single characters and handling stars itself. Matching changes no member, so one compiled pattern
 * can serve many texts.
 */
#include "runtime/vb/Like.h"

#include "runtime/vb/Error.h"

namespace vb {

namespace {

constexpr int kInvalidPattern = 93;

[[noreturn]] void invalidPattern() {
    throw Error(kInvalidPattern, QStringLiteral("パターン文字列が不正です。"));
}

}  // namespace

bool LikePattern::Element::matches(char16_t c) const {
    switch (kind) {
        case Any:
            return true;
        case Digit:
            return c >= u'0' && c <= u'9';
        case Char:
            return c == ch;
        case Set: {
            bool inside = false;
            for (const Range& r : ranges) inside = inside || (c >= r.low && c <= r.high);
            return inside != negated;
        }
        case Star:
            return false;
    }
    return false;
}

// Reads "[…]" starting after the "["; answers false for "[]", which matches nothing at all.
bool LikePattern::readSet(const QString& pattern, qsizetype& i, Element& set) {
    // The first "]" closes the list, so a "]" cannot be a member of it.
    const qsizetype close = pattern.indexOf(u']', i);
    if (close < 0) invalidPattern();
    QString body = pattern.mid(i, close - i);
    i = close + 1;
    if (body.isEmpty()) return false;
    set.kind = Element::Set;
    if (body.startsWith(u'!')) {
        set.negated = true;
        body.remove(0, 1);
    }
    for (qsizetype k = 0; k < body.size(); ++k) {
        const char16_t low = body[k].unicode();
        // A range needs a character on both sides of the "-". In "a-c-e" the first three form a
        // range, then "-" and "e" stand alone.
        if (k + 2 < body.size() && body[k + 1] == u'-') {
            const char16_t high = body[k + 2].unicode();
            if (high < low) invalidPattern();
            set.ranges.append({low, high});
            k += 2;
        } else {
            set.ranges.append({low, low});
        }
    }
    return true;
}

LikePattern::LikePattern(const QString& pattern) {
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i++];
        Element e;
        if (c == u'*') {
            // Adjacent stars are merged, as a second one would only add useless restarts to the
            // walk.
            if (!elements_.isEmpty() && elements_.back().kind == Element::Star) continue;
            e.kind = Element::Star;
        } else if (c == u'?') {
            e.kind = Element::Any;
        } else if (c == u'#') {
            e.kind = Element::Digit;
        } else if (c == u'[') {
            // An empty list adds no element, so "a[]b" matches just what "ab" does.
            if (!readSet(pattern, i, e)) continue;
        } else {
            e.ch = c.unicode();
        }
        elements_.append(e);
    }
}

bool LikePattern::matches(QStringView text) const {
    // Greedy walk that returns to the last "*" on a mismatch: enough because every other element
    // takes exactly one character.
    const qsizetype count = elements_.size();
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < count && elements_[p].kind == Element::Star) {
            starAt = p++;
            starText = t;
        } else if (p < count && elements_[p].matches(text[t].unicode())) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            // The star takes one more character and the rest is tried again. With "*ab" on "aab",
            // "b" fails at the second "a", so the walk restarts there and succeeds.
            p = starAt + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < count && elements_[p].kind == Element::Star) ++p;
    // Elements left over still need characters: "abc" does not match "ab".
    return p == count;
}

bool Like(const QString& text, const QString& pattern) { return LikePattern(pattern).matches(text); }

}  // namespace vb
