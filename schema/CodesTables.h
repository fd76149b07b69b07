#pragma once

#include "schema/CodesData.h"

namespace jet {
class Database;
}

namespace orvanta::schema {

// Fills T_郵便番号, T_銀行コード and T_支店コード of an open codes database from the public code
// lists (about 150,000 rows: one prepared statement per table, inside the caller's transaction).
// Raises vb::Error.
void fillCodesTables(jet::Database& db, const CodesData& data);

}  // namespace orvanta::schema
