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

void SqlResult::setNull() { sqlite3_result_null(context_); }

void SqlResult::setInteger(int64_t value) { sqlite3_result_int64(context_, value); }

void SqlResult::setReal(double value) { sqlite3_result_double(context_, value); }

// A name registered on a handle. Its function stays with the handle, which deletes the slot when it
// closes; `each` or `compute`, by the kind of function, is set while a ScopedFunction holds the name.
struct FunctionSlot {
    using Key = std::tuple<sqlite3*, std::string, int>;
    Key key;
    bool aggregate;
    ScopedFunction::Each each;
    ScopedFunction::Compute compute;

    bool held() const { return each || compute; }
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
    template <class Call>
    static void run(sqlite3_context* context, Call&& call) {
        const auto* slot = static_cast<FunctionSlot*>(sqlite3_user_data(context));
        if (!slot->held()) {
            const std::string message = std::get<1>(slot->key) + "() is called outside its query";
            sqlite3_result_error(context, message.c_str(), -1);
            return;
        }
        try {
            call(*slot);
        } catch (const std::bad_alloc&) {
            sqlite3_result_error_nomem(context);
        } catch (const vb::Error& e) {
            sqlite3_result_error(context, e.description().toUtf8().constData(), -1);
        }
    }
    static void step(sqlite3_context* context, int count, sqlite3_value** values) {
        run(context, [&](const FunctionSlot& slot) { slot.each(SqlValues(count, values)); });
    }
    static void final(sqlite3_context* context) { sqlite3_result_null(context); }
    static void scalar(sqlite3_context* context, int count, sqlite3_value** values) {
        run(context, [&](const FunctionSlot& slot) {
            SqlResult result(context);
            slot.compute(SqlValues(count, values), result);
        });
    }
    static void destroy(void* data) {
        auto* slot = static_cast<FunctionSlot*>(data);
        registeredSlots().erase(slot->key);
        delete slot;
    }
};

}  // namespace

ScopedFunction ScopedFunction::aggregate(Database& db, const std::string& name, int argumentCount,
                                         Each each) {
    return ScopedFunction(db, name, argumentCount, std::move(each), nullptr);
}

ScopedFunction ScopedFunction::scalar(Database& db, const std::string& name, int argumentCount,
                                      Compute compute) {
    return ScopedFunction(db, name, argumentCount, nullptr, std::move(compute));
}

ScopedFunction::ScopedFunction(Database& db, const std::string& name, int argumentCount, Each each,
                               Compute compute) {
    sqlite3* handle = db.handle();
    const bool aggregate = each != nullptr;
    FunctionSlot::Key key{handle, name, argumentCount};
    auto found = registeredSlots().find(key);
    if (found == registeredSlots().end()) {
        auto* slot = new FunctionSlot{key, aggregate, nullptr, nullptr};
        // SQLite calls destroy() itself when the registration fails.
        const int rc =
            aggregate ? sqlite3_create_function_v2(handle, name.c_str(), argumentCount, SQLITE_UTF8, slot,
                                                   nullptr, &Calls::step, &Calls::final, &Calls::destroy)
                      : sqlite3_create_function_v2(handle, name.c_str(), argumentCount, SQLITE_UTF8, slot,
                                                   &Calls::scalar, nullptr, nullptr, &Calls::destroy);
        if (rc != SQLITE_OK) raiseSqlite(handle);
        found = registeredSlots().emplace(std::move(key), slot).first;
    }
    slot_ = found->second;
    if (slot_->held() || slot_->aggregate != aggregate) throw vb::Error(vb::err::kInvalidCall);
    slot_->each = std::move(each);
    slot_->compute = std::move(compute);
}

ScopedFunction::~ScopedFunction() {
    slot_->each = nullptr;
    slot_->compute = nullptr;
}

}  // namespace jet
