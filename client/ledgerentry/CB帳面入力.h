#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/ledgerentry/仕訳行DataType.h"
#include "client/slips/I仕訳伝票Host.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"

class DR帳面入力;
class IProxy;
namespace ado {
class Connection;
class Recordset;
}  // namespace ado
namespace jet {
class Database;
}
namespace repeater {
class DataRepeater;
}

// The ledger-entry screen as its business class reaches it: the two dialogs a row opens and the
// flags that tell the screen a dialog is up.
class I帳面入力Host {
public:
    virtual ~I帳面入力Host() = default;
    virtual I検索Dialog& frmKensaku() = 0;
    virtual I摘要選択Dialog& frmTekiyouSentaku() = 0;
    virtual void setFrm検索表示中(bool shown) = 0;
    virtual void setFrm摘要選択表示中(bool shown) = 0;
};

// The business class of ledger-style entry: the rows of one account's ledger (the work table
// T_帳面入力 of the local database) in a proxy's detail recordset 0, shown as DR帳面入力 rows of
// the screen's repeater with a running balance; new rows are inserted, deleted and filled in, then
// checked and saved as one-line journal slips, all of them in one transaction of the company file.
//
// Every column of a row that names an account carries the prefix 借方 whatever its side: it is the
// counter account; 借方入力金額 and 貸方入力金額 are the ledger account's own debit and credit.
// 既存データ 1 marks a line loaded from the books (shown locked, never saved again), 2 a row added
// here. 借方事業区分 holds a business-kind code, 1 未確定 to 6 サービス業等. Operations returning
// QString answer "" on success, else the failure or refusal text.
class CB帳面入力 {
public:
    CB帳面入力();
    ~CB帳面入力();
    CB帳面入力(const CB帳面入力&) = delete;
    CB帳面入力& operator=(const CB帳面入力&) = delete;

    std::shared_ptr<IProxy> Proxy;

    // ---- The ledger account, set by the screen at its first activation ------------------------
    bool 現金 = false;  // the company's cash account: rows become 入金伝票 (debit) or 出金伝票
    vb::Variant 貸方税率, 貸方税区分名, 貸方税区分ID;
    vb::Variant 借方税率, 借方税区分名, 借方税区分ID;
    vb::Variant 部門の順番;  // Null without departments
    vb::Variant 主科目の順番;
    vb::Variant 副科目のコード;  // Null for an account without sub-accounts
    QString 端数計算名;
    int16_t 端数計算 = 0;  // 1 切捨, 2 四捨五入, 3 切上
    QString 税処理名;
    int16_t 税処理 = 0;  // 1 税別入力, 2 税別自動, 3 税込自動
    QString 貸借区分;    // "借+", "借-", "貸+" or "貸-"
    vb::Variant 開始日;
    vb::Currency 繰越残高;
    int16_t データ件数 = 0;  // 1 once a load returned rows
    // Who saves the slips, and the company's month locks (期首, months 1-12, 決算月, 中間決算月).
    int32_t 入力者ID = 0;
    std::function<std::array<int16_t, 15>()> monthLocks;

    // ---- Work table -------------------------------------------------------------------------------
    // Refills T_帳面入力 from the ledger display rows (行タイプ 0 only) in one transaction:
    // numbered 1 … n by date, slip ID and line order, marked 既存データ 1.
    static QString sfRefill帳面入力(jet::Database& local);

    // ---- Binding and loading ----------------------------------------------------------------------
    QString sfSetDBPath(int16_t MdbOrSql, const QString& strDBPath);   // the local database
    QString sfSetDBPath2(int16_t MdbOrSql, const QString& strDBPath);  // the company file
    QString sfSetTargetForm(I帳面入力Host* host, repeater::DataRepeater* rows);
    // "" when rows came, "Recordset is Empty" for an empty work table.
    QString sfLoad帳面入力();
    std::shared_ptr<ado::Recordset> rows() const;

    // ---- Rows -------------------------------------------------------------------------------------
    // A new row above the current one with the date of the nearest dated row above it (of the row it
    // went above when none is dated); the first row of an empty table has no date.
    QString sf行挿入();
    // Deletes the current row; a line loaded from the books is refused: its slip stays in the books.
    QString sf行削除();
    QString sfSetDataRepeater();
    // The bindings of a row, in order (the department columns only with departments).
    struct Binding {
        QString name;
        enum class Format { なし, 数値, 金額 } format;
    };
    static std::vector<Binding> dfBindings();
    // Running balance from `start` by the sign over the rows in 順番 order; every row gets it. With
    // `keepWhenUnsigned` an empty sign leaves the balances as they are.
    void 残高計算(vb::Currency start, const QString& sign, bool keepWhenUnsigned);

    // ---- The current row ----------------------------------------------------------------------------
    void Set税();
    QString sfSet摘要文(const QString& 摘要文);
    QString sfSetFocusDR明細(const vb::Variant& No);
    void dfSetFocusHizuke();

