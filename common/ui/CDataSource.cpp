/*
 * Keeps the query settings until a consumer asks for data, then opens a connection and a recordset
 * from them; the move and append procedures work on that same shared recordset. Those procedures
 * hand errors back as result text, a request for data leaves its failure in errMessage_, and
 * RecordCount throws. Whether the connection outlives the opening depends on the lock type the
 * recordset ends up with.
 */
#include "common/ui/CDataSource.h"

#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/vb/Error.h"

namespace {

// One password shared by all instances. The function-local static is created on first use, so it
// does not depend on the initialisation order of other static objects.
QString& databasePassword() {
    static QString password;
    return password;
}

constexpr int kOpenAttempts = 101;

template <class Body>
QString trapped(const QString& name, Body&& body) {
    try {
        return body();
    } catch (...) {
        const vb::Error e = vb::currentError();
        return dfSemCreate(name, e.number(), e.description(), QString());
    }
}

}  // namespace

CDataSource::~CDataSource() {
    // The recordset goes first because it may still be working over the connection.
    rst_Close();
    dropConnection();
}

void CDataSource::setDatabasePassword(const QString& password) { databasePassword() = password; }

int32_t CDataSource::RecordCount() const {
    if (!rst_) throw vb::Error(vb::err::kObjectNotSet);
    return rst_->recordCount();
}

void CDataSource::rst_Close() {
    ado::closeQuietly(rst_);
    rst_.reset();
}

void CDataSource::dropConnection() {
    ado::closeQuietly(connection_);
    connection_.reset();
}

std::shared_ptr<ado::Recordset> CDataSource::GetDataMember(const QString&) {
    errMessage_.clear();
    return openRecordset() ? rst_ : nullptr;
}

bool CDataSource::openRecordset() {
    // Without a query or a connection string nothing is opened, and a recordset and connection
    // already held stay as they are.
    if (sql_.isEmpty() || connectionString_.isEmpty()) return false;
    try {
        connection_ = std::make_shared<ado::Connection>();
        connection_->setConnectionString(connectionString_);
        if (!databasePassword().isEmpty())
            connection_->setProperty(QStringLiteral("Jet OLEDB:Database Password"), databasePassword());
        connection_->open();
        if (!connection_->isOpen()) {
            errMessage_ = QStringLiteral("データベースに接続できません");
            return false;
        }
        rst_ = std::make_shared<ado::Recordset>();
        rst_->setCursorType(cursorType_);
        rst_->setLockType(lockType_);
        // An empty result is closed and the same query opened again without a pause; an error in
        // an attempt ends the loop through the catch.
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            rst_->open(sql_, connection_, ado::adOpenUnspecified, ado::adLockUnspecified,
                       ado::adCmdUnspecified);
            if (!dfIsEmptyRst(rst_)) {
                // ADO may grant another lock type than the one requested, so it is read back from
                // the recordset. Detaching comes before dropConnection because closing an ADO
                // connection also closes the recordsets still active on it.
                if (rst_->lockType() == ado::adLockBatchOptimistic) {
                    rst_->setActiveConnection(nullptr);
                    dropConnection();
                }
                return true;
            }
            rst_->close();
        }
        errMessage_ = QStringLiteral("RecordSet is Empty");
        return true;
    } catch (...) {
        errMessage_ = vb::currentError().description();
        return false;
    }
}

QString CDataSource::sf明細MoveNext(int16_t& RetVal) {
    return trapped(QStringLiteral("sf明細MoveNext "), [&] {
        // RetVal becomes 1 only after moveLast has succeeded, so an error leaves it at 0 and shows
        // in the returned text alone.
        RetVal = 0;
        if (!rst_) throw vb::Error(vb::err::kObjectNotSet);
        rst_->moveNext();
        if (rst_->eof()) {
            rst_->moveLast();
            RetVal = 1;
        }
        return QString();
    });
}

QString CDataSource::sf明細MovePrevious(int16_t& RetVal) {
    return trapped(QStringLiteral("sf明細MovePrevious "), [&] {
        RetVal = 0;
        if (!rst_) throw vb::Error(vb::err::kObjectNotSet);
        rst_->movePrevious();
        // At bof there is no current row, so the position returns to the first one: called on row
        // 1 of 3, row 1 stays current and RetVal is 1.
        if (rst_->bof()) {
            rst_->moveFirst();
            RetVal = 1;
        }
        return QString();
    });
}

QString CDataSource::sf明細AddNewLast() {
    // Tested outside trapped so that a missing recordset gives this -1 line instead of the error
    // 91 reported by the move procedures.
    if (!rst_)
        return dfSemCreate(QStringLiteral("IProxy_sf明細AddNewLast "), -1,
                           QStringLiteral("このレコードセットは、無効てす"), QString());
    return trapped(QStringLiteral("sf明細AddNewLast "), [&] {
        if (!rst_->supports(ado::adAddNew))
            return dfSemCreate(QStringLiteral("sf明細AddNewLast "), -1,
                               QStringLiteral("このレコードセットは、AddNew をサポートしていない"),
                               QString());
        // Counted before addNew so that the new row is not included: with 4 rows present the new
        // one gets 5. The sort then puts the highest 順番 at the end, which is where moveLast looks
        // for the new row.
        const int32_t count = rst_->recordCount();
        rst_->addNew();
        rst_->setValue(QStringLiteral("順番"), static_cast<float>(count + 1));
        rst_->setSort(QStringLiteral("順番"));
        rst_->update();
        rst_->moveLast();
        return QString();
    });
}
