/*
 * Defines the two shared pointers, which stay null until something assigns them.
 */
#include "client/context/M経理定数_自動仕訳.h"

#include "Proxy/IProxy.h"
#include "runtime/ado/Recordset.h"

std::shared_ptr<IProxy> Proxy自動仕訳実行用;
std::shared_ptr<ado::Recordset> gRst自動仕訳明細;
