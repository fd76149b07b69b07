#pragma once

#include "rows/LabelRow.h"

namespace fennick {
class ControlSPCheck;
}

// The read-only row of the ledger list: date and slip ID, the counter side, the debit and credit
// amounts, the running balance (blank while the row has no slip ID) and the description, followed
// by a tick box whose toggles the host totals (チェッククリック, not for slip type 0). With wide
// amounts at the row's creation the three amount columns are 500 twips wider.
class DR帳面明細 : public LabelRow {
public:
    explicit DR帳面明細(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("DR帳面明細"); }

    fennick::ControlSPCheck* ControlSPCheck1() const { return check_; }

private:
    void addBalance();
    void addTick();
    void ticked();

    fennick::ControlSPCheck* check_ = nullptr;
};
