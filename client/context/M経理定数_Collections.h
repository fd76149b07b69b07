#pragma once

#include <QString>

#include "runtime/vb/Collection.h"

// The open company's master data as ordered lookup lists: each element a zero-based array of the
// query's columns (Null stays Null), most stored under the text of one key column. A build replaces
// a list as a whole; the row library receives the lists it reads (CDRCTSetCol) by reference.

extern vb::CollectionPtr gCol税区分;  // T_税区分 without deleted rows, by コード; key ID
extern vb::CollectionPtr gCol税率;    // T_税率, newest 日付 first; key ID
extern vb::CollectionPtr gCol部門;    // departments (グループ = 0), by 順番; key 順番
extern vb::CollectionPtr
    gCol主科目残高;  // main accounts per department; key 部門の順番 * 10000 + 主科目の順番
extern vb::CollectionPtr gCol副科目残高;  // sub-accounts per department; key 部門の順番 & 主副コード
extern vb::CollectionPtr gCol主科目;      // main accounts; key 主科目の順番
extern vb::CollectionPtr gCol副科目;      // sub-accounts; key 主副コード
extern vb::CollectionPtr gCol摘要;        // descriptions; key 摘要番号
extern vb::CollectionPtr gCol摘要選択;    // description assignments with their text; no key
extern vb::CollectionPtr gColグループ;    // department groups; key ID
extern vb::CollectionPtr gCol銀行名;  // banks of the codes database: 銀行名, フリガナ, コード as texts

// Rebuilds the standard set: tax categories and rates, departments, the four account lists (by the
// company's 業種区分 and 部門設定), descriptions and their assignments. Every list of the set is
// replaced, by an empty list when its build fails or the company's settings give it none, so no
// list of a previously open company survives; the first failure is returned, chained under
// "sfSetCol ", after the remaining lists have been emptied. A 部門設定 other than 1 or 2 is refused
// with a message and empty lists.
QString sfSetCol();

QString sfSetCol税区分();  // also builds the tax rates
QString sfSetCol税率();
QString sfSetCol部門();
QString sfSetCol製造業主科目残高();
QString sfSetCol製造業副科目残高();
QString sfSetCol製造業主科目();
QString sfSetCol製造業副科目();
QString sfSetCol非製造業主科目残高();
QString sfSetCol非製造業副科目残高();
QString sfSetCol非製造業主科目();
QString sfSetCol非製造業副科目();
QString sfSetCol摘要();
QString sfSetCol摘要選択();
// Built by the report condition screens and the supplier screen on their own.
QString sfSetColグループ();
QString sfSetCol銀行名();

// The refusal of a company record whose 部門設定 is neither 1 nor 2.
inline const QString k部門設定不正 =
    QStringLiteral("会社情報の部門設定が正しくありません。会社情報で部門設定を選び直して下さい。");
