#include "runtime/ado/SqlRows.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "runtime/ado/Connection.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/ReadSteps.h"
#include "runtime/ado/SqlTable.h"
#include "runtime/ado/ValueCoercion.h"
#include "runtime/jet/Catalog.h"
#include "runtime/jet/Crosstab.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/LiteralParameters.h"
#include "runtime/jet/Names.h"
#include "runtime/jet/Translator.h"

using namespace Qt::StringLiterals;

namespace ado {

namespace {

struct Column {
    FieldDef def;
    QString table;
    QString origin;
    bool computed = false;
};

int32_t attributesOf(int32_t type, bool nullable) {
    int32_t a = adFldMayBeNull;
    if (nullable) a |= adFldIsNullable;
    if (fixedSizeOf(type) > 0) a |= adFldFixed;
    if (type == adLongVarWChar || type == adLongVarBinary) a |= adFldLong;
    return a;
}

void setType(FieldDef& def, const jet::JetType& type) {
    def.type = type.adoType();
    def.definedSize = type.definedSize();
    if (type.base() == jet::JetType::Base::Decimal) {
        def.precision = uint8_t(type.size());
        def.numericScale = uint8_t(type.scale());
    }
}

// The type a computed column's values share: text when any is text, a date when any is a date,
// otherwise the widest number. Fed one value at a time, so rows need not be kept to learn it.
class ValuesType {
public:
    void add(const vb::Variant& v) {
        switch (v.type()) {
            case vb::VarType::String:
                text_ = true;
                break;
            case vb::VarType::Date:
                date_ = true;
                break;
            case vb::VarType::Boolean:
                rank_ = std::max(rank_, 0);
                break;
            case vb::VarType::Byte:
                rank_ = std::max(rank_, 1);
                break;
            case vb::VarType::Integer:
                rank_ = std::max(rank_, 2);
                break;
            case vb::VarType::Long:
                rank_ = std::max(rank_, 3);
                break;
            case vb::VarType::Currency:
                rank_ = std::max(rank_, 4);
                break;
            case vb::VarType::Single:
                rank_ = std::max(rank_, 5);
                break;
            case vb::VarType::Double:
                rank_ = std::max(rank_, 6);
                break;
            default:
                break;
        }
    }

    // Whether any value was other than Null or Empty.
    bool told() const { return text_ || date_ || rank_ >= 0; }

