/*
 * Splits a TRANSFORM ... PIVOT statement into two ordinary grouped SELECTs and joins their result
 * rows into one table with a column per pivot value. readCrosstab locates the clauses among the
 * tokens outside parentheses and builds both texts. The caller runs them and passes the rows to
 * mergeCrosstab with the same CrosstabStatements, whose counts tell where the keys lie in each
 * row. A cell finds its row by the text of its keys and its column by the collation key of its
 * heading. Nothing is kept between calls.
 */
#include "runtime/jet/Crosstab.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "runtime/jet/Collation.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/Tokenizer.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace jet {

namespace {

// The statement's tokens with their nesting depth, and the text between two of them.
class Reader {
public:
    // Keeps a reference to the text, so the string must outlive the Reader.
    explicit Reader(const QString& sql) : sql_(sql), tokens_(tokenize(sql)) {
        int depth = 0;
        for (const Token& t : tokens_) {
            // Both parentheses get the depth of the text around them: in `Sum(x)` the depths are
            // 0, 0, 1, 0. Keywords and commas inside a subquery or a call are therefore deeper
            // than 0 and get skipped.
            if (t.isSymbol(u")")) --depth;
            depth_.push_back(depth);
            if (t.isSymbol(u"(")) ++depth;
        }
    }

    qsizetype size() const { return tokens_.size(); }
    const Token& at(qsizetype i) const { return tokens_.at(i); }

    // The first token from `from` on at depth 0 that is the keyword (followed by `next` when given).
    qsizetype find(QStringView keyword, qsizetype from, QStringView next = {}) const {
        // Stops before the End token, so that looking at the token after i stays in range.
        for (qsizetype i = from; i + 1 < tokens_.size(); ++i) {
            if (depth_[size_t(i)] != 0 || !tokens_[i].isWord(keyword)) continue;
            if (next.isEmpty() || tokens_[i + 1].isWord(next)) return i;
        }
        return -1;
    }

    // The text of tokens [first, last), trimmed.
    QString text(qsizetype first, qsizetype last) const {
        // A range that reaches the End token runs to the end of the text; otherwise it stops where
        // token `last` begins, which leaves out a final ';'.
        const qsizetype end = last < tokens_.size() - 1 ? tokens_[last].position : sql_.size();
        return sql_.mid(tokens_[first].position, end - tokens_[first].position).trimmed();
    }

    // The texts of tokens [first, last) split at the commas of depth 0.
    QStringList items(qsizetype first, qsizetype last) const {
        QStringList out;
        qsizetype start = first;
        for (qsizetype i = first; i <= last; ++i) {
            // The last item has no comma after it and is closed by i == last, tested first so that
            // the token at `last` is not taken for a separator. An item without tokens, as in
            // `a,,b`, is a syntax error.
            if (i == last || (depth_[size_t(i)] == 0 && tokens_[i].isSymbol(u","))) {
                if (i == start) raiseSyntax(u"TRANSFORM"_s);
                out << text(start, i);
                start = i + 1;
            }
        }
        return out;
    }

