/*
 * Makes reading the default member an error unless a subclass overrides it.
 */
#include "runtime/vb/Object.h"

#include "runtime/vb/Error.h"
#include "runtime/vb/Variant.h"

namespace vb {

Variant Object::defaultValue() const { throw Error(err::kNotSupported); }

}  // namespace vb
