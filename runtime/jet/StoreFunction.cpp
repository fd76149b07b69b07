#include <sqlite3.h>

#include <QHash>
#include <QStringList>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/jet/FunctionError.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/IsoDate.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/JetType.h"
#include "runtime/jet/Names.h"
#include "runtime/jet/SqliteValue.h"
#include "runtime/vb/Convert.h"

// jet_store(value, table, column): the value as the column of that Jet type keeps it, or the
// statement's refusal. The translator wraps every value an INSERT or UPDATE writes into a named
// column (the column by its name, or by its position for INSERT without a column list), so a
// value of the wrong type or size never reaches the file:
//   numbers      a text that is no number, or a number beyond the type's range, is refused; a
//                fraction written into a whole-number column is rounded half to even (as CLng);
//   Currency     kept to four decimals;
//   Date/Time    a date text in any form the value runtime reads is stored as ISO text, a number as
//                the date of that day serial; an impossible date is refused;
//   Yes/No       -1 or 0;
//   Text(n)      a text longer than n characters is refused.
namespace jet {

namespace {

QString text(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

struct Target {
    JetType type;
    QString fileLabel;  // "table.column" as the file spells the column; empty: as the statement does
    // The table and column arguments of the call at hand.
    sqlite3_value* table = nullptr;
    sqlite3_value* column = nullptr;

    // "table.column" for the messages, made only when one is written.
    QString label() const { return fileLabel.isEmpty() ? text(table) + u'.' + text(column) : fileLabel; }
};

// The Jet type of a declared column type; a file declares a handful of them, each read once.
JetType typeOfDeclared(const char* declared) {
    thread_local std::vector<std::pair<QByteArray, JetType>> known;
    const QByteArrayView name(declared ? declared : "");
    for (const auto& [text, type] : known)
        if (text == name) return type;
    known.emplace_back(name.toByteArray(), JetType::fromDeclared(QString::fromUtf8(name), false));
    return known.back().second;
}

// The column's declared type, found by name (without regard to case and width) or position: first
// in SQLite's own schema cache by the names as written, else by reading the file's columns.
std::optional<Target> findTarget(sqlite3* db, sqlite3_value* table, sqlite3_value* column) {
    if (sqlite3_value_type(column) == SQLITE_TEXT) {
        const char* declared = nullptr;
        if (sqlite3_table_column_metadata(db, nullptr,
                                          reinterpret_cast<const char*>(sqlite3_value_text(table)),
                                          reinterpret_cast<const char*>(sqlite3_value_text(column)),
                                          &declared, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK)
            return Target{typeOfDeclared(declared), {}};
    }
    const QString tableName = text(table);
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT m.name, p.name, p.type, p.cid FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
        "WHERE m.type = 'table' ORDER BY m.name = ?1 DESC";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return std::nullopt;
    const QByteArray name = tableName.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    const bool byPosition = sqlite3_value_type(column) == SQLITE_INTEGER;
    const QString columnName = byPosition ? QString() : text(column);
    std::optional<Target> found;
    while (!found && sqlite3_step(stmt) == SQLITE_ROW) {
        if (!sameName(text(sqlite3_column_value(stmt, 0)), tableName)) continue;
        const bool match = byPosition ? sqlite3_column_int(stmt, 3) == sqlite3_value_int(column)
                                      : sameName(text(sqlite3_column_value(stmt, 1)), columnName);
        if (match)
            found = Target{JetType::fromDeclared(text(sqlite3_column_value(stmt, 2)), false),
                           tableName + u'.' + text(sqlite3_column_value(stmt, 1))};
    }
    sqlite3_finalize(stmt);
    return found;
}

// A column a statement writes into: its table and its name (or position) as the statement spells them.
struct TargetName {
    std::string_view table;
    std::string_view column;  // the name, or the position's digits
    bool byPosition = false;
    bool operator==(const TargetName&) const = default;
};

// The same, owning its texts, as a kept type's key.
struct TargetKey {
    std::string table;
    std::string column;
    bool byPosition = false;
};

TargetName nameOf(const TargetName& name) { return name; }
TargetName nameOf(const TargetKey& key) { return {key.table, key.column, key.byPosition}; }

// Looked up by a TargetName without making a key: no allocation for a type already kept.
struct TargetHash {
    using is_transparent = void;
    size_t operator()(const auto& key) const {
        const TargetName name = nameOf(key);
        const std::hash<std::string_view> hash;
        return hash(name.table) * 31 + hash(name.column) + size_t(name.byPosition);
    }
};
struct TargetEqual {
    using is_transparent = void;
    bool operator()(const auto& a, const auto& b) const { return nameOf(a) == nameOf(b); }
};

using KeptTargets = std::unordered_map<TargetKey, Target, TargetHash, TargetEqual>;

// A call of jet_store in a running statement: its table and column are constants whose texts stay
// at the same addresses while the statement runs, so the addresses find the call's kept type
// without hashing the names for every row. The names are compared all the same, since a later
// statement may hold other names at the same addresses.
struct CallSite {
    const char* table = nullptr;
    const char* column = nullptr;
    KeptTargets::value_type* kept = nullptr;

    bool holds(std::string_view t, std::string_view c) const {
        return table == t.data() && column == c.data() && nameOf(kept->first) == TargetName{t, c, false};
    }
};

// The declared types a handle's statements have written into, kept while one statement of a write
// transaction runs under a known schema version (StoreTypesInUse): the transaction holds the file's
// write lock, so no other program can change the schema meanwhile, and the program's own schema
// changes advance the version (or roll back, which forgets the kept types). The statement running is
// prepared again by SQLite when the schema it was prepared under has changed: the kept types then
// serve none of its calls.
struct StoreTypes {
    int version = -1;
    bool inUse = false;
    sqlite3_stmt* statement = nullptr;
    int prepared = 0;  // the times SQLite had prepared the statement again when the guard began
    KeptTargets targets;
    std::array<CallSite, 256> callSites;  // placed by the names' addresses; they point into targets

    void forget() {
        targets.clear();
        callSites.fill({});
    }
    // The call's place: the one of a few neighbouring places that holds it, else a free one of
    // them, else the first.
    CallSite& callSite(std::string_view table, std::string_view column) {
        const auto address = [](const char* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); };
        const uint64_t mixed =
            (address(column.data()) ^ (address(table.data()) << 1)) * 0x9E3779B97F4A7C15ull;
        const size_t first = size_t(mixed >> 56);
        CallSite* free = nullptr;
        for (size_t i = 0; i < 4; ++i) {
            CallSite& site = callSites[(first + i) % callSites.size()];
            if (site.holds(table, column)) return site;
            if (!site.kept && !free) free = &site;
        }
        return free ? *free : callSites[first % callSites.size()];
    }
    bool current() const {
        return inUse &&
               (!statement || sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) == prepared);
    }
};

// The types of every handle with the functions registered. Never destroyed: handles kept by static
// owners close after the static objects of this file are gone.
struct StoreTypesRegistry {
    std::mutex lock;
    QHash<sqlite3*, StoreTypes*> byHandle;
};
StoreTypesRegistry& storeTypesRegistry() {
    static auto* registry = new StoreTypesRegistry;
    return *registry;
}

StoreTypes* typesOf(sqlite3* db) {
    StoreTypesRegistry& r = storeTypesRegistry();
    const std::lock_guard lock(r.lock);
    return r.byHandle.value(db, nullptr);
}

std::string_view textOf(sqlite3_value* v) {
    return {reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v))};
}

