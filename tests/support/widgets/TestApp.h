#pragma once

class QApplication;

// The one application object of a widget test process (widget tests run offscreen), painting as the
// program paints. It is never destroyed: tearing it down among the static destructors at exit crashes
// inside the input-device registry.
QApplication& testApp();
