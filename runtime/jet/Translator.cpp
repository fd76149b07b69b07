/*
 * Translates one Jet statement into SQLite text or, for DDL, into a parsed schema change. The
 * statement is split into tokens, freed of its closing semicolon and passed through the right join
 * rewrite, then its first token picks the translator. SELECT is rewritten as a whole, while
 * INSERT, UPDATE and DELETE are cut into token slices that are rewritten one by one and put
 * together again. The helpers find the end of a slice by its End token, so every slice must carry
 * one. Written values are mostly wrapped in jet_store, and translateCached() keeps finished
 * translations by statement text.
 */
#include "runtime/jet/Translator.h"

#include <QHash>
#include <optional>

#include "runtime/jet/DdlParser.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/JoinRewrite.h"

namespace jet {

namespace {

// Takes the tokens in [from, to) and closes them with an End token of their own, placed where the
// first token left out stood. A piece made with plain mid() would lack it, and endOf() would then
// drop its last real token.
Tokens slice(const Tokens& t, int from, int to) {
    Tokens s = t.mid(from, to - from);
    s.append(Token{Token::Kind::End, {}, t.value(to).position});
    return s;
}

// The index of the End token, which is also the number of real tokens.
int endOf(const Tokens& t) { return int(t.size()) - 1; }

// The first Word equal to the keyword outside parentheses, from `from` on; -1 when there is none.
int findTopLevel(const Tokens& t, QStringView keyword, int from) {
    // Counting starts at 0, so `from` must lie outside parentheses. In UPDATE t SET a = (SELECT b
    // FROM u WHERE c = 1) the WHERE sits at depth 1 and is not found.
    int depth = 0;
    for (int i = from; i < endOf(t); ++i) {
        if (t[i].isSymbol(u"(")) ++depth;
        if (t[i].isSymbol(u")")) --depth;
        if (depth == 0 && t[i].isWord(keyword)) return i;
    }
    return -1;
}

// Gives one part more than there are separators, so an empty list yields a single empty part. "a,
// IIf(b, 1, 2)" makes two parts, as the inner commas are at depth 1.
QList<Tokens> splitTopLevel(const Tokens& t, QStringView symbol) {
    QList<Tokens> parts;
    int depth = 0, start = 0;
    for (int i = 0; i < endOf(t); ++i) {
        if (t[i].isSymbol(u"(")) ++depth;
        if (t[i].isSymbol(u")")) --depth;
        if (depth == 0 && t[i].isSymbol(symbol)) {
            parts.append(slice(t, start, i));
            start = i + 1;
        }
    }
    parts.append(slice(t, start, endOf(t)));
    return parts;
}

// Drops the closing ';' (Jet allows one, and nothing after it).
Tokens withoutTerminator(Tokens t) {
    int depth = 0;
    for (int i = 0; i < endOf(t); ++i) {
        if (t[i].isSymbol(u"(")) ++depth;
        if (t[i].isSymbol(u")")) --depth;
        if (depth == 0 && t[i].isSymbol(u";")) {
            // Further semicolons are let through; any other token raises.
            for (int k = i + 1; k < endOf(t); ++k)
                if (!t[k].isSymbol(u";")) raiseSyntax(u"文の後に余分な文字があります: "_qs + t[k].text);
            return slice(t, 0, i);
        }
    }
    return t;
}

QString rewrite(const Tokens& t) { return Rewriter(t).all(); }

QString rewriteExpression(const Tokens& t) { return Rewriter(t).expressionOnly(); }

struct TableRef {
    QString name;
    QString alias;
};

// "t", "t AS a" or "t a": one table and nothing else.
std::optional<TableRef> singleTable(const Tokens& t) {
    // Exact token counts rule out joins and comma lists, which have more tokens than these forms.
    const int n = endOf(t);
    if (n == 1 && t[0].isName()) return TableRef{t[0].text, {}};
    if (n == 3 && t[0].isName() && t[1].isWord(u"AS") && t[2].isName()) return TableRef{t[0].text, t[2].text};
    if (n == 2 && t[0].isName() && t[1].isName()) return TableRef{t[0].text, t[1].text};
    return std::nullopt;
}

// The table a qualifier stands for in a FROM clause: the table it aliases, or itself.
QString tableOfQualifier(const Tokens& from, const QString& qualifier) {
    // Only aliases introduced by AS are looked up: with "Orders AS o" in the clause, o gives
    // Orders.
    for (int i = 0; i + 2 < endOf(from); ++i) {
        if (from[i].isName() && from[i + 1].isWord(u"AS") && from[i + 2].isName() &&
            from[i + 2].text.compare(qualifier, Qt::CaseInsensitive) == 0)
            return from[i].text;
    }
    return qualifier;
}

// One "column = value" of a SET list; the qualifier is empty when the column is written alone.
struct Assignment {
    QString qualifier;
    QString column;
    Tokens value;
};

QList<Assignment> assignments(const Tokens& t) {
    QList<Assignment> list;
    for (const Tokens& part : splitTopLevel(t, u",")) {
        Assignment a;
        int i = 0;
        QStringList names;
        // Collects a dotted name. The End token is no name, so part[i] stays within the list even
        // when the text breaks off.
        while (i < endOf(part) && part[i].isName()) {
            names.append(part[i++].text);
            if (!part[i].isSymbol(u".")) break;
            ++i;
        }
        if (names.isEmpty() || !part[i].isSymbol(u"=")) raiseSyntax(u"SET の代入が正しくありません"_qs);
        // From db.t.col the column is col and the qualifier t; anything further left is ignored.
        // The column must be taken first, since the qualifier is then the last name remaining.
        // With none left the index is -1, for which value() gives an empty string.
        a.column = names.takeLast();
        a.qualifier = names.value(names.size() - 1);
        a.value = slice(part, i + 1, endOf(part));
        list.append(a);
    }
    return list;
}

QString sqlText(const QString& value) {
    // Works on a copy because replace() changes the string in place; O'Brien becomes 'O''Brien'.
    QString v = value;
    return u'\'' + v.replace(u'\'', u"''"_qs) + u'\'';
}

// The value checked against, and converted to, the Jet type of the column it is written into
// (jet_store, StoreFunction.cpp). A column is named, or given by its position.
QString stored(const QString& value, const QString& table, const QString& column) {
    return u"jet_store("_qs + value + u", "_qs + sqlText(table) + u", "_qs + sqlText(column) + u')';
}
// The position counts from 0 and is written as a bare number, while a column name is written as a
// quoted text.
QString stored(const QString& value, const QString& table, int position) {
    return u"jet_store("_qs + value + u", "_qs + sqlText(table) + u", "_qs + QString::number(position) + u')';
}

Translation command(QString sql) {
    Translation tr;
    tr.kind = Translation::Kind::Command;
    tr.sql = std::move(sql);
    return tr;
}

// A single table becomes a plain UPDATE. A join becomes UPDATE ... FROM over a subquery that
// yields the rowid of the target row and one new value per assignment.
Translation translateUpdate(const Tokens& t) {
    const int set = findTopLevel(t, u"SET", 1);
    if (set < 0) raiseSyntax(u"UPDATE に SET がありません"_qs);
    const int where = findTopLevel(t, u"WHERE", set + 1);
    const Tokens target = slice(t, 1, set);
    const QList<Assignment> sets = assignments(slice(t, set + 1, where < 0 ? endOf(t) : where));
    // Starts with its own space and is empty without a WHERE, so both forms below can append it as
    // it is.
    const QString condition = where < 0 ? QString() : u" WHERE "_qs + rewrite(slice(t, where + 1, endOf(t)));

    // Qualifiers in the SET list are dropped here, since SQLite wants bare column names there.
    // jet_store gets the real table name, not the alias.
    if (const auto table = singleTable(target)) {
        QString sql = u"UPDATE "_qs + quoteName(table->name);
        if (!table->alias.isEmpty()) sql += u" AS "_qs + quoteName(table->alias);
        QStringList pieces;
        for (const Assignment& a : sets)
            pieces.append(quoteName(a.column) + u" = "_qs +
                          stored(rewriteExpression(a.value), table->name, a.column));
        return command(sql + u" SET "_qs + pieces.join(u", "_qs) + condition);
    }

    // A join: compute the new values over the join, then write them into the target's rows.
    const QString qualifier = sets.first().qualifier;
    // An SQLite UPDATE writes to one table, so every column must carry the same qualifier.
    for (const Assignment& a : sets) {
        if (a.qualifier.isEmpty() || a.qualifier.compare(qualifier, Qt::CaseInsensitive) != 0)
            raiseSyntax(u"結合の UPDATE では SET の列をすべて同じテーブル名で修飾してください"_qs);
    }
    // The qualifier may be an alias known only inside the join, so the subquery uses it while the
    // outer UPDATE names the real table.
    const QString tableName = tableOfQualifier(target, qualifier);
    const QString table = quoteName(tableName);
    QString inner = u"SELECT "_qs + quoteName(qualifier) + u".rowid AS [__jet_rowid]"_qs;
    QStringList pieces;
    for (int i = 0; i < sets.size(); ++i) {
        // The same name is given inside the subquery and read outside it: the first assignment
        // uses __jet_v1, the second __jet_v2.
        const QString value = u"[__jet_v"_qs + QString::number(i + 1) + u']';
        inner += u", "_qs + rewriteExpression(sets[i].value) + u" AS "_qs + value;
        pieces.append(quoteName(sets[i].column) + u" = "_qs +
                      stored(u"[__jet_u]."_qs + value, tableName, sets[i].column));
    }
    // The condition belongs inside, where all joined tables can be named.
    inner += u" FROM "_qs + rewrite(target) + condition;
    return command(u"UPDATE "_qs + table + u" SET "_qs + pieces.join(u", "_qs) + u" FROM ("_qs + inner +
                   u") AS [__jet_u] WHERE "_qs + table + u".rowid = [__jet_u].[__jet_rowid]"_qs);
}

// The table a DELETE list names: the first t.*, else the first qualified column.
QString deleteQualifier(const Tokens& list) {
    for (int i = 0; i + 2 < endOf(list); ++i)
        if (list[i].isName() && list[i + 1].isSymbol(u".") && list[i + 2].isSymbol(u"*")) return list[i].text;
    for (int i = 0; i + 2 < endOf(list); ++i)
        if (list[i].isName() && list[i + 1].isSymbol(u".") && list[i + 2].isName()) return list[i].text;
    // Nothing is named by a plain DELETE * or an empty list.
    return {};
}

// One table without an alias is deleted from directly, whatever the list says; other sources go
// through a subquery of rowids.
Translation translateDelete(const Tokens& t) {
    const int from = findTopLevel(t, u"FROM", 1);
    if (from < 0) raiseSyntax(u"DELETE に FROM がありません"_qs);
    const int where = findTopLevel(t, u"WHERE", from + 1);
    const Tokens source = slice(t, from + 1, where < 0 ? endOf(t) : where);
    const QString condition = where < 0 ? QString() : u" WHERE "_qs + rewrite(slice(t, where + 1, endOf(t)));
    const QString qualifier = deleteQualifier(slice(t, 1, from));
    const auto table = singleTable(source);
    if (table && table->alias.isEmpty())
        return command(u"DELETE FROM "_qs + quoteName(table->name) + condition);
    // An unaliased single table has already returned, so a missing qualifier is acceptable only
    // when the one table has an alias, which then serves as the qualifier.
    if (qualifier.isEmpty() && !table) raiseSyntax(u"削除するテーブルを t.* で指定してください"_qs);
    const QString q = qualifier.isEmpty() ? table->alias : qualifier;
    const QString target = quoteName(tableOfQualifier(source, q));
    // IN tests membership only, so a row that the join produces several times is still deleted
    // once.
    return command(u"DELETE FROM "_qs + target + u" WHERE rowid IN (SELECT "_qs + quoteName(q) +
                   u".rowid FROM "_qs + rewrite(source) + condition + u')');
}

// "VALUES ( ... )" and nothing after it.
bool isValueList(const Tokens& t) {
    if (!t[0].isWord(u"VALUES") || !t[1].isSymbol(u"(")) return false;
    int depth = 0;
    for (int i = 1; i < endOf(t); ++i) {
        if (t[i].isSymbol(u"(")) ++depth;
        // The parenthesis that closes the first one must be the last token. VALUES (1), (2)
        // therefore gives false, and translateInsert() handles it on the same path as a SELECT.
        if (t[i].isSymbol(u")") && --depth == 0) return i == endOf(t) - 1;
    }
    return false;
}

// The values of VALUES (...), each checked against its column.
QString insertValues(const Tokens& values, const QString& table, const QStringList& columns) {
    QStringList items;
    // The caller has removed the outer parentheses, so the commas between values are at depth 0.
    const QList<Tokens> parts = splitTopLevel(values, u",");
    for (int i = 0; i < parts.size(); ++i) {
        const QString value = rewriteExpression(parts[i]);
        // More values than columns: SQLite refuses the statement itself.
        items << (columns.isEmpty()         ? stored(value, table, i)
                  : i < int(columns.size()) ? stored(value, table, columns[i])
                                            : value);
    }
    return u" VALUES ("_qs + items.join(u", "_qs) + u')';
}

// INSERT ... SELECT into named columns: the rows are computed first, then each value is checked
// against its column on its way in.
QString insertSelected(const QString& insert, const QString& select, const QString& table,
                       const QStringList& columns) {
    // The column list of the WITH clause names the selected values by position, whatever the
    // SELECT calls them: for two columns, __jet_1 and __jet_2 are each read back through
    // jet_store.
    QStringList names, values;
    for (int i = 0; i < columns.size(); ++i) {
        const QString name = u"[__jet_"_qs + QString::number(i + 1) + u']';
        names << name;
        values << stored(u"[__jet_rows]."_qs + name, table, columns[i]);
    }
    return u"WITH [__jet_rows] ("_qs + names.join(u", "_qs) + u") AS ("_qs + select + u") "_qs + insert +
           u" SELECT "_qs + values.join(u", "_qs) + u" FROM [__jet_rows]"_qs;
}

Translation translateInsert(const Tokens& t) {
    if (!t[1].isWord(u"INTO") || !t[2].isName()) raiseSyntax(u"INSERT INTO の後にテーブル名が必要です"_qs);
    const QString table = t[2].text;
    QString sql = u"INSERT INTO "_qs + quoteName(table);
    QStringList columns;
    int p = 3;
    // A parenthesis followed by SELECT opens a query, not a column list.
    if (t[p].isSymbol(u"(") && !t[p + 1].isWord(u"SELECT")) {
        ++p;
        while (!t[p].isSymbol(u")")) {
            // An unclosed list ends here too, as End is not a name.
            if (!t[p].isName()) raiseSyntax(u"列名が必要です: "_qs + t[p].text);
            QString column = t[p++].text;
            while (t[p].isSymbol(u".") && t[p + 1].isName()) {  // t.col: the column
                column = t[p + 1].text;
                p += 2;
            }
            columns.append(column);
            if (t[p].isSymbol(u","))
                ++p;
            else if (!t[p].isSymbol(u")"))
                raiseSyntax(u"列の一覧が正しくありません"_qs);
        }
        ++p;
        QStringList quoted;
        for (const QString& c : columns) quoted << quoteName(c);
        sql += u" ("_qs + quoted.join(u", "_qs) + u')';
    }
    const Tokens rest = slice(t, p, endOf(t));
    if (isValueList(rest)) {
        // Cuts off VALUES and both parentheses: in VALUES (1, 2) End is token 6, so tokens 2 to 4
        // remain.
        return command(sql + insertValues(slice(rest, 2, endOf(rest) - 1), table, columns));
    }
    // A SELECT into the table's columns in their order is not checked: its columns have no names here.
    if (columns.isEmpty()) return command(sql + u' ' + rewrite(rest));
    return command(insertSelected(sql, rewrite(rest), table, columns));
}

Translation translateSelect(const Tokens& t) {
    Translation tr;
    // This call fills tr.shape, so it must come before the kind, which depends on intoTable.
    tr.sql = Rewriter(t).allWithInto(tr.shape);
    tr.kind = tr.shape.intoTable.isEmpty() ? Translation::Kind::Query : Translation::Kind::SelectInto;
    return tr;
}

}  // namespace

Translation translate(const QString& jetSql) {
    // The semicolon goes first, so the join rewrite and the translators see only the statement
    // itself.
    const Tokens t = withoutRightJoins(withoutTerminator(tokenize(jetSql)));
    const Token& first = t.first();
    // Blank text, a lone comment or a single semicolon leaves nothing but the End token.
    if (first.is(Token::Kind::End)) raiseSyntax(u"SQL 文が空です"_qs);
    if (first.isWord(u"SELECT") || first.isSymbol(u"(")) return translateSelect(t);
    if (first.isWord(u"INSERT")) return translateInsert(t);
    if (first.isWord(u"UPDATE")) return translateUpdate(t);
    if (first.isWord(u"DELETE")) return translateDelete(t);
    // DDL yields a schema description and no SQL text here.
    if (first.isWord(u"CREATE") || first.isWord(u"ALTER") || first.isWord(u"DROP")) {
        Translation tr;
        tr.kind = Translation::Kind::Schema;
        tr.schema = parseDdl(t);
        return tr;
    }
    raiseSyntax(first.text + u" 文には対応していません"_qs);
}

// The reference points into the cache, and a later call with a new text may clear or rearrange it,
// so copy the result if it must last longer.
const Translation& translateCached(const QString& jetSql) {
    // Statements carry their literal values, so the texts never repeat for some callers: the
    // cache starts over when it grows large instead of growing without end.
    static QHash<QString, Translation> cache;
    constexpr qsizetype kLimit = 2000;
    // The exact text is the key; a difference in case or spacing makes another entry.
    const auto it = cache.constFind(jetSql);
    if (it != cache.constEnd()) return *it;
    // Translating before touching the cache means a statement that raises is never stored and
    // never empties it.
    Translation tr = translate(jetSql);
    if (cache.size() >= kLimit) cache.clear();
    return *cache.insert(jetSql, std::move(tr));
}

}  // namespace jet
