#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>

#include "Server/KeptLayouts.h"
#include "Server/ServerSaveContext.h"
#include "Server/ServerSql.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/jet/Catalog.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/LiteralParameters.h"
#include "runtime/jet/SqliteValue.h"
#include "runtime/jet/Translator.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

namespace {

const QString kSaveName = QStringLiteral("IServer_sfDatasetSave ");
// The header's column whose mark a save releases.
const QString kEditMark = QStringLiteral("編集中");

vb::Variant listOf(const std::vector<vb::Variant>& items) {
    vb::Array a({{0, int32_t(items.size()) - 1}});
    for (size_t i = 0; i < items.size(); ++i) a(int32_t(i)) = items[i];
    return vb::Variant(std::move(a));
}

// A header's values read by row (Kind, Marker, Name, Value) and field. A header as the proxy sends
// it has every row and numbers its fields from 0: it lies row by row, so it is read in place; any
// other is read value by value, with the errors that raises.
class HeaderValues {
public:
    explicit HeaderValues(const vb::Array& header) : header_(header) {
        if (header.dims() != 2 || header.lbound(1) > dataset::Kind ||
            header.ubound(1) < dataset::kHeaderLastRow || header.lbound(2) != 0 || header.ubound(2) < 0)
            return;
        stride_ = header.ubound(2) + 1;
        kinds_ = &header(dataset::Kind, 0);
    }
    // The value of the row at the field, which the header has.
    const vb::Variant& operator()(int32_t row, int32_t field) const {
        return kinds_ ? kinds_[(row - dataset::Kind) * stride_ + field] : header_(row, field);
    }

private:
    const vb::Array& header_;
    const vb::Variant* kinds_ = nullptr;
    int32_t stride_ = 0;
};

}  // namespace

// The header columns written and the header field each takes: every column takes each field of its
// name, in the table's order, an auto-number field only when the save numbers it. With the fields'
// markers, the header's keys and the statement texts of an update. It follows from the table, its
// columns, the fields' names, kind codes and markers and the numbering alone.
struct HeaderLayout {
    // A key field of the header: its key (marker Key) or its second key (Key2).
    struct Key {
        int32_t field;
        bool first;  // the header's key
        QString name;
        vb::Variant kindCode;
        // The kind code read at the first update that needs it: a code that is no number fails there.
        mutable std::optional<int16_t> kind;

        int16_t kindRead() const {
            if (!kind) kind = vb::CInt(kindCode);
            return *kind;
        }
    };

    // What the layout follows from.
    QString table;
    QStringList columns;
    std::vector<QString> fieldNames;
    std::vector<vb::Variant> fieldKinds;
    std::vector<QString> fieldMarkers;  // as text
    bool myAutoNumber;
    // The layout: the field of each column written, the lists of their names and kind codes (also
    // read as numbers), and the names the UPDATE sets.
    std::vector<int32_t> fields;
    vb::Variant names, kinds;
    std::vector<int16_t> writtenKinds;
    std::vector<QString> setNames;
    bool setNamesDistinct = true;
    // Whether the table has the edit mark's column, whether the names set it (and at which places),
    // and whether an update adds it to the columns it sets.
    bool marked = false;
    std::vector<uint8_t> isMarkPlace;
    bool markListed = false;
    bool addsMark = false;
    // The keys in the order of the fields, whether there is a key (marker Key), and the condition
    // " WHERE a = ? and b = ?" over them.
    std::vector<Key> keys;
    bool hasKey = false;
    QString where;
    // The UPDATE of every column set (the edit mark released with them), and the columns a changed
    // columns' write compares with the SELECT of them: the names set, with the edit mark when the
    // update adds it.
    SaveSql update;
    std::vector<QString> comparedNames;
    SaveSql comparedSelect;
    // The INSERT over the names, written at the first insert with this layout (a header without a
    // column to insert fails there, not in a save that updates).
    mutable std::optional<SaveSql> insert;

