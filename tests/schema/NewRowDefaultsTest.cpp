#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "SchemaTestSupport.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Catalog.h"

// A row written with only its key and required columns given takes the default its table declares
// in every other column, whether the writer leaves the column out (a recordset's AddNew) or binds it
// Null (as a save of a screen's record sends every field it did not fill in). Checked over every
// table of the four files.

using namespace orvanta::schema;
using namespace orvanta::schema::testing;

namespace {

bool inUniqueIndex(const jet::TableDef& table, const QString& column) {
    for (const jet::IndexDef& index : table.indexes)
        if (index.unique && index.columns.contains(column, Qt::CaseInsensitive)) return true;
    return false;
}

// A value of the column's type no stock row holds.
vb::Variant freshValue(const jet::JetType& type, int seed) {
    using Base = jet::JetType::Base;
    switch (type.base()) {
        case Base::Text:
        case Base::Memo:
            return vb::Variant(QStringLiteral("新%1").arg(seed));
        case Base::DateTime:
            return vb::Variant(QStringLiteral("2031-01-%1").arg(1 + seed % 28, 2, 10, QLatin1Char('0')));
        case Base::YesNo:
            return vb::Variant(int32_t(-1));
        case Base::Byte:
            return vb::Variant(int32_t(200 + seed % 50));
        default:
            return vb::Variant(int32_t(29000 + seed));
    }
}

// The column the row is given: its key, a required column without a default, or a column of a
// unique index (whose default a stock row may already hold).
bool isGiven(const jet::TableDef& table, const jet::ColumnDef& column) {
    return (column.required && column.defaultValue.isEmpty()) || inUniqueIndex(table, column.name);
}

bool hasDefaultToCheck(const jet::TableDef& table) {
    for (const jet::ColumnDef& column : table.columns)
        if (!column.defaultValue.isEmpty() && !isGiven(table, column)) return true;
    return false;
}

struct DefaultedRow {
    QString table;
    qint64 rowid;
};

// Each defaulted column of the row holds its declared default, read back as SQLite stores it (the
// literal of the schema is compared with the stored value by SQLite's IS, without any conversion).
void expectDefaults(jet::Database& db, const jet::TableDef& table, qint64 rowid, const char* how) {
    for (const jet::ColumnDef& column : table.columns) {
        if (column.defaultValue.isEmpty() || isGiven(table, column)) continue;
        jet::Query read = db.queryNative(QStringLiteral("SELECT [%1] IS (%2), [%1] FROM [%3] WHERE rowid = ?")
                                             .arg(column.name, column.defaultValue, table.name));
        read.bind(1, double(rowid));
        ASSERT_TRUE(read.next()) << table.name.toStdString();
        EXPECT_EQ(vb::CLng(read.value(0)), 1)
            << how << ": " << table.name.toStdString() << "." << column.name.toStdString() << " holds "
            << (read.value(1).isNull() ? std::string("Null") : vb::CStr(read.value(1)).toStdString())
            << ", declared " << column.defaultValue.toStdString();
    }
}

// INSERT naming every column, Null in each one the row does not give.
qint64 insertWithNulls(jet::Database& db, const jet::TableDef& table) {
    QStringList names, marks;
    std::vector<vb::Variant> values;
    int seed = 0;
    for (const jet::ColumnDef& column : table.columns) {
        if (column.type.isCounter()) continue;
        names << u'[' + column.name + u']';
        marks << QStringLiteral("?");
        values.push_back(isGiven(table, column) ? freshValue(column.type, ++seed) : vb::Variant::null());
    }
    jet::Query insert = db.query(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                     .arg(table.name, names.join(u", "), marks.join(u", ")));
    for (size_t i = 0; i < values.size(); ++i) insert.bind(int(i) + 1, values[i]);
    insert.next();
    return db.lastInsertRowId();
}

// AddNew of a recordset on the table, only the given fields assigned.
void addNewGivingOnlyKeys(const std::shared_ptr<ado::Connection>& cn, const jet::TableDef& table) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->open(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(table.name), cn, ado::adOpenKeyset,
             ado::adLockOptimistic);
    rs->addNew();
    int seed = 100;
    for (const jet::ColumnDef& column : table.columns) {
        if (!column.type.isCounter() && isGiven(table, column))
            rs->setValue(column.name, freshValue(column.type, ++seed));
    }
    rs->update();
    rs->close();
}

struct FileCase {
    DataFile kind;
    bool declaresDefaults;  // the codes database declares none
};

class NewRowDefaults : public ::testing::TestWithParam<FileCase> {};

TEST_P(NewRowDefaults, NullSentOrColumnLeftOutTakesTheDeclaredDefault) {
    MadeFile file(GetParam().kind);
    jet::Database& db = file.db();
    const jet::Catalog catalog(db);
    auto cn = std::make_shared<ado::Connection>();
    cn->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file.path());
    cn->open();
    int checked = 0;
    for (const QString& name : catalog.tableNames(false)) {
        const jet::TableDef table = catalog.table(name);
        if (!hasDefaultToCheck(table)) continue;
        ++checked;
        expectDefaults(db, table, insertWithNulls(db, table), "INSERT with Null");
        db.executeNative(
            QStringLiteral("DELETE FROM [%1] WHERE rowid = %2").arg(name).arg(db.lastInsertRowId()));

        addNewGivingOnlyKeys(cn, table);
        jet::Query last = db.queryNative(QStringLiteral("SELECT max(rowid) FROM [%1]").arg(name));
        ASSERT_TRUE(last.next());
        expectDefaults(db, table, qint64(vb::CDbl(last.value(0))), "AddNew of the keys");
    }
    EXPECT_EQ(checked > 0, GetParam().declaresDefaults);
}

INSTANTIATE_TEST_SUITE_P(FourFiles, NewRowDefaults,
                         ::testing::Values(FileCase{DataFile::Company, true}, FileCase{DataFile::Local, true},
                                           FileCase{DataFile::Payables, true},
                                           FileCase{DataFile::Codes, false}));

}  // namespace
