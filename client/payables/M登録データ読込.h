#pragma once

#include <QString>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

class IProxy;

// Reading a registration text file (登録データファイル) into the lines of the transaction being
// edited. The file is Shift-JIS text, lines ended by CR LF, CR or LF, fields split at every comma
// without quoting. Its first line gives the record's date (and for a payment the method's ID), every
// further line one detail line: in expense mode supplier number, amount and payment-method number,
// in payment mode supplier number and amount. In the two template modes the counts are not fixed: a
// first line needs its date, a further line at least supplier and amount.
//
// The whole file is read and every line checked before anything changes: numbers are whole ASCII
// numbers, suppliers and methods must be listed, dates real dates. A bad file leaves the record's
// lines as they were and names every bad line in one message; a good one replaces them, a payment's
// lines with their fees for the first line's method. Nothing is saved.
namespace registration_import {

// What the import needs of the screen.
struct Target {
    bool expenses = false;        // lines carry a payment method (費用, 費用事前登録)
    bool templates = false;       // 費用事前登録 and 支払事前登録
    IProxy* proxy = nullptr;      // its detail recordset (rstSub(0)) receives the lines
    vb::CollectionPtr methods;    // T_支払方法 rows as arrays by column
    vb::CollectionPtr suppliers;  // the mode's T_名簿 rows as arrays by column
};

// The first line's values, for the screen's date field and (payment) method list.
struct Header {
    QString date;          // as written, a real date "yyyy/mm/dd"
    vb::Variant methodID;  // 支払: a listed method's ID; Empty otherwise
};

// One further line, checked.
struct Line {
    int32_t code = 0;
    vb::Variant supplier;  // its T_名簿 row
    vb::Currency amount;
    vb::Variant method;  // expenses: its T_支払方法 row (Empty in a template line without one)
};

// Checks the first line; true and `header` filled when it is accepted.
bool sf登録データ先頭行検査(const Target& target, const QString& line, Header& header);

// Checks a further line: the empty text and `line` filled, or why the line is refused.
QString sf登録データ行読込(const Target& target, const QString& text, Line& line);

// Reads the file at `path` into the target's lines and fills `header`. Empty on success and for an
// empty path; "1最初の行が不正です。" for a refused first line; for refused further lines one text
// naming each ("<n>行目の仕訳データが不正です。<why>", a line each); a text for a file that is no
// Shift-JIS text; otherwise the failure line. Only the empty result changes the lines and `header`.
QString sf登録データ読込(const QString& path, const Target& target, Header& header);

}  // namespace registration_import
