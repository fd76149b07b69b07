// The payables lists on payablesgen's file (10,000 suppliers, 100,000 expense and as many payment
// lines, 5,000 of each for the first supplier) beside bare SQLite reading the same rows in the same
// run: the search list of the supplier screen (target within 3x the bare select) and a supplier's
// payment history until the grid is bound (target within 3x the bare join); a 1,000-line payment
// shown by the transaction class (within 3x the bare join of its lines to T_名簿) and the
// renumbering of the expenses by date (within 3x a bare ROW_NUMBER UPDATE); the posting of that
// payment as one slip (within 3x the bare INSERT of the same slip rows in one transaction); one amount
// committed in that payment on the transaction screen, with its total, count, fee and net (within 2x
// the bare SUM of its lines). A 10,000-line payment file imported into a payment's lines (within 5x
// reading, decoding, splitting and inserting the lines into a table in one transaction); the transfer
// file of a 10,000-line payment (within 3x the join of its lines to T_名簿 plus writing the same
// bytes); the payments made from a 10,000-line expense over 5 methods (within 3x the INSERT … SELECT
// of the same rows in one transaction).
//   bench_payables [suppliers]

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "Proxy/display/IDisplay.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/CB取引.h"
#include "client/payables/CB取引先.h"
#include "client/payables/C仕訳作成.h"
#include "client/payables/M振込データ作成.h"
#include "client/payables/M支払データ作成.h"
#include "client/payables/M登録データ読込.h"
#include "client/payables/PayablesData.h"
#include "client/payables/frm取引.h"
#include "client/payables/frm履歴.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/Painting.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Cp932.h"
#include "schema/Schema.h"

