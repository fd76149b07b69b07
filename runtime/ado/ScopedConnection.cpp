#include "runtime/ado/ScopedConnection.h"

#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"

namespace ado {

bool openQuietly(Connection& connection) {
    try {
        connection.open();
    } catch (const vb::Error&) {
        // Listed in the connection's errors(); the closed state tells the caller.
    }
    return connection.isOpen();
}

void closeQuietly(const std::shared_ptr<Connection>& connection) {
    try {
        if (connection && connection->isOpen()) connection->close();
    } catch (const vb::Error&) {
        // The operation is over; a connection that fails to close is released all the same.
    }
}

void closeQuietly(const std::shared_ptr<Recordset>& recordset) {
    try {
        if (recordset && recordset->isOpen()) recordset->close();
    } catch (const vb::Error&) {
        // As for a connection: the operation is over.
    }
}

ScopedConnection::ScopedConnection(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

ScopedConnection::~ScopedConnection() { closeQuietly(connection_); }

bool ScopedConnection::open() { return openQuietly(*connection_); }

}  // namespace ado