    jet::JetType type() const {
        using B = jet::JetType::Base;
        if (text_ || rank_ < 0) return jet::JetType(B::Text, 255);
        if (date_) return jet::JetType(B::DateTime);
        static constexpr B kBases[] = {B::YesNo,    B::Byte,   B::Integer, B::Long,
                                       B::Currency, B::Single, B::Double};
        return jet::JetType(kBases[rank_]);
    }

private:
    int rank_ = -1;  // 0 Boolean, 1 Byte, 2 Integer, 3 Long, 4 Currency, 5 Single, 6 Double
    bool text_ = false;
    bool date_ = false;
};

ValuesType typeOfValues(const std::vector<std::vector<vb::Variant>>& rows, size_t column) {
    ValuesType type;
    for (const auto& row : rows) type.add(row[column]);
    return type;
}

// A statement of the items over the statement's FROM clause that reads no row, for the types of its
// columns; none when it cannot be prepared: such a statement keeps the types its values give.
std::optional<jet::Query> probeColumns(jet::Database& db, const QStringList& items,
                                       const QString& fromClause) {
    try {
        return db.queryTranslated(u"SELECT "_s + items.join(u", "_s) +
                                  (fromClause.isEmpty() ? QString() : u' ' + fromClause) + u" LIMIT 0"_s);
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

// The types the statement gives its computed columns: a type the expression is known to have, or,
// for Sum/Min/Max/First/Last of a column, that column's type when it is not a whole number (a sum
// of whole numbers may outgrow it).
std::vector<std::optional<jet::JetType>> statementTypes(jet::Database& db, const jet::SelectShape& shape,
                                                        int columns) {
    std::vector<std::optional<jet::JetType>> types(static_cast<size_t>(columns));
    if (shape.probeItems.size() != columns) return types;
    const std::optional<jet::Query> probe = probeColumns(db, shape.probeItems, shape.fromClause);
    for (int i = 0; i < columns; ++i) {
        if (!shape.typeHints.at(i).isEmpty()) {
            types[size_t(i)] = jet::JetType::fromDeclared(shape.typeHints.at(i), false);
        } else if (probe && probe->columnType(i)) {
            const jet::JetType t = *probe->columnType(i);
            using B = jet::JetType::Base;
            if (t.base() != B::Long && t.base() != B::Integer && t.base() != B::Byte && !t.isCounter()) {
                types[size_t(i)] = t;
            }
        }
    }
    return types;
}

// The types the statement's result columns have when their values tell none, by result column (a
// star stands for the columns it names, so the probe's columns are the statement's); none where
// nothing tells one.
std::vector<std::optional<jet::JetType>> typesWithoutValues(jet::Database& db, const jet::SelectShape& shape,
                                                            int columns) {
    std::vector<std::optional<jet::JetType>> types(static_cast<size_t>(columns));
    const std::optional<jet::Query> probe = probeColumns(db, shape.typeItemsWithoutValues, shape.fromClause);
    if (!probe || probe->columnCount() != columns) return types;
    for (int i = 0; i < columns; ++i) types[size_t(i)] = probe->columnType(i);
    return types;
}

// shape: the statement's, as translated without its literal values (the same for all of them).
void typeComputedColumns(std::vector<Column>& columns, std::vector<std::vector<vb::Variant>>& rows,
                         jet::Database& db, const jet::SelectShape& shape) {
    if (std::none_of(columns.begin(), columns.end(), [](const Column& c) { return c.computed; })) return;
    const auto known = statementTypes(db, shape, int(columns.size()));
    std::optional<std::vector<std::optional<jet::JetType>>> withoutValues;  // probed when first needed
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].computed) continue;
        const ValuesType values = typeOfValues(rows, i);
        jet::JetType type = values.type();
        if (known[i]) {
            type = *known[i];
        } else if (!values.told()) {
            if (!withoutValues) withoutValues = typesWithoutValues(db, shape, int(columns.size()));
            if (const std::optional<jet::JetType>& told = (*withoutValues)[i]) type = *told;
        }
        setType(columns[i].def, type);
        columns[i].def.attributes = attributesOf(columns[i].def.type, true);
        for (auto& row : rows) {
            try {
                row[i] = coerceToField(columns[i].def, row[i]);
            } catch (const vb::Error&) {
                // a value that does not fit the common type stays as it was read
            }
        }
    }
}

// The only table the columns read, "" when they read none or several.
QString singleTable(const std::vector<Column>& columns) {
    QString table;
    for (const Column& c : columns) {
        if (c.table.isEmpty()) continue;
        if (table.isEmpty()) {
            table = c.table;
        } else if (c.table != table && c.table.compare(table, Qt::CaseInsensitive) != 0) {
            return {};
        }
    }
    return table;
}

// Marks the columns of the table as written back and returns the fields of its primary key (empty
// when the recordset does not hold all of them).
std::vector<int> bindToTable(std::vector<Column>& columns, jet::Database& db, const QString& table) {
    const jet::TableDef def = jet::Catalog(db).table(table);
    for (Column& c : columns) {
        if (!jet::sameName(c.table, table)) continue;
        const jet::ColumnDef* column = def.column(c.origin);
        c.def.baseColumn = c.origin;
        c.def.attributes =
            attributesOf(c.def.type, !(column && column->required)) | adFldUpdatable | adFldUnknownUpdatable;
    }
    std::vector<int> keyFields;
    for (const jet::IndexDef& index : def.indexes) {
        if (!index.primaryKey) continue;
        for (const QString& keyColumn : index.columns) {
            for (size_t i = 0; i < columns.size(); ++i) {
                if (jet::sameName(columns[i].def.baseColumn, keyColumn)) {
                    keyFields.push_back(int(i));
                    break;
                }
            }
        }
        if (keyFields.size() != size_t(index.columns.size())) keyFields.clear();
    }
    return keyFields;
}

// The columns the statement gives, computed ones still untyped.
std::vector<Column> columnsOf(const jet::Query& query) {
    const int count = query.columnCount();
    if (count == 0) err::raise(err::kObjectClosed);  // an action statement: it ran, but gives no rows

    std::vector<Column> columns(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Column& c = columns[size_t(i)];
        c.def.name = query.columnName(i);
        c.table = query.tableName(i);
        c.origin = query.originName(i);
        const std::optional<jet::JetType> type = query.columnType(i);
        c.computed = !type;
        if (type) setType(c.def, *type);
        c.def.attributes = attributesOf(c.def.type, true);
    }
    return columns;
}

std::vector<Column> readColumnsAndRows(jet::Database& db, const QString& jetSql,
                                       std::vector<std::vector<vb::Variant>>& rows,
                                       std::optional<jet::DataStamp>* stampRead = nullptr,
                                       const RowFilter* filter = nullptr);

// A crosstab from its two grouped statements: the SELECT list's columns as the headings statement
// types them, then one column per pivot heading typed as the cells statement types its aggregate.
// Nothing of it is bound to a table.
std::vector<Column> readCrosstab(jet::Database& db, const jet::CrosstabStatements& statements,
                                 std::vector<std::vector<vb::Variant>>& rows) {
    std::vector<std::vector<vb::Variant>> headingRows, cellRows;
    std::vector<Column> columns = readColumnsAndRows(db, statements.headings, headingRows);
    const std::vector<Column> cells = readColumnsAndRows(db, statements.cells, cellRows);
    jet::CrosstabRows merged = jet::mergeCrosstab(statements, std::move(headingRows), cellRows);
    columns.resize(size_t(statements.selected));
    Column pivot = cells[size_t(statements.keys) + 1];
    pivot.table.clear();
    pivot.origin.clear();
    pivot.def.attributes = attributesOf(pivot.def.type, true);
    for (const QString& heading : merged.headings) {
        pivot.def.name = heading;
        columns.push_back(pivot);
    }
    for (Column& c : columns) {
        c.table.clear();
        c.origin.clear();
    }
    rows = std::move(merged.rows);
    return columns;
}

// The typed columns of statements whose rows were read in full, kept while the file reads the same
// (jet::DataStamp): the same rows give the same types, and reading them again would succeed again,
// so a description asked for after a load of the same statement need not read its rows once more.
// Only descriptions read without a transaction of the connection's own are kept.
class KeptColumns {
public:
    std::optional<std::vector<Column>> find(const QString& jetSql, const jet::DataStamp& stamp) const {
        for (const Entry& e : kept_) {
            if (e.stamp == stamp && e.sql == jetSql) return e.columns;
        }
        return std::nullopt;
    }