namespace {

// Milliseconds of the fastest of three runs.
template <class Work>
double fastest(Work&& work) {
    double best = 1e18;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Steps through every row of the statement, reading each column as the program would show it.
size_t bareRows(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::vector<QString> cells;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return cells.size();
}

// Runs the statements in one transaction, as bare SQLite.
void bareExec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A payment of 1,000 lines, one for each of the first 1,000 suppliers.
void addLargePayment(const QString& path) {
    jet::Database db = jet::Database::open(path);
    db.execute(
        QStringLiteral("INSERT INTO T_支払 (支払ID, 順番, 日付, 支払方法ID, 費用ID) VALUES (900000, 900000, "
                       "#2025/03/01#, 1, 0)"));
    jet::Query add =
        db.query(QStringLiteral("INSERT INTO T_支払明細 (支払ID, 順番, コード, 取引先ID, 取引先名, 支払金額, "
                                "手数料, 差引金額) VALUES (900000, ?, ?, ?, ?, 1000, 0, 1000)"));
    for (int line = 1; line <= 1000; ++line) {
        add.bind(1, line);
        add.bind(2, line);
        add.bind(3, line);
        add.bind(4, QStringLiteral("取引先%1").arg(line));
        add.next();
        add.reset();
    }
}

// The rows of a table as arrays in column order, as the transaction screen lists them.
vb::CollectionPtr rowArrays(const QString& sql) {
    auto list = std::make_shared<vb::Collection>();
    payables_data::eachRow(sql, [&](const ado::Recordset& row) {
        const std::vector<vb::Variant> values = payables_data::rowValues(row);
        vb::Array a({{0, int32_t(values.size()) - 1}});
        for (size_t i = 0; i < values.size(); ++i) a(int32_t(i)) = values[i];
        list->add(vb::Variant(a));
    });
    return list;
}

// A company file with the accounts the payment posts to: 9201 payables, 9301 bank.
QString makeCompany(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("company.mdb"));
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    jet::Database db = jet::Database::open(path);
    db.execute(QStringLiteral(
        "UPDATE T_会社情報 SET 会計期間開始日 = #2024/04/01#, 会計期間終了日 = #2025/03/31#, 部門設定 = 2"));
    for (int account : {9201, 9301})
        db.execute(QStringLiteral(
                       "INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 税処理, 端数計算, 事業区分, "
                       "Enabled) VALUES (%1, %1, '科目%1', 0, 1, 0, 1)")
                       .arg(account));
    return path;
}

// The slip of 1,000 lines written by bare SQLite in one transaction.
void bareSlip(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(
        db,
        "BEGIN IMMEDIATE; DELETE FROM T_仕訳伝票明細 WHERE 関連取引データコード = 'bare'; DELETE FROM "
        "T_仕訳伝票 WHERE 定時仕訳IDTuki = 'bare'; INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, "
        "定時仕訳IDTuki) VALUES (3, 2, '2024-06-10', 'bare');",
        nullptr, nullptr, nullptr);
    const sqlite3_int64 slip = sqlite3_last_insert_rowid(db);
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 伝票タイプ, 仕訳タイプ, 削除, 摘要, 借方主科目ID, "
        "借方入力金額, 借方税抜金額, 借方税込金額, 貸方主科目ID, 貸方入力金額, 貸方税抜金額, 貸方税込金額, "
        "関連取引データコード) VALUES (?, ?, '2024-06-10', 202406, 3, 2, 2, ?, 9201, 1000, 1000, 1000, "
        "9301, 1000, 1000, 1000, 'bare')",
        -1, &add, nullptr);
    for (int line = 1; line <= 1000; ++line) {
        sqlite3_bind_int64(add, 1, slip);
        sqlite3_bind_int(add, 2, line);
        const QByteArray text = QStringLiteral("支払登録 取引先%1").arg(line).toUtf8();
        sqlite3_bind_text(add, 3, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(add);
        sqlite3_reset(add);
    }
    sqlite3_finalize(add);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The first column of the statement's one row, as bare SQLite.
double bareScalar(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    const double value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// Message boxes answered with their default answer, so that the screen runs unattended.
struct Unattended : forms::MessageBoxService {
    int show(const forms::MessageBoxRequest& request) override {
        std::printf("message: %s\n", request.prompt.left(120).toUtf8().constData());
        return request.defaultAnswer();
    }
};

void report(const char* what, double ours, double bare, double target) {
    std::printf("%-28s %9.2f ms   bare %9.2f ms   ratio %5.2f (target %.0fx)\n", what, ours, bare,
                ours / bare, target);
}

constexpr int kBig = 10000;

// A registration file of a payment: the date and method 1, then one line per supplier 1 .. 10,000.
QString writeImportFile(const QString& folder, int suppliers) {
    QString text = QStringLiteral("2024/04/30,1\r\n");
    for (int line = 0; line < kBig; ++line)
        text += QStringLiteral("%1,%2\r\n").arg(line % suppliers + 1).arg(1000 + line);
    const QString path = QDir(folder).filePath(QStringLiteral("登録データ.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(vb::encodeCp932(text).bytes);
    return path;
}

// The bare import: read, decode, split and INSERT every line into a table in one transaction.
void bareImport(const QString& file, const QString& scratch) {
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QString text = vb::decodeCp932(in.readAll()).text;
    const QStringList rows = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    sqlite3* db = nullptr;
    sqlite3_open_v2(scratch.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS lines (code INTEGER, amount INTEGER); BEGIN; DELETE FROM lines;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* add = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO lines VALUES (?, ?)", -1, &add, nullptr);
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList fields = rows[i].split(u',');
        sqlite3_bind_int64(add, 1, fields[0].toLongLong());
        sqlite3_bind_int64(add, 2, fields[1].toLongLong());
        sqlite3_step(add);
        sqlite3_reset(add);
    }
    sqlite3_finalize(add);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A payment (支払ID 910000) of 10,000 lines whose suppliers and method 1 hold valid bank accounts,
// and an expense (費用ID 920000) of 10,000 lines paid by methods 1 .. 5 in turn.
void addTransferPaymentAndExpense(const QString& path, int suppliers) {
    jet::Database db = jet::Database::open(path);
    db.execute(
        QStringLiteral("UPDATE T_名簿 SET 銀行NO = '0009', 支店NO = '001', 預金区分 = 1, 口座番号 = "
                       "'1234567', 取引先名ｶﾅ = 'ﾄﾘﾋｷｻｷ'"));
    db.execute(QStringLiteral(
        "UPDATE T_支払方法 SET 銀行コード = '0005', 銀行名カナ = 'ﾐﾂﾋﾞｼ', 支店コード = '193', 支店名カナ = "
        "'ｺﾏｻﾞﾜ', 預金区分 = 1, 口座番号 = '7654321', 口座名義 = 'ｵﾙﾊﾞﾝﾀ', 振込TYPE = 2, 銀行採番コード = "
        "'123' WHERE ID = 1"));
    db.execute(
        QStringLiteral("INSERT INTO T_支払 (支払ID, 順番, 日付, 支払方法ID, 費用ID) VALUES (910000, 910000, "
                       "#2025/03/01#, 1, 0)"));
    db.execute(
        QStringLiteral("INSERT INTO T_費用 (費用ID, 順番, 日付, 支払方法ID) VALUES (920000, 920000, "
                       "#2025/03/01#, 1)"));
    jet::Query payment = db.query(
        QStringLiteral("INSERT INTO T_支払明細 (支払ID, 順番, コード, 取引先ID, 取引先名, 支払金額, 手数料, "
                       "差引金額) VALUES (910000, ?, ?, ?, ?, ?, 0, ?)"));
    jet::Query expense = db.query(QStringLiteral(
        "INSERT INTO T_費用明細 (費用ID, 順番, コード, 取引先ID, 取引先名, 支払金額, 支払方法ID) "
        "VALUES (920000, ?, ?, ?, ?, ?, ?)"));
    for (int line = 1; line <= kBig; ++line) {
        const int supplier = (line - 1) % suppliers + 1;
        const vb::Variant values[] = {line, supplier, supplier, QStringLiteral("取引先%1").arg(supplier),
                                      1000 + line};
        for (int i = 0; i < 5; ++i) {
            payment.bind(i + 1, values[i]);
            expense.bind(i + 1, values[i]);
        }
        payment.bind(6, 1000 + line);
        expense.bind(6, (line - 1) % 5 + 1);
        payment.next();
        payment.reset();
        expense.next();
        expense.reset();
    }
}

// The bare transfer file: the payment's lines joined to T_名簿, every column read, and the bytes
// written.
void bareTransfer(const QString& path, const QString& target, const QByteArray& bytes) {
    bareRows(
        path,
        "SELECT T_支払明細.取引先名, T_支払明細.差引金額, T_名簿.取引先ID, T_名簿.銀行NO, T_名簿.支店NO, "
        "T_名簿.預金区分, T_名簿.口座番号, T_名簿.取引先名ｶﾅ FROM T_支払明細 LEFT JOIN T_名簿 ON "
        "T_支払明細.取引先ID = T_名簿.取引先ID WHERE T_支払明細.支払ID = 910000 ORDER BY T_支払明細.順番");
    QFile out(target);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(bytes);
}

// The bare payments: the expense's earlier bare payments removed, then one header per method and
// the lines by INSERT … SELECT, in one transaction.
void barePayments(const QString& path) {
    bareExec(
        path,
        "BEGIN IMMEDIATE; DELETE FROM T_支払明細 WHERE 支払ID IN (SELECT 支払ID FROM T_支払 WHERE 費用ID = "
        "-920000); DELETE FROM T_支払 WHERE 費用ID = -920000; INSERT INTO T_支払 (順番, 日付, 支払方法ID, "
        "費用ID) SELECT (SELECT Max(順番) FROM T_支払) + m.支払方法ID, '2024-06-10', m.支払方法ID, -920000 "
        "FROM (SELECT DISTINCT 支払方法ID FROM T_費用明細 WHERE 費用ID = 920000) AS m; INSERT INTO "
        "T_支払明細 (順番, 支払ID, 取引先ID, コード, 取引先名, 支払金額, 備考, 手数料, 差引金額) SELECT "
        "e.順番, p.支払ID, e.取引先ID, e.コード, e.取引先名, e.支払金額, '', 0, e.支払金額 FROM T_費用明細 "
        "AS e INNER JOIN T_支払 AS p ON p.費用ID = -920000 AND p.支払方法ID = e.支払方法ID WHERE e.費用ID "
        "= 920000; COMMIT;");
}

// Answers every question Yes, the date 2024/06/10 and OK.
struct Agreeing : I支払データ確認, I振込データ確認 {
    bool yesNo(const QString&) override { return true; }
    QString inputBox(const QString&, const QString&) override { return QStringLiteral("2024/06/10"); }
    void notice(const QString&) override {}
    bool confirm(const QString&) override { return true; }
};

// The import, the transfer file and the payment creation of 10,000 lines beside their bare forms.
void benchTenThousandLines(const QString& folder, const QString& path, int suppliers) {
    addTransferPaymentAndExpense(path, suppliers);
    const vb::CollectionPtr supplierRows = rowArrays(QStringLiteral("SELECT * FROM T_名簿"));
    const vb::CollectionPtr methodRows = rowArrays(QStringLiteral("SELECT * FROM T_支払方法"));
    forms::Form screen;
    auto open = [&](const QString& caption, int number) {
        auto business = std::make_unique<CB取引>(std::make_unique<CDisplay>());
        business->setcol取引先(supplierRows);
        business->setcol支払方法(methodRows);
        business->sfSetDBPath(0, path);
        business->sfSetTargetForm(formReference(&screen), nullptr);
        business->setキャプション(caption);
        business->sf取引表示(QStringLiteral("GoToZero"), number);
        return business;
    };

    const QString file = writeImportFile(folder, suppliers);
    const std::unique_ptr<CB取引> payment = open(QStringLiteral("支払"), 910000);
    const registration_import::Target target{false, false, &payment->Proxy(), methodRows, supplierRows};
    QString imported;
    const double importMs = fastest([&] {
        registration_import::Header header;
        imported = registration_import::sf登録データ読込(file, target, header);
    });
    if (!imported.isEmpty()) std::printf("import refused: %s\n", imported.left(200).toUtf8().constData());
    const QString scratch = QDir(folder).filePath(QStringLiteral("bare.db"));
    report("import (10,000 lines)", importMs, fastest([&] { bareImport(file, scratch); }), 5);

    g全銀データPath = folder;
    Agreeing agree;
    QString written;
    const double transferMs = fastest(
        [&] { written = payables_transfer::sf振込データ作成(910000, QStringLiteral("2024/03/03"), agree); });
    if (!written.isEmpty()) std::printf("transfer refused: %s\n", written.left(200).toUtf8().constData());
    QFile made(QDir(folder).filePath(QStringLiteral("全銀協データ支払.txt")));
    made.open(QIODevice::ReadOnly);
    const QByteArray bytes = made.readAll();
    const QString bareTarget = QDir(folder).filePath(QStringLiteral("bare.txt"));
    report("transfer file (10,000 lines)", transferMs,
           fastest([&] { bareTransfer(path, bareTarget, bytes); }), 3);

    const std::unique_ptr<CB取引> expense = open(QStringLiteral("費用"), 920000);
    const payment_creation::Expense source{920000, expense->Proxy().rstSub(0), QStringLiteral("2024/06/10"),
                                           methodRows, supplierRows};
    QString created;
    const double createdMs = fastest([&] { created = payment_creation::sf支払データ作成(source, agree); });
    if (!created.isEmpty()) std::printf("payments refused: %s\n", created.left(200).toUtf8().constData());
    report("payments (10,000 lines)", createdMs, fastest([&] { barePayments(path); }), 3);
    const double made件数 = bareScalar(path, "SELECT Sum(件数) FROM T_支払 WHERE 費用ID = 920000");
    if (made件数 != kBig) std::printf("payments hold %.0f lines, not 10,000\n", made件数);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    forms::setUpPainting();
    PayablesSize size;
    if (argc > 1) size.suppliers = std::atoi(argv[1]);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("payables.mdb"));
    QElapsedTimer made;
    made.start();
    generatePayables(path, size, 45);
    std::printf("payablesgen: %d suppliers, %d lines of each kind in %.1f s\n", size.suppliers,
                size.expenses * size.linesPerExpense, made.elapsed() / 1000.0);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    g取引先MDBPath = path;

    CB取引先 suppliers(std::make_unique<CDisplay>());
    suppliers.sfSetDBPath(0, path);
    vb::CollectionPtr list;
    const double search = fastest([&] { suppliers.sfSet検索Col(list); });
    const double bareSearch =
        fastest([&] { bareRows(path, "SELECT 順番, 取引先名 FROM T_名簿 ORDER BY 順番"); });
    report("search list (10,000)", search, bareSearch, 3);

    frm履歴 history;
    history.setキャプション(QStringLiteral("支払履歴"));
    const double rows = fastest([&] { history.sfDataGrid1表示(1); });
    const double bareRowsMs = fastest([&] {
        bareRows(path,
                 "SELECT T_支払.日付, T_支払方法.名称, T_支払明細.支払金額, T_支払明細.手数料, "
                 "T_支払明細.差引金額, "
                 "T_支払明細.備考 FROM (T_支払明細 INNER JOIN T_支払 ON T_支払明細.支払ID = T_支払.支払ID) "
                 "INNER JOIN "
                 "T_支払方法 ON T_支払.支払方法ID = T_支払方法.ID WHERE T_支払明細.取引先ID = 1 ORDER BY "
                 "T_支払.日付 DESC, "
                 "T_支払明細.コード");
    });
    report("payment history (5,000)", rows, bareRowsMs, 3);

    installProxyFormBinding();
    addLargePayment(path);
    forms::Form screen;
    CB取引 payments(std::make_unique<CDisplay>());
    payments.setcol取引先(rowArrays(QStringLiteral("SELECT * FROM T_名簿")));
    payments.setcol支払方法(rowArrays(QStringLiteral("SELECT * FROM T_支払方法")));
    payments.sfSetDBPath(0, path);
    payments.sfSetTargetForm(formReference(&screen), nullptr);
    payments.setキャプション(QStringLiteral("支払"));
    const double shown = fastest([&] { payments.sf取引表示(QStringLiteral("GoToZero"), 900000); });
    const double bareShown = fastest([&] {
        bareRows(
            path,
            "SELECT T_支払明細.順番, T_支払明細.コード, T_支払明細.取引先名, T_支払明細.支払金額, "
            "T_支払明細.手数料, "
            "T_支払明細.差引金額, T_支払明細.備考, T_名簿.取引先名ｶﾅ, T_支払明細.支払明細ID, "
            "T_支払明細.取引先ID, "
            "T_支払明細.支払ID, T_名簿.取引先名 FROM T_支払明細 INNER JOIN T_名簿 ON T_支払明細.取引先ID = "
            "T_名簿.取引先ID WHERE T_支払明細.支払ID = 900000 ORDER BY T_支払明細.コード");
    });
    report("payment shown (1,000 lines)", shown, bareShown, 3);

    CB取引 expenses(std::make_unique<CDisplay>());
    expenses.sfSetDBPath(0, path);
    expenses.setキャプション(QStringLiteral("費用"));
    const double renumbered = fastest([&] { expenses.sfSet連番(); });
    const double bareRenumbered = fastest([&] {
        bareExec(path,
                 "BEGIN IMMEDIATE; UPDATE T_費用 SET 順番 = -費用ID WHERE 編集中 = 2; UPDATE T_費用 SET 順番 "
                 "= r.n "
                 "FROM (SELECT 費用ID AS id, ROW_NUMBER() OVER (ORDER BY 日付, 費用ID) AS n FROM T_費用 "
                 "WHERE 編集中 = 2) "
                 "AS r WHERE T_費用.費用ID = r.id; COMMIT;");
    });
    report("renumbering (20,000)", renumbered, bareRenumbered, 3);

    const QString company = makeCompany(dir.path());
    gDataBase.M_MDB_Dir_Kaimo = company;
    sfSetUDT();
    g取引先MDBPath = path;  // the company row names no payables file
    {
        jet::Database db = jet::Database::open(path);
        db.execute(QStringLiteral("UPDATE T_名簿 SET 支払時借方主科目 = 9201"));
        db.execute(QStringLiteral("UPDATE T_支払方法 SET 主科目順番 = 9301"));
    }
    C仕訳作成::Record record;
    record.caption = QStringLiteral("支払");
    record.tag = QStringLiteral("支払登録-900000");
    record.date = QStringLiteral("2024/06/10");
    record.methodID = 1;
    record.lines = payments.Proxy().rstSub(0);
    record.suppliers = rowArrays(QStringLiteral("SELECT * FROM T_名簿"));
    record.methods = rowArrays(QStringLiteral("SELECT * FROM T_支払方法"));
    record.mayPost = true;
    C仕訳作成 posting;
    QString posted;
    const double postedMs = fastest([&] { posted = posting.sf仕訳データ作成(record); });
    if (!posted.isEmpty()) std::printf("posting refused: %s\n", posted.left(200).toUtf8().constData());
    const double barePosted = fastest([&] { bareSlip(company); });
    report("posting (1,000 lines)", postedMs, barePosted, 3);

    forms::setMessageBoxService(std::make_shared<Unattended>());
    frm取引 screen取引;
    screen取引.setキャプション(QStringLiteral("支払"));
    screen取引.showForm();
    for (int wait = 0; wait < 200 && screen取引.Form状態() == 0; ++wait) QApplication::processEvents();
    // The screen numbers the payments by date when it opens.
    screen取引.transactions().sf取引表示(
        QStringLiteral("GoToZero"),
        payables_data::scalar(QStringLiteral("SELECT 順番 FROM T_支払 WHERE 支払ID = 900000")));
    const std::shared_ptr<ado::Recordset> lines = screen取引.transactions().Proxy().rstSub(0);
    lines->move(499);
    const double committed = fastest([&] { screen取引.sfRst取引明細合計(QStringLiteral("2000")); });
    const double bareSum =
        fastest([&] { bareScalar(path, "SELECT Sum(支払金額) FROM T_支払明細 WHERE 支払ID = 900000"); });
    report("one amount committed", committed, bareSum, 2);
    if (screen取引.件数() != 1000) std::printf("count %d, not 1000\n", screen取引.件数());
    benchTenThousandLines(dir.path(), path, size.suppliers);
    return 0;
}
