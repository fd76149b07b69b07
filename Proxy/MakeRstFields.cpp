/*
 * Appends fields to the ADO recordset held in a Variant, either from one flat list of field
 * descriptions or from an array of small arrays, the latter passing through sfMakeRstFieldsSub one
 * field at a time. Each of the three entry points returns an empty string on success and an error
 * text otherwise. Nothing is rolled back: fields appended before an error stay in the recordset.
 */
#include "Proxy/MakeRstFields.h"

#include "Server/ServerTypes.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

QString line(const QString& procedure, int32_t step, const QString& message) {
    return dfSemCreate(procedure, step, message, QString());
}

}  // namespace

QString sfMakeRstFieldsByテーブル(const vb::Variant& rst, int32_t LockType, int32_t CursorType,
                                  const vb::Variant& テーブル) {
    const QString procedure = QStringLiteral("sfMakeRstFieldsByテーブル ");
    return vb::trap(procedure, [&] {
        if (rst.isNull()) return line(procedure, -1, QStringLiteral("rstが不正です"));
        const auto recordset = rst.objectAs<ado::Recordset>();
        if (!recordset) return line(procedure, -2, QStringLiteral("レコードセットではありません"));
        // ADO lets both properties be set only while the recordset is closed, so this has to run
        // before anyone opens it.
        recordset->setLockType(LockType);
        recordset->setCursorType(CursorType);
        vb::Variant upper;
        // A failure of sfArrayUB comes back as text and goes to the caller unchanged; upper is
        // used only when that text is empty.
        const QString bound = sfArrayUB(テーブル, upper);
        if (!bound.isEmpty()) return bound;
        // b stands on the first entry of each group: with an upper bound of 7 it takes 0 and 4 and
        // two fields are appended. Only b itself is compared with the bound, so the list must
        // consist of complete groups.
        for (int32_t b = 0; b <= vb::CLng(upper); b += dataset::kFieldListStride) {
            recordset->fields().append(
                vb::CStr(テーブル(b + dataset::FieldName)), vb::CLng(テーブル(b + dataset::FieldType)),
                vb::CLng(テーブル(b + dataset::FieldSize)), vb::CLng(テーブル(b + dataset::FieldAttributes)));
        }
        return QString();
    });
}

QString sfMakeRstFields(const vb::Variant& rst, const vb::Variant& FName) {
    const QString procedure = QStringLiteral("sfMakeRstFields ");
    return vb::trap(procedure, [&] {
        const vb::Array& extras = FName.asArray();
        for (int32_t a = 0; a <= extras.ubound(1); ++a) {
            const vb::Variant& e = extras(a);
            QString added;
            // The upper bound is one less than the number of entries, so 1 means name and type
            // only. Entries that are left out fall back to the Missing defaults of
            // sfMakeRstFieldsSub.
            switch (e.asArray().ubound(1)) {
                case 1:
                    added = sfMakeRstFieldsSub(rst, e(0), e(1));
                    break;
                case 2:
                    added = sfMakeRstFieldsSub(rst, e(0), e(1), e(2));
                    break;
                case 3:
                    added = sfMakeRstFieldsSub(rst, e(0), e(1), e(2), e(3));
                    break;
                default:
                    return line(procedure, -1, QStringLiteral("ParamArrayのミス"));
            }
            if (!added.isEmpty())
                return chainError(added, procedure, -2, QStringLiteral("sfMakeRstFieldsSubでエラー発生"));
        }
        return QString();
    });
}

QString sfMakeRstFieldsSub(const vb::Variant& rst, const vb::Variant& Name, const vb::Variant& Type,
                           const vb::Variant& DefinedSize, const vb::Variant& Attrib) {
    const QString procedure = QStringLiteral("sfMakeRstFieldsSub ");
    return vb::trap(procedure, [&] {
        if (rst.isNull()) return line(procedure, -1, QStringLiteral("rstが不正です"));
        if (Name.isEmpty() || (Name.isString() && Name.asString().isEmpty()))
            return line(procedure, -2, QStringLiteral("フィード名がありません"));
        if (Type.isNull()) return line(procedure, -3, QStringLiteral("フィードタイプは必須です"));
        const auto recordset = rst.objectAs<ado::Recordset>();
        // This case is thrown inside vb::trap, unlike the checks above it, which return their own
        // step numbers.
        if (!recordset) throw vb::Error(vb::err::kObjectRequired);
        // An element of just name and type arrives here with both values Missing and gets size 0
        // and adFldUnspecified.
        const int32_t size = DefinedSize.isMissing() ? 0 : vb::CLng(DefinedSize);
        const int32_t attributes = Attrib.isMissing() ? int32_t(ado::adFldUnspecified) : vb::CLng(Attrib);
        recordset->fields().append(vb::CStr(Name), vb::CLng(Type), size, attributes);
        return QString();
    });
}
