#pragma once

#include <cstdint>
#include <functional>

#include "runtime/vb/Collection.h"

// Opens the opening-balance screen of the open company, as the main menu's 残高登録 does: with
// departments kept (部門設定 1) the per-department screen, refused with a message when no department
// is registered; otherwise the company-wide screen. Each is one instance at a time, shown modeless as
// an MDI child; closing it releases it. The operator's rights decide whether balances may be changed;
// the departments are the main menu's list. The per-department screen's 印刷 calls open科目一覧.
void open残高登録(int16_t 入力者権限入力, int16_t 入力者権限管理, const vb::CollectionPtr& 部門一覧,
                  const std::function<void(bool 無部門)>& open科目一覧);