    HeaderLayout(const QString& tableName, QStringList tableColumns, const vb::Array& header, bool myAuto)
        : table(tableName), columns(std::move(tableColumns)), myAutoNumber(myAuto) {
        const int32_t fieldCount = header.ubound(2) + 1;
        fieldNames.reserve(size_t(fieldCount));
        fieldKinds.reserve(size_t(fieldCount));
        for (int32_t f = 0; f < fieldCount; ++f) {
            fieldNames.push_back(vb::CStr(header(dataset::Name, f)));
            fieldKinds.push_back(header(dataset::Kind, f));
        }
        std::vector<vb::Variant> nameList, kindList;
        for (const QString& column : columns) {
            for (size_t f = 0; f < fieldNames.size(); ++f) {
                if (fieldNames[f] != column) continue;
                const int16_t kind = vb::CInt(fieldKinds[f]);
                if (kind != dataset::AutoNumber || myAutoNumber) {
                    nameList.emplace_back(column);
                    kindList.emplace_back(kind);
                    fields.push_back(int32_t(f));
                    writtenKinds.push_back(kind);
                    setNames.push_back(column);
                }
            }
        }
        names = listOf(nameList);
        kinds = listOf(kindList);
        for (size_t i = 0; i < setNames.size(); ++i)
            setNamesDistinct = setNamesDistinct && std::find(setNames.begin() + qsizetype(i) + 1,
                                                             setNames.end(), setNames[i]) == setNames.end();
        marked = columns.contains(kEditMark);
        for (const QString& name : setNames) isMarkPlace.push_back(name == kEditMark);
        markListed = std::find(isMarkPlace.begin(), isMarkPlace.end(), 1) != isMarkPlace.end();
        addsMark = marked && !markListed;
        fieldMarkers.reserve(size_t(fieldCount));
        for (int32_t f = 0; f < fieldCount; ++f) {
            fieldMarkers.push_back(vb::CStr(header(dataset::Marker, f)));
            const QString& marker = fieldMarkers.back();
            if (marker != dataset::kKey && marker != dataset::kKey2) continue;
            keys.push_back({f, marker == dataset::kKey, fieldNames[size_t(f)], fieldKinds[size_t(f)], {}});
            hasKey = hasKey || keys.back().first;
            where += where.isEmpty() ? u" WHERE " : u" and ";
            where += fieldNames[size_t(f)];
            where += u" = ?";
        }
        writeUpdates();
    }

    // Whether the header's fields (read in place) are those the layout follows from.
    bool follows(const QString& tableName, const QStringList& tableColumns, const vb::Array& header,
                 bool myAuto) const {
        const int32_t fieldCount = header.ubound(2) + 1;
        if (table != tableName || myAutoNumber != myAuto || !sameColumns(columns, tableColumns) ||
            fieldCount != int32_t(fieldNames.size()))
            return false;
        const HeaderValues values(header);
        for (int32_t f = 0; f < fieldCount; ++f) {
            if (!sameText(values(dataset::Name, f), fieldNames[size_t(f)]) ||
                !sameKindCode(values(dataset::Kind, f), fieldKinds[size_t(f)]))
                return false;
        }
        // The markers last: a marker that has no text (Null) fails as the save would fail on it.
        for (int32_t f = 0; f < fieldCount; ++f) {
            if (!sameText(values(dataset::Marker, f), fieldMarkers[size_t(f)])) return false;
        }
        return true;
    }

private:
    void writeUpdates() {
        QString setList = serverSetList(table, names, kinds, myAutoNumber);
        if (addsMark)
            setList += (setList.isEmpty() ? QString() : QStringLiteral(", ")) + markColumn() + " = 2";
        update = SaveSql("UPDATE " + table + " SET " + setList + where);
        comparedNames = setNames;
        QString comparedColumns = columnList(table, setNames);
        if (addsMark) {
            comparedNames.push_back(kEditMark);
            comparedColumns += (comparedColumns.isEmpty() ? QString() : QStringLiteral(", ")) + markColumn();
        }
        comparedSelect = SaveSql("SELECT " + comparedColumns + " From " + table + where);
    }
    QString markColumn() const { return table + u'.' + kEditMark; }
};

namespace {

// The layouts worked out for the headers saved.
class HeaderLayouts {
public:
    const HeaderLayout& find(const QString& table, QStringList columns, const vb::Array& header,
                             bool myAutoNumber) {
        return kept_.find(
            [&](const HeaderLayout& layout) { return layout.follows(table, columns, header, myAutoNumber); },
            table, std::move(columns), header, myAutoNumber);
    }

private:
    KeptLayouts<HeaderLayout> kept_;
};

HeaderLayouts& headerLayouts() {
    static HeaderLayouts layouts;
    return layouts;
}

}  // namespace

