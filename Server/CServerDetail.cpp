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
    int32_t lastWritten = -1;  // the largest of them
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
    // The condition of a header's lines by the header's key, and the DELETE of those lines, for a
    // header of one key (the texts every save of its lines runs).
    QString headerWhere;
    SaveSql deleteOfHeader;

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
                lastWritten = c;
                writtenKinds.push_back(kind);
                writtenDateSlots.push_back(kind == dataset::Date ? writtenDates++ : -1);
                writtenSources.push_back(int32_t(g));
                writtenRoles.push_back(role);
                writtenNames.push_back(column);
            }
        }
        headerWhere = " WHERE " + mainKeyName + " = ?";
        deleteOfHeader = SaveSql("DELETE * From " + table + headerWhere);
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

// The stored lines of a header, read inside the save's transaction, against the lines sent: their
// sub-keys, and when every sent line with a key is exactly one stored line whose AutoNumber key it
// binds as (so that its UPDATE by that key changes that row alone), the columns of each that its
// write would change (changedColumns).
struct StoredLines {
    std::vector<vb::Variant> keys;
    bool compared = false;
    // By sent line: whether it has a key (an UPDATE, else an INSERT), the key as bound, the values
    // of the written columns as bound, and the positions of those its write changes.
    std::vector<bool> sentKey;
    std::vector<vb::Variant> keyParameters;
    std::vector<std::vector<vb::Variant>> parameters;
    std::vector<std::vector<size_t>> changed;

    StoredLines(ado::Connection& cn, const DetailLayout& layout, const DetailLines& lines,
                LineParameters& lineParameters, const QString& table, const QString& where,
                const std::vector<vb::Variant>& headerKeys) {
        const int32_t lineCount = lines.count();
        std::vector<int> matches(size_t(lineCount), 0);
        for (int32_t r = 0; r < lineCount; ++r) {
            sentKey.push_back(dfNullToLong(lines.subKey(r)) != 0);
            keyParameters.push_back(dfServerSQLParameter(lines.subKey(r)));
            parameters.push_back(sentKey.back() ? lineParameters.valuesOf(lines.line(r))
                                                : std::vector<vb::Variant>());
        }
        changed.resize(size_t(lineCount));
        bool comparable = true;
        SaveStatement(cn,
                      "SELECT " + layout.subKeyName + ", " + layout.writtenList + " From " + table + where)
            .read(headerKeys, [&](const jet::Query& row) {
                keys.push_back(row.value(0));
                const std::optional<jet::JetType> keyType = row.columnType(0);
                comparable = comparable && keyType && keyType->isCounter();
                int found = 0;
                for (int32_t r = 0; comparable && r < lineCount; ++r) {
                    if (!sentKey[size_t(r)] || !row.holdsAsWritten(0, keyParameters[size_t(r)])) continue;
                    ++matches[size_t(r)];
                    ++found;
                    changed[size_t(r)] = changedColumns(row, 1, parameters[size_t(r)]);
                }
                comparable = comparable && found <= 1;
            });
        compared = comparable;
        for (int32_t r = 0; r < lineCount; ++r)
            compared = compared && (!sentKey[size_t(r)] || matches[size_t(r)] == 1);
    }
};

