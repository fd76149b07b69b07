// The printed forms of a 1,000-line payment beside bare Qt and bare SQLite in the same run: the
// payment sheet and the 1,000 notes with stubs laid out and written to PDF (each within 3x a bare
// QPdfWriter loop drawing the same texts at the same places), and the address-label rows of the
// 1,000 lines (within 3x the bare INSERT … SELECT of the same rows into the work table).
//   bench_payables_print

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/reports/M宛名印刷データ.h"
#include "client/payables/reports/Report取引支払.h"
#include "client/payables/reports/Report手形耳印刷.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Painting.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/report/ReportFont.h"
#include "schema/Schema.h"

namespace {

// Sets only the size of the generated payment. The result labels in main spell out 1,000
// themselves, so change them together.
constexpr int kLines = 1000;
// In twips, 1440 to the inch, so 720 is half an inch. The reports get it as all four margins and
// the bare pages add it to their positions, which keeps both drawings at the same places.
constexpr int kMargin = 720;

// Milliseconds of the fastest of five runs (the machine is shared).
template <class Work>
double fastest(Work&& work) {
    double best = 1e18;
    // The work runs five times over, so it must not leave anything behind that changes the next
    // run; bareLabels, for one, empties its table before filling it.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        // The division by a double keeps fractions of a millisecond: 2,500,000 ns become 2.5.
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The limit itself still passes: 90 ms against a bare 30 ms is exactly 3 and prints ok. The
// unrounded ratio is compared, so 3.004 shows as 3.00 and yet is SLOW.
bool printRatio(const char* what, double ms, double bare, double limit) {
    const double ratio = ms / bare;
    std::printf("%-34s %9.1f ms   bare %9.1f ms   ratio %5.2f (target <= %.0fx) %s\n", what, ms, bare, ratio,
                limit, ratio <= limit ? "ok" : "SLOW");
    return ratio <= limit;
}

// A payment (ID 1) of 1,000 lines, one for each of the first 1,000 suppliers.
QString makePayables(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("payables.mdb"));
    // The queries of openLines, bareLines and bareLabels all pick 支払ID = 1, the one payment made
    // here.
    generatePayables(path, PayablesSize{1200, 4, 1, kLines, 0}, 11);
    return path;
}

// Holds finished texts, so the bare drawing loops spend no time on reading rows or turning numbers
// into text.
struct Line {
    QString number, code, name, paid, fee, net, note;
};

// The lines as the report gets them: the payment's lines with the supplier's name to print.
std::shared_ptr<ado::Recordset> openLines(const std::shared_ptr<ado::Connection>& payables) {
    auto lines = std::make_shared<ado::Recordset>();
    // Sorted by コード like the query of bareLines, so that the reports and the bare pages both go
    // through the payment in code order.
    sfOpenRecordsetBySQL(
        payables, vb::Variant(lines), 1, 3,
        QStringLiteral("SELECT T_支払明細.*, T_名簿.取引先名 AS 印刷取引先名 FROM T_支払明細 INNER "
                       "JOIN T_名簿 ON T_支払明細.取引先ID = T_名簿.取引先ID WHERE T_支払明細.支払ID = 1 "
                       "ORDER BY T_支払明細.コード;"));
    return lines;
}

// The same rows as texts, read by bare SQLite, amounts grouped.
std::vector<Line> bareLines(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // The seven columns stand in the order of Line's fields, because the rows below are filled by
    // position; a column added or moved here must be moved there too.
    sqlite3_prepare_v2(
        db,
        "SELECT d.順番, d.コード, n.取引先名, d.支払金額, d.手数料, d.差引金額, d.備考 FROM T_支払明細 d "
        "JOIN T_名簿 n ON d.取引先ID = n.取引先ID WHERE d.支払ID = 1 ORDER BY d.コード",
        -1, &stmt, nullptr);
    std::vector<Line> lines;
    const QLocale c = QLocale::c();
    // fromUtf8 copies the bytes, which is needed because SQLite's pointer is valid only until the
    // next step. A NULL column gives a null pointer and so an empty text.
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    };
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines.push_back({text(0), text(1), text(2), c.toString(sqlite3_column_int64(stmt, 3)),
                         c.toString(sqlite3_column_int64(stmt, 4)), c.toString(sqlite3_column_int64(stmt, 5)),
                         text(6)});
    // The statement has to go first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return lines;
}

