#pragma once

#include <QString>

#include "Proxy/display/TagStr.h"

// The Tag grammar: ";KEYvalue;" items after an optional focus-order number. ONE and ALL name a
// dataset; FN, FM, HF and ID are each taken from their first occurrence anywhere in the Tag.
//
// Results: "" when the Tag binds the control to Tag.strDataset (outputs filled), "空" for an empty
// or digits-only Tag, "異" when it names neither ";ONE" nor ";ALL" with that dataset, else an error
// line (a key whose value is not closed by ";", or ONE without FN).
QString sfGetTagStr(TagStr& Tag);

// True when the text is empty or made only of the characters 0-9.
bool dfIsDigits(const QString& text);

namespace tessivo_detail {
// The parser itself; `procedureName` labels its error lines.
QString parseTag(TagStr& tag, const QString& procedureName);
}  // namespace tessivo_detail
