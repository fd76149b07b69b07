#pragma once

#include "runtime/report/Report.h"

// The receipts: the sender's block of the open company at the head of every page, then the payees'
// names one under the other down the page.
class Report受領証印刷 : public report::Report {
public:
    Report受領証印刷();
};
