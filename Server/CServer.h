#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Server/IServer.h"

namespace ado {
class Connection;
class Recordset;
class ScopedConnection;
class Transaction;
}  // namespace ado

// The server object: every operation opens its own connection to the data file and closes it again,
// except the explicit transaction series, which keeps one open from sfExecuteTransOn to
// sfExecuteTransOff.
class CServer : public IServer {
public:
    CServer();
    ~CServer() override;

    // Reading the path and the switch gives "" and 0 whatever was stored; the operations use them.
    QString strDBPath() const override { return QString(); }
    void setStrDBPath(const QString& path) override { dbPath_ = path; }
    int16_t MdbOrSql() const override { return 0; }
    void setMdbOrSql(int16_t value) override { mdbOrSql_ = value; }
    bool ExecuteTrans() const override { return executeTrans_; }
    void setExecuteTrans(bool value) override { executeTrans_ = value; }
    bool HSJyunbanIncrimente() const override { return jyunbanIncrement_; }
    void setHSJyunbanIncrimente(bool value) override { jyunbanIncrement_ = value; }
    void setBrelmarPassword(const QString& password) override { password_ = password; }

    QString sfSetDBPath(int16_t mdbOrSql, const QString& path) override;
    QString sfDatasetLoad(enumProxyType DType, const vb::Variant& strHeadSQL, vb::Variant& strSubSQL,
                          ServerDataType& data, const vb::Variant& subNo = vb::Variant::missing()) override;
    QString sfDatasetPreLoad(enumProxyType DType, const vb::Variant& strHeadSQL,
                             const vb::Variant& strSubSQL) override;
    QString sfDatasetSave(enumProxyType DType, ServerDataType& data, const vb::Variant& strHeaderTableName,
                          const vb::Variant& SubTableName, const vb::Variant& SubTableNo, QString& 新規編集,
                          const vb::Variant& AllSQL, bool MyAutoNumber) override;
    QString sfDatasetExecute(const vb::Variant& strSQL) override;
    QString sf編集処理(const vb::Variant& strHeadSQL, int16_t 値) override;
    QString sfExecuteTransOn() override;
    QString sfExecuteTrans(const vb::Variant& strSQL) override;
    QString sfExecuteTransOff() override;
    void sfExecuteTransCancel() override { endSeries(); }
    int32_t dfisSQLRecordCount(const vb::Variant& strSQL) override;

private:
    struct SaveContext;

    std::shared_ptr<ado::Connection> newConnection() const;
    // Runs work on a connection of its own, closed again afterwards, for the operations that raise
    // ServerError: a file that does not open raises dsDataBaceError, any other failure raiseTrapped's error.
    void runRaising(const QString& source, const std::function<void(ado::ScopedConnection&)>& work) const;
    [[noreturn]] static void raiseTrapped(const ado::Connection* cn, const QString& source);
    // Ends the transaction series: what is still open is rolled back and its connection closed. True
    // when a series was open.
    bool endSeries();

    QString loadHeader(const std::shared_ptr<ado::Connection>& cn, const vb::Variant& strHeadSQL,
                       ServerDataType& data, vb::Array& keys);
    QString loadDetail(const std::shared_ptr<ado::Connection>& cn, enumProxyType DType,
                       vb::Variant& strSubSQL, int16_t number, ServerDataType& data, const vb::Array& keys,
                       bool& stop);

    // The header and detail tables of the save written on ctx.cn, inside the caller's transaction.
    // A detail table's stored lines of the dataset become the lines sent: those no longer sent are
    // deleted, a line without a key is inserted, and the others are written; a row another user
    // deleted meanwhile fails the save. An existing row is written in the columns whose stored value
    // (and storage type) is not exactly what the checked write of the sent value would store, after
    // reading it in that transaction, and not at all when it differs in nothing: a write of a column
    // rewrites every index on it. The file afterwards is the one a write of every column gives,
    // whoever changed the row since it was loaded. Every column is written where that cannot be told:
    // a table with a trigger, a header key that finds no row or several, lines whose keys are not the
    // table's AutoNumber or do not each find one stored line, the lines of a dataset without a header.
    void writeDataset(SaveContext& ctx);
    void saveHeader(SaveContext& ctx);
    void insertHeader(SaveContext& ctx);
    void updateHeader(SaveContext& ctx);
    static vb::Variant nextOrder(const SaveContext& ctx);
    void saveDetails(SaveContext& ctx);
    void saveDetailTable(SaveContext& ctx, int16_t number);
    QString GetMaxNumber(ado::Connection& cn, const vb::Variant& kinds, vb::Variant& values,
                         const vb::Variant& names, const vb::Variant& table, int16_t detailNumber,
                         int16_t row);

    QString dbPath_;
    int16_t mdbOrSql_ = 0;
    bool executeTrans_ = false;
    bool jyunbanIncrement_ = false;
    QString password_;
    // The transaction series from sfExecuteTransOn to sfExecuteTransOff (the transaction ends first).
    std::unique_ptr<ado::ScopedConnection> transCn_;
    std::unique_ptr<ado::Transaction> trans_;
};
