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
    return m_Serverテーブル->GetQueryNameType(m_ConnectionString, 0, sql);
}

QString CProxy::addDetailTable(const vb::Variant& description, const vb::Variant& FName, int32_t cursorType,
                               int16_t& number, int32_t fieldsStep, int32_t extrasStep) {
    const vb::CollectionPtr& blocks = m_一次Data.Meisai2;
    blocks->add(vb::Variant(std::make_shared<CMeisai>()), QString::number(blocks->count()));
    number = int16_t(blocks->count() - 1);
    if (int32_t(m_rstSub.size()) < number + 1) m_rstSub.resize(size_t(number) + 1);
    auto rst = std::make_shared<ado::Recordset>();
    m_rstSub[size_t(number)] = rst;
    const QString made =
        sfMakeRstFieldsByテーブル(rst, ado::adLockOptimistic, ado::adOpenDynamic, description);
    if (!made.isEmpty())
        return chainError(made, kCriate, fieldsStep,
                          QStringLiteral("メモリ上のデータの領域が作成できません"));
    const QString extras = sfMakeRstFields(rst, FName);
    if (!extras.isEmpty())
        return chainError(extras, kCriate, extrasStep, QStringLiteral("追加フィールドのデータが不正です"));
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
        if (m_PType == enumHS || m_PType == enumOne) {
            m_テーブルHeader = describe(strHeadSQL);
            m_rstHeader = std::make_shared<ado::Recordset>();
            const QString made = sfMakeRstFieldsByテーブル(m_rstHeader, ado::adLockOptimistic,
                                                           ado::adOpenDynamic, m_テーブルHeader);
            if (!made.isEmpty())
                return chainError(made, kCriate, -3,
                                  QStringLiteral("メモリ上のデータの領域が作成できません"));
            const QString extras = sfMakeRstFields(m_rstHeader, FName);
            if (!extras.isEmpty())
                return chainError(extras, kCriate, -4, QStringLiteral("追加フィールドのデータが不正です"));
            openInMemory(*m_rstHeader);
        }
        if (m_PType == enumHS) {
            const vb::Array& texts = strSubSQL.asArray();
            for (int32_t i = 0; i <= texts.ubound(1); ++i) {
                m_テーブルsub = describe(texts(i));
                int16_t number = 0;
                const QString added =
                    addDetailTable(m_テーブルsub, FName, ado::adOpenDynamic, number, -5, -6);
                if (!added.isEmpty()) return added;
            }
        } else if (m_PType == enumAll) {
            m_テーブルsub = describe(strSubSQL);
            if (dfIsCollectionKey(m_一次Data.Meisai2, QString::number(m_一次Data.Meisai2->count())))
                return dfSemCreate(kCriate, -4, QStringLiteral("m_一次Data.Meisai2.Add エラー"), QString());
            return addDetailTable(m_テーブルsub, FName, ado::adOpenKeyset, No, -5, -6);
        }
        return QString();
    });
}