    // The last few statements read: a description follows the load of its statement closely.
    void keep(const QString& jetSql, const jet::DataStamp& stamp, const std::vector<Column>& columns) {
        constexpr size_t kKept = 8;
        std::erase_if(kept_, [&](const Entry& e) { return e.sql == jetSql || !(e.stamp == stamp); });
        if (kept_.size() >= kKept) kept_.pop_back();
        kept_.push_front({jetSql, stamp, columns});
    }

private:
    struct Entry {
        QString sql;
        jet::DataStamp stamp;
        std::vector<Column> columns;
    };
    std::deque<Entry> kept_;  // the latest first
};

KeptColumns& keptColumns() {
    static KeptColumns kept;
    return kept;
}

// The columns and rows a description read, handed to the next read of rows: a screen describes its
// statement and then loads it, and while the file reads the same (jet::DataStamp) the load would read
// the same rows again. One statement is held at a time, and only until the next read of rows, which
// takes them whatever statement it reads.
class KeptRows {
public:
    void keep(const QString& jetSql, const jet::DataStamp& stamp, const std::vector<Column>& columns,
              std::vector<std::vector<vb::Variant>>&& rows) {
        kept_ = Entry{jetSql, stamp, columns, std::move(rows)};
    }

    // The kept columns, with their rows moved into rows, when they are the statement's as the file
    // reads now; the kept rows are dropped either way.
    std::optional<std::vector<Column>> take(const QString& jetSql, const std::optional<jet::DataStamp>& stamp,
                                            std::vector<std::vector<vb::Variant>>& rows) {
        std::optional<Entry> entry = std::exchange(kept_, std::nullopt);
        if (!entry || !stamp || !(entry->stamp == *stamp) || entry->sql != jetSql) return std::nullopt;
        rows = std::move(entry->rows);
        return std::move(entry->columns);
    }

private:
    struct Entry {
        QString sql;
        jet::DataStamp stamp;
        std::vector<Column> columns;
        std::vector<std::vector<vb::Variant>> rows;
    };
    std::optional<Entry> kept_;
};

KeptRows& keptRows() {
    static KeptRows kept;
    return kept;
}

// The indexes of the filter's columns; a name no column has raises 3265.
std::vector<int> filteredColumns(const std::vector<Column>& columns, const RowFilter& filter) {
    std::vector<int> indexes;
    for (const QString& name : filter.columns) {
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const Column& c) {
            return c.def.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == columns.end()) err::raise(err::kItemNotFound);
        indexes.push_back(int(found - columns.begin()));
    }
    return indexes;
}

