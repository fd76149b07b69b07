/*
 * Holds the installed maker of the month-stepped trial balance and calls it for each new object
 * requested.
 */
#include "client/reports/transition/I試算表の推移表.h"

namespace {

// A static inside the function is created on first use, so a maker can be installed even during
// program start-up.
std::function<std::unique_ptr<I試算表の推移表>()>& maker() {
    static std::function<std::unique_ptr<I試算表の推移表>()> installed;
    return installed;
}

}  // namespace

void set試算表の推移表(std::function<std::unique_ptr<I試算表の推移表>()> made) { maker() = std::move(made); }

// Gives null until a maker is installed, so callers must test the result.
std::unique_ptr<I試算表の推移表> new試算表の推移表() { return maker() ? maker()() : nullptr; }
