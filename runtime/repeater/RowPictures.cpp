/*
 * Keeps a bounded set of record pictures as a list in order of use, with a map from each record's
 * key to its list node. picture() finds or adds the entry, has the one shared painter row draw it
 * when its values differ or it has no pixmap yet, and returns a reference into the list, which
 * lasts until that entry is trimmed or cleared.
 */
#include "runtime/repeater/RowPictures.h"

#include "runtime/repeater/Records.h"
#include "runtime/repeater/RepeaterBindings.h"
#include "runtime/repeater/RowControl.h"

namespace repeater {

void RowPictures::setPainter(RowControl* row) {
    painter_ = row;
    clear();
}

void RowPictures::setCapacity(int records) {
    // At least 1, since with 0 the trim at the end of picture() would drop the very entry it
    // returns.
    capacity_ = size_t(std::max(records, 1));
    trim();
}

void RowPictures::clear() {
    entries_.clear();
    byBookmark_.clear();
}

bool RowPictures::sameValues(const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].identical(b[i])) return false;
    }
    return true;
}

const QPixmap& RowPictures::picture(const Records& records, int row, const RepeaterBindings& bindings) {
    const uint64_t bookmark = records.key(row);
    std::vector<vb::Variant> values = bindings.valuesAt(records, row);
    const auto found = byBookmark_.find(bookmark);
    if (found != byBookmark_.end()) {
        // Splicing relinks the node without copying it, so the iterators held in byBookmark_ stay
        // valid.
        entries_.splice(entries_.begin(), entries_, found->second);
        Entry& entry = entries_.front();
        if (!sameValues(entry.values, values) || entry.pixmap.isNull()) {
            entry.values = std::move(values);
            draw(entry, bindings);
        }
        return entry.pixmap;
    }
    entries_.push_front(Entry{bookmark, std::move(values), {}});
    byBookmark_[bookmark] = entries_.begin();
    draw(entries_.front(), bindings);
    trim();
    return entries_.front().pixmap;
}

void RowPictures::draw(Entry& entry, const RepeaterBindings& bindings) {
    // Without a painter the pixmap stays null, which makes picture() try again at the next
    // request.
    if (!painter_) return;
    bindings.show(*painter_, entry.values);
    if (entry.pixmap.size() != painter_->size()) entry.pixmap = QPixmap(painter_->size());
    entry.pixmap.fill(painter_->palette().color(painter_->backgroundRole()));
    painter_->render(&entry.pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
}

void RowPictures::trim() {
    while (entries_.size() > capacity_) {
        byBookmark_.erase(entries_.back().bookmark);
        entries_.pop_back();
    }
}

}  // namespace repeater
