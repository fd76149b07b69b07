#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "runtime/jet/Catalog.h"
#include "runtime/jet/Database.h"

namespace version {

// A failure inside a step whose text is already the chain the step returns.
struct StepFailure {
    QString text;
};

// The work of one adaptation step on a data file: one connection and one transaction, so that the
// step changes the file completely or not at all. Destroyed uncommitted, it rolls everything back.
class StepWork {
public:
    StepWork(const QString& path, const QString& password);

    jet::Database& db() { return db_; }
    jet::Catalog& catalog() { return catalog_; }

    bool hasTable(const QString& table) const;
    // True when the Jet query returns a row.
    bool exists(const QString& jetSql);
    // Appends each of the columns that the table lacks, in the order given, and gives a column that an
    // earlier, interrupted run added the definition it lacks (default, required, zero length).
    void ensureColumns(const QString& table, const QList<jet::ColumnDef>& columns);
    // Sets the column to the value (a Jet literal) in every row where it holds Null.
    void fillNull(const QString& table, const QString& column, const QString& value);
    // Writes the version into the company file's version table (adding its row when it has none)
    // and commits the step.
    void commitFileVersion(double version);
    void commit();

private:
    jet::Database db_;
    jet::Catalog catalog_;
    jet::Transaction transaction_;
};

// Column definitions as the steps add them: text of the size (zero length allowed, no default),
// and numbers of the base type with a default given as a SQLite literal.
jet::ColumnDef textColumn(const QString& name, int size, const QString& defaultValue = {});
jet::ColumnDef numberColumn(const QString& name, jet::JetType::Base base, const QString& defaultValue);

// Runs the body of a step: a StepFailure escaping it gives its text, any other error the step's own
// line with the error's number and description.
QString runStep(const QString& procedureName, const std::function<void()>& body);

// Runs one part of a step (a table rebuild or a table part): an error inside it ends the step with
// the part's own line, " | ", and the step's line (-1, the part's name + " Err").
void runPart(const QString& stepName, const QString& partName, const std::function<void()>& body);

}  // namespace version
