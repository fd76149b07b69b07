#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/engine/trialbalance/試算表集計.h"
#include "client/engine/検索条件DataType.h"
#include "runtime/vb/Variant.h"

class I進捗;
namespace jet {
class Database;
}

// What the trial-balance screen tells a trial-balance run: whether the amounts are to be converted
// by the company rate, and whether the operator has asked a month-by-month run to stop.
class I試算表Host {
public:
    virtual ~I試算表Host() = default;
    virtual int16_t レート変換する() const = 0;  // 1: convert
    virtual bool 集計中断() const = 0;
};

// The report engine: a condition screen copies one of the six condition records into it
// (条件データ) and calls sfデータ作成, which builds the condition texts, checks the consumption-tax
// system accounts and runs the procedure of the record's output kind. The kinds of this engine copy
// their result rows from the open company file (gDataBase.M_MDB_Dir_Kaimo) into work tables of the
// local database (gLocalConnection), each run in one transaction of the local database.
//
// Results: "" done, "RecordSet is Empty" nothing found, "Cancel" the operator stopped the copy (the
// rows copied so far stay), or an error chain (dfSemCreate lines joined by " | ", innermost first).
// The sums a ledger step keeps for the run's next steps (CB伝票検索_帳面表示.cpp).
struct LedgerKeptSums;

class CB伝票検索 {
public:
    // Refreshes the system-account IDs from T_システム科目 of the open company; a failure is shown
    // in a message box and the engine still serves.
    CB伝票検索();
    virtual ~CB伝票検索();
    CB伝票検索(const CB伝票検索&) = delete;
    CB伝票検索& operator=(const CB伝票検索&) = delete;

    static inline const QString kEmpty = QStringLiteral("RecordSet is Empty");
    static inline const QString kCancel = QStringLiteral("Cancel");

    // While it lives, the trial-balance runs of the engine sum the live lines the first of them
    // reads: the periods of one month-by-month run are one reading of the file. Otherwise every
    // run reads the lines.
    class OneReading {
    public:
        explicit OneReading(CB伝票検索& engine);
        ~OneReading();
        OneReading(const OneReading&) = delete;
        OneReading& operator=(const OneReading&) = delete;

    private:
        friend class CB伝票検索;
        CB伝票検索& engine_;
        std::optional<std::vector<日別仕訳合計>> lines_;  // read by the first run
    };

    // Settings a screen may make before a run; they stay until changed.
    int16_t 試算表の結果について = 0;
    int16_t 帳面表示条件 = 0;
    int16_t 試算表の推移表Step = 0;
    int16_t 集計範囲の選択 = 0;
    // The bar and copy window of the run (not owned); nullptr shows nothing and cannot be cancelled.
    void setProgressBar(I進捗* progress) { progress_ = progress; }
    // False: no bar steps and a copy without window (that cannot be cancelled).
    void setProgress(bool on) { progressOn_ = on; }
    void SetProgressValue(int16_t step);
    // The trial-balance screen (not owned); nullptr: no conversion and no stop.
    void setTrialBalanceHost(I試算表Host* host) { host_ = host; }

    // Copies global record n (1-6) into the engine; the number is kept whatever it is.
    void 条件データ(int16_t n);
    // Checks that the data file opens. Kept for the slip search screen, which names its data source.
    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    QString sfデータ作成();
    // The balance reference rows of a ledger record (kinds 3, 6 and 11) without its lines: the
    // condition texts, then the ledger's steps that list the record's accounts and set their
    // opening balances and the balances carried into the period (T_残高参照 of the record's kind,
    // 残高 the carried-in balance). "" when done, else the failing step's text.
    QString sf帳面残高参照作成();

    // The engine's copy of the record, and the texts of the last build (read by the kind steps and
    // their tests).
    const 検索条件DataType& 検索条件() const { return 検索条件_; }
    int16_t 条件番号() const { return 条件番号_; }
    QString 条件文_期間前, 条件文_仕訳, 条件文_借方, 条件文_貸方, 条件文_帳面借方, 条件文_帳面貸方,
        条件文_部門, 条件文_集計期末, 条件文_集計期間, 条件文_明細期末, 条件文_明細期間, 条件文_科目期末,
        条件文_消費税日付, 条件文_消費税借方部門, 条件文_消費税貸方部門, 条件文_相手;
    QString 税抜税込名;
    vb::Variant 仮払消費税の順番 = vb::Variant::null();
    vb::Variant 仮受消費税の順番 = vb::Variant::null();
    // The description searched for, bound to the parameter @摘要文 that the condition texts hold
    // when the record asks for a description (never pasted into the SQL); Null when they hold none.
    vb::Variant 摘要文パラメータ = vb::Variant::null();

