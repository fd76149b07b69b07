/*
 * Turns the signed amounts of T_推移 into the rows of T_推移表. The opening balances are read with
 * 期首残高SQL, a crosstab of T_推移 gives the amounts of an account by 年月, and both are combined into a
 * movement row and a running-balance row before sfMake合計行 adds the totals. 推移期間表 ties the steps
 * together: its names become the columns, are compared with the crosstab's fields and set the
 * order of the inserted values. 期首残高SQL and T_推移 must therefore already hold the conditions of the
 * same run.
 */
#include <QStringList>
#include <map>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/transition/C推移表作成.h"
#include "client/engine/transition/I推移問い合わせ.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Schema.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/SqlRows.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"

namespace {

const QString kName = QStringLiteral("sf推移データ作成Sub_推移表テーブル作成 ");
const QString kTable = QStringLiteral("T_推移表");

// The opening balance per account number: the first row of the statement that names it.
std::map<int32_t, vb::Currency> openingBalances(const vb::Collection& rows) {
    std::map<int32_t, vb::Currency> balances;
    for (const vb::Variant& row : rows) {
        if (row(0).isNull()) continue;
        // A Null balance counts as zero, and emplace leaves the stored value alone when a number
        // comes again.
        balances.emplace(vb::CLng(row(0)), row(1).isNull() ? vb::Currency() : vb::CCur(row(1)));
    }
    return balances;
}

// The period columns as the statements name them: [2024年04月], ...
QStringList periodColumns(const C推移期間表& periods) {
    QStringList columns;
    // Unnamed entries give no column. The loop that fills the rows skips them in the same way and
    // must keep doing so, because the INSERT names no columns and relies on position.
    for (int i = 0; i < C推移期間表::kEntries; ++i) {
        if (!periods[i].名前.isEmpty()) columns << jet::quoteName(periods[i].名前);
    }
    return columns;
}

QString createStatement(const QStringList& columns) {
    QString sql =
        QStringLiteral("CREATE TABLE T_推移表 (コード LONG, 摘要 TEXT(255), Type LONG, 合計金額 CURRENCY");
    for (const QString& c : columns) sql += QStringLiteral(", ") + c + QStringLiteral(" CURRENCY");
    return sql + QStringLiteral(")");
}

// The table and every named period column can be read on the program's connection.
bool tableReady(const C推移期間表& periods) {
    if (!dfIsTable(gLocalConnection, kTable)) return false;
    for (int i = 0; i < C推移期間表::kEntries; ++i) {
        if (!periods[i].名前.isEmpty() && !dfIsColumn(gLocalConnection, kTable, periods[i].名前))
            return false;
    }
    return true;
}

// The pivot returns fields just for the 年月 that occur in T_推移, so a period without lines has a
// column in T_推移表 but no field here. The first selected column is the number that is looked up
// among the opening balances.
QString crosstabStatement(bool sub) {
    return QStringLiteral("TRANSFORM Sum(T_推移.金額) AS 金額の合計 ") +
           (sub ? QStringLiteral(
                      "SELECT T_推移.副科目のコード, T_推移.副科目名, Sum(T_推移.金額) AS [合計 金額] ")
                : QStringLiteral(
                      "SELECT T_推移.主科目の順番, T_推移.主科目名, Sum(T_推移.金額) AS [合計 金額] ")) +
           QStringLiteral("From T_推移 ") +
           (sub ? QStringLiteral("GROUP BY T_推移.副科目のコード, T_推移.副科目名 ")
                : QStringLiteral("GROUP BY T_推移.主科目の順番, T_推移.主科目名 ")) +
           QStringLiteral("PIVOT T_推移.年月;");
}

}  // namespace

