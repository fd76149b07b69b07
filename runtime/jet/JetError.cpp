/*
 * Turns failures into thrown vb::Error values with Jet error numbers and Japanese messages.
 * raiseSqlite() puts SQLite's last error through three tests in turn: an error that
 * decodeFunctionError() finds in the message, then the result code, then the wording of the
 * message. No path through the raise functions returns, which is why the switch cases need no
 * break after them.
 */
#include "runtime/jet/JetError.h"

#include <sqlite3.h>

#include "runtime/jet/FunctionError.h"
#include "runtime/vb/Error.h"

namespace jet {

void raise(int32_t number, const QString& description) { throw vb::Error(number, description); }

void raiseInUse() {
    raise(err::kLocked,
          u"更新できません。ファイルは他のユーザーまたは他の処理が使用中です。"
          u"しばらくしてから、もう一度実行してください。"_qs);
}

void raiseSyntax(const QString& detail) {
    raise(err::kSyntax, u"SQL ステートメントの構文エラーです。("_qs + detail + u')');
}

namespace {

// Takes what follows the last ": ", so "UNIQUE constraint failed: t.a" gives "t.a"; a message
// without that separator comes back whole.
QString afterColon(const QString& message) {
    const qsizetype colon = message.lastIndexOf(u": ");
    return colon < 0 ? message : message.mid(colon + 2);
}

}  // namespace

void raiseSqlite(sqlite3* db, const QString& context) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"SQLite を使えません"_qs;
    const QString where = context.isEmpty() ? QString() : u" ("_qs + context + u')';
    // Comes before the code tests, which would otherwise report the function's own error under a
    // general number.
    if (const auto fromFunction = decodeFunctionError(message)) throw *fromFunction;
    // The low byte is the primary code, so SQLITE_BUSY_SNAPSHOT (517 & 0xff = 5) counts as busy
    // too.
    if ((code & 0xff) == SQLITE_BUSY) raiseInUse();
    switch (code) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            raise(err::kFailed, u"インデックスまたは主キーの値が重複するため、変更できませんでした。("_qs +
                                    afterColon(message) + u')');
        case SQLITE_CONSTRAINT_NOTNULL:
            raise(err::kFailed, u"フィールド '"_qs + afterColon(message) + u"' には値が必要です。"_qs);
        case SQLITE_CONSTRAINT_CHECK:
            raise(err::kFailed,
                  u"このフィールドには長さ 0 の文字列を入力できません。("_qs + afterColon(message) + u')');
        case SQLITE_LOCKED:
        case SQLITE_LOCKED_SHAREDCACHE:
            raise(err::kFailed, u"読み取り中のテーブルは変更できません。("_qs + message + u')');
        case SQLITE_NOTADB:
            raise(err::kFailed, u"データベースの形式を認識できません。"_qs + where);
        default:
            break;
    }
    // SQLite gives these mistakes the general code SQLITE_ERROR, so only the text tells them
    // apart.
    if (message.startsWith(u"no such table"))
        raise(err::kNoSuchTable,
              u"入力テーブルまたはクエリ '"_qs + afterColon(message) + u"' が見つかりません。"_qs);
    if (message.startsWith(u"no such column") || message.contains(u" has no column named "))
        raise(err::kMissingValue,
              u"1 つ以上の必要なパラメータの値が設定されていません。("_qs + afterColon(message) + u')');
    if (message.contains(u"syntax error") || message.startsWith(u"incomplete input"))
        raise(err::kSyntax, u"SQL ステートメントの構文エラーです。("_qs + message + u')');
    raise(err::kFailed, message + where);
}

}  // namespace jet
