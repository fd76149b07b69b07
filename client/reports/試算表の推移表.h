#pragma once

// Installs the trial-balance inquiry's 推移表 command: the month-stepped trial balance over the
// screen's conditions and the transition screen showing its table.
void install試算表の推移表();
