#include "Server/CServer.h"

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ConnectionString.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"

namespace {

const QString kCannotOpen = QStringLiteral("MDBコネクションが開けませんでした。");

void closeQuietly(ado::Connection* cn) {
    if (!cn) return;
    try {
        if (cn->isOpen()) cn->close();
    } catch (...) {
    }
}

}  // namespace

CServer::CServer() = default;

CServer::~CServer() { closeQuietly(transCn_.get()); }

std::shared_ptr<ado::Connection> CServer::newConnection() const {
    auto cn = std::make_shared<ado::Connection>();
    cn->setConnectionString(ado::ConnectionString::forJetFile(dbPath_));
    if (!password_.isEmpty()) cn->setProperty(QStringLiteral("Jet OLEDB:Database Password"), password_);
    return cn;
}

bool CServer::openQuietly(ado::Connection& cn) {
    try {
        cn.open();
    } catch (...) {
    }
    return cn.state() == ado::adStateOpen;
}

void CServer::raiseTrapped(const ado::Connection* cn, const QString& source) {
    const vb::Error e = vb::currentError();
    if (cn && !cn->errors().empty()) {
        const ado::ProviderError& first = cn->errors().front();
        throw ServerError(dsDataBaceError, source,
                          QStringLiteral("ADOErr No= ") + QString::number(first.number) +
                              QStringLiteral(" Err Description = ") + first.description);
    }
    throw ServerError(dsServerError, source, e.description() + QStringLiteral("In ErrHandler"));
}

QString CServer::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    dbPath_ = path;
    mdbOrSql_ = mdbOrSql;
    return QString();
}

QString CServer::sfDatasetExecute(const vb::Variant& strSQL) {
    const QString source = QStringLiteral("IServer_sfDatasetExecute");
    if (mdbOrSql_ != 0) return QString();
    std::shared_ptr<ado::Connection> cn;
    try {
        cn = newConnection();
        if (!openQuietly(*cn)) throw ServerError(dsDataBaceError, source, kCannotOpen);
        cn->execute(vb::CStr(strSQL), nullptr, ado::adCmdText);
    } catch (const ServerError&) {
        closeQuietly(cn.get());
        throw;
    } catch (...) {
        closeQuietly(cn.get());
        raiseTrapped(cn.get(), source);
    }
    closeQuietly(cn.get());
    return QString();
}

int32_t CServer::dfisSQLRecordCount(const vb::Variant& strSQL) {
    const QString source = QStringLiteral("IServer_dfisSQLRecordCount");
    if (mdbOrSql_ != 0) return 0;
    std::shared_ptr<ado::Connection> cn;
    int32_t count = 0;
    try {
        cn = newConnection();
        if (!openQuietly(*cn)) throw ServerError(dsDataBaceError, source, kCannotOpen);
        auto rs = std::make_shared<ado::Recordset>();
        try {
            rs->open(vb::CStr(strSQL), cn, ado::adOpenKeyset, ado::adLockOptimistic);
            count = (rs->bof() && rs->eof()) ? 0 : rs->recordCount();
            rs->close();
        } catch (const vb::Error&) {
            count = -1;
        }
    } catch (const ServerError&) {
        closeQuietly(cn.get());
        throw;
    } catch (...) {
        closeQuietly(cn.get());
        raiseTrapped(cn.get(), source);
    }
    closeQuietly(cn.get());
    return count;
}

bool CServer::rollBackOpenTrans() {
    if (!executeTrans_) return false;
    try {
        transCn_->rollbackTrans();
    } catch (...) {
    }
    executeTrans_ = false;
    return true;
}

void CServer::dropTransConnection() {
    closeQuietly(transCn_.get());
    transCn_.reset();
}

QString CServer::sfExecuteTransOn() {
    const QString name = QStringLiteral("IServer_sfExecuteTransOn ");
    executeTrans_ = false;
    // A previous series is abandoned: closing its connection rolls it back.
    dropTransConnection();
    if (mdbOrSql_ != 0) {
        transCn_ = std::make_shared<ado::Connection>();
        return QString();
    }
    try {
        transCn_ = newConnection();
        if (!openQuietly(*transCn_)) {
            // Reported here, not left for the first statement to stumble over.
            dropTransConnection();
            return dfSemCreate(name, -4, QStringLiteral("Can not cn.Open"), QString());
        }
        transCn_->beginTrans();
        executeTrans_ = true;
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        rollBackOpenTrans();
        dropTransConnection();
        return dfSemCreate(name, e.number(), e.description(), QString());
    }
}

QString CServer::sfExecuteTrans(const vb::Variant& strSQL) {
    if (mdbOrSql_ != 0) return QString();
    try {
        if (!transCn_) throw vb::Error(91);
        transCn_->execute(vb::CStr(strSQL), nullptr, ado::adCmdText);
        return QString();
    } catch (...) {
        const vb::Error e = vb::currentError();
        rollBackOpenTrans();
        dropTransConnection();
        return dfSemCreate(QStringLiteral("IServer_sfExecuteTrans "), e.number(), e.description(), QString());
    }
}

QString CServer::sfExecuteTransOff() {
    QString result;
    try {
        if (!transCn_) throw vb::Error(91);
        transCn_->commitTrans();
        executeTrans_ = false;
    } catch (...) {
        const vb::Error e = vb::currentError();
        if (rollBackOpenTrans()) {
            result = dfSemCreate(QStringLiteral("IServer_sfExecuteTransOff "), e.number(), e.description(),
                                 QString());
        }
    }
    dropTransConnection();
    return result;
}
