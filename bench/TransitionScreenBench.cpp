// The transition screen's display on slipgen's company: from setting the screen's kind to a shown
// grid, for the transition table of every account (months) and for the debit and credit table, beside
// the bare SQLite GROUP BY of the same sums on the same file (account × month, both sides, live lines
// of live slips). One run prints the times and ratios:
//   表示 of T_推移表 (every account, months) to a shown grid      <= 4x bare
//   表示 of T_推移表貸借 (numbered rows) to a shown grid           <= 4x bare
//   transition_screen_bench [lines (default 100000)]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "bench/ProgramCompany.h"
#include "bench/slipgen/SlipGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "client/reports/transition/frm推移表.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Functions.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

namespace {

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "transition_screen_bench: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// Every main account chosen, company-wide, by month.
class Screen : public I推移問い合わせ {
public:
    std::vector<int32_t> accounts;
    int16_t 集計対象() const override { return 1; }
    int16_t 主科目副科目() const override { return 1; }
    int16_t 期間ごとに集計する() const override { return 2; }
    int16_t 税処理() const override { return 2; }
    std::vector<int32_t> 選択部門() const override { return {}; }
    std::vector<int32_t> 選択主科目() const override { return accounts; }
    std::vector<int32_t> 選択副科目() const override { return {}; }
    std::optional<std::vector<int32_t>> 部門IDリスト() const override { return std::nullopt; }
    void SetProgressMax(int32_t) override {}
    void SetProgressValue(int32_t) override {}
};

// The bare statements: both sides' sums per account and month over the live lines of live slips.
double bareMs(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", path);
    jet::registerJetFunctions(db);
    QElapsedTimer clock;
    clock.start();
    long long total = 0;
    for (const char* side : {"借方", "貸方"}) {
        const QByteArray sql = QStringLiteral(
                                   "SELECT m.主科目の順番, d.月度, SUM(d.%1税込金額), SUM(d.%1税抜金額) FROM "
                                   "T_仕訳伝票明細 d JOIN T_仕訳伝票 h ON h.ID = d.ID JOIN T_主科目 m ON "
                                   "m.主科目ID = d.%1主科目ID WHERE d.削除 = 2 AND h.削除 = 2 GROUP BY "
                                   "m.主科目の順番, d.月度")
                                   .arg(QString::fromUtf8(side))
                                   .toUtf8();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail("prepare", QString::fromUtf8(sqlite3_errmsg(db)));
        while (sqlite3_step(stmt) == SQLITE_ROW) total += sqlite3_column_int64(stmt, 2);
        sqlite3_finalize(stmt);
    }
    const double ms = msSince(clock);
    sqlite3_close_v2(db);
    std::printf("  (bare sums %lld)\n", total);
    return ms;
}

void printRatio(const char* what, double ms, double bare, double bound) {
    const double ratio = ms / bare;
    std::printf("  %-52s %9.1f ms  %5.2fx bare  (bound %.1fx) %s\n", what, ms, ratio, bound,
                ratio <= bound ? "ok" : "OVER");
}

// Opens the screen as the inquiry does and returns the time until its grid is shown.
double display(const QString& title, const C推移期間表& periods, int& rows) {
    vb::Array table({{0, 14}, {0, 1}});
    for (int i = 0; i < C推移期間表::kEntries; ++i)
        if (!periods[i].名前.isEmpty()) table(i, 0) = periods[i].名前;
    QElapsedTimer clock;
    clock.start();
    auto* screen = new frm推移表;
    screen->set税(QStringLiteral("税込"));
    screen->showForm();
    screen->set月の推移(vb::Variant(table));
    screen->setタイプ(1);
    screen->setタイトル(title);
    QApplication::processEvents();
    const double ms = msSince(clock);
    if (!screen->grid()->isVisible()) fail("display", title);
    rows = screen->grid()->rows() - 1;
    screen->unload();
    delete screen;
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
    forms::setMessageBoxService(std::make_shared<bench::NoMessages>());

    Screen screen;
    {
        jet::Database db = jet::Database::open(company);
        jet::Query q = db.query(QStringLiteral("SELECT 主科目の順番 FROM T_主科目"));
        while (q.next()) screen.accounts.push_back(vb::CLng(q.value(0)));
    }
    C推移表作成 engine(screen);
    int16_t sub = 0;
    if (const QString r = engine.sf推移データ作成(sub); !r.isEmpty()) fail("推移表", r);
    if (const QString r = engine.sf推移貸借データ作成(0); !r.isEmpty()) fail("貸借", r);

    double bare = bareMs(company);
    bare = std::min(bare, bareMs(company));  // the second run reads a warm file
    std::printf("bare GROUP BY account, month (both sides): %.1f ms\n", bare);

    int rows = 0;
    const double transition = display(QStringLiteral("推移表"), engine.推移期間表, rows);
    std::printf("  (%d grid rows)\n", rows);
    printRatio("表示 of T_推移表 to a shown grid", transition, bare, 4);
    const double debitCredit = display(QStringLiteral("推移表貸借"), engine.推移期間表, rows);
    std::printf("  (%d grid rows)\n", rows);
    printRatio("表示 of T_推移表貸借 to a shown grid", debitCredit, bare, 4);
    gRstForm位置.reset();
    gRstFormControl値.reset();
    gLocalConnection->close();
    return 0;
}