// The next 順番 of the table (its largest + 1); Empty when it has no rows or the number cannot be read.
vb::Variant CServer::nextOrder(const SaveContext& ctx) {
    return vb::trapValue(vb::Variant(), [&] {
        auto rs = std::make_shared<ado::Recordset>();
        rs->open("SELECT TOP 1 " + ctx.table + ".順番 From " + ctx.table + " ORDER BY " + ctx.table +
                     ".順番 DESC;",
                 ctx.cn, ado::adOpenKeyset);
        if (rs->eof()) return vb::Variant();
        return vb::Variant(vb::CLng(vb::CDbl(rs->value(QStringLiteral("順番")))) + 1);
    });
}

namespace {

// The names of a table's columns, listed from a description of the table.
// Holding the description's columns keeps them as they are (shared, never written): while the file
// keeps the description it hands these very columns again, and the names listed from them are given
// again (the same list) instead of being listed anew.
struct ColumnNames {
    QList<jet::ColumnDef> columns;
    QStringList names;

    explicit ColumnNames(const QList<jet::ColumnDef>& read) : columns(read) {
        for (const jet::ColumnDef& column : read) names << column.name;
    }
    bool listedFrom(const QList<jet::ColumnDef>& read) const {
        return columns.size() == read.size() && columns.constData() == read.constData();
    }
};

const ColumnNames& columnNamesOf(const QList<jet::ColumnDef>& columns) {
    static KeptLayouts<ColumnNames> kept;
    return kept.find([&](const ColumnNames& names) { return names.listedFrom(columns); }, columns);
}

}  // namespace

QStringList serverColumnNames(ado::Connection& cn, const QString& table, bool* hasTriggers) {
    QStringList columns;
    if (hasTriggers) *hasTriggers = true;
    // The file's kept description of the table answers without reading the schema while it is
    // unchanged; a name that matches the file's only with another letter width is looked up in the
    // schema rowset, which compares names as Jet does.
    try {
        const jet::TableDef def = cn.guarded([&] { return jet::Catalog(cn.database()).table(table); });
        if (hasTriggers) *hasTriggers = def.hasTriggers;
        return columnNamesOf(def.columns).names;
    } catch (const vb::Error& e) {
        if (e.number() != jet::err::kNoSuchTable) throw;
    }
    auto schema = cn.openSchema(
        ado::adSchemaColumns, vb::Variant(vb::Array::of({vb::Variant(), vb::Variant(), vb::Variant(table)})));
    for (; !schema->eof(); schema->moveNext())
        columns << vb::CStr(schema->value(QStringLiteral("COLUMN_NAME")));
    schema->close();
    return columns;
}

QString headerIdName(const ServerDataType& data, int position) {
    const vb::Variant& ids = data.HeaderIDName;
    if (!ids.isArray()) return position == 0 && ids.isString() ? ids.asString() : QString();
    const vb::Array& a = ids.asArray();
    if (a.dims() == 0 || a.lbound(1) + position > a.ubound(1)) return QString();
    return vb::CStr(a(a.lbound(1) + position));
}

namespace {

// The SQLite text of a save statement, by its Jet text. A statement that binds every value (a write,
// or a read of named columns) is translated the same whatever the file holds, so its translation is kept for
// its next save and the text is not read again; any other statement is read as Database::query reads it.
class SaveTranslations {
public:
    jet::Query prepare(jet::Database& db, const QString& jetSql) {
        if (const auto kept = kept_.constFind(jetSql); kept != kept_.constEnd())
            return db.queryTranslated(*kept);
        const std::optional<QString> sqlite = bindingTranslation(jetSql);
        if (!sqlite) return db.query(jetSql);
        // The save statements of a program are few; a bound keeps a stray stream of texts small.
        if (kept_.size() >= kMostKept) kept_.clear();
        kept_.insert(jetSql, *sqlite);
        return db.queryTranslated(*sqlite);
    }
    // The same for a text its caller keeps, with its translation.
    static jet::Query prepare(jet::Database& db, const QString& jetSql,
                              std::optional<jet::StatementText>& translated) {
        if (!translated) {
            const std::optional<QString> sqlite = bindingTranslation(jetSql);
            if (!sqlite) return db.query(jetSql);
            translated.emplace(*sqlite);
        }
        return db.queryTranslated(*translated);
    }

private:
    // The SQLite text of a statement that binds every value; none for any other.
    static std::optional<QString> bindingTranslation(const QString& jetSql) {
        const jet::ParameterizedTranslation tr = jet::translateWithoutLiterals(jetSql);
        const jet::Translation::Kind kind = tr.translation->kind;
        if ((kind != jet::Translation::Kind::Command && kind != jet::Translation::Kind::Query) ||
            !tr.values.empty())
            return std::nullopt;
        return tr.translation->sql;
    }

