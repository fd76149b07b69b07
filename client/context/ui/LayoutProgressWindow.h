#pragma once

// A preview's layout that runs long shows the copy window (frmキャンセル): the percentage laid out,
// the report's caption and キャンセル, which stops the layout. The program hands it to the report
// runtime once at start.
void installLayoutProgress();
