#include "client/shell/ProgramStart.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/ui/CopyWindowPlacement.h"
#include "client/context/ui/LayoutProgressWindow.h"
#include "client/reports/試算表の推移表.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ProgramFolder.h"
#include "client/shell/ProgramVersion.h"
#include "client/shell/SingleInstance.h"
#include "client/shell/frmSplash_Kaimo.h"
#include "common/ui/ToolkitMessageBox.h"
#include "rows/Belmoro.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/forms/TextInput.h"
#include "runtime/jet/Database.h"

bool installQtJapanese() {
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

ProgramStart::ProgramStart() = default;

ProgramStart::~ProgramStart() {
    frame_.reset();
    jet::closeUnusedFiles();  // the data files let go, their logs folded back, before the program ends
}

bool ProgramStart::start() {
    QApplication::setOrganizationName(QStringLiteral("Brelmar"));
    QApplication::setApplicationName(QStringLiteral("Kaimo"));
    // The settings keep the name above; the user meets the product's own name as the title of every
    // box shown without one, as on the frame.
    forms::setProgramTitle(program_version::kProductName);
    // A second copy ends here, before it has touched any file of the running one.
    instance_ = std::make_unique<SingleInstance>(programFolder());
    if (!instance_->dfIsFirstInstance()) return false;
    installQtJapanese();
    forms::setUpPainting();
    forms::setUpTextInput();
    installToolkitMessageBox();
    installProxyFormBinding();
    installCopyWindowPlacement();
    installLayoutProgress();
    registerBelmoroRows();
    install試算表の推移表();
    const QString problem = prepareProgramFolder(programFolder());
    if (!problem.isEmpty()) forms::msgBox(problem, forms::mb::Exclamation);
    frame_ = std::make_unique<MDIMain_Kaimo>();
    MDIMain_Kaimo* frame = frame_.get();
    auto* splash = new frmSplash_Kaimo([frame] {
        frame->show();
        frame->MDIForm_Load();
    });
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    return true;
}
