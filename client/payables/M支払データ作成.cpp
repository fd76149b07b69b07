/*
 * Replaces the payments of one expense in two stages. The first checks the earlier payments, asks
 * the operator and collects the expense lines in memory. The second runs inside
 * payables_data::inTransaction: it repeats the check, deletes the old rows and lets Writer insert
 * a header at the first line of each method, then the detail rows, and last the totals. A text
 * left in the result makes the callback return false, so refusals and definition errors abandon
 * the whole change.
 */
#include "client/payables/M支払データ作成.h"

#include <vector>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/CB取引.h"
#include "client/payables/M振込手数料.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace payment_creation {

namespace {

// Positions in a T_支払方法 row (its columns in table order).
enum : int { k手数料部門 = 35, k手数料主科目 = 36, k手数料副科目 = 37 };

const QString kDefinitionError = QStringLiteral("支払定義エラー");

// An expense line that names a payment method.
struct Line {
    int32_t methodID = 0;
    vb::Variant supplierID, code;
    QString name;
    vb::Currency amount;
};

// A payment made in this run: its key, its method's row, and the count and gross total of its lines.
struct Payment {
    // The count and total grow in memory while lines are written and reach the table only through
    // writeTotals.
    int32_t methodID = 0;
    qint64 id = 0;
    vb::Variant method;
    int32_t count = 0;
    vb::Currency total;
};

// A payment made earlier from the expense.
struct Earlier {
    vb::Variant id, order;
    bool locked = false;
};

// The expense's lines with a payment method, in their order; the screen's position is not moved.
std::vector<Line> linesOf(const std::shared_ptr<ado::Recordset>& lines) {
    std::vector<Line> out;
    if (!lines) return out;
    const std::shared_ptr<ado::Recordset> walk = lines->clone();
    // Column positions are looked up once by name, ahead of the loop, instead of for each row.
    const auto field = [&](const char16_t* name) { return walk->fields().indexOf(QString::fromUtf16(name)); };
    const int method = field(u"支払方法ID"), supplier = field(u"取引先ID"), code = field(u"コード"),
              name = field(u"取引先名"), amount = field(u"支払金額");
    for (; !walk->eof(); walk->moveNext()) {
        const int32_t methodID = vb::CLng(dfNullToZero(walk->value(method)));
        // A Null method was turned into 0 above, so lines without a method drop out here and enter
        // neither the payments nor their totals.
        if (methodID <= 0) continue;
        // The supplier ID is passed on as stored, Null included, while a Null code becomes 0,
        // which Writer takes as a line without a fee.
        out.push_back({methodID, walk->value(supplier), dfNullToZero(walk->value(code)),
                       dfNullToStr(walk->value(name)), vb::CCur(dfNullToZero(walk->value(amount)))});
    }
    return out;
}

// Lists the payments already made from the expense, in number order, which is also the order in
// which refusals name them. Only a 変更ロック of exactly 1 counts as locked; Null reads as 0 and does
// not.
std::vector<Earlier> earlierOf(jet::Database& db, int32_t key) {
    std::vector<Earlier> out;
    jet::Query q = db.query(
        QStringLiteral("SELECT 支払ID, 順番, 変更ロック FROM T_支払 WHERE 費用ID = ? ORDER BY 順番, 支払ID"));
    q.bind(1, key);
    while (q.next()) out.push_back({q.value(0), q.value(1), vb::CLng(dfNullToZero(q.value(2))) == 1});
    return out;
}

// Why earlier payments may not be replaced: each one change-locked, or posted (slips of the company
// file carry its posting tag), named by its number.
QStringList refusalsOf(const std::vector<Earlier>& earlier) {
    QStringList refused;
    if (earlier.empty()) return refused;
    // The company file is opened only when there is an earlier payment to look up.
    jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
    jet::Query posted =
        company.query(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票 WHERE 定時仕訳IDTuki = ?"));
    for (const Earlier& payment : earlier) {
        const QString name = QStringLiteral("支払 順番") + dfNullToStr(payment.order) + QStringLiteral(": ");
        if (payment.locked) refused << name + QStringLiteral("変更ロックされています");
        // One prepared query serves all the payments, so it is reset before the next tag is bound.
        posted.reset();
        // Payment 12 is looked up as "支払登録-12". The whole tag is compared, so payment 1 does not
        // match it. A payment that is both locked and posted is listed twice, once for each
        // reason.
        posted.bind(1, QStringLiteral("支払登録-") + dfNullToStr(payment.id));
        if (posted.next() && vb::CLng(dfNullToZero(posted.value(0))) > 0)
            refused << name + QStringLiteral("仕訳伝票が作成されています");
    }
    return refused;
}

QString refusalText(const QStringList& refused) {
    return QStringLiteral("作成済みの支払データを上書きできません\n") + refused.join(u'\n');
}

// Removes the expense's earlier payments with their lines.
void removeEarlier(jet::Database& db, int32_t key) {
    // The detail rows have to go first: they are found through the headers' 費用ID, and once the
    // headers were deleted the subquery would return nothing and leave the details behind.
    jet::Query lines = db.query(QStringLiteral(
        "DELETE FROM T_支払明細 WHERE 支払ID IN (SELECT 支払ID FROM T_支払 WHERE 費用ID = ?)"));
    lines.bind(1, key);
    lines.next();
    jet::Query headers = db.query(QStringLiteral("DELETE FROM T_支払 WHERE 費用ID = ?"));
    headers.bind(1, key);
    headers.next();
}

int32_t nextNumber(jet::Database& db) {
    jet::Query q = db.query(QStringLiteral("SELECT Max(順番) FROM T_支払"));
    // Max over an empty table returns one row holding Null, which becomes 0 and gives number 1; a
    // highest number of 7 gives 8.
    return q.next() ? vb::CLng(dfNullToZero(q.value(0))) + 1 : 1;
}

// Writes the payments and their lines; "支払定義エラー" when a line's method is not listed.
class Writer {
public:
    // Reads the next payment number on construction, so a Writer has to be built after
    // removeEarlier, within the same transaction. Numbers freed at the top are then used again: if
    // 7 and 8 were deleted and 6 remains, the new payments start at 7.
    Writer(jet::Database& db, const Expense& expense, int32_t key, const vb::Variant& date)
        : db_(db),
          expense_(expense),
          key_(key),
          date_(date),
          next_(nextNumber(db)),
          line_(db.query(
              QStringLiteral("INSERT INTO T_支払明細 (順番, 支払ID, 取引先ID, コード, 取引先名, "
                             "支払金額, 備考, 手数料, 差引金額) VALUES (?, ?, ?, ?, ?, ?, '', ?, ?)"))) {
        suppliers_.position = payables_fee::k順番;
    }

    QString write(const std::vector<Line>& lines) {
        int32_t number = 1;
        for (const Line& line : lines) {
            // The pointer leads into payments_ and holds only until the next call of paymentOf,
            // whose push_back may move the elements.
            Payment* payment = paymentOf(line.methodID);
            // Rows may already have been inserted by now; the returned text makes the caller
            // abandon them together with the deletions.
            if (!payment) return kDefinitionError;
            const vb::Currency fee =
                vb::CLng(line.code) > 0
                    ? payables_fee::fee(payment->method, suppliers_.find(expense_.suppliers, line.code),
                                        line.amount)
                    : vb::Currency();
            // The order must match the placeholders of line_, where 備考 is a literal and takes no
            // value. An amount of 10000 with a fee of 440 stores a net of 9560.
            const vb::Variant values[] = {
                number++, vb::Variant(payment->id), line.supplierID, line.code, line.name, line.amount,
                fee,      line.amount - fee};
            line_.reset();
            for (int i = 0; i < 8; ++i) line_.bind(i + 1, values[i]);
            line_.next();
            ++payment->count;
            payment->total += line.amount;
        }
        // Counts and sums are complete only after the last line, because lines of different
        // methods may alternate.
        writeTotals();
        return {};
    }

private:
    // The payment of the method, made at its first line; null when the method is not listed.
    Payment* paymentOf(int32_t methodID) {
        for (Payment& p : payments_)
            if (p.methodID == methodID) return &p;
        const vb::Variant method = methods_.find(expense_.methods, methodID);
        if (method.isEmpty()) return nullptr;
        jet::Query insert = db_.query(
            QStringLiteral("INSERT INTO T_支払 (順番, 日付, 支払方法ID, 費用ID, 手数料部門, 手数料主科目, "
                           "手数料副科目) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // The number is taken only once the method is known to be listed, and next_ then counts up
        // in memory without asking the table again.
        const vb::Variant values[] = {next_++,
                                      date_,
                                      methodID,
                                      key_,
                                      dfNullToZero(method(k手数料部門)),
                                      dfNullToZero(method(k手数料主科目)),
                                      dfNullToZero(method(k手数料副科目))};
        for (int i = 0; i < 7; ++i) insert.bind(i + 1, values[i]);
        insert.next();
        // The row ID must be read right after the insert, before a detail row is inserted; the
        // detail rows carry it as their 支払ID.
        payments_.push_back({methodID, db_.lastInsertRowId(), method, 0, vb::Currency()});
        return &payments_.back();
    }

    void writeTotals() {
        jet::Query update =
            db_.query(QStringLiteral("UPDATE T_支払 SET 件数 = ?, 合計金額 = ? WHERE 支払ID = ?"));
        for (const Payment& p : payments_) {
            update.reset();
            update.bind(1, p.count);
            update.bind(2, p.total);
            update.bind(3, vb::Variant(p.id));
            update.next();
        }
    }

    jet::Database& db_;
    // Held by reference, like the database, so both must outlive the Writer.
    const Expense& expense_;
    int32_t key_;
    vb::Variant date_;
    int32_t next_;
    jet::Query line_;
    std::vector<Payment> payments_;  // few: one per method
    CB取引::RowIndex methods_;       // by ID
    CB取引::RowIndex suppliers_;     // by 順番
};

}  // namespace

QString sf支払データ作成(const Expense& expense, I支払データ確認& ask) {
    return vb::trap(QStringLiteral("sf支払データ作成 "), [&]() -> QString {
        const int32_t key = vb::CLng(dfNullToZero(expense.id));
        if (key <= 0) return {};
        {
            // The braces end this database object before the date is asked for and before
            // inTransaction supplies its own.
            jet::Database db = jet::Database::open(g取引先MDBPath, gDBPassword);
            const std::vector<Earlier> earlier = earlierOf(db, key);
            // Refusals come before the questions, so the operator is not asked to confirm an
            // overwrite that cannot happen.
            if (const QStringList refused = refusalsOf(earlier); !refused.isEmpty())
                return refusalText(refused);
            if (!earlier.empty()) {
                if (!ask.yesNo(QStringLiteral("すでに支払データが作成されています。続けますか?"))) return {};
                if (!ask.yesNo(QStringLiteral("支払データは上書きされます。"))) return {};
            }
        }
        const QString answer = ask.inputBox(QStringLiteral("支払日は ?"), expense.date);
        // A cancelled box gives the empty text, which is no date, so it ends here without a
        // message and before anything is changed.
        if (!vb::IsDate(vb::Variant(answer))) return {};
        const vb::Variant date = vb::CDate(vb::Variant(answer));
        const std::vector<Line> lines = linesOf(expense.lines);
        QString result;
        payables_data::inTransaction([&](jet::Database& db) {
            // Another operator may have locked or posted a payment while the questions were open.
            if (const QStringList refused = refusalsOf(earlierOf(db, key)); !refused.isEmpty()) {
                result = refusalText(refused);
                return false;
            }
            // Must follow the repeated check and precede the Writer, which would otherwise number
            // past the old payments and leave its own rows to be deleted under the same 費用ID.
            removeEarlier(db, key);
            result = Writer(db, expense, key, date).write(lines);
            return result.isEmpty();
        });
        return result;
    });
}

}  // namespace payment_creation
