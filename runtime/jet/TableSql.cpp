/*
 * Turns Jet table and index definitions into SQLite DDL, and recovers from stored DDL or index
 * names the facts that SQLite keeps no flag for. Such facts travel as markers: a constraint name
 * marks a text column that refuses zero-length values, and a name suffix marks the primary key.
 * Writers and readers share these markers, so both sides must change together. The readers of
 * CREATE TABLE text also accept statements that the Jet tokenizer rejects.
 */
#include "runtime/jet/TableSql.h"

#include <QStringList>

#include "runtime/jet/JetError.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/jet/Tokenizer.h"
#include "runtime/vb/Error.h"

namespace jet::tablesql {

namespace {
constexpr char16_t kNoZeroLength[] = u"jet_nozerolength";
constexpr char16_t kPrimarySuffix[] = u".pk";
}  // namespace

QString columnDefinition(const ColumnDef& c) {
    // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY column, so a counter leaves here
    // with this fixed text, and its NOT NULL, default and checks are not written.
    if (c.type.isCounter()) return quoteName(c.name) + u" INTEGER PRIMARY KEY AUTOINCREMENT"_qs;
    QString sql = quoteName(c.name) + u' ' + c.type.declared();
    if (c.type.isText()) sql += u" COLLATE "_qs + QString::fromUtf16(kCollation);
    if (c.required) sql += u" NOT NULL"_qs;
    if (!c.defaultValue.isEmpty()) {
        // SQLite takes a bare literal or signed number after DEFAULT but wants parentheses round
        // other expressions: 0 stays 0, while Now() becomes (Now()).
        const bool plainLiteral = c.defaultValue.startsWith(u'\'') || c.defaultValue.startsWith(u'-') ||
                                  c.defaultValue.front().isDigit();
        sql += u" DEFAULT "_qs + (plainLiteral ? c.defaultValue : u'(' + c.defaultValue + u')');
    }
    // A Null passes this check, because Null <> '' is Null and CHECK fails only on false; NOT NULL
    // alone keeps Nulls out.
    if (c.type.isText() && !c.allowZeroLength)
        sql += u" CONSTRAINT "_qs + quoteName(QString::fromUtf16(kNoZeroLength)) + u" CHECK ("_qs +
               quoteName(c.name) + u" <> '')"_qs;
    return sql;
}

QString createTable(const TableDef& table, const QString& sqlName) {
    QStringList columns;
    int counters = 0;
    for (const ColumnDef& c : table.columns) {
        columns.append(columnDefinition(c));
        counters += c.type.isCounter() ? 1 : 0;
    }
    // Each counter brings its own PRIMARY KEY clause, and SQLite allows one per table.
    if (counters > 1)
        raise(err::kFailed, u"オートナンバー型のフィールドは 1 つのテーブルに 1 つだけです。"_qs);
    // SQLite has no tables without columns.
    if (columns.isEmpty()) columns.append(quoteName(QString::fromUtf16(kPlaceholder)));
    return u"CREATE TABLE "_qs + quoteName(sqlName) + u" ("_qs + columns.join(u", "_qs) + u')';
}

// SQLite index names are unique in the whole database, Jet's only within a table, hence the table
// prefix: PrimaryKey on Orders becomes Orders.PrimaryKey.pk.
QString indexSqlName(const QString& table, const IndexDef& index) {
    return table + u'.' + index.name + (index.primaryKey ? QString::fromUtf16(kPrimarySuffix) : QString());
}

QString createIndex(const QString& table, const IndexDef& index) {
    QStringList columns;
    for (const QString& c : index.columns) columns.append(quoteName(c));
    return u"CREATE "_qs + (index.unique || index.primaryKey ? u"UNIQUE "_qs : QString()) + u"INDEX "_qs +
           quoteName(indexSqlName(table, index)) + u" ON "_qs + quoteName(table) + u" ("_qs +
           columns.join(u", "_qs) + u')';
}

IndexDef indexFromSqlName(const QString& table, const QString& sqlName) {
    IndexDef index;
    index.name = sqlName;
    const QString prefix = table + u'.';
    // An index without the table's prefix keeps its full name and gets no flags.
    if (!sqlName.startsWith(prefix, Qt::CaseInsensitive)) return index;
    index.name = sqlName.mid(prefix.size());
    const QString suffix = QString::fromUtf16(kPrimarySuffix);
    if (index.name.contains(u'.') && index.name.endsWith(suffix)) {
        index.name.chop(suffix.size());
        index.primaryKey = index.unique = true;
    }
    return index;
}

namespace {

// The elements between the outer parentheses of CREATE TABLE, each as its tokens.
QList<Tokens> elements(const QString& createSql) {
    const Tokens t = tokenize(createSql);
    QList<Tokens> parts;
    int depth = 0;
    Tokens current;
    for (const Token& tok : t) {
        if (tok.isSymbol(u"(") && ++depth == 1) continue;
        if (tok.isSymbol(u")") && --depth == 0) break;
        // Only a comma at depth 1 ends an element, so the one in CHECK (a IN (1, 2)) stays inside
        // its column.
        if (depth == 1 && tok.isSymbol(u",")) {
            parts.append(current);
            current.clear();
        } else if (depth >= 1) {
            current.append(tok);
        }
    }
    if (!current.isEmpty()) parts.append(current);
    return parts;
}

}  // namespace

// Tables and views written by other tools may hold SQLite syntax the Jet tokenizer refuses; they
// carry none of the catalog's own markers then.
QSet<QString> columnsWithoutZeroLength(const QString& createSql) {
    QSet<QString> names;
    QList<Tokens> parts;
    try {
        parts = elements(createSql);
    } catch (const vb::Error&) {
        return names;
    }
    for (const Tokens& e : parts) {
        if (e.isEmpty() || !e.first().isName()) continue;
        // The set holds lower-cased names, so lookups must lower-case theirs too.
        for (const Token& tok : e)
            if (tok.isName() && tok.text == QStringView(kNoZeroLength))
                names.insert(e.first().text.toLower());
    }
    return names;
}

bool hasAutoIncrement(const QString& createSql) {
    try {
        for (const Token& tok : tokenize(createSql))
            if (tok.isWord(u"AUTOINCREMENT")) return true;
        return false;
    } catch (const vb::Error&) {
        // Plain search stands in when the text cannot be split into tokens.
        return createSql.contains(u"AUTOINCREMENT"_qs, Qt::CaseInsensitive);
    }
}

}  // namespace jet::tablesql
