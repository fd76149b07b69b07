/*
 * Lists the stored templates of a kind, copies the lines of a chosen one into the record being
 * entered, and reads a covering-letter text. The copy first removes lines without a supplier, then
 * appends the template's lines, then walks the record's lines again to sum them. Appending and
 * walking use clones of the line set, which share its rows but move a cursor of their own. One
 * helper sets fee and net amount for both the append and the recount, so copied and recalculated
 * lines follow the same rule.
 */
#include "client/payables/M事前登録.h"

#include "client/payables/M振込手数料.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace templates {

namespace {

bool isGiven(const vb::Variant& v) { return !v.isNull() && !v.isEmpty(); }
// Null and Empty count as 0, and Val reads only leading digits: "12a" gives 12 and "abc" gives 0.
// Comparisons with 0 below therefore also catch missing and unreadable numbers.
double numberOf(const vb::Variant& v) { return isGiven(v) ? vb::Val(dfNullToStr(v)) : 0; }
// Stricter than numberOf: CCur raises an error on text that is no number, which ends the copy
// through the trap of the calling function.
vb::Currency money(const vb::Variant& v) { return isGiven(v) ? vb::CCur(v) : vb::Currency(); }

// Lines without a supplier (the blank line a new record starts with) leave the record.
void dropLinesWithoutSupplier(const std::shared_ptr<ado::Recordset>& lines) {
    // moveFirst is an error on an empty set, so the count is tested first.
    if (!lines || lines->recordCount() == 0) return;
    const std::shared_ptr<ado::Recordset> walk = lines->clone();
    walk->moveFirst();
    while (!walk->eof()) {
        if (numberOf(walk->value(QStringLiteral("取引先ID"))) <= 0) {
            walk->deleteRecord();
            // With the last row gone there is no row left to move on from.
            if (walk->recordCount() == 0) return;
        }
        // After a delete the cursor still stands on the deleted row, so this one step reaches the
        // next row and skips none.
        walk->moveNext();
    }
}

// A payment line's fee as the record's method gives it for a typed line (0 without a method), and
// its net amount; a line without an amount above 0 has neither.
void setFeeAndNet(const Target& t, ado::Recordset& line) {
    // With 10000 paid and a fee of 440 the line gets 手数料 440 and 差引金額 9560; with 0 or less paid
    // both become 0. The caller has to call update() to store them.
    const vb::Currency paid = money(line.value(QStringLiteral("支払金額")));
    const vb::Currency fee =
        paid > vb::Currency()
            ? sf振込手数料計算(t.methods, t.suppliers, dfNullToZero(line.value(QStringLiteral("コード"))),
                               paid, t.methodID)
            : vb::Currency();
    line.setValue(QStringLiteral("手数料"), fee);
    line.setValue(QStringLiteral("差引金額"), paid > vb::Currency() ? paid - fee : vb::Currency());
}

// The template's lines after the record's, numbered from 1; a payment's lines with their fees.
void appendLines(const Target& t, int32_t number) {
    const bool payment = t.kind == u"支払";
    const QString table = payment ? QStringLiteral("登録支払") : QStringLiteral("登録費用");
    const QString sql = QStringLiteral(
                            "SELECT T_%1明細.* FROM T_%1明細 INNER JOIN T_%1 ON T_%1明細.%1ID = T_%1.%1ID "
                            "WHERE (((T_%1.順番)=%2)) ORDER BY T_%1明細.順番;")
                            .arg(table)
                            .arg(number);
    const QString link = payment ? QStringLiteral("支払ID") : QStringLiteral("費用ID");
    // A Null or Empty record key becomes 0 in the link column.
    const vb::Variant key = int32_t(numberOf(t.recordKey));
    int32_t counter = 0;
    const std::shared_ptr<ado::Recordset> add = t.lines->clone();
    payables_data::eachRow(sql, [&](const ado::Recordset& row) {
        // Dropping waits for the first template row, so a template without lines leaves the
        // record's lines as they were.
        if (counter == 0) dropLinesWithoutSupplier(t.lines);
        add->addNew();
        add->setValue(QStringLiteral("順番"), ++counter);
        add->setValue(link, key);
        add->setValue(QStringLiteral("取引先ID"), dfNullToZero(row.value(QStringLiteral("取引先ID"))));
        add->setValue(QStringLiteral("支払金額"), money(row.value(QStringLiteral("支払金額"))));
        for (const char16_t* text : {u"コード", u"取引先名", u"備考"})
            add->setValue(QString::fromUtf16(text), dfNullToStr(row.value(QString::fromUtf16(text))));
        // setFeeAndNet reads コード and 支払金額 back from the row being added, so both must be set
        // before this point.
        if (payment) {
            // A template keeps no fees: the method of the record gives them.
            setFeeAndNet(t, *add);
        } else {
            add->setValue(QStringLiteral("支払方法ID"),
                          dfNullToZero(row.value(QStringLiteral("支払方法ID"))));
            add->setValue(QStringLiteral("支払方法名称"),
                          dfNullToStr(row.value(QStringLiteral("支払方法名称"))));
        }
        add->update();
    });
}

// Sums the lines; with `fees`, every line's fee and net amount are worked out again.
Totals recount(const Target& t, bool fees) {
    Totals totals;
    // Set before the empty check, so a record without lines gives a count and total of 0 instead
    // of empty boxes.
    totals.set = true;
    if (t.lines->recordCount() == 0) return totals;
    const std::shared_ptr<ado::Recordset> walk = t.lines->clone();
    for (walk->moveFirst(); !walk->eof(); walk->moveNext()) {
        const vb::Currency paid = money(walk->value(QStringLiteral("支払金額")));
        // The total sums the gross 支払金額, not the net amount, and a line with amount 0 still
        // counts.
        totals.total += paid;
        ++totals.count;
        if (!fees) continue;
        setFeeAndNet(t, *walk);
        walk->update();
    }
    return totals;
}

}  // namespace

