#pragma once

#include <QString>

namespace vb {

// The Like operator with binary comparison (characters compared by code):
//   *  any run of characters, also none    ?  exactly one character    #  one digit 0-9
//   [abc] [a-z] one character of the list or range; [!…] one character not in it; [[] a "["; [] nothing.
// A "-" first or last in a list stands for itself. A "[" without its "]" is an invalid pattern and
// throws vb::Error 93.
bool Like(const QString& text, const QString& pattern);

}  // namespace vb
