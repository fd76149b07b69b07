#pragma once

#include <QString>
#include <cstdint>

#include "Server/ServerTypes.h"
#include "runtime/vb/Variant.h"

// The server operations the proxy calls; CServer is the real one, tests may put a double in its place.
class IServer {
public:
    virtual ~IServer() = default;

    virtual QString strDBPath() const = 0;
    virtual void setStrDBPath(const QString& path) = 0;
    virtual int16_t MdbOrSql() const = 0;
    virtual void setMdbOrSql(int16_t value) = 0;
    virtual bool ExecuteTrans() const = 0;
    virtual void setExecuteTrans(bool value) = 0;
    virtual bool HSJyunbanIncrimente() const = 0;
    virtual void setHSJyunbanIncrimente(bool value) = 0;
    virtual void setBrelmarPassword(const QString& password) = 0;

    virtual QString sfSetDBPath(int16_t mdbOrSql, const QString& path) = 0;
    virtual QString sfDatasetLoad(enumProxyType DType, const vb::Variant& strHeadSQL, vb::Variant& strSubSQL,
                                  ServerDataType& data,
                                  const vb::Variant& subNo = vb::Variant::missing()) = 0;
    virtual QString sfDatasetPreLoad(enumProxyType DType, const vb::Variant& strHeadSQL,
                                     const vb::Variant& strSubSQL) = 0;
    virtual QString sfDatasetSave(enumProxyType DType, ServerDataType& data,
                                  const vb::Variant& strHeaderTableName, const vb::Variant& SubTableName,
                                  const vb::Variant& SubTableNo, QString& 新規編集, const vb::Variant& AllSQL,
                                  bool MyAutoNumber) = 0;
    // Raises ServerError on failure.
    virtual QString sfDatasetExecute(const vb::Variant& strSQL) = 0;
    virtual QString sf編集処理(const vb::Variant& strHeadSQL, int16_t 値) = 0;
    virtual QString sfExecuteTransOn() = 0;
    virtual QString sfExecuteTrans(const vb::Variant& strSQL) = 0;
    virtual QString sfExecuteTransOff() = 0;
    // Ends an open series without committing it: what it wrote is rolled back. Nothing open: nothing.
    virtual void sfExecuteTransCancel() = 0;
    // Raises ServerError when the connection fails; -1 when the SELECT cannot be opened.
    virtual int32_t dfisSQLRecordCount(const vb::Variant& strSQL) = 0;
};
