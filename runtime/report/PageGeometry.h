#pragma once

#include <QSize>

namespace report {

struct PrinterSetup;

// The paper of the document's settings, turned as its orientation says, in twips.
QSize paperTwips(const PrinterSetup& setup);

}  // namespace report