    // ---- Lists and picks ----------------------------------------------------------------------------
    QString sf摘要選択Col(const QString& 借方主科目ID, const QString& 借方副科目ID,
                          const QString& 貸方主科目ID, const QString& 貸方副科目ID);
    const vb::CollectionPtr& colList借方() const { return colList借方_; }
    const vb::CollectionPtr& colList貸方() const { return colList貸方_; }
    const vb::CollectionPtr& colList全摘要() const { return colList全摘要_; }
    const vb::CollectionPtr& col検索() const { return col検索_; }
    QString sfSet部門検索Col(vb::CollectionPtr& col);
    QString sfSet主科目検索Col(vb::CollectionPtr& col, int32_t 部門ID);
    QString sfSet副科目検索Col(vb::CollectionPtr& col, int32_t 部門ID, int32_t 主科目ID);
    QString sfSet部門の順番(int32_t ID, const QString& 貸借);
    QString sfSet主科目の順番(int32_t ID, const QString& 貸借);
    QString sfSet副科目のコード(int32_t ID, const QString& 貸借);

    // ---- Checking and saving ----------------------------------------------------------------------
    // Every added row checked; the first refusal names its row ("… N行目"). Saves nothing.
    QString sf仕訳データ検証();
    // Every added row checked and saved as a slip of one line, all in one transaction: a refusal or
    // failure saves nothing.
    QString sf仕訳データ登録();
    // Opens the company file for the slips; once per instance, marked done only when it succeeded.
    QString sf仕訳GetTarget();
    // The tax of the ledger account's side ("借" debit, else credit) for an amount, in whole units.
    vb::Currency 消費税計算(vb::Currency amount, const QString& side) const;

    // ---- Requests of the row (its relay's events) ---------------------------------------------------
    void onRepeatedControlLoaded();
    void on部門検索実行(const QString& 貸借);
    void on主科目検索実行(const QString& 貸借, int32_t 部門ID);
    void on副科目検索実行(const QString& 貸借, int32_t 部門ID, int32_t 主科目ID);
    void on摘要選択実行(const QString& 借方主科目ID, const QString& 借方副科目ID, const QString& 貸方主科目ID,
                        const QString& 貸方副科目ID);
    void on摘要直接選択実行(const QString& 摘要番号);
    // The value of the nearest row above for the row's field number; "" when nothing is copied.
    QString on上からコピー(int16_t field, const QString& 今の主科目の順番);
    void on明細MoveNext();
    void on明細MovePrevious();

private:
    struct Refusal;
    class RowValues;
    class SlipWriter;
    class EntryLookups;
    struct Pass;
    // The places in 順番 order of the added rows a pass checks, with what they were found on.
    struct CountedRows {
        std::shared_ptr<ado::Recordset> rows;  // the rows in 順番 order (ordered())
        uint64_t revision = 0;                 // their count of writes
        bool departments = false;              // whether a department alone made a row count
        std::vector<int> places;
    };
    // A row's 既存データ marks it as entered here (2); the rows keep which are (watchField) from
    // their load on, so that a pass finds them without reading the 既存データ of every row.
    static bool isEntered(const vb::Variant& existing);
    DR帳面入力& row() const;  // error 91 without a live row
    void showSearch(int which, const QString& 貸借, int32_t 部門ID, int32_t 主科目ID);
    // The checked records of the added rows, or the refusal text.
    QString walk(std::vector<仕訳行DataType>& records);
    // The places of the added rows that count, the ones found last while the rows are unchanged.
    // Reading stops at a row whose values cannot be read: `unreadable` then holds the error, and the
    // places before it are given.
    std::vector<int> countedRows(const std::shared_ptr<ado::Recordset>& rows, RowValues& r,
                                 std::optional<vb::Error>& unreadable);
    QString checkRow(const RowValues& r, 仕訳行DataType& record, std::optional<int32_t>& number, Pass& pass);
    void derive(const RowValues& r, bool debit, 仕訳行DataType& record, Pass& pass) const;
    int16_t df部門検証(仕訳行DataType& record, EntryLookups& lists) const;
    int16_t df主科目検証(仕訳行DataType& record, EntryLookups& lists) const;
    int16_t df副科目検証(仕訳行DataType& record, EntryLookups& lists) const;
    int16_t df税処理検証(const 仕訳行DataType& record) const;
    // Writes the record as a slip of one line through the statements and line recordset of the pass.
    QString sf仕訳SaveRecords(const 仕訳行DataType& record, SlipWriter& writer);
    // The rows in 順番 order: one clone kept while the row recordset is the same, so that a
    // balance pass does not sort the ledger again.
    std::shared_ptr<ado::Recordset> ordered();

    I帳面入力Host* host_ = nullptr;
    repeater::DataRepeater* repeater_ = nullptr;
    QString companyPath_;
    std::shared_ptr<ado::Connection> target_;
    std::shared_ptr<ado::Recordset> ordered_;
    const ado::Recordset* orderedSource_ = nullptr;
    std::optional<CountedRows> counted_;
    bool created_ = false;
    bool targetReady_ = false;
    vb::CollectionPtr colList借方_, colList貸方_, colList全摘要_, col検索_;
};
