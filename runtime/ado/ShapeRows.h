#pragma once

#include <QString>
#include <memory>

#include "runtime/ado/RowStore.h"

namespace ado {

class Connection;

// The parent rows of a SHAPE command (ShapeCommand.h), each APPEND adding a chapter column (type
// adChapter) whose value on a parent row is a read-only recordset of the child rows whose RELATE
// columns equal the parent's. The child levels are read once, in full; a nested SHAPE gives the
// child rows chapter columns of their own. A RELATE column missing on either side raises 3265.
std::shared_ptr<RowStore> readShapeRows(const std::shared_ptr<Connection>& connection,
                                        const QString& command);

}  // namespace ado
