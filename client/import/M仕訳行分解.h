#pragma once

#include <QString>

#include "client/import/仕訳読込DataType.h"

// Splits one line of the journal file at every comma (no quoting) into the record: layout 1 takes 20
// fields, or 22 with a periodic journal; layout 2 takes 22 or 24, with a tax rate behind each side's
// tax category. False, the record untouched, for any other field count; false also when neither main
// account code reads non-zero (the record is filled then).
bool sf仕訳行分解(const QString& line, 仕訳データ種類 kind, 仕訳読込DataType& record);
