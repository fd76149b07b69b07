#include "runtime/ado/RowView.h"

#include <algorithm>

namespace ado {

void RowView::reset(std::shared_ptr<RowStore> store, std::optional<std::unordered_set<uint64_t>> base) {
    store_ = std::move(store);
    base_ = std::move(base);
    members_ = base_;
    sort_ = SortOrder();
    place_ = Place::Bof;
    current_.reset();
    deleted_ = false;
    built_ = 0;
    moveTo(0);
}

void RowView::setFilter(std::optional<Criteria> criteria) {
    if (!criteria) {
        members_ = base_;
    } else {
        members_.emplace();
        forEachCandidate(base_, [&](const std::shared_ptr<Row>& row) {
            if (criteria->matches(*row)) members_->insert(row->id);
        });
    }
    built_ = 0;
}

template <class Visit>
void RowView::forEachCandidate(const std::optional<std::unordered_set<uint64_t>>& ids, Visit&& visit) const {
    if (!ids) {
        for (const auto& row : store_->rows()) visit(row);
        return;
    }
    // A chapter's or a filter's few rows are found by their ids, in the store's order (ids ascend in
    // it), without reading every row of the store: a report reads one chapter for each of many
    // parent rows.
    std::vector<uint64_t> sorted(ids->begin(), ids->end());
    std::sort(sorted.begin(), sorted.end());
    for (const uint64_t id : sorted)
        if (const std::shared_ptr<Row> row = store_->find(id)) visit(row);
}

void RowView::setSort(SortOrder order) {
    sort_ = std::move(order);
    built_ = 0;
}

void RowView::include(const Row& row) {
    if (base_) base_->insert(row.id);
    if (members_) members_->insert(row.id);
}

bool RowView::before(const Entry& a, const Entry& b) const {
    const int c = sort_.compare(a.keys, b.keys);
    return c != 0 ? c < 0 : a.row->id < b.row->id;
}

int RowView::find(uint64_t id) const {
    // A row just added and placed last (a recordset's new row) is found without searching.
    if (!order_.empty() && order_.back().row->id == id) return int(order_.size()) - 1;
    static const SortOrder::Keys kNoKeys;
    const SortOrder::Keys* keys = &kNoKeys;
    if (!sort_.isEmpty()) {
        auto found = keysById_.find(id);
        if (found == keysById_.end()) return -1;
        keys = &found->second;
    }
    auto it =
        std::lower_bound(order_.begin(), order_.end(), id, [this, keys](const Entry& e, uint64_t probe) {
            const int c = sort_.compare(e.keys, *keys);
            return c != 0 ? c < 0 : e.row->id < probe;
        });
    return it != order_.end() && it->row->id == id ? int(it - order_.begin()) : -1;
}

int RowView::insertEntry(Entry entry) {
    // A row that comes after the last (rows added in the view's order) is placed without searching.
    const bool last = order_.empty() || before(order_.back(), entry);
    auto it = last ? order_.end()
                   : std::lower_bound(order_.begin(), order_.end(), entry,
                                      [this](const Entry& a, const Entry& b) { return before(a, b); });
    const int index = int(it - order_.begin());
    if (!sort_.isEmpty()) keysById_[entry.row->id] = entry.keys;
    order_.insert(it, std::move(entry));
    if (place_ == Place::OnRow && index <= pos_) ++pos_;
    if (place_ == Place::Eof) pos_ = int(order_.size());
    return index;
}

bool RowView::removeAt(int index) {
    const bool wasCurrent = place_ == Place::OnRow && !deleted_ && index == pos_;
    keysById_.erase(order_[size_t(index)].row->id);
    order_.erase(order_.begin() + index);
    if (place_ == Place::OnRow && index < pos_) --pos_;
    if (place_ == Place::Eof) pos_ = int(order_.size());
    return wasCurrent;
}

void RowView::apply(const RowStore::Change& change) {
    using Kind = RowStore::Change::Kind;
    if (change.kind == Kind::Added) {
        std::shared_ptr<Row> row = store_->find(change.rowId);
        if (!row || !visible(row->id) || find(row->id) >= 0) return;
        SortOrder::Keys keys = sort_.keysOf(*row);
        insertEntry({std::move(row), std::move(keys)});
        return;
    }
    if (change.kind == Kind::Updated) {
        // Only a changed sort key moves an updated row. The keys it is placed by are kept by its id,
        // so a row whose keys are the same is left without searching for its place: a pass writing
        // every row of a sorted view would search for each. A row not in the view has no kept keys.
        if (sort_.isEmpty()) return;
        const auto kept = keysById_.find(change.rowId);
        if (kept == keysById_.end()) return;
        const std::shared_ptr<Row> row = store_->find(change.rowId);
        if (row && sort_.compare(sort_.keysOf(*row), kept->second) == 0) return;
    }
    const int index = find(change.rowId);
    if (index < 0) return;
    if (change.kind == Kind::Removed) {
        if (removeAt(index)) deleted_ = true;
        return;
    }
    Entry entry = order_[size_t(index)];
    entry.keys = sort_.keysOf(*entry.row);
    // A row whose sort keys kept their values keeps its place: only a changed key moves it.
    if (sort_.compare(entry.keys, order_[size_t(index)].keys) == 0) return;
    const bool wasCurrent = removeAt(index);
    const int moved = insertEntry(std::move(entry));
    if (wasCurrent) pos_ = moved;
}

void RowView::rebuild() {
    order_.clear();
    keysById_.clear();
    const size_t stored = store_->rows().size();
    order_.reserve(members_ ? std::min(members_->size(), stored) : stored);
    const bool sorted = !sort_.isEmpty();
    forEachCandidate(members_, [&](const std::shared_ptr<Row>& row) {
        order_.push_back({row, sorted ? sort_.keysOf(*row) : SortOrder::Keys()});
    });
    if (sorted) {
        // Rows read in the order asked for (a statement's ORDER BY) are already in place.
        const auto less = [this](const Entry& a, const Entry& b) { return before(a, b); };
        if (!std::is_sorted(order_.begin(), order_.end(), less))
            std::sort(order_.begin(), order_.end(), less);
        for (const Entry& e : order_) keysById_[e.row->id] = e.keys;
    }
    const int n = int(order_.size());
    if (place_ == Place::Eof) pos_ = n;
    if (place_ != Place::OnRow) return;
    const int index = deleted_ || !current_ ? -1 : find(current_->id);
    if (index >= 0) {
        pos_ = index;
    } else {
        deleted_ = true;
        pos_ = std::min(pos_, n);
    }
}

void RowView::catchUp() {
    const uint64_t version = store_->version();
    const auto changes = store_->changesSince(built_);
    if (changes) {
        for (const RowStore::Change& change : *changes) apply(change);
    } else {
        rebuild();
    }
    built_ = version;
}

int RowView::count() {
    refresh();
    return int(order_.size());
}

const std::shared_ptr<Row>& RowView::at(int index) {
    refresh();
    return order_.at(size_t(index)).row;
}

int RowView::indexOf(const Row* row) {
    refresh();
    return find(row->id);
}

std::vector<int> RowView::indexesOf(const std::unordered_set<uint64_t>& ids) {
    refresh();
    // The rows sought are taken in the view's order, each searched for from the place of the one
    // before by steps that double: rows that stand together (the rows added last) are found at the
    // first step, where a search of the whole view for each would read a row at every halving.
    static const SortOrder::Keys kNoKeys;
    struct Sought {
        const SortOrder::Keys* keys;
        uint64_t id;
    };
    std::vector<Sought> sought;
    sought.reserve(ids.size());
    for (const uint64_t id : ids) {
        if (sort_.isEmpty()) {
            sought.push_back({&kNoKeys, id});
            continue;
        }
        const auto kept = keysById_.find(id);
        if (kept != keysById_.end()) sought.push_back({&kept->second, id});
    }
    std::sort(sought.begin(), sought.end(), [this](const Sought& a, const Sought& b) {
        const int c = sort_.compare(*a.keys, *b.keys);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    const auto entryBefore = [this](const Entry& e, const Sought& s) {
        const int c = sort_.compare(e.keys, *s.keys);
        return c != 0 ? c < 0 : e.row->id < s.id;
    };
    std::vector<int> indexes;
    indexes.reserve(sought.size());
    const size_t count = order_.size();
    size_t from = 0;
    for (const Sought& s : sought) {
        size_t low = from, high = from;
        for (size_t step = 1; high < count && entryBefore(order_[high], s); step *= 2) {
            low = high + 1;
            high += step;
        }
        const auto it =
            std::lower_bound(order_.begin() + std::ptrdiff_t(low),
                             order_.begin() + std::ptrdiff_t(std::min(high, count)), s, entryBefore);
        from = size_t(it - order_.begin());
        if (it != order_.end() && it->row->id == s.id) indexes.push_back(int(from++));
    }
    return indexes;
}

bool RowView::bof() {
    refresh();
    return order_.empty() || place_ == Place::Bof;
}

bool RowView::eof() {
    refresh();
    return order_.empty() || place_ == Place::Eof;
}

std::shared_ptr<Row> RowView::current() {
    refresh();
    return place_ == Place::OnRow && !deleted_ ? current_ : nullptr;
}

bool RowView::onDeletedRow() {
    refresh();
    return place_ == Place::OnRow && deleted_ && !order_.empty();
}

int RowView::position() {
    refresh();
    if (place_ == Place::Bof) return -1;
    if (place_ == Place::Eof) return int(order_.size());
    return pos_;
}

void RowView::moveTo(int index) {
    refresh();
    deleted_ = false;
    current_.reset();
    const int n = int(order_.size());
    if (index < 0) {
        place_ = Place::Bof;
        pos_ = -1;
    } else if (index >= n) {
        place_ = Place::Eof;
        pos_ = n;
    } else {
        place_ = Place::OnRow;
        pos_ = index;
        current_ = order_[size_t(index)].row;
    }
}

void RowView::markCurrentDeleted() {
    refresh();
    if (place_ == Place::OnRow) deleted_ = true;
}

}  // namespace ado
