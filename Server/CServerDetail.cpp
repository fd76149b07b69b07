#include <algorithm>
#include <optional>
#include <utility>

#include "Server/CMeisai.h"
#include "Server/KeptLayouts.h"
#include "Server/ServerSaveContext.h"
#include "Server/ServerSql.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

QString tableOf(const vb::Variant& names, int16_t number) {
    return vb::CStr(names.isArray() && names.asArray().dims() > 0 ? names(number) : names);
}

// A sub-key value read once for comparing it with many others. Two sub-key values are the same line
// when they are equal as numbers (texts from the proxy against numbers from the file), or as texts
// when one of them is no number; a Null or Empty key is no line's.
struct LineKey {
    bool present = false;
    bool numeric = false;
    double number = 0;
    QString text;

    explicit LineKey(const vb::Variant& value) : present(!isNullOrEmpty(value)) {
        if (!present) return;
        numeric = vb::IsNumeric(value);
        if (numeric) number = vb::CDbl(value);
        text = vb::CStr(value);
    }
    bool sameAs(const LineKey& other) const {
        if (!present || !other.present) return false;
        if (numeric && other.numeric) return number == other.number;
        return text == other.text;
    }
};

// The values of line r of a table of lines (r, column) whose columns are numbered from 0 and reach at
// least the column last: they lie side by side, the column varying fastest, so a line is read from its
// first value on instead of looking up each (r, column) anew. Error 9 as for any place outside it.
const vb::Variant* lineOf(const vb::Array& lines, int32_t r, int32_t last) {
    if (lines.dims() != 2 || lines.lbound(2) != 0 || lines.ubound(2) < last)
        throw vb::Error(vb::err::kSubscript);
    return &lines(r, 0);
}

// The lines of a detail block as sent, each read in place from its first value on: rows, or the lines
// of a two-dimensional array (error 13 for values that are no array).
class SentLines {
public:
    explicit SentLines(const CMeisai& meisai) : rows_(meisai.rows()) {
        if (!rows_.empty()) return;
        array_ = meisai.一次Meisai();
        const vb::Array& lines = array_.asArray();
        arrayCount_ = lines.dims() == 0 ? 0 : lines.ubound(1) + 1;
    }
    int32_t count() const { return rows_.empty() ? arrayCount_ : int32_t(rows_.size()); }
    // Finds every line, each of which must reach at least the field last: error 9 otherwise, as for
    // any place outside the values.
    void findLines(int32_t last) {
        lines_.clear();
        lines_.reserve(size_t(std::max(count(), 0)));
        for (const std::vector<vb::Variant>& row : rows_) {
            if (int32_t(row.size()) <= last) throw vb::Error(vb::err::kSubscript);
            lines_.push_back(row.data());
        }
        for (int32_t r = 0; r < arrayCount_; ++r) lines_.push_back(lineOf(array_.asArray(), r, last));
    }
    // Line r as found (error 9 outside the lines).
    const vb::Variant* line(int32_t r) const {
        if (r < 0 || size_t(r) >= lines_.size()) throw vb::Error(vb::err::kSubscript);
        return lines_[size_t(r)];
    }

private:
    const CMeisai::Rows& rows_;
    vb::Variant array_;  // keeps an array's values while they are read in place
    int32_t arrayCount_ = 0;
    std::vector<const vb::Variant*> lines_;
};

// The names, kind codes and markers of the fields sent for a detail table, read once.
struct SentFields {
    std::vector<QString> names, markers;
    std::vector<vb::Variant> kinds;
    // The last description found to send these fields, sharing its elements with the caller's while
    // neither is written to: the one read, or a later one of the same fields (a proxy that describes
    // its fields anew hands that new description again for each later save).
    mutable vb::Array read;

