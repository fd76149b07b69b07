/*
 * Runs SQL statements against the data file and manages the explicit transaction series. Single
 * operations go through runRaising, which gives them a connection of their own and turns failures
 * into ServerError. The series operations instead return an error text and share transCn_, trans_
 * and executeTrans_ between calls: sfExecuteTransOn opens the series, sfExecuteTrans adds
 * statements, and sfExecuteTransOff commits. endSeries is the common way out, after success and
 * failure alike.
 */
#include "Server/CServer.h"

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ConnectionString.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"
#include "runtime/vb/Convert.h"

namespace {

const QString kCannotOpen = QStringLiteral("MDBコネクションが開けませんでした。");

}  // namespace

CServer::CServer() = default;

CServer::~CServer() = default;

std::shared_ptr<ado::Connection> CServer::newConnection() const {
    auto cn = std::make_shared<ado::Connection>();
    cn->setConnectionString(ado::ConnectionString::forJetFile(dbPath_));
    if (!password_.isEmpty()) cn->setProperty(QStringLiteral("Jet OLEDB:Database Password"), password_);
    return cn;
}

// Call only from inside a catch block, as the exception being handled is read back here. The
// connection's first provider error takes precedence over the exception's own text; cn may be
// null.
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

void CServer::runRaising(const QString& source,
                         const std::function<void(ado::ScopedConnection&)>& work) const {
    // Declared outside the try so that the handler can still read the connection's provider
    // errors; it stays null when newConnection itself throws.
    std::unique_ptr<ado::ScopedConnection> cn;
    try {
        cn = std::make_unique<ado::ScopedConnection>(newConnection());
        if (!cn->open()) throw ServerError(dsDataBaceError, source, kCannotOpen);
        work(*cn);
    } catch (const ServerError&) {
        // Passed on as it is, so that the kCannotOpen text is not wrapped a second time by
        // raiseTrapped.
        throw;
    } catch (...) {
        raiseTrapped(cn ? &**cn : nullptr, source);
    }
}

QString CServer::sfSetDBPath(int16_t mdbOrSql, const QString& path) {
    dbPath_ = path;
    mdbOrSql_ = mdbOrSql;
    return QString();
}

QString CServer::sfDatasetExecute(const vb::Variant& strSQL) {
    // With a non-zero switch nothing is executed, yet the answer is "" as on success.
    if (mdbOrSql_ != 0) return QString();
    runRaising(QStringLiteral("IServer_sfDatasetExecute"),
               [&](ado::ScopedConnection& cn) { cn->execute(vb::CStr(strSQL), nullptr, ado::adCmdText); });
    return QString();
}

int32_t CServer::dfisSQLRecordCount(const vb::Variant& strSQL) {
    if (mdbOrSql_ != 0) return 0;
    int32_t count = 0;
    // Only the SELECT is trapped to -1; a file that does not open still raises ServerError.
    runRaising(QStringLiteral("IServer_dfisSQLRecordCount"), [&](ado::ScopedConnection& cn) {
        // A SELECT that cannot be opened counts -1.
        count = vb::trapValue(int32_t{-1}, [&] {
            auto rs = std::make_shared<ado::Recordset>();
            rs->open(vb::CStr(strSQL), cn.shared(), ado::adOpenKeyset, ado::adLockOptimistic);
            const int32_t rows = (rs->bof() && rs->eof()) ? 0 : rs->recordCount();
            rs->close();
            return rows;
        });
    });
    return count;
}

bool CServer::endSeries() {
    // Read before it is cleared, since sfExecuteTransOff decides by this answer whether to report
    // its result.
    const bool wasOpen = executeTrans_;
    executeTrans_ = false;
    trans_.reset();
    transCn_.reset();
    return wasOpen;
}

QString CServer::sfExecuteTransOn() {
    const QString name = QStringLiteral("IServer_sfExecuteTransOn ");
    // A previous series is abandoned: it is rolled back.
    endSeries();
    if (mdbOrSql_ != 0) return QString();
    const QString result = vb::trap(name, [&] {
        transCn_ = std::make_unique<ado::ScopedConnection>(newConnection());
        // Reported here, not left for the first statement to stumble over.
        if (!transCn_->open()) return dfSemCreate(name, -4, QStringLiteral("Can not cn.Open"), QString());
        trans_ = std::make_unique<ado::Transaction>(**transCn_);
        executeTrans_ = true;
        return QString();
    });
    // Also clears a connection that opened before a later step failed, so no half-started series
    // remains.
    if (!result.isEmpty()) endSeries();
    return result;
}

QString CServer::sfExecuteTrans(const vb::Variant& strSQL) {
    if (mdbOrSql_ != 0) return QString();
    const QString result = vb::trap(QStringLiteral("IServer_sfExecuteTrans "), [&] {
        // After a failed step trans_ is null, so later statements of the series fail here instead
        // of running outside a transaction.
        if (!trans_) throw vb::Error(vb::err::kObjectNotSet);
        (*transCn_)->execute(vb::CStr(strSQL), nullptr, ado::adCmdText);
        return QString();
    });
    // A failed step ends the series: nothing of it is kept.
    if (!result.isEmpty()) endSeries();
    return result;
}

QString CServer::sfExecuteTransOff() {
    const QString result = vb::trap(QStringLiteral("IServer_sfExecuteTransOff "), [&] {
        if (!trans_) throw vb::Error(vb::err::kObjectNotSet);
        trans_->commit();
        // Cleared only once the commit succeeded: endSeries then answers false and "" is returned,
        // while a failed commit leaves it true and its error text reaches the caller.
        executeTrans_ = false;
        return QString();
    });
    // Without an open series there was nothing to commit and nothing to report.
    return endSeries() ? result : QString();
}