    static constexpr qsizetype kMostKept = 256;
    QHash<QString, QString> kept_;
};

SaveTranslations& saveTranslations() {
    static SaveTranslations translations;
    return translations;
}

}  // namespace

SaveStatement::SaveStatement(ado::Connection& cn, const QString& jetSql)
    : cn_(cn), query_(cn.guarded([&] { return saveTranslations().prepare(cn.database(), jetSql); })) {}

SaveStatement::SaveStatement(ado::Connection& cn, const SaveSql& sql)
    : cn_(cn),
      query_(cn.guarded([&] { return SaveTranslations::prepare(cn.database(), sql.jet_, sql.sqlite_); })) {}

template <class At>
void SaveStatement::bindAnew(size_t count, At at) {
    // A reset statement keeps its bindings.
    query_.reset();
    if (bound_.size() < count) bound_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const vb::Variant& parameter = at(i);
        if (bound_[i] && jet::bindsAsBound(parameter, *bound_[i])) continue;
        query_.bind(int(i) + 1, parameter);
        bound_[i] = parameter;
    }
}

int SaveStatement::runBound() {
    while (query_.next()) {
    }
    return cn_.database().changes();
}

int SaveStatement::run(const std::vector<vb::Variant>& parameters) {
    return cn_.guarded([&] {
        bindAnew(parameters.size(), [&](size_t i) -> const vb::Variant& { return parameters[i]; });
        return runBound();
    });
}

int SaveStatement::run(const std::vector<const vb::Variant*>& parameters) {
    return cn_.guarded([&] {
        bindAnew(parameters.size(), [&](size_t i) -> const vb::Variant& { return *parameters[i]; });
        return runBound();
    });
}

void SaveStatement::read(const std::vector<vb::Variant>& parameters,
                         const std::function<void(const jet::Query&)>& eachRow) {
    cn_.guarded([&] {
        bindAnew(parameters.size(), [&](size_t i) -> const vb::Variant& { return parameters[i]; });
        while (query_.next()) eachRow(query_);
    });
}

std::vector<size_t> changedColumns(const jet::Query& row, int first, const std::vector<vb::Variant>& values) {
    std::vector<size_t> changed;
    for (size_t i = 0; i < values.size(); ++i)
        if (!row.holdsAsWritten(first + int(i), values[i])) changed.push_back(i);
    return changed;
}

QString columnList(const QString& table, const std::vector<QString>& names) {
    QString list;
    for (const QString& name : names) {
        if (!list.isEmpty()) list += u", ";
        list += table;
        list += u'.';
        list += name;
    }
    return list;
}

QString updateOfColumns(const QString& table, const std::vector<QString>& names,
                        const std::vector<size_t>& positions) {
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) sql += u", ";
        sql += table;
        sql += u'.';
        sql += names[positions[i]];
        sql += u" = ?";
    }
    return sql;
}

std::vector<vb::Variant> valuesAt(const std::vector<vb::Variant>& values,
                                  const std::vector<size_t>& positions,
                                  const std::vector<vb::Variant>& extra) {
    std::vector<vb::Variant> list;
    list.reserve(positions.size() + extra.size());
    for (const size_t p : positions) list.push_back(values[p]);
    list.insert(list.end(), extra.begin(), extra.end());
    return list;
}

void raiseRowGone(const QString& table) {
    throw vb::Error(
        -2147217864,
        table + QStringLiteral(" の更新する行が見つかりません。他のユーザーが削除した可能性があります。"));
}