    explicit SentFields(const vb::Array& fd) : read(fd) {
        const size_t count = size_t(fd.ubound(2) + 1);
        names.reserve(count), kinds.reserve(count), markers.reserve(count);
        for (int32_t g = 0; g <= fd.ubound(2); ++g) {
            names.push_back(vb::CStr(fd(dataset::Name, g)));
            kinds.push_back(fd(dataset::Kind, g));
            markers.push_back(vb::CStr(fd(dataset::Marker, g)));
        }
    }
    // Whether fd (read in place) sends these fields: at once when it is the very description last
    // found to send them (a proxy hands the same one again for each save of the same fields; any
    // write would have given it elements of its own).
    bool sentBy(const vb::Array& fd) const {
        if (fd.sharesWith(read)) return true;
        if (fd.ubound(2) + 1 != int32_t(names.size())) return false;
        for (int32_t g = 0; g <= fd.ubound(2); ++g) {
            const size_t i = size_t(g);
            if (!sameText(fd(dataset::Name, g), names[i]) || !sameText(fd(dataset::Marker, g), markers[i]) ||
                !sameKindCode(fd(dataset::Kind, g), kinds[i]))
                return false;
        }
        read = fd;
        return true;
    }
};

// How the fields sent fall on a detail table's columns: each column, in the table's order, takes the
// first field of its name. It follows from the table's columns and the fields sent alone.
struct DetailLayout {
    enum Role : uint8_t { Value, MainKey, SecondMainKey };
    // What the layout follows from.
    QString table;
    bool myAutoNumber;  // auto-number columns are written too
    SentFields sent;
    QStringList columns;
    bool lastSubKey;  // the last sub-key column is the one (a header and its lines), else the first
    // The layout.
    std::vector<int32_t> source;  // the field sent of each matched column
    int32_t lastSource = -1;      // the largest of them
    std::vector<Role> roles;
    vb::Variant names, kinds;  // lists of the matched columns' names and kind codes
    // The columns a line's INSERT and UPDATE write (auto-number ones only when the save numbers them)
    // and their kind codes.
    std::vector<int32_t> written;
    std::vector<int16_t> writtenKinds;
    // Of each column written of the date kind, its place among them (-1 for the others), and how
    // many they are.
    std::vector<int32_t> writtenDateSlots;
    int32_t writtenDates = 0;
    // Of each column written: the field sent it takes and its role.
    std::vector<int32_t> writtenSources;
    std::vector<Role> writtenRoles;
    std::vector<QString> writtenNames;
    QString writtenList;  // "T.a, T.b" over them
    int32_t subKey = -1;
    QString subKeyName, mainKeyName, secondMainKeyName;
    // The SET list of a line's UPDATE.
    QString setList;

    DetailLayout(const QString& tableName, bool myAuto, const vb::Array& fd, QStringList tableColumns,
                 bool lastSub)
        : table(tableName),
          myAutoNumber(myAuto),
          sent(fd),
          columns(std::move(tableColumns)),
          lastSubKey(lastSub) {
        std::vector<vb::Variant> nameList, kindList;
        for (const QString& column : columns) {
            const auto found = std::find(sent.names.begin(), sent.names.end(), column);
            if (found == sent.names.end()) continue;
            const size_t g = size_t(found - sent.names.begin());
            const int32_t c = int32_t(source.size());
            const QString& marker = sent.markers[g];
            if (marker == dataset::kSubKey && (subKey < 0 || lastSubKey)) {
                subKey = c;
                subKeyName = column;
            }
            if (marker == dataset::kMainKey) mainKeyName = column;
            if (marker == dataset::kMainKey2) secondMainKeyName = column;
            const Role role = marker == dataset::kMainKey    ? MainKey
                              : marker == dataset::kMainKey2 ? SecondMainKey
                                                             : Value;
            roles.push_back(role);
            source.push_back(int32_t(g));
            lastSource = std::max(lastSource, int32_t(g));
            nameList.emplace_back(column);
            const int16_t kind = vb::CInt(sent.kinds[g]);
            kindList.emplace_back(kind);
            if (kind != dataset::AutoNumber || myAutoNumber) {
                written.push_back(c);
                writtenKinds.push_back(kind);
                writtenDateSlots.push_back(kind == dataset::Date ? writtenDates++ : -1);
                writtenSources.push_back(int32_t(g));
                writtenRoles.push_back(role);
                writtenNames.push_back(column);
            }
        }
        if (source.empty()) return;
        names = vb::Variant(vb::Array::of(nameList));
        kinds = vb::Variant(vb::Array::of(kindList));
        setList = serverSetList(table, names, kinds, myAutoNumber);
        writtenList = columnList(table, writtenNames);
    }
    // The INSERT of a line, written at the first line inserted (a table without a column to insert
    // fails there).
    const SaveSql& insertSql() const {
        if (!insert) insert.emplace(serverInsertSql(table, names, kinds, myAutoNumber));
        return *insert;
    }

private:
    mutable std::optional<SaveSql> insert;
};

