#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Row.h"
#include "runtime/ado/RowStore.h"

// The XML rowset file (persist format 1) the settings files are kept in, as other programs also
// write it: the rowset schema (s:Schema with one s:ElementType of s:AttributeType columns and their
// s:datatype) and then the rows (z:row elements in rs:data, one attribute per non-Null value).
// Field names that are not plain XML names are written as c0, c1 ... with rs:name holding the name.
namespace ado::RecordsetXml {

// Raises vb::Error when the file cannot be written.
void save(const QString& path, const std::vector<FieldDef>& fields,
          const std::vector<std::shared_ptr<Row>>& rows);

// Reads a file written by save() or by another program in the same format. Raises vb::Error when the file
// cannot be read or is not such a file. Rows that a batch-mode file records as deleted are left
// out; inserted and updated rows are read with their current values.
std::shared_ptr<RowStore> load(const QString& path);

}  // namespace ado::RecordsetXml
