#pragma once

#include <QPixmap>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "runtime/repeater/RowDrawing.h"
#include "runtime/vb/Variant.h"

namespace ado {
class Recordset;
}

// The pictures of the records a repeater draws around its live row: a second instance of the row
// control (never shown) is bound to the record and drawn (RowDrawing). A picture is kept per record, redrawn
// when a bound value of its record changed, and the least recently used are dropped beyond the
// capacity, so the memory used does not grow with the number of records.
namespace repeater {

class RepeaterBindings;
class RowControl;

class RowPictures {
public:
    // The row that draws; null until the repeater loads its row control.
    void setPainter(RowControl* row);
    void setCapacity(int records);
    // Drops the pictures: each is drawn again when it is next shown.
    void redrawAll();
    // Drops the pictures and what the drawing row was last given (the bindings changed).
    void clear();
    int size() const { return int(entries_.size()); }

    // A record's picture and the number of the drawing it holds: each drawing of a picture takes a
    // new number; 0 is none (the picture could not be drawn whole).
    struct Drawn {
        const QPixmap& pixmap;
        uint64_t drawing;
    };
    // The picture of the record shown at the 0-based index.
    Drawn picture(const ado::Recordset& recordset, int row, const RepeaterBindings& bindings);
    // Whether the record's picture is the drawing of that number as it stands: picture() would give
    // it without drawing again.
    bool isKept(const ado::Recordset& recordset, int row, const RepeaterBindings& bindings,
                uint64_t drawing) const;

private:
    struct Entry {
        uint64_t bookmark;
        std::vector<vb::Variant> values;
        QPixmap pixmap;
        uint64_t drawing = 0;
    };
    static bool sameValues(const std::vector<vb::Variant>& a, const std::vector<vb::Variant>& b);
    void draw(Entry& entry, const RepeaterBindings& bindings);
    void trim();

    RowControl* painter_ = nullptr;
    RowDrawing drawing_;
    // The values the drawing row shows: a record is drawn by giving it only the values that differ.
    std::vector<vb::Variant> painterValues_;
    size_t capacity_ = 64;
    uint64_t drawings_ = 0;
    std::list<Entry> entries_;  // the most recently used first
    std::unordered_map<uint64_t, std::list<Entry>::iterator> byBookmark_;
};

}  // namespace repeater
