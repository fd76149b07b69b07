#include "Server/ServerSql.h"

#include <QDateTime>

#include "Server/ServerTypes.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

QString quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString dateLiteral(const vb::Variant& value) {
    const QDateTime dt = vb::toQDateTime(vb::CDate(value));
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
        if (isPlainNumber(text)) return text;
        if (vb::IsNumeric(value)) return vb::CStr(vb::CDbl(value));
        return quoted(text);
    }
    if (value.isDate()) return dateLiteral(value);
    return vb::CStr(value);
}

const vb::Variant& listValue(const vb::Variant& values, int16_t dimension, int16_t row, int32_t k) {
    return dimension == 1 ? values(k) : values(row, k);
}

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
            return quoted(value.type() == vb::VarType::Boolean ? numberLiteral(value) : vb::CStr(value));
        case dataset::Date:
            if (value.isString() && value.asString().trimmed().isEmpty()) return QStringLiteral("NULL");
            if (vb::IsDate(value))
                return vb::CDbl(vb::CDate(value)) == 0.0 ? QStringLiteral("NULL") : dateLiteral(value);
            if (value.isNumber() && vb::CDbl(value) == 0.0) return QStringLiteral("NULL");
            return quoted(vb::CStr(value));
        default:
            return numberLiteral(value);
    }
}

namespace {

// The end of the quoted text, date or bracketed name that starts at i (one past its closing mark).
int skipLiteral(const QString& sql, int i) {
    const QChar open = sql[i];
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    int j = i + 1;
    while (j < sql.size()) {
        if (sql[j] == close) {
            // A doubled quote inside a text is part of it.
            if ((close == QLatin1Char('\'') || close == QLatin1Char('"')) && j + 1 < sql.size() &&
                sql[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return j;
}

}  // namespace

QString dfReplaceSQLParam(vb::Variant& sql, const vb::Variant& values) {
    const QString text = vb::CStr(sql);
    if (!text.contains(QLatin1Char('@'))) return text;
    int16_t dims = 0;
    NumberOfDims(values, dims);
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#') ||
            c == QLatin1Char('[')) {
            const int end = skipLiteral(text, i);
            out += text.mid(i, end - i);
            i = end;
            continue;
        }
        if (c != QLatin1Char('@')) {
            out += c;
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) ++j;
        bool ok = false;
        const int n = text.mid(i + 1, j - i - 1).toInt(&ok);
        QString replacement = text.mid(i, j - i);
        if (ok && n >= 1) {
            if (dims == 0) {
                if (n == 1) replacement = dfServerSQLValue(values);
            } else {
                const vb::Array& list = values.asArray();
                const int32_t index = list.lbound(1) + n - 1;
                if (index <= list.ubound(1)) replacement = dfServerSQLValue(list(index));
            }
        }
        out += replacement;
        i = j;
    }
    sql = out;
    return out;
}

void dfMakeSetList(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                   const vb::Variant& values, int16_t dimension, int16_t row, QString& list,
                   bool myAutoNumber) {
    list.clear();
    const vb::Array& kindList = kinds.asArray();
    for (int32_t k = kindList.lbound(1); k <= kindList.ubound(1); ++k) {
        if (!included(kinds, k, myAutoNumber)) continue;
        const int16_t kind = vb::CInt(kinds(k));
        const QString literal = dfKindSQLValue(listValue(values, dimension, row, k), kind);
        list += table;
        list += u'.';
        list += vb::CStr(names(k));
        list += u" =";
        if (literal == QLatin1String("NULL") && kind == dataset::Date) {
            list += literal;
        } else {
            list += u' ';
            list += literal;
            list += u' ';
        }
        list += u',';
    }
    list.chop(1);
}

QString serverInsertSql(const QString& table, const vb::Variant& names, const vb::Variant& kinds,
                        const vb::Variant& values, int16_t dimension, int16_t row, bool myAutoNumber) {
    QString fields, literals;
    const vb::Array& kindList = kinds.asArray();
    for (int32_t k = kindList.lbound(1); k <= kindList.ubound(1); ++k) {
        if (!included(kinds, k, myAutoNumber)) continue;
        if (!fields.isEmpty()) {
            fields += u", ";
            literals += u", ";
        }
        fields += u'[';
        fields += vb::CStr(names(k));
        fields += u']';
        literals += dfKindSQLValue(listValue(values, dimension, row, k), vb::CInt(kinds(k)));
    }
    if (fields.isEmpty()) throw vb::Error(-2147217900, QStringLiteral("INSERTする列がありません。"));
    QString sql;
    sql.reserve(table.size() + fields.size() + literals.size() + 32);
    sql += u"INSERT INTO ";
    sql += table;
    sql += u" (";
    sql += fields;
    sql += u") VALUES (";
    sql += literals;
    sql += u");";
    return sql;
}
