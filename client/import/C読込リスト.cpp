/*
 * Fills and searches the master rows in memory: rows are appended to lists, and hashes map each
 * key to a row's position. Lookups probe a hash, then index the list, and answer a miss with
 * nullptr or std::nullopt. Returned pointers lead into the lists, so a later add of the same kind
 * may invalidate them; load everything before looking up.
 */
#include "client/import/C読込リスト.h"

void C読込リスト::add部門(int64_t 順番, int64_t ID) {
    if (!部門_.contains(順番)) 部門_.insert(順番, ID);
}

void C読込リスト::add主科目(const 読込科目& row) {
    主科目_.append(row);
    const Key2 key{row.部門ID, row.コード};
    // A later row with the same key stays in the list, but no lookup by code reaches it.
    if (!主科目ByCode_.contains(key)) 主科目ByCode_.insert(key, 主科目_.size() - 1);
}

void C読込リスト::add副科目(const 読込科目& row) {
    副科目_.append(row);
    // Counts rows, not distinct codes; has副科目Of only asks whether the count is above 0.
    ++副科目Count_[Key2{row.部門ID, row.主科目ID}];
    const auto key = std::pair<Key2, int64_t>{Key2{row.部門ID, row.主科目ID}, row.コード};
    if (!副科目ByCode_.contains(key)) 副科目ByCode_.insert(key, 副科目_.size() - 1);
}

void C読込リスト::add税区分(const 読込税区分& row) {
    税区分_.append(row);
    if (!税区分ByCode_.contains(row.コード)) 税区分ByCode_.insert(row.コード, 税区分_.size() - 1);
    if (!税区分ByID_.contains(row.ID)) 税区分ByID_.insert(row.ID, 税区分_.size() - 1);
}

void C読込リスト::set税率(vb::CollectionPtr categories, vb::CollectionPtr rates) {
    categories_ = std::move(categories);
    rates_ = std::move(rates);
}

std::optional<int64_t> C読込リスト::find部門(int64_t 順番) const {
    const auto it = 部門_.constFind(順番);
    if (it == 部門_.constEnd()) return std::nullopt;
    return *it;
}

const 読込科目* C読込リスト::find主科目(int64_t 部門ID, int64_t 順番) const {
    const auto it = 主科目ByCode_.constFind(Key2{部門ID, 順番});
    return it == 主科目ByCode_.constEnd() ? nullptr : &主科目_[*it];
}

bool C読込リスト::has副科目Of(int64_t 部門ID, int64_t 主科目ID) const {
    return 副科目Count_.value(Key2{部門ID, 主科目ID}, 0) > 0;
}

const 読込科目* C読込リスト::find副科目(int64_t 部門ID, int64_t 主科目ID, int64_t コード) const {
    const auto it = 副科目ByCode_.constFind(std::pair<Key2, int64_t>{Key2{部門ID, 主科目ID}, コード});
    return it == 副科目ByCode_.constEnd() ? nullptr : &副科目_[*it];
}

const 読込税区分* C読込リスト::find税区分ByCode(int64_t コード) const {
    const auto it = 税区分ByCode_.constFind(コード);
    return it == 税区分ByCode_.constEnd() ? nullptr : &税区分_[*it];
}

const 読込税区分* C読込リスト::find税区分ByID(int64_t ID) const {
    const auto it = 税区分ByID_.constFind(ID);
    return it == 税区分ByID_.constEnd() ? nullptr : &税区分_[*it];
}