// The layouts worked out for the detail tables saved.
class DetailLayouts {
public:
    const DetailLayout& find(const QString& table, bool myAutoNumber, const vb::Array& fd,
                             QStringList columns, bool lastSubKey) {
        return kept_.find(
            [&](const DetailLayout& layout) {
                return layout.table == table && layout.myAutoNumber == myAutoNumber &&
                       layout.lastSubKey == lastSubKey && sameColumns(layout.columns, columns) &&
                       layout.sent.sentBy(fd);
            },
            table, myAutoNumber, fd, std::move(columns), lastSubKey);
    }

private:
    KeptLayouts<DetailLayout> kept_;
};

DetailLayouts& detailLayouts() {
    static DetailLayouts layouts;
    return layouts;
}

// The values of the lines sent by the columns of a layout: a column of the header's key or second key
// holds the header's (when the save has one), every other column its field's value as sent.
class DetailLines {
public:
    // One line's values, column by column.
    class Line {
    public:
        Line(const DetailLines& lines, int32_t r) : lines_(lines), sent_(lines.sent_.line(r)) {}
        const vb::Variant& operator[](int32_t c) const { return lines_.value(sent_, c); }
        // The value of the layout's i-th column written.
        const vb::Variant& written(size_t i) const {
            return lines_.valueIn(sent_, lines_.layout_.writtenRoles[i], lines_.layout_.writtenSources[i]);
        }

    private:
        const DetailLines& lines_;
        const vb::Variant* sent_;
    };

    DetailLines(SentLines& sent, const DetailLayout& layout, const vb::Variant& headerKey,
                const vb::Variant* secondKey)
        : layout_(layout), sent_(sent), headerKey_(headerKey), secondKey_(secondKey) {
        sent.findLines(layout.lastSource);
    }
    int32_t count() const { return sent_.count(); }
    Line line(int32_t r) const { return Line(*this, r); }
    // The sub-key of line r (error 9 when the layout has no sub-key column).
    const vb::Variant& subKey(int32_t r) const { return line(r)[layout_.subKey]; }
    // Line r's values in an array of one dimension, column by column, for the numbering.
    vb::Variant list(int32_t r) const {
        const auto k = int32_t(layout_.source.size());
        const Line values = line(r);
        vb::Array list({{0, k - 1}});
        for (int32_t c = 0; c < k; ++c) list(c) = values[c];
        return vb::Variant(std::move(list));
    }

private:
    const vb::Variant& value(const vb::Variant* sent, int32_t c) const {
        if (c < 0 || size_t(c) >= layout_.source.size()) throw vb::Error(vb::err::kSubscript);
        return valueIn(sent, layout_.roles[size_t(c)], layout_.source[size_t(c)]);
    }
    // The value of a column of that role taking that field sent.
    const vb::Variant& valueIn(const vb::Variant* sent, DetailLayout::Role role, int32_t source) const {
        if (role == DetailLayout::MainKey && !headerKey_.isNull()) return headerKey_;
        if (role == DetailLayout::SecondMainKey && secondKey_) return *secondKey_;
        return sent[source];
    }

    const DetailLayout& layout_;
    const SentLines& sent_;
    const vb::Variant& headerKey_;
    const vb::Variant* secondKey_;  // none when the save has no second key
};

