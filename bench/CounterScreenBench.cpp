// The counter-account inquiry's 表示 on slipgen's company (three departments): from the click on 表示
// until frm相手科目集計表's grid shows, for every posted main account in turn over the year, beside
// the bare SQLite statements of the same result on the same file (per chosen account the sums by
// counter account and side, per department when departments are chosen, and one grouped query over
// the single-line 諸口 groups with their other side's sums). One run prints the times and ratios:
//   表示 of every posted account in turn, company-wide          <= 4x bare
//   the same over all departments                              <= 4x bare
//   counter_screen_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "bench/ProgramCompany.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/reports/inquiry/frm問い合わせ.h"
#include "client/reports/inquiry/frm相手科目集計表.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "counter_screen_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

void step(sqlite3* db, const QString& sql, long long& total) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
    while (sqlite3_step(stmt) == SQLITE_ROW) total += sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
}

// The bare statements of one account: its sides' sums by counter account (and department), then the
// 諸口 groups of the account whose side has that one line, with their other side's sums by account
// (and the 諸口 line's department).
double bareMs(sqlite3* db, int32_t account, bool departments, long long& total) {
    const QString deptKey = departments ? QStringLiteral("p.順番, ") : QString();
    QElapsedTimer clock;
    clock.start();
    for (const auto& [s, o] : {std::pair{"借方", "貸方"}, std::pair{"貸方", "借方"}}) {
        const QString side = QString::fromUtf8(s), other = QString::fromUtf8(o);
        const QString join =
            departments ? QStringLiteral("JOIN T_部門 p ON p.ID = d.%1部門ID ").arg(side) : QString();
        step(db,
             QStringLiteral(
                 "SELECT %3c.主科目の順番, SUM(d.%1税込金額), SUM(d.%1税抜金額) FROM T_仕訳伝票明細 d "
                 "JOIN T_仕訳伝票 h ON h.ID = d.ID JOIN T_主科目 m ON m.主科目ID = d.%1主科目ID %4"
                 "LEFT JOIN T_主科目 c ON c.主科目ID = d.%1の相手主科目ID WHERE m.主科目の順番 = %2 "
                 "AND d.日付 BETWEEN '2019-04-01' AND '2020-03-31' AND d.削除 = 2 AND h.削除 = 2 "
                 "GROUP BY %3c.主科目の順番")
                 .arg(side)
                 .arg(account)
                 .arg(deptKey, join),
             total);
        step(
            db,
            QStringLiteral(
                "WITH g AS (SELECT DISTINCT %4d.ID, d.グループ順番 FROM T_仕訳伝票明細 d JOIN T_仕訳伝票 h "
                "ON "
                "h.ID = d.ID JOIN T_主科目 m ON m.主科目ID = d.%1主科目ID %5LEFT JOIN T_主科目 c ON "
                "c.主科目ID = d.%1の相手主科目ID WHERE c.主科目ID IS NULL AND m.主科目の順番 = %3 AND d.日付 "
                "BETWEEN '2019-04-01' AND '2020-03-31' AND d.削除 = 2 AND h.削除 = 2), one AS (SELECT d.ID, "
                "d.グループ順番 FROM T_仕訳伝票明細 d JOIN g ON g.ID = d.ID AND g.グループ順番 = "
                "d.グループ順番 "
                "WHERE d.%1主科目ID <> 0 AND d.削除 = 2 GROUP BY d.ID, d.グループ順番 HAVING COUNT(*) = 1) "
                "SELECT m.主科目の順番, SUM(d.%2税込金額), SUM(d.%2税抜金額) FROM T_仕訳伝票明細 d JOIN one "
                "ON one.ID = d.ID AND one.グループ順番 = d.グループ順番 JOIN T_主科目 m ON m.主科目ID = "
                "d.%2主科目ID WHERE d.削除 = 2 GROUP BY m.主科目の順番")
                .arg(side, other)
                .arg(account)
                .arg(deptKey, join),
            total);
    }
    return msSince(clock);
}

double bareOf(const QString& company, const std::vector<int32_t>& accounts, bool departments) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(company.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", company);
    jet::registerJetFunctions(db);
    long long total = 0;
    double bare = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads a warm file
        double ms = 0;
        for (const int32_t account : accounts) ms += bareMs(db, account, departments, total);
        bare = pass == 0 ? ms : std::min(bare, ms);
    }
    sqlite3_close_v2(db);
    return bare;
}

