#pragma once

namespace vb {

// Subtypes with the numbers VarType reports. A Variant holding an array reports Array + the element
// type (8204 for an array of Variants). The optional argument left out (Missing) reports Error.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Byte = 17,
    Array = 8192,
};

}  // namespace vb