    // The condition builder; public so that the texts can be checked without a run.
    QString sf条件文作成();

    // Copies the rows of the company-file query into the local table, which the same transaction
    // of the local database has emptied (the caller holds it). Source columns the table lacks are
    // skipped. "RecordSet is Empty" when the query has no rows, "Cancel" when the operator stopped.
    // `keyed` names the tables the query joins by their key (jet::Database::copyRows); they are read
    // through keyed copies when the query gives at least 200 rows, or always when `when` says so.
    // Rows counted for that choice and found to be none are not copied at all ("RecordSet is
    // Empty" at once): the company file is then not attached to the local handle. The fraction
    // done the progress window shows is of the query's rows counted, or of the rows of
    // `countedRows` when one is given: a query of about as many rows that costs a fraction of the
    // source's own (counting a source of a million lines would read them all a second time while
    // the window stands still).
    enum class KeyedCopies { WhenMany, Always };
    QString sf仕訳DataCopy(jet::Database& local, const QString& table, const QString& sourceSql,
                           const std::vector<std::pair<QString, QString>>& keyed = {},
                           KeyedCopies when = KeyedCopies::WhenMany, const QString& countedRows = {});

    // The clauses of the trial balance and the statements (Jet text over the slip lines and the
    // journal work table, dates and numbers from checked values), and the departments of the run.
    QString 部門条件文, 仕訳データ条件文, 仕訳データ期間条件文, 集計期間まで条件文, 集計期間条件文;
    std::vector<int32_t> col試算表部門;
    vb::Variant 当期未処分利益の順番 = vb::Variant::null();
    QString sf条件文作成_試算表();
    QString sf条件文作成_決算書();
    // The sub-account summary's table step: its work tables and sub-account rows.
    QString sf副科目集計表_2テーブルの用意();

