/*
 * Lists the fields of a table or query as one flat array of name, type, size and attributes, and
 * turns ADO type numbers into their constant names. The two public lookups differ only in the
 * source text and error texts they hand to fieldList, which opens a new connection for every call
 * and reads the field definitions. A recordset that already exists goes through fieldListOf
 * instead and yields the same array layout. Failures on the connection path leave as ServerError.
 */
#include "Server/Cテーブル.h"

#include <QHash>
#include <memory>
#include <utility>

#include "Server/ServerTypes.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/FieldDef.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

namespace {

const char* const kPasswordProperty = "Jet OLEDB:Database Password";

}  // namespace

namespace {

// Packs the fields into a one-dimensional array, kFieldListStride slots per field, in their given
// order. The array starts at 0, so field k begins at kFieldListStride * k; with no fields the
// upper bound comes out as -1.
vb::Variant fieldListOfDefs(const std::vector<ado::FieldDef>& fields) {
    const int n = int(fields.size());
    vb::Array list({{0, dataset::kFieldListStride * n - 1}});
    for (int k = 0; k < n; ++k) {
        const ado::FieldDef& f = fields[size_t(k)];
        const int32_t at = dataset::kFieldListStride * k;
        list(at + dataset::FieldName) = f.name;
        list(at + dataset::FieldType) = f.type;
        list(at + dataset::FieldSize) = f.definedSize;
        list(at + dataset::FieldAttributes) = f.attributes;
    }
    return vb::Variant(std::move(list));
}

}  // namespace

vb::Variant dataset::fieldListOf(const ado::Recordset& rs) {
    // Copying into FieldDef first lets both routes share one packing routine, so the slot layout
    // is decided in a single place.
    std::vector<ado::FieldDef> fields(size_t(rs.fields().count()));
    for (size_t k = 0; k < fields.size(); ++k) {
        const ado::Field& f = rs.fields()[int(k)];
        fields[k].name = f.name();
        fields[k].type = f.type();
        fields[k].definedSize = f.definedSize();
        fields[k].attributes = f.attributes();
    }
    return fieldListOfDefs(fields);
}

vb::Variant Cテーブル::GetFieldNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                        const vb::Variant& テーブル名) {
    const QString table = vb::CStr(テーブル名);
    // For any mode but 0 the text stays empty, which does no harm because fieldList raises its
    // error before it reads the source.
    const QString source = M_MDBorSQL_Kaimo == 0 ? "SELECT " + table + ".* From " + table + ";" : QString();
    return fieldList(ConnectionString, M_MDBorSQL_Kaimo, source,
                     "Server.Cテーブル.Iテーブル_GetFieldNameType",
                     "Server.Cテーブル.Iテーブル_GetFieldNameType  In ErrHandler");
}

vb::Variant Cテーブル::GetQueryNameType(const QString& ConnectionString, int16_t M_MDBorSQL_Kaimo,
                                        const vb::Variant& テーブル名) {
    // The name is passed on as it is, without a SELECT around it. The empty last argument makes
    // trapped errors keep their own description.
    return fieldList(ConnectionString, M_MDBorSQL_Kaimo, vb::CStr(テーブル名),
                     "Server.Cテーブル.Iテーブル_GetQueryNameType", QString());
}

// An empty trapDescription means: the trapped error's description followed by "In ErrHandler".
vb::Variant Cテーブル::fieldList(const QString& connectionString, int16_t mdbOrSql, const QString& source,
                                 const QString& errorSource, const QString& trapDescription) {
    auto cn = std::make_shared<ado::Connection>();
    try {
        cn->setConnectionString(connectionString);
        // The password has to be on the connection before it is opened; when none is set, the
        // property is left untouched.
        if (!password_.isEmpty()) cn->setProperty(kPasswordProperty, password_);
    } catch (const vb::Error& e) {
        throw ServerError(dsServerError, errorSource,
                          trapDescription.isEmpty() ? e.description() + "In ErrHandler" : trapDescription);
    }
    ado::ScopedConnection scoped(cn);
    // This failure is raised outside both try blocks, so it keeps its own code, dsDataBaceError,
    // and the mode only picks the wording.
    if (!scoped.open()) {
        throw ServerError(dsDataBaceError, errorSource,
                          mdbOrSql == 0 ? QStringLiteral("MDBコネクションが開けませんでした。")
                                        : QStringLiteral("SQLコネクションが開けませんでした。"));
    }
    try {
        // Only data files are served: a stored-procedure command has nothing to run here.
        if (mdbOrSql != 0) throw vb::Error(3251, QStringLiteral("ストアドプロシージャは使えません。"));
        // Only the fields are wanted: no recordset is built.
        return fieldListOfDefs(cn->readFields(source));
    } catch (const vb::Error& e) {
        throw ServerError(dsServerError, errorSource,
                          trapDescription.isEmpty() ? e.description() + "In ErrHandler" : trapDescription);
    }
}

// Gives the ADO constant name for a type number: 202 gives "adVarWChar". A number not in the table
// gives a null QString, not an error.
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
    // Each name is made once: the proxy asks for one with every value it writes.
    static const QHash<int, QString> kByNumber = [] {
        QHash<int, QString> byNumber;
        for (const auto& [number, name] : kNames)
            if (!byNumber.contains(number)) byNumber.insert(number, QString::fromLatin1(name));
        return byNumber;
    }();
    return kByNumber.value(intType);
}
