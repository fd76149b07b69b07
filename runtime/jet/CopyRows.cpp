// Database::copyRows and copyRowsNative: the rows of a SELECT on another data file written into a
// table of this file by one statement inside SQLite, the other file attached to the handle
// (docs/data-runtime.md). The statement only reads the attached file: its SELECT is checked to be
// one, and the INSERT names this file's own table (main).
#include <sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "runtime/jet/Database.h"
#include "runtime/jet/FunctionError.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/LiteralParameters.h"
#include "runtime/jet/Names.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/jet/SharedConnection.h"
#include "runtime/jet/Tokenizer.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace jet {

// The row count of one counted copy, bound into its INSERT: jet_copy_row() counts the copy's rows
// and asks its caller whether to go on when a call is due.
struct CopyRowCount {
    const std::function<bool(int)>& eachRow;
    // Called, when given, each time the statement has run kStepsPerCall steps without a row.
    const std::function<void()>& whileNoRow;
    int copied = 0;
    bool due = true;  // the caller is asked at the next row
    bool stopped = false;
    std::exception_ptr failed;  // thrown by whileNoRow, which stopped the copy
};

namespace {

// The schema name the source file is attached under.
constexpr QStringView kSource = u"jet_source";

QString sqlTextLiteral(const QString& value) {
    QString v = value;
    return u'\'' + v.replace(u'\'', u"''"_qs) + u'\'';
}

// A counted copy asks its caller whether to go on after its first row, then after the first row
// that comes once SQLite has run this many more steps of its programs on the handle. A call for
// every row costs the copy much more than the call itself: what the caller touches pushes SQLite's
// own data out of the processor's caches. A row of the ledgers' copies takes some 500 steps, so
// the caller still hears of such a copy about every tenth of a millisecond, and of each row of a
// copy whose rows come far apart.
constexpr int kStepsPerCall = 10000;

// The pointer type a counted copy's row count is bound into its INSERT under (jet_copy_row's argument).
constexpr const char* kRowCountType = "jet_copy_row_count";

// SQLite's progress handler while a copy is counted on the handle: the caller is to be asked at the
// next row. A call found still due has waited kStepsPerCall steps for a row: the caller hears of
// that too, when it asks to. It never interrupts the statement (an interrupted write rolls back the
// whole transaction around it): a copy stops by skipping its remaining rows, also when that call
// fails, whose failure is thrown once the statement has ended.
int markCallDue(void* count) {
    auto* c = static_cast<CopyRowCount*>(count);
    if (c->due && c->whileNoRow && !c->failed) {
        try {
            c->whileNoRow();
        } catch (...) {
            c->failed = std::current_exception();
            c->stopped = true;
        }
    }
    c->due = true;
    return 0;
}

// The handle's progress handler marks the calls due for the count given; none without a count.
void progressFor(sqlite3* handle, CopyRowCount* count) {
    sqlite3_progress_handler(handle, count ? kStepsPerCall : 0, count ? &markCallDue : nullptr, count);
}

// A copy counted on the handle while its statement runs: the handle's slot names it and SQLite's
// progress handler marks its calls due. A copy started from within a counted copy's call (the
// caller's events: the only place where one copy runs inside another) counts on its own and hands
// the handle back to the copy it interrupted as it found it.
class CountedCopy {
public:
    CountedCopy(CopyRowCount*& slot, sqlite3* handle, CopyRowCount& count)
        : slot_(slot), handle_(handle), previous_(std::exchange(slot, &count)) {
        progressFor(handle_, &count);
    }
    CountedCopy(const CountedCopy&) = delete;
    CountedCopy& operator=(const CountedCopy&) = delete;
    ~CountedCopy() {
        slot_ = previous_;
        progressFor(handle_, previous_);
    }

private:
    CopyRowCount*& slot_;
    sqlite3* handle_;
    CopyRowCount* previous_;
};

// jet_copy_row(count): true for each row the copy keeps, `count` being the copy's row count bound
// into its statement (true without one). The rows after the first one the caller answered false
// for are skipped.
void copyRow(sqlite3_context* context, int, sqlite3_value** arguments) {
    auto* copy = static_cast<CopyRowCount*>(sqlite3_value_pointer(arguments[0], kRowCountType));
    if (!copy) return sqlite3_result_int(context, 1);
    if (copy->stopped) return sqlite3_result_int(context, 0);
    ++copy->copied;
    if (!copy->due) return sqlite3_result_int(context, 1);
    copy->due = false;
    try {
        copy->stopped = !copy->eachRow(copy->copied);
        sqlite3_result_int(context, 1);
    } catch (...) {
        reportFunctionError(context, vb::currentError());
    }
}

bool isWordToken(const Token& t, std::initializer_list<QStringView> words) {
    for (QStringView w : words)
        if (t.isWord(w)) return true;
    return false;
}

// The end of a token that names a table, from its value and its kind.
int endOf(const Token& token) {
    const bool quoted = token.kind == Token::Kind::Bracket || token.kind == Token::Kind::Backtick;
    return token.position + int(token.text.size()) + (quoted ? 2 : 0);
}

// A table a FROM clause of a SELECT names (at any depth: joins, derived tables, subqueries, UNION
// members): the place of its name in the SELECT, the name and what follows it.
struct NamedTable {
    int start, end;
    QString name;
    bool joined;   // named by a JOIN and followed by AS or ON
    bool aliased;  // followed by AS
    bool owned;    // followed by '.': named with its owner
};

std::vector<NamedTable> namedTables(const QString& jetSelect) {
    const Tokens t = tokenize(jetSelect);
    struct Level {
        bool inFrom = false;
    };
    std::vector<Level> levels(1);
    bool tableNext = false, joined = false;
    std::vector<NamedTable> tables;
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        const Token& token = t[i];
        if (token.isSymbol(u"(")) {
            levels.push_back({tableNext});
        } else if (token.isSymbol(u")")) {
            if (levels.size() > 1) levels.pop_back();
            tableNext = false;
        } else if (token.isWord(u"SELECT")) {
            levels.back().inFrom = false;
            tableNext = false;
        } else if (isWordToken(token, {u"FROM", u"JOIN"})) {
            levels.back().inFrom = true;
            tableNext = true;
            joined = token.isWord(u"JOIN");
        } else if (isWordToken(token, {u"WHERE", u"GROUP", u"HAVING", u"ORDER", u"UNION"})) {
            levels.back().inFrom = false;
            tableNext = false;
        } else if (token.isWord(u"ON")) {
            tableNext = false;
        } else if (token.isSymbol(u",")) {
            tableNext = levels.back().inFrom;
            joined = false;
        } else if (tableNext && token.isName()) {
            // `[SELECT ...]. AS q` is a derived table whose tables the reader cannot see.
            if (token.kind == Token::Kind::Bracket &&
                token.text.trimmed().startsWith(u"SELECT", Qt::CaseInsensitive))
                raiseSyntax(u"[SELECT ...]. の導出テーブルは他のファイルからの複写に使えません"_qs);
            const Token& next = t[i + 1];
            const bool aliased = next.isWord(u"AS");
            tables.push_back({token.position, endOf(token), token.text,
                              joined && (aliased || next.isWord(u"ON")), aliased, next.isSymbol(u".")});
            tableNext = false;
        }
    }
    return tables;
}

