#include "tests/support/widgets/TestApp.h"

#include <QApplication>

QApplication& testApp() {
    static int argc = 1;
    static char name[] = "orvanta_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
