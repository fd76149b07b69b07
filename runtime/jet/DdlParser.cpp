/*
 * Turns the tokens of one DDL statement into a SchemaChange by recursive descent, looking one
 * token ahead. parseDdl makes a reader for the call; statement() picks the branch from the leading
 * keyword, and that branch sets change.op and fills the table, index or name fields that go with
 * it. Key constraints, whether written after a column or on their own, come out as IndexDef
 * entries. Anything unexpected ends in raiseSyntax, so a change is returned only when the whole
 * list up to End has been read.
 */
#include "runtime/jet/DdlParser.h"

#include "runtime/jet/IsoDate.h"
#include "runtime/jet/JetError.h"

namespace jet {

namespace {

class DdlReader {
public:
    explicit DdlReader(const Tokens& t) : t_(t) {}

    SchemaChange statement() {
        SchemaChange change;
        if (accept(u"CREATE")) {
            if (accept(u"TABLE")) {
                createTable(change);
            } else {
                createIndex(change);
            }
        } else if (accept(u"ALTER")) {
            expect(u"TABLE");
            change.table.name = name();
            alterTable(change);
        } else if (accept(u"DROP")) {
            drop(change);
        } else {
            raiseSyntax(u"DDL 文ではありません"_qs);
        }
        // Leftover tokens fail the whole statement: "DROP TABLE a b" raises at b instead of
        // passing as DROP TABLE a.
        if (!peek().is(Token::Kind::End)) raiseSyntax(near());
        return change;
    }

private:
    // The index is clamped to the last token, so with a list that ends with End no caller needs a
    // bounds check. The list must hold at least that one token.
    const Token& peek(int k = 0) const { return t_[std::min<int>(p_ + k, t_.size() - 1)]; }
    Token take() {
        const Token t = peek();
        // End is returned but not passed, so later reads see End again.
        if (!t.is(Token::Kind::End)) ++p_;
        return t;
    }
    // Moves on only when the word matches, so callers can try several words in turn from the same
    // position.
    bool accept(QStringView word) {
        if (!peek().isWord(word)) return false;
        ++p_;
        return true;
    }
    bool acceptSymbol(QStringView s) {
        if (!peek().isSymbol(s)) return false;
        ++p_;
        return true;
    }
    QString near() const { return peek().text + u" の付近"_qs; }
    void expect(QStringView word) {
        if (!accept(word)) raiseSyntax(word.toString() + u" が必要です: "_qs + near());
    }
    void expectSymbol(QStringView s) {
        if (!acceptSymbol(s)) raiseSyntax(s.toString() + u" が必要です: "_qs + near());
    }
    QString name() {
        // The token is taken before it is checked, so the message uses its own text; near() would
        // already name the token after it.
        const Token t = take();
        if (!t.isName()) raiseSyntax(u"名前が必要です: "_qs + t.text);
        return t.text;
    }
    // Reads "(a, b DESC)" as a and b; the sort direction is read and dropped. At least one name is
    // needed, so "()" raises.
    QStringList nameList() {
        expectSymbol(u"(");
        QStringList names;
        do {
            names.append(name());
            if (!accept(u"ASC")) accept(u"DESC");
        } while (acceptSymbol(u","));
        expectSymbol(u")");
        return names;
    }

    void createTable(SchemaChange& change) {
        change.op = SchemaChange::Op::CreateTable;
        change.table.name = name();
        expectSymbol(u"(");
        do {
            // Only peeks, because tableConstraint reads these words itself.
            if (peek().isWord(u"CONSTRAINT") || peek().isWord(u"PRIMARY") || peek().isWord(u"UNIQUE")) {
                change.table.indexes.append(tableConstraint());
            } else {
                column(change.table);
            }
        } while (acceptSymbol(u","));
        expectSymbol(u")");
    }

    IndexDef tableConstraint() {
        QString constraintName;
        if (accept(u"CONSTRAINT")) constraintName = name();
        IndexDef index = keyKind(constraintName);
        index.columns = nameList();
        // keyKind has already named a primary key. An unnamed UNIQUE (a, b) becomes Unique_a_b,
        // which can be built only now that the columns are read.
        if (!index.primaryKey && constraintName.isEmpty())
            index.name = u"Unique_"_qs + index.columns.join(u'_');
        return index;
    }

