#pragma once

#include <cstdint>

// The main menu's 勘定科目登録: the chart-of-accounts screen, one window, shown again while open. It
// takes the master lists the menu loaded for the company; its print button opens the account lists,
// and closing it in department mode rebuilds the opening-balance rows.
void openAccountScreen(int16_t 入力者権限管理);
