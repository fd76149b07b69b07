#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "runtime/vb/VarType.h"

namespace vb {

class Variant;

// An array as a Variant holds it: any number of dimensions, each with its own bounds.
// Value semantics: copies share their elements until one of them writes (copy on write), so
// assigning an array gives an independent copy. A reference returned by a non-const accessor is
// valid until the array is copied, resized or erased.
//
// States: undimensioned (dims() == 0, as after Dim a() or Erase; LBound/UBound raise error 9),
// zero-length (bounds 0 To -1, as an empty list gives) and dimensioned.
// Indexing outside the bounds or with the wrong number of indices raises error 9.
class Array {
public:
    struct Bounds {
        int32_t lower;
        int32_t upper;
    };

    // Undimensioned, of the given element type (Variant, String, Long ...).
    explicit Array(VarType elementType = VarType::Variant);
    // Dim a(l1 To u1, l2 To u2 ...) As elementType; new elements hold the type's default value.
    Array(std::initializer_list<Bounds> dims, VarType elementType = VarType::Variant);
    Array(const std::vector<Bounds>& dims, VarType elementType = VarType::Variant);
    // Array(v0, v1, ...): one dimension 0 To n - 1 of Variants (0 To -1 for no values).
    static Array of(std::initializer_list<Variant> values);
    static Array of(const std::vector<Variant>& values);

    VarType elementType() const { return elementType_; }
    int dims() const;
    bool isDimensioned() const { return dims() > 0; }
    // Error 9 when undimensioned or when the dimension (1-based) does not exist.
    int32_t lbound(int dimension = 1) const;
    int32_t ubound(int dimension = 1) const;
    // Number of elements of all dimensions together.
    int64_t size() const;

    // ReDim: new bounds; with preserve only the last dimension may change (else error 9), the
    // elements kept are those whose indices are still inside the bounds. An upper bound below
    // lower - 1 raises error 9.
    void redim(const std::vector<Bounds>& dims, bool preserve = false);
    void redimPreserve(const std::vector<Bounds>& dims) { redim(dims, true); }
    // Erase: back to undimensioned.
    void erase();

    Variant& operator()(int32_t i);
    Variant& operator()(int32_t i, int32_t j);
    const Variant& operator()(int32_t i) const;
    const Variant& operator()(int32_t i, int32_t j) const;
    Variant& at(const std::vector<int32_t>& indices);
    const Variant& at(const std::vector<int32_t>& indices) const;

    // Elements in storage order (the first index varies slowest).
    const std::vector<Variant>& elements() const;

    // True when both share the same elements (a copy not yet written to).
    bool sharesWith(const Array& other) const { return data_ == other.data_; }

private:
    struct Data;
    void detach();
    int64_t offset(const int32_t* indices, int count) const;
    int64_t offset(int32_t i, int32_t j) const;

    VarType elementType_;
    std::shared_ptr<Data> data_;
};

}  // namespace vb
