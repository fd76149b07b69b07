/*
 * Moves the appropriation lines and the notes between the company file and the screen's texts.
 * Each of the four procedures passes its work as a lambda to onCompany, which opens the database
 * and turns an exception into the returned message. The work itself goes line by line through
 * findLine and run, after hasRows has shown that the table is in use. The Get procedures create
 * missing lines, so a later Set finds them; Set skips lines that do not exist.
 */
#include "client/reports/statements/決算書注記利益処分.h"

#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Strings.h"

namespace {

// Runs the body on the company file; a failure becomes the message the screen shows.
template <class Body>
QString onCompany(const QString& procedure, Body&& body) {
    // The connection lives inside the try block, so it is gone before the message is built.
    // Catching everything keeps exceptions from reaching the screen code; an empty text means
    // success.
    try {
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        body(db);
        return QString();
    } catch (...) {
        return vb::currentError().description() + QStringLiteral("  in  ") + procedure;
    }
}

// Count(*) answers one row even for an empty table, so the value decides, not the presence of a
// row.
bool hasRows(jet::Database& db, const QString& table) {
    jet::Query q = db.query(QStringLiteral("SELECT Count(*) FROM %1;").arg(table));
    return q.next() && vb::CLng(q.value(0)) > 0;
}

// The columns of line n, or false when the table has no such line.
bool findLine(jet::Database& db, const QString& select, int n, std::vector<vb::Variant>& row) {
    // The query must have one parameter, the line number. When no row is found, `row` is left
    // untouched, so callers may read it only after a true result or a fresh insert.
    jet::Query q = db.query(select);
    q.bind(1, vb::Variant(int32_t(n)));
    if (!q.next()) return false;
    q.readRow(row);
    return true;
}

// Values go to the ? marks in order, counted from 1, so the list must follow the order in the SQL
// text. Stepping until next() answers false runs the statement to its end.
void run(jet::Database& db, const QString& sql, const std::vector<vb::Variant>& values) {
    jet::Query q = db.query(sql);
    for (size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, values[i]);
    while (q.next()) {
    }
}

QString textOf(const vb::Variant& value) { return value.isNull() ? QString() : vb::CStr(value); }

}  // namespace

QString Get利益処分(利益処分読込& lines, 利益処分控え& kept) {
    return onCompany(QStringLiteral("Get利益処分"), [&](jet::Database& db) {
        if (!hasRows(db, QStringLiteral("T_決算利益処分"))) return;
        const QString select = QStringLiteral("SELECT 名称, 金額 FROM T_決算利益処分 WHERE [No] = ?;");
        for (int n = 0; n < k利益処分入力行数; ++n) {
            std::vector<vb::Variant> row;
            if (!findLine(db, select, n, row)) {
                // The new line is read back so that `row` has both columns filled for the code
                // below.
                run(db, QStringLiteral("INSERT INTO T_決算利益処分 ([No]) VALUES (?);"),
                    {vb::Variant(int32_t(n))});
                findLine(db, select, n, row);
            }
            // A Null amount is shown as "0" but kept as "", so the two copies differ on purpose of
            // the header's contract: one is box text, the other the stored state.
            lines.名称[n] = kept[n][0] = textOf(row[0]);
            lines.金額[n] = row[1].isNull() ? QStringLiteral("0") : vb::CStr(row[1]);
            kept[n][1] = textOf(row[1]);
        }
        lines.読込済 = true;
    });
}

QString Set利益処分(const std::array<QString, k利益処分入力行数>& names,
                    const std::array<QString, k利益処分行数>& amounts, 利益処分控え& kept) {
    return onCompany(QStringLiteral("Set利益処分"), [&](jet::Database& db) {
        if (!hasRows(db, QStringLiteral("T_決算利益処分"))) return;
        const QString select = QStringLiteral("SELECT [No] FROM T_決算利益処分 WHERE [No] = ?;");
        for (int n = 0; n < k利益処分行数; ++n) {
            std::vector<vb::Variant> row;
            // A skipped line also leaves its entry in `kept` alone, as nothing was saved for it.
            if (!findLine(db, select, n, row)) continue;
            const double amount = vb::Val(amounts[n]);
            if (n < k利益処分入力行数) {
                run(db, QStringLiteral("UPDATE T_決算利益処分 SET 名称 = ?, 金額 = ? WHERE [No] = ?;"),
                    {vb::Variant(names[n]), vb::Variant(amount), vb::Variant(int32_t(n))});
                kept[n][0] = names[n];
            } else {
                run(db, QStringLiteral("UPDATE T_決算利益処分 SET 金額 = ? WHERE [No] = ?;"),
                    {vb::Variant(amount), vb::Variant(int32_t(n))});
            }
            // Follows the update, so a failed save leaves the old entry. The number is turned back
            // into text: an empty box is kept as "0" and "007" as "7".
            kept[n][1] = vb::CStr(vb::Variant(amount));
        }
    });
}

QString Get注記(std::map<int, QString>& notes) {
    return onCompany(QStringLiteral("Get注記"), [&](jet::Database& db) {
        if (!hasRows(db, QStringLiteral("T_決算注記"))) return;
        const QString select = QStringLiteral("SELECT 注記 FROM T_決算注記 WHERE [No] = ?;");
        for (const int no : k注記番号) {
            std::vector<vb::Variant> row;
            if (!findLine(db, select, no, row)) {
                run(db, QStringLiteral("INSERT INTO T_決算注記 ([No]) VALUES (?);"),
                    {vb::Variant(int32_t(no))});
                findLine(db, select, no, row);
            }
            // Null becomes an empty text, so after a full pass the map has an entry for each
            // number in k注記番号.
            notes[no] = textOf(row[0]);
        }
    });
}

QString Set注記(const std::map<int, QString>& notes) {
    return onCompany(QStringLiteral("Set注記"), [&](jet::Database& db) {
        if (!hasRows(db, QStringLiteral("T_決算注記"))) return;
        for (const int no : k注記番号) {
            std::vector<vb::Variant> row;
            if (!findLine(db, QStringLiteral("SELECT [No] FROM T_決算注記 WHERE [No] = ?;"), no, row))
                continue;
            const auto it = notes.find(no);
            run(db, QStringLiteral("UPDATE T_決算注記 SET 注記 = ? WHERE [No] = ?;"),
                {vb::Variant(it == notes.end() ? QString() : it->second), vb::Variant(int32_t(no))});
        }
    });
}
