#pragma once

namespace forms {
class Control;
}

// Keeps a date input control (its MyDate member, "yyyy/mm/dd" or "") inside the input period: an
// empty control gets the start of the period, a date before it the start, a date after it the end.
// A text that is no date raises vb::Error 13 to the caller.
void sf日付を会計期間内に(forms::Control* control);
