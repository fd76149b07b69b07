#pragma once

#include <QString>
#include <cstdint>

#include "runtime/vb/Variant.h"

// Result strings: "" is success; anything else is one or more error lines, the innermost first, each
// enclosing level appending " | " and its own line.

// The error line: prefix, name, TAB, number, TAB, description, LF. Name, description and prefix are
// taken Null-safe and lose their half-width blanks at both ends; the number is read Null-safe as a
// 32-bit value (half to even, 0 when it is none). Never fails: should the line itself fail, the line
// "dfSemCreate", TAB, that error's number, TAB, "安全なエラーメッセージを作成できませんでした", LF.
QString dfSemCreate(const vb::Variant& procedureName, const vb::Variant& number,
                    const vb::Variant& description, const vb::Variant& prefix);

// The chaining rule for a failed call: the callee's text, " | ", then the caller's own line.
QString chainError(const QString& received, const QString& procedureName, int32_t step,
                   const QString& message);

namespace sem_detail {
// The line dfSemCreate answers when it cannot build the requested one.
QString fallbackLine(int32_t number);
}  // namespace sem_detail
