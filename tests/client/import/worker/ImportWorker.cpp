// Imports a journal file (layout 1, no departments) into a company file: import_kill_worker <company>
// <journal>. Exit code 0 when every slip was written, 1 otherwise (the message on stdout).
#include <QDate>
#include <cstdio>

#include "client/context/M関数_会社.h"
#include "client/import/M仕訳データ読込.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const QString company = QString::fromLocal8Bit(argv[1]);
    const QString journal = QString::fromLocal8Bit(argv[2]);
    g会社.会計期間開始日 = vb::Variant::date(QDate(2024, 4, 1));
    g会社.会計期間終了日 = vb::Variant::date(QDate(2025, 3, 31));
    C読込リスト lists;
    if (const QString failed = sf読込リスト作成(company, QString(), false, lists); !failed.isEmpty()) {
        std::puts(failed.toUtf8().constData());
        return 1;
    }
    const 仕訳読込環境 env;
    const auto result =
        sf仕訳データ読込(journal, df読込ファイル印(journal), lists, env, company, QString(), 1);
    std::puts(result.message.toUtf8().constData());
    return result.ok ? 0 : 1;
}