    // PRIMARY KEY or UNIQUE, after an optional CONSTRAINT name.
    IndexDef keyKind(const QString& constraintName) {
        IndexDef index;
        index.name = constraintName;
        if (accept(u"PRIMARY")) {
            expect(u"KEY");
            // A primary key carries both flags, as it does after WITH PRIMARY in createIndex.
            index.primaryKey = index.unique = true;
            if (index.name.isEmpty()) index.name = u"PrimaryKey"_qs;
        } else if (accept(u"UNIQUE")) {
            // The name may stay empty here, because the two callers choose different defaults: one
            // from the column list, one from the single column.
            index.unique = true;
        } else if (peek().isWord(u"FOREIGN") || peek().isWord(u"REFERENCES")) {
            raiseSyntax(u"リレーションシップの制約には対応していません"_qs);
        } else {
            raiseSyntax(u"PRIMARY KEY または UNIQUE が必要です: "_qs + near());
        }
        return index;
    }

    ColumnDef columnType(const QString& columnName) {
        ColumnDef c;
        c.name = columnName;
        const Token typeName = take();
        if (!typeName.is(Token::Kind::Word)) raiseSyntax(u"データ型が必要です: "_qs + typeName.text);
        // Parts that are not written stay 0: TEXT passes (0, 0), TEXT(50) passes (50, 0) and
        // DECIMAL(10, 2) passes (10, 2) to fromDdl, which decides whether that is a type.
        int size = 0, scale = 0;
        if (acceptSymbol(u"(")) {
            size = number();
            if (acceptSymbol(u",")) scale = number();
            expectSymbol(u")");
        }
        const auto type = JetType::fromDdl(typeName.text, size, scale);
        if (!type) raiseSyntax(u"データ型 "_qs + typeName.text + u" には対応していません"_qs);
        c.type = *type;
        return c;
    }

    int number() {
        const Token t = take();
        bool ok = false;
        const int n = t.text.toInt(&ok);
        // Both checks count: a number text such as 1.5, or one too large for int, fails toInt and
        // raises too.
        if (!t.is(Token::Kind::Number) || !ok) raiseSyntax(u"数値が必要です: "_qs + t.text);
        return n;
    }

    void column(TableDef& table) {
        ColumnDef c = columnType(name());
        // A key constraint appends its index to the table here, before the column it names is
        // appended below.
        columnConstraints(c, &table);
        table.columns.append(c);
    }

    // Constraints after a column's type; key constraints become indexes of the table (when given).
    void columnConstraints(ColumnDef& c, TableDef* table) {
        // Constraints may come in any order and repeat; of NOT NULL and NULL the last one wins.
        // The loop stops at the first token it does not know, which the caller then checks, such
        // as "," or ")".
        while (true) {
            if (accept(u"NOT")) {
                expect(u"NULL");
                c.required = true;
            } else if (accept(u"NULL")) {
                c.required = false;
            } else if (accept(u"DEFAULT")) {
                c.defaultValue = literal();
            } else if (accept(u"WITH")) {
                // Read for its syntax only; it changes nothing in the column.
                if (!accept(u"COMPRESSION")) expect(u"COMP");
            } else if (peek().isWord(u"CONSTRAINT") || peek().isWord(u"PRIMARY") ||
                       peek().isWord(u"UNIQUE")) {
                QString constraintName;
                if (accept(u"CONSTRAINT")) constraintName = name();
                // In "CONSTRAINT x NOT NULL" the name x is dropped, since NOT NULL is a flag of
                // the column and not an index.
                if (!constraintName.isEmpty() && accept(u"NOT")) {
                    expect(u"NULL");
                    c.required = true;
                    continue;
                }
                IndexDef index = keyKind(constraintName);
                // An unnamed UNIQUE after the column code gives an index named code.
                if (!index.primaryKey && constraintName.isEmpty()) index.name = c.name;
                index.columns = QStringList{c.name};
                // ALTER COLUMN passes no table, so a key constraint is refused there.
                if (!table) raiseSyntax(u"ここでは索引を作れません"_qs);
                table->indexes.append(index);
            } else {
                return;
            }
        }
    }

