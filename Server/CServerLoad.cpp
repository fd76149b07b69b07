#include <optional>
#include <utility>

#include "Server/CMeisai.h"
#include "Server/CServer.h"
#include "Server/ServerSql.h"
#include "Server/ServerTrap.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/SqlRows.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

namespace {

const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kOpenerFailed = QStringLiteral("sfOpenRecordsetBySQLの呼び出しでエラー");
const QString kNoPath = QStringLiteral("strDBPath がありません");

// The value as the proxy receives it: Null kept as Null (a Null amount or text must come back as
// Null, not as 0 or ""), Yes/No as the text of -1/0, the numbers the data file stores, a text, date or
// number as it was read (the proxy writes each by its field's type, through its text where a value
// and its text could differ), anything else as its text.
vb::Variant loadedValue(vb::Variant&& value) {
    switch (value.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            return vb::Variant::null();
        case vb::VarType::Boolean:
            return value.asBoolean() ? QStringLiteral("-1") : QStringLiteral("0");
        case vb::VarType::String:
        case vb::VarType::Date:
        case vb::VarType::Byte:
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Currency:
        case vb::VarType::Single:
        case vb::VarType::Double:
            return std::move(value);
        default:
            return vb::CStr(value);
    }
}

// The fields and rows of the SELECT, read to the end, or nothing when it cannot be read. The load
// only reads them, so no recordset is built.
std::optional<ado::SqlValues> readAll(const std::shared_ptr<ado::Connection>& cn, const QString& sql) {
    return vb::trapValue(std::optional<ado::SqlValues>(),
                         [&] { return std::optional<ado::SqlValues>(cn->readValues(sql)); });
}

// The rows a probe found, handed to the load of the same statement that follows it while the file
// reads the same (jet::DataStamp): reading them again would give the same rows.
struct Probed {
    QString sql;
    jet::DataStamp stamp;
    ado::SqlValues values;
};

std::optional<Probed>& lastProbe() {
    static std::optional<Probed> probed;
    return probed;
}

std::optional<jet::DataStamp> stampOf(const std::shared_ptr<ado::Connection>& cn) {
    return vb::trapValue(std::optional<jet::DataStamp>(), [&] { return cn->database().dataStamp(); });
}

// The rows of the SELECT: those the probe before found, else read now.
std::optional<ado::SqlValues> readLoaded(const std::shared_ptr<ado::Connection>& cn, const QString& sql) {
    std::optional<Probed> probed = std::exchange(lastProbe(), std::nullopt);
    if (probed && probed->sql == sql && stampOf(cn) == probed->stamp) return std::move(probed->values);
    return readAll(cn, sql);
}

int32_t upperDetail(const vb::Variant& strSubSQL) {
    return strSubSQL.isArray() && strSubSQL.asArray().dims() > 0 ? strSubSQL.asArray().ubound(1) : 0;
}

QString detailSql(const vb::Variant& strSubSQL, int32_t i) {
    return vb::CStr(strSubSQL.isArray() ? strSubSQL(i) : strSubSQL);
}

std::shared_ptr<CMeisai> meisaiOf(const ServerDataType& data, int32_t number) {
    auto meisai = data.Meisai2->item(QString::number(number)).objectAs<CMeisai>();
    if (!meisai) throw vb::Error(13);
    return meisai;
}

// "" when the SELECT has rows, "Recordset is Empty" when it has none, the step's line when it
// cannot be opened.
QString probe(const std::shared_ptr<ado::Connection>& cn, const QString& sql, const QString& name,
              int32_t step) {
    std::optional<ado::SqlValues> read = readAll(cn, sql);
    if (!read) return dfSemCreate(name, step, kOpenerFailed, QString());
    if (read->rows.empty()) return kEmpty;
    // The file as the rows were read, taken before them by the read itself.
    if (const std::optional<jet::DataStamp> stamp = read->stamp)
        lastProbe() = Probed{sql, *stamp, std::move(*read)};
    return QString();
}

}  // namespace

QString CServer::sfDatasetPreLoad(enumProxyType DType, const vb::Variant& strHeadSQL,
                                  const vb::Variant& strSubSQL) {
    const QString name = QStringLiteral("IServer_sfDatasetPreLoad ");
    if (dbPath_.isEmpty()) return dfSemCreate(name, -1, kNoPath, QString());
    if (mdbOrSql_ != 0) return QString();
    return trapNamed(name, [&] {
        ado::ScopedConnection cn(newConnection());
        if (!cn.open()) return dfSemCreate(name, -4, QStringLiteral("Can not cn.Open"), QString());
        if (DType == enumHS || DType == enumOne) return probe(cn.shared(), vb::CStr(strHeadSQL), name, -2);
        QString result;
        if (DType == enumAll) {
            for (int32_t i = 0; i <= upperDetail(strSubSQL) && result.isEmpty(); ++i)
                result = probe(cn.shared(), detailSql(strSubSQL, i), name, -3);
        }
        return result;
    });
}

