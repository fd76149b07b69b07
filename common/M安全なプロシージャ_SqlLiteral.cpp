/*
 * Builds Jet SQL text from Variant values, either as one literal or as the column list and SELECT
 * list of an INSERT. A single literal is chosen by the value's own type, a list constant by the
 * kind declared for its column, so True comes out as True on the first path and as -1 in a number
 * column on the second. The list builder checks its arrays, then makes one pass that skips a
 * column or adds its name and constant. Errors raised while values are converted are trapped in
 * the two public functions, so the helpers need no handling of their own.
 */
#include "common/M安全なプロシージャ_SqlLiteral.h"

#include <QRegularExpression>
#include <optional>

#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// O'Brien becomes 'O''Brien', and an empty text becomes two apostrophes, which is still a complete
// literal.
QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The text of a value for a number column (kinds -1 and 0): numbers as they stand, True and False
// (as values or as texts) as -1 and 0; nullopt for anything else, which is refused rather than
// quoted, so a text never lands in a number or Yes/No column.
std::optional<QString> numberText(const vb::Variant& value) {
    // Accepts -12.5 and 1e3, but not +5, .5 or 1,234. An accepted text goes into the statement
    // unquoted and unchanged, so widening this pattern widens what can reach the SQL.
    static const QRegularExpression plainNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    switch (value.type()) {
        case vb::VarType::Boolean:
            return value.asBoolean() ? QStringLiteral("-1") : QStringLiteral("0");
        case vb::VarType::String: {
            const QString& text = value.asString();
            if (plainNumber.match(text).hasMatch()) return text;
            if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return QStringLiteral("-1");
            if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
            return std::nullopt;
        }
        case vb::VarType::Object:
            // An object is judged by its default value, through the same rules again; Nothing is
            // refused.
            return value.asObject() ? numberText(value.asObject()->defaultValue()) : std::nullopt;
        default:
            if (value.isNumber()) return vb::CStr(value);
            return std::nullopt;
    }
}

QString literalOf(const vb::Variant& value) {
    switch (value.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            return QStringLiteral("NULL");
        case vb::VarType::Date:
            if (value.asDateSerial() == 0) return QStringLiteral("NULL");
            return QLatin1Char('#') + vb::CStr(value) + QLatin1Char('#');
        case vb::VarType::String:
            return quoted(value.asString());
        case vb::VarType::Object:
            // The bare "" means that there is no literal at all. It differs from the literal of an
            // empty string, which consists of two apostrophes.
            return value.asObject() ? literalOf(value.asObject()->defaultValue()) : QString();
        case vb::VarType::Array:
        case vb::VarType::Error:
            return QString();
        default:
            return vb::CStr(value);
    }
}

// The Null test has to come before CStr, which raises an error on Null. The number 0 and False are
// kept, as their texts are not empty.
bool leftOut(const vb::Variant& value) {
    return value.isEmpty() || value.isNull() || vb::CStr(value).isEmpty();
}

// The constant of one column; nullopt when a number column holds a value that is not a number.
std::optional<QString> constantOf(int32_t kind, const vb::Variant& value) {
    switch (kind) {
        case -1:
        case 0: {
            const std::optional<QString> number = numberText(value);
            if (!number) return std::nullopt;
            return QLatin1Char(' ') + *number;
        }
        case 1:
            // The declared kind decides here, not the value's type: the number 12 in a text column
            // becomes '12'.
            return QLatin1Char(' ') + quoted(vb::CStr(value));
        case 2:
            // The time of day is dropped: 2024/01/31 9:05 is written as #2024/01/31#.
            return QStringLiteral(" #") + vb::Format(vb::CDate(value), QStringLiteral("yyyy/mm/dd")) +
                   QLatin1Char('#');
        default:
            // Unlike nullopt this is no refusal: the caller keeps the column name and adds no
            // constant for it.
            return QString();
    }
}

}  // namespace

QString dfSQLValue(const vb::Variant& value) {
    return vb::trapValue(QString(), [&] { return literalOf(value); });
}

QString dfSelectConstSQL(const vb::Variant& names, const vb::Variant& kinds, const vb::Variant& values,
                         int16_t shape, int16_t row, QString& columnList, QString& selectList,
                         bool autoNumber) {
    const QString name = QStringLiteral("dfSelectConstSQL ");
    vb::Variant upper;
    vb::Variant lower;
    // Only the check matters in this loop. The upper bound it yields is replaced by that of kinds
    // below.
    for (const vb::Variant* list : {&names, &values}) {
        const QString checked = sfArrayUB(*list, upper);
        if (!checked.isEmpty())
            return chainError(checked, name, -1, QStringLiteral("sfArrayUB の呼び出しでエラー"));
    }
    const QString range = sf配列の添字の範囲(kinds, lower, upper);
    if (!range.isEmpty())
        return chainError(range, name, -1, QStringLiteral("sf配列の添字の範囲 の呼び出しでエラー"));
    return vb::trap(name, [&] {
        // The lists are first touched here, after the array checks. Each starts with a trailing
        // blank, so that the final chop takes only this blank when no column was added.
        columnList = QStringLiteral("( ");
        selectList = QStringLiteral("SELECT ");
        for (int32_t i = vb::CLng(lower); i <= vb::CLng(upper); ++i) {
            const int32_t kind = vb::CLng(kinds(i));
            if (!autoNumber && kind == -1) continue;
            const vb::Variant& value = shape == 1 ? values(i) : values(row, i);
            if (leftOut(value)) continue;
            const QString column = vb::CStr(names(i));
            columnList += QLatin1Char(' ') + column + QStringLiteral(" ,");
            const std::optional<QString> constant = constantOf(kind, value);
            if (!constant)
                return dfSemCreate(
                    name, -2,
                    QStringLiteral("数値の列 ") + column + QStringLiteral(" に数値でない値があります"),
                    QString());
            if (!constant->isEmpty())
                selectList +=
                    *constant + QStringLiteral(" AS 式") + QString::number(i) + QStringLiteral(" ,");
        }
        // Each entry ends in a comma, and the last one is cut off here. Index 0 with A, kind 0,
        // value 5 and index 1 with B, kind 1, value x give "(  A , B ) " and "SELECT  5 AS 式0 ,
        // 'x' AS 式1 ;".
        columnList.chop(1);
        selectList.chop(1);
        columnList += QStringLiteral(") ");
        selectList += QLatin1Char(';');
        return QString();
    });
}
