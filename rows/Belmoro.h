#pragma once

// Registers the library's row controls under their ProgIDs ("Belmoro.DR勘定科目明細", ...), so that
// a repeater can create them by the name its host gives, and has the rows kept for drawing dropped
// whenever a library-wide value is written (CDRCTSetCol). The program calls it once at start.
void registerBelmoroRows();