QString CServer::sfDatasetLoad(enumProxyType DType, const vb::Variant& strHeadSQL, vb::Variant& strSubSQL,
                               ServerDataType& data, const vb::Variant& subNo) {
    const QString name = QStringLiteral("IServer_sfDatasetLoad ");
    if (dbPath_.isEmpty()) return dfSemCreate(name, -1, kNoPath, QString());
    if (mdbOrSql_ != 0) return QString();
    return trapNamed(name, [&] {
        ado::ScopedConnection cn(newConnection());
        if (!cn.open()) return dfSemCreate(name, -4, QStringLiteral("Can not cn.Open"), QString());
        QString result;
        vb::Array keys;
        if (DType == enumHS || DType == enumOne) result = loadHeader(cn.shared(), strHeadSQL, data, keys);
        const bool withSubNo = !subNo.isMissing();
        std::vector<int16_t> numbers;
        if (result.isEmpty() && (DType == enumHS || DType == enumAll) && !withSubNo) {
            for (int32_t i = 0; i <= upperDetail(strSubSQL); ++i) numbers.push_back(int16_t(i));
        } else if (result.isEmpty() && DType == enumAll) {
            numbers.push_back(vb::CInt(subNo));
        }
        bool stop = false;
        for (int16_t i : numbers) {
            result = loadDetail(cn.shared(), DType, strSubSQL, i, data, keys, stop);
            if (stop) break;
        }
        return result;
    });
}

QString CServer::loadHeader(const std::shared_ptr<ado::Connection>& cn, const vb::Variant& strHeadSQL,
                            ServerDataType& data, vb::Array& keys) {
    const bool singleName = !data.HeaderIDName.isArray();
    keys = singleName ? vb::Array({{0, 0}}) : vb::Array({{0, -1}});
    const auto read = readLoaded(cn, vb::CStr(strHeadSQL));
    if (!read) return dfSemCreate(QStringLiteral("IServer_sfDatasetLoad "), -2, kOpenerFailed, QString());
    if (read->rows.empty()) {
        data.Header = vb::Variant::null();
        return kEmpty;
    }
    const std::vector<vb::Variant>& first = read->rows.front();
    const int n = int(read->fields.size());
    vb::Array header({{0, dataset::kHeaderLastRow}, {0, n - 1}});
    for (int j = 0; j < n; ++j) {
        const QString& fieldName = read->fields[size_t(j)].name;
        const vb::Variant& raw = first[size_t(j)];
        header(dataset::Value, j) = loadedValue(vb::Variant(raw));
        if (singleName) {
            if (data.HeaderIDName.isString() && data.HeaderIDName.asString() == fieldName) keys(0) = raw;
            continue;
        }
        const vb::Array& names = data.HeaderIDName.asArray();
        for (const vb::Variant& idName : names.elements()) {
            if (idName.isString() && idName.asString() == fieldName) {
                keys.redimPreserve({{0, keys.ubound(1) + 1}});
                keys(keys.ubound(1)) = raw;
                break;
            }
        }
    }
    data.Header = vb::Variant(std::move(header));
    return QString();
}

QString CServer::loadDetail(const std::shared_ptr<ado::Connection>& cn, enumProxyType DType,
                            vb::Variant& strSubSQL, int16_t number, ServerDataType& data,
                            const vb::Array& keys, bool& stop) {
    QString sql;
    if (DType == enumHS) {
        // The caller's array keeps the replaced text: the field list is read from the same SQL later.
        if (!strSubSQL.isArray()) throw vb::Error(13);
        sql = dfReplaceSQLParam(strSubSQL.asArray()(number), vb::Variant(keys));
    } else {
        sql = detailSql(strSubSQL, number);
    }
    auto read = readLoaded(cn, sql);
    if (!read) {
        stop = true;
        return dfSemCreate(QStringLiteral("IServer_sfDatasetLoad "), -3, kOpenerFailed, QString());
    }
    if (read->rows.empty()) {
        if (DType == enumAll) {
            meisaiOf(data, number)->set一次Meisai(vb::Variant::null());
            stop = true;
            return kEmpty;
        }
        return QString();
    }
    auto meisai = meisaiOf(data, number);
    const int n = int(read->fields.size());
    const int32_t r = int32_t(read->rows.size());
    vb::Array rows({{0, r - 1}, {0, n - 1}});
    for (int32_t row = 0; row < r; ++row) {
        std::vector<vb::Variant>& values = read->rows[size_t(row)];
        for (int j = 0; j < n; ++j) rows(row, j) = loadedValue(std::move(values[size_t(j)]));
    }
    meisai->set一次Meisai(vb::Variant(std::move(rows)));
    return QString();
}
