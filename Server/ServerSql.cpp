/*
 * Turns values into SQL in two forms: a literal written into the statement, or a parameter bound
 * in the literal's place. Literals are spelled by the value's own type or by the field's kind
 * code. The parameter functions answer the frequent cases directly and send the rest through the
 * literal and back, so that both forms mean the same value. Placeholder replacement works with
 * literals, while the INSERT and SET builders write question marks whose values
 * serverRecordParameters collects. Builders and collector walk the same kind list with the same
 * filter, which keeps marks and values in step.
 */
#include "Server/ServerSql.h"

#include <QDateTime>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "Server/ServerTypes.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "runtime/jet/IsoDate.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Doubling keeps an apostrophe inside the text: it's becomes 'it''s'. literalValue undoes this, so
// the two must change together.
QString quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString dateLiteral(const vb::Variant& value) {
    const QDateTime dt = vb::toQDateTime(vb::CDate(value));
    // A value at midnight is written as a bare date; any other gets its time down to the second,
    // and fractions of a second are dropped.
    const QString format =
        dt.time() == QTime(0, 0) ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("yyyy/MM/dd HH:mm:ss");
    return QLatin1Char('#') + dt.toString(format) + QLatin1Char('#');
}

// Digits, with a sign, a fraction and an exponent: [+-]?[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isPlainNumber(const QString& text) {
    qsizetype i = 0;
    auto sign = [&] {
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    };
    // Reports whether at least one digit was passed, so "1.", ".5" and "2e" are all turned down.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
        return i > start;
    };
    sign();
    if (!digits()) return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        sign();
        if (!digits()) return false;
    }
    // Anything left over, as in "12a", means the text is no plain number.
    return i == text.size();
}

QString numberLiteral(const vb::Variant& value) {
    if (value.type() == vb::VarType::Boolean)
        return value.asBoolean() ? QStringLiteral("-1") : QStringLiteral("0");
    if (value.isString()) {
        const QString text = value.asString().trimmed();
        if (text.isEmpty()) return QStringLiteral("NULL");
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return QStringLiteral("-1");
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
        // The digits go in as typed. Converting them first would lose some of a long number such
        // as 12345678901234567890, which a Double cannot hold exactly.
        if (isPlainNumber(text)) return text;
        // Other spellings that count as numeric are rewritten from their Double value, so the raw
        // text never enters the statement unquoted.
        if (vb::IsNumeric(value)) return vb::CStr(vb::CDbl(value));
        return quoted(text);
    }
    if (value.isDate()) return dateLiteral(value);
    return vb::CStr(value);
}

const vb::Variant& listValue(const vb::Variant& values, int16_t dimension, int16_t row, int32_t k) {
    return dimension == 1 ? values(k) : values(row, k);
}

// The one test for which columns take part. serverSetList, serverInsertSql and
// serverRecordParameters must all use it, or values would bind to the wrong columns.
bool included(const vb::Variant& kinds, int32_t k, bool myAutoNumber) {
    return vb::CInt(kinds(k)) != dataset::AutoNumber || myAutoNumber;
}

}  // namespace

QString bracketName(const QString& name) {
    QString bracketed;
    bracketed.reserve(name.size() + 2);
    bracketed += u'[';
    bracketed += name;
    bracketed += u']';
    return bracketed;
}

// Goes by the value's own type only: the text "12" gives '12' here, whereas dfKindSQLValue gives
// 12 for a number field.
QString dfServerSQLValue(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty() || value.isMissing()) return QStringLiteral("NULL");
    if (value.isString()) return quoted(value.asString());
    if (value.isDate()) return dateLiteral(value);
    return numberLiteral(value);
}

QString dfKindSQLValue(const vb::Variant& value, int16_t kind) {
    if (value.isNull() || value.isEmpty() || value.isMissing()) return QStringLiteral("NULL");
    switch (kind) {
        case dataset::Text:
            // A Boolean in a text field is stored as the text '-1' or '0', the same spelling
            // number fields get.
            return quoted(value.type() == vb::VarType::Boolean ? numberLiteral(value) : vb::CStr(value));
        case dataset::Date:
            if (value.isString() && value.asString().trimmed().isEmpty()) return QStringLiteral("NULL");
            // Serial 0 stands for "no date" and is stored as NULL; the blank text above and the
            // number 0 below are treated alike.
            if (vb::IsDate(value))
                return vb::CDbl(vb::CDate(value)) == 0.0 ? QStringLiteral("NULL") : dateLiteral(value);
            if (value.isNumber() && vb::CDbl(value) == 0.0) return QStringLiteral("NULL");
            return quoted(vb::CStr(value));
        default:
            return numberLiteral(value);
    }
}