// The handle's kept types while a statement of a write transaction runs; nullptr otherwise.
StoreTypes* keptTypes(sqlite3_context* context) {
    auto* types = static_cast<StoreTypes*>(sqlite3_user_data(context));
    return types && types->current() ? types : nullptr;
}

// The target of a call from the handle's kept types, looked up and kept when new; nullptr when the
// column is no column of the file.
Target* keptTarget(StoreTypes& types, sqlite3_context* context, sqlite3_value* table, sqlite3_value* column) {
    TargetName name{textOf(table), {}, sqlite3_value_type(column) == SQLITE_INTEGER};
    std::array<char, 24> digits{};
    if (name.byPosition) {
        const auto end =
            std::to_chars(digits.data(), digits.data() + digits.size(), sqlite3_value_int64(column));
        name.column = std::string_view(digits.data(), size_t(end.ptr - digits.data()));
    } else {
        name.column = textOf(column);
    }
    CallSite* site = name.byPosition ? nullptr : &types.callSite(name.table, name.column);
    if (site && site->holds(name.table, name.column)) return &site->kept->second;
    auto kept = types.targets.find(name);
    if (kept == types.targets.end()) {
        std::optional<Target> found = findTarget(sqlite3_context_db_handle(context), table, column);
        if (!found) return nullptr;
        kept = types.targets
                   .emplace(TargetKey{std::string(name.table), std::string(name.column), name.byPosition},
                            Target{found->type, found->fileLabel})
                   .first;
    }
    if (site) *site = {name.table.data(), name.column.data(), &*kept};
    return &kept->second;
}

