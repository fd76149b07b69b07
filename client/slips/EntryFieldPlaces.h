#pragma once

#include <array>
#include <cstddef>

namespace ado {
class Fields;
}

// Where the fields the compound-entry coding of slip lines (CB仕訳伝票::sfInspect_諸口) reads and
// writes stand among a line's fields: each is found by name the first time it is touched and then
// kept, so that lines coded one after another over the same fields find each of them once. The
// fields must outlive the places.
class EntryFieldPlaces {
public:
    static constexpr int kCount = 25;  // the line's own fields, then each side's

    explicit EntryFieldPlaces(const ado::Fields& fields) : fields_(fields) { positions_.fill(-1); }
    const ado::Fields& fields() const { return fields_; }
    // The position of the coding's field number `index`; the lookup's error when there is none.
    int operator[](int index) const {
        const int position = positions_[size_t(index)];
        return position >= 0 ? position : find(index);
    }

private:
    // Looks the field up by its name and keeps its position.
    int find(int index) const;

    const ado::Fields& fields_;
    mutable std::array<int, kCount> positions_;
};