namespace {

// The whole number the digits spell ([+-]?[0-9]+), when it has one the data file keeps as an integer.
std::optional<int64_t> wholeNumber(const QString& text) {
    qsizetype i = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // Stops an empty text and a lone sign, which have no digits.
    if (i == text.size()) return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text[j] < u'0' || text[j] > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // Digits beyond 64 bits give nothing, and literalValue then reads them as a floating number.
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// The value the data file reads from a literal made here.
vb::Variant literalValue(const QString& literal) {
    // The text NULL cannot be mistaken for this, because its literal starts with an apostrophe.
    if (literal == u"NULL") return vb::Variant::null();
    if (literal.startsWith(u'\'')) {
        QString text = literal.mid(1, literal.size() - 2);
        text.replace(QStringLiteral("''"), QStringLiteral("'"));
        // The literal '' has nothing between its quotes; a null QString is replaced so that the
        // result stays an empty text.
        return vb::Variant(text.isNull() ? QStringLiteral("") : text);
    }
    if (literal.startsWith(u'#')) {
        const std::optional<QString> iso = jet::isoFromJetDateLiteral(literal.mid(1, literal.size() - 2));
        if (!iso) throw vb::Error(-1, QStringLiteral("SQL文の作成中のエラー"));
        return vb::Variant(*iso);
    }
    // Picks the narrowest type that holds the number: 5 becomes a Long, 3000000000 a Currency.
    // Past the Currency range, or with a fraction or exponent, the literal falls through to a
    // Double: 1E+15 is not all digits and ends there.
    if (const std::optional<int64_t> whole = wholeNumber(literal)) {
        // Currency carries 64-bit whole numbers as integers (Long only up to 32 bits).
        if (*whole >= INT32_MIN && *whole <= INT32_MAX) return vb::Variant(int32_t(*whole));
        if (*whole >= -922337203685477LL && *whole <= 922337203685477LL)
            return vb::Variant(vb::Currency::fromWhole(*whole));
    }
    return vb::Variant(std::strtod(literal.toLatin1().constData(), nullptr));
}

// The values that bind as they are: those whose literal the data file reads back as the same value.
bool bindsAsItIs(const vb::Variant& value) {
    switch (value.type()) {
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Byte:
        case vb::VarType::Boolean:
        case vb::VarType::Currency:
            return true;
        // Singles and Doubles land here because their text can be rounded, and the parameter has
        // to equal what that text reads back as.
        default:
            return false;
    }
}

// A Double that holds a whole number a Long holds, or a Single that holds one of at most seven
// digits: its literal is its digits (a Single's text has seven significant digits, so a larger one
// is written with an exponent), which the data file reads as that integer.
std::optional<int32_t> wholeFloat(const vb::Variant& value) {
    double number = 0;
    if (value.type() == vb::VarType::Double) {
        number = value.asDouble();
        // Written as a negated range test so that NaN, which fails every comparison, is rejected
        // too.
        if (!(number >= double(INT32_MIN) && number <= double(INT32_MAX))) return std::nullopt;
    } else if (value.type() == vb::VarType::Single) {
        number = value.asSingle();
        if (!(std::fabs(number) < 1e7)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (std::trunc(number) != number) return std::nullopt;
    // The range checks above keep this conversion defined; a double outside int32_t would make it
    // undefined behaviour.
    return int32_t(number);
}

}  // namespace

vb::Variant dfServerSQLParameter(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty() || value.isMissing()) return vb::Variant::null();
    if (value.isString())
        return vb::Variant(value.asString().isNull() ? QStringLiteral("") : value.asString());
    if (bindsAsItIs(value)) return value;
    // Dates and floating numbers take the round trip: a date is spelled as #2024/01/31# and comes
    // back as its ISO text.
    return literalValue(dfServerSQLValue(value));
}

namespace {

// Lives until the program ends, since dfKindSQLParameterInPlace hands out its address.
const vb::Variant kNullParameter = vb::Variant::null();

}  // namespace

// The pointer returned may be the address of value itself, so it must not outlive the caller's
// value. A text meant for a number or date field gives nullptr, as it has to be parsed first.
const vb::Variant* dfKindSQLParameterInPlace(const vb::Variant& value, int16_t kind) {
    // One look at the value's kind: this runs for every column of every line saved.
    switch (value.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
        case vb::VarType::Error:  // Missing
            return &kNullParameter;
        case vb::VarType::String:
            return kind == dataset::Text && !value.asString().isNull() ? &value : nullptr;
        default:
            // A value that binds as it is, in a field neither of text nor of date.
            return kind != dataset::Text && kind != dataset::Date && bindsAsItIs(value) ? &value : nullptr;
    }
}

vb::Variant dfKindSQLParameter(const vb::Variant& value, int16_t kind) {
    if (const vb::Variant* same = dfKindSQLParameterInPlace(value, kind)) return *same;
    switch (kind) {
        case dataset::Text:
            // A text without characters binds as the empty text, never as Null.
            if (value.isString()) return vb::Variant(QStringLiteral(""));
            break;
        case dataset::Date:
            // Shortcut for real dates that skips the literal; serial 0 still becomes Null, as in
            // dfKindSQLValue.
            if (value.isDate()) {
                const double serial = vb::CDbl(value);
                if (serial == 0.0) return vb::Variant::null();
                return vb::Variant(jet::isoTextOfSerial(serial));
            }
            break;
        default:
            // Saves the detour through text for whole floats: 3.0 binds as the Long 3, while 2.5
            // goes on to the literal below.
            if (const std::optional<int32_t> whole = wholeFloat(value)) return vb::Variant(*whole);
    }
    // What remains is spelled as a literal and read back: " 12 " in a number field gives the
    // literal 12, then the Long 12.
    return literalValue(dfKindSQLValue(value, kind));
}

namespace {

// The end of the quoted text, date or bracketed name that starts at i (one past its closing mark).
int skipLiteral(const QString& sql, int i) {
    const QChar open = sql[i];
    // A bracket closes with its counterpart, the other marks with themselves.
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    int j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == close) {
            // A doubled quote inside a text is part of it.
            if ((close == QLatin1Char('\'') || close == QLatin1Char('"')) && j + 1 < sql.size() &&
                sql[j + 1] == close) {
                // Steps over both quotes. In 'it''s' the pair at 3 and 4 is passed, and the quote
                // at 6 ends the text, giving 7.
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    // An unclosed literal runs to the end of the statement, so the caller copies the rest
    // unchanged.
    return j;
}

// A quote, date sign or bracket opens a literal, copied as it stands.
bool opensLiteral(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#') || c == QLatin1Char('[');
}

}  // namespace

QString dfReplaceSQLParam(vb::Variant& sql, const vb::Variant& values) {
    const QString text = vb::CStr(sql);
    // Without a placeholder, sql is left untouched, its type included.
    if (!text.contains(QLatin1Char('@'))) return text;
    int16_t dims = 0;
    NumberOfDims(values, dims);
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (opensLiteral(c)) {
            const int end = skipLiteral(text, i);
            out += text.mid(i, end - i);
            i = end;
            continue;
        }
        if (c != QLatin1Char('@')) {
            // The plain text up to the next literal or placeholder, copied in one piece.
            int end = i + 1;
            while (end < text.size() && !opensLiteral(text[end]) && text[end] != QLatin1Char('@')) ++end;
            out += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        int j = i + 1;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) ++j;
        bool ok = false;
        // Taking all digits makes @12 the twelfth value, not @1 followed by a 2. A bare @ or a
        // number too large for int fails here and is copied as it stands.
        const int n = text.mid(i + 1, j - i - 1).toInt(&ok);
        QString replacement = text.mid(i, j - i);
        if (ok && n >= 1) {
            if (dims == 0) {
                if (n == 1) replacement = dfServerSQLValue(values);
            } else {
                const vb::Array& list = values.asArray();
                // Placeholders count from 1 whatever the array's lower bound: with bounds 0 to 4,
                // @3 reads element 2.
                const int32_t index = list.lbound(1) + n - 1;
                if (index <= list.ubound(1)) replacement = dfServerSQLValue(list(index));
            }
        }
        // The inserted literal is not scanned again, so a value containing @2 stays as it is.
        out += replacement;
        i = j;
    }
    sql = out;
    return out;
}

// The bounds come from the kind list, so names must cover the same indexes. When no column takes
// part the result is empty, where serverInsertSql raises an error.
QString serverSetList(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                      bool myAutoNumber) {
    QString list;
    const vb::Array& kindList = kinds.asArray();
    for (int32_t k = kindList.lbound(1); k <= kindList.ubound(1); ++k) {
        if (!included(kinds, k, myAutoNumber)) continue;
        if (!list.isEmpty()) list += u", ";
        list += table;
        list += u'.';
        list += vb::CStr(names(k));
        list += u" = ?";
    }
    return list;
}

QString serverInsertSql(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                        bool myAutoNumber) {
    QString fields, marks;
    const vb::Array& kindList = kinds.asArray();
    for (int32_t k = kindList.lbound(1); k <= kindList.ubound(1); ++k) {
        if (!included(kinds, k, myAutoNumber)) continue;
        // One test serves both lists, since each column adds to the two together.
        if (!fields.isEmpty()) {
            fields += u", ";
            marks += u", ";
        }
        fields += bracketName(vb::CStr(names(k)));
        marks += u'?';
    }
    if (fields.isEmpty()) throw vb::Error(-2147217900, QStringLiteral("INSERTする列がありません。"));
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + fields +
           QStringLiteral(") VALUES (") + marks + QStringLiteral(");");
}

std::vector<vb::Variant> serverRecordParameters(const vb::Variant& kinds, const vb::Variant& values,
                                                int16_t dimension, int16_t row, bool myAutoNumber) {
    std::vector<vb::Variant> parameters;
    const vb::Array& kindList = kinds.asArray();
    // Room for every entry, an upper limit when auto-number columns are left out.
    parameters.reserve(size_t(kindList.ubound(1) - kindList.lbound(1) + 1));
    for (int32_t k = kindList.lbound(1); k <= kindList.ubound(1); ++k) {
        if (!included(kinds, k, myAutoNumber)) continue;
        // A one-dimensional value list ignores row. Each value is converted by its own field's
        // kind, so a mixed record needs no preparation by the caller.
        parameters.push_back(dfKindSQLParameter(listValue(values, dimension, row, k), vb::CInt(kindList(k))));
    }
    return parameters;
}