void printRatio(const char* what, double ms, double bare, double bound) {
    const double ratio = ms / bare;
    std::printf("  %-52s %9.1f ms  %5.2fx bare  (bound %.1fx) %s\n", what, ms, ratio, bound,
                ratio <= bound ? "ok" : "OVER");
}

// Moves the option group to the choice with the Right key, as the operator does.
void choose(ravisco::ControlSPOption* option, int16_t value) {
    option->setFocus();
    for (int i = 0; i < 3 && option->Value() != value; ++i) QTest::keyClick(option, Qt::Key_Right);
    QApplication::processEvents();
    if (option->Value() != value) fail("choose", QString::number(value));
}

void clickRow(forms::ListBox* list, int row, Qt::KeyboardModifiers keys = {}) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->item(row)).center());
}

// Clicks every posted account of the list in turn and 表示; the time from each 表示 click until the
// result grid shows, summed.
double displayEach(frm問い合わせ& screen, const QSet<int32_t>& posted, int& runs, int& rows) {
    forms::ListBox* list = screen.list(0);
    double ms = 0;
    runs = rows = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (!posted.contains(list->itemData(i) % 10000)) continue;
        clickRow(list, i);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(screen.button(2), Qt::LeftButton);
        QApplication::processEvents();
        frm相手科目集計表* result = frm相手科目集計表::shared();
        if (!result->grid()->isVisible()) fail("display", list->item(i)->text());
        ms += msSince(clock);
        ++runs;
        rows += result->grid()->rows() - 1;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString company = QDir(dir.path()).filePath(QStringLiteral("slipgen.mdb"));
    const QString local = QDir(dir.path()).filePath(QStringLiteral("local.mdb"));
    std::printf("writing %d lines...\n", lines);
    SlipGenOptions options;
    options.lines = lines;
    options.departments = 3;
    generateSlips(company, options);
    jet::closeUnusedFiles();

    bench::openLocal(local);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = company;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("sfSetUDT", r);
    sfSetTシステム科目ID();
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("sfSetCol", r);
    g入力期間開始日 = g会社.会計期間開始日;
    g入力期間終了日 = g会社.会計期間終了日;
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());

    QSet<int32_t> posted;
    std::vector<int32_t> accounts;
    {
        jet::Database db = jet::Database::open(company);
        jet::Query q = db.query(
            QStringLiteral("SELECT DISTINCT T_主科目.主科目の順番 FROM T_主科目 INNER JOIN T_仕訳伝票明細 ON "
                           "T_主科目.主科目ID = "
                           "T_仕訳伝票明細.借方主科目ID OR T_主科目.主科目ID = T_仕訳伝票明細.貸方主科目ID"));
        while (q.next()) posted.insert(vb::CLng(q.value(0)));
    }

    auto* screen = new frm問い合わせ;
    screen->キャプション(frm問い合わせ::k相手科目);
    screen->showForm();
    QApplication::processEvents();
    for (int i = 0; i < screen->list(0)->count(); ++i)
        if (posted.contains(screen->list(0)->itemData(i) % 10000))
            accounts.push_back(screen->list(0)->itemData(i) % 10000);
    std::printf("%zu posted accounts listed\n", accounts.size());

    const double bareCompany = bareOf(company, accounts, false);
    const double bareDepartments = bareOf(company, accounts, true);
    std::printf(
        "bare sums by counter account and the single-line 諸口 groups: %.1f ms company-wide, "
        "%.1f ms by department\n",
        bareCompany, bareDepartments);

    int runs = 0, rows = 0;
    const double whole = displayEach(*screen, posted, runs, rows);
    std::printf("  (%d runs, %d grid rows)\n", runs, rows);
    printRatio("表示 of every posted account in turn, company-wide", whole, bareCompany, 4);

    choose(screen->option(10), 2);
    forms::ListBox* departments = screen->list(2);
    for (int i = 0; i < departments->count(); ++i)
        clickRow(departments, i, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    QApplication::processEvents();
    if (screen->選択部門().size() != size_t(departments->count()))
        fail("departments", QStringLiteral("not all chosen"));
    const double perDepartment = displayEach(*screen, posted, runs, rows);
    std::printf("  (%d runs, %d grid rows)\n", runs, rows);
    printRatio("表示 of every posted account in turn, all departments", perDepartment, bareDepartments, 4);

    if (frm相手科目集計表* result = frm相手科目集計表::shared()) result->unload();
    screen->unload();
    delete screen;
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
