#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/jet/JetType.h"

namespace jet {

// A column as Jet describes it.
struct ColumnDef {
    QString name;
    JetType type;
    bool required = false;        // NOT NULL
    bool allowZeroLength = true;  // text only: false forbids ''
    QString defaultValue{};       // a SQLite literal ("0", "'abc'", "-1"); "" = no default

    bool operator==(const ColumnDef&) const = default;
};

// An index with its Jet name (unique within its table only).
struct IndexDef {
    QString name;
    QStringList columns;
    bool primaryKey = false;
    bool unique = false;  // always true for a primary key

    bool operator==(const IndexDef&) const = default;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;  // in the table's column order
    QList<IndexDef> indexes;
    // Another tool put a trigger on the table (the dialect makes none): a write may do more than it says.
    bool hasTriggers = false;

    const ColumnDef* column(const QString& name) const;
    const IndexDef* index(const QString& name) const;
};

// One Jet DDL statement, parsed.
struct SchemaChange {
    enum class Op { CreateTable, AddColumns, AlterColumn, DropColumn, DropTable, CreateIndex, DropIndex };
    Op op = Op::CreateTable;
    TableDef
        table;  // CreateTable: the whole table; otherwise its name (AddColumns, AlterColumn: the columns)
    IndexDef index;  // CreateIndex
    QString name;    // DropColumn: the column; DropIndex: the index
};

}  // namespace jet
