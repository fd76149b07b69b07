/*
 * Builds the empty recordsets that raw rows are later written into. For each SQL text a field
 * description is fetched, turned into fields, extended by the caller's extra fields, and the
 * recordset is then opened without a source. pType_ decides the extent: enumHS makes the header
 * and one detail table per text, enumOne the header alone, enumAll one further detail table per
 * call. The descriptions stay in テーブルHeader_ and テーブルsub_, where loading and undo read them again.
 */
#include "Proxy/CProxy.h"
#include "Proxy/MakeRstFields.h"
#include "Server/CMeisai.h"
#include "Server/Iテーブル.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Error.h"

// Building the empty in-memory recordsets whose fields match the screen's SQL.

namespace {

const QString kCriate = QStringLiteral("IProxy_sfDataSetCriate ");

// Opens a recordset built in memory: no source, no connection, types and options left unspecified.
void openInMemory(ado::Recordset& rst) {
    rst.open(vb::Variant(), nullptr, ado::adOpenUnspecified, ado::adLockUnspecified, ado::adCmdUnspecified);
}

}  // namespace

vb::Variant CProxy::describe(const vb::Variant& sql) {
    return serverテーブル_->GetQueryNameType(connectionString_, 0, sql);
}

// Raw block and recordset are paired by index: with two blocks present, the new block gets key
// "2", number becomes 2 and rstSub_ grows to three entries. Both are registered before the fields
// are made, so an error return leaves them in place.
QString CProxy::addDetailTable(const vb::Variant& description, const vb::Variant& FName, int32_t cursorType,
                               int16_t& number, int32_t fieldsStep, int32_t extrasStep) {
    const vb::CollectionPtr& blocks = 一次Data_.Meisai2;
    blocks->add(vb::Variant(std::make_shared<CMeisai>()), QString::number(blocks->count()));
    number = int16_t(blocks->count() - 1);
    if (int32_t(rstSub_.size()) < number + 1) rstSub_.resize(size_t(number) + 1);
    auto rst = std::make_shared<ado::Recordset>();
    rstSub_[size_t(number)] = rst;
    const QString made =
        sfMakeRstFieldsByテーブル(rst, ado::adLockOptimistic, ado::adOpenDynamic, description);
    if (!made.isEmpty())
        return chainError(made, kCriate, fieldsStep,
                          QStringLiteral("メモリ上のデータの領域が作成できません"));
    // Extra fields have to be appended before the open, as ADO refuses new fields on an open
    // recordset.
    const QString extras = sfMakeRstFields(rst, FName);
    if (!extras.isEmpty())
        return chainError(extras, kCriate, extrasStep, QStringLiteral("追加フィールドのデータが不正です"));
    // Cursor and lock type can only be set while the recordset is closed; openInMemory then passes
    // both as unspecified.
    if (cursorType == ado::adOpenKeyset) {
        rst->setLockType(ado::adLockOptimistic);
        rst->setCursorType(ado::adOpenKeyset);
    }
    openInMemory(*rst);
    return QString();
}

QString CProxy::sfDataSetCriate(const vb::Variant& strHeadSQL, const vb::Variant& strSubSQL, int16_t& No,
                                const vb::Variant& FName) {
    return vb::trap(kCriate, [&] {
        if (pType_ == enumHS || pType_ == enumOne) {
            テーブルHeader_ = describe(strHeadSQL);
            rstHeader_ = std::make_shared<ado::Recordset>();
            const QString made = sfMakeRstFieldsByテーブル(rstHeader_, ado::adLockOptimistic,
                                                           ado::adOpenDynamic, テーブルHeader_);
            if (!made.isEmpty())
                return chainError(made, kCriate, -3,
                                  QStringLiteral("メモリ上のデータの領域が作成できません"));
            const QString extras = sfMakeRstFields(rstHeader_, FName);
            if (!extras.isEmpty())
                return chainError(extras, kCriate, -4, QStringLiteral("追加フィールドのデータが不正です"));
            openInMemory(*rstHeader_);
        }
        if (pType_ == enumHS) {
            const vb::Array& texts = strSubSQL.asArray();
            for (int32_t i = 0; i <= texts.ubound(1); ++i) {
                // After the loop テーブルsub_ describes the last table only, which is why refillDetail
                // checks it against the recordset.
                テーブルsub_ = describe(texts(i));
                int16_t number = 0;
                const QString added = addDetailTable(テーブルsub_, FName, ado::adOpenDynamic, number, -5, -6);
                if (!added.isEmpty()) return added;
            }
        } else if (pType_ == enumAll) {
            テーブルsub_ = describe(strSubSQL);
            // Tests the key addDetailTable is about to use, before anything is added.
            if (dfIsCollectionKey(一次Data_.Meisai2, QString::number(一次Data_.Meisai2->count())))
                return dfSemCreate(kCriate, -4, QStringLiteral("m_一次Data.Meisai2.Add エラー"), QString());
            return addDetailTable(テーブルsub_, FName, ado::adOpenKeyset, No, -5, -6);
        }
        return QString();
    });
}
