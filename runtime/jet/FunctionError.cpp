/*
 * Carries a vb::Error through SQLite's error text as mark, number, mark, description, and reads it
 * back; a message without that form gives nullopt, so the caller can treat it as SQLite's own.
 */
#include "runtime/jet/FunctionError.h"

#include <sqlite3.h>

namespace jet {

namespace {
constexpr QChar kMark = QChar(0x1F);  // unit separator: cannot occur in the texts SQLite writes
}

void reportFunctionError(sqlite3_context* context, const vb::Error& error) {
    const QString text = kMark + QString::number(error.number()) + kMark + error.description();
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

std::optional<vb::Error> decodeFunctionError(const QString& message) {
    if (!message.startsWith(kMark)) return std::nullopt;
    const qsizetype second = message.indexOf(kMark, 1);
    if (second < 0) return std::nullopt;
    bool ok = false;
    const int number = message.mid(1, second - 1).toInt(&ok);
    if (!ok) return std::nullopt;
    // Takes everything after the second mark, so a description may contain the mark.
    return vb::Error(number, message.mid(second + 1));
}

}  // namespace jet