// The parameters of the lines of one save for their INSERT or UPDATE, in the order of the layout's
// written columns, worked out into one list that each line reuses. A parameter that is the line's
// value itself is read where it stands; only the others are made. The lines of a dataset mostly carry
// the same dates: each date column's text is written at the first line and given again while that
// column's date stays the same (each column has its own, as a line may carry two dates).
class LineParameters {
public:
    explicit LineParameters(const DetailLayout& layout)
        : layout_(layout), list_(layout.written.size()), dates_(size_t(layout.writtenDates)) {
        made_.reserve(layout.written.size());
    }
    // The parameters of this line, valid until the next line's and while the line's values stay.
    template <class Line>
    const std::vector<const vb::Variant*>& of(const Line& line) {
        made_.clear();
        for (size_t i = 0; i < list_.size(); ++i)
            list_[i] = parameter(writtenValue(line, i), layout_.writtenKinds[i], i);
        return list_;
    }
    // The same parameters as values of their own.
    template <class Line>
    std::vector<vb::Variant> valuesOf(const Line& line) {
        const std::vector<const vb::Variant*>& parameters = of(line);
        std::vector<vb::Variant> values;
        values.reserve(parameters.size() + 2);
        for (const vb::Variant* p : parameters) values.push_back(*p);
        return values;
    }

private:
    // The value of the i-th column written: of a line as sent, or of a numbered line laid out by the
    // layout's columns.
    static const vb::Variant& writtenValue(const DetailLines::Line& line, size_t i) {
        return line.written(i);
    }
    const vb::Variant& writtenValue(const vb::Variant* numbered, size_t i) const {
        return numbered[layout_.written[i]];
    }

    // The date a column wrote last, and its parameter.
    struct WrittenDate {
        std::optional<double> serial;
        vb::Variant text;
    };

    // The parameter of the value of the i-th column written, of that kind.
    const vb::Variant* parameter(const vb::Variant& value, int16_t kind, size_t i) {
        if (const vb::Variant* same = dfKindSQLParameterInPlace(value, kind)) return same;
        if (kind == dataset::Date && value.isDate()) {
            WrittenDate& date = dates_[size_t(layout_.writtenDateSlots[i])];
            const double serial = value.asDateSerial();
            if (!date.serial || *date.serial != serial) {
                date.text = dfKindSQLParameter(value, kind);
                date.serial = serial;
            }
            return &date.text;
        }
        // Reserved for every column: the parameters made before stay where they are.
        made_.push_back(dfKindSQLParameter(value, kind));
        return &made_.back();
    }

    const DetailLayout& layout_;
    std::vector<const vb::Variant*> list_;
    std::vector<vb::Variant> made_;   // the parameters of this line that are not its values
    std::vector<WrittenDate> dates_;  // by written column of the date kind
};

// The most keys one DELETE of removed lines binds, well below the data file's limit of parameters.
constexpr size_t kKeysPerDelete = 500;

// "DELETE * From T WHERE key IN (?, ?, ...)" with a parameter for each of count keys.
QString deleteByKeysSql(const QString& table, const QString& keyName, size_t count) {
    QString marks = QStringLiteral("?");
    for (size_t k = 1; k < count; ++k) marks += QStringLiteral(", ?");
    return "DELETE * From " + table + " WHERE " + keyName + " IN (" + marks + ")";
}

// The first column of every row a statement with bound parameters reads, read by the statement alone
// (a key list needs no recordset).
std::vector<vb::Variant> firstColumn(ado::Connection& cn, const QString& jetSql,
                                     const std::vector<vb::Variant>& parameters) {
    return cn.guarded([&] {
        jet::Query query = cn.database().query(jetSql);
        for (size_t i = 0; i < parameters.size(); ++i) query.bind(int(i) + 1, parameters[i]);
        std::vector<vb::Variant> values;
        while (query.next()) values.push_back(query.value(0));
        return values;
    });
}

// The values of one field of every row of the caller's own statement, read through a recordset.
std::vector<vb::Variant> recordsetKeys(const std::shared_ptr<ado::Connection>& cn, const QString& sql,
                                       const QString& field) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    std::vector<vb::Variant> values;
    for (; !rs->eof(); rs->moveNext()) values.push_back(rs->value(field));
    rs->close();
    return values;
}

// The stored lines of the dataset that a save of its lines replaces: their sub-keys, and the
// condition that finds one of them by its sub-key among them, with the parameters it binds after the
// sub-key.
struct StoredLines {
    std::vector<vb::Variant> subKeys;
    QString lineCondition;
    std::vector<vb::Variant> conditionKeys;
    // Whether the stored lines were compared with the lines sent, and by line sent with a key the
    // values its write binds and the positions of those whose stored value differs (changedColumns).
    bool compared = false;
    std::vector<std::vector<vb::Variant>> values;
    std::vector<std::vector<size_t>> changed;
};