QFont face(double points, bool mincho = false, bool bold = false) {
    QFont font(
        report::substituteFace(mincho ? QStringLiteral("ＭＳ Ｐ明朝") : QStringLiteral("ＭＳ Ｐゴシック")));
    // One painter unit is a twip in BarePdf, and a point is 20 twips, so the size is given in
    // pixels: 9 points become 180 and 15.75 become 315.
    font.setPixelSize(qRound(points * 20));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A PDF writer on A4 whose painter unit is the twip.
struct BarePdf {
    explicit BarePdf(const QString& path, QPageLayout::Orientation orientation) : writer(path) {
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(orientation);
        // Without page margins the painter's origin is the corner of the paper, so kMargin is the
        // only offset and is not added twice.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 1440 dots per inch one device pixel is one twip, which lets the positions be written
        // as plain twips.
        writer.setResolution(1440);
        // Comes last, since beginning to paint opens the first page with the size, orientation and
        // resolution set above.
        painter.begin(&writer);
    }
    // left counts from the left margin, but top counts from the edge of the paper: callers add
    // kMargin to top and not to left.
    void text(const QFont& font, int left, int top, int width, int height, const QString& s,
              Qt::Alignment a) {
        painter.setFont(font);
        painter.drawText(QRect(kMargin + left, top, width, height), int(a | Qt::AlignTop), s);
    }
    // Declared before the painter so that it is destroyed after it; the painter must end while its
    // device still exists.
    QPdfWriter writer;
    QPainter painter;
};

void bareSheet(const std::vector<Line>& lines, const QString& path) {
    BarePdf pdf(path, QPageLayout::Portrait);
    const QFont small = face(9), title = face(15.75, false, true), heading = face(11.25, false, true),
                company = face(11.25, true), total = face(12);
    // The height of A4 in twips less both margins and the 1455 above the first row, in rows of
    // 330: 13943 / 330 gives 42 whole rows.
    const int perPage = (16838 - 2 * kMargin - 1455) / 330;
    // Rounds up, so a partly filled page counts: 1,000 lines at 42 a page need 24 pages.
    const int pages = (int(lines.size()) + perPage - 1) / perPage;
    for (int page = 0; page < pages; ++page) {
        // The painter has already opened the first page, so only later ones are asked for.
        if (page > 0) pdf.writer.newPage();
        pdf.text(company, 0, kMargin, 2551, 680, QStringLiteral("株式会社ゴールド"), Qt::AlignLeft);
        pdf.text(title, 2835, kMargin, 2267, 397, QStringLiteral("支 払 登 録"), Qt::AlignHCenter);
        // Drawn straight on the painter and not through text(), so the left margin has to be added
        // to x here.
        pdf.painter.drawLine(kMargin + 2835, kMargin + 340, kMargin + 5102, kMargin + 340);
        pdf.text(small, 7645, kMargin + 340, 510, 200, QStringLiteral("Page :"), Qt::AlignLeft);
        pdf.text(small, 8269, kMargin + 340, 285, 200, QString::number(page + 1), Qt::AlignRight);
        pdf.text(heading, 567, kMargin + 680, 6855, 345, QStringLiteral("IDNo : 1    支払日 : 2024/04/30"),
                 Qt::AlignHCenter);
        pdf.text(small, 1020, kMargin + 1134, 6407, 225,
                 QStringLiteral("取引先名    支払金額  手数料  差引金額  備考"), Qt::AlignLeft);
        pdf.painter.drawLine(kMargin, kMargin + 1362, kMargin + 8849, kMargin + 1362);
        for (int k = page * perPage; k < std::min(int(lines.size()), (page + 1) * perPage); ++k) {
            const Line& l = lines[size_t(k)];
            // k runs through the whole payment, so the rows of earlier pages are taken off: k = 42
            // is the first row of the second page and is back at 2175.
            const int top = kMargin + 1455 + (k - page * perPage) * 330;
            pdf.text(small, 0, top, 338, 285, l.number, Qt::AlignHCenter);
            pdf.text(small, 342, top, 566, 285, l.code, Qt::AlignLeft);
            pdf.text(small, 908, top, 2441, 285, l.name, Qt::AlignLeft);
            pdf.text(small, 3405, top, 1249, 285, l.paid, Qt::AlignRight);
            pdf.text(small, 4716, top, 964, 285, l.fee, Qt::AlignRight);
            pdf.text(small, 5730, top, 1245, 285, l.net, Qt::AlignRight);
            pdf.text(small, 7034, top, 1815, 285, l.note, Qt::AlignLeft);
        }
    }
    // The totals under the last line.
    const int footer = kMargin + 1455 + (int(lines.size()) - (pages - 1) * perPage) * 330 + 170;
    pdf.text(total, 1874, footer, 907, 283, QStringLiteral("合　　計"), Qt::AlignLeft);
    pdf.text(total, 3061, footer, 1650, 285, QStringLiteral("¥1,000,000"), Qt::AlignRight);
    pdf.text(total, 5335, footer, 1650, 285, QStringLiteral("¥1,000,000"), Qt::AlignRight);
}

// Each line takes a page of its own, with the stub at the left and the note itself from 6032 on;
// the supplier's name is drawn in both.
void bareNotes(const std::vector<Line>& lines, const QString& path) {
    BarePdf pdf(path, QPageLayout::Landscape);
    const QFont small = face(9), stubName = face(11.25), amount = face(14.25), date = face(9.75),
                payee = face(11.25, true), box = face(12);
    bool first = true;
    for (const Line& l : lines) {
        if (!first) pdf.writer.newPage();
        first = false;
        const int t = kMargin;
        pdf.text(small, 0, t, 680, 285, l.code, Qt::AlignLeft);
        pdf.text(stubName, 0, t + 340, 3345, 285, l.name, Qt::AlignLeft);
        pdf.text(amount, 0, t + 964, 1695, 345, l.net, Qt::AlignRight);
        pdf.text(date, 200, t + 1700, 1425, 285, QStringLiteral("2024/9/30"), Qt::AlignHCenter);
        pdf.text(date, 200, t + 3060, 1425, 285, QStringLiteral("2024/5/31"), Qt::AlignHCenter);
        pdf.text(payee, 6032, t + 397, 4536, 285, l.name, Qt::AlignHCenter);
        // The due date above and the issue date below again, split into year, month and day. The
        // year is that of the Japanese era: 2024 is Reiwa 6.
        const std::tuple<int, int, const char*> boxes[] = {{13544, 226, "6"},  {14270, 226, "9"},
                                                           {14894, 226, "30"}, {6872, 1871, "6"},
                                                           {7637, 1871, "5"},  {8243, 1871, "31"}};
        for (const auto& [left, top, s] : boxes)
            pdf.text(box, left, t + top, 330, 285, QString::fromLatin1(s), Qt::AlignHCenter);
    }
}

// The label rows by bare SQLite: the work table emptied and refilled from the payment's lines and
// their suppliers in one INSERT … SELECT, in one transaction.
void bareLabels(const QString& local, const QString& payables) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(local.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The DELETE lets every run start from an empty table. DETACH follows COMMIT because SQLite
    // will not detach a file that the open transaction is still reading. A NULL would make the
    // whole joined 部課名 NULL, hence coalesce; trim then drops the blank left when one part is
    // empty.
    const QByteArray sql = QStringLiteral(
                               "ATTACH '%1' AS p; BEGIN IMMEDIATE; DELETE FROM T_宛名印刷作業テーブル; "
                               "INSERT INTO T_宛名印刷作業テーブル "
                               "(順番, 郵便番号, 住所1, 住所2, 取引先名, 取引先名2, 部課名) SELECT n.順番, "
                               "n.郵便番号, n.住所1, n.住所2, "
                               "trim(n.取引先名), trim(n.取引先名2), trim(coalesce(n.部課名1, '') || ' ' || "
                               "coalesce(n.部課名2, '')) "
                               "FROM p.T_支払明細 d JOIN p.T_名簿 n ON n.取引先ID = d.取引先ID WHERE "
                               "d.支払ID = 1; COMMIT; DETACH p;")
                               .arg(payables)
                               .toUtf8();
    // Runs the statements in order over one connection and stops at the first that fails.
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, which picks its platform plugin then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    QTemporaryDir dir;
    const QString payables = makePayables(dir.path());
    g取引先MDBPath = payables;
    const QString local = QDir(dir.path()).filePath(orvanta::schema::kLocalFile);
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, local);
    sfGetConnect(gLocalConnection, local);
    // bareSheet draws this name as fixed text, as it does the heading set below, so a change here
    // belongs there too.
    g会社.会社名 = QStringLiteral("株式会社ゴールド");
    std::shared_ptr<ado::Connection> connection;
    sfGetConnect(connection, payables);
    // Opened once outside the timed work and shared by the sheet, notes and label runs, so their
    // times leave out this query.
    const std::shared_ptr<ado::Recordset> lines = openLines(connection);
    const std::vector<Line> texts = bareLines(payables);
    std::printf("payment of %d lines\n", lines->recordCount());
    const QString out = dir.path();
    bool ok = true;

    // Building the report object is part of the time, just as the bare run builds its writer and
    // fonts anew each time.
    const double sheet = fastest([&] {
        Report取引支払 r;
        r.topMargin = r.leftMargin = r.bottomMargin = r.rightMargin = kMargin;
        r.set会社名(g会社.会社名);
        r.set日付(QStringLiteral("IDNo : 1    支払日 : 2024/04/30"));
        r.setDataSource(*lines);
        r.refresh();
        r.exportPdf(out + QStringLiteral("/sheet.pdf"));
    });
    const double bareSheetMs = fastest([&] { bareSheet(texts, out + QStringLiteral("/bare_sheet.pdf")); });
    // &= still evaluates the call after an earlier miss, so every ratio is printed and one miss
    // keeps ok false.
    ok &= printRatio("payment sheet (1,000 lines)", sheet, bareSheetMs, 3);

    const double notes = fastest([&] {
        Report手形耳印刷 r;
        report::PrinterSetup landscape;
        // Landscape, as in bareNotes, whose date boxes reach further right than an upright A4 page
        // is wide.
        landscape.印刷の向き = 2;
        r.setPrinterSetup(landscape);
        r.topMargin = r.leftMargin = r.bottomMargin = r.rightMargin = kMargin;
        // The same two dates that bareNotes draws as fixed texts.
        r.set支払期日(QStringLiteral("2024/9/30"));
        r.set振出日(QStringLiteral("2024/5/31"));
        r.setDataSource(*lines);
        r.refresh();
        r.exportPdf(out + QStringLiteral("/notes.pdf"));
    });
    const double bareNotesMs = fastest([&] { bareNotes(texts, out + QStringLiteral("/bare_notes.pdf")); });
    ok &= printRatio("notes with stubs (1,000 pages)", notes, bareNotesMs, 3);

    std::shared_ptr<ado::Recordset> labels;
    QString failure;
    const double labelRows = fastest([&] { failure = sfRst宛名印刷データ設定(*lines, labels); });
    if (!failure.isEmpty()) std::printf("label rows failed: %s\n", qPrintable(failure));
    // bareLabels writes to the local file through a connection of its own, so the recordset from
    // the runs above is let go first.
    labels.reset();
    const double bareLabelRows = fastest([&] { bareLabels(local, payables); });
    ok &= printRatio("label rows (1,000 lines)", labelRows, bareLabelRows, 3);
    // This connection is a global and would outlive main's locals, so it is closed while the
    // temporary folder holding its file still exists.
    gLocalConnection->close();
    gLocalConnection.reset();
    // A ratio over its limit makes the exit code 1, so a script can tell without reading the
    // table.
    return ok ? 0 : 1;
}
