/*
 * Reads bounds of and searches in arrays held in Variants, and looks up items in collections. The
 * sf procedures answer with a text, and those that call others chain the failure they get with
 * their own name and a code. The df procedures answer with a Boolean and turn errors into a fixed
 * answer, so a caller cannot tell a failed search from an unsuccessful one. Bounds go through
 * lastBound, and both array searches share the same two loops and elementEquals.
 */
#include "common/M安全なプロシージャ_Arrays.h"

#include "common/M安全なプロシージャ_Result.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Compared by its exact text in sf配列の添字の範囲, which passes it on unchained.
const QString kNoArray = QStringLiteral("No Array");

int16_t dimensionsOf(const vb::Variant& array) {
    return array.isArray() ? static_cast<int16_t>(array.asArray().dims()) : int16_t{0};
}

enum class Bound { Lower, Upper };

// The shared body of sfArrayLB and sfArrayUB; the name chosen here labels both its own lines and
// trapped errors.
QString lastBound(const vb::Variant& array, vb::Variant& bound, Bound which) {
    const QString name = which == Bound::Lower ? QStringLiteral("sfArrayLB") : QStringLiteral("sfArrayUB");
    return vb::trap(name, [&] {
        QString result;
        int16_t count = 0;
        if (!NumberOfDims(array, count).isEmpty()) {
            result = dfSemCreate(name, -1, QStringLiteral("NumberOfDimsのエラー"), QString());
        }
        if (count == 0) return kNoArray;
        if (count >= 3) {
            bound = int16_t{0};
            return name + QStringLiteral(": 3次元以上です");
        }
        const vb::Array& a = array.asArray();
        // The count of dimensions doubles as the number of the last one: an array (1 To 3, 0 To 5)
        // has count 2 and gives 0 and 5.
        bound = which == Bound::Lower ? a.lbound(count) : a.ubound(count);
        return result;
    });
}

// An element of a typed array compares as that type: a text element meets the value as a
// text, a numeric element as a number; elements of a Variant array compare as two Variants.
bool elementEquals(const vb::Variant& element, vb::VarType elementType, const vb::Variant& value) {
    switch (elementType) {
        case vb::VarType::Variant:
            // Two texts (the usual lists of names) are equal by their characters, as Variants.
            if (element.isString() && value.isString()) return element.asString() == value.asString();
            return element == value;
        case vb::VarType::String:
            return value == element.asString();
        case vb::VarType::Object:
            return element == value;
        default:
            return value == vb::CDbl(element);
    }
}

bool searchOneDimension(const vb::Array& a, const vb::Variant& value) {
    // Both bounds are inclusive and taken from the array, so it need not start at 0.
    for (int32_t i = a.lbound(1); i <= a.ubound(1); ++i) {
        if (elementEquals(a(i), a.elementType(), value)) return true;
    }
    return false;
}

bool searchTwoDimensions(const vb::Array& a, const vb::Variant& value) {
    for (int32_t i = a.lbound(1); i <= a.ubound(1); ++i) {
        for (int32_t j = a.lbound(2); j <= a.ubound(2); ++j) {
            if (elementEquals(a(i, j), a.elementType(), value)) return true;
        }
    }
    return false;
}

}  // namespace

QString NumberOfDims(const vb::Variant& array, int16_t& count) {
    // Counting cannot fail: a value that is no array counts 0, so the result is always empty.
    count = 0;
    count = dimensionsOf(array);
    return {};
}

QString sfArrayLB(const vb::Variant& array, vb::Variant& lowerBound) {
    return lastBound(array, lowerBound, Bound::Lower);
}

QString sfArrayUB(const vb::Variant& array, vb::Variant& upperBound) {
    return lastBound(array, upperBound, Bound::Upper);
}

QString sf配列の添字の範囲(const vb::Variant& array, vb::Variant& lowerBound, vb::Variant& upperBound) {
    const QString name = QStringLiteral("sf配列の添字の範囲");
    return vb::trap(name, [&] {
        const QString lower = sfArrayLB(array, lowerBound);
        if (lower == kNoArray) return lower;
        // The codes tell which bound failed: -1 the lower, -2 the upper.
        if (!lower.isEmpty()) return chainError(lower, name, -1, QStringLiteral("sfArrayLBのエラー"));
        const QString upper = sfArrayUB(array, upperBound);
        // "No Array" needs no test here, because the lower bound has already returned it for the
        // same value.
        if (upper.isEmpty()) return upper;
        return chainError(upper, name, -2, QStringLiteral("sfArrayUBのエラー"));
    });
}

