#pragma once

// The copy window (frmキャンセル, in the toolkit) comes back where its placement was stored, as the
// screens do: the program hands it the restoring procedure once at start.
void installCopyWindowPlacement();