bool holdsWholeNumbers(const Column& column) {
    if (column.computed) return false;
    switch (column.def.type) {
        case adTinyInt:
        case adUnsignedTinyInt:
        case adSmallInt:
        case adInteger:
        case adBigInt:
            return true;
        default:
            return false;
    }
}

// Whether the rows of the statement the filter can keep may be asked of the file: the filter names
// the whole numbers its one column must hold and that column reads a whole-number table column.
bool narrowable(const std::vector<Column>& columns, const std::vector<int>& tested, const RowFilter& filter) {
    return filter.wholeNumbers && tested.size() == 1 && holdsWholeNumbers(columns[size_t(tested[0])]);
}

// The rows of the statement whose column holds one of the numbers, asked of the file; none when the
// narrowing would not read the statement's own columns.
std::optional<jet::Query> narrowedQuery(jet::Database& db, const jet::ParameterizedTranslation& translated,
                                        const QStringList& names, const QString& column,
                                        const std::vector<int64_t>& numbers) {
    jet::Query narrowed = db.queryWhereIn(translated, column, numbers);
    if (narrowed.columnCount() != names.size()) return std::nullopt;
    for (int c = 0; c < names.size(); ++c)
        if (narrowed.columnName(c) != names[c]) return std::nullopt;
    return narrowed;
}

// How many numbers one slice of a stepped narrowed read asks for: a slice of a month's journal
// lines is read in some tens of milliseconds.
constexpr size_t kNumbersPerSlice = 1024;

// Reads (by readAll) the rows of the statement whose column holds one of the numbers: in slices
// with the open command's steps between them (ReadSteps), else in one.
void readNarrowed(jet::Database& db, const jet::ParameterizedTranslation& translated,
                  const QStringList& names, int column, const std::vector<int64_t>& numbers,
                  std::vector<std::vector<vb::Variant>>& rows,
                  const std::function<void(jet::Query&)>& readAll) {
    const size_t perSlice = ReadSteps::open() ? kNumbersPerSlice : numbers.size();
    size_t from = 0;
    do {
        if (from > 0) ReadSteps::step(double(from) / double(numbers.size()));
        const size_t to = std::min(from + perSlice, numbers.size());
        const std::vector<int64_t> slice(numbers.begin() + std::ptrdiff_t(from),
                                         numbers.begin() + std::ptrdiff_t(to));
        std::optional<jet::Query> narrowed = narrowedQuery(db, translated, names, names[column], slice);
        if (!narrowed) {
            // The narrowing would not read the statement's own columns: the whole is read at once.
            rows.clear();
            jet::Query whole = db.query(translated);
            return readAll(whole);
        }
        readAll(*narrowed);
        from = to;
    } while (from < numbers.size());
    if (perSlice < numbers.size()) ReadSteps::step(1);
}

void dropFiltered(const std::vector<Column>& columns, std::vector<std::vector<vb::Variant>>& rows,
                  const RowFilter& filter) {
    const std::vector<int> tested = filteredColumns(columns, filter);
    std::erase_if(rows, [&](const std::vector<vb::Variant>& row) { return !filter.keeps(row, tested); });
}

// The columns of the statement and all its rows (those the filter keeps, when there is one), every
// computed column typed; stampRead (when given) receives the file's stamp taken before the rows were
// read.
std::vector<Column> readColumnsAndRows(jet::Database& db, const QString& jetSql,
                                       std::vector<std::vector<vb::Variant>>& rows,
                                       std::optional<jet::DataStamp>* stampRead, const RowFilter* filter) {
    const auto crosstab = jet::readCrosstab(jetSql);
    if (stampRead) *stampRead = db.dataStamp();
    if (crosstab) {
        std::vector<Column> columns = readCrosstab(db, *crosstab, rows);
        if (filter) dropFiltered(columns, rows, *filter);
        return columns;
    }
    const std::optional<jet::DataStamp> stamp = stampRead ? *stampRead : db.dataStamp();
    if (std::optional<std::vector<Column>> kept = keptRows().take(jetSql, stamp, rows)) {
        if (filter) dropFiltered(*kept, rows, *filter);
        return std::move(*kept);
    }
    // Translated once for the rows and the types of computed columns. The shape is held as a copy
    // (its lists are shared, not copied): the translations kept may move while the rows are read.
    const jet::ParameterizedTranslation translated = jet::translateWithoutLiterals(jetSql);
    const jet::SelectShape shape = translated.translation->shape;
    jet::Query query = db.query(translated);
    std::vector<Column> columns = columnsOf(query);
    const std::vector<int> tested = filter ? filteredColumns(columns, *filter) : std::vector<int>();
    const bool testWhileReading = filter && std::none_of(tested.begin(), tested.end(),
                                                         [&](int c) { return columns[size_t(c)].computed; });
    // A row the filter drops has only its tested columns read.
    std::vector<vb::Variant> probe(testWhileReading ? columns.size() : 0);
    const auto readAll = [&](jet::Query& q) {
        while (q.next()) {
            if (testWhileReading) {
                for (const int c : tested) probe[size_t(c)] = q.value(c);
                if (!filter->keeps(probe, tested)) continue;
            }
            q.readRow(rows.emplace_back(columns.size()));
        }
    };
    if (!filter || !narrowable(columns, tested, *filter)) {
        readAll(query);
    } else {
        QStringList names;
        for (int c = 0; c < query.columnCount(); ++c) names << query.columnName(c);
        // Nothing of the read stays open on the file between two slices.
        query = jet::Query();
        readNarrowed(db, translated, names, tested[0], *filter->wholeNumbers, rows, readAll);
    }
    typeComputedColumns(columns, rows, db, shape);
    if (filter && !testWhileReading) dropFiltered(columns, rows, *filter);
    // The columns of a filtered read are typed by the rows kept only: not the statement's own.
    if (stamp && !filter) keptColumns().keep(jetSql, *stamp, columns);
    return columns;
}

