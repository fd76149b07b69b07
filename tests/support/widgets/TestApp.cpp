#include "tests/support/widgets/TestApp.h"

#include <QApplication>

#include "runtime/forms/Painting.h"
#include "runtime/forms/TextInput.h"

QApplication& testApp() {
    static int argc = 1;
    static char name[] = "orvanta_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        forms::setUpPainting();  // the screens are tested in the look the program paints them in
        forms::setUpTextInput();
        return made;
    }();
    return *app;
}
