#pragma once

#include <QString>
#include <cstdint>

#include "Server/ServerTypes.h"

namespace ado {
class Recordset;
}

// Opening a company: the operator check against the company file's T_社員, and the copy of a
// registry row into the data-source record.
namespace opencompany {

enum class Check {
    Passed,
    CannotConnect,  // the file cannot be read (missing, not a data file, not a Jet file)
    NoOperators,    // T_社員 has no operator in use
    NotAuthorised,  // no operator in use with that name and password
};

// The operator check: a row of T_社員 that is not marked deleted, whose 氏名 equals the name
// (never a row without a name) and whose stored password matches the typed one (no stored value
// reads as no password). With `administrator` the row must also hold 権限管理 >= 1.
Check checkOperator(int16_t mdbOrSql, const QString& path, const QString& name, const QString& password,
                    bool administrator = false);

// The registry row's connection columns (DataBaseNo, DataBaseType, the four systems' switches,
// paths, server settings and connection strings) and its CompactDatabase (0 when the row has none)
// as a data-source record; the other columns the row lacks keep the values of `base`. The copy is
// made whole before it is used.
DataBaseData rowAsDataSource(ado::Recordset& row, const DataBaseData& base);

}  // namespace opencompany
