#pragma once

#include "client/payables/reports/Report手形.h"

// The promissory note with its stub on the wider form (15,224 twips): the stub at the left with the
// supplier's code, the payee, the net amount ("#,##0") and the two dates as typed, the note at the
// right. Positions A to C as on the plain note, and D (code), E (the stub's payee), F (amount),
// G (due date) and H (issue date) on the stub.
class Report手形耳印刷 : public Report手形共通 {
public:
    Report手形耳印刷();

    void set支払期日(const QString& date) override;
    void set振出日(const QString& date) override;
};
