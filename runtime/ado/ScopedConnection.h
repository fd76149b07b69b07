#pragma once

#include <memory>

namespace ado {

class Connection;
class Recordset;

// Opens the connection with its own connection string. A failure leaves it closed and listed in its
// errors(); only the state is answered: true when it is open.
bool openQuietly(Connection& connection);

// Closes the connection or recordset when it is open. For the end of an operation, where closing has
// nothing left to save: an error while closing is ignored.
void closeQuietly(const std::shared_ptr<Connection>& connection);
void closeQuietly(const std::shared_ptr<Recordset>& recordset);

// A connection for the length of one operation: closed when the scope ends, on every path (closing
// rolls back the transactions it still holds).
class ScopedConnection {
public:
    explicit ScopedConnection(std::shared_ptr<Connection> connection);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    // openQuietly on the connection.
    bool open();

    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }
    // For recordsets opened on the connection.
    const std::shared_ptr<Connection>& shared() const { return connection_; }

private:
    std::shared_ptr<Connection> connection_;
};

}  // namespace ado
