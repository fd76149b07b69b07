#pragma once

#include <memory>

class IProxy;
namespace ado {
class Recordset;
}

// The lines of the automatic-journal template executed last, one row per template line in line
// order (every column of T_自動仕訳伝票明細, then the 18 display columns of the slip lines), held in
// memory for the slip screen that pastes them; and the proxy that read them. Each execution of the
// template dialog replaces both; null until the first.
extern std::shared_ptr<IProxy> Proxy自動仕訳実行用;
extern std::shared_ptr<ado::Recordset> gRst自動仕訳明細;
