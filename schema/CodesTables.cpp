/*
 * Loads the postal, bank and branch tables of an open codes database. fillCodesTables hands the
 * raw SQLite handle to one step for the bank list and one for the postal lists, and each step
 * sends its rows through an Inserter, whose statement is compiled once and rerun. Nothing here
 * begins or commits a transaction; that is left to the caller.
 */
#include "schema/CodesTables.h"

#include <sqlite3.h>

#include <QStringList>

#include "runtime/jet/Database.h"
#include "runtime/jet/JetError.h"

namespace orvanta::schema {

namespace {

// An INSERT prepared once and run for every row; the values are plain texts.
class Inserter {
public:
    Inserter(sqlite3* db, const QString& table, const QStringList& columns) : db_(db) {
        QStringList names, marks;
        for (const QString& c : columns) {
            names.append(u'"' + c + u'"');
            marks.append(QStringLiteral("?"));
        }
        // For the bank table this gives INSERT INTO "T_銀行コード" ("コード","銀行名","フリガナ") VALUES (?,?,?).
        const QByteArray sql = (QStringLiteral("INSERT INTO \"") + table + QStringLiteral("\" (") +
                                names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')')
                                   .toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt_, nullptr) != SQLITE_OK)
            jet::raiseSqlite(db_, table);
    }
    ~Inserter() { sqlite3_finalize(stmt_); }
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    // The values must come in the constructor's column order, one for each column: a reset keeps
    // old bindings, so a short list would repeat values of the row before.
    void insert(const QStringList& values) {
        for (int i = 0; i < values.size(); ++i) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since this buffer is gone before the
            // step runs.
            const QByteArray v = values[i].toUtf8();
            sqlite3_bind_text(stmt_, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(stmt_) != SQLITE_DONE) jet::raiseSqlite(db_);
        // A statement that has run must be reset before it takes new bindings.
        sqlite3_reset(stmt_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void fillBanks(sqlite3* db, const CodesData& data) {
    Inserter banks(db, QStringLiteral("T_銀行コード"), {u"コード"_qs, u"銀行名"_qs, u"フリガナ"_qs});
    Inserter branches(db, QStringLiteral("T_支店コード"),
                      {u"銀行コード"_qs, u"支店コード"_qs, u"支店名"_qs, u"フリガナ"_qs});
    for (const BankRecord& bank : readBanks(data.bankFile)) {
        banks.insert({bank.コード, bank.銀行名, bank.フリガナ});
        for (const BranchRecord& branch : bank.branches)
            branches.insert({bank.コード, branch.支店コード, branch.支店名, branch.フリガナ});
    }
}

void fillPostalCodes(sqlite3* db, const CodesData& data) {
    Inserter postal(db, QStringLiteral("T_郵便番号"),
                    {u"郵便番号7"_qs, u"郵便番号8"_qs, u"県名"_qs, u"住所1"_qs, u"住所2"_qs, u"住所3"_qs,
                     u"事業所名"_qs, u"住所1カナ"_qs, u"住所2カナ"_qs});
    readPostalCodes(data.postalDir, [&](const PostalRecord& r) {
        postal.insert({r.郵便番号7, r.郵便番号8, r.県名, r.住所1, r.住所2, r.住所3, r.事業所名, r.住所1カナ,
                       r.住所2カナ});
    });
}

}  // namespace

void fillCodesTables(jet::Database& db, const CodesData& data) {
    fillBanks(db.handle(), data);
    fillPostalCodes(db.handle(), data);
}

}  // namespace orvanta::schema
