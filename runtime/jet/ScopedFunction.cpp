#include "runtime/jet/ScopedFunction.h"

#include <sqlite3.h>

#include <map>
#include <new>
#include <tuple>
#include <utility>

#include "runtime/jet/Database.h"
#include "runtime/jet/JetError.h"
#include "runtime/vb/Error.h"

namespace jet {

CallValues::Kind CallValues::kind(int i) const {
    switch (sqlite3_value_type(values_[i])) {
        case SQLITE_INTEGER:
            return Kind::Integer;
        case SQLITE_FLOAT:
            return Kind::Real;
        case SQLITE_TEXT:
            return Kind::Text;
        case SQLITE_BLOB:
            return Kind::Blob;
        default:
            return Kind::Null;
    }
}

int64_t CallValues::integer(int i) const { return sqlite3_value_int64(values_[i]); }

double CallValues::real(int i) const { return sqlite3_value_double(values_[i]); }

std::string_view CallValues::text(int i) const {
    const unsigned char* text = sqlite3_value_text(values_[i]);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), size_t(sqlite3_value_bytes(values_[i]))};
}

// A name registered on a handle. Its function stays with the handle, which deletes the slot when it
// closes; `each` is set while a ScopedFunction holds the name.
struct FunctionSlot {
    using Key = std::tuple<sqlite3*, std::string, int>;
    Key key;
    ScopedFunction::Each each;
};

namespace {

// The slots of every handle by handle, name and number of arguments. The data runtime is used by
// the program's one thread (docs/data-runtime.md). Never destroyed: the handles the program keeps
// open may close after static objects are gone, and each removes its slots then.
std::map<FunctionSlot::Key, FunctionSlot*>& registeredSlots() {
    static auto* registered = new std::map<FunctionSlot::Key, FunctionSlot*>;
    return *registered;
}

// SQLite calls these through the registration; they reach the slot through its user data.
struct Calls {
    static void step(sqlite3_context* context, int count, sqlite3_value** values) {
        auto* slot = static_cast<FunctionSlot*>(sqlite3_user_data(context));
        if (!slot->each) {
            const std::string message = std::get<1>(slot->key) + "() is called outside its query";
            sqlite3_result_error(context, message.c_str(), -1);
            return;
        }
        try {
            slot->each(CallValues(count, values));
        } catch (const std::bad_alloc&) {
            sqlite3_result_error_nomem(context);
        } catch (const vb::Error& e) {
            sqlite3_result_error(context, e.description().toUtf8().constData(), -1);
        }
    }
    static void final(sqlite3_context* context) { sqlite3_result_null(context); }
    static void destroy(void* data) {
        auto* slot = static_cast<FunctionSlot*>(data);
        registeredSlots().erase(slot->key);
        delete slot;
    }
};

}  // namespace

ScopedFunction::ScopedFunction(Database& db, const std::string& name, int argumentCount, Each each) {
    sqlite3* handle = db.handle();
    FunctionSlot::Key key{handle, name, argumentCount};
    auto found = registeredSlots().find(key);
    if (found == registeredSlots().end()) {
        auto* slot = new FunctionSlot{key, nullptr};
        // SQLite calls destroy() itself when the registration fails.
        if (sqlite3_create_function_v2(handle, name.c_str(), argumentCount, SQLITE_UTF8, slot, nullptr,
                                       &Calls::step, &Calls::final, &Calls::destroy) != SQLITE_OK)
            raiseSqlite(handle);
        found = registeredSlots().emplace(std::move(key), slot).first;
    }
    if (found->second->each) throw vb::Error(vb::err::kInvalidCall);
    slot_ = found->second;
    slot_->each = std::move(each);
}

ScopedFunction::~ScopedFunction() { slot_->each = nullptr; }

}  // namespace jet
