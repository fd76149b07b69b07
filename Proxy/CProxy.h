#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Proxy/CHeaderWriter.h"
#include "Proxy/IProxy.h"
#include "Server/ServerTypes.h"

// The proxy of one dataset. It creates and owns its server object and field-list service, keeps the
// dataset as in-memory recordsets (which keep their identity for the proxy's life: loads, undo and
// clearing change their rows, never replace them) and beside them the raw rows last exchanged with
// the server. The operations are spread over one file per concern (CProxy*.cpp).
class CProxy : public IProxy, private IHeaderOwner {
public:
    CProxy();
    ~CProxy() override;
    CProxy(const CProxy&) = delete;
    CProxy& operator=(const CProxy&) = delete;

    // ---- Properties ----------------------------------------------------------------------------
    std::shared_ptr<IServer> Server() const override { return m_Server; }
    void setServer(std::shared_ptr<IServer> server) override { m_Server = std::move(server); }
    std::shared_ptr<Iテーブル> Serverテーブル() const override { return m_Serverテーブル; }
    void setServerテーブル(std::shared_ptr<Iテーブル> table) override { m_Serverテーブル = std::move(table); }
    vb::Variant テーブルHeader() const override { return m_テーブルHeader; }
    void setテーブルHeader(const vb::Variant& description) override { m_テーブルHeader = description; }
    vb::Variant テーブルsub() const override { return m_テーブルsub; }
    void setテーブルsub(const vb::Variant& description) override { m_テーブルsub = description; }
    enumType PType() override { return m_PType; }
    void setPType(enumType type) override { m_PType = type; }
    vb::Variant frmTarget() const override { return m_frmTarget; }
    void setFrmTarget(const vb::Variant& form) override { m_frmTarget = form; }
    QString ConnectionString() const override { return m_ConnectionString; }
    void setConnectionString(const QString& text) override { m_ConnectionString = text; }
    std::shared_ptr<ado::Recordset> rstHeader() override { return m_rstHeader; }
    void setRstHeader(std::shared_ptr<ado::Recordset> rst) override { m_rstHeader = std::move(rst); }
    std::shared_ptr<ado::Connection> cn() const override { return m_cn; }
    void setCn(std::shared_ptr<ado::Connection> connection) override { m_cn = std::move(connection); }
    std::shared_ptr<ado::Recordset> CopyRstHeader() const override { return m_CopyRstHeader; }
    void setCopyRstHeader(std::shared_ptr<ado::Recordset> rst) override { m_CopyRstHeader = std::move(rst); }
    bool HSJyunbanIncrimente() const override { return m_HSJyunbanIncrimente; }
    void setHSJyunbanIncrimente(bool value) override;
    bool AutoNumberIsMyAutoNumber() const override { return m_AutoNumberIsMyAutoNumber; }
    void setAutoNumberIsMyAutoNumber(bool value) override { m_AutoNumberIsMyAutoNumber = value; }
    void setBrelmarPassword(const QString& password) override;
    vb::Variant Parent() const override { return m_Parent; }
    void setParent(const vb::Variant& owner) override { m_Parent = owner; }
    std::shared_ptr<ado::Recordset> rstSub(int16_t Index) const override;
    int16_t rstSubRecordCount(int16_t Index) const override;

    // Bound consumers: the detail recordset numbered by the leading number of `DataMember` (0 when
    // none); a failure raises ServerError dsProxyError.
    std::shared_ptr<ado::Recordset> GetDataMember(const QString& DataMember) const;

