#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

// A data source for bound consumers: on a request for data it opens a recordset on mySQL over a new
// connection to ConnectionString and hands it over. It also moves through that recordset and
// appends rows numbered by their 順番 field.
class CDataSource {
public:
    CDataSource() = default;
    // Closes the recordset and the connection, ignoring errors.
    ~CDataSource();
    CDataSource(const CDataSource&) = delete;
    CDataSource& operator=(const CDataSource&) = delete;

    // The database password every connection is given; set once by the program at start.
    static void setDatabasePassword(const QString& password);

    // RecordCount of the recordset; error 91 when there is none.
    int32_t RecordCount() const;
    int32_t CursorType() const { return cursorType_; }
    void setCursorType(int32_t value) { cursorType_ = value; }
    int32_t LockTypea() const { return lockType_; }
    void setLockTypea(int32_t value) { lockType_ = value; }
    // Kept only; applied to nothing.
    int32_t CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(int32_t value) { cursorLocation_ = value; }
    QString mySQL() const { return sql_; }
    void setMySQL(const QString& sql) { sql_ = sql; }
    QString ConnectionString() const { return connectionString_; }
    void setConnectionString(const QString& text) { connectionString_ = text; }
    // The last failure text of a request for data ("" after a good one).
    QString ErrMessage() const { return errMessage_; }

    // The current recordset; reading it opens nothing.
    std::shared_ptr<ado::Recordset> rst() const { return rst_; }
    void rst_Close();

    // A consumer's request for data (whatever member it names): opens and answers the recordset, or
    // nullptr when the opening did not succeed (ErrMessage tells why). A query without rows is
    // tried 101 times; then ErrMessage is "RecordSet is Empty" and the closed recordset is answered.
    std::shared_ptr<ado::Recordset> GetDataMember(const QString& dataMember = {});

    // Next / previous row; at the end (start) stays on the last (first) row and sets RetVal to 1.
    QString sf明細MoveNext(int16_t& RetVal);
    QString sf明細MovePrevious(int16_t& RetVal);
    // Appends a row whose 順番 is RecordCount + 1, sorts by 順番 and leaves the new row current.
    QString sf明細AddNewLast();

private:
    bool openRecordset();
    void dropConnection();

    int32_t cursorType_ = 0;
    int32_t lockType_ = 1;
    int32_t cursorLocation_ = 0;
    QString sql_;
    QString connectionString_;
    QString errMessage_;
    std::shared_ptr<ado::Connection> connection_;
    std::shared_ptr<ado::Recordset> rst_;
};
