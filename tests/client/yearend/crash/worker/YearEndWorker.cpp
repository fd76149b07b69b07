// yearend_crash_worker <yearend|carry|clear|backup|hold> <folder> [target]: opens the folder's local
// database and its company.mdb as the program does, runs the one operation and prints "ok" or the
// failure. backup copies the company file to the target; hold takes the program's lock beside the
// company file as a trial-balance run does, prints "held" and keeps it until its input ends.
#include <QCoreApplication>
#include <cstdio>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/yearend/Mデータ保守.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/M残高を繰越す.h"
#include "runtime/ado/Connection.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]), folder = QString::fromLocal8Bit(argv[2]);
    gLocalConnection = std::make_shared<ado::Connection>();
    gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder +
                           QStringLiteral("/Brelmar_KaimoData.mdb"));
    gDataBase.DataBaseNo = 1;
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = folder + QStringLiteral("/company.mdb");
    QString result = sfSetUDT();
    if (result.isEmpty()) result = sfSetTシステム科目ID();
    if (result.isEmpty()) {
        if (mode == u"yearend") {
            yearend::NextYearResult made;
            result = yearend::sf年度繰越処理({QString(), QStringLiteral("8")}, 1, made);
        } else if (mode == u"carry" && argc > 3) {
            result = yearend::sf残高を繰越す(QString::fromLocal8Bit(argv[3]), true);
        } else if (mode == u"clear") {
            result = yearend::sf初期化(gDataBase.M_MDB_Dir_Kaimo, true, true);
        } else if (mode == u"backup" && argc > 3) {
            result = yearend::sfバックアップ(gDataBase.M_MDB_Dir_Kaimo, QString::fromLocal8Bit(argv[3]), 1);
        } else if (mode == u"hold") {
            sf作業テーブル名(QStringLiteral("T_試算表"));
            std::printf("held\n");
            std::fflush(stdout);
            while (std::getchar() != EOF) {
            }
        } else {
            result = QStringLiteral("unknown mode");
        }
    }
    std::printf("%s\n", result.isEmpty() ? "ok" : qPrintable(result));
    return result.isEmpty() ? 0 : 1;
}
