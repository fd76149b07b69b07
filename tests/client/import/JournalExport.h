/*
 * Writes the slips of a company file to a CP932 text file, one line per slip detail, so that they
 * can be read back as a journal import. One query joins each detail to its slip header and to the
 * master rows of both sides, and the loop turns each row into 22 comma-separated fields. The
 * result is an empty string on success or an error text when the file cannot be opened.
 */
#pragma once

#include <QDate>
#include <QFile>
#include <QStringList>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"

// The live slips of the company as a layout-2 journal file: codes in place of IDs, 税処理 0 as empty.
inline QString exportJournal(jet::Database& db, const QString& path) {
    // The loop reads columns by position: 0 to 2 are the header, 3 to 10 the debit side, 11 to 18
    // the credit side in the same order, and 19 is 摘要. The sort by h.ID keeps the lines of a slip
    // together.
    jet::Query q = db.query(
        QStringLiteral("SELECT h.ID, h.仕訳タイプ, h.日付, dd.順番, dm.主科目の順番, ds.コード, "
                       "l.借方入力金額, l.借方税金額, "
                       "l.借方税処理, dt.コード, l.借方税率, cd.順番, cm.主科目の順番, cs.コード, "
                       "l.貸方入力金額, l.貸方税金額, "
                       "l.貸方税処理, ct.コード, l.貸方税率, l.摘要 "
                       "FROM ((((((((T_仕訳伝票明細 AS l INNER JOIN T_仕訳伝票 AS h ON l.ID = h.ID) "
                       "LEFT JOIN T_部門 AS dd ON l.借方部門ID = dd.ID) LEFT JOIN T_主科目 AS dm ON "
                       "l.借方主科目ID = dm.主科目ID) "
                       "LEFT JOIN T_副科目 AS ds ON l.借方副科目ID = ds.副科目ID) LEFT JOIN T_税区分 AS dt "
                       "ON l.借方税区分ID = dt.ID) "
                       "LEFT JOIN T_部門 AS cd ON l.貸方部門ID = cd.ID) LEFT JOIN T_主科目 AS cm ON "
                       "l.貸方主科目ID = cm.主科目ID) "
                       "LEFT JOIN T_副科目 AS cs ON l.貸方副科目ID = cs.副科目ID) LEFT JOIN T_税区分 AS ct "
                       "ON l.貸方税区分ID = ct.ID "
                       "WHERE h.削除 <> 1 AND l.削除 <> 1 ORDER BY h.ID, l.順番"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write");
    // No slip is expected to have the ID -1, so the first row counts as the start of a slip and
    // gets its asterisk.
    int64_t slip = -1;
    while (q.next()) {
        const auto text = [&](int c) { return q.value(c).isNull() ? QString() : vb::CStr(q.value(c)); };
        const auto mode = [&](int c) { return text(c) == u"0" ? QString() : text(c); };
        QStringList f;
        const bool first = vb::CLng(q.value(0)) != slip;
        slip = vb::CLng(q.value(0));
        f << (first ? QStringLiteral("*") : QString()) << text(1)
          << vb::toQDate(q.value(2)).toString(QStringLiteral("yyyy/MM/dd"));
        // Each side gives nine fields, the last one empty. Without a main account the sub-account
        // and tax codes are left empty too, whatever their joins returned.
        for (int side : {3, 11}) {
            const bool has = !q.value(side + 1).isNull();
            f << text(side) << text(side + 1) << (has ? text(side + 2) : QString()) << text(side + 3)
              << text(side + 4) << mode(side + 5) << (has ? text(side + 6) : QString()) << text(side + 7)
              << QString();
        }
        f << text(19);
        file.write(vb::encodeCp932(f.join(u',')).bytes + "\r\n");
    }
    return QString();
}
