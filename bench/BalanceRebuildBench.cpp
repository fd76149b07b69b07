// The opening-balance rebuild and the whole-company view against bare SQLite in one run, on a
// company of 30 departments, 300 main accounts and 1,500 sub-accounts:
// - the rebuild from empty balance tables against the bare INSERT ... SELECT of the same rows;
// - the rebuild with nothing to do against the bare SELECT of the missing rows;
// - one 次 of the whole-company view against the bare GROUP BY of its sums (account and sub-accounts).
// Targets: the rebuilds within 5x, the step within 3x.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "client/balances/CB残高の登録部門別.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Collection.h"
#include "schema/Schema.h"

namespace {

// A rebuild from empty tables writes one row per department and account, here 30 x 300 = 9,000
// main rows and 30 x 1,500 = 45,000 sub-account rows. best() repeats its work kRounds times.
constexpr int kDepartments = 30, kAccounts = 300, kSubsPerAccount = 5, kRounds = 5;

// Refills the company's master tables and leaves both balance tables empty. The deletes start with
// the balance rows, which carry the IDs of the accounts and departments deleted after them.
void generate(jet::Database& db) {
    for (const char* table : {"T_副科目残高", "T_主科目残高", "T_副科目", "T_主科目", "T_部門"})
        db.executeNative(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    // One transaction around the 1,830 inserts; without it SQLite would commit each of them
    // separately.
    db.executeNative(QStringLiteral("BEGIN"));
    for (int d = 1; d <= kDepartments; ++d)
        db.executeNative(QStringLiteral("INSERT INTO T_部門 (ID, 順番, グループ) VALUES (%1, %1, 0)").arg(d));
    for (int a = 1; a <= kAccounts; ++a) {
        // arg() replaces every %1, so an account's ID, its 順番 and the number in its name are
        // equal. The bare view queries rely on this when they use 150 as a 順番 and 151 as an ID.
        db.executeNative(
            QStringLiteral(
                "INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, 副科目設定) "
                "VALUES (%1, %1, 'A%1', 1, '借+', 1)")
                .arg(a));
        // Account 151 gets the sub-account IDs 1510 to 1514. The IDs stay unique only while
        // kSubsPerAccount is at most 10.
        for (int s = 0; s < kSubsPerAccount; ++s)
            db.executeNative(
                QStringLiteral(
                    "INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID) VALUES (%1, %2, %2, %3)")
                    .arg(a * 10 + s)
                    .arg(s)
                    .arg(a));
    }
    db.executeNative(QStringLiteral("COMMIT"));
}

// NOT EXISTS limits the insert to missing pairs of department and account, so running it on filled
// tables adds nothing.
const QString kBareInsertMain = QStringLiteral(
    "INSERT INTO T_主科目残高 (主科目ID, 部門ID, 期首残高, 期末残高, Enabled) SELECT m.主科目ID, d.ID, 0, 0, "
    "1 "
    "FROM T_部門 d, T_主科目 m WHERE d.グループ = 0 AND NOT EXISTS (SELECT 1 FROM T_主科目残高 r "
    "WHERE r.部門ID = d.ID AND r.主科目ID = m.主科目ID)");
const QString kBareInsertSub = QStringLiteral(
    "INSERT INTO T_副科目残高 (副科目ID, 部門ID, 主科目ID, 期首残高, 期末残高, Enabled) SELECT s.副科目ID, "
    "d.ID, "
    "s.主科目ID, 0, 0, 1 FROM T_部門 d, T_副科目 s WHERE d.グループ = 0 AND NOT EXISTS (SELECT 1 FROM "
    "T_副科目残高 r "
    "WHERE r.部門ID = d.ID AND r.副科目ID = s.副科目ID)");
const QString kBareGroupBy = QStringLiteral(
    "SELECT r.主科目ID, m.主科目の順番, Sum(r.期首残高) FROM T_主科目残高 r LEFT JOIN T_主科目 m ON "
    "r.主科目ID = "
    "m.主科目ID GROUP BY r.主科目ID, m.主科目の順番 HAVING m.主科目の順番 > 150 ORDER BY m.主科目の順番 "
    "LIMIT 1");

// 151 is the account kBareGroupBy finds as the first 順番 above 150; the two numbers must change
// together.
const QString kBareSubSums = QStringLiteral(
    "SELECT r.副科目ID, s.順番, Sum(r.期首残高) FROM T_副科目残高 r INNER JOIN T_副科目 s ON r.副科目ID = "
    "s.副科目ID "
    "WHERE r.主科目ID = 151 GROUP BY r.副科目ID, s.順番 ORDER BY s.順番");

// Returns the fastest round in milliseconds, since other load on the machine can only lengthen a
// round. setup runs before every round, outside the timed span.
double best(const std::function<void()>& setup, const std::function<void()>& work) {
    double fastest = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        setup();
        QElapsedTimer t;
        t.start();
        work();
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

void report(const char* what, double ours, double bare, double target) {
    std::printf("%-40s %9.2f ms  bare %9.2f ms  ratio %5.2f (target <= %.0f)\n", what, ours, bare,
                ours / bare, target);
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("company.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    jet::Database db = jet::Database::open(path);
    generate(db);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    gCol主科目 = std::make_shared<vb::Collection>();
    gCol主科目->add(1);
    const auto empty = [&] {
        db.executeNative(QStringLiteral("DELETE FROM T_主科目残高"));
        db.executeNative(QStringLiteral("DELETE FROM T_副科目残高"));
    };
    // An empty string means success. A new object is made each round, so its construction is timed
    // too.
    const auto rebuild = [] {
        CB残高の登録部門別 business;
        if (!business.sfMake残高テーブル().isEmpty()) std::abort();
    };
    const auto bareInsert = [&] {
        db.executeNative(QStringLiteral("BEGIN"));
        db.executeNative(kBareInsertMain);
        db.executeNative(kBareInsertSub);
        db.executeNative(QStringLiteral("COMMIT"));
    };
    // Cutting each insert at its first SELECT drops the INSERT head and keeps the whole query, as
    // the SELECT inside NOT EXISTS comes later.
    const auto bareSelect = [&] {
        for (const QString& insert : {kBareInsertMain, kBareInsertSub}) {
            auto q = db.queryNative(insert.mid(insert.indexOf(QStringLiteral("SELECT"))));
            while (q.next()) {
            }
        }
    };
    // Every round ends with its work, so the balance tables are left filled, which the next
    // measurement needs.
    report("rebuild from empty tables", best(empty, rebuild), best(empty, bareInsert), 5);
    report("rebuild with nothing to do", best([] {}, rebuild), best([] {}, bareSelect), 5);

    CB残高の登録部門別 business;
    business.sfSetDBPath(0, path);
    std::vector<int32_t> all;
    for (int d = 1; d <= kDepartments; ++d) all.push_back(d);
    business.setSelect部門リスト(all);
    business.setBumon種類(1);
    int32_t state = 1;
    // 先頭 is called once, untimed, before any 次; the steps reuse this object and the same state
    // variable.
    business.sfHSMainTable表示(QStringLiteral("先頭"), 0, state);
    // The position passed is 150 in every round, so the same step is repeated instead of walking
    // through the accounts.
    const auto step = [&] {
        if (!business.sfHSMainTable表示(QStringLiteral("次"), 150, state).isEmpty()) std::abort();
    };
    const auto bareStep = [&] {
        auto q = db.queryNative(kBareGroupBy);
        while (q.next()) {
        }
        auto d = db.queryNative(kBareSubSums);
        while (d.next()) {
        }
    };
    report("one 次 of the whole-company view", best([] {}, step), best([] {}, bareStep), 3);
    return 0;
}
