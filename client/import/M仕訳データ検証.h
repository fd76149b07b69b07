#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "client/import/C読込リスト.h"
#include "client/import/M読込ファイル.h"
#include "client/import/仕訳読込DataType.h"

// What a journal-file run needs besides the file and the lists. The fiscal period and the quarter
// boundaries are the open company's (g会社).
struct 仕訳読込環境 {
    仕訳データ種類 kind = 仕訳データ種類::仕訳データ;
    bool 部門あり = false;               // g会社.部門設定 = 1
    std::array<int16_t, 15> 月ロック{};  // g月ロック: 0 期首, 1-12 calendar months, 13 決算月, 14 中間決算月
    // Asked at every bad line with the whole question; false (No) stops the run.
    std::function<bool(const QString& question)> ask;
    // Told the number and text of the line being read (the screen's two labels).
    std::function<void(int32_t lineNo, const QString& text)> progress;
    // Asked by the import after each line: true stops it, and nothing is written.
    std::function<bool()> cancelled;
};

struct 仕訳検証結果 {
    QString failure;        // a failure of the run itself (file, counters), "" otherwise
    bool reported = false;  // a line or slip was reported
    bool stopped = false;   // the operator answered No
    int32_t lines = 0;      // lines read
    ファイル印 stamp;       // the file as it was checked
    // True when the run read on to the end of the file, whether or not it reported lines.
    bool reachedEnd() const { return failure.isEmpty() && !stopped; }
    // True when the whole file was read and nothing reported: the import may run on this file.
    bool clean() const { return reachedEnd() && !reported; }
};

// The dry run over the file: splits and checks every line as the import will, compares the debit and
// credit totals of every slip, and writes nothing. An empty path does nothing.
仕訳検証結果 sf仕訳データ検証(const QString& path, const C読込リスト& lists, const 仕訳読込環境& env);

// The date, journal-type and month-lock tests of one split line, the messages of every failure in
// order (none when the line passes). The journal type then holds the type to store: 2, 3, 5 and 6
// become the quarter code of the date. A date that is no date is reported and the type and lock tests
// are left out.
QStringList df仕訳日付検査(仕訳読込DataType& r, const 仕訳読込環境& env, int32_t lineNo);

// The message of a non-zero check result, naming the line.
QString df部門メッセージ(int16_t code, int32_t lineNo);
QString df主科目メッセージ(int16_t code, int32_t lineNo);
QString df副科目メッセージ(int16_t code, int32_t lineNo);
QString df税区分メッセージ(int16_t code, int32_t lineNo);

// Runs the five checks in their order, then refuses what the line table cannot hold (a rate no
// number field keeps, a description longer than the column); the messages of the failing ones (none
// when all pass).
QStringList df仕訳行検査(const C読込リスト& lists, 仕訳読込DataType& r, int32_t lineNo);

// The texts of the messages the runs share.
QString df分解メッセージ(int32_t lineNo);
QString df文字コードメッセージ(int32_t lineNo);
QString df制御文字メッセージ(int32_t lineNo);
// The refusal of a line as read, before it is split: not code page 932 text, or holding a control
// character (a tab, a NUL, an escape ...); "" for a readable line.
QString df読込行メッセージ(const 読込行& line, int32_t lineNo);
QString df伝票開始メッセージ(int32_t lineNo);
QString df伝票金額メッセージ(int32_t slipNo, vb::Currency debit, vb::Currency credit);
// The refusal of a slip whose debit or credit total lies beyond what an amount holds.
QString df伝票合計メッセージ(int32_t slipNo);
