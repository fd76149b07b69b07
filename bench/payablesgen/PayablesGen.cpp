/*
 * Creates a payables database from the schema and fills it in one transaction: payment methods
 * first, then suppliers and their contacts, expenses, payments, and the lines of both. IDs are
 * worked out from the row index, starting at 1, so later tables refer to earlier ones by
 * arithmetic and read nothing back. One random generator serves all the fillers, so adding,
 * dropping or reordering a draw changes the values that follow it for the same seed.
 */
#include "bench/payablesgen/PayablesGen.h"

#include <QDate>
#include <random>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"
#include "schema/Schema.h"

namespace {

// Runs one prepared INSERT for each row the filler gives.
template <class Fill>
void insertRows(jet::Database& db, const QString& sql, int rows, Fill&& fill) {
    // The statement is prepared once. The filler binds the parameters, next() runs the insert, and
    // reset() readies the query for the next row's values.
    jet::Query q = db.query(sql);
    for (int row = 0; row < rows; ++row) {
        fill(q, row);
        q.next();
        q.reset();
    }
}

// Days wrap after 365: day 0 is 2024-04-01, day 364 is 2025-03-31 and day 365 is 2024-04-01 again.
// The null QTime makes it midnight.
vb::Variant dateOf(int day) {
    return vb::Variant::date(QDateTime(QDate(2024, 4, 1).addDays(day % 365), QTime()));
}

}  // namespace

void generatePayables(const QString& path, const PayablesSize& size, uint32_t seed) {
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
    jet::Database db = jet::Database::open(path);
    std::mt19937 random(seed);
    // Whole amounts from 1,000 to 500,999; each call takes one draw from the shared generator.
    auto amount = [&random] {
        return vb::Variant(vb::Currency::fromWhole(int64_t(1000 + random() % 500000)));
    };
    jet::Transaction transaction(db);
    // Clears any methods the new file already holds, so that the IDs from 1 are free.
    db.execute(QStringLiteral("DELETE FROM T_支払方法"));
    insertRows(db,
               QStringLiteral(
                   "INSERT INTO T_支払方法 (ID, 順番, 名称, 支払区分, 以上1, 同一支店, 他店, 他行, 系列他行) "
                   "VALUES (?, ?, ?, ?, 30000, 110, 220, 440, 330)"),
               size.methods, [](jet::Query& q, int row) {
                   q.bind(1, row + 1);  // the expenses and their lines name method 1
                   q.bind(2, row + 1);
                   q.bind(3, QStringLiteral("支払方法%1").arg(row + 1));
                   q.bind(4, int16_t(row % 4 + 1));
               });
    insertRows(
        db,
        QStringLiteral(
            "INSERT INTO T_名簿 (取引先ID, 順番, 取引先名, 取引先名ｶﾅ, 振込先表示名ｶﾅ, 住所1, 削除, 編集中, "
            "支払時借方主科目, 費用発生時借方主科目, 費用発生時貸方主科目) VALUES (?, ?, ?, ?, ?, ?, ?, 2, "
            "1, 1, 1)"),
        size.suppliers, [&](jet::Query& q, int row) {
            q.bind(1, row + 1);
            q.bind(2, row + 1);
            q.bind(3, QStringLiteral("取引先%1").arg(row + 1));
            q.bind(4, QStringLiteral("ﾄﾘﾋｷｻｷ%1").arg(row + 1));
            q.bind(5, QStringLiteral("ﾄﾘﾋｷｻｷ%1").arg(row + 1));
            q.bind(6, QStringLiteral("東京都千代田区%1").arg(random() % 100));
            // 削除 is 1 for every 50th supplier (IDs 50, 100, ...) and 2 for the rest.
            q.bind(7, int16_t(row % 50 == 49 ? 1 : 2));
        });
    insertRows(
        db, QStringLiteral("INSERT INTO T_取引先担当者 (取引先ID, 順番, 担当者名, 印刷) VALUES (?, ?, ?, 1)"),
        size.suppliers * 2, [&](jet::Query& q, int row) {
            // Two contacts for each supplier: rows 0 and 1 go to supplier 1 as 順番 1 and 2, rows 2
            // and 3 to supplier 2.
            q.bind(1, row / 2 + 1);
            q.bind(2, row % 2 + 1);
            q.bind(3, QStringLiteral("担当者%1").arg(row));
        });
    insertRows(db, QStringLiteral("INSERT INTO T_費用 (費用ID, 順番, 日付, 支払方法ID) VALUES (?, ?, ?, 1)"),
               size.expenses, [&](jet::Query& q, int row) {
                   q.bind(1, row + 1);
                   q.bind(2, row + 1);
                   q.bind(3, dateOf(row));
               });
    insertRows(
        db,
        QStringLiteral("INSERT INTO T_支払 (支払ID, 順番, 日付, 支払方法ID, 費用ID) VALUES (?, ?, ?, 1, ?)"),
        size.expenses, [&](jet::Query& q, int row) {
            q.bind(1, row + 1);
            q.bind(2, row + 1);
            // Thirty days after the expense of the same row, wrapped by dateOf: row 335 comes back
            // to 2024-04-01.
            q.bind(3, dateOf(row + 30));
            q.bind(4, row + 1);
        });
    const int lines = size.expenses * size.linesPerExpense;
    // Lines 0 .. historyLines-1 belong to supplier 1, the others go round the rest.
    auto supplierOf = [&](int line) {
        return line < size.historyLines ? 1 : 2 + line % (size.suppliers - 1);
    };
    insertRows(db,
               QStringLiteral(
                   "INSERT INTO T_費用明細 (費用ID, 順番, コード, 取引先ID, 取引先名, 支払金額, 支払方法ID, "
                   "支払方法名称, 備考) VALUES (?, ?, ?, ?, ?, ?, 1, '支払方法1', ?)"),
               lines, [&](jet::Query& q, int line) {
                   const int supplier = supplierOf(line);
                   q.bind(1, line / size.linesPerExpense + 1);
                   q.bind(2, line % size.linesPerExpense + 1);
                   q.bind(3, supplier);
                   q.bind(4, supplier);
                   q.bind(5, QStringLiteral("取引先%1").arg(supplier));
                   q.bind(6, amount());
                   q.bind(7, QStringLiteral("明細%1").arg(line));
               });
    insertRows(db,
               QStringLiteral("INSERT INTO T_支払明細 (支払ID, 順番, コード, 取引先ID, 取引先名, 支払金額, "
                              "手数料, 差引金額, 備考) "
                              "VALUES (?, ?, ?, ?, ?, ?, 440, ?, ?)"),
               lines, [&](jet::Query& q, int line) {
                   const int supplier = supplierOf(line);
                   // Drawn once because 支払金額 and 差引金額 take the same figure. It is independent of
                   // the expense line's amount.
                   const vb::Variant paid = amount();
                   q.bind(1, line / size.linesPerExpense + 1);
                   q.bind(2, line % size.linesPerExpense + 1);
                   q.bind(3, supplier);
                   q.bind(4, supplier);
                   q.bind(5, QStringLiteral("取引先%1").arg(supplier));
                   q.bind(6, paid);
                   q.bind(7, paid);
                   q.bind(8, QStringLiteral("支払%1").arg(line));
               });
    transaction.commit();
}
