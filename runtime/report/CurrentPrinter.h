#pragma once

#include "runtime/report/PrinterSetup.h"

namespace report {

// The program's current printer: the document settings applied last (the system's default printer
// is never changed for them). A report that was given no setup of its own takes it when it is laid
// out. Until something is applied it has no printer name, so printing is refused.
PrinterSetup currentPrinter();
void setCurrentPrinter(const PrinterSetup& setup);

}  // namespace report
