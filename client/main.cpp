#include <QApplication>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/ui/CopyWindowPlacement.h"
#include "client/reports/試算表の推移表.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ProgramFolder.h"
#include "client/shell/SingleInstance.h"
#include "client/shell/frmSplash_Kaimo.h"
#include "common/ui/ToolkitMessageBox.h"
#include "rows/Belmoro.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brelmar"));
    QApplication::setApplicationName(QStringLiteral("Kaimo"));
    // A second copy ends here, before it has touched any file of the running one.
    const SingleInstance instance(programFolder());
    if (!instance.dfIsFirstInstance()) return 0;
    installToolkitMessageBox();
    installProxyFormBinding();
    installCopyWindowPlacement();
    registerBelmoroRows();
    install試算表の推移表();
    const QString problem = prepareProgramFolder(programFolder());
    if (!problem.isEmpty()) forms::msgBox(problem, forms::mb::Exclamation);
    MDIMain_Kaimo frame;
    auto* splash = new frmSplash_Kaimo([&frame] {
        frame.show();
        frame.MDIForm_Load();
    });
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    const int code = QApplication::exec();
    jet::closeUnusedFiles();  // the data files let go, their logs folded back, before the program ends
    return code;
}