    // The end of the statement: its last token before a final ';'.
    qsizetype end() const {
        qsizetype e = tokens_.size() - 1;  // the End token
        if (e > 0 && tokens_[e - 1].isSymbol(u";")) --e;
        return e;
    }

private:
    const QString& sql_;
    Tokens tokens_;
    std::vector<int> depth_;
};

// The aggregate without its alias: TRANSFORM Sum(x) AS 金額の合計.
QString withoutAlias(const Reader& r, qsizetype first, qsizetype last) {
    // Searched backwards, so the last AS begins the alias; stopping above `first` keeps the
    // aggregate from coming out empty.
    for (qsizetype i = last - 1; i > first; --i) {
        if (r.at(i).isWord(u"AS")) return r.text(first, i);
    }
    return r.text(first, last);
}

vb::Variant literalValue(const Token& t, bool negative) {
    switch (t.kind) {
        case Token::Kind::String:
            if (!negative) return vb::Variant(t.text);
            break;
        case Token::Kind::Number: {
            const double v = t.text.toDouble();
            return vb::Variant(negative ? -v : v);
        }
        case Token::Kind::Date:
            if (!negative) return vb::CDate(vb::Variant(t.text));
            break;
        default:
            break;
    }
    // Reached by a minus before a text or date, and by a token that is no literal.
    raiseSyntax(u"PIVOT IN"_s);
}

// The values of IN (v1, v2, ...) from the token after IN to the end.
std::vector<vb::Variant> inList(const Reader& r, qsizetype open, qsizetype end) {
    if (open >= end || !r.at(open).isSymbol(u"(") || !r.at(end - 1).isSymbol(u")"))
        raiseSyntax(u"PIVOT IN"_s);
    std::vector<vb::Variant> values;
    // `(-1, 'a')` gives -1 and a: the minus is a token of its own and is stepped over before its
    // number. `()` gives an empty list, which is still a list and leaves the result without pivot
    // columns.
    for (qsizetype i = open + 1; i < end - 1;) {
        const bool negative = r.at(i).isSymbol(u"-");
        if (negative) ++i;
        values.push_back(literalValue(r.at(i), negative));
        ++i;
        if (i < end - 1) {
            if (!r.at(i).isSymbol(u",")) raiseSyntax(u"PIVOT IN"_s);
            ++i;
        }
    }
    return values;
}

// A pivot value's column heading.
QString headingOf(const vb::Variant& v) { return v.isNull() ? u"<>"_s : vb::CStr(v); }

// Null first, then numbers by value, dates by value, texts in the collation's order.
int rankOf(const vb::Variant& v) {
    if (v.isNull()) return 0;
    if (v.isString()) return 3;
    if (v.isDate()) return 2;
    return 1;
}

bool pivotBefore(const vb::Variant& a, const vb::Variant& b) {
    const int ra = rankOf(a), rb = rankOf(b);
    // Values of different kinds are never converted to each other; two Nulls compare as equal.
    if (ra != rb) return ra < rb;
    switch (ra) {
        case 1:
        case 2:
            return vb::CDbl(a) < vb::CDbl(b);  // a date by its day serial
        case 3:
            return collationCompare(a.asString(), b.asString()) < 0;
        default:
            return false;
    }
}

// The values of a row's keys as one text: rows of both statements with equal keys meet under it.
QString keyOf(const std::vector<vb::Variant>& row, size_t first, int count) {
    QString key;
    for (size_t i = first; i < first + size_t(count); ++i) {
        const vb::Variant& v = row[i];
        if (v.isNull()) {
            key += u"\x01"_s;
        } else if (v.isString()) {
            // Hex digits cannot contain the separator added below, and the letters S and V keep
            // the text '1' apart from the number 1.
            key += u'S' + QString::fromLatin1(collationKey(v.asString()).toHex());
        } else {
            key += u'V' + vb::CStr(v);
        }
        key += u'\x1f';
    }
    return key;
}

// The heading per distinct pivot value, in column order, and the column of each heading text.
struct Columns {
    std::vector<QString> headings;
    std::map<QByteArray, size_t> byKey;  // the heading's collation key
};

Columns pivotColumns(const CrosstabStatements& s, const std::vector<std::vector<vb::Variant>>& cellRows) {
    Columns c;
    auto add = [&c](const QString& heading) {
        // The first spelling of a heading wins; later ones with the same collation key add no
        // column. The stored number is the heading's index in `headings`.
        if (c.byKey.emplace(collationKey(heading), c.headings.size()).second) c.headings.push_back(heading);
    };
    if (s.pivotIn) {
        // An IN list sets the columns and their order by itself, whether or not the rows hold its
        // values.
        for (const vb::Variant& v : *s.pivotIn) add(headingOf(v));
        return c;
    }
    std::vector<vb::Variant> values;
    for (const auto& row : cellRows) values.push_back(row[size_t(s.keys)]);
    // Pivot values 3, Null, 1, 3 become the headings <>, 1, 3. The stable sort leaves equal texts
    // in row order, so the first one met names the column.
    std::stable_sort(values.begin(), values.end(), pivotBefore);
    for (const vb::Variant& v : values) add(headingOf(v));
    return c;
}

}  // namespace

bool isCrosstab(const QString& jetSql) {
    const QString t = jetSql.trimmed();
    // The word must end after its 9 letters, so a longer word starting with TRANSFORM does not
    // count.
    return t.startsWith(u"TRANSFORM"_s, Qt::CaseInsensitive) && (t.size() == 9 || t.at(9).isSpace());
}

