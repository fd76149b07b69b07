/*
 * Builds a bank transfer file of fixed-width CP932 records, reads such a file back with checks,
 * and saves one to a folder. The builder gathers problems through Checker instead of stopping at
 * the first, and gives out bytes only when there are none. The writer puts the bytes in a
 * temporary file, runs the reader over what was stored and only then gives the file its final
 * name. Builder and reader both hold the field positions as plain numbers, so a change of layout
 * must be made in both.
 */
#include "client/payables/data/ZenginFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/BankKana.h"
#include "runtime/vb/Cp932.h"

namespace zengin {

namespace {

// Bytes of one record without its line end; every record written below must add up to this.
constexpr int kRecordWidth = 120;
constexpr int64_t kMaxAmount = 9'999'999'999;   // ten digits
constexpr int64_t kMaxTotal = 999'999'999'999;  // twelve digits
constexpr int kMaxCount = 999'999;              // six digits
const QByteArray kLineEnd("\r\n");
constexpr char kEndOfFile = 0x1A;

// Collects the problems of one requester or line under a common prefix.
class Checker {
public:
    Checker(QStringList& problems, QString prefix) : problems_(problems), prefix_(std::move(prefix)) {}
    // The problems of a payee line, under its number and supplier (the prefix made at the first).
    Checker(QStringList& problems, int line, const QString& supplier)
        : problems_(problems), line_(line), supplier_(&supplier) {}

    void refuse(const QString& text) {
        if (supplier_ && prefix_.isEmpty())
            prefix_ = QStringLiteral("%1行目 %2: ").arg(line_).arg(*supplier_);
        problems_ << prefix_ + text;
    }

    // A code of 1..width digits, written with zeros on the left.
    QByteArray digits(const QString& value, int width, const QString& name) {
        // Only ASCII digits pass. QChar::isDigit would also accept full-width digits, which
        // toLatin1 cannot write.
        const QString text = value.trimmed();
        const bool sound =
            !text.isEmpty() && text.size() <= width &&
            std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!sound) {
            refuse(
                QStringLiteral("%1は%2桁以内の数字で登録してください(%3)").arg(name).arg(width).arg(value));
            // An empty field leaves the record too short, but the recorded problem makes
            // buildTransferFile drop the whole body. The same holds for the other refusals in this
            // class.
            return {};
        }
        // For example "12" with width 4 becomes "0012".
        return text.rightJustified(width, u'0').toLatin1();
    }

    QByteArray depositKind(const QString& value) {
        const QString text = value.trimmed();
        if (text != u"1" && text != u"2") {
            refuse(QStringLiteral("預金区分は1(普通)か2(当座)で登録してください(%1)").arg(value));
            return {};
        }
        return text.toLatin1();
    }

