#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// What the inquiry screen tells a transition run: the operator's choices, and its progress bar. The
// screen hands the run one of these, so the run itself needs no widgets.
class I推移問い合わせ {
public:
    virtual ~I推移問い合わせ() = default;
    // 集計対象: 1 全社, 2 部門, 3 グループ.
    virtual int16_t 集計対象() const = 0;
    // 主科目・副科目: 1 主科目, 2 副科目.
    virtual int16_t 主科目副科目() const = 0;
    // 期間ごとに集計する: 1 on, 2 off.
    virtual int16_t 期間ごとに集計する() const = 0;
    // 税処理: 1 税抜, 2 税込.
    virtual int16_t 税処理() const = 0;
    // The item data of the selected entries, in list order: departments (their 順番), main accounts
    // (主科目の順番, perhaps plus a department number × 10000) and sub-accounts (主副コード as a number).
    virtual std::vector<int32_t> 選択部門() const = 0;
    virtual std::vector<int32_t> 選択主科目() const = 0;
    virtual std::vector<int32_t> 選択副科目() const = 0;
    // The T_部門 IDs of the departments the department tree's selected node stands for; nullopt for
    // the top node (all departments).
    virtual std::optional<std::vector<int32_t>> 部門IDリスト() const = 0;
    // The progress bar.
    virtual void SetProgressMax(int32_t max) = 0;
    virtual void SetProgressValue(int32_t value) = 0;
};
