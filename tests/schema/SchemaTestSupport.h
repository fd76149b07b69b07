#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"
#include "schema/Schema.h"

namespace orvanta::schema::testing {

// The column names of a table in their order.
QStringList columnsOf(jet::Database& db, const QString& table);

// The first column of the first row of a query (Empty when it has no row).
vb::Variant scalar(jet::Database& db, const QString& sql);

// The first column of every row of a query, as texts.
QStringList texts(jet::Database& db, const QString& sql);

// A data file of the kind made in a temporary folder and opened.
class MadeFile {
public:
    explicit MadeFile(DataFile kind, const CreateOptions& options = {});
    jet::Database& db() { return db_; }
    QString path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
};

// A small copy of the public code lists, written into a folder in the layout setup.sh makes.
void writeCodesFixture(const QString& folder);

}  // namespace orvanta::schema::testing
