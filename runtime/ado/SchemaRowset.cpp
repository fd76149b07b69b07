/*
 * Builds an open recordset that describes table columns, one row for each column that passes the
 * table and column restrictions. The entry point reads the two restrictions, makes an empty rowset
 * with its fixed fields, then walks the catalog's tables in sorted order and adds a row per match.
 * The fields must be appended before the rowset is opened, and rows are added only after that.
 */
#include "runtime/ado/SchemaRowset.h"

#include <algorithm>

#include "runtime/ado/Recordset.h"
#include "runtime/jet/Catalog.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Names.h"
#include "runtime/vb/Convert.h"

using namespace Qt::StringLiterals;

namespace ado {

namespace {

// Restriction i of the array, "" when there is none.
QString restriction(const vb::Variant& restrictions, int i) {
    if (!restrictions.isArray()) return {};
    // Positions count from the array's own lower bound, and a short array leaves the rest
    // unrestricted: with bounds 0 to 2, asking for position 3 gives "" and so every column.
    const vb::Array& a = restrictions.asArray();
    if (!a.isDimensioned() || i > a.ubound() - a.lbound()) return {};
    const vb::Variant& v = a(a.lbound() + i);
    return v.isEmpty() || v.isNull() || v.isMissing() ? QString() : vb::CStr(v);
}

// An empty wanted name matches everything, so a restriction of "" acts as one left out.
bool matches(const QString& wanted, const QString& name) {
    return wanted.isEmpty() || jet::sameName(wanted, name);
}

std::shared_ptr<Recordset> emptyRowset() {
    auto rs = std::make_shared<Recordset>();
    Fields& f = rs->fields();
    for (const char16_t* name : {u"TABLE_CATALOG", u"TABLE_SCHEMA", u"TABLE_NAME", u"COLUMN_NAME"}) {
        f.append(QString::fromUtf16(name), adVarWChar, 128);
    }
    f.append(u"ORDINAL_POSITION"_s, adInteger);
    f.append(u"COLUMN_HASDEFAULT"_s, adBoolean);
    f.append(u"COLUMN_DEFAULT"_s, adLongVarWChar, 536870910);
    f.append(u"COLUMN_FLAGS"_s, adInteger);
    f.append(u"IS_NULLABLE"_s, adBoolean);
    f.append(u"DATA_TYPE"_s, adSmallInt);
    f.append(u"CHARACTER_MAXIMUM_LENGTH"_s, adInteger);
    f.append(u"NUMERIC_PRECISION"_s, adSmallInt);
    f.append(u"NUMERIC_SCALE"_s, adSmallInt);
    f.append(u"DESCRIPTION"_s, adVarWChar, 255);
    rs->open();
    return rs;
}

void addColumn(Recordset& rs, const QString& table, const jet::ColumnDef& column, int ordinal) {
    const int32_t type = column.type.adoType();
    rs.addNew();
    rs.setValue(u"TABLE_NAME"_s, table);
    rs.setValue(u"COLUMN_NAME"_s, column.name);
    rs.setValue(u"ORDINAL_POSITION"_s, ordinal);
    rs.setValue(u"COLUMN_HASDEFAULT"_s, !column.defaultValue.isEmpty());
    if (!column.defaultValue.isEmpty()) rs.setValue(u"COLUMN_DEFAULT"_s, column.defaultValue);
    // These three bits go to every column, required or not; only adFldIsNullable follows the
    // column's required setting, in step with IS_NULLABLE below.
    int32_t flags = adFldUpdatable | adFldUnknownUpdatable | adFldMayBeNull;
    if (!column.required) flags |= adFldIsNullable;
    if (fixedSizeOf(type) > 0) flags |= adFldFixed;
    if (type == adLongVarWChar || type == adLongVarBinary) flags |= adFldLong;
    rs.setValue(u"COLUMN_FLAGS"_s, flags);
    rs.setValue(u"IS_NULLABLE"_s, !column.required);
    rs.setValue(u"DATA_TYPE"_s, type);
    if (column.type.isText()) rs.setValue(u"CHARACTER_MAXIMUM_LENGTH"_s, column.type.definedSize());
    if (column.type.base() == jet::JetType::Base::Decimal) {
        rs.setValue(u"NUMERIC_PRECISION"_s, column.type.size());
        rs.setValue(u"NUMERIC_SCALE"_s, column.type.scale());
    }
    rs.update();
}

}  // namespace

std::shared_ptr<Recordset> schemaColumns(jet::Database& db, const vb::Variant& restrictions) {
    const QString wantedTable = restriction(restrictions, 2);
    const QString wantedColumn = restriction(restrictions, 3);
    std::shared_ptr<Recordset> rs = emptyRowset();
    jet::Catalog catalog(db);
    QStringList tables = catalog.tableNames(true);
    // QString's own order goes by character code, so "B" (66) comes before "a" (97).
    std::sort(tables.begin(), tables.end());
    for (const QString& name : tables) {
        if (!matches(wantedTable, name)) continue;
        const jet::TableDef table = catalog.table(name);
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            // The ordinal is the column's place in its table, not among the matches: a third
            // column listed alone still gets 3.
            if (matches(wantedColumn, table.columns[i].name))
                addColumn(*rs, table.name, table.columns[i], int(i) + 1);
        }
    }
    if (rs->recordCount() > 0) rs->moveFirst();
    return rs;
}

}  // namespace ado