QString CServer::sfDatasetSave(enumProxyType DType, ServerDataType& data,
                               const vb::Variant& strHeaderTableName, const vb::Variant& SubTableName,
                               const vb::Variant& SubTableNo, QString& 新規編集, const vb::Variant& AllSQL,
                               bool MyAutoNumber) {
    if (mdbOrSql_ != 0) return QString();
    SaveContext ctx{.DType = DType,
                    .data = data,
                    .table = QString(),
                    .SubTableName = SubTableName,
                    .SubTableNo = SubTableNo,
                    .新規編集 = 新規編集,
                    .AllSQL = AllSQL,
                    .MyAutoNumber = MyAutoNumber,
                    .cn = nullptr};
    // A save made while this server's transaction series is open is a step of the series: it runs on
    // the series' connection and is committed with it; a failed one ends the series, rolled back.
    if (trans_) {
        bool saved = false;
        const QString result = vb::trap(kSaveName, [&] {
            ctx.table = vb::CStr(strHeaderTableName);
            ctx.cn = transCn_->shared();
            writeDataset(ctx);
            saved = true;
            return ctx.result;
        });
        if (!saved) endSeries();
        return result;
    }
    return vb::trap(kSaveName, [&] {
        ctx.table = vb::CStr(strHeaderTableName);
        ado::ScopedConnection cn(newConnection());
        ctx.cn = cn.shared();
        if (!cn.open()) return dfSemCreate(kSaveName, -3, QStringLiteral("Can not cn.Open"), QString());
        if (DType == enumHsS) return QString();
        // The header and every detail table are one transaction: any failure leaves the file as it was.
        ado::Transaction transaction(*cn);
        writeDataset(ctx);
        transaction.commit();
        return ctx.result;
    });
}

void CServer::writeDataset(SaveContext& ctx) {
    if (ctx.DType == enumHS || ctx.DType == enumOne) saveHeader(ctx);
    if (ctx.DType == enumHS || ctx.DType == enumAll) saveDetails(ctx);
}

void CServer::saveHeader(SaveContext& ctx) {
    ctx.columns = serverColumnNames(*ctx.cn, ctx.table, &ctx.headerTriggers);
    if (ctx.columns.isEmpty()) throw vb::Error(-2147217865, ctx.table + QStringLiteral(" がありません。"));
    // Read only: a writable reference would check at every value read whether to copy the header.
    const vb::Array& header = std::as_const(ctx.data.Header).asArray();
    const HeaderLayout& layout = headerLayouts().find(ctx.table, ctx.columns, header, ctx.MyAutoNumber);
    ctx.headerLayout = &layout;
    const HeaderValues values(header);
    ctx.headerValues.reserve(layout.fields.size());
    for (const int32_t f : layout.fields) ctx.headerValues.push_back(values(dataset::Value, f));
    for (const HeaderLayout::Key& key : layout.keys) {
        if (key.first && isNullOrEmpty(values(dataset::Value, key.field))) ctx.新規編集 = dataset::kNewRecord;
    }
    if (ctx.新規編集 == dataset::kNewRecord) {
        insertHeader(ctx);
    } else {
        updateHeader(ctx);
    }
}

void CServer::insertHeader(SaveContext& ctx) {
    const HeaderLayout& layout = *ctx.headerLayout;
    vb::Array& header = ctx.data.Header.asArray();
    vb::Variant names = layout.names;
    vb::Variant values = listOf(ctx.headerValues);
    if (jyunbanIncrement_) {
        const vb::Variant next = nextOrder(ctx);
        if (!next.isEmpty()) {
            for (int32_t f = 0; f <= header.ubound(2); ++f) {
                if (vb::CStr(header(dataset::Name, f)) != QStringLiteral("順番")) continue;
                header(dataset::Value, f) = next;
                break;
            }
            vb::Array& nameList = names.asArray();
            for (int32_t k = 0; k <= nameList.ubound(1); ++k) {
                if (vb::CStr(nameList(k)) == QStringLiteral("順番")) values(k) = next;
            }
        }
    }
    if (ctx.MyAutoNumber &&
        !GetMaxNumber(*ctx.cn, layout.kinds, values, names, vb::Variant(ctx.table), 0, 0).isEmpty()) {
        throw vb::Error(-2, QStringLiteral("MyAutoNumberでエラー発生"));
    }
    std::optional<SaveSql>& insert = layout.insert;
    if (!insert) insert.emplace(serverInsertSql(ctx.table, names, layout.kinds, ctx.MyAutoNumber));
    SaveStatement(*ctx.cn, *insert).run(serverRecordParameters(layout.kinds, values, 1, 0, ctx.MyAutoNumber));
    if (ctx.DType != enumHS) return;
    // The new key is that of the row just inserted, never the largest key of the table, which may be
    // another user's row.
    const QString keyName = headerIdName(ctx.data, 0);
    vb::Variant key;
    const vb::Array& nameList = names.asArray();
    for (int32_t k = 0; k <= nameList.ubound(1); ++k) {
        if (vb::CStr(nameList(k)) == keyName) key = values(k);
    }
    if (isNullOrEmpty(key)) key = vb::Variant(int32_t(ctx.cn->database().lastInsertRowId()));
    ctx.headerKey = key;
    ctx.result = QStringLiteral("ID") + vb::CStr(key);
}

