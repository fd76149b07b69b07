#include "runtime/jet/PlainInsert.h"

#include <sqlite3.h>

#include <optional>

#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/SqliteValue.h"

namespace jet {

namespace {

// Reads the translator's INSERT text from the start; every step either moves on or fails for good.
class InsertReader {
public:
    explicit InsertReader(QStringView sql) : sql_(sql) {}

    bool atEnd() const { return at_ == sql_.size(); }
    bool take(QStringView text) {
        if (!sql_.sliced(at_).startsWith(text)) return false;
        at_ += text.size();
        return true;
    }
    // A [name] (names hold no ']'), its text without the brackets.
    std::optional<QStringView> name() {
        if (!take(u"[")) return std::nullopt;
        const qsizetype end = sql_.indexOf(u']', at_);
        if (end < 0) return std::nullopt;
        const QStringView name = sql_.sliced(at_, end - at_);
        at_ = end + 1;
        return name;
    }
    // A 'text' ('' for a quote), its text.
    std::optional<QString> text() {
        if (!take(u"'")) return std::nullopt;
        QString text;
        for (;;) {
            const qsizetype quote = sql_.indexOf(u'\'', at_);
            if (quote < 0) return std::nullopt;
            text += sql_.sliced(at_, quote - at_);
            at_ = quote + 1;
            if (!take(u"'")) return text;
            text += u'\'';
        }
    }
    qsizetype position() const { return at_; }

private:
    QStringView sql_;
    qsizetype at_ = 0;
};

// The names of "INSERT INTO [T] ([a], [b])" and the text up to its end; nullopt for another text.
struct Target {
    QString table;
    std::vector<QString> columns;
};
std::optional<Target> insertTarget(InsertReader& in) {
    Target target;
    if (!in.take(u"INSERT INTO ")) return std::nullopt;
    const auto table = in.name();
    if (!table || !in.take(u" (")) return std::nullopt;
    target.table = table->toString();
    do {
        const auto column = in.name();
        if (!column) return std::nullopt;
        target.columns.push_back(column->toString());
    } while (in.take(u", "));
    if (!in.take(u")")) return std::nullopt;
    return target;
}

// " VALUES (jet_store(?, 'T', 'a'), ...)" with one checked parameter for each column, in order.
bool checkedParameters(InsertReader& in, const Target& target) {
    if (!in.take(u" VALUES (")) return false;
    for (size_t i = 0; i < target.columns.size(); ++i) {
        if (i > 0 && !in.take(u", ")) return false;
        if (!in.take(u"jet_store(?, ")) return false;
        const auto table = in.text();
        if (!table || *table != target.table || !in.take(u", ")) return false;
        const auto column = in.text();
        if (!column || *column != target.columns[i] || !in.take(u")")) return false;
    }
    return in.take(u")") && in.atEnd();
}

// The value of a SQLite expression, read as a column of the type reads it; Empty when it fails.
vb::Variant valueOf(sqlite3* db, const QString& expression, const JetType& type) {
    const QByteArray sql = (u"SELECT ("_qs + expression + u')').toUtf8();
    sqlite3_stmt* stmt = nullptr;
    vb::Variant value;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = columnVariant(stmt, 0, &type);
    sqlite3_finalize(stmt);
    return value;
}

// The declared default of each column, as a value of its type; Empty for a column without one.
std::vector<vb::Variant> declaredDefaults(sqlite3* db, const Target& target,
                                          const std::vector<JetType>& types) {
    std::vector<vb::Variant> defaults(target.columns.size());
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT name, dflt_value FROM pragma_table_info(?1) WHERE dflt_value IS NOT NULL";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return defaults;
    }
    const QByteArray table = target.table.toUtf8();
    sqlite3_bind_text(stmt, 1, table.constData(), int(table.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const QString expression =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        for (size_t i = 0; i < target.columns.size(); ++i) {
            // SQLite found the columns by these names, which it compares without regard to ASCII case.
            if (target.columns[i].compare(name, Qt::CaseInsensitive) == 0)
                defaults[i] = valueOf(db, expression, types[i]);
        }
    }
    sqlite3_finalize(stmt);
    return defaults;
}

}  // namespace

PlainInsert::PlainInsert(sqlite3_stmt* stmt, std::vector<JetType> types, std::vector<vb::Variant> defaults,
                         int schemaVersion)
    : stmt_(stmt), types_(std::move(types)), defaults_(std::move(defaults)), schemaVersion_(schemaVersion) {}

PlainInsert::~PlainInsert() { sqlite3_finalize(stmt_); }

std::shared_ptr<PlainInsert> PlainInsert::of(sqlite3* db, const QString& sqliteSql, int schemaVersion) {
    InsertReader in(sqliteSql);
    const std::optional<Target> target = insertTarget(in);
    const qsizetype head = in.position();
    if (!target || !checkedParameters(in, *target)) return nullptr;
    std::vector<JetType> types;
    const QByteArray table = target->table.toUtf8();
    for (const QString& column : target->columns) {
        const std::optional<JetType> type = storeTypeOf(db, table.constData(), column.toUtf8().constData());
        if (!type) return nullptr;
        types.push_back(*type);
    }
    QString plain = sqliteSql.first(head) + u" VALUES (?"_qs;
    for (size_t i = 1; i < types.size(); ++i) plain += u", ?";
    plain += u')';
    const QByteArray sql = plain.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    std::vector<vb::Variant> defaults = declaredDefaults(db, *target, types);
    return std::shared_ptr<PlainInsert>(
        new PlainInsert(stmt, std::move(types), std::move(defaults), schemaVersion));
}

}  // namespace jet
