/*
 * Enters the Qt event loop only if the start succeeds.
 */
#include <QApplication>

#include "client/shell/ProgramStart.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ProgramStart program;
    if (!program.start()) return 0;
    return QApplication::exec();
}