    // A name of transfer characters, left-aligned and filled with blanks to the width.
    QByteArray kana(const QString& value, int width, const QString& name) {
        const QChar bad = dfFirstNonBankKana(value);
        if (!bad.isNull()) {
            const qsizetype at = value.indexOf(bad);
            // A character outside the basic plane takes two QChars; both halves are needed to show
            // it.
            const QString shown = value.mid(at, bad.isHighSurrogate() ? 2 : 1);
            refuse(QStringLiteral("%1に振込データで使えない文字「%2」があります").arg(name, shown));
            return {};
        }
        const vb::Cp932Encoded encoded = vb::encodeCp932(value);
        // The width counts encoded bytes, not characters. This test must come before the padding,
        // because leftJustified does not cut a value that is too long.
        if (encoded.bytes.size() > width) {
            refuse(QStringLiteral("%1が%2バイトを超えています(%3バイト)")
                       .arg(name)
                       .arg(width)
                       .arg(encoded.bytes.size()));
            return {};
        }
        return encoded.bytes.leftJustified(width, ' ');
    }

private:
    QStringList& problems_;
    QString prefix_;
    int line_ = 0;
    // Borrowed from the payee line, which must outlive the Checker.
    const QString* supplier_ = nullptr;
};

QByteArray blanks(int width) { return QByteArray(width, ' '); }

QByteArray zeroPadded(int64_t value, int width) {
    // A number longer than the width is not cut and would push the following fields to the right;
    // the kMax limits prevent that. 5000 with width 10 gives "0000005000".
    return QByteArray::number(static_cast<qlonglong>(value)).rightJustified(width, '0');
}

QByteArray headerRecord(const Requester& r, const QDate& date, QStringList& problems) {
    Checker check(problems, QStringLiteral("支払方法: "));
    // A blank code is accepted and written as ten zeros, while a code that is present must be
    // sound.
    const QByteArray code = r.銀行採番コード.trimmed().isEmpty()
                                ? QByteArray(10, '0')
                                : check.digits(r.銀行採番コード, 10, QStringLiteral("銀行採番コード"));
    // The widths in order are 1+2+1+10+40+4+4+15+3+15+1+7+17 = 120.
    return "1" + QByteArray("21") + "0" + code + check.kana(r.口座名義, 40, QStringLiteral("口座名義")) +
           date.toString(QStringLiteral("MMdd")).toLatin1() +
           check.digits(r.銀行コード, 4, QStringLiteral("銀行コード")) +
           check.kana(r.銀行名カナ, 15, QStringLiteral("銀行名カナ")) +
           check.digits(r.支店コード, 3, QStringLiteral("支店コード")) +
           check.kana(r.支店名カナ, 15, QStringLiteral("支店名カナ")) + check.depositKind(r.預金区分) +
           check.digits(r.口座番号, 7, QStringLiteral("口座番号")) + blanks(17);
}

// The amount to pay in whole yen, or nothing when the line is not paid or is refused.
std::optional<int64_t> paidAmount(const PayeeLine& line, Checker& check) {
    // A missing or zero amount means nothing to pay, so the line is left out without a problem.
    if (!line.差引金額 || *line.差引金額 == vb::Currency(0)) return std::nullopt;
    // The raw value is the amount times kScale. With the four decimals of a VB Currency, 1500.5 is
    // 15005000 and leaves a remainder of 5000, so it is refused as not whole.
    const int64_t raw = line.差引金額->raw();
    if (raw < 0)
        check.refuse(QStringLiteral("差引金額がマイナスです(%1)").arg(line.差引金額->toString()));
    else if (raw % vb::Currency::kScale != 0)
        check.refuse(QStringLiteral("差引金額に小数があります(%1)").arg(line.差引金額->toString()));
    else if (raw / vb::Currency::kScale > kMaxAmount)
        check.refuse(QStringLiteral("差引金額が10桁を超えています(%1)").arg(line.差引金額->toString()));
    else
        return raw / vb::Currency::kScale;
    return std::nullopt;
}

// The fields are checked from left to right and the record is written into one buffer.
QByteArray dataRecord(const PayeeLine& line, int64_t amount, Checker& check) {
    // A long payee name is shortened to 30 characters here, whereas a requester's name that is too
    // long is refused. kana still checks the byte length of what remains.
    const QString name = line.取引先名ｶﾅ.trimmed().left(30);
    // Each check is a statement of its own, which fixes the order of the problems; C++ does not
    // fix the order of calls inside one expression.
    const QByteArray bank = check.digits(line.銀行NO, 4, QStringLiteral("銀行NO"));
    const QByteArray branch = check.digits(line.支店NO, 3, QStringLiteral("支店NO"));
    const QByteArray kind = check.depositKind(line.預金区分);
    const QByteArray account = check.digits(line.口座番号, 7, QStringLiteral("口座番号"));
    const QByteArray payee = check.kana(name, 30, QStringLiteral("取引先名ｶﾅ"));
    QByteArray record;
    record.reserve(kRecordWidth + kLineEnd.size());
    // The widths are 1+4+15+3+15+4, then 1+7+30+10+1, then 20+1+8, together 120. The amount
    // therefore starts at offset 80, where readTransferFile looks for it.
    record.append('2').append(bank).append(15, ' ').append(branch).append(15, ' ').append("0000");
    record.append(kind).append(account).append(payee).append(zeroPadded(amount, 10)).append('0');
    record.append(20, ' ').append('7').append(8, ' ');
    return record;
}

}  // namespace

QString transferFileName() { return QStringLiteral("全銀協データ支払.txt"); }

Built buildTransferFile(const Requester& requester, const QDate& transferDate,
                        const std::vector<PayeeLine>& lines) {
    Built built;
    QByteArray body = headerRecord(requester, transferDate, built.problems) + kLineEnd;
    int64_t total = 0;
    for (const PayeeLine& line : lines) {
        Checker check(built.problems, line.line, line.取引先名);
        if (!line.registered) {
            // A supplier missing from the roster matters only when money is due; otherwise the
            // line is passed over.
            if (line.差引金額 && *line.差引金額 != vb::Currency(0))
                check.refuse(QStringLiteral("取引先が名簿にありません(取引先ID)"));
            continue;
        }
        const std::optional<int64_t> amount = paidAmount(line, check);
        // Covers both unpaid and refused lines. The other fields of a line with a refused amount
        // are not checked, so their problems show only once the amount is corrected.
        if (!amount) continue;
        body += dataRecord(line, *amount, check) + kLineEnd;
        ++built.count;
        // Limited to ten digits each, the amounts could overflow int64 only after more than 900
        // million lines, so testing the total after the loop is enough.
        total += *amount;
    }
    if (built.count > kMaxCount)
        built.problems << QStringLiteral("振込件数が6桁を超えています(%1件)").arg(built.count);
    if (total > kMaxTotal)
        built.problems << QStringLiteral("振込合計金額が12桁を超えています(%1)").arg(total);
    if (!built.ok()) {
        // Lines with refused fields were counted too, so the count is reset and a failed build
        // reports no transfers.
        built.count = 0;
        return built;
    }
    // Two payees of 5000 and 12000 yen give "8", "000002" and "000000017000", then 101 blanks to
    // reach 120.
    body += "8" + zeroPadded(built.count, 6) + zeroPadded(total, 12) + blanks(101) + kLineEnd;
    body += "9" + blanks(119) + kLineEnd;
    body += kEndOfFile;
    built.bytes = body;
    built.total = vb::Currency::fromWhole(total);
    return built;
}

