#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vb {

// The Like operator with binary comparison (characters compared by code):
//   *  any run of characters, also none    ?  exactly one character    #  one digit 0-9
//   [abc] [a-z] one character of the list or range; [!…] one character not in it; [[] a "["; [] nothing.
// A "-" first or last in a list stands for itself. A "[" without its "]" is an invalid pattern and
// throws vb::Error 93.
bool Like(const QString& text, const QString& pattern);

// A Like pattern read once and matched against many texts (a query's rows); the constructor throws
// vb::Error 93 for an invalid pattern, as Like does.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(QStringView text) const;

private:
    struct Range {
        char16_t low;
        char16_t high;
    };
    // One element of the pattern; every element but Star matches exactly one character.
    struct Element {
        enum Kind { Star, Any, Digit, Char, Set } kind = Char;
        char16_t ch = 0;
        QList<Range> ranges;
        bool negated = false;

        bool matches(char16_t c) const;
    };

    static bool readSet(const QString& pattern, qsizetype& i, Element& set);

    QList<Element> elements_;
};

}  // namespace vb
