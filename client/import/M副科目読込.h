#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "client/import/M読込ファイル.h"

// The sub-account import: a text file of four fields per line (main-account number, sub-account code
// 1-9998, name, opening balance) adds sub-accounts to existing main accounts of a company without
// slips. A check reads the whole file and writes nothing; the import runs after a clean check, in one
// transaction with the renumbering of 順番 and, with departments, the new balance rows.

// What the check needs of the company file, read once.
struct 副科目読込リスト {
    QSet<int64_t> 主科目;                    // 主科目の順番 of every main account
    QSet<std::pair<int64_t, int64_t>> 既存;  // (主科目の順番, コード) of every sub-account
    bool 仕訳あり = false;                   // the file holds a slip
};

struct 副科目読込環境 {
    int16_t 部門設定 = 2;  // g会社.部門設定: the opening balance is stored only with 2 (no departments)
    std::function<bool(const QString& question)> ask;  // false (No) stops the check
    std::function<void(int32_t lineNo, const QString& text)> progress;
    std::function<bool()> cancelled;  // asked by the import after each line: true stops it, nothing written
};

struct 副科目検証結果 {
    QString failure;  // a refusal or failure of the run itself
    bool reported = false;
    bool stopped = false;
    ファイル印 stamp;
    int32_t lines = 0;  // lines of the file checked
    // True when the check read on to the end of the file, whether or not it reported lines.
    bool reachedEnd() const { return failure.isEmpty() && !stopped; }
    bool clean() const { return reachedEnd() && !reported; }
};

struct 副科目読込結果 {
    QString message;
    int32_t written = 0;
    bool ok = false;
};

// True when the line splits at "," into exactly four fields, returned in parts.
bool df副科目行分解(const QString& line, QStringList& parts);

// "" or a failure text.
QString sf副科目リスト作成(const QString& dbPath, const QString& password, 副科目読込リスト& lists);

// The check; refused while the company file holds slips. An empty path does nothing.
副科目検証結果 sf副科目データ検証(const QString& path, const 副科目読込リスト& lists,
                                  const 副科目読込環境& env);

// The import of a checked file: every line is checked again against the company file inside the
// transaction; a refused line, a code already there, a changed file or any failure writes nothing.
副科目読込結果 sf副科目データ読込(const QString& path, const ファイル印& checked, const 副科目読込環境& env,
                                  const QString& dbPath, const QString& password);