    // The ledger (kinds 3, 6 and 11): set by step 4 when the run's reference rows hold the
    // consumption-tax accounts, read by step 5; reset by every run.
    bool 仮払消費税あり = false;
    bool 仮受消費税あり = false;
    // The 主科目の順番 of the 前期繰越利益 account whose ledger shows the registered opening balance.
    vb::Variant 前期繰越利益の順番 = vb::Variant::null();

protected:
    // The steps of the trial-balance and statement runs; each answers "" when done.
    virtual QString sf試算表_0計算確認();
    virtual QString sf試算表_2試算表テーブルの用意();
    virtual QString sf試算表_3データの取得();
    virtual QString sf試算表_4集計期間までの残高の設定();
    virtual QString sf試算表_6集計期間の残高の設定();
    virtual QString sf試算表_資本の部の修正(int16_t flag);
    virtual QString sf試算表_7集計結果の取得();
    virtual QString sf試算表_レート変換する();
    virtual QString sf決算書_7();
    virtual QString sf決算書_8集計結果の取得();
    virtual QString sf副科目集計表_3データの取得();
    virtual QString sf副科目集計表_4集計期間までの残高の設定();
    virtual QString sf副科目集計表_6集計期間の残高の設定();
    virtual QString sf副科目集計表_7集計結果の取得();
    // The steps of the ledger run; each answers "" when done.
    virtual QString sf帳面_2残高テーブルの用意();
    virtual QString sf帳面_3開始残高の設定();
    virtual QString sf帳面_4集計期間までの残高の設定();
    virtual QString sf帳面_5データの取得();
    virtual QString sf帳面_6表示データの作成();
    virtual QString sf帳面_7残高計算();
    virtual QString sf帳面_8合計行の追加();
    virtual QString sf帳面_9合計行の残高削除();

private:
    // 条件文_仕訳 as a statement's WHERE: when the debit and the credit condition are the same text,
    // that condition once, so that each line is read and tested once (the rows are the same).
    QString 仕訳Where() const;
    QString sf試算表_1表示();
    QString sf試算表の推移表_1表示();
    QString sf決算書_1表示();
    QString sf試算表_5集計(int phase);
    QString sf副科目集計表_1表示();
    QString sf副科目集計表_5集計(int phase);
    QString sf帳面_1表示();
    // The condition on the lines' dates of the period the record asks for.
    QString periodCondition() const;
    // The select of the main-account IDs of the run's accounts (in a sub-account run, the main
    // accounts of its sub-accounts); "" for a run without accounts.
    QString accountIdsInRange() const;
    // Whether the run's lines are found sooner through the accounts' indexes than through the date
    // index: when the main accounts have fewer lines, on either side, than twice the journal lines
    // the date condition takes (an entry of an account's index holds what its line is tested on,
    // while a line found by its date is read from the table to be tested: at about twice the
    // cost). Both are counted through the indexes alone; nullopt when a count failed.
    std::optional<bool> accountsHaveFewerLines(const QString& dates) const;
    // The same, with the lines of the main accounts on each side as accountLinesBySide() gives them.
    std::optional<bool> accountsHaveFewerLines(const QString& dates,
                                               const std::array<int64_t, 2>& accountLines) const;
    // The lines of the run's main accounts on the debit and on the credit side, counted through
    // the accounts' indexes alone; nullopt when a count failed.
    std::optional<std::array<int64_t, 2>> accountLinesBySide() const;
    // The first and the last day before the period in the year, as Jet date literals; none when
    // the period begins with the year.
    std::optional<std::pair<QString, QString>> daysBeforeThePeriod() const;
    // The test that a line is dated before the period, for a sum over every line of those days:
    // through the date index when those days hold fewer than a third of the file's lines, by
    // reading the lines in the file's order otherwise; nullopt when the lines could not be counted.
    std::optional<QString> linesBeforeThePeriod() const;
    // The tax amounts of the lines `before` finds (the lines before the period), of the whole
    // company: of input tax on the debit and the credit side, then of output tax on both; nullopt
    // when they could not be read.
    std::optional<std::array<double, 4>> taxBeforeThePeriod(const QString& before) const;
    // The condition text with its main-account tests made on each line's value rather than through
    // the accounts' indexes (the lines are the same), so that the date index finds the lines.
    static QString byDateIndex(const QString& condition);
    // The side's sums before the period, the lines found through the accounts' indexes (the side's
    // accounts having `sideLines` lines) or the dates'.
    QString sf帳面_4集計期間までの残高の設定_合計(bool debit, bool byAccount, int64_t sideLines);
    QString sf帳面_4集計期間までの残高の設定_消費税();
    QString sf帳面_4集計期間までの残高の設定_3計算();
    QString sf帳面_5データの取得_消費税();
    QString sf帳面_6表示データの作成_個別表示しない();
    QString sf帳面_6表示データの作成_個別表示する();
    // Opens the run's connection to the company file ("" or the step's failure line).
    QString openServerCn(const QString& step);
    void takeRangeDepartments();
    QString buildClauses(bool statement);
    部門選択 departmentsOfRun() const;
    void setBar(int32_t value);
    bool rateAsked() const;
    void saveTable(const QString& table);
    // The sums of the lines the run selects, from the reading in force, else from the lines read now.
    std::vector<仕訳合計> sumsOfLines();
    QString copyResult(const QString& localTable, const QString& workTable);

    QString sfSet主科目ID();
    QString sf各勘定科目順番の取得();
    QString sf種別実行();
    QString sf仕訳帳表示();
    QString sf伝票表示();
    QString sf伝票印刷();

    void build期間();
    void build部門(QString& credit, QString& debit);
    void build科目();
    void build摘要();
    void build仕訳タイプ();
    void build相手と仕訳();
    void build科目期末(const QString& credit, const QString& debit);
    // Adds the piece to the side texts the record's 貸借選択 selects.
    void applyBySide(const QString& credit, const QString& debit);

    検索条件DataType 検索条件_;
    int16_t 条件番号_ = 0;
    I進捗* progress_ = nullptr;
    bool progressOn_ = true;
    I試算表Host* host_ = nullptr;

    // The run in progress: its connection to the company file (ServerCn), the work table in memory,
    // what it selects and the grouped sums of the lines.
    std::unique_ptr<jet::Database> serverCn_;
    // The sums a ledger step made with the running balances, for the run's next steps (none kept).
    std::shared_ptr<LedgerKeptSums> keptSums_;
    試算表表 table_;
    科目分類表 classes_;
    試算表選択 selection_;
    部門選択 departments_;
    システム科目の順番 systemOrders_;
    std::vector<仕訳合計> sums_;
    OneReading* oneReading_ = nullptr;
    期間整形 flags_;
};
