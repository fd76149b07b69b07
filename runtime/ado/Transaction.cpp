#include "runtime/ado/Transaction.h"

#include "runtime/ado/Connection.h"

namespace ado {

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.beginTrans(); }

Transaction::~Transaction() {
    // A closed connection has rolled the transaction back already.
    if (!open_ || !connection_.inTransaction()) return;
    try {
        connection_.rollbackTrans();
    } catch (const vb::Error&) {
        // Listed in the connection's errors(); closing the connection ends what is left.
    }
}

void Transaction::commit() {
    connection_.commitTrans();
    open_ = false;
}

}  // namespace ado
