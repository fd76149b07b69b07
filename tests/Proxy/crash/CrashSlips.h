#pragma once

#include <QString>
#include <QStringList>

// What the crash test's worker writes and the test checks: slips of five lines in the company file's
// slip tables, each slip marked with a token and a version that its header and every line carry, so
// that a slip saved in part shows.
namespace crash {

inline constexpr int kLines = 5;

// The header's メモ and each line's 摘要 ("<token>:v<version>" and that with ":<line>").
inline QString memo(const QString& token, int version) {
    return token + QStringLiteral(":v") + QString::number(version);
}
inline QString lineText(const QString& token, int version, int line) {
    return memo(token, version) + u':' + QString::number(line);
}
// The amount of a line, on both sides.
inline int amount(int version, int line) { return version * 10 + line; }

// The worker's log: one line per operation it saw succeed, written after the operation returned.
//   S <id> <token>     a new slip saved under the key
//   E <id> <version>   a slip saved again with the version
//   C <result>         a compaction finished ("ok", or its refusal)
//   F <text>           an operation reported a failure

}  // namespace crash
