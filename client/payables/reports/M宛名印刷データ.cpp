/*
 * Turns the lines of a payment into address-label rows in a local work table and hands them back
 * as an open recordset. The supplier IDs are collected from the lines first, then the suppliers
 * are read from the payables database, built into labels in memory, and written through
 * gLocalConnection last. That order matters: a line without ID or with an unregistered supplier
 * returns before the work table is changed. Failures come back as a result string, into which a
 * vb::Error is converted too; an empty string means success.
 */
#include "client/payables/reports/M宛名印刷データ.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kName = QStringLiteral("sfRst宛名印刷データ設定 ");
// The error of reading a row that is not there, as a gone supplier gives it.
constexpr int32_t kNoSuchRow = 3021;
// The numbers bound to one reading of the suppliers.
constexpr int kChunk = 500;

// Half-width blanks off both ends, Null as "".
QString trimmed(const vb::Variant& value) {
    QString text = value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ') ++from;
    while (to > from && text[to - 1] == u' ') --to;
    return text.mid(from, to - from);
}

// Unlike trimmed, this keeps the blanks as stored; both give an empty string for Null and Empty,
// so labelOf can test its results with isEmpty.
QString text(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
}

// The order of the members is the order of columns 1 to 9 in the SELECT of readSuppliers, which
// fills them by position; change both together.
struct Supplier {
    vb::Variant 順番, 郵便番号, 住所1, 住所2, 取引先名, 取引先名2, 部課名1, 部課名2, 敬称ID;
};

struct Label {
    vb::Variant 順番;
    QString 郵便番号, 住所1, 住所2, 取引先名, 取引先名2, 部課名;
};

Label labelOf(const Supplier& s) {
    // 順番 is the supplier's own, not the line's, so the labels come out in supplier order; a
    // supplier without one counts as 0. The two department parts are joined with a blank and then
    // trimmed, so two empty parts give an empty 部課名 and the honorific can fall through to a name
    // line.
    Label label{s.順番.isNull() || s.順番.isEmpty() ? vb::Variant(int32_t(0)) : s.順番,
                text(s.郵便番号),
                text(s.住所1),
                text(s.住所2),
                trimmed(s.取引先名),
                trimmed(s.取引先名2),
                trimmed(vb::Variant(text(s.部課名1) + u' ' + text(s.部課名2)))};
    const int32_t 敬称 = s.敬称ID.isNull() || s.敬称ID.isEmpty() ? 0 : vb::CLng(s.敬称ID);
    const QString honorific = 敬称 == 1   ? QStringLiteral(" 御中")
                              : 敬称 == 2 ? QStringLiteral(" 様")
                                          : QStringLiteral(" 行");
    // The honorific is added once, to the last filled of the name lines: department "営業部" with
    // 敬称ID 1 becomes "営業部 御中" and both names stay bare. It starts with its own blank, so it must
    // be added after the trimming.
    if (!label.部課名.isEmpty())
        label.部課名 += honorific;
    else if (!label.取引先名2.isEmpty())
        label.取引先名2 += honorific;
    else
        label.取引先名 += honorific;
    return label;
}

// The suppliers of the numbers, by 取引先ID, read in chunks of bound numbers.
QHash<int32_t, Supplier> readSuppliers(ado::Connection& payables, const QList<int32_t>& ids) {
    QHash<int32_t, Supplier> suppliers;
    // Each pass builds a statement with as many marks as its chunk has numbers: 1200 suppliers are
    // read as 500, 500 and 200. An empty list runs no query and gives an empty hash.
    for (qsizetype at = 0; at < ids.size(); at += kChunk) {
        const QList<int32_t> chunk = ids.mid(at, kChunk);
        QStringList marks;
        for (qsizetype i = 0; i < chunk.size(); ++i) marks << QStringLiteral("?");
        jet::Query q = payables.database().query(
            QStringLiteral(
                "SELECT T_名簿.取引先ID, T_名簿.順番, T_名簿.郵便番号, T_名簿.住所1, T_名簿.住所2, "
                "T_名簿.取引先名, T_名簿.取引先名2, T_名簿.部課名1, T_名簿.部課名2, T_名簿.敬称ID "
                "FROM T_名簿 WHERE T_名簿.取引先ID IN (") +
            marks.join(QStringLiteral(", ")) + QStringLiteral(");"));
        // Parameters count from 1, the chunk from 0.
        for (qsizetype i = 0; i < chunk.size(); ++i) q.bind(int(i) + 1, chunk[i]);
        // An ID without a row in T_名簿 is simply absent from the hash; the caller detects this by
        // looking up each line.
        while (q.next())
            suppliers.insert(vb::CLng(q.value(0)),
                             {q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6),
                              q.value(7), q.value(8), q.value(9)});
    }
    return suppliers;
}

