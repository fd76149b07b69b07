/*
 * Checks that an event passes its arguments to the connected handlers, in order of connection, and
 * that the handler list can change between and during raises.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>

#include "runtime/vb/Event.h"

using namespace Qt::StringLiterals;

namespace {

TEST(Event, HandlerChangesReachTheRaiser) {
    vb::Event<int16_t&, int16_t&> out;
    out.connect([](int16_t& keyCode, int16_t& shift) {
        keyCode = 0;
        shift += 1;
    });
    int16_t keyCode = 13;
    int16_t shift = 1;
    out.raise(keyCode, shift);
    EXPECT_EQ(keyCode, 0);
    EXPECT_EQ(shift, 2);
}

TEST(Event, HandlersRunInOrderAndDisconnect) {
    vb::Event<QString> change;
    QString log;
    const auto first = change.connect([&](QString s) { log += u"1"_s + s; });
    change.connect([&](QString s) { log += u"2"_s + s; });
    change.raise(u"x"_s);
    // Uses the token kept from connect; the y raise then reaches the second handler alone.
    change.disconnect(first);
    change.raise(u"y"_s);
    EXPECT_EQ(log, u"1x2x2y");
}

TEST(Event, ConnectingDuringRaiseAppliesNextTime) {
    vb::Event<> tick;
    int calls = 0;
    tick.connect([&] {
        ++calls;
        // Joins the list for a later raise, so this raise counts 1 and not 2.
        tick.connect([&] { ++calls; });
    });
    tick.raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
