/*
 * Moves the current position over the rows that the view lets through, in the view's order.
 * Positions count from 0, with -1 before the first row and count() after the last; only
 * absolutePosition counts from 1. Methods that can move first save a pending edit through
 * commitPending, then set the position and announce the change. Forward-only cursors are refused
 * backward steps and bookmarks.
 */
#include <algorithm>

#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"

// Position, bookmarks, sort, filter and find of Recordset.

namespace ado {

void Recordset::requireBackward() const {
    if (cursorType_ == adOpenForwardOnly) err::raise(err::kFetchBackward);
}

bool Recordset::bof() const {
    requireOpen();
    return view_.bof();
}

bool Recordset::eof() const {
    requireOpen();
    return view_.eof();
}

void Recordset::moveFirst() {
    requireOpen();
    commitPending();
    if (view_.count() == 0) err::raise(err::kNoCurrentRecord);
    // A forward-only cursor may still call this while it is on the first row or before it.
    if (view_.position() > 0) requireBackward();
    view_.moveTo(0);
    announceChange();
}

void Recordset::moveLast() {
    requireOpen();
    commitPending();
    if (view_.count() == 0) err::raise(err::kNoCurrentRecord);
    view_.moveTo(view_.count() - 1);
    announceChange();
}

void Recordset::moveNext() {
    requireOpen();
    commitPending();
    if (view_.eof()) err::raise(err::kNoCurrentRecord);
    // After a deletion the position already names the row that followed: with row 2 deleted, the
    // old row 3 is now at 2, so adding 1 would skip it.
    view_.moveTo(view_.onDeletedRow() ? view_.position() : view_.position() + 1);
    announceChange();
}

void Recordset::movePrevious() {
    requireOpen();
    requireBackward();
    commitPending();
    if (view_.bof()) err::raise(err::kNoCurrentRecord);
    view_.moveTo(view_.position() - 1);
    announceChange();
}

void Recordset::move(int32_t rows, const vb::Variant& start) {
    requireOpen();
    commitPending();
    if (rows < 0) requireBackward();
    const bool fromCurrent = start.isEmpty() || start.isMissing();
    if (fromCurrent && ((rows > 0 && view_.eof()) || (rows < 0 && view_.bof()))) {
        err::raise(err::kNoCurrentRecord);
    }
    int base = startIndex(start);
    // Same correction as in moveNext: from a row deleted at 2, a move by 1 gives 1 + 1 = 2, the
    // row that followed. Backward moves need none, as 2 - 1 is already the row before.
    if (fromCurrent && rows > 0 && view_.onDeletedRow()) --base;
    // Moving too far stops just outside the rows: from 3 by 10 with 5 rows gives 5, past the last.
    view_.moveTo(std::clamp(base + rows, -1, view_.count()));
    announceChange();
}

int32_t Recordset::recordCount() const {
    requireOpen();
    return cursorType_ == adOpenForwardOnly ? -1 : view_.count();
}

int32_t Recordset::absolutePosition() const {
    requireOpen();
    // Tested before the ends, so an empty view reports unknown rather than BOF or EOF.
    if (view_.count() == 0 || view_.onDeletedRow()) return adPosUnknown;
    if (view_.bof()) return adPosBOF;
    if (view_.eof()) return adPosEOF;
    return view_.position() + 1;
}

void Recordset::setAbsolutePosition(int32_t position) {
    requireOpen();
    commitPending();
    if (position < 1 || position > view_.count()) err::raise(err::kBadArgument);
    if (position - 1 < view_.position()) requireBackward();
    view_.moveTo(position - 1);
    announceChange();
}

vb::Variant Recordset::bookmark() const {
    requireOpen();
    if (cursorType_ == adOpenForwardOnly) err::raise(err::kNotSupported);
    // The row's id, not its position, so a bookmark still finds its row after a new sort.
    return vb::Variant(double(currentRow()->id));
}

void Recordset::setBookmark(const vb::Variant& bookmark) {
    requireOpen();
    if (cursorType_ == adOpenForwardOnly) err::raise(err::kNotSupported);
    commitPending();
    if (!bookmark.isNumber()) err::raise(err::kBadArgument);
    const std::shared_ptr<Row> row = store_->find(uint64_t(vb::CDbl(bookmark)));
    // A row can be in the store and yet be left out by the filter; that is refused like an unknown
    // id.
    const int index = row ? view_.indexOf(row.get()) : -1;
    if (index < 0) err::raise(err::kBadArgument);
    view_.moveTo(index);
    announceChange();
}

// A bookmark is a Double; adBookmarkCurrent, adBookmarkFirst and adBookmarkLast are whole-number
// subtypes, so the two cannot be taken for each other.
int Recordset::startIndex(const vb::Variant& start) const {
    if (start.isEmpty() || start.isMissing()) return view_.position();
    if (start.type() == vb::VarType::Double) {
        const std::shared_ptr<Row> row = store_->find(uint64_t(start.asDouble()));
        const int index = row ? view_.indexOf(row.get()) : -1;
        if (index < 0) err::raise(err::kBadArgument);
        return index;
    }
    switch (vb::CLng(start)) {
        case adBookmarkCurrent:
            return view_.position();
        case adBookmarkFirst:
            return 0;
        case adBookmarkLast:
            return view_.count() - 1;
        default:
            err::raise(err::kBadArgument);
    }
}

void Recordset::find(const QString& criteria, int32_t skipRecords, int32_t direction,
                     const vb::Variant& start) {
    requireOpen();
    if (direction == adSearchBackward) requireBackward();
    commitPending();
    const Criteria parsed = Criteria::parse(criteria, store_->fields());
    const int step = direction == adSearchBackward ? -1 : 1;
    const int n = view_.count();
    int index = startIndex(start);
    // A search from before the first row or after the last starts at the nearest row in its
    // direction.
    if (step > 0 && index < 0) index = 0;
    if (step < 0 && index >= n) index = n - 1;
    // Skipping follows the search direction: from 2, skipping 1 backward, the first row tested is
    // 1.
    for (index += skipRecords * step; index >= 0 && index < n; index += step) {
        if (parsed.matches(*view_.at(index))) {
            view_.moveTo(index);
            announceChange();
            return;
        }
    }
    view_.moveTo(step > 0 ? n : -1);
    announceChange();
}

void Recordset::setSort(const QString& sort) {
    requireOpen();
    commitPending();
    // Parsed before anything is assigned, so a sort text that raises leaves the old order and
    // sortText_ in place.
    view_.setSort(SortOrder::parse(sort, store_->fields()));
    sortText_ = sort;
    view_.moveTo(0);
    announceChange();
}

void Recordset::setFilter(const vb::Variant& filter) {
    requireOpen();
    commitPending();
    vb::Variant value;
    if (filter.isString()) {
        value = filter;
    } else if (filter.isNumber() && vb::CDbl(filter) == double(adFilterNone)) {
        value = int32_t{adFilterNone};
    } else {
        err::raise(err::kBadArgument);
    }
    // Parsed before filterValue_ and the view change, so a criteria text that raises keeps the old
    // filter whole.
    std::optional<Criteria> criteria = criteriaOf(value);
    filterValue_ = value;
    view_.setFilter(std::move(criteria));
    view_.moveTo(0);
    announceChange();
}

std::optional<Criteria> Recordset::criteriaOf(const vb::Variant& filter) const {
    // A blank string filters nothing, just as adFilterNone does.
    if (!filter.isString() || filter.asString().trimmed().isEmpty()) return std::nullopt;
    return Criteria::parse(filter.asString(), store_->fields());
}

}  // namespace ado
