/*
 * Stores arrays of any number of dimensions as one flat run of Variants behind a shared pointer.
 * Copies share that block; the writing accessors first turn the indices into a position, which
 * checks them, then call detach to get a block of their own, then hand out the element. redim and
 * erase never alter a shared block: they put a new one in its place, so other copies keep the old
 * bounds and elements.
 */
#include "runtime/vb/Array.h"

#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"

namespace vb {

// The bounds and the elements they describe, replaced together so that they always agree. No
// dimensions means no elements.
struct Array::Data {
    std::vector<Bounds> dims;
    std::vector<Variant> elements;
};

namespace {

// The value new elements start with; a type not listed here gets a default-constructed Variant.
Variant defaultElement(VarType type) {
    switch (type) {
        case VarType::Integer:
            return int16_t{0};
        case VarType::Long:
            return 0;
        case VarType::Single:
            return 0.0f;
        case VarType::Double:
            return 0.0;
        case VarType::Currency:
            return Currency();
        case VarType::Date:
            return Variant::date(0.0);
        case VarType::String:
            return QString();
        case VarType::Boolean:
            return false;
        case VarType::Byte:
            return uint8_t{0};
        case VarType::Object:
            return Variant::nothing();
        default:
            return Variant();
    }
}

// No dimensions must give 0, since the empty product would be 1. The bounds are widened before
// subtracting because 0 To 2147483647 already holds one element more than an int32_t can count.
int64_t countOf(const std::vector<Array::Bounds>& dims) {
    if (dims.empty()) return 0;
    int64_t count = 1;
    for (const Array::Bounds& b : dims) count *= int64_t{b.upper} - b.lower + 1;
    return count;
}

// An upper bound one below the lower is a valid empty dimension: 5 To 4 passes with 0 elements, 5
// To 3 is refused. The limit of 2^28 elements is tested here so that redim fails before it
// allocates.
void checkBounds(const std::vector<Array::Bounds>& dims) {
    for (const Array::Bounds& b : dims) {
        if (int64_t{b.upper} < int64_t{b.lower} - 1) throw Error(err::kSubscript);
    }
    if (countOf(dims) > (int64_t{1} << 28)) throw Error(err::kOutOfMemory);
}

}  // namespace

Array::Array(VarType elementType) : elementType_(elementType), data_(std::make_shared<Data>()) {}

Array::Array(std::initializer_list<Bounds> dims, VarType elementType)
    : Array(std::vector<Bounds>(dims), elementType) {}

Array::Array(const std::vector<Bounds>& dims, VarType elementType) : Array(elementType) { redim(dims); }

Array Array::of(std::initializer_list<Variant> values) { return of(std::vector<Variant>(values)); }

Array Array::of(const std::vector<Variant>& values) {
    Array a;
    // With no values the upper bound becomes 0 - 1 = -1, which leaves the array dimensioned but
    // empty. The block is new and unshared, so it is filled without detach.
    a.data_->dims = {{0, static_cast<int32_t>(values.size()) - 1}};
    a.data_->elements = values;
    return a;
}

int Array::dims() const { return static_cast<int>(data_->dims.size()); }

int32_t Array::lbound(int dimension) const {
    if (dimension < 1 || dimension > dims()) throw Error(err::kSubscript);
    return data_->dims[dimension - 1].lower;
}

int32_t Array::ubound(int dimension) const {
    if (dimension < 1 || dimension > dims()) throw Error(err::kSubscript);
    return data_->dims[dimension - 1].upper;
}

int64_t Array::size() const { return static_cast<int64_t>(data_->elements.size()); }

// Copies the block only while another Array shares it. Every write must come after this call, or
// it would show in the other copies.
void Array::detach() {
    if (data_.use_count() > 1) data_ = std::make_shared<Data>(*data_);
}

// The new block is built aside and swapped in last, so an error raised on the way leaves the array
// as it was. With preserve on an undimensioned array there is nothing to keep, and it acts as a
// plain redim.
void Array::redim(const std::vector<Bounds>& dims, bool preserve) {
    if (dims.empty()) throw Error(err::kSubscript);
    checkBounds(dims);
    const Variant fill = defaultElement(elementType_);
    auto fresh = std::make_shared<Data>();
    fresh->dims = dims;
    fresh->elements.assign(static_cast<size_t>(countOf(dims)), fill);
    if (preserve && isDimensioned()) {
        const std::vector<Bounds>& old = data_->dims;
        if (old.size() != dims.size()) throw Error(err::kSubscript);
        for (size_t d = 0; d + 1 < dims.size(); ++d) {
            if (old[d].lower != dims[d].lower || old[d].upper != dims[d].upper) throw Error(err::kSubscript);
        }
        // Only the last dimension changes: copy each run of the last dimension that still fits.
        const Bounds lastOld = old.back();
        const Bounds lastNew = dims.back();
        const int64_t oldRun = int64_t{lastOld.upper} - lastOld.lower + 1;
        const int64_t newRun = int64_t{lastNew.upper} - lastNew.lower + 1;
        // Number of runs, one for each combination of the leading indices; an empty last dimension
        // has no runs and must not be divided by.
        const int64_t runs = oldRun > 0 ? size() / oldRun : 0;
        // Elements keep their index, not their position: going from 0 To 4 to 2 To 6 keeps indices
        // 2 to 4, and index 2 moves to the front.
        const int32_t from = std::max(lastOld.lower, lastNew.lower);
        const int32_t to = std::min(lastOld.upper, lastNew.upper);
        for (int64_t r = 0; r < runs; ++r) {
            for (int32_t k = from; k <= to; ++k) {
                // Growing (0 To 1, 0 To 2) to (0 To 1, 0 To 3) makes the runs 3 and 4 long, so
                // element (1, 2) moves from 1 * 3 + 2 = 5 to 1 * 4 + 2 = 6.
                fresh->elements[r * newRun + (k - lastNew.lower)] =
                    data_->elements[r * oldRun + (k - lastOld.lower)];
            }
        }
    }
    data_ = std::move(fresh);
}

// A new block rather than a cleared one, since copies may still share the old; the element type
// stays.
void Array::erase() { data_ = std::make_shared<Data>(); }

int64_t Array::offset(const int32_t* indices, int count) const {
    if (count != dims()) throw Error(err::kSubscript);
    int64_t position = 0;
    for (int d = 0; d < count; ++d) {
        const Bounds& b = data_->dims[d];
        if (indices[d] < b.lower || indices[d] > b.upper) throw Error(err::kSubscript);
        // Each step scales the position by the dimension's length. In (0 To 1, 1 To 3), indices
        // (1, 2) give 1, then 1 * 3 + (2 - 1) = 4.
        position = position * (int64_t{b.upper} - b.lower + 1) + (indices[d] - b.lower);
    }
    return position;
}

namespace {

// The place of element i of a list (error 9 outside it, or for an array of other than one dimension):
// the one-index form, read by every list and collection row, without the loop.
int64_t placeInList(const std::vector<Array::Bounds>& dims, int32_t i) {
    if (dims.size() != 1 || i < dims[0].lower || i > dims[0].upper) throw Error(err::kSubscript);
    return int64_t{i} - dims[0].lower;
}

}  // namespace

Variant& Array::operator()(int32_t i) {
    // The position is found before detach, so a bad index raises its error without copying the
    // block; it still holds afterwards because the copy has the same layout.
    const int64_t at = placeInList(data_->dims, i);
    detach();
    return data_->elements[at];
}

// The two-index form, read by every table the proxy and the server hand each other, without the loop.
int64_t Array::offset(int32_t i, int32_t j) const {
    const std::vector<Bounds>& dims = data_->dims;
    if (dims.size() != 2) throw Error(err::kSubscript);
    const Bounds& rows = dims[0];
    const Bounds& columns = dims[1];
    if (i < rows.lower || i > rows.upper || j < columns.lower || j > columns.upper)
        throw Error(err::kSubscript);
    return int64_t{i - rows.lower} * (int64_t{columns.upper} - columns.lower + 1) + (j - columns.lower);
}

Variant& Array::operator()(int32_t i, int32_t j) {
    const int64_t at = offset(i, j);
    detach();
    return data_->elements[at];
}

const Variant& Array::operator()(int32_t i) const { return data_->elements[placeInList(data_->dims, i)]; }

const Variant& Array::operator()(int32_t i, int32_t j) const { return data_->elements[offset(i, j)]; }

Variant& Array::at(const std::vector<int32_t>& indices) {
    const int64_t position = offset(indices.data(), static_cast<int>(indices.size()));
    detach();
    return data_->elements[position];
}

const Variant& Array::at(const std::vector<int32_t>& indices) const {
    return data_->elements[offset(indices.data(), static_cast<int>(indices.size()))];
}

const std::vector<Variant>& Array::elements() const { return data_->elements; }

}  // namespace vb
