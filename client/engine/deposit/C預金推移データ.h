#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/vb/Currency.h"

class CB伝票検索;
struct 検索条件DataType;

// A sub-account picked on the deposit transition screen: its code and its list text (code, a blank
// and the name).
struct 選択副科目 {
    int32_t code = 0;
    QString text;
};

// What the deposit transition run reads from and shows on its screen.
class I預金推移Host {
public:
    virtual ~I預金推移Host() = default;
    // The period's dates as "yyyy/mm/dd", empty when not entered.
    virtual QString 日付から() const = 0;
    virtual QString 日付まで() const = 0;
    // The code boxes: main-account number, sub-account code and the counter list.
    virtual QString 主科目() const = 0;
    virtual QString 副科目() const = 0;
    virtual QString 副科目表示リスト() const = 0;
    // The name shown for the main account (empty when the number is unknown).
    virtual QString 主科目名() const = 0;
    // The selected entries of the sub-account list, in list order.
    virtual std::vector<選択副科目> df選択副科目取得() = 0;
    // The screen's overall progress bar.
    virtual void setProgressMaximum(int32_t maximum) = 0;
    virtual void setProgressValue(int32_t value) = 0;
};

// The deposit transition: the ledger (kind 3 of the report engine) of each picked account, either
// the main account as a whole or up to ten of its sub-accounts, condensed into the local work table
// T_預金推移表: per date, counter main account and side (1 money in, 2 money out) one row carrying
// the account's movement in its column 入出金n. Compound entries form their own "諸口" rows. The
// counter accounts of the counter list are broken down by counter sub-account and amount instead.
// Each account's balance at the start of the period is read from the ledger's reference rows.
//
// A run over several sub-accounts builds the ledger of the last one only: the rows of the others
// are summed straight from their journal lines, read once, with the conditions and the grouping
// their ledgers' rows would have, and their start balances come from the reference rows of all
// of them, built once. What the run leaves in the ledger's work tables is so the last account's
// ledger, whose rows are condensed from it as when each ledger is built in turn. A run that the
// shortcut cannot serve exactly (another data source, an account without reference row, picked
// codes naming sub-accounts of several main accounts or one sub-account twice) builds every
// ledger.
//
// The conditions are checked before anything changes; results follow the result-string
// convention: "", a refusal text, the engine's own text unchanged, or an error chain.
class C預金推移データ {
public:
    static constexpr int kAccounts = 10;
    static inline const QString kTable = QStringLiteral("T_預金推移表");
    static inline const QString kBadConditions = QStringLiteral("条件設定に不備があります");
    static inline const QString kNoSubAccount = QStringLiteral("副科目が選択されていません");
    static inline const QString kTooMany = QStringLiteral("副科目は10件まで選択して下さい");

    C預金推移データ(I預金推移Host& host, CB伝票検索& engine) : host_(host), engine_(engine) {}

    // Fills the ledger record from the screen: the period, every journal type, tax-inclusive (tax
    // as entered for an exempt trader), both sides, the main account, nothing else of an earlier
    // run of the record. False when a date or the main account is missing.
    bool df帳面条件設定(検索条件DataType& r) const;
    QString sf預金推移表データ作成();
    // Writes the rows of account n from the ledger just built and reads its start balance, by the
    // sub-account's 主副コード when it is given, else by the main account.
    QString sf預金推移表データ作成_Sub(int n, const std::vector<int32_t>& counters,
                                       const QString& 主副コード);

    // The counter list's main-account numbers: whole numbers separated by commas, blanks around
    // them and empty items ignored; nullopt when an item is anything else.
    static std::optional<std::vector<int32_t>> 相手科目リスト(const QString& text);

    // The last run's accounts, entries 1 to 科目数: display text and start balance.
    std::array<QString, kAccounts + 1> 科目名{};
    std::array<vb::Currency, kAccounts + 1> 残高{};
    int16_t 科目数 = 0;

private:
    QString runAccount(int n, const std::vector<int32_t>& counters, const QString& 主副コード);
    // The run over several sub-accounts from their lines, the last one's ledger included: the
    // run's result, or nullopt when it cannot be served so (nothing written yet).
    std::optional<QString> runFromLines(const std::vector<選択副科目>& picked,
                                        const std::vector<int32_t>& counters);
    // Picked account n becomes the ledger record's sub-account and the run's account n.
    void pick(int n, const 選択副科目& account);
    QString 主副コード(int32_t code) const;

    I預金推移Host& host_;
    CB伝票検索& engine_;
};