    // ---- Set-up ----------------------------------------------------------------------------------
    QString sfOpenLocal() override;
    QString sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath) override;
    QString sfSetType(enumType mType) override;
    QString sfSetTargetForm(const vb::Variant& frm) override;
    bool dfIsRstOk() override;

    // ---- Building, loading, undo ---------------------------------------------------------------
    QString sfDataSetCriate(const vb::Variant& strHeadSQL, const vb::Variant& strSubSQL, int16_t& No,
                            const vb::Variant& FName) override;
    QString sfDataSetLoad(const vb::Variant& strHeadSQL, vb::Variant& strSubSQL,
                          const vb::Variant& subNo = vb::Variant::missing(), int16_t FrontorEnd = 0) override;
    QString sfDataSetFrom一次(const vb::Variant& subNo = vb::Variant::missing(),
                              const vb::Variant& strSubSQL = vb::Variant::missing(),
                              int16_t FrontorEnd = 0) override;
    QString sfClear一次Data(const vb::Variant& subNo = vb::Variant::missing()) override;
    QString sfSetRst(const vb::Variant& テーブル, const vb::Variant& data, const vb::Variant& rst,
                     int16_t 層) override;

    // ---- Controls and fields -------------------------------------------------------------------
    QString sfSetDataToFieldFromControl(const vb::Variant& frmTarget, const QString& strTableName,
                                        const vb::Variant& rst, IDisplay* Display) override;
    QString sfValidate(const vb::Variant& strField, vb::Variant& strNew) override;
    QString sfSetValue(const vb::Variant& strField, vb::Variant& strNew) override;

    // ---- Saving --------------------------------------------------------------------------------
    QString sfSetIDName(const vb::Variant& strHeaderIDName, const vb::Variant& Meisai主Key,
                        const vb::Variant& Meisai副Key, int16_t MeisaiNo) override;
    QString sfSetAutoFieldName(const vb::Variant& strHeaderIDName, const vb::Variant& strMeisaiIDName,
                               int16_t MeisaiNo) override;
    QString sfRstMoveFirst(const std::shared_ptr<ado::Recordset>& rst) override;
    QString sfCopyHeaderID() override;
    QString sfDataSetSave(const QString& strHeaderTableName, const vb::Variant& SubTableName,
                          const vb::Variant& SubTableNo, QString& 新規編集, const vb::Variant& AllSQL,
                          const vb::Variant& OnlyHS = vb::Variant::missing()) override;

    // ---- Clearing ------------------------------------------------------------------------------
    QString sfAllRstDelete(const vb::Variant& rst, bool SubRst) override;
    QString sfAllRstDeleteFromEnd(const vb::Variant& rst, bool SubRst) override;

    // ---- Detail lines --------------------------------------------------------------------------
    QString sf明細AddNew(int16_t rstNo) override;
    QString sf明細AddNew降順(int16_t rstNo, const vb::Variant& FName = vb::Variant::missing(),
                             const vb::Variant& FData = vb::Variant::missing()) override;
    QString sf明細AddNewLast(int16_t rstNo) override;
    QString sf明細Delete(int16_t rstNo, int16_t& GR) override;
    QString sf明細Delete順番なし(int16_t rstNo) override;
    QString sf明細Delete降順(int16_t rstNo, int16_t& GR) override;
    QString sf明細Delete順番なしFilterOn(int16_t rstNo) override;
    QString sf明細Sort(int16_t rstNo, const QString& strSort) override;
    QString sf明細下に行移動(int16_t rstNo) override;
    QString sf明細上に行移動(int16_t rstNo) override;
    QString sf明細下に行移動降順(int16_t rstNo) override;
    QString sf明細上に行移動降順(int16_t rstNo) override;
    QString sf明細MovePrevious(int16_t rstNo, int16_t& RetVal) override;
    QString sf明細MoveNext(int16_t rstNo, int16_t& RetVal) override;
    QString sf行番号整理降順(const vb::Variant& rst仕訳明細) override;

    // ---- Copy and paste ------------------------------------------------------------------------
    QString sfCopy() override;
    QString sfPaste() override;

    // ---- SQL, transactions and the edit lock ---------------------------------------------------
    QString sfDatasetExecute(const vb::Variant& strSQL) override;
    QString sf編集処理(const vb::Variant& strHeadSQL, int16_t 値) override;
    QString sfExecuteTransOn() override;
    QString sfExecuteTrans(const vb::Variant& strSQL) override;
    QString sfExecuteTransOff() override;
    int32_t dfisSQLRecordCount(const vb::Variant& strSQL) override;

    // The raw rows last loaded or saved (read by tests and by the save path).
    const ServerDataType& 一次Data() const { return m_一次Data; }

private:
    // What the header writer needs of its owner.
    QString FieldType(int32_t adoType) override;

    // The field description of one SELECT text from the field-list service (raises on failure).
    vb::Variant describe(const vb::Variant& sql);
    // Adds the next detail table: a CMeisai under the next key and a new recordset built from the
    // description and the extra fields; returns its number through `number`.
    QString addDetailTable(const vb::Variant& description, const vb::Variant& FName, int32_t cursorType,
                           int16_t& number, int32_t fieldsStep, int32_t extrasStep);
    // Empties a recordset before a refill, from the front or from the end.
    QString emptyForRefill(const std::shared_ptr<ado::Recordset>& rst, bool subRst, int16_t FrontorEnd);
    QString clearAll(const vb::Variant& rst, bool SubRst, bool fromEnd);

    // Detail lines: walks the current line of detail `rstNo` to the end of its list by moves.
    QString walkLineToEnd(int16_t rstNo, ado::Recordset& rst);

    // Loading: empties detail table `number` and writes its raw rows back with the description given
    // (or the table's own when that one describes another table).
    QString refillDetail(int16_t number, const vb::Variant& description, int16_t FrontorEnd,
                         int32_t emptyStep, int32_t setStep);

    // Saving: the raw header row and the arrays of one detail table as the server reads them.
    void buildSaveHeader();
    void buildSaveDetail(int16_t number);

    std::shared_ptr<IServer> m_Server;
    std::shared_ptr<Iテーブル> m_Serverテーブル;
    vb::Variant m_テーブルHeader;
    vb::Variant m_テーブルsub;
    enumType m_PType = enumType(0);
    vb::Variant m_frmTarget;
    std::shared_ptr<ado::Recordset> m_rstHeader;
    std::shared_ptr<ado::Connection> m_cn;
    QString m_ConnectionString;
    std::vector<std::shared_ptr<ado::Recordset>> m_rstSub;
    ServerDataType m_一次Data;
    std::map<int16_t, vb::Variant> m_Meisai主Key;
    std::map<int16_t, vb::Variant> m_Meisai副Key;
    std::map<int16_t, vb::Variant> m_MeisaiAutoFieldName;
    std::shared_ptr<ado::Recordset> m_CopyRstHeader;
    vb::Variant m_Parent;
    bool m_AddNew降順中 = false;
    bool m_最下行 = false;
    bool m_HSJyunbanIncrimente = false;
    bool m_AutoNumberIsMyAutoNumber = false;
    QString m_BrelmarPassword;
    CHeaderWriter m_writer{*this};
};
