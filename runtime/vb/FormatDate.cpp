// The date half of Format, with the fixed Japanese regional settings: tokens y, m, d, h, n, s, w, q,
// the Japanese era (g, gg, ggg, e, ee), weekday names (aaa, aaaa, ddd, dddd), AM/PM markers, "/" and
// ":" separators and literal text; letters are matched without regard to case.
#include <QDate>
#include <array>

#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/FormatPattern.h"

namespace vb::format_detail {

namespace {

// The first day of an era and its name in the three lengths that g, gg and ggg show.
struct Era {
    int year, month, day;
    const char16_t* initial;
    const char16_t* first;
    const char16_t* name;
};

// Must stay newest first, since eraOf() takes the first era that has begun by the date. A new era
// goes in front, and the array size grows with it.
constexpr std::array<Era, 5> kEras = {{
    {2019, 5, 1, u"R", u"令", u"令和"},
    {1989, 1, 8, u"H", u"平", u"平成"},
    {1926, 12, 25, u"S", u"昭", u"昭和"},
    {1912, 7, 30, u"T", u"大", u"大正"},
    {1868, 9, 8, u"M", u"明", u"明治"},
}};

// Starts at Sunday to match Weekday(), which counts from 1; hence the "- 1" at each lookup.
constexpr std::array<const char16_t*, 7> kDayNames = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

const Era* eraOf(const DateTimeParts& p) {
    for (const Era& era : kEras) {
        if (QDate(p.year, p.month, p.day) >= QDate(era.year, era.month, era.day)) return &era;
    }
    return nullptr;  // before the first era: western years stand in
}

// The calendar year an era begins in is its year 1, so 2019/04/30 is year 31 (2019 - 1989 + 1) and
// the next day is year 1.
int eraYear(const DateTimeParts& p) {
    const Era* era = eraOf(p);
    return era ? p.year - era->year + 1 : p.year;
}

// Pads but never cuts: a western year standing in for an era year keeps its four digits.
QString twoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

// Counts how often the letter at i repeats (case-insensitive).
qsizetype runLength(const QString& pattern, qsizetype i) {
    const QChar c = pattern[i].toLower();
    qsizetype n = 1;
    while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
    return n;
}

// Near the end of the pattern mid() returns fewer characters, so the comparison fails instead of
// reading past the end.
bool startsWithAt(const QString& pattern, qsizetype i, const QString& word) {
    return pattern.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Walks the pattern once from left to right. Each write function appends its text to out_ and
// returns the index after the characters it used up. A run longer than its token is cut, and the
// rest is read as a new token: "hhh" is "hh" and then "h". The pattern is held by reference and
// must outlive the writer.
class DateWriter {
public:
    DateWriter(double serial, const QString& pattern)
        : serial_(serial), parts_(splitSerial(serial)), pattern_(pattern) {
        // Searched for up front because the marker usually follows the hour it affects, as in
        // "h:nn AM/PM".
        twelveHour_ = pattern.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
                      pattern.contains(QStringLiteral("a/p"), Qt::CaseInsensitive) ||
                      pattern.contains(QStringLiteral("ampm"), Qt::CaseInsensitive);
    }

    QString write() {
        for (qsizetype i = 0; i < pattern_.size();) {
            QString literal;
            // readLiteral() moves i past the escaped or quoted text itself, which is why the loop
            // has no step of its own.
            if (readLiteral(pattern_, i, literal)) {
                out_ += literal;
                continue;
            }
            i = writeToken(i);
        }
        return out_;
    }

private:
    qsizetype writeToken(qsizetype i) {
        // The markers are tested before single letters; otherwise the "a" would be taken as the
        // start of a weekday token or as plain text.
        if (startsWithAt(pattern_, i, QStringLiteral("am/pm")) ||
            startsWithAt(pattern_, i, QStringLiteral("a/p"))) {
            return writeMeridiem(i);
        }
        if (startsWithAt(pattern_, i, QStringLiteral("ampm"))) {
            out_ += parts_.hour < 12 ? u"午前" : u"午後";
            return i + 4;
        }
        const QChar c = pattern_[i].toLower();
        const qsizetype n = runLength(pattern_, i);
        switch (c.unicode()) {
            case u'y':
                return writeYear(i, n);
            case u'm':
                return writeMonthOrMinute(i, n);
            case u'd':
                return writeDay(i, n);
            case u'h':
                return put(i, std::min<qsizetype>(n, 2), hourText(n >= 2), true);
            case u'n':
                return put(i, std::min<qsizetype>(n, 2), number(parts_.minute, n >= 2));
            case u's':
                return put(i, std::min<qsizetype>(n, 2), number(parts_.second, n >= 2));
            case u'w':
                return n >= 2 ? put(i, 2, QString::number(DatePart(QStringLiteral("ww"), serial_)))
                              : put(i, 1, QString::number(Weekday(serial_)));
            case u'q':
                return put(i, 1, QString::number(DatePart(QStringLiteral("q"), serial_)));
            case u'g':
                return writeEra(i, n);
            case u'e':
                return put(i, std::min<qsizetype>(n, 2), number(eraYear(parts_), n >= 2));
            case u'a':
                // One or two "a" are no token: the letter is copied and reading goes on at the
                // next one. The same holds below for fewer than five "t".
                return n >= 3 ? writeJapaneseDay(i, n) : literal(i);
            case u'c':
                return put(i, 1, generalDateText(serial_));
            case u't':
                return n >= 5 ? put(i, 5, longTime()) : literal(i);
            default:
                return literal(i);
        }
    }

    // Separators and other characters stand as they are and keep "hh:mm" reading minutes.
    qsizetype literal(qsizetype i) {
        out_ += pattern_[i];
        return i + 1;
    }

    // Every token written through here clears the hour flag unless it is an hour itself, so only
    // the first token after an hour can see it.
    qsizetype put(qsizetype i, qsizetype length, const QString& text, bool isHour = false) {
        out_ += text;
        lastWasHour_ = isHour;
        return i + length;
    }

    static QString number(int value, bool twoDigitsWanted) {
        return twoDigitsWanted ? twoDigits(value) : QString::number(value);
    }

    QString hourText(bool twoDigitsWanted) const {
        int hour = parts_.hour;
        // Midnight and noon both read 12, and 13 reads 1.
        if (twelveHour_) hour = hour % 12 == 0 ? 12 : hour % 12;
        return number(hour, twoDigitsWanted);
    }

    // Stays on the 24-hour clock even when the pattern has an AM/PM marker.
    QString longTime() const {
        return QString::number(parts_.hour) + u':' + twoDigits(parts_.minute) + u':' +
               twoDigits(parts_.second);
    }

    qsizetype writeYear(qsizetype i, qsizetype n) {
        if (n >= 4) return put(i, 4, QString::number(parts_.year).rightJustified(4, u'0'));
        // "yyy" also lands here: two letters give the short year and the third is then read alone
        // as the day of the year.
        if (n >= 2) return put(i, 2, twoDigits(parts_.year % 100));
        return put(i, 1, QString::number(DatePart(QStringLiteral("y"), serial_)));
    }

    qsizetype writeMonthOrMinute(qsizetype i, qsizetype n) {
        // In "hh:mm" the colon leaves the hour flag set, so "mm" is minutes; in "mm:ss" no hour
        // came before and "mm" is the month. Three or more letters are the month even after an
        // hour.
        if (lastWasHour_ && n <= 2) return put(i, n, number(parts_.minute, n == 2));
        if (n >= 4) return put(i, 4, QString::number(parts_.month) + u'月');
        if (n == 3) return put(i, 3, QString::number(parts_.month));
        return put(i, n, number(parts_.month, n == 2));
    }

    qsizetype writeDay(qsizetype i, qsizetype n) {
        if (n >= 6) return put(i, 6, longDate());
        if (n == 5) return put(i, 5, shortDate());
        if (n == 4)
            return put(i, 4, QString::fromUtf16(kDayNames[Weekday(serial_) - 1]) + QStringLiteral("曜日"));
        if (n == 3) return put(i, 3, QString::fromUtf16(kDayNames[Weekday(serial_) - 1]));
        return put(i, n, number(parts_.day, n == 2));
    }

    // Needs a run of at least three, which writeToken() checks.
    qsizetype writeJapaneseDay(qsizetype i, qsizetype n) {
        const QString name = QString::fromUtf16(kDayNames[Weekday(serial_) - 1]);
        return n >= 4 ? put(i, 4, name + QStringLiteral("曜日")) : put(i, 3, name);
    }

    qsizetype writeEra(qsizetype i, qsizetype n) {
        const Era* era = eraOf(parts_);
        const qsizetype length = std::min<qsizetype>(n, 3);
        // Before the first era the token is used up but shows nothing, while e still gives the
        // western year.
        if (!era) return put(i, length, QString());
        const char16_t* text = length == 1 ? era->initial : length == 2 ? era->first : era->name;
        return put(i, length, QString::fromUtf16(text));
    }

    qsizetype writeMeridiem(qsizetype i) {
        // Tells "am/pm" from "a/p" by its second character. The marker is cut from the pattern, so
        // its case survives: at 15:00 "am/pm" gives "pm" and "A/P" gives "P".
        const bool full = pattern_[i + 1] != u'/';
        const qsizetype length = full ? 5 : 3;
        const QString marker = pattern_.mid(i, length);
        const QString chosen = parts_.hour < 12 ? marker.section(u'/', 0, 0) : marker.section(u'/', 1, 1);
        return put(i, length, chosen);
    }

    QString shortDate() const {
        return QString::number(parts_.year).rightJustified(4, u'0') + u'/' + twoDigits(parts_.month) + u'/' +
               twoDigits(parts_.day);
    }

    QString longDate() const {
        return QString::number(parts_.year) + u'年' + QString::number(parts_.month) + u'月' +
               QString::number(parts_.day) + u'日';
    }

    // Kept beside the split parts because Weekday() and DatePart() take the serial.
    double serial_;
    DateTimeParts parts_;
    const QString& pattern_;
    QString out_;
    bool twelveHour_ = false;
    bool lastWasHour_ = false;
};

// Compares the whole pattern, and must run before the writer, which would read the "s" of "Short
// Date" as seconds.
QString namedDatePattern(const QString& pattern) {
    static const QList<std::pair<QString, QString>> kNamed = {
        {QStringLiteral("short date"), QStringLiteral("yyyy/mm/dd")},
        {QStringLiteral("long date"), QStringLiteral("dddddd")},
        {QStringLiteral("short time"), QStringLiteral("hh:mm")},
        {QStringLiteral("long time"), QStringLiteral("ttttt")},
    };
    for (const auto& [name, expansion] : kNamed) {
        if (pattern.compare(name, Qt::CaseInsensitive) == 0) return expansion;
    }
    return pattern;
}

}  // namespace

QString generalDateText(double serial) {
    const DateTimeParts p = splitSerial(serial);
    const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
    // A time alone drops the date, so 0.5 gives "12:00:00" and 1.5 gives "1899/12/31 12:00:00".
    // Serial 0 has neither part and shows its date, "1899/12/30", so the text is never empty.
    const bool hasDate = static_cast<int64_t>(serial) != 0 || !hasTime;
    QString text;
    if (hasDate) text = DateWriter(serial, QStringLiteral("yyyy/mm/dd")).write();
    if (hasDate && hasTime) text += u' ';
    if (hasTime) text += DateWriter(serial, QStringLiteral("ttttt")).write();
    return text;
}

QString formatDateSerial(double serial, const QString& pattern) {
    if (pattern.isEmpty() || pattern.compare(QStringLiteral("general date"), Qt::CaseInsensitive) == 0) {
        return generalDateText(serial);
    }
    // The expansion needs a named variable, since the writer keeps only a reference to it.
    const QString expanded = namedDatePattern(pattern);
    return DateWriter(serial, expanded).write();
}

}  // namespace vb::format_detail
