/*
 * Carries the proxy's less trivial properties, its set-up and its entry points for controls and
 * fields. Set-up stores the kind, form, path and password that later calls depend on; the password
 * in particular must be set before sfOpenLocal, which reads it while opening. Field work is handed
 * to writer_, which calls back into this object for readiness, kind, header recordset and type
 * names. The methods returning a QString give an empty one on success.
 */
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

// A property of the Jet provider, which it reads when the connection opens.
const char* const kPasswordProperty = "Jet OLEDB:Database Password";

QString line(const QString& procedure, int32_t step, const QString& message) {
    return dfSemCreate(procedure, step, message, QString());
}

}  // namespace

// writer_ is bound to this object by its initializer in the class and keeps a reference to it,
// which is one reason why a proxy cannot be copied.
CProxy::CProxy() : server_(std::make_shared<CServer>()), serverテーブル_(std::make_shared<Cテーブル>()) {}

CProxy::~CProxy() = default;

// ---- Properties ------------------------------------------------------------------------------

void CProxy::setHSJyunbanIncrimente(bool value) {
    hsJyunbanIncrimente_ = value;
    // Only the server held at this moment receives the flag; one assigned afterwards through
    // setServer needs this call again.
    server_->setHSJyunbanIncrimente(value);
}

// Kept for sfOpenLocal and handed to both services. As with the flag above, services replaced
// later do not receive it.
void CProxy::setBrelmarPassword(const QString& password) {
    brelmarPassword_ = password;
    server_->setBrelmarPassword(password);
    serverテーブル_->setBrelmarPassword(password);
}

std::shared_ptr<ado::Recordset> CProxy::rstSub(int16_t Index) const {
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    // The entry itself may be null, so callers here test for that.
    if (Index < 0 || Index >= int32_t(rstSub_.size())) throw vb::Error(vb::err::kSubscript);
    return rstSub_[size_t(Index)];
}

int16_t CProxy::rstSubRecordCount(int16_t Index) const {
    const std::shared_ptr<ado::Recordset> rst = rstSub(Index);
    if (!rst) throw vb::Error(vb::err::kObjectNotSet);
    const int32_t count = rst->recordCount();
    // Without this check a count of 32768 would wrap round to a negative number in the 16-bit
    // result.
    if (count > 32767 || count < -32768) throw vb::Error(vb::err::kOverflow);
    return int16_t(count);
}

std::shared_ptr<ado::Recordset> CProxy::GetDataMember(const QString& DataMember) const {
    try {
        // "2abc" selects detail 2, and a text without a leading number selects detail 0.
        const auto rst = rstSub(int16_t(vb::CInt(vb::Val(DataMember))));
        if (!rst) throw vb::Error(vb::err::kObjectNotSet);
        return rst;
    } catch (...) {
        // Replaces whatever went wrong, be it a bad index or an unset recordset, with one error,
        // so the original number and text do not reach the consumer.
        throw ServerError(dsProxyError, QStringLiteral("Proxy.Class_GetDataMember"),
                          QStringLiteral("Proxy.Class_GetDataMember   In ErrHandler"));
    }
}

// ADO type codes are small, 202 for adVarWChar for example, so the narrowing keeps their value.
QString CProxy::FieldType(int32_t adoType) { return serverテーブル_->FieldType(int16_t(adoType)); }

// ---- Set-up ----------------------------------------------------------------------------------

QString CProxy::sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) {
    const QString procedure = QStringLiteral("sfSetDBPath ");
    // The password never goes into the string: every connection sets it as a property.
    connectionString_ = ado::ConnectionString::forJetFile(strDBPath);
    return vb::trap(procedure, [&] {
        // The server's own error text is dropped in favour of step -1. connectionString_ has been
        // set by then and keeps the new path even if the server refuses it.
        if (!server_->sfSetDBPath(MdbOrSql, strDBPath).isEmpty())
            return line(procedure, -1, QStringLiteral("Pathが設定できません"));
        return QString();
    });
}

QString CProxy::sfSetType(enumType mType) {
    return vb::trap(QStringLiteral("IProxy_sfSetType "), [&] {
        pType_ = mType;
        return QString();
    });
}

QString CProxy::sfSetTargetForm(const vb::Variant& frm) {
    const QString procedure = QStringLiteral("IProxy_sfSetTargetForm ");
    return vb::trap(procedure, [&] {
        const IFormBinding* forms = proxyFormBinding();
        // With no form binding registered every value is refused. A refusal leaves the previous
        // frmTarget_ in place.
        if (!forms || !forms->isForm(frm))
            return line(procedure, -1, QStringLiteral("引数が Form ではありません"));
        frmTarget_ = frm;
        return QString();
    });
}

QString CProxy::sfOpenLocal() {
    const QString procedure = QStringLiteral("sfOpenLocal ");
    // A new connection replaces the old one before anything can fail, so after an error cn_ holds
    // this connection and not the earlier one.
    cn_ = std::make_shared<ado::Connection>();
    return vb::trap(procedure, [&] {
        cn_->setConnectionString(
            ado::ConnectionString::forJetFile(programFolder() + QStringLiteral("/local.mdb")));
        // Has to come before open, since the provider needs the password to open the file.
        if (!brelmarPassword_.isEmpty()) cn_->setProperty(kPasswordProperty, brelmarPassword_);
        cn_->open();
        if (cn_->state() != ado::adStateOpen)
            return line(procedure, -1, QStringLiteral("LocalDataSetが開けません"));
        return QString();
    });
}

// Tells whether the parts needed by the current kind exist. An error raised on the way counts as
// not ready.
bool CProxy::dfIsRstOk() {
    return vb::trapValue(false, [this] {
        const auto lastDetailSet = [this] {
            // Only the last detail table is tested. With two tables in the list, last is 1, so
            // rstSub_ must have at least two entries and the second must be set; with none, last
            // is -1 and the answer is false.
            const int32_t last = 一次Data_.Meisai2->count() - 1;
            return last >= 0 && last < int32_t(rstSub_.size()) && rstSub_[size_t(last)] != nullptr;
        };
        switch (pType_) {
            case enumHS:
                return dfIsNotNullEmpty(テーブルHeader_) && lastDetailSet();
            case enumOne:
                return dfIsNotNullEmpty(テーブルHeader_);
            case enumAll:
                return lastDetailSet();
            // This kind needs neither a header description nor a detail recordset to count as
            // ready.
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
        // The binding receives writer_ so that its values go through the same conversions as
        // sfSetValue. Display is not passed on.
        return forms->sfSetDataToFieldFromControl(writer_, frmTarget, strTableName, rst);
    });
}

QString CProxy::sfValidate(const vb::Variant& strField, vb::Variant& strNew) {
    return writer_.sfValidate(strField, strNew);
}

QString CProxy::sfSetValue(const vb::Variant& strField, vb::Variant& strNew) {
    return writer_.sfSetValue(strField, strNew);
}
