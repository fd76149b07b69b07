#include "common/ui/CDataSource.h"

#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/vb/Error.h"

namespace {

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
    rst_Close();
    dropConnection();
}

void CDataSource::setDatabasePassword(const QString& password) { databasePassword() = password; }

int32_t CDataSource::RecordCount() const {
    if (!m_rst) throw vb::Error(vb::err::kObjectNotSet);
    return m_rst->recordCount();
}

void CDataSource::rst_Close() {
    ado::closeQuietly(m_rst);
    m_rst.reset();
}

void CDataSource::dropConnection() {
    ado::closeQuietly(m_connection);
    m_connection.reset();
}

std::shared_ptr<ado::Recordset> CDataSource::GetDataMember(const QString&) {
    m_errMessage.clear();
    return openRecordset() ? m_rst : nullptr;
}

bool CDataSource::openRecordset() {
    if (m_sql.isEmpty() || m_connectionString.isEmpty()) return false;
    try {
        m_connection = std::make_shared<ado::Connection>();
        m_connection->setConnectionString(m_connectionString);
        if (!databasePassword().isEmpty())
            m_connection->setProperty(QStringLiteral("Jet OLEDB:Database Password"), databasePassword());
        m_connection->open();
        if (!m_connection->isOpen()) {
            m_errMessage = QStringLiteral("データベースに接続できません");
            return false;
        }
        m_rst = std::make_shared<ado::Recordset>();
        m_rst->setCursorType(m_cursorType);
        m_rst->setLockType(m_lockType);
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            m_rst->open(m_sql, m_connection, ado::adOpenUnspecified, ado::adLockUnspecified,
                        ado::adCmdUnspecified);
            if (!dfIsEmptyRst(m_rst)) {
                if (m_rst->lockType() == ado::adLockBatchOptimistic) {
                    m_rst->setActiveConnection(nullptr);
                    dropConnection();
                }
                return true;
            }
            m_rst->close();
        }
        m_errMessage = QStringLiteral("RecordSet is Empty");
        return true;
    } catch (...) {
        m_errMessage = vb::currentError().description();
        return false;
    }
}

QString CDataSource::sf明細MoveNext(int16_t& RetVal) {
    return trapped(QStringLiteral("sf明細MoveNext "), [&] {
        RetVal = 0;
        if (!m_rst) throw vb::Error(vb::err::kObjectNotSet);
        m_rst->moveNext();
        if (m_rst->eof()) {
            m_rst->moveLast();
            RetVal = 1;
        }
        return QString();
    });
}

QString CDataSource::sf明細MovePrevious(int16_t& RetVal) {
    return trapped(QStringLiteral("sf明細MovePrevious "), [&] {
        RetVal = 0;
        if (!m_rst) throw vb::Error(vb::err::kObjectNotSet);
        m_rst->movePrevious();
        if (m_rst->bof()) {
            m_rst->moveFirst();
            RetVal = 1;
        }
        return QString();
    });
}

QString CDataSource::sf明細AddNewLast() {
    if (!m_rst)
        return dfSemCreate(QStringLiteral("IProxy_sf明細AddNewLast "), -1,
                           QStringLiteral("このレコードセットは、無効てす"), QString());
    return trapped(QStringLiteral("sf明細AddNewLast "), [&] {
        if (!m_rst->supports(ado::adAddNew))
            return dfSemCreate(QStringLiteral("sf明細AddNewLast "), -1,
                               QStringLiteral("このレコードセットは、AddNew をサポートしていない"),
                               QString());
        const int32_t count = m_rst->recordCount();
        m_rst->addNew();
        m_rst->setValue(QStringLiteral("順番"), static_cast<float>(count + 1));
        m_rst->setSort(QStringLiteral("順番"));
        m_rst->update();
        m_rst->moveLast();
        return QString();
    });
}