QString shown(const QString& value) { return value.size() > 40 ? value.left(40) + u"…"_qs : value; }

[[noreturn]] void refuse(int32_t number, const QString& what, const Target& target, const QString& value) {
    raise(number, what + u"(フィールド '"_qs + target.label() + u"' に '"_qs + shown(value) + u"')"_qs);
}

[[noreturn]] void mismatch(const Target& target, const QString& value) {
    refuse(err::kTypeMismatch, u"データ型が一致しません。"_qs, target, value);
}

[[noreturn]] void overflow(const Target& target, const QString& value) {
    refuse(vb::err::kOverflow, u"値がフィールドの範囲を超えています。"_qs, target, value);
}

// Runs a conversion of the value runtime, its type mismatch and overflow named for the column.
template <class Convert>
vb::Variant converted(const Target& target, sqlite3_value* v, Convert&& convert) {
    const vb::Variant value = argumentVariant(v);
    try {
        return convert(value);
    } catch (const vb::Error& e) {
        if (e.number() == vb::err::kOverflow) overflow(target, vb::CStr(value));
        mismatch(target, vb::CStr(value));
    }
}

// The value as a number: an integer or real as it is, a text read by the value runtime.
double numberOf(const Target& target, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return double(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return sqlite3_value_double(v);
        case SQLITE_BLOB:
            mismatch(target, u"(バイナリ)"_qs);
        default:
            return vb::CDbl(converted(target, v, [](const vb::Variant& x) { return vb::CDbl(x); }));
    }
}

vb::Variant wholeNumber(const Target& target, sqlite3_value* v, int32_t low, int32_t high) {
    const double d = std::nearbyint(numberOf(target, v));  // half to even, as CLng
    if (!std::isfinite(d) || d < double(low) || d > double(high)) overflow(target, text(v));
    return vb::Variant(int32_t(d));
}

vb::Variant realNumber(const Target& target, sqlite3_value* v, double limit) {
    const double d = numberOf(target, v);
    if (!std::isfinite(d) || std::fabs(d) > limit) overflow(target, text(v));
    return sqlite3_value_type(v) == SQLITE_INTEGER ? vb::Variant(double(sqlite3_value_int64(v)))
                                                   : vb::Variant(d);
}

vb::Variant dateValue(const Target& target, sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_BLOB) mismatch(target, u"(バイナリ)"_qs);
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QString t = text(v);
        if (fromIsoText(t)) return t;
        if (!vb::IsDate(t)) mismatch(target, t);
    }
    return converted(target, v, [](const vb::Variant& x) { return vb::CDate(x); });
}

// A whole number within the range of a whole-number or Currency column: the column keeps it as
// it is, as the conversions below would give it back.
bool wholeWithin(sqlite3_value* v, int64_t low, int64_t high) {
    if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
    const sqlite3_int64 n = sqlite3_value_int64(v);
    return n >= low && n <= high;
}

// A date column's value already in the stored ISO form, read without making a text of it.
bool isIsoDate(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const int bytes = sqlite3_value_bytes(v);
    if (bytes != 10 && bytes != 19) return false;
    const auto* p = sqlite3_value_text(v);
    std::array<char16_t, 19> wide{};
    for (int i = 0; i < bytes; ++i) {
        if (p[i] >= 0x80) return false;
        wide[size_t(i)] = char16_t(p[i]);
    }
    return fromIsoText(QStringView(wide.data(), bytes)).has_value();
}

