/*
 * Reads SQLite values in place from either of two sources: the constructors leave the other
 * source's pointer null, so a set row_ selects the sqlite3_column_* calls and a null one the
 * sqlite3_value_* calls on the argument array.
 */
#include "runtime/jet/SqlValues.h"

#include <sqlite3.h>

namespace jet {

SqlValues::Kind SqlValues::kind(int i) const {
    switch (row_ ? sqlite3_column_type(row_, i) : sqlite3_value_type(values_[i])) {
        case SQLITE_INTEGER:
            return Kind::Integer;
        case SQLITE_FLOAT:
            return Kind::Real;
        case SQLITE_TEXT:
            return Kind::Text;
        case SQLITE_BLOB:
            return Kind::Blob;
        default:
            return Kind::Null;
    }
}

int64_t SqlValues::integer(int i) const {
    return row_ ? sqlite3_column_int64(row_, i) : sqlite3_value_int64(values_[i]);
}

double SqlValues::real(int i) const {
    return row_ ? sqlite3_column_double(row_, i) : sqlite3_value_double(values_[i]);
}

std::string_view SqlValues::text(int i) const {
    // Fetched before the size: the fetch may convert the value to UTF-8, and the byte count below
    // is then that of the converted text.
    const unsigned char* text = row_ ? sqlite3_column_text(row_, i) : sqlite3_value_text(values_[i]);
    if (!text) return {};
    const int bytes = row_ ? sqlite3_column_bytes(row_, i) : sqlite3_value_bytes(values_[i]);
    return {reinterpret_cast<const char*>(text), size_t(bytes)};
}

}  // namespace jet