// The SELECT with every table its FROM clauses name read from the attached source: `T` becomes
// `[jet_source].[T]`; the columns keep naming the table as `T`. A table named with an owner stays
// as it is written. A table a JOIN names, followed by AS or ON, for which `keyedCopy` gives a
// copy's qualified name is read from that copy under its own name (`T ON` becomes `copy AS [T]
// ON`).
QString readFromSource(const QString& jetSelect, const std::function<QString(const QString&)>& keyedCopy) {
    const std::vector<NamedTable> tables = namedTables(jetSelect);
    const QString source = quoteName(kSource.toString()) + u'.';
    QString out;
    out.reserve(jetSelect.size() + qsizetype(tables.size()) * source.size());
    qsizetype done = 0;
    for (const NamedTable& table : tables) {
        const QString copy = table.joined ? keyedCopy(table.name) : QString();
        if (!copy.isEmpty()) {
            out += QStringView(jetSelect).mid(done, table.start - done);
            out += table.aliased ? copy : copy + u" AS "_qs + quoteName(table.name);
            done = table.end;
        } else if (!table.owned) {
            out += QStringView(jetSelect).mid(done, table.start - done);
            out += source;
            done = table.start;
        }
    }
    out += QStringView(jetSelect).mid(done);
    return out;
}

