/*
 * Checks a text file of sub-accounts against the company file and, in a second run, inserts them.
 * Both runs put a line through the same path: split into four fields, then lineMessages, which
 * tests it against the loaded lists and against the keys of earlier lines. The check turns
 * messages into questions and writes nothing; the import stops at the first message. It accepts
 * only a file whose stamp equals the checked one, and commits after the inserts, the balance rows
 * and the renumbering.
 */
#include "client/import/M副科目読込.h"

#include "client/context/M関数_書式.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kGoOn = QStringLiteral(" 先を続けますか");
const QString kSlipsExist = QStringLiteral("仕訳が入力されていると副科目のデータ取得は出来ません");

QString n(int64_t value) { return QString::number(value); }

int64_t numberOf(const QString& text) { return static_cast<int64_t>(vb::Val(text)); }

// The line's key: main account and code, each written with four digits.
QString keyOf(const QStringList& parts) {
    // Main account 12 with code 3 gives 00120003 and account 1 with code 23 gives 00010023;
    // without the zeros both would read 123.
    return QStringLiteral("%1%2")
        .arg(numberOf(parts[0]), 4, 10, QChar(u'0'))
        .arg(numberOf(parts[1]), 4, 10, QChar(u'0'));
}

QString trimmedName(const QString& text) { return vb::trimBlanks(text); }

// The code and name rules; the code must not be one of the main account's sub-accounts yet.
bool refused副科目(const QStringList& parts, const QSet<std::pair<int64_t, int64_t>>& existing) {
    const double code = vb::Val(parts[1]);
    if (code > 9998 || code < 1) return true;
    const QString name = trimmedName(parts[2]);
    if (name.isEmpty() || dfIsValidChars(vb::Variant(name), true)) return true;
    return existing.contains({numberOf(parts[0]), numberOf(parts[1])});
}

QStringList lineMessages(const QStringList& parts, int32_t lineNo, const 副科目読込リスト& lists,
                         QSet<QString>& keys) {
    QStringList messages;
    // The key is kept even when a later test refuses the line, so a second line with the same key
    // is still reported as a duplicate.
    const QString key = keyOf(parts);
    if (keys.contains(key))
        messages << n(lineNo) + QStringLiteral("行目の主科目、副科目が重複しています。");
    else
        keys.insert(key);
    // The second test refuses an account such as 12.5, whose whole part 12 could be found in the
    // list.
    if (!lists.主科目.contains(numberOf(parts[0])) || vb::Val(parts[0]) != double(numberOf(parts[0])))
        messages << n(lineNo) + QStringLiteral("行目の主科目が不正です。");
    if (refused副科目(parts, lists.既存)) messages << n(lineNo) + QStringLiteral("行目の副科目が不正です。");
    return messages;
}

