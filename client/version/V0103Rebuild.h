#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "client/version/StepWork.h"

namespace version {

// One table that step 1.03 brings from its 1.02 layout to the current one. The 1.02 table is set
// aside as V0102T_… and stays in the file; the new table is made from it.
struct V0103Member {
    QString table;
    // The new table's columns in their order. A name that starts with '+' is a text column of 255
    // characters added by the rebuild; the others carry over from the copy with their definition
    // and values.
    QStringList columns;
    // Run after the rows were copied: the statements that take the added columns' values from the copy.
    QStringList carryStatements;
    // The new table's primary key "ID" on the column ID (departments and groups).
    bool keyOnId = false;
};

// The eleven members in the order step 1.03 rebuilds them.
const QList<V0103Member>& v0103Members();

// Rebuilds the member's table inside the step's transaction: sets the table aside as V0102T_… (when
// the copy is already there, from an earlier run, the table is dropped and made again from it),
// makes the new table, copies the carried columns' rows, makes again the copy's indexes over carried
// columns and the key, and runs the carry statements. Raises vb::Error.
void rebuildFromV0102(StepWork& work, const V0103Member& member);

}  // namespace version
