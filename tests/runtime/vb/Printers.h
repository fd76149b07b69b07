#pragma once

#include <QString>
#include <ostream>

#include "runtime/vb/Convert.h"
#include "runtime/vb/Variant.h"

using namespace Qt::StringLiterals;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vb {
inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << TypeName(v).toStdString();
    if (!v.isArray() && !v.isObject() && !v.isNull()) *os << ' ' << CStr(v).toStdString();
}
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.toString().toStdString(); }
}  // namespace vb

// Runs the statement and yields the number of the vb::Error it raised, 0 when it raised none.
#define VB_ERROR_OF(statement)         \
    ([&]() -> int {                    \
        try {                          \
            statement;                 \
        } catch (const vb::Error& e) { \
            return e.number();         \
        }                              \
        return 0;                      \
    }())