std::optional<CrosstabStatements> readCrosstab(const QString& jetSql) {
    if (!isCrosstab(jetSql)) return std::nullopt;
    const Reader r(jetSql);
    const qsizetype end = r.end();
    const qsizetype select = r.find(u"SELECT", 1);
    const qsizetype pivot = r.find(u"PIVOT", select + 1);
    const qsizetype from = r.find(u"FROM", select + 1);
    const qsizetype group = r.find(u"GROUP", select + 1, u"BY");
    // A keyword not found is -1. TRANSFORM is token 0, so select < 2 also rejects an empty
    // aggregate, and group < from also catches a missing GROUP BY. The token ranges below rely on
    // the order SELECT, FROM, GROUP BY, PIVOT.
    if (select < 2 || pivot < 0 || from < 0 || from > pivot || group < from || group > pivot)
        raiseSyntax(u"TRANSFORM"_s);
    if (r.find(u"HAVING", group) >= 0 && r.find(u"HAVING", group) < pivot) raiseSyntax(u"TRANSFORM HAVING"_s);
    if (r.find(u"ORDER", group, u"BY") >= 0 && r.find(u"ORDER", group, u"BY") < pivot)
        raiseSyntax(u"TRANSFORM ORDER BY"_s);

    const QString aggregate = withoutAlias(r, 1, select);
    const QStringList selectList = r.items(select + 1, from);
    const QString source = r.text(from, group);
    const QStringList keys = r.items(group + 2, pivot);
    const qsizetype in = r.find(u"IN", pivot + 1);
    const QString pivotExpr = r.text(pivot + 1, in >= 0 ? in : end);
    if (pivotExpr.isEmpty()) raiseSyntax(u"PIVOT"_s);

    CrosstabStatements s;
    s.keys = int(keys.size());
    s.selected = int(selectList.size());
    const QString keyList = keys.join(u", "_s);
    // The keys are selected again after the listed columns, because the list may lack them or
    // change them. With `SELECT a FROM t GROUP BY a PIVOT m` this reads `SELECT a, a FROM t GROUP
    // BY a ORDER BY a`, and the cells are a, m and the aggregate.
    s.headings = u"SELECT "_s + selectList.join(u", "_s) + u", "_s + keyList + u' ' + source +
                 u" GROUP BY "_s + keyList + u" ORDER BY "_s + keyList;
    s.cells = u"SELECT "_s + keyList + u", "_s + pivotExpr + u", "_s + aggregate + u' ' + source +
              u" GROUP BY "_s + keyList + u", "_s + pivotExpr;
    if (in >= 0) s.pivotIn = inList(r, in + 1, end);
    return s;
}

CrosstabRows mergeCrosstab(const CrosstabStatements& s, std::vector<std::vector<vb::Variant>> headingRows,
                           const std::vector<std::vector<vb::Variant>>& cellRows) {
    Columns columns = pivotColumns(s, cellRows);
    CrosstabRows out;
    const size_t width = size_t(s.selected) + columns.headings.size();
    std::map<QString, size_t> rowByKey;
    for (auto& row : headingRows) {
        rowByKey.emplace(keyOf(row, size_t(s.selected), s.keys), out.rows.size());
        // The order matters: the key is read first, then the row is cut to its selected columns,
        // then widened with Nulls. Widening at once would leave key values in the pivot columns.
        row.resize(size_t(s.selected));
        row.resize(width, vb::Variant::null());
        out.rows.push_back(std::move(row));
    }
    for (const auto& cell : cellRows) {
        const auto row = rowByKey.find(keyOf(cell, 0, s.keys));
        const auto column = columns.byKey.find(collationKey(headingOf(cell[size_t(s.keys)])));
        // A pivot value outside the IN list has no column, and its cell is dropped.
        if (row == rowByKey.end() || column == columns.byKey.end()) continue;
        // With 2 selected columns, the heading at index 1 is written at index 3. Combinations
        // without a cell stay Null.
        out.rows[row->second][size_t(s.selected) + column->second] = cell[size_t(s.keys) + 1];
    }
    out.headings = std::move(columns.headings);
    return out;
}

}  // namespace jet