// Whether any line sent carries a sub-key (a value that is neither Null nor Empty).
bool keysSent(const DetailLines& lines) {
    for (int32_t r = 0; r < lines.count(); ++r)
        if (!isNullOrEmpty(lines.subKey(r))) return true;
    return false;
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
    const bool newHeader = ctx.新規編集 == dataset::kNewRecord;
    const bool secondKey = !isNullOrEmpty(ctx.secondKey);
    if (!fieldData.isArray() || fieldData.asArray().dims() == 0) {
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
    const vb::Array& fd = fieldData.asArray();
    SentLines sent(*meisai);
    const int32_t lineCount = sent.count();
    bool triggers = true;
    QString counter;
    const DetailLayout& layout =
        detailLayouts().find(table, ctx.MyAutoNumber, fd,
                             serverColumnNames(*ctx.cn, table, &triggers, &counter), ctx.DType == enumHS);
    const int32_t k = int32_t(layout.source.size());
    if (k == 0) throw vb::Error(-2147217904, table + QStringLiteral(" に一致する列がありません。"));
    const DetailLines lines(sent, layout, ctx.headerKey, secondKey ? &ctx.secondKey : nullptr);
    LineParameters lineParameters(layout);

    // Each statement is prepared at its first record and run again for the others.
    std::optional<SaveStatement> insert, update;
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
    // extra: " and <second main key> = ?" when the lines belong to a header of two keys.
    auto updateLine = [&](int32_t r, const QString& extra) {
        if (!update)
            update.emplace(*ctx.cn, "UPDATE " + table + " SET " + layout.setList + " WHERE " +
                                        layout.subKeyName + " = ?" + extra);
        std::vector<vb::Variant> parameters = lineParameters.valuesOf(lines.line(r));
        parameters.push_back(dfServerSQLParameter(lines.subKey(r)));
        if (!extra.isEmpty()) parameters.push_back(dfServerSQLParameter(ctx.secondKey));
        // A line another user deleted meanwhile must not pass for saved.
        if (update->run(parameters) == 0) raiseRowGone(table);
    };
    // The line's UPDATE of the columns its write changes alone; none when it changes nothing. The
    // lines of an edited dataset mostly change the same columns (a new date on every line): the
    // UPDATE of the last line's columns runs again for a line that changes the very same ones.
    std::optional<SaveStatement> changedUpdate;
    std::vector<size_t> changedUpdateColumns;
    auto updateChangedColumns = [&](const StoredLines& stored, int32_t r, const QString& extra) {
        const std::vector<size_t>& changed = stored.changed[size_t(r)];
        if (changed.empty()) return;
        std::vector<vb::Variant> keys{stored.keyParameters[size_t(r)]};
        if (!extra.isEmpty()) keys.push_back(dfServerSQLParameter(ctx.secondKey));
        if (!changedUpdate || changed != changedUpdateColumns) {
            changedUpdate.emplace(*ctx.cn, updateOfColumns(table, layout.writtenNames, changed) + " WHERE " +
                                               layout.subKeyName + " = ?" + extra);
            changedUpdateColumns = changed;
        }
        if (changedUpdate->run(valuesAt(stored.parameters[size_t(r)], changed, keys)) == 0)
            raiseRowGone(table);
    };
    // stored: the sub-keys of the table's stored lines of this dataset.
    auto deleteLinesNotSent = [&](const std::vector<vb::Variant>& stored) {
        std::vector<LineKey> sentKeys;
        sentKeys.reserve(size_t(lineCount));
        for (int32_t r = 0; r < lineCount; ++r) sentKeys.emplace_back(lines.subKey(r));
        std::vector<vb::Variant> gone;
        for (const vb::Variant& key : stored) {
            const LineKey storedKey(key);
            const bool sent = std::any_of(sentKeys.begin(), sentKeys.end(),
                                          [&](const LineKey& sentKey) { return sentKey.sameAs(storedKey); });
            if (!sent) gone.push_back(key);
        }
        // One statement for each run of up to kKeysPerDelete keys (one for every line went a line at a time).
        for (size_t first = 0; first < gone.size(); first += kKeysPerDelete) {
            const size_t count = std::min(kKeysPerDelete, gone.size() - first);
            std::vector<vb::Variant> keys;
            keys.reserve(count);
            for (size_t k = first; k < first + count; ++k) keys.push_back(dfServerSQLParameter(gone[k]));
            SaveStatement(*ctx.cn, deleteByKeysSql(table, layout.subKeyName, count)).run(keys);
        }
    };

    if (newHeader) {
        for (int32_t r = 0; r < lineCount; ++r) insertLine(r, QStringLiteral("GetMaxNumberでエラー発生"));
        return;
    }
    const QString numberingFailure = QStringLiteral("MyAutoNumberでエラー発生");
    if (ctx.DType == enumHS) {
        if (layout.subKey < 0)
            throw vb::Error(-2147217904, table + QStringLiteral(" に副Keyの列がありません。"));
        QString extra;
        std::vector<vb::Variant> headerKeys{dfServerSQLParameter(ctx.headerKey)};
        if (secondKey && !layout.secondMainKeyName.isEmpty()) {
            extra = " and " + layout.secondMainKeyName + " = ?";
            headerKeys.push_back(dfServerSQLParameter(ctx.secondKey));
        }
        const QString where = extra.isEmpty() ? layout.headerWhere : layout.headerWhere + extra;
        bool updatesLines = false;
        for (int32_t r = 0; r < lineCount; ++r)
            updatesLines = updatesLines || dfNullToLong(lines.subKey(r)) != 0;
        std::optional<StoredLines> stored;
        if (!triggers && updatesLines && !layout.writtenNames.empty())
            stored.emplace(*ctx.cn, layout, lines, lineParameters, table, where, headerKeys);
        if (!triggers && !keysSent(lines) && layout.subKeyName == counter && !layout.mainKeyName.isEmpty()) {
            // No line sent is a stored one, so every stored line of the header goes; its sub-key is
            // the table's AutoNumber key (never Null, one row each), so the header's own condition
            // finds the same rows as their keys would, and nothing else runs on a delete.
            if (extra.isEmpty()) {
                SaveStatement(*ctx.cn, layout.deleteOfHeader).run(headerKeys);
            } else {
                SaveStatement(*ctx.cn, "DELETE * From " + table + where).run(headerKeys);
            }
        } else {
            deleteLinesNotSent(stored ? stored->keys
                                      : firstColumn(*ctx.cn,
                                                    "SELECT " + layout.subKeyName + " From " + table + where,
                                                    headerKeys));
        }
        for (int32_t r = 0; r < lineCount; ++r) {
            if (dfNullToLong(lines.subKey(r)) == 0) {
                insertLine(r, numberingFailure);
            } else if (stored && stored->compared) {
                updateChangedColumns(*stored, r, extra);
            } else {
                updateLine(r, extra);
            }
        }
        return;
    }
    if (layout.subKey >= 0) {
        if (vb::CStr(ctx.AllSQL).isEmpty()) throw vb::Error(-2, QStringLiteral("AllSQLが空文"));
        deleteLinesNotSent(recordsetKeys(ctx.cn, vb::CStr(ctx.AllSQL), layout.subKeyName));
        for (int32_t r = 0; r < lineCount; ++r) {
            if (dfNullToLong(lines.subKey(r)) != 0) {
                updateLine(r, QString());
            } else {
                insertLine(r, numberingFailure);
            }
        }
        return;
    }
    if (!vb::CStr(ctx.AllSQL).isEmpty()) ctx.cn->execute(vb::CStr(ctx.AllSQL));
    for (int32_t r = 0; r < lineCount; ++r) insertLine(r, numberingFailure);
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
