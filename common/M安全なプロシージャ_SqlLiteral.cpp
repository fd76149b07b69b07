#include "common/M安全なプロシージャ_SqlLiteral.h"

#include <QRegularExpression>

#include "common/M安全なプロシージャ_Arrays.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

QString quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// A value the original wrote unquoted: its text when it is a number, a quoted text otherwise, so a
// text can never be read as SQL.
QString unquoted(const vb::Variant& value) {
    static const QRegularExpression plainNumber(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    const QString text = vb::CStr(value);
    if (value.isString() && !plainNumber.match(text).hasMatch()) return quoted(text);
    return text;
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
            return literalOf(value.asObject() ? value.asObject()->defaultValue() : vb::Variant());
        case vb::VarType::Array:
        case vb::VarType::Error:
            return QString();
        default:
            return vb::CStr(value);
    }
}

bool leftOut(const vb::Variant& value) {
    return value.isEmpty() || value.isNull() || vb::CStr(value).isEmpty();
}

QString constantOf(int32_t kind, const vb::Variant& value) {
    switch (kind) {
        case -1:
        case 0:
            return QLatin1Char(' ') + unquoted(value);
        case 1:
            return QLatin1Char(' ') + quoted(vb::CStr(value));
        case 2:
            return QStringLiteral(" #") + vb::Format(vb::CDate(value), QStringLiteral("yyyy/mm/dd")) +
                   QLatin1Char('#');
        default:
            return {};
    }
}

}  // namespace

QString dfSQLValue(const vb::Variant& value) {
    return vb::trapValue(QString(), [&] { return literalOf(value); });
}

void dfSelectConstSQL(const vb::Variant& names, const vb::Variant& kinds, const vb::Variant& values,
                      int16_t shape, int16_t row, QString& columnList, QString& selectList, bool autoNumber) {
    vb::Variant upper;
    vb::Variant lower;
    if (!sfArrayUB(names, upper).isEmpty() || !sfArrayUB(values, upper).isEmpty()) return;
    if (!sf配列の添字の範囲(kinds, lower, upper).isEmpty()) return;
    try {
        columnList = QStringLiteral("( ");
        selectList = QStringLiteral("SELECT ");
        for (int32_t i = vb::CLng(lower); i <= vb::CLng(upper); ++i) {
            const int32_t kind = vb::CLng(kinds(i));
            if (!autoNumber && kind == -1) continue;
            const vb::Variant& value = shape == 1 ? values(i) : values(row, i);
            if (leftOut(value)) continue;
            columnList += QLatin1Char(' ') + vb::CStr(names(i)) + QStringLiteral(" ,");
            const QString constant = constantOf(kind, value);
            if (!constant.isEmpty())
                selectList += constant + QStringLiteral(" AS 式") + QString::number(i) + QStringLiteral(" ,");
        }
        columnList.chop(1);
        selectList.chop(1);
        columnList += QStringLiteral(") ");
        selectList += QLatin1Char(';');
    } catch (...) {
        // The statement is left unfinished; the database refuses it and its caller reports that.
    }
}
