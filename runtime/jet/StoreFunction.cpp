#include <sqlite3.h>

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <array>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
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

// The Jet type of a column SQLite declares.
JetType typeOfDeclared(const char* declared) {
    return JetType::fromDeclared(QString::fromUtf8(declared ? declared : ""), false);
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
// without hashing the names for every row. A later statement may hold other names at the same
// addresses: the names (kept beside the addresses) are compared when the call is first found under
// another run of a statement (StoreTypesInUse) than the one it was last found under. Within one run
// the statement lives and is not prepared again, so the addresses stay its own.
struct CallSite {
    const char* table = nullptr;
    const char* column = nullptr;
    uint8_t tableBytes = 0;
    uint8_t columnBytes = 0;
    uint64_t run = 0;              // the run the names were last compared under
    std::array<char, 62> names{};  // the table's name, then the column's
    Target target;

    static bool fits(std::string_view t, std::string_view c) { return t.size() + c.size() <= 62; }
    bool holds(std::string_view t, std::string_view c, uint64_t current) {
        if (table != t.data() || column != c.data()) return false;
        if (run == current) return true;
        if (tableBytes != t.size() || columnBytes != c.size() ||
            std::memcmp(names.data(), t.data(), t.size()) != 0 ||
            std::memcmp(names.data() + t.size(), c.data(), c.size()) != 0)
            return false;
        run = current;
        return true;
    }
    void keep(std::string_view t, std::string_view c, const Target& kept, uint64_t current) {
        run = current;
        table = t.data();
        column = c.data();
        tableBytes = uint8_t(t.size());
        columnBytes = uint8_t(c.size());
        std::memcpy(names.data(), t.data(), t.size());
        std::memcpy(names.data() + t.size(), c.data(), c.size());
        target = kept;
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
    uint64_t run = 0;  // the run of a statement the guard began for
    KeptTargets targets;
    // Places for the calls of the statements a transaction writes with (a line's INSERT of some
    // fifty columns and a header's UPDATE among them), enough that calls rarely find all their few
    // neighbouring places taken and fall back to the names.
    static constexpr int kPlaceBits = 9;
    std::array<CallSite, size_t{1} << kPlaceBits> callSites;  // placed by the names' addresses
    std::vector<CallSite*> placed;                            // the call sites holding a call

    void forget() {
        targets.clear();
        for (CallSite* site : placed) *site = {};
        placed.clear();
    }
    // The call's place: the one of a few neighbouring places that holds it, else a free one of
    // them, else the first.
    static size_t firstPlace(const char* table, const char* column) {
        const auto address = [](const char* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); };
        return size_t(((address(column) ^ (address(table) << 1)) * 0x9E3779B97F4A7C15ull) >>
                      (64 - kPlaceBits));
    }
    CallSite& callSite(std::string_view table, std::string_view column) {
        const size_t first = firstPlace(table.data(), column.data());
        CallSite* free = nullptr;
        for (size_t i = 0; i < 4; ++i) {
            CallSite& site = callSites[(first + i) % callSites.size()];
            if (site.holds(table, column, run)) return site;
            if (!site.table && !free) free = &site;
        }
        return free ? *free : callSites[first % callSites.size()];
    }
    // The type of a call found under the current run by its constants' addresses alone; nullptr
    // when it is not.
    const JetType* foundInRun(const char* table, const char* column) const {
        const size_t first = firstPlace(table, column);
        for (size_t i = 0; i < 4; ++i) {
            const CallSite& site = callSites[(first + i) % callSites.size()];
            if (site.table == table && site.column == column && site.run == run) return &site.target.type;
        }
        return nullptr;
    }
    // True while the kept types serve the running statement. A statement SQLite has prepared
    // again since the guard began (its bound values call for another plan, or it was prepared
    // under an older schema) runs under the schema as it is now: the types kept before are
    // forgotten, and the types looked up from now on serve it until the guard ends (SQLite
    // prepares a statement again before any of its calls runs, and no schema changes while it runs).
    bool current() {
        if (!inUse) return false;
        if (!statement) return true;
        const int now = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (now == prepared) return true;
        forget();
        version = -1;
        prepared = now;
        run = newStoreRun();
        return true;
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
    CallSite* site = name.byPosition || !CallSite::fits(name.table, name.column)
                         ? nullptr
                         : &types.callSite(name.table, name.column);
    if (site && site->holds(name.table, name.column, types.run)) return &site->target;
    auto kept = types.targets.find(name);
    if (kept == types.targets.end()) {
        std::optional<Target> found = findTarget(sqlite3_context_db_handle(context), table, column);
        if (!found) return nullptr;
        kept = types.targets
                   .emplace(TargetKey{std::string(name.table), std::string(name.column), name.byPosition},
                            Target{found->type, found->fileLabel})
                   .first;
    }
    if (!site) return &kept->second;
    if (!site->table) types.placed.push_back(site);
    site->keep(name.table, name.column, kept->second, types.run);
    return &site->target;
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

// A whole number within the range of a whole-number or Currency column stored as it is, as the
// conversions of store() would give it back; false for any other value.
bool storedWithin(sqlite3_context* context, sqlite3_value* v, int64_t low, int64_t high) {
    if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
    const sqlite3_int64 n = sqlite3_value_int64(v);
    if (n < low || n > high) return false;
    sqlite3_result_int64(context, n);
    return true;
}

// A date column's value already in the stored ISO form (the forms fromIsoText reads: a valid
// YYYY-MM-DD, or YYYY-MM-DD HH:MM:SS), read without making a text or a date of it.
bool isIsoDate(const unsigned char* p, int bytes) {
    if (bytes != 10 && bytes != 19) return false;
    if (p[4] != '-' || p[7] != '-') return false;
    const int year = digitsAt(p, 4), month = digitsAt(p + 5, 2), day = digitsAt(p + 8, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day)) return false;
    if (bytes == 10) return true;
    if (p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    const int hour = digitsAt(p + 11, 2), minute = digitsAt(p + 14, 2), second = digitsAt(p + 17, 2);
    return hour >= 0 && minute >= 0 && second >= 0 && QTime::isValid(hour, minute, second);
}

bool isIsoDate(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_TEXT && isIsoDate(sqlite3_value_text(v), sqlite3_value_bytes(v));
}

// The value as the statement's result, as it is. A text is written into the result's own buffer,
// which SQLite keeps from row to row; a copy of the value (sqlite3_result_value) would allocate a
// new one for every row.
void resultAsItIs(sqlite3_context* context, sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return sqlite3_result_value(context, v);
    sqlite3_result_text(context, reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v),
                        SQLITE_TRANSIENT);
}

// The common values, which the conversions of store() would give back as they are (or as the
// number they are), stored without making a Variant of them; false for the others, which store()
// converts or refuses.
bool storedAsTheyAre(sqlite3_context* context, sqlite3_value* v, const JetType& type) {
    using B = JetType::Base;
    const int kind = sqlite3_value_type(v);
    switch (type.base()) {
        case B::Long:
        case B::Counter:
        case B::Currency:
            if (storedWithin(context, v, INT32_MIN, INT32_MAX)) return true;
            break;
        case B::Integer:
            if (storedWithin(context, v, INT16_MIN, INT16_MAX)) return true;
            break;
        case B::Byte:
            if (storedWithin(context, v, 0, 255)) return true;
            break;
        case B::Single:
        case B::Double:
        case B::Decimal:
            // Every whole number SQLite holds lies within the range of a Single.
            if (kind == SQLITE_INTEGER)
                return sqlite3_result_double(context, double(sqlite3_value_int64(v))), true;
            if (kind == SQLITE_FLOAT) {
                const double d = sqlite3_value_double(v);
                const double limit = type.base() == B::Single ? double(FLT_MAX) : DBL_MAX;
                if (std::isfinite(d) && std::fabs(d) <= limit) return sqlite3_result_double(context, d), true;
            }
            break;
        case B::DateTime:
            if (isIsoDate(v)) return resultAsItIs(context, v), true;
            break;
        case B::YesNo:
            if (kind == SQLITE_INTEGER)
                return sqlite3_result_int(context, sqlite3_value_int64(v) != 0 ? -1 : 0), true;
            break;
        case B::Text:
            if (kind == SQLITE_BLOB || sqlite3_value_bytes(v) <= type.size())
                return resultAsItIs(context, v), true;
            break;
        case B::Memo:
        case B::Guid:
        case B::Binary:
        case B::LongBinary:
            return resultAsItIs(context, v), true;
    }
    return false;
}

void store(sqlite3_context* context, sqlite3_value* v, const Target& target) {
    using B = JetType::Base;
    const JetType& type = target.type;
    if (storedAsTheyAre(context, v, type)) return;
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
    resultAsItIs(context, v);
}

// A value as jet_store is given it: held by SQLite.
class HeldValue {
public:
    explicit HeldValue(sqlite3_value* v) : v_(v) {}
    int kind() const { return sqlite3_value_type(v_); }
    int64_t integer() const { return sqlite3_value_int64(v_); }
    double real() const { return sqlite3_value_double(v_); }
    bool isIsoDate() const { return jet::isIsoDate(v_); }
    // As store() refuses only a text longer than the size in both bytes and characters.
    bool textFits(int size) const { return sqlite3_value_bytes(v_) <= size || text(v_).size() <= size; }

private:
    sqlite3_value* v_;
};

// A value bound as bindVariant binds it (storageOf's setter), kept in the form bound for the check
// of the column: a date's ISO text and a text's UTF-8 bytes are made once for both. A whole number
// for a Single, Double or Decimal column is bound as the real storedAsTheyAre() stores (every whole
// number SQLite holds lies within the range of a Single).
class BoundValue {
public:
    BoundValue(sqlite3_stmt* stmt, int index, const JetType& type)
        : stmt_(stmt),
          index_(index),
          realColumn_(type.base() == JetType::Base::Single || type.base() == JetType::Base::Double ||
                      type.base() == JetType::Base::Decimal) {}

    void null() {
        kind_ = SQLITE_NULL;
        sqlite3_bind_null(stmt_, index_);
    }
    void integer(int64_t n) {
        if (realColumn_) return real(double(n));
        kind_ = SQLITE_INTEGER;
        integer_ = n;
        sqlite3_bind_int64(stmt_, index_, n);
    }
    void real(double d) {
        kind_ = SQLITE_FLOAT;
        real_ = d;
        sqlite3_bind_double(stmt_, index_, d);
    }
    void text(const QString& t) {
        kind_ = SQLITE_TEXT;
        units_ = t.size();
        utf8_ = t.toUtf8();
        sqlite3_bind_text(stmt_, index_, utf8_.constData(), int(utf8_.size()), SQLITE_TRANSIENT);
    }
    void blob(const QByteArray& b) {
        kind_ = SQLITE_BLOB;
        sqlite3_bind_blob(stmt_, index_, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    [[noreturn]] void none() { throw vb::Error(vb::err::kTypeMismatch); }

    int kind() const { return kind_; }
    int64_t integer() const { return integer_; }
    double real() const { return real_; }
    bool isIsoDate() const {
        return jet::isIsoDate(reinterpret_cast<const unsigned char*>(utf8_.constData()), int(utf8_.size()));
    }
    // A text has no fewer UTF-8 bytes than UTF-16 code units, and reads back with as many units as
    // it has: HeldValue's rule for the text once bound.
    bool textFits(int size) const { return units_ <= size; }

private:
    sqlite3_stmt* stmt_;
    int index_;
    bool realColumn_;
    int kind_ = 0;
    int64_t integer_ = 0;
    double real_ = 0;
    qsizetype units_ = 0;
    QByteArray utf8_;
};

template <class Value>
bool keepsAsItIs(const JetType& type, const Value& v) {
    using B = JetType::Base;
    const int kind = v.kind();
    if (kind == SQLITE_NULL) return true;
    const auto wholeWithin = [&](int64_t low, int64_t high) {
        return kind == SQLITE_INTEGER && v.integer() >= low && v.integer() <= high;
    };
    switch (type.base()) {
        case B::Long:
        case B::Counter:
        case B::Currency:
            return wholeWithin(INT32_MIN, INT32_MAX);
        case B::Integer:
            return wholeWithin(INT16_MIN, INT16_MAX);
        case B::Byte:
            return wholeWithin(0, 255);
        case B::Single:
        case B::Double:
        case B::Decimal: {
            if (kind != SQLITE_FLOAT) return false;
            const double d = v.real();
            return std::isfinite(d) && std::fabs(d) <= (type.base() == B::Single ? double(FLT_MAX) : DBL_MAX);
        }
        case B::DateTime:
            return kind == SQLITE_TEXT && v.isIsoDate();
        case B::YesNo:
            return wholeWithin(-1, 0);
        case B::Text:
            return kind == SQLITE_BLOB || (kind == SQLITE_TEXT && v.textFits(type.size()));
        case B::Memo:
        case B::Guid:
        case B::Binary:
        case B::LongBinary:
            return kind != 0;
    }
    return false;
}

}  // namespace

bool storeKeepsAsItIs(const JetType& type, sqlite3_value* v) { return keepsAsItIs(type, HeldValue(v)); }

bool bindStored(sqlite3_stmt* stmt, int index, const JetType& type, const vb::Variant& value) {
    BoundValue bound(stmt, index, type);
    storageOf(value, bound);
    return keepsAsItIs(type, bound);
}

std::optional<JetType> storeTypeOf(sqlite3* db, const char* table, const char* column) {
    const char* declared = nullptr;
    if (sqlite3_table_column_metadata(db, nullptr, table, column, &declared, nullptr, nullptr, nullptr,
                                      nullptr) != SQLITE_OK)
        return std::nullopt;
    return typeOfDeclared(declared);
}

namespace {

// jet_store for a call its kept types know under the current run with a value stored as it is;
// false for any other, which checkedStore() takes.
bool storedAtOnce(sqlite3_context* context, sqlite3_value** argv) {
    StoreTypes* types = keptTypes(context);
    if (!types || sqlite3_value_type(argv[2]) != SQLITE_TEXT) return false;
    const JetType* type = types->foundInRun(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])),
                                            reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
    return type && storedAsTheyAre(context, argv[0], *type);
}

void checkedStore(sqlite3_context* context, sqlite3_value** argv) {
    try {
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

void jetStore(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    if (!storedAtOnce(context, argv)) checkedStore(context, argv);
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

uint64_t newStoreRun() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

StoreTypesInUse::StoreTypesInUse(void* types, int schemaVersion, sqlite3_stmt* statement, uint64_t run)
    : types_(types), oneStep_(schemaVersion == kOneStep) {
    if (!types_) return;
    auto* kept = static_cast<StoreTypes*>(types_);
    inUse_ = kept->inUse;
    statement_ = kept->statement;
    prepared_ = kept->prepared;
    run_ = kept->run;
    kept->run = run;
    if (schemaVersion < 0 || kept->version != schemaVersion) {
        kept->forget();
        kept->version = schemaVersion < 0 ? -1 : schemaVersion;
    }
    kept->inUse = schemaVersion >= 0 || oneStep_;
    kept->statement = statement;
    kept->prepared = statement ? sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
}

StoreTypesInUse::~StoreTypesInUse() {
    if (!types_) return;
    auto* kept = static_cast<StoreTypes*>(types_);
    if (oneStep_) kept->forget();
    kept->inUse = inUse_;
    kept->statement = statement_;
    kept->prepared = prepared_;
    kept->run = run_;
}

void forgetStoreTypes(sqlite3* db) {
    if (auto* types = typesOf(db)) {
        types->forget();
        types->version = -1;
    }
}

}  // namespace jet
