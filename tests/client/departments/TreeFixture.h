/*
 * Gives tests a company file with four emptied tables, inserts for departments and groups, and a
 * text dump of a table to compare against. A test adds its rows, runs the code it checks, then
 * calls rows(), which queries the database afresh each time and so shows what was really stored.
 */
#pragma once

#include <QStringList>

#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "tests/support/CompanyFile.h"

// A company file whose department and group tables start empty; rows are added by the tests.
class TreeCompany : public CurrentCompanyFile {
public:
    // The base class is constructed first, so the file is already there for these deletes.
    TreeCompany() {
        for (const char* table : {"T_部門", "T_グループ", "T_主科目残高", "T_副科目残高"})
            execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(table));
    }
    // The values go in one arg() at a time, so a name must hold no marker such as %4, which the
    // next call would replace, and no apostrophe, which would end the SQL literal.
    void department(int id, int number, const QString& name, int group = 0, int parent = 0) {
        execute(QStringLiteral(
                    "INSERT INTO T_部門 (ID, 順番, 名, グループ, 親の順番) VALUES (%1, %2, '%3', %4, %5)")
                    .arg(id)
                    .arg(number)
                    .arg(name)
                    .arg(group)
                    .arg(parent));
    }
    void group(int id, int number, const QString& name, int group, int parent, int pulasId) {
        execute(QStringLiteral("INSERT INTO T_グループ (ID, 順番, 名, グループ, 親の順番, PulasID) VALUES "
                               "(%1, %2, '%3', %4, "
                               "%5, %6)")
                    .arg(id)
                    .arg(number)
                    .arg(name)
                    .arg(group)
                    .arg(parent)
                    .arg(pulasId));
    }
    // Every row of the table as "ID/順番/名/グループ/親の順番[/PulasID]", in ID order.
    QStringList rows(const QString& table) {
        const bool pulas = table == QStringLiteral("T_グループ");
        QStringList out;
        // After department(3, 1, "A") the row reads "3/1/A/0/0".
        jet::Query q =
            db().query(QStringLiteral("SELECT ID, 順番, 名, グループ, 親の順番%1 FROM %2 ORDER BY ID")
                           .arg(pulas ? QStringLiteral(", PulasID") : QString(), table));
        while (q.next()) {
            QString row = QStringLiteral("%1/%2/%3/%4/%5")
                              .arg(vb::CLng(q.value(0)))
                              .arg(vb::CLng(q.value(1)))
                              .arg(vb::CStr(q.value(2)))
                              .arg(vb::CLng(q.value(3)))
                              .arg(vb::CLng(q.value(4)));
            if (pulas) row += QStringLiteral("/%1").arg(vb::CLng(q.value(5)));
            out << row;
        }
        return out;
    }
};
