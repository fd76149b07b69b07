#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Variant.h"

// The master data the line checks resolve codes against, loaded once before a run and held in memory,
// hashed by the keys the checks search, so that no database is read and no list is scanned per line.
// Without departments every department ID is 0. Where a key occurs twice the first row added wins.

struct 読込科目 {
    int64_t 部門ID = 0;
    int64_t 主科目ID = 0;
    int64_t 副科目ID = 0;  // 0 for a main account
    int64_t コード = 0;    // 主科目の順番, or the sub-account's コード
    int16_t 端数計算 = 0;
    QString 事業区分;  // the line code, 2-6, or empty
    QString 借方税区分コード;
    QString 貸方税区分コード;
};

struct 読込税区分 {
    int64_t ID = 0;
    int64_t コード = 0;
    vb::Variant 税率;  // the category's own rate in percent
    QString 税区分名;
};

class C読込リスト {
public:
    // Department 順番 → ID; add departments only when the company keeps them.
    void add部門(int64_t 順番, int64_t ID);
    void add主科目(const 読込科目& row);
    void add副科目(const 読込科目& row);
    void add税区分(const 読込税区分& row);
    void add定時仕訳(int64_t ID) { 定時仕訳_.insert(ID); }
    // The open company's T_税区分 and T_税率 collections, for the rate in force at a date.
    void set税率(vb::CollectionPtr categories, vb::CollectionPtr rates);

    bool has部門() const { return !部門_.isEmpty(); }
    bool has主科目() const { return !主科目_.isEmpty(); }
    bool has副科目() const { return !副科目_.isEmpty(); }
    bool has税区分() const { return !税区分ByCode_.isEmpty(); }

    std::optional<int64_t> find部門(int64_t 順番) const;
    const 読込科目* find主科目(int64_t 部門ID, int64_t 順番) const;
    // Whether the main account has sub-accounts (in that department).
    bool has副科目Of(int64_t 部門ID, int64_t 主科目ID) const;
    const 読込科目* find副科目(int64_t 部門ID, int64_t 主科目ID, int64_t コード) const;
    const 読込税区分* find税区分ByCode(int64_t コード) const;
    const 読込税区分* find税区分ByID(int64_t ID) const;
    bool is定時仕訳(int64_t ID) const { return 定時仕訳_.contains(ID); }
    const vb::CollectionPtr& categories() const { return categories_; }
    const vb::CollectionPtr& rates() const { return rates_; }

private:
    using Key2 = std::pair<int64_t, int64_t>;
    QHash<int64_t, int64_t> 部門_;
    QList<読込科目> 主科目_;
    QHash<Key2, qsizetype> 主科目ByCode_;
    QList<読込科目> 副科目_;
    QHash<Key2, qsizetype> 副科目Count_;
    QHash<std::pair<Key2, int64_t>, qsizetype> 副科目ByCode_;
    QList<読込税区分> 税区分_;
    QHash<int64_t, qsizetype> 税区分ByCode_;
    QHash<int64_t, qsizetype> 税区分ByID_;
    QSet<int64_t> 定時仕訳_;
    vb::CollectionPtr categories_;
    vb::CollectionPtr rates_;
};
