#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "Proxy/enumType.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado
class IDisplay;
class IServer;
class Iテーブル;

// What a screen's business class holds of its dataset: the in-memory header and detail recordsets,
// their load, undo and save through the server, the detail-line operations, and free SQL, the
// transaction series and the edit lock passed through to the server. Every operation returning a
// QString answers "" on success, an outcome word where its operation names one, else the failure
// text. Property accessors have no trap: a bad index or a failing forward raises vb::Error.
class IProxy {
public:
    virtual ~IProxy() = default;

    // ---- Properties ----------------------------------------------------------------------------
    virtual std::shared_ptr<IServer> Server() const = 0;
    virtual void setServer(std::shared_ptr<IServer> server) = 0;
    virtual std::shared_ptr<Iテーブル> Serverテーブル() const = 0;
    virtual void setServerテーブル(std::shared_ptr<Iテーブル> table) = 0;
    virtual vb::Variant テーブルHeader() const = 0;
    virtual void setテーブルHeader(const vb::Variant& description) = 0;
    virtual vb::Variant テーブルsub() const = 0;
    virtual void setテーブルsub(const vb::Variant& description) = 0;
    virtual enumType PType() = 0;
    virtual void setPType(enumType type) = 0;
    virtual vb::Variant frmTarget() const = 0;
    virtual void setFrmTarget(const vb::Variant& form) = 0;
    virtual QString ConnectionString() const = 0;
    virtual void setConnectionString(const QString& text) = 0;
    virtual std::shared_ptr<ado::Recordset> rstHeader() = 0;
    virtual void setRstHeader(std::shared_ptr<ado::Recordset> rst) = 0;
    virtual std::shared_ptr<ado::Connection> cn() const = 0;
    virtual void setCn(std::shared_ptr<ado::Connection> connection) = 0;
    virtual std::shared_ptr<ado::Recordset> CopyRstHeader() const = 0;
    virtual void setCopyRstHeader(std::shared_ptr<ado::Recordset> rst) = 0;
    virtual bool HSJyunbanIncrimente() const = 0;
    // Forwarded at once to the server object.
    virtual void setHSJyunbanIncrimente(bool value) = 0;
    virtual bool AutoNumberIsMyAutoNumber() const = 0;
    virtual void setAutoNumberIsMyAutoNumber(bool value) = 0;
    // Write only: kept, then forwarded to the server object and to the field-list service.
    virtual void setBrelmarPassword(const QString& password) = 0;
    virtual vb::Variant Parent() const = 0;
    virtual void setParent(const vb::Variant& owner) = 0;
    // Detail recordset `Index`; error 9 when there is no such detail table.
    virtual std::shared_ptr<ado::Recordset> rstSub(int16_t Index) const = 0;
    // Its row count; error 9 as rstSub, error 6 above 32767.
    virtual int16_t rstSubRecordCount(int16_t Index) const = 0;