// The copies of source tables keyed by their whole-number key that one copy reads its joined
// tables through: each made the first time the copy's SELECT joins its table, all dropped when the
// copy ends.
class KeyedCopies {
public:
    KeyedCopies(Database& db, const std::vector<std::pair<QString, QString>>& keyed)
        : db_(db), keyed_(keyed) {}
    KeyedCopies(const KeyedCopies&) = delete;
    KeyedCopies& operator=(const KeyedCopies&) = delete;
    ~KeyedCopies() {
        // Dropping a copy of this handle's temp schema fails only while a statement still reads it,
        // which none does once the copy has ended; the handle's end removes it then.
        for (const QString& name : made_)
            sqlite3_exec(db_.handle(), (u"DROP TABLE IF EXISTS temp."_qs + name).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
    }

    // The qualified name of the table's keyed copy, made now if need be; empty when the table is
    // not one of those to key, or when one of its keys is no whole number or appears twice.
    QString copyOf(const QString& table) {
        for (const auto& [name, key] : keyed_)
            if (sameName(name, table)) return make(name, key);
        return QString();
    }

private:
    QString make(const QString& table, const QString& key) {
        const QString name = quoteName(u"jet_keyed_"_qs + table);
        const QString qualified = u"temp."_qs + name;
        if (made_.contains(name)) return qualified;
        const QString source = quoteName(kSource.toString()) + u'.' + quoteName(table);
        QStringList columns, definitions;
        {
            Query info = db_.queryNative(u"SELECT name FROM pragma_table_info(?1, 'jet_source')"_qs);
            info.bind(1, vb::Variant(table));
            while (info.next()) columns << vb::CStr(info.value(0));
        }
        bool hasKey = false;
        for (const QString& column : columns) {
            const bool isKey = sameName(column, key);
            hasKey = hasKey || isKey;
            definitions << quoteName(column) + u' ' +
                               (isKey ? u"INTEGER PRIMARY KEY"_qs : declaredOf(table, column));
        }
        if (!hasKey || !wholeUniqueKeys(source, quoteName(key))) return QString();
        db_.executeNative(u"DROP TABLE IF EXISTS "_qs + qualified);
        db_.executeNative(u"CREATE TABLE "_qs + qualified + u" ("_qs + definitions.join(u", "_qs) + u')');
        made_ << name;
        QStringList names;
        for (const QString& column : columns) names << quoteName(column);
        db_.executeNative(u"INSERT INTO "_qs + qualified + u" SELECT "_qs + names.join(u", "_qs) +
                          u" FROM "_qs + source);
        return qualified;
    }

    // The column's declared type and collation in the source, so that the copy's column has the
    // same affinity and compares as the source's does.
    QString declaredOf(const QString& table, const QString& column) const {
        const char* type = nullptr;
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db_.handle(), "jet_source", table.toUtf8().constData(),
                                          column.toUtf8().constData(), &type, &collation, nullptr, nullptr,
                                          nullptr) != SQLITE_OK)
            raiseSqlite(db_.handle());
        return QString::fromUtf8(type ? type : "") + u" COLLATE "_qs +
               quoteName(QString::fromUtf8(collation));
    }

    // Every key of the table is a whole number, and no two are the same.
    bool wholeUniqueKeys(const QString& source, const QString& key) {
        Query check = db_.queryNative(u"SELECT count(*) = count(DISTINCT "_qs + key +
                                      u") AND NOT EXISTS (SELECT 1 FROM "_qs + source + u" WHERE typeof("_qs +
                                      key + u") <> 'integer') FROM "_qs + source);
        check.next();
        return vb::CLng(check.value(0)) != 0;
    }

    Database& db_;
    const std::vector<std::pair<QString, QString>>& keyed_;
    QStringList made_;
};

}  // namespace

