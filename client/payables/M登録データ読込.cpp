#include "client/payables/M登録データ読込.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <limits>

#include "Proxy/IProxy.h"
#include "client/payables/CB取引.h"
#include "client/payables/M振込手数料.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Cp932.h"
#include "runtime/vb/Error.h"

namespace registration_import {

namespace {

// Positions shared by the T_名簿 and T_支払方法 rows: the key, the number and the name.
enum : int { kID = 0, k順番 = 1, k名称 = 2 };

const QString kFirstLineBad = QStringLiteral("最初の行が不正です。");
const QString kLineBad = QStringLiteral("行目の仕訳データが不正です。");

// A whole number of ASCII digits (no sign, blank, full-width digit or &H prefix) up to `digits` long.
bool wholeNumber(const QString& field, int digits, qint64& value) {
    static const QRegularExpression plain(QStringLiteral("^[0-9]+$"));
    if (field.size() > digits || !plain.match(field).hasMatch()) return false;
    value = field.toLongLong();
    return true;
}

// An amount: ASCII digits, a leading minus allowed, whole yen up to 14 digits.
bool amountOf(const QString& field, vb::Currency& amount) {
    const bool negative = field.startsWith(u'-');
    qint64 value = 0;
    if (!wholeNumber(negative ? field.mid(1) : field, 14, value)) return false;
    amount = vb::Currency::fromWhole(negative ? -value : value);
    return true;
}

// The rows of the two collections found by number: suppliers by 順番, methods by 順番 and by ID, each
// index built at its first look-up.
struct Lookup {
    CB取引::RowIndex supplierNumbers, methodNumbers, methodIDs;
    Lookup() {
        supplierNumbers.position = k順番;
        methodNumbers.position = k順番;
        methodIDs.position = kID;
    }
};

// The first row of the collection whose element at the index's position equals `number`; Empty when
// none.
vb::Variant rowBy(CB取引::RowIndex& index, const vb::CollectionPtr& rows, qint64 number) {
    if (!rows || number > std::numeric_limits<int32_t>::max()) return {};
    const vb::Variant row = index.find(rows, int32_t(number));
    if (row.isEmpty() || row(index.position).isNull() || row(index.position).isEmpty()) return {};
    return row;
}

// The lines of the text; a line ends with CR LF, CR or LF, and the empty lines after the last one
// are no lines.
QStringList splitLines(const QString& text) {
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(ends);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The 1-based line of a byte offset in the raw file.
int lineAt(const QByteArray& bytes, qsizetype offset) {
    return int(splitLines(QString::fromLatin1(bytes.left(offset)) + u'x').size());
}

// The file's text, or the reason it is no Shift-JIS text.
QString decode(const QByteArray& bytes, QString& text) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("ファイルがUTF-8で書かれています。Shift-JISで保存してください。");
    const vb::Cp932Decoded decoded = vb::decodeCp932(bytes);
    if (!decoded.ok())
        return QString::number(lineAt(bytes, decoded.invalidOffsets.first())) +
               QStringLiteral("行目にShift-JISでない文字があります。");
    text = decoded.text;
    return {};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::Error(vb::err::kFileNotFound, QStringLiteral("ファイルが見つかりません: ") + path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw vb::Error(57, file.errorString());
    return bytes;
}

// Shows the rows unsorted while it lives, then in their order again.
class SortPaused {
public:
    explicit SortPaused(ado::Recordset& rst) : rst_(rst), sort_(rst.sort()) {
        if (!sort_.isEmpty()) rst_.setSort(QString());
    }
    ~SortPaused() {
        if (!sort_.isEmpty())
            vb::trapValue(false, [&] {
                rst_.setSort(sort_);
                return true;
            });
    }
    SortPaused(const SortPaused&) = delete;
    SortPaused& operator=(const SortPaused&) = delete;

private:
    ado::Recordset& rst_;
    QString sort_;
};

// Replaces the record's lines with `lines`, the first filling the blank line the clearing leaves.
QString replaceLines(const Target& t, const std::vector<Line>& lines, const vb::Variant& methodID) {
    const std::shared_ptr<ado::Recordset> rst = t.proxy->rstSub(0);
    // Every line written would move in a sorted view: the order is set again once at the end.
    const SortPaused paused(*rst);
    if (const QString r = t.proxy->sfAllRstDeleteFromEnd(vb::Variant(rst), true); !r.isEmpty())
        return chainError(r, QStringLiteral("sf登録データ読込 "), -1,
                          QStringLiteral("Business.Proxy.sfAllRstDeleteFromEndの呼び出しでエラー"));
    // The fee is that of the first line's method (none without one).
    Lookup lookup;
    const vb::Variant method = methodID.isEmpty() || methodID.isNull()
                                   ? vb::Variant()
                                   : rowBy(lookup.methodIDs, t.methods, vb::CLng(methodID));
    bool blankLeft = rst->recordCount() == 1;
    if (blankLeft) rst->moveFirst();
    for (const Line& line : lines) {
        if (!blankLeft) rst->addNew();
        blankLeft = false;
        rst->setValue(QStringLiteral("コード"), line.code);
        rst->setValue(QStringLiteral("取引先ID"), line.supplier(kID));
        rst->setValue(QStringLiteral("取引先名"), dfNullToStr(line.supplier(k名称)));
        rst->setValue(QStringLiteral("支払金額"), line.amount);
        if (t.expenses) {
            if (!line.method.isEmpty()) {
                rst->setValue(QStringLiteral("支払方法ID"), line.method(kID));
                rst->setValue(QStringLiteral("支払方法名称"), dfNullToStr(line.method(k名称)));
            }
        } else {
            const vb::Currency fee =
                line.code > 0 ? payables_fee::fee(method, line.supplier, line.amount) : vb::Currency();
            rst->setValue(QStringLiteral("手数料"), fee);
            rst->setValue(QStringLiteral("差引金額"), line.amount - fee);
        }
        rst->update();
    }
    return {};
}

bool firstLine(const Target& t, Lookup& lookup, const QString& line, Header& header) {
    const QStringList fields = line.split(u',');
    const qsizetype wanted = t.expenses ? 3 : 2;
    if (t.templates ? fields.isEmpty() : fields.size() != wanted) return false;
    if (!QDate::fromString(fields[0], QStringLiteral("yyyy/M/d")).isValid()) return false;
    Header read{fields[0], vb::Variant()};
    if (!t.expenses && fields.size() > 1) {
        qint64 id = 0;
        if (!wholeNumber(fields[1], 5, id) || id > 32767 || rowBy(lookup.methodIDs, t.methods, id).isEmpty())
            return false;
        read.methodID = int32_t(id);
    }
    header = read;
    return true;
}

QString furtherLine(const Target& t, Lookup& lookup, const QString& text, Line& line) {
    const QStringList fields = text.split(u',');
    const qsizetype wanted = t.expenses ? 3 : 2;
    if (t.templates ? fields.size() < 2 : fields.size() != wanted)
        return QStringLiteral("項目の数が%1ではありません。").arg(wanted);
    qint64 code = 0;
    if (!wholeNumber(fields[0], 9, code))
        return QStringLiteral("取引先番号「%1」が数字ではありません。").arg(fields[0]);
    Line read;
    read.code = int32_t(code);
    read.supplier = rowBy(lookup.supplierNumbers, t.suppliers, code);
    if (read.supplier.isEmpty()) return QStringLiteral("取引先番号%1の取引先がありません。").arg(code);
    if (!amountOf(fields[1], read.amount))
        return QStringLiteral("金額「%1」が数字ではありません。").arg(fields[1]);
    if (t.expenses && fields.size() > 2) {
        qint64 number = 0;
        if (!wholeNumber(fields[2], 9, number))
            return QStringLiteral("支払方法番号「%1」が数字ではありません。").arg(fields[2]);
        read.method = rowBy(lookup.methodNumbers, t.methods, number);
        if (read.method.isEmpty())
            return QStringLiteral("支払方法番号%1の支払方法がありません。").arg(number);
    }
    line = read;
    return {};
}

}  // namespace

bool sf登録データ先頭行検査(const Target& t, const QString& line, Header& header) {
    Lookup lookup;
    return firstLine(t, lookup, line, header);
}

QString sf登録データ行読込(const Target& t, const QString& text, Line& line) {
    Lookup lookup;
    return furtherLine(t, lookup, text, line);
}

QString sf登録データ読込(const QString& path, const Target& t, Header& header) {
    return vb::trap(QStringLiteral("sf登録データ読込 "), [&]() -> QString {
        if (path.isEmpty()) return {};
        QString text;
        if (const QString bad = decode(readAll(path), text); !bad.isEmpty()) return bad;
        const QStringList rows = splitLines(text);
        Header first;
        Lookup lookup;
        if (rows.isEmpty() || !firstLine(t, lookup, rows[0], first)) return u'1' + kFirstLineBad;
        std::vector<Line> lines;
        lines.reserve(size_t(rows.size()));
        QStringList refusals;
        for (qsizetype i = 1; i < rows.size(); ++i) {
            Line line;
            if (const QString why = furtherLine(t, lookup, rows[i], line); !why.isEmpty())
                refusals << QString::number(i + 1) + kLineBad + why;
            else
                lines.push_back(line);
        }
        if (!refusals.isEmpty()) return refusals.join(u'\n');
        if (const QString r = replaceLines(t, lines, first.methodID); !r.isEmpty()) return r;
        header = first;
        return {};
    });
}

}  // namespace registration_import
