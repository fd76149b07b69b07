#pragma once

#include <QApplication>

// One application object per test process, never destroyed (tearing it down among the static
// destructors at exit crashes inside the input-device registry).
inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "test_tessivo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