    // Gives the default as SQL text: a number as written, a text quoted with its quotes doubled
    // (it's becomes 'it''s'), a date as quoted ISO text, and TRUE and FALSE as Jet's -1 and 0.
    QString literal() {
        const bool negative = acceptSymbol(u"-");
        const Token t = take();
        switch (t.kind) {
            case Token::Kind::Number:
                return (negative ? u"-"_qs : QString()) + t.text;
            case Token::Kind::String: {
                QString v = t.text;
                return u'\'' + v.replace(u'\'', u"''"_qs) + u'\'';
            }
            case Token::Kind::Date: {
                const auto iso = isoFromJetDateLiteral(t.text);
                if (!iso) raiseSyntax(u"日付 #"_qs + t.text + u"# が正しくありません"_qs);
                return u'\'' + *iso + u'\'';
            }
            case Token::Kind::Word:
                if (t.isWord(u"TRUE")) return u"-1"_qs;
                if (t.isWord(u"FALSE")) return u"0"_qs;
                // A null string, which differs from the default of an empty text, since that still
                // has its two quotes.
                if (t.isWord(u"NULL")) return {};
                break;
            default:
                break;
        }
        raiseSyntax(u"既定値が正しくありません: "_qs + t.text);
    }

    void createIndex(SchemaChange& change) {
        change.op = SchemaChange::Op::CreateIndex;
        change.index.unique = accept(u"UNIQUE");
        expect(u"INDEX");
        change.index.name = name();
        expect(u"ON");
        change.table.name = name();
        change.index.columns = nameList();
        if (!accept(u"WITH")) return;
        if (accept(u"PRIMARY")) {
            // WITH PRIMARY makes the index unique even when UNIQUE was not written.
            change.index.primaryKey = change.index.unique = true;
        } else if (accept(u"DISALLOW") || accept(u"IGNORE")) {
            expect(u"NULL");
        } else {
            raiseSyntax(near());
        }
    }

    void alterTable(SchemaChange& change) {
        if (accept(u"ADD")) {
            if (peek().isWord(u"CONSTRAINT") || peek().isWord(u"PRIMARY") || peek().isWord(u"UNIQUE")) {
                // An added constraint is reported just as CREATE INDEX is; statement() has already
                // set the table name.
                change.op = SchemaChange::Op::CreateIndex;
                change.index = tableConstraint();
                return;
            }
            change.op = SchemaChange::Op::AddColumns;
            // COLUMN is optional and read once, before the first column: "ADD COLUMN a LONG, b
            // LONG" adds two. Their key constraints go to change.table.indexes, not to
            // change.index.
            accept(u"COLUMN");
            do {
                column(change.table);
            } while (acceptSymbol(u","));
        } else if (accept(u"ALTER")) {
            change.op = SchemaChange::Op::AlterColumn;
            accept(u"COLUMN");
            ColumnDef c = columnType(name());
            columnConstraints(c, nullptr);
            change.table.columns.append(c);
        } else if (accept(u"DROP")) {
            if (accept(u"CONSTRAINT")) {
                // Constraints are kept as indexes, so this gives the same op as DROP INDEX, with
                // the index name in change.name. For DropColumn that field holds the column name.
                change.op = SchemaChange::Op::DropIndex;
            } else {
                accept(u"COLUMN");
                change.op = SchemaChange::Op::DropColumn;
            }
            change.name = name();
        } else {
            raiseSyntax(u"ADD、ALTER または DROP が必要です: "_qs + near());
        }
    }

    void drop(SchemaChange& change) {
        if (accept(u"TABLE")) {
            change.op = SchemaChange::Op::DropTable;
            change.table.name = name();
        } else {
            expect(u"INDEX");
            change.op = SchemaChange::Op::DropIndex;
            change.name = name();
            expect(u"ON");
            change.table.name = name();
        }
    }

    // A reference, so the token list must outlive the reader.
    const Tokens& t_;
    int p_ = 0;
};

}  // namespace

SchemaChange parseDdl(const Tokens& tokens) { return DdlReader(tokens).statement(); }

}  // namespace jet