// Reads the stored lines (sub-key, then the written columns) and compares each line sent with a key
// with the stored line of that key. The lines count as compared when every line sent with a key is
// exactly one stored line found by the table's AutoNumber key, so that its UPDATE by that key changes
// that row alone.
void compareLines(ado::Connection& cn, const QString& select, const std::vector<vb::Variant>& headerKeys,
                  const DetailLines& lines, LineParameters& lineParameters, StoredLines& stored) {
    const size_t count = size_t(lines.count());
    std::vector<bool> keyed(count);
    std::vector<vb::Variant> sentKeys(count);
    std::vector<int> matches(count, 0);
    stored.values.resize(count);
    stored.changed.resize(count);
    for (size_t r = 0; r < count; ++r) {
        keyed[r] = dfNullToLong(lines.subKey(int32_t(r))) != 0;
        sentKeys[r] = dfServerSQLParameter(lines.subKey(int32_t(r)));
        if (keyed[r]) stored.values[r] = lineParameters.valuesOf(lines.line(int32_t(r)));
    }
    bool comparable = true;
    SaveStatement(cn, select).read(headerKeys, [&](const jet::Query& row) {
        stored.subKeys.push_back(row.value(0));
        const std::optional<jet::JetType> keyType = row.columnType(0);
        comparable = comparable && keyType && keyType->isCounter();
        int found = 0;
        for (size_t r = 0; comparable && r < count; ++r) {
            if (!keyed[r] || !row.holdsAsWritten(0, sentKeys[r])) continue;
            ++matches[r];
            ++found;
            stored.changed[r] = changedColumns(row, 1, stored.values[r]);
        }
        comparable = comparable && found <= 1;
    });
    stored.compared = comparable;
    for (size_t r = 0; r < count; ++r) stored.compared = stored.compared && (!keyed[r] || matches[r] == 1);
}

// Whether a line sent carries a key: it is written as a stored line.
bool anyLineKeyed(const DetailLines& lines) {
    for (int32_t r = 0; r < lines.count(); ++r)
        if (dfNullToLong(lines.subKey(r)) != 0) return true;
    return false;
}

// The stored lines of a header: those of its key, and of its second key when the lines carry it.
// They are compared with the lines sent (compareLines) where a write that changes nothing sets
// nothing off (a table without a trigger) and some line sent is a stored one.
StoredLines headerLines(ado::Connection& cn, const QString& table, const DetailLayout& layout, bool triggers,
                        const DetailLines& lines, LineParameters& lineParameters,
                        const vb::Variant& headerKey, const vb::Variant* secondKey) {
    if (layout.subKey < 0) throw vb::Error(-2147217904, table + QStringLiteral(" に副Keyの列がありません。"));
    StoredLines stored;
    QString where = " WHERE " + layout.mainKeyName + " = ?";
    std::vector<vb::Variant> headerKeys{dfServerSQLParameter(headerKey)};
    stored.lineCondition = " WHERE " + layout.subKeyName + " = ?";
    if (secondKey && !layout.secondMainKeyName.isEmpty()) {
        const QString second = " and " + layout.secondMainKeyName + " = ?";
        where += second;
        stored.lineCondition += second;
        headerKeys.push_back(dfServerSQLParameter(*secondKey));
        stored.conditionKeys.push_back(headerKeys.back());
    }
    const QString from = " From " + table + where;
    if (!triggers && !layout.writtenNames.empty() && anyLineKeyed(lines)) {
        compareLines(cn, "SELECT " + layout.subKeyName + ", " + layout.writtenList + from, headerKeys, lines,
                     lineParameters, stored);
    } else {
        stored.subKeys = firstColumn(cn, "SELECT " + layout.subKeyName + from, headerKeys);
    }
    return stored;
}

// The stored lines of a dataset of lines alone: those the caller's AllSQL reads.
StoredLines datasetLines(const std::shared_ptr<ado::Connection>& cn, const QString& allSql,
                         const DetailLayout& layout) {
    if (allSql.isEmpty()) throw vb::Error(-2, QStringLiteral("AllSQLが空文"));
    StoredLines stored;
    stored.subKeys = recordsetKeys(cn, allSql, layout.subKeyName);
    stored.lineCondition = " WHERE " + layout.subKeyName + " = ?";
    return stored;
}

