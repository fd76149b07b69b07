// Start-up of the program up to the login dialog, beside a bare Qt program that opens one empty
// window, in one run (offscreen). Each is a process of its own, timed from its launch to its end
// (it ends as soon as its window, or the login, is on screen). Warm: the program folder holds its
// files and a registered company with an operator; the frame opens the local settings database,
// the data source, the company file and the main menu until the login shows. First start: an
// empty folder, the shipped files written (template, spare local database, codes database when
// the code lists are at hand) until the frame's own login shows. Target: warm within 3x the bare.
//   bench_startup [runs]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/shell/LocalSettingsDatabase.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/ProgramFolder.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "common/PasswordHash.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"

namespace {

// Message boxes answer at once with their default button.
class Unattended : public forms::MessageBoxService {
public:
    int show(const forms::MessageBoxRequest& request) override { return request.defaultAnswer(); }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void bareWindow() {
    QMainWindow window;
    window.resize(1115, 733);
    window.show();
    QApplication::processEvents();
}

bool loginShown(MDIMain_Kaimo& frame) {
    if (frame.ownLogin() && frame.ownLogin()->isVisible()) return true;
    return frame.mainMenu() && frame.mainMenu()->loginDialog() &&
           frame.mainMenu()->loginDialog()->isVisible();
}

// The program's start-up on the folder, from the preparation of the folder to the login on screen.
int startUp(const QString& folder) {
    qputenv("ORVANTA_HOME", folder.toUtf8());
    prepareProgramFolder(folder);
    MDIMain_Kaimo frame;
    frame.show();
    frame.MDIForm_Load();
    QApplication::processEvents();
    if (!loginShown(frame)) {
        std::fprintf(stderr, "the login did not show\n");
        return 1;
    }
    return 0;
}

// Wall time of one run of this program in the given mode, from its launch to its end.
double processMs(const QStringList& arguments) {
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (process.exitCode() != 0) std::fprintf(stderr, "%s failed\n", qPrintable(arguments.join(u' ')));
    return ms;
}

// A folder with its files and one registered company whose operator has a password.
void prepareCompany(const QString& folder) {
    prepareProgramFolder(folder);
    const QString company = QDir(folder).filePath(QStringLiteral("company.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, company);
    {
        auto db = jet::Database::open(company);
        db.execute(
            QStringLiteral("UPDATE T_会社情報 SET 会社名='ベンチ商事', 会計期間開始日=#2026/04/01#, "
                           "会計期間終了日=#2027/03/31#, 決算期=1, 部門設定=2;"));
        db.execute(
            QStringLiteral("INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限入力, 権限資料, 権限管理) "
                           "VALUES (1, 1, 'kanri', '%1', 1, 1, 1);")
                .arg(password::hash(QStringLiteral("pw"))));
    }
    QString path;
    local_settings::open(folder, QString(), path);
    gLocalConnection->execute(
        QStringLiteral("INSERT INTO T_Brelmar_KaimoDataBase (DataBaseNo, DataBaseType, "
                       "M_MDB_Dir_Kaimo, M_ConnectionString_Kaimo) VALUES (1, 'A', '%1', "
                       "'Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1');")
            .arg(company));
    gLocalConnection->close();
    gLocalConnection.reset();
    gCodeConnection.reset();
    jet::closeUnusedFiles();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QStringLiteral("bare") || mode == QStringLiteral("startup")) {
        QApplication app(argc, argv);
        QApplication::setOrganizationName(QStringLiteral("Brelmar"));
        QApplication::setApplicationName(QStringLiteral("KaimoBench"));
        forms::setMessageBoxService(std::make_shared<Unattended>());
        if (mode == QStringLiteral("bare")) {
            bareWindow();
            return 0;
        }
        return startUp(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brelmar"));
    QCoreApplication::setApplicationName(QStringLiteral("KaimoBench"));
    forms::setMessageBoxService(std::make_shared<Unattended>());
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir root;
    const QString warm = QDir(root.path()).filePath(QStringLiteral("warm"));
    prepareCompany(warm);
    processMs({QStringLiteral("startup"), warm});  // the first run fills the caches
    processMs({QStringLiteral("bare")});

    std::vector<double> bare, program, first;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(processMs({QStringLiteral("bare")}));
        program.push_back(processMs({QStringLiteral("startup"), warm}));
        first.push_back(processMs(
            {QStringLiteral("startup"), QDir(root.path()).filePath(QStringLiteral("fresh%1").arg(i))}));
    }
    const double b = median(bare), p = median(program), f = median(first);
    std::printf("bare Qt program, one window: %8.2f ms (median of %d runs)\n", b, runs);
    std::printf("start-up to the login:       %8.2f ms  ratio %.2f (target <= 3)\n", p, p / b);
    std::printf("first start to the login:    %8.2f ms  ratio %.2f (template, spare and codes written)\n", f,
                f / b);
    return 0;
}