QString sfGet登録データ(const QString& kind, vb::CollectionPtr& list) {
    const QString name = QStringLiteral("sfGet登録データ ");
    return vb::trap(name, [&]() -> QString {
        const QString table = kind == u"費用" ? QStringLiteral("T_登録費用") : QStringLiteral("T_登録支払");
        auto rows = std::make_shared<vb::Collection>();
        payables_data::eachRow(
            QStringLiteral("SELECT %1.順番, %1.メモ From %1 Where (((%1.順番) > 0)) ORDER BY %1.順番;")
                .arg(table),
            [&](const ado::Recordset& row) {
                vb::Array item({{0, 1}});
                item(0) = row.value(0);
                item(1) = row.value(1);
                rows->add(vb::Variant(item));
            });
        // `list` is assigned only when rows were found; otherwise the caller's list stays
        // unchanged.
        if (rows->count() == 0) return QStringLiteral("登録データがありません");
        list = rows;
        return QString();
    });
}

QString sf登録データ利用2(const Target& t, int32_t number, Totals& totals, QString& notice) {
    const bool payment = t.kind == u"支払";
    const QString name =
        payment ? QStringLiteral("sf登録データ利用2 ") : QStringLiteral("sf費用登録データ利用2 ");
    return vb::trap(name, [&]() -> QString {
        // Returns the empty text, as success does, and leaves `totals` and `notice` untouched.
        if (numberOf(t.recordNumber) <= 0 || number <= 0 || !t.lines) return {};
        // The lines go in before the payment method is checked, so they stay in the record even
        // when a check below ends the call.
        appendLines(t, number);
        if (!payment) {
            totals = recount(t, false);
            return {};
        }
        if (!t.methods || t.methods->count() == 0) {
            notice = QStringLiteral("支払方法の登録がない");
            totals = Totals{};
            return {};
        }
        if (!isGiven(t.methodID)) return QStringLiteral("支払方法が選択されていません");
        // Stays false when the chosen ID matches no row. With 支払区分 3 the recount also rewrites the
        // fees of the lines kept from before; with another value those keep their fees and only
        // the sums are made.
        bool transfer = false;
        for (const vb::Variant& method : *t.methods)
            if (numberOf(method(payables_fee::kMethodID)) == numberOf(t.methodID))
                transfer = numberOf(method(payables_fee::k支払区分)) == 3;
        totals = recount(t, transfer);
        return {};
    });
}

QString sfGet拝送文面(int32_t number) {
    return vb::trapValue(QString(), [&] {
        QString text;
        payables_data::eachRow(
            QStringLiteral("SELECT T_拝送文面.* From T_拝送文面 WHERE (((T_拝送文面.順番)=%1));").arg(number),
            [&](const ado::Recordset& row) {
                // The first non-empty text wins when several rows carry the number.
                if (text.isEmpty()) text = dfNullToStr(row.value(QStringLiteral("拝送文面")));
            });
        return text;
    });
}

}  // namespace templates