// The columns of the statement, every computed column typed. Unless they are kept from a read of the
// same rows, every row is read, so a stored value its column cannot hold is reported here as when
// the rows are loaded; the rows read are kept for the load that follows (KeptRows).
std::vector<Column> readColumnsOnly(jet::Database& db, const QString& jetSql) {
    if (const auto crosstab = jet::readCrosstab(jetSql)) {
        std::vector<std::vector<vb::Variant>> rows;
        return readCrosstab(db, *crosstab, rows);
    }
    const std::optional<jet::DataStamp> stamp = db.dataStamp();
    if (stamp) {
        if (std::optional<std::vector<Column>> kept = keptColumns().find(jetSql, *stamp))
            return std::move(*kept);
    }
    std::vector<std::vector<vb::Variant>> rows;
    std::vector<Column> columns = readColumnsAndRows(db, jetSql, rows);
    if (stamp) keptRows().keep(jetSql, *stamp, columns, std::move(rows));
    return columns;
}

}  // namespace

SqlValues readSqlValues(jet::Database& db, const QString& jetSql) {
    SqlValues values;
    for (Column& c : readColumnsAndRows(db, jetSql, values.rows, &values.stamp))
        values.fields.push_back(std::move(c.def));
    return values;
}

std::vector<FieldDef> readSqlFields(const std::shared_ptr<Connection>& connection, const QString& jetSql) {
    jet::Database& db = connection->database();
    std::vector<Column> columns = readColumnsOnly(db, jetSql);
    if (const QString table = singleTable(columns); !table.isEmpty()) bindToTable(columns, db, table);
    std::vector<FieldDef> fields;
    for (Column& c : columns) fields.push_back(std::move(c.def));
    return fields;
}

namespace {

std::shared_ptr<RowStore> storeOfRows(const std::shared_ptr<Connection>& connection, const QString& jetSql,
                                      const RowFilter* filter) {
    jet::Database& db = connection->database();
    std::vector<std::vector<vb::Variant>> rows;
    std::vector<Column> columns = readColumnsAndRows(db, jetSql, rows, nullptr, filter);

    const QString table = singleTable(columns);
    std::vector<int> keyFields;
    if (!table.isEmpty()) keyFields = bindToTable(columns, db, table);

    auto store = std::make_shared<RowStore>();
    for (Column& c : columns) store->editFields().push_back(std::move(c.def));
    // Only rows written through to their table need the values they were read with.
    for (auto& values : rows) {
        const std::shared_ptr<Row> row = store->append(std::move(values));
        if (!table.isEmpty()) SqlTable::remember(*row);
    }
    if (!table.isEmpty())
        store->setSource(std::make_shared<SqlTable>(connection, table, std::move(keyFields)));
    return store;
}

}  // namespace

std::shared_ptr<RowStore> readSqlRows(const std::shared_ptr<Connection>& connection, const QString& jetSql) {
    return storeOfRows(connection, jetSql, nullptr);
}

std::shared_ptr<RowStore> readSqlRows(const std::shared_ptr<Connection>& connection, const QString& jetSql,
                                      const RowFilter& filter) {
    return storeOfRows(connection, jetSql, &filter);
}

}  // namespace ado
