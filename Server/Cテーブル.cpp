#include "Server/Cテーブル.h"

#include <memory>
#include <utility>

#include "Server/ServerTypes.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

namespace {

const char* const kPasswordProperty = "Jet OLEDB:Database Password";

}  // namespace

vb::Variant dataset::fieldListOf(const ado::Recordset& rs) {
    const int n = rs.fields().count();
    vb::Array list({{0, kFieldListStride * n - 1}});
    for (int k = 0; k < n; ++k) {
        const ado::Field& f = rs.fields()[k];
        const int32_t at = kFieldListStride * k;
        list(at + FieldName) = f.name();
        list(at + FieldType) = f.type();
        list(at + FieldSize) = f.definedSize();
        list(at + FieldAttributes) = f.attributes();
    }
    return vb::Variant(std::move(list));
}

vb::Variant Cテーブル::GetFieldNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                        const vb::Variant& テーブル名) {
    const QString table = vb::CStr(テーブル名);
    const QString source = M_MDBorSQL_Kaimo == 0 ? "SELECT " + table + ".* From " + table + ";" : QString();
    return fieldList(ConnectionString, M_MDBorSQL_Kaimo, source,
                     "Server.Cテーブル.Iテーブル_GetFieldNameType",
                     "Server.Cテーブル.Iテーブル_GetFieldNameType  In ErrHandler");
}

vb::Variant Cテーブル::GetQueryNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                        const vb::Variant& テーブル名) {
    return fieldList(ConnectionString, M_MDBorSQL_Kaimo, vb::CStr(テーブル名),
                     "Server.Cテーブル.Iテーブル_GetQueryNameType", QString());
}

// An empty trapDescription means: the trapped error's description followed by "In ErrHandler".
vb::Variant Cテーブル::fieldList(const QString& connectionString, int16_t mdbOrSql, const QString& source,
                                 const QString& errorSource, const QString& trapDescription) {
    auto cn = std::make_shared<ado::Connection>();
    try {
        cn->setConnectionString(connectionString);
        if (!password_.isEmpty()) cn->setProperty(kPasswordProperty, password_);
    } catch (const vb::Error& e) {
        throw ServerError(dsServerError, errorSource,
                          trapDescription.isEmpty() ? e.description() + "In ErrHandler" : trapDescription);
    }
    ado::ScopedConnection scoped(cn);
    if (!scoped.open()) {
        throw ServerError(dsDataBaceError, errorSource,
                          mdbOrSql == 0 ? QStringLiteral("MDBコネクションが開けませんでした。")
                                        : QStringLiteral("SQLコネクションが開けませんでした。"));
    }
    try {
        // Only data files are served: a stored-procedure command has nothing to run here.
        if (mdbOrSql != 0) throw vb::Error(3251, QStringLiteral("ストアドプロシージャは使えません。"));
        auto rs = std::make_shared<ado::Recordset>();
        rs->open(source, cn);
        if (!rs->isOpen()) throw vb::Error(3704);
        vb::Variant list = dataset::fieldListOf(*rs);
        rs->close();
        return list;
    } catch (const vb::Error& e) {
        throw ServerError(dsServerError, errorSource,
                          trapDescription.isEmpty() ? e.description() + "In ErrHandler" : trapDescription);
    }
}

QString Cテーブル::FieldType(int16_t intType) {
    static const std::pair<int, const char*> kNames[] = {
        {20, "adBigInt"},
        {128, "adBinary"},
        {11, "adBoolean"},
        {8, "adBSTR"},
        {129, "adChar"},
        {6, "adCurrency"},
        {7, "adDate"},
        {133, "adDBDate"},
        {134, "adDBTime"},
        {135, "adDBTimeStamp"},
        {0, "adEmpty"},
        {202, "adVarWChar"},
        {72, "adGUID"},
        {9, "adIDispatch"},
        {3, "adInteger"},
        {13, "adIUnknown"},
        {205, "adLongVarBinary"},
        {201, "adLongVarChar"},
        {203, "adLongVarWChar"},
        {131, "adNumeric"},
        {14, "adDecimal"},
        {5, "adDouble"},
        {10, "adError"},
        {130, "adWChar"},
        {4, "adSingle"},
        {2, "adSmallInt"},
        {16, "adTinyInt"},
        {21, "adUnsignedBigInt"},
        {19, "adUnsignedInt"},
        {18, "adUnsignedSmallInt"},
        {17, "adUnsignedTinyInt"},
        {132, "adUserDefined"},
        {204, "adVarBinary"},
        {200, "adVarChar"},
        {12, "adVariant"},
    };
    for (const auto& [number, name] : kNames) {
        if (number == intType) return QString::fromLatin1(name);
    }
    return QString();
}
