#pragma once

#include <functional>
#include <vector>

namespace vb {

// An event of the system's own classes and controls: handlers connect, the owner raises. Declare the
// arguments as references (Event<int16_t&, int16_t&>) when a handler may change them for the raiser,
// so a handler can hand a value back (a Cancel flag, a key code set to 0). Handlers run in the order they
// connected; a handler may connect or disconnect others while the event is raised (the change applies from
// the next raise).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Connection = int;

    Connection connect(Handler handler) {
        handlers_.push_back({next_, std::move(handler)});
        return next_++;
    }

    void disconnect(Connection connection) {
        std::erase_if(handlers_, [connection](const Slot& slot) { return slot.id == connection; });
    }

    void disconnectAll() { handlers_.clear(); }

    bool isConnected() const { return !handlers_.empty(); }

    void raise(Args... args) const {
        const std::vector<Slot> current = handlers_;
        for (const Slot& slot : current) slot.handler(args...);
    }

private:
    struct Slot {
        Connection id;
        Handler handler;
    };
    std::vector<Slot> handlers_;
    Connection next_ = 1;
};

}  // namespace vb