    // ---- Set-up (component) --------------------------------------------------------------------
    virtual QString sfOpenLocal() = 0;
    virtual QString sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) = 0;
    virtual QString sfSetType(enumType mType) = 0;
    virtual QString sfSetTargetForm(const vb::Variant& frm) = 0;
    virtual bool dfIsRstOk() = 0;

    // ---- Building the in-memory dataset --------------------------------------------------------
    // `strSubSQL`: under enumHS an array of SELECT texts, under enumAll one text. `No` receives the
    // number of the table built under enumAll. `FName`: array of extra fields (name, type[, size
    // [, attributes]]).
    virtual QString sfDataSetCriate(const vb::Variant& strHeadSQL, const vb::Variant& strSubSQL, int16_t& No,
                                    const vb::Variant& FName) = 0;

    // ---- Loading and undo ----------------------------------------------------------------------
    // "" loaded, "Recordset is Empty" nothing to load (recordsets left as they were), else a
    // failure. Under enumHS the caller's array of detail texts gets the header keys in place.
    virtual QString sfDataSetLoad(const vb::Variant& strHeadSQL, vb::Variant& strSubSQL,
                                  const vb::Variant& subNo = vb::Variant::missing(),
                                  int16_t FrontorEnd = 0) = 0;
    // Rebuilds the recordsets from the raw rows of the last load or save (undo).
    virtual QString sfDataSetFrom一次(const vb::Variant& subNo = vb::Variant::missing(),
                                      const vb::Variant& strSubSQL = vb::Variant::missing(),
                                      int16_t FrontorEnd = 0) = 0;
    virtual QString sfClear一次Data(const vb::Variant& subNo = vb::Variant::missing()) = 0;
    // Writes raw rows into a recordset: `層` 1 one record, any other value one row per raw row.
    virtual QString sfSetRst(const vb::Variant& テーブル, const vb::Variant& data, const vb::Variant& rst,
                             int16_t 層) = 0;

    // ---- Controls and fields -------------------------------------------------------------------
    virtual QString sfSetDataToFieldFromControl(const vb::Variant& frmTarget, const QString& strTableName,
                                                const vb::Variant& rst, IDisplay* Display) = 0;
    virtual QString sfValidate(const vb::Variant& strField, vb::Variant& strNew) = 0;
    virtual QString sfSetValue(const vb::Variant& strField, vb::Variant& strNew) = 0;

    // ---- Saving --------------------------------------------------------------------------------
    virtual QString sfSetIDName(const vb::Variant& strHeaderIDName, const vb::Variant& Meisai主Key,
                                const vb::Variant& Meisai副Key, int16_t MeisaiNo) = 0;
    virtual QString sfSetAutoFieldName(const vb::Variant& strHeaderIDName, const vb::Variant& strMeisaiIDName,
                                       int16_t MeisaiNo) = 0;
    virtual QString sfRstMoveFirst(const std::shared_ptr<ado::Recordset>& rst) = 0;
    virtual QString sfCopyHeaderID() = 0;
    // `新規編集` may come back as dataset::kNewRecord (the server decides for a header without key).
    virtual QString sfDataSetSave(const QString& strHeaderTableName, const vb::Variant& SubTableName,
                                  const vb::Variant& SubTableNo, QString& 新規編集, const vb::Variant& AllSQL,
                                  const vb::Variant& OnlyHS = vb::Variant::missing()) = 0;

    // ---- Clearing ------------------------------------------------------------------------------
    virtual QString sfAllRstDelete(const vb::Variant& rst, bool SubRst) = 0;
    virtual QString sfAllRstDeleteFromEnd(const vb::Variant& rst, bool SubRst) = 0;

    // ---- Detail lines --------------------------------------------------------------------------
    virtual QString sf明細AddNew(int16_t rstNo) = 0;
    virtual QString sf明細AddNew降順(int16_t rstNo, const vb::Variant& FName = vb::Variant::missing(),
                                     const vb::Variant& FData = vb::Variant::missing()) = 0;
    virtual QString sf明細AddNewLast(int16_t rstNo) = 0;
    virtual QString sf明細Delete(int16_t rstNo, int16_t& GR) = 0;
    virtual QString sf明細Delete順番なし(int16_t rstNo) = 0;
    virtual QString sf明細Delete降順(int16_t rstNo, int16_t& GR) = 0;
    virtual QString sf明細Delete順番なしFilterOn(int16_t rstNo) = 0;
    virtual QString sf明細Sort(int16_t rstNo, const QString& strSort) = 0;
    virtual QString sf明細下に行移動(int16_t rstNo) = 0;
    virtual QString sf明細上に行移動(int16_t rstNo) = 0;
    virtual QString sf明細下に行移動降順(int16_t rstNo) = 0;
    virtual QString sf明細上に行移動降順(int16_t rstNo) = 0;
    virtual QString sf明細MovePrevious(int16_t rstNo, int16_t& RetVal) = 0;
    virtual QString sf明細MoveNext(int16_t rstNo, int16_t& RetVal) = 0;
    virtual QString sf行番号整理降順(const vb::Variant& rst仕訳明細) = 0;

    // ---- Copy and paste ------------------------------------------------------------------------
    virtual QString sfCopy() = 0;
    virtual QString sfPaste() = 0;

    // ---- SQL, transactions and the edit lock ---------------------------------------------------
    virtual QString sfDatasetExecute(const vb::Variant& strSQL) = 0;
    // "OK" the lock was set, "NO" the row is missing or locked already, else a failure.
    virtual QString sf編集処理(const vb::Variant& strHeadSQL, int16_t 値) = 0;
    virtual QString sfExecuteTransOn() = 0;
    virtual QString sfExecuteTrans(const vb::Variant& strSQL) = 0;
    virtual QString sfExecuteTransOff() = 0;
    // Rolls the open series back (for a failure between its steps); without one it does nothing.
    virtual void sfExecuteTransCancel() = 0;
    // Rows of a SELECT; -1 when the server cannot be asked.
    virtual int32_t dfisSQLRecordCount(const vb::Variant& strSQL) = 0;
};
