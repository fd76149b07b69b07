#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace jettest {

// A value as the tables of expected rows write it: Null, else its CStr text.
inline QString show(const vb::Variant& v) { return v.isNull() ? QStringLiteral("Null") : vb::CStr(v); }

// Every row of a query, each as its values joined by '|'.
inline QStringList rows(jet::Database& db, const QString& jetSql) {
    QStringList out;
    jet::Query q = db.query(jetSql);
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.columnCount(); ++i) values.append(show(q.value(i)));
        out.append(values.join(u'|'));
    }
    return out;
}

// The error number a statement raises (0 when it runs).
template <class Body>
int errorOf(Body&& body) {
    try {
        body();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// A fresh data file in a temporary folder.
class TempFile : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.mdb")) const { return dir_.filePath(name); }
    jet::Database createDb(const QString& name = QStringLiteral("test.mdb")) {
        return jet::Database::create(path(name));
    }
    // Runs each statement in turn.
    static void run(jet::Database& db, const QStringList& statements) {
        for (const QString& s : statements) db.execute(s);
    }

    QTemporaryDir dir_;
};

}  // namespace jettest