// Deletes the stored lines whose sub-key no line sent carries.
void deleteLinesNotSent(ado::Connection& cn, const QString& table, const DetailLayout& layout,
                        const DetailLines& lines, const std::vector<vb::Variant>& stored) {
    std::vector<LineKey> sentKeys;
    sentKeys.reserve(size_t(lines.count()));
    for (int32_t r = 0; r < lines.count(); ++r) sentKeys.emplace_back(lines.subKey(r));
    std::vector<vb::Variant> gone;
    for (const vb::Variant& key : stored) {
        const LineKey storedKey(key);
        const bool sent = std::any_of(sentKeys.begin(), sentKeys.end(),
                                      [&](const LineKey& sentKey) { return sentKey.sameAs(storedKey); });
        if (!sent) gone.push_back(dfServerSQLParameter(key));
    }
    for (size_t first = 0; first < gone.size(); first += kKeysPerDelete) {
        const size_t count = std::min(kKeysPerDelete, gone.size() - first);
        const std::vector<vb::Variant> keys(gone.begin() + std::ptrdiff_t(first),
                                            gone.begin() + std::ptrdiff_t(first + count));
        SaveStatement(cn, deleteByKeysSql(table, layout.subKeyName, count)).run(keys);
    }
}

}  // namespace

bool sameKindCode(const vb::Variant& a, const vb::Variant& b) {
    if (a.type() != b.type()) return false;
    if (a.isString()) return a.asString() == b.asString();
    if (a.isNumber()) return vb::CDbl(a) == vb::CDbl(b);
    return a.isEmpty() || a.isNull();
}

void CServer::saveDetails(SaveContext& ctx) {
    if (ctx.SubTableNo.isArray()) {
        const vb::Array& numbers = ctx.SubTableNo.asArray();
        for (int32_t i = 0; i <= numbers.ubound(1); ++i) saveDetailTable(ctx, vb::CInt(numbers(i)));
    } else {
        saveDetailTable(ctx, vb::CInt(ctx.SubTableNo));
    }
}

