#pragma once

#include <QString>
#include <ostream>

// Readable QStrings in the test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
