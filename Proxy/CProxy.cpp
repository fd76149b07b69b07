#include "Proxy/CProxy.h"

#include "Proxy/FormBinding.h"
#include "Server/CServer.h"
#include "Server/Cテーブル.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ProgramFolder.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ConnectionString.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Math.h"

namespace {

const char* const kPasswordProperty = "Jet OLEDB:Database Password";

QString line(const QString& procedure, int32_t step, const QString& message) {
    return dfSemCreate(procedure, step, message, QString());
}

}  // namespace

CProxy::CProxy() : m_Server(std::make_shared<CServer>()), m_Serverテーブル(std::make_shared<Cテーブル>()) {}

CProxy::~CProxy() = default;

// ---- Properties ------------------------------------------------------------------------------

void CProxy::setHSJyunbanIncrimente(bool value) {
    m_HSJyunbanIncrimente = value;
    m_Server->setHSJyunbanIncrimente(value);
}

void CProxy::setBrelmarPassword(const QString& password) {
    m_BrelmarPassword = password;
    m_Server->setBrelmarPassword(password);
    m_Serverテーブル->setBrelmarPassword(password);
}

std::shared_ptr<ado::Recordset> CProxy::rstSub(int16_t Index) const {
    if (Index < 0 || Index >= int32_t(m_rstSub.size())) throw vb::Error(vb::err::kSubscript);
    return m_rstSub[size_t(Index)];
}

int16_t CProxy::rstSubRecordCount(int16_t Index) const {
    const std::shared_ptr<ado::Recordset> rst = rstSub(Index);
    if (!rst) throw vb::Error(vb::err::kObjectNotSet);
    const int32_t count = rst->recordCount();
    if (count > 32767 || count < -32768) throw vb::Error(vb::err::kOverflow);
    return int16_t(count);
}

std::shared_ptr<ado::Recordset> CProxy::GetDataMember(const QString& DataMember) const {
    try {
        const auto rst = rstSub(int16_t(vb::CInt(vb::Val(DataMember))));
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        return rst;
    } catch (...) {
        throw ServerError(dsProxyError, QStringLiteral("Proxy.Class_GetDataMember"),
                          QStringLiteral("Proxy.Class_GetDataMember   In ErrHandler"));
    }
}

QString CProxy::FieldType(int32_t adoType) { return m_Serverテーブル->FieldType(int16_t(adoType)); }

// ---- Set-up ----------------------------------------------------------------------------------

QString CProxy::sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) {
    const QString procedure = QStringLiteral("sfSetDBPath ");
    // The password never goes into the string: every connection sets it as a property.
    m_ConnectionString = ado::ConnectionString::forJetFile(strDBPath);
    return vb::trap(procedure, [&] {
        if (!m_Server->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
            return line(procedure, -1, QStringLiteral("Pathが設定できません"));
        return QString();
    });
}

QString CProxy::sfSetType(enumType mType) {
    return vb::trap(QStringLiteral("IProxy_sfSetType "), [&] {
        m_PType = mType;
        return QString();
    });
}

QString CProxy::sfSetTargetForm(const vb::Variant& frm) {
    const QString procedure = QStringLiteral("IProxy_sfSetTargetForm ");
    return vb::trap(procedure, [&] {
        const IFormBinding* forms = proxyFormBinding();
        if (!forms || !forms->isForm(frm))
            return line(procedure, -1, QStringLiteral("引数が Form ではありません"));
        m_frmTarget = frm;
        return QString();
    });
}

QString CProxy::sfOpenLocal() {
    const QString procedure = QStringLiteral("sfOpenLocal ");
    m_cn = std::make_shared<ado::Connection>();
    return vb::trap(procedure, [&] {
        m_cn->setConnectionString(
            ado::ConnectionString::forJetFile(programFolder() + QStringLiteral("/local.mdb")));
        if (!m_BrelmarPassword.isEmpty()) m_cn->setProperty(kPasswordProperty, m_BrelmarPassword);
        m_cn->open();
        if (m_cn->state() != ado::adStateOpen)
            return line(procedure, -1, QStringLiteral("LocalDataSetが開けません"));
        return QString();
    });
}

bool CProxy::dfIsRstOk() {
    return vb::trapValue(false, [this] {
        const auto lastDetailSet = [this] {
            const int32_t last = m_一次Data.Meisai2->count() - 1;
            return last >= 0 && last < int32_t(m_rstSub.size()) && m_rstSub[size_t(last)] != nullptr;
        };
        switch (m_PType) {
            case enumHS:
                return dfIsNotNullEmpty(m_テーブルHeader) && lastDetailSet();
            case enumOne:
                return dfIsNotNullEmpty(m_テーブルHeader);
            case enumAll:
                return lastDetailSet();
            case enumHsS:
                return true;
        }
        return false;
    });
}

// ---- Controls and fields (the header writer and the display's form binding do the work) ----

QString CProxy::sfSetDataToFieldFromControl(const vb::Variant& frmTarget, const QString& strTableName,
                                            const vb::Variant& rst, IDisplay* Display) {
    return vb::trap(QStringLiteral("IProxy_sfSetDataToFieldFromControl "), [&] {
        IFormBinding* forms = proxyFormBinding();
        // Without the display library no value is a form.
        if (!forms) throw vb::Error(frmTarget.isObject() ? vb::err::kNotSupported : vb::err::kObjectRequired);
        return forms->sfSetDataToFieldFromControl(m_writer, frmTarget, strTableName, rst);
    });
}

QString CProxy::sfValidate(const vb::Variant& strField, vb::Variant& strNew) {
    return m_writer.sfValidate(strField, strNew);
}

QString CProxy::sfSetValue(const vb::Variant& strField, vb::Variant& strNew) {
    return m_writer.sfSetValue(strField, strNew);
}