void CServer::saveDetailTable(SaveContext& ctx, int16_t number) {
    auto meisai = ctx.data.Meisai2->item(QString::number(number)).objectAs<CMeisai>();
    if (!meisai) throw vb::Error(13);
    const QString table = tableOf(ctx.SubTableName, number);
    const vb::Variant fieldData = meisai->一次MeisaiFieldData;
    const bool secondKey = !isNullOrEmpty(ctx.secondKey);
    if (!fieldData.isArray() || fieldData.asArray().dims() == 0) {
        // No fields sent: the dataset keeps no lines in this table.
        QString sql = "DELETE * From " + table;
        std::vector<vb::Variant> keys;
        if (ctx.DType == enumHS) {
            sql += " WHERE " + headerIdName(ctx.data, 0) + " = ?";
            keys.push_back(dfServerSQLParameter(ctx.headerKey));
            if (secondKey) {
                sql += " and " + headerIdName(ctx.data, 1) + " = ?";
                keys.push_back(dfServerSQLParameter(ctx.secondKey));
            }
        }
        SaveStatement(*ctx.cn, sql).run(keys);
        return;
    }
    SentLines sent(*meisai);
    bool triggers = true;
    const DetailLayout& layout =
        detailLayouts().find(table, ctx.MyAutoNumber, fieldData.asArray(),
                             serverColumnNames(*ctx.cn, table, &triggers), ctx.DType == enumHS);
    if (layout.source.empty())
        throw vb::Error(-2147217904, table + QStringLiteral(" に一致する列がありません。"));
    const DetailLines lines(sent, layout, ctx.headerKey, secondKey ? &ctx.secondKey : nullptr);
    LineParameters lineParameters(layout);

    // The INSERT and the UPDATE of every column are prepared at their first line and run again for
    // the others.
    std::optional<SaveStatement> insert, update;
    // A new line, its AutoNumber columns numbered first when the save numbers them.
    auto insertLine = [&](int32_t r, const QString& numberingFailure) {
        if (!ctx.MyAutoNumber) {
            if (!insert) insert.emplace(*ctx.cn, layout.insertSql());
            insert->run(lineParameters.of(lines.line(r)));
            return;
        }
        vb::Variant numbered = lines.list(r);
        if (!GetMaxNumber(*ctx.cn, layout.kinds, numbered, layout.names, ctx.SubTableName, number, int16_t(r))
                 .isEmpty())
            throw vb::Error(-2, numberingFailure);
        if (!insert) insert.emplace(*ctx.cn, layout.insertSql());
        insert->run(lineParameters.of(&std::as_const(numbered.asArray())(0)));
    };
    // A stored line, found by its key within the stored lines: written in the columns whose stored
    // value differs when the lines were compared (not at all when none does), else in every column.
    // A line another user deleted meanwhile must not pass for saved.
    auto updateLine = [&](int32_t r, const StoredLines& stored) {
        std::vector<vb::Variant> keys{dfServerSQLParameter(lines.subKey(r))};
        keys.insert(keys.end(), stored.conditionKeys.begin(), stored.conditionKeys.end());
        if (stored.compared) {
            const std::vector<size_t>& changed = stored.changed[size_t(r)];
            if (changed.empty()) return;
            if (SaveStatement(*ctx.cn,
                              updateOfColumns(table, layout.writtenNames, changed) + stored.lineCondition)
                    .run(valuesAt(stored.values[size_t(r)], changed, keys)) == 0)
                raiseRowGone(table);
            return;
        }
        if (!update)
            update.emplace(*ctx.cn, "UPDATE " + table + " SET " + layout.setList + stored.lineCondition);
        std::vector<vb::Variant> parameters = lineParameters.valuesOf(lines.line(r));
        parameters.insert(parameters.end(), keys.begin(), keys.end());
        if (update->run(parameters) == 0) raiseRowGone(table);
    };

    if (ctx.新規編集 == dataset::kNewRecord) {
        for (int32_t r = 0; r < lines.count(); ++r) insertLine(r, QStringLiteral("GetMaxNumberでエラー発生"));
        return;
    }
    const QString numberingFailure = QStringLiteral("MyAutoNumberでエラー発生");
    if (ctx.DType != enumHS && layout.subKey < 0) {
        // Lines without a key cannot be told apart: the caller's AllSQL removes the stored ones.
        if (!vb::CStr(ctx.AllSQL).isEmpty()) ctx.cn->execute(vb::CStr(ctx.AllSQL));
        for (int32_t r = 0; r < lines.count(); ++r) insertLine(r, numberingFailure);
        return;
    }
    const StoredLines stored = ctx.DType == enumHS
                                   ? headerLines(*ctx.cn, table, layout, triggers, lines, lineParameters,
                                                 ctx.headerKey, secondKey ? &ctx.secondKey : nullptr)
                                   : datasetLines(ctx.cn, vb::CStr(ctx.AllSQL), layout);
    deleteLinesNotSent(*ctx.cn, table, layout, lines, stored.subKeys);
    for (int32_t r = 0; r < lines.count(); ++r) {
        if (dfNullToLong(lines.subKey(r)) == 0) {
            insertLine(r, numberingFailure);
        } else {
            updateLine(r, stored);
        }
    }
}

QString CServer::GetMaxNumber(ado::Connection& cn, const vb::Variant& kinds, vb::Variant& values,
                              const vb::Variant& names, const vb::Variant& table, int16_t detailNumber,
                              int16_t row) {
    return vb::trap(QStringLiteral("GetMaxNumber "), [&] {
        const bool lines = values.asArray().dims() == 2;
        const vb::Array& kindList = kinds.asArray();
        for (int32_t k = kindList.lbound(1); k <= kindList.ubound(1); ++k) {
            if (vb::CInt(kindList(k)) != dataset::AutoNumber) continue;
            const QString t = tableOf(table, detailNumber);
            const QString f = vb::CStr(names(k));
            auto rs = std::make_shared<ado::Recordset>();
            rs->open("SELECT TOP 1 " + t + "." + f + " From " + t + " ORDER BY " + t + "." + f + " DESC;",
                     cn.shared_from_this(), ado::adOpenKeyset);
            const vb::Variant next =
                rs->recordCount() > 0 ? vb::Variant(vb::CLng(rs->value(f)) + 1) : vb::Variant(1);
            rs->close();
            (lines ? values.asArray()(row, k) : values.asArray()(k)) = next;
        }
        return QString();
    });
}
