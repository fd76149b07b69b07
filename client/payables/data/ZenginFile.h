#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "runtime/vb/Currency.h"

// The Zengin general-transfer file (総合振込) of one payment: a header record, one data record per
// payee paid, a trailer and an end record, each 120 bytes of code page 932 followed by CR LF, and one
// 0x1A after the last. Every field is checked before anything is built, so a file either holds every
// payee of the payment in full or is not written at all.
namespace zengin {

// The paying account, from the payment method (T_支払方法). Codes are the stored texts.
struct Requester {
    QString 銀行採番コード;  // requester code the bank assigned; empty gives ten zeros
    QString 口座名義;
    QString 銀行コード;
    QString 銀行名カナ;
    QString 支店コード;
    QString 支店名カナ;
    QString 預金区分;
    QString 口座番号;
};

// One detail line of the payment with its payee's T_名簿 row (registered false when there is none).
struct PayeeLine {
    int line = 0;  // 1-based position in the payment, for messages
    QString 取引先名;
    std::optional<vb::Currency> 差引金額;  // no value: the line is not paid
    bool registered = true;
    QString 銀行NO;
    QString 支店NO;
    QString 預金区分;
    QString 口座番号;
    QString 取引先名ｶﾅ;
};

struct Built {
    QByteArray bytes;
    int count = 0;
    vb::Currency total;
    QStringList problems;  // one text per bad field; bytes stay empty when there is any

    bool ok() const { return problems.isEmpty(); }
};

// Checks every field of the requester and of every line and, when all are sound, builds the file.
// Lines whose net amount is 0 or missing are not paid; a negative amount, decimals or more than ten
// digits are refused, as are codes that do not fit their fields and names with characters a transfer
// record cannot carry.
Built buildTransferFile(const Requester& requester, const QDate& transferDate,
                        const std::vector<PayeeLine>& lines);

struct ReadBack {
    QList<QByteArray> records;  // 120 bytes each, without the line end
    QString error;              // empty when the file is well formed

    bool ok() const { return error.isEmpty(); }
};

// Splits a file into its records and checks its frame: every record 120 single bytes and CR LF, the
// data types 1, 2…, 8, 9 in that order, 0x1A last, and the trailer's count and total equal to those
// of the data records.
ReadBack readTransferFile(const QByteArray& file);

// The field of a record at 1-based byte position `from`, `width` bytes long, decoded.
QString fieldAt(const QByteArray& record, int from, int width);

// The file name the transfer file is written under in the transfer folder.
QString transferFileName();

// Writes the bytes to a temporary file in the folder, reads it back and checks it, and only then
// renames it over the transfer file. On any failure the earlier file stays as it was, no temporary
// file is left, and the failure is returned as text; empty on success.
QString writeTransferFile(const QString& folder, const QByteArray& bytes);

}  // namespace zengin
