/*
 * Sends key presses to the X server and counts the screen changes that follow, so that a caller
 * can set the time returned by press() against lastDamage(). Both go over one connection: the
 * caller's thread queues and flushes requests while the reader thread takes in events. The threads
 * share the connection and two atomics, and a pipe tells the reader to stop.
 */
#include "ScreenProbe.h"

#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr uint32_t kControlKeysym = 0xffe3;  // Control_L

// xcb allocates replies with malloc and leaves freeing them to the caller. A null reply gives an
// empty pointer.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace

ScreenProbe::ScreenProbe() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        // xcb_connect returns an object even when it fails, and that too has to be released.
        xcb_disconnect(connection_);
        throw std::runtime_error("no X server on $DISPLAY");
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    root_ = xcb_setup_roots_iterator(setup).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
    if (!damage || !damage->present || !test || !test->present) {
        xcb_disconnect(connection_);
        throw std::runtime_error("the X server lacks the DAMAGE or XTEST extension");
    }
    // The server assigns event numbers to extensions at run time, so the code is worked out from
    // its base.
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    owned(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
    // At the raw level each drawing operation is reported, with no need to subtract damage before
    // the next report.
    xcb_damage_create(connection_, xcb_generate_id(connection_), root_,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);

    firstKeycode_ = setup->min_keycode;
    const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    const auto mapping = owned(xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, firstKeycode_, count), nullptr));
    if (!mapping) throw std::runtime_error("no keyboard mapping");
    keysymsPerKeycode_ = mapping->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));

    if (pipe(stopPipe_) != 0) throw std::runtime_error("no pipe");
    xcb_flush(connection_);
    // Started last, because read() uses the connection, the event code and the pipe set up above.
    reader_ = std::thread([this] { read(); });
}

ScreenProbe::~ScreenProbe() {
    const char stop = 1;
    if (write(stopPipe_[1], &stop, 1) != 1) std::abort();  // the reader would never end
    // The reader must have ended before the pipe and the connection it uses are closed.
    reader_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
    xcb_disconnect(connection_);
}

uint8_t ScreenProbe::keycode(uint32_t keysym) const {
    for (size_t i = 0; i < keysyms_.size(); ++i)
        if (keysyms_[i] == keysym) return uint8_t(firstKeycode_ + i / size_t(keysymsPerKeycode_));
    throw std::runtime_error("no key for keysym " + std::to_string(keysym));
}

void ScreenProbe::fake(uint8_t type, uint8_t code) {
    xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, root_, 0, 0, 0);
}

ScreenProbe::Clock::time_point ScreenProbe::press(uint32_t keysym, bool control) {
    const uint8_t code = keycode(keysym);
    // Both keys are looked up before the clock is read, so a missing key throws with nothing sent
    // and the search isn't timed.
    const uint8_t ctrl = control ? keycode(kControlKeysym) : 0;
    const Clock::time_point sent = Clock::now();
    if (control) fake(XCB_KEY_PRESS, ctrl);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    if (control) fake(XCB_KEY_RELEASE, ctrl);
    // The requests are only queued until this flush sends them together.
    xcb_flush(connection_);
    return sent;
}

void ScreenProbe::focus(uint32_t window) {
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

// Until the destructor writes to the pipe: every damage report is counted and stamped as it comes.
void ScreenProbe::read() {
    pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The mask drops the top bit, which marks events sent by another client.
            if ((event->response_type & 0x7f) == damageEvent_) {
                // Stored before the count, so whoever sees the new count also sees a time at least
                // as recent.
                lastDamage_ = Clock::now().time_since_epoch().count();
                ++damages_;
            }
            std::free(event);
        }
        // On a broken connection no more events come, so the thread ends here; the destructor can
        // still write to the pipe and join.
        if (xcb_connection_has_error(connection_)) return;
        // A short wait: a report the main thread's flush has queued is taken up without a next one.
        if (poll(fds, 2, 5) < 0 || fds[1].revents) return;
    }
}
