#pragma once

namespace ado {

class Connection;

// The scoped form of BeginTrans ... CommitTrans on a connection: begins on construction and rolls back
// on destruction unless commit() was called, so a failure or an early return leaves the file as it was.
// The connection must outlive the scope.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Raises the provider's error when the commit fails; the destructor then rolls back.
    void commit();

private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace ado
