#pragma once

// Makes the toolkit's messages (common/M安全なプロシージャ_Notice.h) message boxes with the OK button
// only and the application's title. The program calls it once at start.
void installToolkitMessageBox();
