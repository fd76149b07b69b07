/*
 * Copies the classification rows of the company file into the local database. The insert statement
 * is built from the columns the source query reports, and the delete and all inserts share one
 * transaction that is committed after the last row.
 */
#include "client/reports/科目分類複写.h"

#include "client/context/ProgramGlobals.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Error.h"

QString sf科目分類の複写() {
    return vb::trap(QStringLiteral("sf科目分類の複写 "), [&]() -> QString {
        if (!gLocalConnection) throw vb::Error(vb::err::kObjectNotSet);
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        jet::Query source = company.query(QStringLiteral("SELECT * FROM T_科目分類;"));
        QStringList columns, marks;
        for (int c = 0; c < source.columnCount(); ++c) {
            columns << source.columnName(c);
            marks << QStringLiteral("?");
        }
        jet::Database& local = gLocalConnection->database();
        // The transaction starts after the company file has been opened and queried, so a failure
        // there leaves the local rows as they were.
        ado::Transaction transaction(*gLocalConnection);
        local.execute(QStringLiteral("DELETE T_科目分類.* FROM T_科目分類;"));
        // Two columns A and B would give "(A, B) VALUES (?, ?)".
        const QString insert = QStringLiteral("INSERT INTO T_科目分類 (%1) VALUES (%2);")
                                   .arg(columns.join(u", "), marks.join(u", "));
        std::vector<vb::Variant> row;
        while (source.next()) {
            source.readRow(row);
            jet::Query q = local.query(insert);
            // Parameters count from 1, row values from 0.
            for (size_t i = 0; i < row.size(); ++i) q.bind(int(i) + 1, row[i]);
            q.next();
        }
        transaction.commit();
        return QString();
    });
}
