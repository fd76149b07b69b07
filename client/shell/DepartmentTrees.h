#pragma once

class CBMain;

// The main menu's 部門登録 and グループ登録: the tree editor of the departments (caption "部門設定")
// or of the groups ("グループ設定"), one window each, shown again when open. Refused with a message
// when the company keeps no departments (and, for groups, while no department is registered).
//
// A department is deleted only when the main menu's business object allows it (by the department's
// ID); after a saved department tree the master lists and the opening-balance rows are rebuilt.
void openDepartmentTree(CBMain& business);
void openGroupTree();