// The failure naming a line: its 順番, code and supplier name.
QString lineFailure(const ado::Recordset& lines, int row, int32_t number, const QString& what) {
    // Null cells of the line become empty text, so the message can still be built for an
    // incomplete line.
    const auto column = [&](const char16_t* name) {
        return text(lines.valueAt(row, lines.fields().indexOf(QString::fromUtf16(name))));
    };
    return dfSemCreate(kName, number,
                       QStringLiteral("明細 %1 (コード %2 %3) の取引先%4")
                           .arg(column(u"順番"), column(u"コード"), column(u"取引先名"), what),
                       QString());
}

void writeLabels(const std::vector<Label>& labels) {
    jet::Database& local = gLocalConnection->database();
    // The DELETE and all inserts belong to one transaction, committed only after the last row.
    // With no labels the table is just emptied.
    jet::Transaction transaction(local);
    local.execute(QStringLiteral("DELETE T_宛名印刷作業テーブル.* FROM T_宛名印刷作業テーブル;"));
    jet::Query insert = local.query(QStringLiteral(
        "INSERT INTO T_宛名印刷作業テーブル (順番, 郵便番号, 住所1, 住所2, 取引先名, 取引先名2, 部課名) "
        "VALUES (?, ?, ?, ?, ?, ?, ?);"));
    for (const Label& label : labels) {
        insert.bind(1, label.順番);
        insert.bind(2, label.郵便番号);
        insert.bind(3, label.住所1);
        insert.bind(4, label.住所2);
        insert.bind(5, label.取引先名);
        insert.bind(6, label.取引先名2);
        insert.bind(7, label.部課名);
        insert.next();
        // The one prepared insert serves all labels; it has to be reset before the next row can be
        // bound and run.
        insert.reset();
    }
    transaction.commit();
}

}  // namespace

QString sfRst宛名印刷データ設定(const ado::Recordset& lines, std::shared_ptr<ado::Recordset>& labels) {
    std::shared_ptr<ado::Connection> payables;
    if (const QString r = sfGetConnect(payables, g取引先MDBPath, gDBPassword); !r.isEmpty())
        return chainError(r, kName, -1, QStringLiteral("sfGetConnect の呼び出しでエラー"));
    ado::ScopedConnection scope(payables);
    try {
        const int count = lines.recordCount();
        const int idField = lines.fields().indexOf(QStringLiteral("取引先ID"));
        std::vector<int32_t> lineIds(size_t(count), 0);
        QList<int32_t> ids;
        for (int row = 0; row < count; ++row) {
            const vb::Variant id = lines.valueAt(row, idField);
            if (id.isNull() || id.isEmpty())
                return chainError(
                    lineFailure(lines, row, vb::err::kInvalidNull, QStringLiteral("がありません")), kName, -3,
                    QStringLiteral("sfOpenRecordsetBySQL の呼び出しでエラー"));
            lineIds[size_t(row)] = vb::CLng(id);
            ids << lineIds[size_t(row)];
        }
        // std::unique removes only neighbouring duplicates, so the sort has to come first.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        const QHash<int32_t, Supplier> suppliers = readSuppliers(*payables, ids);
        std::vector<Label> rows;
        rows.reserve(size_t(count));
        for (int row = 0; row < count; ++row) {
            const auto found = suppliers.constFind(lineIds[size_t(row)]);
            // The first unregistered supplier ends the run here, while the labels exist only in
            // memory.
            if (found == suppliers.constEnd())
                return lineFailure(lines, row, kNoSuchRow, QStringLiteral("は取引先に登録されていません"));
            rows.push_back(labelOf(*found));
        }
        writeLabels(rows);
    } catch (const vb::Error& e) {
        return dfSemCreate(kName, e.number(), e.description(), QString());
    }
    // The caller's pointer is replaced only from here on: earlier failures leave it alone, but a
    // failure to open the table leaves it at this new recordset.
    labels = std::make_shared<ado::Recordset>();
    if (const QString r =
            sfOpenRecordsetBySQL(gLocalConnection, vb::Variant(labels), 1, 0,
                                 QStringLiteral("SELECT T_宛名印刷作業テーブル.* From T_宛名印刷作業テーブル "
                                                "ORDER BY T_宛名印刷作業テーブル.順番;"));
        !r.isEmpty())
        return chainError(r, kName, -2, QStringLiteral("sfOpenRecordsetBySQL の呼び出しでエラー"));
    return QString();
}
