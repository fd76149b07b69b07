#pragma once

#include <QPixmap>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "runtime/vb/Variant.h"

// The pictures of the records a repeater draws around its live row: a second instance of the row
// control (never shown) is bound to the record and rendered. A picture is kept per record, redrawn
// when a bound value of its record changed, and the least recently used are dropped beyond the
// capacity, so the memory used does not grow with the number of records.
namespace repeater {

class Records;
class RepeaterBindings;
class RowControl;

class RowPictures {
public:
    // The row that draws; null until the repeater loads its row control.
    void setPainter(RowControl* row);
    void setCapacity(int records);
    // Drops the pictures: each is drawn again when it is next shown.
    void clear();
    int size() const { return int(entries_.size()); }

    // The picture of the record shown at the 0-based index.
    const QPixmap& picture(const Records& records, int row, const RepeaterBindings& bindings);

private:
    struct Entry {
        uint64_t bookmark;
        std::vector<vb::Variant> values;
        QPixmap pixmap;
    };
    static bool sameValues(const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b);
    void draw(Entry& entry, const RepeaterBindings& bindings);
    void trim();

    RowControl* painter_ = nullptr;
    size_t capacity_ = 64;
    std::list<Entry> entries_;  // the most recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> byBookmark_;
};

}  // namespace repeater
