/*
 * Holds one printer setup for the whole process, default-constructed on first use and handed out
 * by copy.
 */
#include "runtime/report/CurrentPrinter.h"

namespace report {

namespace {

PrinterSetup& current() {
    static PrinterSetup setup;
    return setup;
}

}  // namespace

PrinterSetup currentPrinter() { return current(); }

void setCurrentPrinter(const PrinterSetup& setup) { current() = setup; }

}  // namespace report