QString sfSearchInDims(const vb::Variant& array, const vb::Variant& value) {
    // Check lines carry the label "sfSearchDims" and trapped errors "sfSearchInDims": the labels
    // callers look for.
    const QString checkName = QStringLiteral("sfSearchDims");
    return vb::trap(QStringLiteral("sfSearchInDims"), [&] {
        vb::Variant lower;
        vb::Variant upper;
        const QString range = sf配列の添字の範囲(array, lower, upper);
        // Also stops arrays of three or more dimensions, so the count below is 1 or 2 and the
        // two-dimensional search is the only other case. Unlike in sf配列の添字の範囲, "No Array" is
        // chained here.
        if (!range.isEmpty()) {
            return chainError(range, checkName, -1,
                              QStringLiteral("sfSearchInDims: sf配列の添字の範囲 の呼び出しエラー"));
        }
        int16_t count = 0;
        const QString dims = NumberOfDims(array, count);
        if (!dims.isEmpty()) {
            return chainError(dims, checkName, -2,
                              QStringLiteral("sfSearchInDims: NumberOfDims の呼び出しエラー"));
        }
        const vb::Array& a = array.asArray();
        const bool found = count == 1 ? searchOneDimension(a, value) : searchTwoDimensions(a, value);
        return found ? QStringLiteral("True") : QStringLiteral("False");
    });
}

bool dfIsInDims(const vb::Variant& array, const vb::Variant& value) {
    // Tests the dimensions itself and builds no texts. An element whose comparison raises an error
    // ends the search with False, even if a later one would match.
    return vb::trapValue(false, [&] {
        if (!array.isArray()) return false;
        const vb::Array& a = array.asArray();
        if (a.dims() == 1) return searchOneDimension(a, value);
        if (a.dims() == 2) return searchTwoDimensions(a, value);
        return false;
    });
}

bool dfIsEmptyDims(const vb::Variant& array) {
    // An error on the way counts as empty.
    return vb::trapValue(true, [&] {
        if (array.isEmpty()) return true;
        vb::Variant lower;
        vb::Variant upper;
        if (!sf配列の添字の範囲(array, lower, upper).isEmpty()) return true;
        // Only the last dimension is looked at, so (1 To 9, 0 To 0) is empty as well, whatever its
        // elements hold.
        if (lower == 0 && upper == 0) return true;
        int16_t count = 0;
        if (!NumberOfDims(array, count).isEmpty()) return true;
        // Any element at all counts as content, also when the bounds do not include 0.
        return array.asArray().size() == 0;
    });
}

bool dfIsCollectionKey(const vb::CollectionPtr& collection, const QString& key) {
    // Written out instead of using vb::trapValue because the answer depends on the error number. A
    // reference that is Nothing raises another error than kInvalidCall and so gives True.
    try {
        if (!collection) throw vb::Error(vb::err::kObjectNotSet);
        collection->item(key);
        return true;
    } catch (const vb::Error& e) {
        return e.number() != vb::err::kInvalidCall;
    } catch (...) {
        return true;
    }
}

bool dfGetCollectionItem(const vb::CollectionPtr& collection, const vb::Variant& key, vb::Variant& item) {
    return vb::trapValue(false, [&] {
        if (!collection) throw vb::Error(vb::err::kObjectNotSet);
        if (collection->count() < 1) return false;
        // The key is always looked up as text: a numeric 3 means the item with key "3", not the
        // third item.
        const QString keyText = vb::CStr(key);
        // This check lets errors other than a missing key through as True; the lookup below then
        // raises them again and the trap answers False.
        if (!dfIsCollectionKey(collection, keyText)) return false;
        item = collection->item(keyText);
        return true;
    });
}

bool dfSearchCollection(const vb::CollectionPtr& collection, int16_t position1, int16_t value1,
                        const vb::Variant& position2, const vb::Variant& value2) {
    return vb::trapValue(false, [&] {
        if (!collection) throw vb::Error(vb::err::kObjectNotSet);
        // Leaving out value2 decides that one condition is enough; position2 is then not looked
        // at.
        const bool both = !value2.isMissing();
        for (const vb::Variant& row : *collection) {
            const bool first = row(position1) == int{value1};
            if (!both) {
                if (first) return true;
                continue;
            }
            // Read even when the first condition has failed, so a row without a readable element
            // at position2 ends the whole search.
            const bool second = row(vb::CLng(position2)) == value2;
            if (first && second) return true;
        }
        return false;
    });
}

bool dfSearchCollectionByVal(const vb::CollectionPtr& collection, int16_t position, const vb::Variant& value,
                             vb::Variant& item) {
    return vb::trapValue(false, [&] {
        if (!collection) throw vb::Error(vb::err::kObjectNotSet);
        for (const vb::Variant& row : *collection) {
            // Val reads the leading number of a text: "12abc" matches 12, and a text without a
            // leading number matches 0.
            if (value == vb::Val(row(position))) {
                // item is set only on a match and keeps its former value otherwise.
                item = row;
                return true;
            }
        }
        return false;
    });
}
