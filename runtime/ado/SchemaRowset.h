#pragma once

#include <memory>

#include "runtime/vb/Variant.h"

namespace jet {
class Database;
}

namespace ado {

class Recordset;

// The columns schema rowset: one row per column of every table (or of the tables and columns the
// restrictions Array(catalog, schema, table, column) name; Empty for any), tables in name order,
// columns in table order.
std::shared_ptr<Recordset> schemaColumns(jet::Database& db, const vb::Variant& restrictions);

}  // namespace ado
