#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/ado/Criteria.h"
#include "runtime/ado/RowStore.h"
#include "runtime/ado/SortOrder.h"

namespace ado {

// One recordset's look at the shared rows: which rows it shows (its filter), in which order (its
// sort, kept live: a row whose committed values change moves to its new place), and where it
// stands. The current row is followed by identity, so a re-sort or a write through a clone never
// moves the position to another record. Rows of equal sort values keep the order they were added in.
//
// A filter is applied when it is set: the rows that match at that moment, and the rows added
// through this view afterwards, are shown until the filter changes (a row edited so that it no
// longer matches stays visible, as a loop over filtered rows expects).
class RowView {
public:
    // Shows all rows of the store, or only the given ones (the rows of a chapter), unsorted and
    // unfiltered, from the first row.
    void reset(std::shared_ptr<RowStore> store,
               std::optional<std::unordered_set<uint64_t>> base = std::nullopt);
    const std::shared_ptr<RowStore>& store() const { return store_; }

    void setFilter(std::optional<Criteria> criteria);
    // The rows a chapter is limited to (none for a whole store).
    const std::optional<std::unordered_set<uint64_t>>& base() const { return base_; }
    void setSort(SortOrder order);
    // Keeps a row added through this view visible under its filter.
    void include(const Row& row);

    int count();
    const std::shared_ptr<Row>& at(int index);
    // Calls visit(index, row) for every row shown, in order; the visit must not change the rows.
    template <class Visit>
    void forEachRow(Visit&& visit) {
        refresh();
        for (size_t i = 0; i < order_.size(); ++i) visit(int(i), std::as_const(*order_[i].row));
    }
    // Index of the row in the view, -1 when it is not shown.
    int indexOf(const Row* row);
    // The indexes of the rows shown among the given ids, ascending.
    std::vector<int> indexesOf(const std::unordered_set<uint64_t>& ids);

    bool bof();
    bool eof();
    // The row the view stands on; null at BOF, at EOF and on a deleted row.
    std::shared_ptr<Row> current();
    // The view stands where a row was deleted: no current row, yet neither BOF nor EOF.
    bool onDeletedRow();
    // Index of the current row (or of the deleted row's place); -1 at BOF, count() at EOF.
    int position();
    // Moves to the row at the index; below 0 is BOF, count() and beyond is EOF.
    void moveTo(int index);
    // Marks the current row as deleted; the view keeps its place.
    void markCurrentDeleted();

private:
    enum class Place { Bof, OnRow, Eof };
    struct Entry {
        std::shared_ptr<Row> row;
        SortOrder::Keys keys;
    };

    // Follows the store's changes since the view was last brought up to date.
    void refresh() {
        if (store_ && built_ != store_->version()) catchUp();
    }
    void catchUp();
    void rebuild();
    // Calls visit(row) for every stored row among the ids (every stored row when there are none), in
    // the store's order.
    template <class Visit>
    void forEachCandidate(const std::optional<std::unordered_set<uint64_t>>& ids, Visit&& visit) const;
    void apply(const RowStore::Change& change);
    bool visible(uint64_t id) const { return !members_ || members_->count(id) > 0; }
    bool before(const Entry& a, const Entry& b) const;
    int find(uint64_t id) const;
    int insertEntry(Entry entry);
    // Removes the entry; true when it was the current row.
    bool removeAt(int index);

    std::shared_ptr<RowStore> store_;
    std::optional<std::unordered_set<uint64_t>> base_;
    std::optional<std::unordered_set<uint64_t>> members_;
    SortOrder sort_;
    std::vector<Entry> order_;
    std::unordered_map<uint64_t, SortOrder::Keys> keysById_;
    uint64_t built_ = 0;
    Place place_ = Place::Bof;
    int pos_ = -1;
    std::shared_ptr<Row> current_;
    bool deleted_ = false;
};

}  // namespace ado