namespace {

// Writes into the one row `select` reads (the names' columns of the row its keys find) only the
// columns whose stored value differs from what the checked write of the value would store: none at
// all when it holds every value already. False, with nothing written, when `select` finds no row or
// more than one: the caller then writes every column.
// where: the condition of `select` over its keys.
bool writeChangedColumns(ado::Connection& cn, const QString& table, const std::vector<QString>& names,
                         const SaveSql& select, const std::vector<vb::Variant>& values, const QString& where,
                         const std::vector<vb::Variant>& keys) {
    int rows = 0;
    std::vector<size_t> changed;
    SaveStatement(cn, select).read(keys, [&](const jet::Query& row) {
        if (++rows == 1) changed = changedColumns(row, 0, values);
    });
    if (rows != 1) return false;
    if (changed.empty()) return true;
    if (SaveStatement(cn, updateOfColumns(table, names, changed) + where)
            .run(valuesAt(values, changed, keys)) == 0)
        raiseRowGone(table);
    return true;
}

}  // namespace

void CServer::updateHeader(SaveContext& ctx) {
    const HeaderLayout& layout = *ctx.headerLayout;
    const vb::Array& header = std::as_const(ctx.data.Header).asArray();
    // The same statement releases the edit mark, set to 2 where the names set it; a table without
    // the column keeps none.
    const vb::Variant released(int32_t(2));
    std::vector<vb::Variant> parameters;
    parameters.reserve(layout.writtenKinds.size() + layout.keys.size() + 1);
    for (size_t k = 0; k < layout.writtenKinds.size(); ++k)
        parameters.push_back(dfKindSQLParameter(layout.isMarkPlace[k] ? released : ctx.headerValues[k],
                                                layout.writtenKinds[k]));
    std::vector<vb::Variant> keys;
    keys.reserve(layout.keys.size());
    const QString idName = headerIdName(ctx.data, 0);
    for (const HeaderLayout::Key& key : layout.keys) {
        const int16_t kind = key.kindRead();
        if (kind > dataset::Date) throw vb::Error(-1, QStringLiteral("SQL文の作成中のエラー"));
        const vb::Variant& value = header(dataset::Value, key.field);
        keys.push_back(dfKindSQLParameter(value, kind < 0 ? int16_t(dataset::Number) : kind));
        (key.name == idName ? ctx.headerKey : ctx.secondKey) = value;
    }
    // Without a key the UPDATE would overwrite every row of the table.
    if (!layout.hasKey) throw vb::Error(-1, QStringLiteral("Keyのないヘッダーは更新できません"));
    if (!ctx.headerTriggers && layout.setNamesDistinct && !layout.comparedNames.empty()) {
        // The edit mark joins the columns compared when the header's fields do not set it. A column
        // set twice keeps the last of its values: such a header is written as it always was.
        if (layout.addsMark) parameters.push_back(released);
        if (writeChangedColumns(*ctx.cn, ctx.table, layout.comparedNames, layout.comparedSelect, parameters,
                                layout.where, keys))
            return;
        if (layout.addsMark) parameters.pop_back();
    }
    parameters.insert(parameters.end(), keys.begin(), keys.end());
    SaveStatement update(*ctx.cn, layout.update);
    if (update.run(parameters) == 0) raiseRowGone(ctx.table);
}
