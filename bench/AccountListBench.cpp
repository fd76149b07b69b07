// The print data of the whole-company sub-account list (every main account with sub-accounts, the
// balances in use summed over every department) against the bare SQLite queries of the same sums and
// rows, in one run, on a company of 30 departments, 300 main accounts and 1,500 sub-accounts.
// Target: within 3x.

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "client/context/ProgramGlobals.h"
#include "client/departments/AccountListData.h"
#include "client/departments/ChapterRows.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "schema/Schema.h"

namespace {

// These sizes give 30 x 300 = 9,000 main balances and 30 x 1,500 = 45,000 sub-account balances.
constexpr int kDepartments = 30, kAccounts = 300, kSubsPerAccount = 5, kRounds = 7;

// Balances of (department, account) are department + account; every tenth row is out of use.
void generate(jet::Database& db) {
    // Balances are emptied before the accounts and departments they refer to, so no row is left
    // pointing at a deleted one.
    for (const char* table : {"T_副科目残高", "T_主科目残高", "T_副科目", "T_主科目", "T_部門"})
        db.executeNative(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    // One transaction for some 55,000 inserts; otherwise SQLite would commit each one separately.
    db.executeNative(QStringLiteral("BEGIN"));
    for (int d = 1; d <= kDepartments; ++d)
        db.executeNative(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, グループ, 名) VALUES (%1, %1, 0, 'D%1')").arg(d));
    for (int a = 1; a <= kAccounts; ++a) {
        db.executeNative(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, "
                           "副科目設定) VALUES (%1, %1, 'A%1', 1, '借+', 1)")
                .arg(a));
        // Department 3 with account 7 sums to 10 and is out of use. Any 30 consecutive departments
        // contain three such rows, so every account keeps 27 and none drops out of the list.
        for (int d = 1; d <= kDepartments; ++d)
            db.executeNative(
                QStringLiteral("INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, Enabled) VALUES "
                               "(%1, %2, %3, %4)")
                    .arg(d)
                    .arg(a)
                    .arg(d + a)
                    .arg((d + a) % 10 == 0 ? 2 : 1));
        for (int s = 0; s < kSubsPerAccount; ++s) {
            // Account 12 gets the IDs 120 to 124. More than ten sub-accounts per account would run
            // into the next account's IDs.
            const int id = a * 10 + s;
            db.executeNative(
                QStringLiteral("INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名) VALUES "
                               "(%1, %2, %2, %3, 'S%1')")
                    .arg(id)
                    .arg(s)
                    .arg(a));
            for (int d = 1; d <= kDepartments; ++d)
                db.executeNative(
                    QStringLiteral("INSERT INTO T_副科目残高 (部門ID, 副科目ID, 主科目ID, 期首残高, "
                                   "Enabled) VALUES (%1, %2, %3, %4, %5)")
                        .arg(d)
                        .arg(id)
                        .arg(a)
                        .arg(d + s)
                        .arg((d + s) % 10 == 0 ? 2 : 1));
        }
    }
    db.executeNative(QStringLiteral("COMMIT"));
}

// The same sums and rows in SQLite's own dialect, without the data layer.
const QString kBareParents = QStringLiteral(
    "SELECT r.主科目ID, m.主科目の順番, m.主科目名, m.副科目設定, m.貸借区分, Sum(r.期首残高), r.Enabled "
    "FROM T_主科目残高 r INNER JOIN T_主科目 m ON r.主科目ID = m.主科目ID WHERE r.部門ID IN (%1) "
    "GROUP BY r.主科目ID, m.主科目の順番, m.主科目名, m.副科目設定, m.貸借区分, r.Enabled "
    "HAVING m.副科目設定 = 1 AND r.Enabled = 1 ORDER BY m.主科目の順番");
// Rows out of use are dropped before grouping here; the query above groups by Enabled and discards
// the other group, which leaves the same rows in its sums.
const QString kBareChildren = QStringLiteral(
    "SELECT r.副科目ID, r.主科目ID, s.順番, s.副科目名, Sum(r.期首残高), s.コード "
    "FROM T_副科目残高 r INNER JOIN T_副科目 s ON r.副科目ID = s.副科目ID WHERE r.部門ID IN (%1) AND "
    "r.Enabled = 1 "
    "GROUP BY r.副科目ID, r.主科目ID, s.順番, s.副科目名, s.コード ORDER BY s.コード");

double best(const std::function<void()>& work) {
    double fastest = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        // Nanoseconds to milliseconds. Keeping the fastest round leaves out delays from other work
        // on the machine.
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("company.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    jet::Database db = jet::Database::open(path);
    generate(db);
    // Set before the first timed run, because GetDataShapeグループ is passed departments but no
    // database path.
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;

    std::vector<int32_t> departments;
    QStringList list;
    for (int d = 1; d <= kDepartments; ++d) {
        departments.push_back(d);
        list << QString::number(d);
    }
    const auto ours = [&] {
        std::shared_ptr<const ChapterRows> rows;
        // A non-empty answer counts as failure and is tested first, so rows is not read after one.
        if (!GetDataShapeグループ(departments, {}, rows).isEmpty() || rows->rowCount() != kAccounts)
            std::abort();
    };
    const auto bare = [&] {
        // Counts the rows of both queries, 300 + 1,500 = 1,800. Stepping through every row makes
        // SQLite do the full work being timed.
        int parents = 0;
        for (const QString& sql : {kBareParents, kBareChildren}) {
            auto q = db.queryNative(sql.arg(list.join(u',')));
            while (q.next()) ++parents;
        }
        if (parents != kAccounts * (1 + kSubsPerAccount)) std::abort();
    };
    const double o = best(ours), b = best(bare);
    // A ratio above the target is only printed and the exit code stays 0; a wrong row count aborts
    // the run instead.
    std::printf("%-48s %9.2f ms  bare %9.2f ms  ratio %5.2f (target <= 3)\n",
                "print data of the whole-company sub-account list", o, b, o / b);
    return 0;
}
