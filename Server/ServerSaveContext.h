#pragma once

#include <memory>

#include "Server/CServer.h"
#include "runtime/vb/Variant.h"

// What one dataset save carries from its header phase to its detail phase.
struct CServer::SaveContext {
    enumProxyType DType;
    ServerDataType& data;
    QString table;
    const vb::Variant& SubTableName;
    const vb::Variant& SubTableNo;
    QString& 新規編集;
    const vb::Variant& AllSQL;
    bool MyAutoNumber;
    std::shared_ptr<ado::Connection> cn;

    // The header table's columns, in the order the data file keeps them.
    QStringList columns{};

    // The header's lists of written columns: names, kind codes and values.
    vb::Variant names{};
    vb::Variant kinds{};
    vb::Variant values{};
    vb::Variant headerKey = vb::Variant::null();
    vb::Variant secondKey{};
    QString result{};
};

// The names of a table's columns, in the order the data file keeps them.
QStringList serverColumnNames(ado::Connection& cn, const QString& table);

// The name in HeaderIDName at the given position ("" when there is none; a single name is position 0).
QString headerIdName(const ServerDataType& data, int position);

// Raised when an UPDATE finds no row to change: the row was deleted since the dataset was read.
[[noreturn]] void raiseRowGone(const QString& table);
