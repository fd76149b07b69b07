#include "runtime/repeater/RowPictures.h"

#include <utility>

#include "runtime/ado/Recordset.h"
#include "runtime/repeater/RepeaterBindings.h"
#include "runtime/repeater/RowControl.h"

namespace repeater {

void RowPictures::setPainter(RowControl* row) {
    painter_ = row;
    clear();
}

void RowPictures::setCapacity(int records) {
    capacity_ = size_t(std::max(records, 1));
    trim();
}

void RowPictures::redrawAll() {
    entries_.clear();
    byBookmark_.clear();
}

void RowPictures::clear() {
    redrawAll();
    painterValues_.clear();
}

bool RowPictures::sameValues(const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].identical(b[i])) return false;
    }
    return true;
}

RowPictures::Drawn RowPictures::picture(const ado::Recordset& recordset, int row,
                                        const RepeaterBindings& bindings) {
    const auto bookmark = uint64_t(recordset.bookmarkAt(row).asDouble());
    std::vector<vb::Variant> values = bindings.valuesAt(recordset, row);
    const auto found = byBookmark_.find(bookmark);
    if (found != byBookmark_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        Entry& entry = entries_.front();
        if (!sameValues(entry.values, values) || entry.pixmap.isNull()) {
            entry.values = std::move(values);
            draw(entry, bindings);
        }
        return {entry.pixmap, entry.drawing};
    }
    entries_.push_front(Entry{bookmark, std::move(values), {}});
    byBookmark_[bookmark] = entries_.begin();
    draw(entries_.front(), bindings);
    trim();
    return {entries_.front().pixmap, entries_.front().drawing};
}

bool RowPictures::isKept(const ado::Recordset& recordset, int row, const RepeaterBindings& bindings,
                         uint64_t drawing) const {
    const auto found = byBookmark_.find(uint64_t(recordset.bookmarkAt(row).asDouble()));
    if (found == byBookmark_.end()) return false;
    const Entry& entry = *found->second;
    return drawing != 0 && entry.drawing == drawing && !entry.pixmap.isNull() &&
           bindings.holdsValuesAt(recordset, row, entry.values);
}

void RowPictures::draw(Entry& entry, const RepeaterBindings& bindings) {
    entry.drawing = 0;  // until the picture holds the whole of a new drawing
    if (!painter_) return;
    // Forgotten until the row has taken them all: a failure part-way leaves it showing neither.
    const std::vector<vb::Variant> before = std::exchange(painterValues_, {});
    bindings.show(*painter_, entry.values, before.size() == entry.values.size() ? &before : nullptr);
    painterValues_ = entry.values;
    if (entry.pixmap.size() != painter_->size()) entry.pixmap = QPixmap(painter_->size());
    entry.pixmap.fill(painter_->palette().color(painter_->backgroundRole()));
    drawing_.draw(*painter_, entry.pixmap);
    entry.drawing = ++drawings_;
}

void RowPictures::trim() {
    while (entries_.size() > capacity_) {
        byBookmark_.erase(entries_.back().bookmark);
        entries_.pop_back();
    }
}

}  // namespace repeater
