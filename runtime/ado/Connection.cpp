#include "runtime/ado/Connection.h"

#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/RowStore.h"

namespace ado {

struct Connection::Impl {};

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::setConnectionString(const QString& connectionString) {
    if (open_) err::raise(err::kObjectOpen);
    connectionString_ = connectionString;
}

void Connection::setProvider(const QString& provider) {
    if (open_) err::raise(err::kObjectOpen);
    provider_ = provider;
}

void Connection::setProperty(const QString& name, const vb::Variant& value) {
    if (name.compare(u"Jet OLEDB:Database Password", Qt::CaseInsensitive) != 0)
        err::raise(err::kItemNotFound);
    password_ = value.isNull() ? QString() : value.isString() ? value.asString() : QString();
}

vb::Variant Connection::property(const QString& name) const {
    if (name.compare(u"Jet OLEDB:Database Password", Qt::CaseInsensitive) != 0)
        err::raise(err::kItemNotFound);
    return password_;
}

void Connection::open(const QString&, const QString&, const QString&, int32_t) {
    err::raise(err::kProviderFailure, QStringLiteral("Provider cannot be found."));
}

void Connection::close() { open_ = false; }

void Connection::requireOpen() const {
    if (!open_) err::raise(err::kConnectionUnusable);
}

std::shared_ptr<Recordset> Connection::execute(const QString&, vb::Variant*, int32_t) {
    requireOpen();
    return nullptr;
}

int32_t Connection::beginTrans() {
    requireOpen();
    return 1;
}

void Connection::commitTrans() { requireOpen(); }
void Connection::rollbackTrans() { requireOpen(); }
bool Connection::inTransaction() const { return false; }

std::shared_ptr<Recordset> Connection::openSchema(int32_t, const vb::Variant&) {
    requireOpen();
    return nullptr;
}

std::shared_ptr<RowStore> Connection::readRows(const QString&, int32_t, int32_t) {
    requireOpen();
    return nullptr;
}

}  // namespace ado
