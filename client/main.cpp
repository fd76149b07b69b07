#include <QApplication>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ProgramFolder.h"
#include "common/ui/ToolkitMessageBox.h"
#include "rows/Belmoro.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brelmar"));
    QApplication::setApplicationName(QStringLiteral("Kaimo"));
    installToolkitMessageBox();
    installProxyFormBinding();
    registerBelmoroRows();
    const QString problem = prepareProgramFolder(programFolder());
    if (!problem.isEmpty()) forms::msgBox(problem, forms::mb::Exclamation);
    MDIMain_Kaimo frame;
    frame.show();
    const int code = QApplication::exec();
    jet::closeUnusedFiles();  // the data files let go, their logs folded back, before the program ends
    return code;
}