QString C推移表作成::sf推移データ作成Sub_推移表テーブル作成(int16_t タイプ, int16_t, int16_t 副科目指定) {
    // Kept outside the try so that the handler can put the last step reached into the error text.
    int step = 4;
    try {
        screen_.SetProgressValue(step);
        推移期間表.build(タイプ, vb::toQDate(g会社.会計期間開始日), g会社.中間決算 == 1);
        const int named = 推移期間表.count();

        // Read before the transaction starts, so a failure here returns with the local table
        // untouched.
        vb::CollectionPtr opening;
        if (const QString r = sfCreateCollectionBySQL(期首残高SQL, gDataBase.M_MDBorSQL_Kaimo,
                                                      gDataBase.M_MDB_Dir_Kaimo, {}, opening, gDBPassword);
            !r.isEmpty())
            return chainError(r, kName, -1, QStringLiteral("sfOpenRecordsetBySQL Err"));
        const std::map<int32_t, vb::Currency> balances = openingBalances(*opening);

        // Drop, create, fill and total in one transaction of the local database: a failure leaves the
        // table of the last run.
        jet::Database& local = gLocalConnection->database();
        jet::Transaction tx(local);
        screen_.SetProgressValue(step = 5);
        // The period names differ with the fiscal year and タイプ, so the table is made anew instead
        // of being emptied.
        if (dfIsTable(gLocalConnection, kTable)) local.execute(QStringLiteral("DROP TABLE T_推移表"));
        screen_.SetProgressValue(step = 6);
        const QStringList columns = periodColumns(推移期間表);
        try {
            local.execute(createStatement(columns));
        } catch (const vb::Error& e) {
            return chainError(vb::errorLine(QStringLiteral("sfCreateTable"), e.number(), e.description()),
                              kName, -2, QStringLiteral("sfCreateTable Err"));
        }
        screen_.SetProgressValue(step = 11);
        screen_.SetProgressValue(step = 16);
        if (!tableReady(推移期間表))
            return chainError(QStringLiteral("T_推移表がオープンできません"), kName, -11,
                              QStringLiteral("dfIsTable の呼び出しでエラー"));

        screen_.SetProgressValue(step = 17);
        const ado::SqlValues crosstab = gLocalConnection->readValues(crosstabStatement(副科目指定 != 0));
        // Without movements the new table is committed empty: no account rows, no 合計 rows, and the
        // run still counts as done.
        if (crosstab.rows.empty()) {
            tx.commit();
            screen_.SetProgressValue(19);
            return QString();
        }
        // Four fixed values plus one per named period. The count has to equal the length of the
        // vectors built below.
        jet::Query insert = local.queryNative(QStringLiteral("INSERT INTO T_推移表 VALUES (?, ?, ?, ?") +
                                              QStringLiteral(", ?").repeated(named) + QStringLiteral(")"));
        const auto write = [&insert](const std::vector<vb::Variant>& values) {
            // Parameters count from 1, the vector from 0. next() runs the insert and reset()
            // readies the statement for the following row.
            for (size_t i = 0; i < values.size(); ++i) insert.bind(int(i) + 1, values[i]);
            insert.next();
            insert.reset();
        };
        for (const std::vector<vb::Variant>& row : crosstab.rows) {
            int32_t number = 0;
            QString name;
            vb::Variant total = vb::Variant::null();
            // One cell per entry of 推移期間表, named or not, starting at zero. Periods the crosstab
            // does not return therefore show 0 and leave the running balance unchanged.
            std::vector<vb::Currency> cells(size_t(C推移期間表::kEntries));
            for (size_t f = 0; f < crosstab.fields.size(); ++f) {
                const QString& field = crosstab.fields[f].name;
                const vb::Variant& v = row[f];
                // Fields are recognised by name, since the number of period fields varies from run
                // to run. The fixed headings are tested first, and what remains is looked up among
                // the period names.
                if (field == QStringLiteral("副科目のコード") || field == QStringLiteral("主科目の順番")) {
                    number = v.isNull() ? 0 : vb::CLng(v);
                } else if (field == QStringLiteral("副科目名") || field == QStringLiteral("主科目名")) {
                    name = v.isNull() ? QString() : vb::CStr(v).trimmed();
                } else if (field.startsWith(QStringLiteral("合計"))) {
                    total = v;
                } else {
                    for (int i = 0; i < C推移期間表::kEntries; ++i) {
                        if (推移期間表[i].名前 == field) {
                            cells[size_t(i)] = v.isNull() ? vb::Currency() : vb::CCur(v);
                            break;
                        }
                    }
                }
            }
            std::vector<vb::Variant> movement = {number, name, 1, total};
            // The fourth value is a placeholder until the closing balance is known.
            std::vector<vb::Variant> balance = {number, name, 2, vb::Variant::null()};
            const auto opened = balances.find(number);
            vb::Currency running = opened == balances.end() ? vb::Currency() : opened->second;
            // Entries must be taken in period order because the balance accumulates. With an
            // opening balance of 1,000 and movements of 200, -50 and 0, the movement row holds
            // 200, -50, 0 with total 150, and the balance row 1,200, 1,150, 1,150 with 1,150 as
            // its 合計金額.
            for (int i = 0; i < C推移期間表::kEntries; ++i) {
                if (推移期間表[i].名前.isEmpty()) continue;
                running += cells[size_t(i)];
                movement.push_back(cells[size_t(i)]);
                balance.push_back(running);
            }
            balance[3] = running;
            write(movement);
            write(balance);
        }
        screen_.SetProgressValue(step = 18);
        // The totals are summed from the rows just written, so this has to follow the loop, and it
        // runs before the commit so that the table never appears without them.
        if (const QString r = sfMake合計行(local); !r.isEmpty())
            return chainError(r, kName, -12, QStringLiteral("sfMake合計行の呼び出しでエラー"));
        tx.commit();
        screen_.SetProgressValue(19);
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(kName, e.number(), e.description() + QStringLiteral(" Step:%1").arg(step),
                           QString());
    }
}

QString C推移表作成::sfMake合計行(jet::Database& local) {
    try {
        QString sums;
        // One sum per period column in table order, as the INSERT SELECT also works by position.
        // Grouping by Type yields a total for movements and one for balances: accounts closing at
        // 1,150 and 300 give 1,450. Excluding コード 10000 keeps a total row from being added into
        // itself.
        for (const QString& c : periodColumns(推移期間表)) sums += QStringLiteral(", Sum(Nz(%1, 0))").arg(c);
        local.execute(
            QStringLiteral("INSERT INTO T_推移表 SELECT 10000, '合計', Type, Sum(合計金額)") + sums +
            QStringLiteral(
                " FROM T_推移表 WHERE Type IN (1, 2) AND コード <> 10000 GROUP BY Type ORDER BY Type;"));
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(QStringLiteral("sfMake合計行"), e.number(), e.description(), QString());
    }
}