// Adds to the sets without clearing them, so it needs a fresh list object. Sub-accounts are keyed
// by their account's 順番, the number the file uses, and not by its ID.
void loadLists(jet::Database& db, 副科目読込リスト& lists) {
    for (jet::Query q = db.query(QStringLiteral("SELECT T_主科目.主科目の順番 FROM T_主科目")); q.next();)
        if (!q.value(0).isNull()) lists.主科目.insert(vb::CLng(q.value(0)));
    for (jet::Query q = db.query(QStringLiteral(
             "SELECT T_主科目.主科目の順番, T_副科目.コード FROM T_主科目 INNER JOIN T_副科目 ON "
             "T_主科目.主科目ID = T_副科目.主科目ID"));
         q.next();)
        if (!q.value(1).isNull())
            lists.既存.insert({vb::CLng(q.value(0)), static_cast<int64_t>(vb::CDbl(q.value(1)))});
    jet::Query slips = db.query(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票"));
    lists.仕訳あり = slips.next() && vb::CLng(slips.value(0)) > 0;
}

// Adds one sub-account under its main account, taking the account's tax settings.
void insert副科目(jet::Database& db, const QStringList& parts, int16_t 部門設定) {
    const int64_t 順番 = numberOf(parts[0]);
    const int64_t code = numberOf(parts[1]);
    jet::Query account =
        db.query(QStringLiteral("SELECT 主科目ID, 借方税区分, 貸方税区分, 税処理, 端数計算, 事業区分 FROM "
                                "T_主科目 WHERE 主科目の順番 = ?"));
    account.bind(1, 順番);
    if (!account.next()) throw vb::Error(5, QStringLiteral("主科目がありません"));
    const vb::Variant mainID = account.value(0);
    // The inserts of earlier lines count too, so each line gets the next number: after a highest
    // ID of 41 comes 42, and an empty table starts at 1.
    jet::Query next = db.query(QStringLiteral("SELECT Max(副科目ID) FROM T_副科目"));
    next.next();
    const int64_t id = next.value(0).isNull() ? 1 : vb::CLng(next.value(0)) + 1;
    jet::Query insert = db.query(
        QStringLiteral("INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名, 期首残高, "
                       "借方税区分, 貸方税区分, 税処理, "
                       "端数計算, 事業区分, 主副コード) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.bind(1, id);
    // A provisional 順番; sort副科目順番 replaces it once all lines are in.
    insert.bind(2, double(code));
    insert.bind(3, code);
    insert.bind(4, mainID);
    insert.bind(5, trimmedName(parts[2]));
    insert.bind(6, vb::Currency::fromDouble(部門設定 == 2 ? vb::Val(parts[3]) : 0.0));
    // Columns 1 to 5 of the account go to parameters 7 to 11, so the SELECT must keep the order of
    // the INSERT's tax columns.
    for (int c = 1; c <= 5; ++c) insert.bind(6 + c, account.value(c));
    insert.bind(12, QStringLiteral("%1%2").arg(順番, 4, 10, QChar(u'0')).arg(code, 4, 10, QChar(u'0')));
    insert.next();
    jet::Query setting = db.query(QStringLiteral("UPDATE T_主科目 SET 副科目設定 = 1 WHERE 主科目ID = ?"));
    setting.bind(1, mainID);
    setting.next();
}

// The missing balance rows of every live department for every sub-account (department mode).
void insertBalanceRows(jet::Database& db) {
    // Pairs departments with sub-accounts and skips pairs that have a row: 3 departments and 4
    // sub-accounts with 5 rows present gain 7. Sub-accounts from before the import are covered
    // too.
    db.execute(QStringLiteral(
        "INSERT INTO T_副科目残高 ( 副科目ID, 部門ID, 主科目ID, 期首残高, 期末残高, Enabled ) "
        "SELECT T_副科目.副科目ID, T_部門.ID, T_副科目.主科目ID, 0, 0, 1 "
        "FROM T_部門, T_副科目 WHERE T_部門.グループ = 0 AND T_部門.ID <> 0 AND NOT EXISTS "
        "(SELECT * FROM T_副科目残高 AS R WHERE R.部門ID = T_部門.ID AND R.副科目ID = T_副科目.副科目ID)"));
}

// 順番 of every main account's sub-accounts renumbered 1, 2, 3 … by code.
void sort副科目順番(jet::Database& db) {
    // The rows are read out first, so no update runs while the table is still being read.
    QList<std::pair<vb::Variant, vb::Variant>> rows;
    for (jet::Query q = db.query(
             QStringLiteral("SELECT 主科目ID, 副科目ID FROM T_副科目 ORDER BY 主科目ID, コード, 副科目ID"));
         q.next();)
        rows.append({q.value(0), q.value(1)});
    vb::Variant account;
    int order = 0;
    jet::Query update = db.query(QStringLiteral("UPDATE T_副科目 SET 順番 = ? WHERE 副科目ID = ?"));
    for (const auto& [mainID, subID] : rows) {
        // Rows of main accounts 10, 10, 11 get 1, 2, 1: a change of account restarts the count.
        order = (account.isEmpty() || vb::CLng(account) != vb::CLng(mainID)) ? 1 : order + 1;
        account = mainID;
        update.bind(1, double(order));
        update.bind(2, subID);
        update.next();
        update.reset();
    }
}

}  // namespace

bool df副科目行分解(const QString& line, QStringList& parts) {
    // A comma inside a name or at the line's end makes a fifth field, and the line is refused;
    // quotes have no effect. On false, parts stays as it was.
    const QStringList fields = line.split(u',');
    if (fields.size() != 4) return false;
    parts = fields;
    return true;
}

QString sf副科目リスト作成(const QString& dbPath, const QString& password, 副科目読込リスト& lists) {
    return vb::trap(QStringLiteral("sf副科目リスト作成 "), [&]() -> QString {
        std::shared_ptr<ado::Connection> connection;
        if (const QString failed = sfGetConnect(connection, dbPath, password); !failed.isEmpty())
            return failed;
        ado::ScopedConnection scope(connection);
        loadLists(connection->database(), lists);
        return QString();
    });
}

副科目検証結果 sf副科目データ検証(const QString& path, const 副科目読込リスト& lists,
                                  const 副科目読込環境& env) {
    副科目検証結果 result;
    // This result has no failure and no message, so clean() is true for it: the caller has to turn
    // an empty path away first.
    if (path.isEmpty()) return result;
    if (lists.仕訳あり) {
        result.failure = kSlipsExist;
        return result;
    }
    const auto ask = [&](const QString& message) {
        // Set even when the answer is to go on, so a file with a message never counts as clean.
        // Without an ask callback the first message stops the check.
        result.reported = true;
        if (env.ask && env.ask(message + kGoOn)) return true;
        result.stopped = true;
        return false;
    };
    result.failure = vb::trap(QStringLiteral("sf副科目データ検証 "), [&]() -> QString {
        const 読込ファイル file = sf読込ファイル(path);
        result.stamp = file.stamp;
        result.lines = int32_t(file.lines.size());
        QSet<QString> keys;
        int32_t lineNo = 0;
        for (const 読込行& line : file.lines) {
            ++lineNo;
            if (env.progress) env.progress(lineNo, line.text);
            QStringList parts;
            if (!line.ok || !df副科目行分解(line.text, parts)) {
                const QString message =
                    line.ok
                        ? QStringLiteral("行目のカンマ数が不正です。")
                        : QStringLiteral("行目の文字コードが不正です。シフトJISのテキストではありません。");
                if (!ask(n(lineNo) + message)) return QString();
                continue;
            }
            for (const QString& message : lineMessages(parts, lineNo, lists, keys))
                if (!ask(message)) return QString();
        }
        return QString();
    });
    return result;
}

副科目読込結果 sf副科目データ読込(const QString& path, const ファイル印& checked, const 副科目読込環境& env,
                                  const QString& dbPath, const QString& password) {
    副科目読込結果 result;
    if (path.isEmpty()) return result;
    result.message = vb::trap(QStringLiteral("sf副科目データ読込 "), [&]() -> QString {
        const QString nothing =
            QStringLiteral("\n副科目の読込を中止しました。副科目は1件も読込まれていません。");
        const 読込ファイル file = sf読込ファイル(path);
        // The stamp includes the modification time, so a file saved again with the same contents
        // must be checked again.
        if (!(file.stamp == checked))
            return QStringLiteral("ファイルが検証の後に変更されています。もう一度検証して下さい。") + nothing;
        std::shared_ptr<ado::Connection> connection;
        if (const QString failed = sfGetConnect(connection, dbPath, password); !failed.isEmpty())
            return failed;
        ado::ScopedConnection scope(connection);
        jet::Database& db = connection->database();
        jet::Transaction transaction(db);
        副科目読込リスト lists;
        // Loaded afresh inside the transaction, as the company file may have changed since the
        // check. The lists are not extended per line; keys catches repeats within the file.
        loadLists(db, lists);
        if (lists.仕訳あり) return kSlipsExist + nothing;
        QSet<QString> keys;
        int32_t lineNo = 0;
        for (const 読込行& line : file.lines) {
            ++lineNo;
            if (env.progress) env.progress(lineNo, line.text);
            if (env.cancelled && env.cancelled())
                return QStringLiteral("読込はキャンセルされました。") + nothing;
            QStringList parts;
            if (!line.ok || !df副科目行分解(line.text, parts))
                return n(lineNo) + QStringLiteral("行目のカンマ数が不正です。") + nothing;
            if (const QStringList m = lineMessages(parts, lineNo, lists, keys); !m.isEmpty())
                return m.first() + nothing;
            insert副科目(db, parts, env.部門設定);
            ++result.written;
        }
        if (env.部門設定 == 1) insertBalanceRows(db);
        sort副科目順番(db);
        transaction.commit();
        result.ok = true;
        return QString::number(result.written) + QStringLiteral("件の副科目を読込ました");
    });
    // written counts inserts before the commit, so it is void unless the commit went through.
    if (!result.ok) result.written = 0;
    return result;
}