void registerCopyRowFunction(sqlite3* db) {
    if (sqlite3_create_function_v2(db, "jet_copy_row", 1, SQLITE_UTF8, nullptr, &copyRow, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        raiseSqlite(db);
}

// The source file attached for one copy: inside a transaction the handle keeps it until the
// transaction ends (endTransaction), outside one it is detached when the copy ends.
class Database::AttachedSource {
public:
    AttachedSource(Database& db, const QString& sourceFile) {
        sqlite3* handle = db.handle();
        const char* attached = sqlite3_db_filename(handle, "jet_source");
        if (attached && QString::fromUtf8(attached) != sourceFile) detachSource(handle);
        if (!attached || QString::fromUtf8(attached) != sourceFile) {
            Query attach = db.queryNative(u"ATTACH ?1 AS jet_source"_qs);
            attach.bind(1, vb::Variant(sourceFile));
            attach.next();
            // A copy's joins walk the source's line table once per index of an OR (the debit and
            // the credit account): with SQLite's default 2 MiB the second walk reads every page
            // again from the file. 32 MiB holds the line table of some 100,000 lines three times
            // over; the memory is taken only as pages are read, and given back at the detach.
            db.executeNative(u"PRAGMA jet_source.cache_size=-32768"_qs);
        }
        if (db.transaction_ == nullptr) detachFrom_ = handle;
    }
    AttachedSource(const AttachedSource&) = delete;
    AttachedSource& operator=(const AttachedSource&) = delete;
    ~AttachedSource() {
        if (detachFrom_) detachSource(detachFrom_);
    }

private:
    sqlite3* detachFrom_ = nullptr;
};

namespace {

// The canonical path of the file a copy reads, which must exist.
QString sourceFileOf(const QString& sourcePath) {
    const QFileInfo source(sourcePath);
    if (!source.isFile()) raise(err::kFailed, u"ファイル '"_qs + sourcePath + u"' が見つかりません。"_qs);
    return source.canonicalFilePath();
}

}  // namespace

int Database::copyRows(const QString& table, const QString& sourcePath, const QString& jetSelect,
                       const std::vector<vb::Variant>& parameters, const std::function<bool(int)>& eachRow,
                       const std::vector<std::pair<QString, QString>>& keyed,
                       const std::function<void()>& whileNoRow) {
    forgetIfEnded();
    const QString sourceFile = sourceFileOf(sourcePath);
    // A copy within the file itself reads its tables as they are.
    const bool other = sourceFile != path();
    std::optional<AttachedSource> attached;
    if (other) attached.emplace(*this, sourceFile);

    // Declared before the statement, so that the keyed copies are dropped after it has ended.
    KeyedCopies keyedCopies(*this, keyed);
    // The values are taken out before the tables are read from the source, so that the SELECT
    // translated is the same text whatever its values.
    const LiteralParameters literals = parameterizeLiterals(jetSelect);
    const QString& jetText = literals.values.empty() ? jetSelect : literals.sql;
    const Translation& translation = translateCached(
        other ? readFromSource(jetText, [&](const QString& t) { return keyedCopies.copyOf(t); }) : jetText);
    if (translation.kind != Translation::Kind::Query)
        raiseSyntax(u"複写元は SELECT 文でなければなりません"_qs);
    const QString select = translation.sql;  // the cached translation changes with the next one
    return insertSelected(table, select, translation.shape.limited, parameters, literals.values, eachRow,
                          whileNoRow);
}

int Database::copyRowsNative(const QString& table, const QString& sourcePath, const QString& sqliteSelect,
                             const std::vector<vb::Variant>& parameters) {
    forgetIfEnded();
    static const QRegularExpression selectFirst(u"^\\s*(SELECT|WITH)\\b"_qs,
                                                QRegularExpression::CaseInsensitiveOption);
    if (!selectFirst.match(sqliteSelect).hasMatch())
        raiseSyntax(u"複写元は SELECT 文でなければなりません"_qs);
    AttachedSource attached(*this, sourceFileOf(sourcePath));
    return insertSelected(table, sqliteSelect, false, parameters, {}, nullptr, nullptr);
}

int Database::insertSelected(const QString& table, const QString& select, bool limited,
                             const std::vector<vb::Variant>& parameters, const LiteralValues& literals,
                             const std::function<bool(int)>& eachRow,
                             const std::function<void()>& whileNoRow) {
    // Each source column goes into the table's column of the same name.
    QStringList sourceNames, targets, values;
    {
        Query shape = queryTranslated(u"SELECT * FROM main."_qs + quoteName(table) + u" WHERE 0 = 1"_qs);
        Query rows = queryTranslated(select);
        // A WITH that ends in another statement than a SELECT is no source.
        if (!sqlite3_stmt_readonly(rows.stmt_)) raiseSyntax(u"複写元は SELECT 文でなければなりません"_qs);
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QString name = u"[__jet_"_qs + QString::number(c + 1) + u']';
            sourceNames << name;
            for (int k = 0; k < shape.columnCount(); ++k) {
                if (!sameName(rows.columnName(c), shape.columnName(k))) continue;
                const QString column = shape.columnName(k);
                if (targets.contains(quoteName(column))) break;
                targets << quoteName(column);
                values << u"jet_store([__jet_source]."_qs + name + u", "_qs + sqlTextLiteral(table) +
                              u", "_qs + sqlTextLiteral(column) + u')';
                break;
            }
        }
    }
    if (targets.isEmpty()) return 0;
    // Counted rows come from the source run as it stands, so that jet_copy_row() sees each row once,
    // in the source's order: an OFFSET keeps SQLite from merging the source into the INSERT, where
    // the count would be tested beside the first table of its joins, before the others have dropped
    // or multiplied its rows; a source with a LIMIT of its own (TOP n) is never merged under a
    // condition. The OFFSET goes on the source itself: a subquery around it would copy every value
    // of every row once more, twice for a source SQLite cannot merge anyway (a UNION). Rows not
    // counted are read by the INSERT itself (SQLite merges the source into it where it can).
    const QString sourceRows = eachRow && !limited ? select + u" LIMIT -1 OFFSET 0"_qs : select;
    const QString sql = u"WITH [__jet_source] ("_qs + sourceNames.join(u", "_qs) + u") AS ("_qs + sourceRows +
                        u") INSERT INTO main."_qs + quoteName(table) + u" ("_qs + targets.join(u", "_qs) +
                        u") SELECT "_qs + values.join(u", "_qs) + u" FROM [__jet_source]"_qs +
                        (eachRow ? u" WHERE jet_copy_row(@jet_copy_row_count)"_qs : QString());

    CopyRowCount count{eachRow, whileNoRow, 0, true, false, nullptr};
    Query insert = queryTranslated(sql);
    for (size_t i = 0; i < parameters.size(); ++i) insert.bind(int(i) + 1, parameters[i]);
    for (const auto& [name, value] : literals) insert.bindNamed(name.constData(), value);
    std::optional<CountedCopy> counted;
    if (eachRow) {
        sqlite3_bind_pointer(insert.stmt_, sqlite3_bind_parameter_index(insert.stmt_, "@jet_copy_row_count"),
                             &count, kRowCountType, nullptr);
        counted.emplace(shared().countedCopyOn(handle()), handle(), count);
    }
    while (insert.next()) {
    }
    if (count.failed) std::rethrow_exception(count.failed);
    return changes();
}

bool Query::next(const std::function<void()>& whileWorking) {
    if (!stmt_ || !whileWorking) return next();
    sqlite3* handle = sqlite3_db_handle(stmt_);
    const std::function<bool(int)> noRows;
    CopyRowCount count{noRows, whileWorking, 0, true, false, nullptr};
    const CountedCopy counted(shared_->countedCopyOn(handle), handle, count);
    const bool row = next();
    if (count.failed) std::rethrow_exception(count.failed);
    return row;
}

void Database::detachSource(sqlite3* db) {
    // A detach that fails (a statement of the handle still reads the source) leaves the source
    // attached read only until the next copy replaces it or the handle closes.
    if (sqlite3_db_filename(db, "jet_source"))
        sqlite3_exec(db, "DETACH jet_source", nullptr, nullptr, nullptr);
}

}  // namespace jet
