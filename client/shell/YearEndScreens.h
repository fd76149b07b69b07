#pragma once

// The year-end and maintenance screens the main menu's 特殊作業 tab opens, each once: a command
// whose screen is open brings it to the front.
void openYearEndScreen();
void openCarryScreen();
void openClearingScreen();
void openBackupScreen();
void openCompactionScreen();
