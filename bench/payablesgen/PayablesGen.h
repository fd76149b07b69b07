#pragma once

#include <QString>
#include <cstdint>

// A payables data file for the payables benchmarks, the same for the same seed: suppliers with
// contacts, payment methods with fee tables, expenses and payments with their lines. The first
// supplier (順番 1, 取引先ID 1) carries `historyLines` expense lines and as many payment lines; the
// other lines go to the other suppliers in turn.
struct PayablesSize {
    int suppliers = 10000;
    int methods = 8;
    int expenses = 20000;
    int linesPerExpense = 5;
    int historyLines = 5000;
};

// Makes the file at the path (which must not exist) from the payables schema and fills it.
void generatePayables(const QString& path, const PayablesSize& size, uint32_t seed);