void store(sqlite3_context* context, sqlite3_value* v, const Target& target) {
    using B = JetType::Base;
    const JetType& type = target.type;
    switch (type.base()) {
        case B::Long:
        case B::Counter:
        case B::Currency:
            if (wholeWithin(v, INT32_MIN, INT32_MAX)) return sqlite3_result_value(context, v);
            break;
        case B::Integer:
            if (wholeWithin(v, INT16_MIN, INT16_MAX)) return sqlite3_result_value(context, v);
            break;
        case B::DateTime:
            if (isIsoDate(v)) return sqlite3_result_value(context, v);
            break;
        default:
            break;
    }
    switch (type.base()) {
        case B::Long:
        case B::Counter:
            return resultVariant(context, wholeNumber(target, v, INT32_MIN, INT32_MAX));
        case B::Integer:
            return resultVariant(context, wholeNumber(target, v, INT16_MIN, INT16_MAX));
        case B::Byte:
            return resultVariant(context, wholeNumber(target, v, 0, 255));
        case B::Single:
            return resultVariant(context, realNumber(target, v, FLT_MAX));
        case B::Double:
        case B::Decimal:
            return resultVariant(context, realNumber(target, v, DBL_MAX));
        case B::Currency:
            if (!std::isfinite(numberOf(target, v))) overflow(target, text(v));
            return resultVariant(context,
                                 converted(target, v, [](const vb::Variant& x) { return vb::CCur(x); }));
        case B::DateTime:
            return resultVariant(context, dateValue(target, v));
        case B::YesNo:
            return resultVariant(context,
                                 converted(target, v, [](const vb::Variant& x) { return vb::CBool(x); }));
        case B::Text:
            if (sqlite3_value_type(v) != SQLITE_BLOB && sqlite3_value_bytes(v) > type.size() &&
                text(v).size() > type.size()) {
                raise(err::kFieldTooSmall, u"フィールドのサイズを超える文字列です。(フィールド '"_qs +
                                               target.label() + u"' は "_qs + QString::number(type.size()) +
                                               u" 文字まで、値は "_qs + QString::number(text(v).size()) +
                                               u" 文字)"_qs);
            }
            break;
        default:
            break;
    }
    sqlite3_result_value(context, v);
}

void jetStore(sqlite3_context* context, int, sqlite3_value** argv) {
    try {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
        Target* target = nullptr;
        std::optional<Target> found;
        // The handle's kept types answer a write of a write transaction; a copy per statement
        // would only be made and freed again for each single-row write.
        if (StoreTypes* types = keptTypes(context)) {
            target = keptTarget(*types, context, argv[1], argv[2]);
        } else if (!(target = static_cast<Target*>(sqlite3_get_auxdata(context, 2)))) {
            found = findTarget(sqlite3_context_db_handle(context), argv[1], argv[2]);
            if (found) {
                sqlite3_set_auxdata(context, 2, new Target(*found),
                                    [](void* p) { delete static_cast<Target*>(p); });
                target = &*found;
            }
        }
        if (!target)
            return sqlite3_result_value(context, argv[0]);  // not a column of the file: SQLite says so
        target->table = argv[1];
        target->column = argv[2];
        store(context, argv[0], *target);
    } catch (...) {
        reportFunctionError(context, vb::currentError());
    }
}

}  // namespace

void registerStoreFunction(sqlite3* db) {
    auto* types = new StoreTypes;
    {
        StoreTypesRegistry& r = storeTypesRegistry();
        const std::lock_guard lock(r.lock);
        r.byHandle.insert(db, types);
    }
    // SQLite destroys the types with the handle (or when the function is registered again).
    auto destroy = [](void* p) {
        auto* gone = static_cast<StoreTypes*>(p);
        StoreTypesRegistry& r = storeTypesRegistry();
        const std::lock_guard lock(r.lock);
        r.byHandle.removeIf([gone](const auto& entry) { return entry.value() == gone; });
        delete gone;
    };
    if (sqlite3_create_function_v2(db, "jet_store", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, types, &jetStore,
                                   nullptr, nullptr, destroy) != SQLITE_OK)
        raiseSqlite(db);
}

void* storeTypesOf(sqlite3* db) { return typesOf(db); }

StoreTypesInUse::StoreTypesInUse(void* types, int schemaVersion, sqlite3_stmt* statement) : types_(types) {
    if (!types_) return;
    auto* kept = static_cast<StoreTypes*>(types_);
    inUse_ = kept->inUse;
    statement_ = kept->statement;
    prepared_ = kept->prepared;
    if (schemaVersion < 0 || kept->version != schemaVersion) {
        kept->forget();
        kept->version = schemaVersion;
    }
    kept->inUse = schemaVersion >= 0;
    kept->statement = statement;
    kept->prepared = statement ? sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
}

StoreTypesInUse::~StoreTypesInUse() {
    if (!types_) return;
    auto* kept = static_cast<StoreTypes*>(types_);
    kept->inUse = inUse_;
    kept->statement = statement_;
    kept->prepared = prepared_;
}

void forgetStoreTypes(sqlite3* db) {
    if (auto* types = typesOf(db)) {
        types->forget();
        types->version = -1;
    }
}

}  // namespace jet
