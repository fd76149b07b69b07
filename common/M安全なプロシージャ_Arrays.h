#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Variant.h"

// Arrays held in Variants. The "last dimension" is dimension 1 of a one-dimensional array and
// dimension 2 of a two-dimensional one.

// The number of dimensions (0 for a value that is not an array, or an array not dimensioned yet).
QString NumberOfDims(const vb::Variant& array, int16_t& count);
// Bounds of the last dimension as Longs. Outcomes: "No Array" (not an array; the bound is left as it
// was), "sfArrayLB: 3次元以上です" / "sfArrayUB: 3次元以上です" (the bound set to the Integer 0).
QString sfArrayLB(const vb::Variant& array, vb::Variant& lowerBound);
QString sfArrayUB(const vb::Variant& array, vb::Variant& upperBound);
// Both bounds of the last dimension; "No Array" passes through unchanged, other texts are chained.
QString sf配列の添字の範囲(const vb::Variant& array, vb::Variant& lowerBound, vb::Variant& upperBound);
// "True" when an element of a one- or two-dimensional array equals the value, "False" when none does,
// else a failure text (beginning with "No Array" for a value that is not an array).
QString sfSearchInDims(const vb::Variant& array, const vb::Variant& value);
// The same search answered as a Boolean: True exactly when sfSearchInDims gives "True" (a value that
// is no array of one or two dimensions, and an element that cannot be compared, give False). For
// lists searched for every field of a record, without the failure texts.
bool dfIsInDims(const vb::Variant& array, const vb::Variant& value);
// True when the value holds nothing: Empty, not an array, three or more dimensions, bounds 0 To 0
// (element 0 is reserved by the callers) or no elements at all.
bool dfIsEmptyDims(const vb::Variant& array);

// Collections (a reference that may be Nothing).

// True unless the lookup of the key fails with error 5 (no item has that key); keys ignore case.
bool dfIsCollectionKey(const vb::CollectionPtr& collection, const QString& key);
// The item under the key's text (an object as the same object); False when there is none.
bool dfGetCollectionItem(const vb::CollectionPtr& collection, const vb::Variant& key, vb::Variant& item);
// Is there an item (a one-dimensional array) whose element at position1 equals value1, and, when value2
// is given, whose element at position2 equals value2? The first item that cannot be read ends the
// search with False.
bool dfSearchCollection(const vb::CollectionPtr& collection, int16_t position1, int16_t value1,
                        const vb::Variant& position2 = vb::Variant::missing(),
                        const vb::Variant& value2 = vb::Variant::missing());
// The first item whose element at the position reads (Val of its text) as the value; False when none
// does or an element cannot be read.
bool dfSearchCollectionByVal(const vb::CollectionPtr& collection, int16_t position, const vb::Variant& value,
                             vb::Variant& item);
