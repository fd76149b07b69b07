/*
 * Reads files back as text so that tests can compare by plain equality. rows() opens the file,
 * runs a query and flattens each record to one string; value() and contentDigest() build on it.
 * The other helpers work from version_fixtures::columnCatalog and sort out the V0102T_ tables.
 */
#include "VersionTestSupport.h"

#include <QCryptographicHash>

#include "runtime/jet/Catalog.h"
#include "runtime/vb/Convert.h"

namespace version_testing {

namespace {

QString text(const vb::Variant& v) { return v.isNull() ? QStringLiteral("Null") : vb::CStr(v); }

}  // namespace

QStringList rows(const QString& path, const QString& jetSql) {
    jet::Database db = jet::Database::open(path);
    jet::Query q = db.query(jetSql);
    QStringList result;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.columnCount(); ++i) values.append(text(q.value(i)));
        result.append(values.join(u'|'));
    }
    return result;
}

QString value(const QString& path, const QString& jetSql) {
    const QStringList r = rows(path, jetSql);
    return r.isEmpty() ? QString() : r.first();
}

// Covers table names, records and columns instead of the file's bytes, so rewriting the file with
// the same content in the same order does not count as a change.
QByteArray contentDigest(const QString& path) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    {
        // The inner block ends this connection before rows() opens its own.
        jet::Database db = jet::Database::open(path);
        tables = jet::Catalog(db).tableNames(false);
    }
    for (const QString& t : tables) {
        hash.addData(t.toUtf8());
        for (const QString& row : rows(path, u"SELECT * FROM ["_qs + t + u']')) hash.addData(row.toUtf8());
    }
    // The columns go in as well; a column added to a table without records would not show in the
    // rows.
    for (const QString& line : version_fixtures::columnCatalog(path)) hash.addData(line.toUtf8());
    return hash.result().toHex();
}

QMap<QString, QString> catalogWithoutCopies(const QString& path) {
    QMap<QString, QString> tables = version_fixtures::columnCatalog(path);
    tables.removeIf([](const auto& entry) { return entry.key().startsWith(u"V0102T_"); });
    return tables;
}

void expectTemplateCatalog(const QString& adapted, const QString& reference) {
    const QMap<QString, QString> actual = catalogWithoutCopies(adapted);
    const QMap<QString, QString> expected = version_fixtures::columnCatalog(reference);
    // The loop below visits the expected tables, so a surplus table in the adapted file is caught
    // here.
    EXPECT_EQ(actual.keys(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
}

QStringList setAsideTables(const QString& path) {
    QStringList names = version_fixtures::columnCatalog(path).keys();
    names.removeIf([](const QString& n) { return !n.startsWith(u"V0102T_"); });
    return names;
}

}  // namespace version_testing
