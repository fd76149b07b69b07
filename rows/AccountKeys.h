#pragma once

#include <QString>

#include "runtime/vb/Variant.h"

// The keys under which the rows look typed codes up in the library's account collections, and the
// texts they write from a collection entry.
namespace accountkeys {

// A code as four digits: a number is padded with leading zeros ("5" gives "0005"), a text that is no
// number stays as it is, an empty text stays empty.
QString format0000(const QString& code);

// Element i of a collection entry as text; a Null or Empty element (a deleted tax category, say)
// gives the empty text.
QString entryText(const vb::Variant& entry, int i);

}  // namespace accountkeys
