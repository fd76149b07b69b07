#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

struct 検索条件DataType;

// What the statement screen's condition controls hold when 表示 is pressed.
struct 決算書画面条件 {
    int16_t 集計対象 = 1;  // 1 全社, 2 部門, 3 グループ
    int16_t 税処理 = 1;    // 1 税抜, 2 税込
    int16_t 決算選択 = 1;  // 1 決算, 2 中間決算
    QString 部門から, 部門まで;
    // The chosen node of the department and group tree: its key ("0 ID" for the top node) and the
    // T_グループ IDs of the department entries it stands for (Null when it has none).
    QString ノードキー;
    vb::Variant 選択グループID = vb::Variant::null();
};

// Fills the statement condition record from the screen: the fiscal year (中間決算: its first six
// months), the tax treatment (3 for a tax-exempt trader) and, when the company keeps departments, the
// department range (boxes swapped when the second is lower, an empty box taking the other's value)
// or the departments of the chosen group node, in tree order with an Empty element at the end. The
// other fields are reset to "no condition". False when the group node has no department entry or a
// value cannot be read; the record is then partly filled.
bool sf決算書条件チェック(const 決算書画面条件& screen, 検索条件DataType& record);
