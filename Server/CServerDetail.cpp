#include <algorithm>
#include <optional>

#include "Server/CMeisai.h"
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

// The columns of one detail table that the proxy's fields match, with the value of every line.
struct DetailLists {
    vb::Variant names, kinds, markers, values;
    int32_t subKey = -1;
    QString subKeyName, mainKeyName, secondMainKeyName;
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

}  // namespace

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
    const vb::Variant rows = meisai->一次Meisai();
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
    // Matched columns, in the table's order.
    const vb::Array& fd = fieldData.asArray();
    const vb::Array& rowArray = rows.asArray();
    const int32_t lineCount = rowArray.dims() == 0 ? 0 : rowArray.ubound(1) + 1;
    std::vector<int32_t> source;
    DetailLists lists;
    std::vector<vb::Variant> names, kinds, markers;
    // The names of the fields sent, read once; each column takes the first field of its name.
    std::vector<QString> sent;
    sent.reserve(size_t(fd.ubound(2) + 1));
    for (int32_t g = 0; g <= fd.ubound(2); ++g) sent.push_back(vb::CStr(fd(dataset::Name, g)));
    for (const QString& column : serverColumnNames(*ctx.cn, table)) {
        const auto found = std::find(sent.begin(), sent.end(), column);
        if (found == sent.end()) continue;
        const int32_t g = int32_t(found - sent.begin());
        names.emplace_back(column);
        kinds.emplace_back(vb::CInt(fd(dataset::Kind, g)));
        markers.push_back(fd(dataset::Marker, g));
        source.push_back(g);
    }
    const int32_t k = int32_t(names.size());
    if (k == 0) throw vb::Error(-2147217904, table + QStringLiteral(" に一致する列がありません。"));
    vb::Array nameList({{0, k - 1}}), kindList({{0, k - 1}}), values({{0, lineCount - 1}, {0, k - 1}});
    for (int32_t c = 0; c < k; ++c) {
        nameList(c) = names[c];
        kindList(c) = kinds[c];
        const QString marker = vb::CStr(markers[c]);
        if (marker == dataset::kSubKey && (lists.subKey < 0 || ctx.DType == enumHS)) {
            lists.subKey = c;
            lists.subKeyName = vb::CStr(names[c]);
        }
        if (marker == dataset::kMainKey) lists.mainKeyName = vb::CStr(names[c]);
        if (marker == dataset::kMainKey2) lists.secondMainKeyName = vb::CStr(names[c]);
        for (int32_t r = 0; r < lineCount; ++r) {
            vb::Variant v = rowArray(r, source[c]);
            if (marker == dataset::kMainKey && !ctx.headerKey.isNull())
                v = ctx.headerKey;
            else if (marker == dataset::kMainKey2 && secondKey)
                v = ctx.secondKey;
            values(r, c) = v;
        }
    }
    lists.names = vb::Variant(std::move(nameList));
    lists.kinds = vb::Variant(std::move(kindList));
    lists.values = vb::Variant(std::move(values));

    // Each statement is prepared at its first record and run again for the others.
    std::optional<SaveStatement> insert, update;
    auto insertLine = [&](int32_t r, const QString& numberingFailure) {
        if (ctx.MyAutoNumber && !GetMaxNumber(*ctx.cn, lists.kinds, lists.values, lists.names,
                                              ctx.SubTableName, number, int16_t(r))
                                     .isEmpty()) {
            throw vb::Error(-2, numberingFailure);
        }
        if (!insert)
            insert.emplace(*ctx.cn, serverInsertSql(table, lists.names, lists.kinds, ctx.MyAutoNumber));
        insert->run(serverRecordParameters(lists.kinds, lists.values, 2, int16_t(r), ctx.MyAutoNumber));
    };
    // extra: " and <second main key> = ?" when the lines belong to a header of two keys.
    auto updateLine = [&](int32_t r, const QString& extra) {
        if (!update)
            update.emplace(*ctx.cn, "UPDATE " + table + " SET " +
                                        serverSetList(table, lists.names, lists.kinds, ctx.MyAutoNumber) +
                                        " WHERE " + lists.subKeyName + " = ?" + extra);
        std::vector<vb::Variant> parameters =
            serverRecordParameters(lists.kinds, lists.values, 2, int16_t(r), ctx.MyAutoNumber);
        parameters.push_back(dfServerSQLParameter(lists.values(r, lists.subKey)));
        if (!extra.isEmpty()) parameters.push_back(dfServerSQLParameter(ctx.secondKey));
        // A line another user deleted meanwhile must not pass for saved.
        if (update->run(parameters) == 0) raiseRowGone(table);
    };
    // stored: the sub-keys of the table's stored lines of this dataset.
    auto deleteLinesNotSent = [&](const std::vector<vb::Variant>& stored) {
        std::vector<LineKey> sentKeys;
        sentKeys.reserve(size_t(lineCount));
        for (int32_t r = 0; r < lineCount; ++r) sentKeys.emplace_back(lists.values(r, lists.subKey));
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
            SaveStatement(*ctx.cn, deleteByKeysSql(table, lists.subKeyName, count)).run(keys);
        }
    };

    if (newHeader) {
        for (int32_t r = 0; r < lineCount; ++r) insertLine(r, QStringLiteral("GetMaxNumberでエラー発生"));
        return;
    }
    const QString numberingFailure = QStringLiteral("MyAutoNumberでエラー発生");
    if (ctx.DType == enumHS) {
        if (lists.subKey < 0)
            throw vb::Error(-2147217904, table + QStringLiteral(" に副Keyの列がありません。"));
        QString extra;
        std::vector<vb::Variant> headerKeys{dfServerSQLParameter(ctx.headerKey)};
        if (secondKey && !lists.secondMainKeyName.isEmpty()) {
            extra = " and " + lists.secondMainKeyName + " = ?";
            headerKeys.push_back(dfServerSQLParameter(ctx.secondKey));
        }
        deleteLinesNotSent(firstColumn(
            *ctx.cn,
            "SELECT " + lists.subKeyName + " From " + table + " WHERE " + lists.mainKeyName + " = ?" + extra,
            headerKeys));
        for (int32_t r = 0; r < lineCount; ++r) {
            if (dfNullToLong(lists.values(r, lists.subKey)) != 0) {
                updateLine(r, extra);
            } else {
                insertLine(r, numberingFailure);
            }
        }
        return;
    }
    if (lists.subKey >= 0) {
        if (vb::CStr(ctx.AllSQL).isEmpty()) throw vb::Error(-2, QStringLiteral("AllSQLが空文"));
        deleteLinesNotSent(recordsetKeys(ctx.cn, vb::CStr(ctx.AllSQL), lists.subKeyName));
        for (int32_t r = 0; r < lineCount; ++r) {
            if (dfNullToLong(lists.values(r, lists.subKey)) != 0) {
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
