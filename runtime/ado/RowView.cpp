#include "runtime/ado/RowView.h"

#include <algorithm>

namespace ado {

void RowView::reset(std::shared_ptr<RowStore> store, std::optional<std::unordered_set<uint64_t>> base) {
    store_ = std::move(store);
    base_ = std::move(base);
    members_ = base_;
    sort_ = SortOrder();
    current_.reset();
    deleted_ = false;
    builtStructure_ = builtValues_ = ~uint64_t{0};
    moveTo(0);
}

void RowView::setFilter(std::optional<Criteria> criteria) {
    if (!criteria) {
        members_ = base_;
    } else {
        members_.emplace();
        for (const auto& row : store_->rows()) {
            if ((!base_ || base_->count(row->id)) && criteria->matches(*row)) members_->insert(row->id);
        }
    }
    builtStructure_ = ~uint64_t{0};
}

void RowView::setSort(SortOrder order) {
    sort_ = std::move(order);
    builtStructure_ = ~uint64_t{0};
}

void RowView::include(const Row& row) {
    if (base_) base_->insert(row.id);
    if (members_) members_->insert(row.id);
    builtStructure_ = ~uint64_t{0};
}

void RowView::refresh() {
    if (!store_) return;
    const bool structureChanged = builtStructure_ != store_->structureVersion();
    const bool valuesChanged = !sort_.isEmpty() && builtValues_ != store_->valueVersion();
    if (!structureChanged && !valuesChanged) return;
    builtStructure_ = store_->structureVersion();
    builtValues_ = store_->valueVersion();

    order_.clear();
    for (const auto& row : store_->rows()) {
        if (!members_ || members_->count(row->id)) order_.push_back(row);
    }
    if (!sort_.isEmpty()) {
        std::stable_sort(order_.begin(), order_.end(),
                         [this](const auto& a, const auto& b) { return sort_.less(*a, *b); });
    }
    const int n = int(order_.size());
    if (place_ == Place::Eof) pos_ = n;
    if (place_ != Place::OnRow) return;
    if (!deleted_) {
        auto it = std::find(order_.begin(), order_.end(), current_);
        if (it != order_.end()) {
            pos_ = int(it - order_.begin());
            return;
        }
        deleted_ = true;  // removed through another view
    }
    pos_ = std::min(pos_, n);
}

int RowView::count() {
    refresh();
    return int(order_.size());
}

const std::shared_ptr<Row>& RowView::at(int index) {
    refresh();
    return order_.at(size_t(index));
}

int RowView::indexOf(const Row* row) {
    refresh();
    for (size_t i = 0; i < order_.size(); ++i) {
        if (order_[i].get() == row) return int(i);
    }
    return -1;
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
        current_ = order_[size_t(index)];
    }
}

void RowView::markCurrentDeleted() {
    refresh();
    if (place_ == Place::OnRow) deleted_ = true;
}

}  // namespace ado