QString fieldAt(const QByteArray& record, int from, int width) {
    // `from` counts from 1, so the amount of a data record is fieldAt(record, 81, 10).
    return vb::decodeCp932(record.mid(from - 1, width)).text;
}

ReadBack readTransferFile(const QByteArray& file) {
    ReadBack read;
    const qsizetype stride = kRecordWidth + kLineEnd.size();
    // Each record takes 122 bytes with its line end, plus one end mark for the file: one payee
    // makes four records, 4 * 122 + 1 = 489 bytes.
    if (file.isEmpty() || file.back() != kEndOfFile || (file.size() - 1) % stride != 0) {
        read.error = QStringLiteral("振込データの長さが不正です(%1バイト)").arg(file.size());
        return read;
    }
    for (qsizetype at = 0; at + 1 < file.size(); at += stride) {
        const QByteArray record = file.mid(at, kRecordWidth);
        // A two-byte character would decode to fewer than 120 characters. Refusing it keeps byte
        // offsets and character positions the same for every field.
        const bool singleBytes = vb::decodeCp932(record).text.size() == kRecordWidth;
        if (!singleBytes || file.mid(at + kRecordWidth, kLineEnd.size()) != kLineEnd) {
            read.error = QStringLiteral("%1番目のレコードが不正です").arg(read.records.size() + 1);
            return read;
        }
        read.records << record;
    }
    QByteArray types;
    int64_t total = 0;
    for (const QByteArray& record : std::as_const(read.records)) {
        types += record.front();
        if (record.front() == '2') total += record.mid(80, 10).toLongLong();
    }
    const qsizetype dataCount = types.size() - 3;
    // One payee gives the types "1289" and a dataCount of 1; "189", without any payee, is accepted
    // as well. The test for a negative count comes first because the later terms use it as a
    // length. Passing this check also guarantees that the second last record, read below as the
    // trailer, exists.
    const bool ordered = dataCount >= 0 && types.startsWith('1') && types.endsWith("89") &&
                         types.mid(1, dataCount) == QByteArray(dataCount, '2');
    if (!ordered) {
        read.error = QStringLiteral("レコードの並びが不正です(%1)").arg(QString::fromLatin1(types));
        return read;
    }
    const QByteArray& trailer = read.records[read.records.size() - 2];
    if (trailer.mid(1, 6).toLongLong() != dataCount || trailer.mid(7, 12).toLongLong() != total)
        read.error = QStringLiteral("トレーラレコードの件数または合計金額がデータレコードと合いません");
    // On an error the records read so far stay in the result, so callers must ask ok() before
    // using them.
    return read;
}

QString writeTransferFile(const QString& folder, const QByteArray& bytes) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QStringLiteral("振込データを保存するフォルダーがありません(%1)").arg(folder);
    // Created in the target folder itself, so the final rename stays within one file system.
    QTemporaryFile temp(dir.filePath(QStringLiteral("全銀協データ支払_XXXXXX.tmp")));
    if (!temp.open())
        return QStringLiteral("振込データの一時ファイルを作れません(%1)").arg(temp.errorString());
    // Writes are buffered, so a full disk may show only at the flush.
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return QStringLiteral("振込データを書き込めません(%1)").arg(temp.errorString());
    temp.close();
    QFile written(temp.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return QStringLiteral("振込データを読み返せません(%1)").arg(written.errorString());
    const QByteArray back = written.readAll();
    written.close();
    const ReadBack read = readTransferFile(back);
    // The comparison finds bytes that were stored wrongly; the reader's verdict also refuses bytes
    // that were stored correctly but do not form a valid transfer file.
    if (back != bytes || !read.ok())
        return QStringLiteral("振込データを読み返すと内容が違います。%1").arg(read.error);
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing file of that name. The error_code form
    // reports a failure without throwing.
    std::filesystem::rename(temp.fileName().toStdU16String(),
                            dir.filePath(transferFileName()).toStdU16String(), error);
    if (error)
        return QStringLiteral("振込データの名前を変えられません(%1)")
            .arg(QString::fromStdString(error.message()));
    // Switched off only after the rename; each earlier return leaves it on, so the temporary file
    // is deleted when `temp` goes out of scope.
    temp.setAutoRemove(false);
    return {};
}

}  // namespace zengin
