#pragma once

#include <map>
#include <memory>
#include <optional>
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
    std::shared_ptr<IServer> Server() const override { return server_; }
    void setServer(std::shared_ptr<IServer> server) override { server_ = std::move(server); }
    std::shared_ptr<Iテーブル> Serverテーブル() const override { return serverテーブル_; }
    void setServerテーブル(std::shared_ptr<Iテーブル> table) override { serverテーブル_ = std::move(table); }
    vb::Variant テーブルHeader() const override { return テーブルHeader_; }
    void setテーブルHeader(const vb::Variant& description) override { テーブルHeader_ = description; }
    vb::Variant テーブルsub() const override { return テーブルsub_; }
    void setテーブルsub(const vb::Variant& description) override { テーブルsub_ = description; }
    enumType PType() override { return pType_; }
    void setPType(enumType type) override { pType_ = type; }
    vb::Variant frmTarget() const override { return frmTarget_; }
    void setFrmTarget(const vb::Variant& form) override { frmTarget_ = form; }
    QString ConnectionString() const override { return connectionString_; }
    void setConnectionString(const QString& text) override { connectionString_ = text; }
    std::shared_ptr<ado::Recordset> rstHeader() override { return rstHeader_; }
    void setRstHeader(std::shared_ptr<ado::Recordset> rst) override { rstHeader_ = std::move(rst); }
    std::shared_ptr<ado::Connection> cn() const override { return cn_; }
    void setCn(std::shared_ptr<ado::Connection> connection) override { cn_ = std::move(connection); }
    std::shared_ptr<ado::Recordset> CopyRstHeader() const override { return copyRstHeader_; }
    void setCopyRstHeader(std::shared_ptr<ado::Recordset> rst) override { copyRstHeader_ = std::move(rst); }
    bool HSJyunbanIncrimente() const override { return hsJyunbanIncrimente_; }
    void setHSJyunbanIncrimente(bool value) override;
    bool AutoNumberIsMyAutoNumber() const override { return autoNumberIsMyAutoNumber_; }
    void setAutoNumberIsMyAutoNumber(bool value) override { autoNumberIsMyAutoNumber_ = value; }
    void setBrelmarPassword(const QString& password) override;
    vb::Variant Parent() const override { return parent_; }
    void setParent(const vb::Variant& owner) override { parent_ = owner; }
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
    void sfExecuteTransCancel() override;
    int32_t dfisSQLRecordCount(const vb::Variant& strSQL) override;

    // The raw rows last loaded or saved (read by tests and by the save path).
    const ServerDataType& 一次Data() const { return 一次Data_; }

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
    // The description rows (kind code, key marker, name) of the header's or a detail table's fields
    // as last sent, and what they follow from: the kind lookup, the auto-number and key lists, each
    // field's name and type.
    struct SentDescription {
        std::shared_ptr<Iテーブル> types;
        vb::Variant autoNames, mainKeys, subKeys;
        std::vector<std::pair<QString, int>> fields;
        vb::Variant rows;
        // Whether the description follows from these.
        bool follows(const std::shared_ptr<Iテーブル>& types_, const vb::Variant& autoNames_,
                     const vb::Variant& mainKeys_, const vb::Variant& subKeys_,
                     const ado::Recordset& rst) const;
    };
    vb::Variant describeSentHeader();
    vb::Variant describeSentFields(int16_t number, const ado::Recordset& lines);

    std::shared_ptr<IServer> server_;
    std::shared_ptr<Iテーブル> serverテーブル_;
    vb::Variant テーブルHeader_;
    vb::Variant テーブルsub_;
    enumType pType_ = enumType(0);
    vb::Variant frmTarget_;
    std::shared_ptr<ado::Recordset> rstHeader_;
    std::shared_ptr<ado::Connection> cn_;
    QString connectionString_;
    std::vector<std::shared_ptr<ado::Recordset>> rstSub_;
    ServerDataType 一次Data_;
    std::map<int16_t, vb::Variant> meisai主Key_;
    std::map<int16_t, vb::Variant> meisai副Key_;
    std::map<int16_t, vb::Variant> meisaiAutoFieldName_;
    std::map<int16_t, SentDescription> sentDescriptions_;
    std::optional<SentDescription> sentHeader_;
    std::shared_ptr<ado::Recordset> copyRstHeader_;
    vb::Variant parent_;
    bool addNew降順中_ = false;
    bool 最下行_ = false;
    bool hsJyunbanIncrimente_ = false;
    bool autoNumberIsMyAutoNumber_ = false;
    QString brelmarPassword_;
    CHeaderWriter writer_{*this};
};
