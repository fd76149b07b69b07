#include "client/shell/MDIMain_Kaimo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>

#include "client/context/COpenCompany.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/shell/DataSourceRegistry.h"
#include "client/shell/Help.h"
#include "client/shell/ICompanyScreens.h"
#include "client/shell/LocalSettingsDatabase.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/WindowPlacement.h"
#include "client/shell/frmAbout.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "client/shell/frmデータソースの指定.h"
#include "client/shell/frm終了.h"
#include "client/version/MVersion適合.h"
#include "common/M安全なプロシージャ_Compact.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ProgramFolder.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kStartHeightTwips = 11000;
constexpr int kStartWidthTwips = 16725;
constexpr int kCloseDelayMs = 100;
// The newest data-file layout this program reads.
constexpr double kNewestVersion = 1.39;

void warn(const QString& text, const char* context) {
    forms::msgBox(text + QString::fromUtf8(context), forms::mb::Exclamation);
}

MDIMain_Kaimo* theFrame = nullptr;

void closeQuietly(std::shared_ptr<ado::Connection>& connection) {
    if (connection && connection->isOpen()) connection->close();
    connection.reset();
}

}  // namespace

MDIMain_Kaimo::MDIMain_Kaimo(QWidget* parent) : QMainWindow(parent), workspace_(new QMdiArea(this)) {
    setWindowTitle(QStringLiteral("カイモ"));
    setCentralWidget(workspace_);
    // A child bigger than the workspace is reached by scrolling it into view.
    workspace_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    workspace_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A closed window hands the keyboard back to the one it was opened from (a preview to its
    // report's window, a ledger to its inquiry), not to the first window made.
    workspace_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    resize(kStartWidthTwips / kTwipsPerPixel, kStartHeightTwips / kTwipsPerPixel);
    forms::setMdiWorkspace(workspace_);
    theFrame = this;
    buildMenus();
    closeTimer_.setSingleShot(true);
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
}

MDIMain_Kaimo::~MDIMain_Kaimo() {
    if (theFrame == this) theFrame = nullptr;
    if (forms::mdiWorkspace() == workspace_) forms::setMdiWorkspace(nullptr);
}

MDIMain_Kaimo* MDIMain_Kaimo::instance() { return theFrame; }

void MDIMain_Kaimo::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル"));
    QAction* quit = file->addAction(QStringLiteral("終了"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    QAction* contents = help->addAction(QStringLiteral("ヘルプの表示"));
    contents->setObjectName(QStringLiteral("mnuヘルプの表示"));
    connect(contents, &QAction::triggered, this, [] { showHelp(); });
    QAction* about = help->addAction(QStringLiteral("バージョン情報"));
    connect(about, &QAction::triggered, this, [] { showAbout(); });
}

void MDIMain_Kaimo::MDIForm_Load() {
    gDBPassword = databasePasswordSetting();
    resize(kStartWidthTwips / kTwipsPerPixel, kStartHeightTwips / kTwipsPerPixel);
    setWindowTitle(QStringLiteral("カイモ"));
    gAppPath = programFolder();
    QString localPath;
    const QString opened = local_settings::open(gAppPath, gDBPassword, localPath);
    if (!opened.isEmpty() && localPath.isEmpty()) {
        warn(opened, " | MDIForm_Load sfGetDatabasePath");
        return;
    }
    gLocalDBPath = localPath;
    const QString row = registry::sfGetBrelmarDataBase(QStringLiteral("経理"));
    if (row == registry::kEmpty) {
        openOwnLogin();
        return;
    }
    if (!row.isEmpty()) {
        warn(row, " | MDIForm_Load sfGetBrelmarDataBase");
        return;
    }
    if (gDataBase.M_ConnectionString_Kaimo.isEmpty()) {
        showDataSourceDialog();
        return;
    }
    openDataSource();
}

void MDIMain_Kaimo::openDataSource() {
    if (!sfConnectOK(gDataBase.M_MDB_Dir_Kaimo, gDBPassword).isEmpty()) {
        if (forms::msgBox(QStringLiteral("データベースに接続出来ません。接続を試みますか"),
                          forms::mb::YesNo) == forms::answer::Yes)
            showDataSourceDialog();
        else
            openOwnLogin();
        return;
    }
    gConnectOK = QStringLiteral("OK");
    if (!prepareCompany()) return;
    // The frame takes its place first, so that the menu and its login are placed in the workspace
    // the user will work in.
    restorePlacement();
    if (menu_) menu_->unload();
    menu_ = new frmMain;
    menu_->setDestroyOnUnload(true);
    menu_->endProgram = [this] { close(); };
    menu_->set起動時(false);
    menu_->load();
    menu_->activated();
}

void MDIMain_Kaimo::showDataSourceDialog() {
    auto* dialog = new frmデータソースの指定;
    dialog->setDestroyOnUnload(true);
    dialog->setデータソース名(QStringLiteral("カイモ"));
    dialog->setカイモコール(true);
    dialog->showForm();
}

// Brings the company file to the program's layout and fixes its system accounts. A file newer than
// the program, or one whose upgrade failed, stops the opening.
bool MDIMain_Kaimo::prepareCompany() {
    const QString version = sfSetUDT_FileVersion(openCompany());
    if (!version.isEmpty()) {
        if (g会社.FileVersion > kNewestVersion) {
            forms::msgBox(QStringLiteral("この会計データは、このプログラムより新しいバージョンのものです。開"
                                         "くことはできません。\n") +
                              version,
                          forms::mb::Exclamation);
            leaveRefusedCompany();
        } else {
            warn(version, " | Form_Activate Business.sfSetUDT_FileVersion");
        }
        return false;
    }
    if (!sfVersion適合(openCompany()).isEmpty()) {
        forms::msgBox(QStringLiteral("バージョン適合ミス"));
        return false;
    }
    QString result = sfSetシステム科目の小科目分類();
    if (!result.isEmpty()) {
        warn(result, " | Form_Load sfSetシステム科目の小科目分類 ");
        return false;
    }
    result = registry::sfSet主科目ID();
    if (!result.isEmpty()) {
        warn(result, " | Form_Load Business.sfSet主科目ID ");
        return false;
    }
    dfDeleteTable(gLocalDBPath, QStringLiteral("T_推移表"), gDBPassword);
    return true;
}

// A refused company is not in use: the user chooses another one, after the frame's own login when
// no one has logged in yet in this run. Until a company opens, the choice's キャンセル ends the
// program, as when there is no company to offer.
void MDIMain_Kaimo::leaveRefusedCompany() {
    gConnectOK.clear();
    // The record still holds the company open before: its name is not written into the refused row.
    g会社.OK = false;
    if (!gLoginOK) {
        openOwnLogin();
        return;
    }
    gLoginCancel = true;
    companyScreens().openCompanyChoice();
}

void MDIMain_Kaimo::openOwnLogin() {
    if (login_ && login_->isLoaded()) return;
    login_ = new frmLogin;
    login_->setDestroyOnUnload(true);
    login_->Out.connect([this](bool&) { ownLoginOut(); });
    login_->showForm();
}

void MDIMain_Kaimo::ownLoginOut() {
    if (gLoginOK && !gLoginCancel) {
        companyScreens().openCompanyChoice();
        return;
    }
    show();
    closeTimer_.start(kCloseDelayMs);
}

bool MDIMain_Kaimo::workingScreenOpen() const {
    for (QMdiSubWindow* sub : workspace_->subWindowList())
        if (sub->isVisible() && sub->widget() != menu_.data()) return true;
    return false;
}

void MDIMain_Kaimo::closeEvent(QCloseEvent* event) {
    if (shutDown_) {
        event->accept();
        return;
    }
    if (!gLoginCancel && !gConnectOK.isEmpty() && workingScreenOpen()) {
        forms::msgBox(QStringLiteral("すべての作業を終えて下さい"));
        event->ignore();
        return;
    }
    shutDown();
    event->accept();
}

// The main menu keeps its place and tab in the form-settings recordsets as it unloads, so it goes
// before the settings files are written and before those recordsets are released.
void MDIMain_Kaimo::shutDown() {
    shutDown_ = true;
    if (menu_) menu_->unload();
    if (login_) login_->unload();
    if (gLocalConnection) {
        registry::sfSaveBrelmarDataBase(g会社.OK);
        local_settings::saveSettingsFiles(gAppPath);
    }
    gRstForm位置.reset();
    gRstFormControl値.reset();
    closeQuietly(gLocalConnection);
    closeQuietly(gCodeConnection);
    if (!gConnectOK.isEmpty()) sf作業テーブル削除();
    if (gDataBase.CompactDatabase == 1 && !gLocalDBPath.isEmpty()) compactLocalDatabase();
    storePlacement();
}

// The notice is painted before the compaction starts; a compaction that fails keeps the file.
void MDIMain_Kaimo::compactLocalDatabase() {
    show終了Notice();
    QApplication::processEvents();
    jet::closeUnusedFiles();
    const QString local = QDir(gAppPath).filePath(orvanta::schema::kLocalFile);
    sfCompactDB(local, QDir(gAppPath).filePath(QStringLiteral("Brelmar_KaimoData_New.mdb")), gDBPassword);
}

void MDIMain_Kaimo::restorePlacement() {
    const WindowPlacement placement = WindowPlacement::stored();
    if (placement.state == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    setWindowState(Qt::WindowNoState);
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.append(screen->availableGeometry());
    setGeometry(restoredGeometry(placement, screens));
    // A first start fills the screen: the business windows are designed for a full desktop.
    if (!placement.stored_) setWindowState(Qt::WindowMaximized);
}

void MDIMain_Kaimo::storePlacement() const {
    WindowPlacement p;
    p.state = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
    const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    p.top = forms::pixelsToTwips(normal.top());
    p.left = forms::pixelsToTwips(normal.left());
    p.height = forms::pixelsToTwips(normal.height());
    p.width = forms::pixelsToTwips(normal.width());
    p.store();
}
