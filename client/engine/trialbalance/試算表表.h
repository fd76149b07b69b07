#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace jet {
class Database;
}

// One row of a trial-balance work table (T_試算表 and its per-run copies, T_副科目集計表 likewise).
// Text columns keep Null apart from the empty string (a QString that isNull() is written as Null);
// the amounts of a blank separator row are Null, every other row's are numbers.
struct 試算表行 {
    int16_t Type = 2;  // 1 sub-account row, 2 main-account and total rows
    std::optional<int32_t> 部門の順番;
    QString 部門名;
    int32_t 主科目ID = 0;
    int32_t 主科目の順番 = 0;
    QString 主科目名;
    std::optional<int32_t> 副科目のコード;
    QString 主副コード;
    QString 副科目名;
    std::optional<int32_t> 小科目分類, 科目分類, 部番号, 集計No;
    QString 貸借区分;
    bool 空白 = false;  // a blank separator row: every amount Null
    double 前月残高 = 0, 借方 = 0, 貸方 = 0, 当月残高 = 0, 残高 = 0;
    int16_t 副科目集計 = 2, 副科目表示 = 2;

    bool isAccount() const { return 主科目の順番 < 10000; }
    // The closing balance by the row's 集計No and 貸借区分; rows that no rule covers keep theirs.
    void close残高();
};

// A row of T_科目分類.
struct 科目分類行 {
    int32_t 小科目分類 = 0, 科目分類 = 0, 部番号 = 0, 集計No = 0;
    QString 部, 貸借, 小科目分類名, 科目分類名, 集計項目;
};
using 科目分類表 = std::map<int32_t, 科目分類行>;  // by 小科目分類

// The rows of one work table, read and written whole: the table is small (accounts and totals
// per department), so every step works on it in memory and writes it back in one transaction.
struct 試算表表 {
    std::vector<試算表行> rows;

    void load(jet::Database& db, const QString& table);
    void save(jet::Database& db, const QString& table) const;
    // The first row with the order number (among the rows of the department when one is given and
    // of Type 2 when typeTwo), or nullptr.
    試算表行* find(int32_t order, std::optional<int32_t> department, bool typeTwo = true);
};

科目分類表 load科目分類(jet::Database& db);
