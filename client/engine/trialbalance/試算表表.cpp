/*
 * Moves a trial-balance work table between the database and memory, and computes a row's closing
 * balance. load() replaces the rows in memory, callers change them there, and save() replaces the
 * whole table with them. Null survives the round trip for optional numbers, texts and the amounts
 * of separator rows, while other fields get a default. A separate loader reads the account
 * classifications into a map.
 */
#include "client/engine/trialbalance/試算表表.h"

#include <QStringList>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Variant.h"

namespace {

// The order is a contract: load() reads these columns by index 0 to 20 and save() lists its values
// in the same sequence, so a change here has to be made in both.
const QStringList kColumns = {
    QStringLiteral("Type"),           QStringLiteral("部門の順番"),   QStringLiteral("部門名"),
    QStringLiteral("主科目ID"),       QStringLiteral("主科目の順番"), QStringLiteral("主科目名"),
    QStringLiteral("副科目のコード"), QStringLiteral("主副コード"),   QStringLiteral("副科目名"),
    QStringLiteral("小科目分類"),     QStringLiteral("科目分類"),     QStringLiteral("部番号"),
    QStringLiteral("集計No"),         QStringLiteral("貸借区分"),     QStringLiteral("前月残高"),
    QStringLiteral("借方"),           QStringLiteral("貸方"),         QStringLiteral("当月残高"),
    QStringLiteral("残高"),           QStringLiteral("副科目集計"),   QStringLiteral("副科目表示")};

std::optional<int32_t> number(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return vb::CLng(v);
}
QString text(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }
double amount(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? 0.0 : vb::CDbl(v); }

vb::Variant value(const std::optional<int32_t>& n) { return n ? vb::Variant(*n) : vb::Variant::null(); }
// Tests isNull() rather than isEmpty(), so that an empty string is stored as a string and not as
// Null.
vb::Variant value(const QString& s) { return s.isNull() ? vb::Variant::null() : vb::Variant(s); }

}  // namespace

// 集計No 0 is always debit side and 1 always credit side; only above 1 does 貸借区分 decide. With 前月残高
// 1000, 借方 300 and 貸方 100, the debit side closes at 1200 and the credit side at 800. 当月残高 is not
// touched.
void 試算表行::close残高() {
    if (空白 || !集計No) return;
    const bool debitSide = *集計No == 0 || (*集計No > 1 && (貸借区分 == u"借+" || 貸借区分 == u"貸-"));
    const bool creditSide = *集計No == 1 || (*集計No > 1 && (貸借区分 == u"借-" || 貸借区分 == u"貸+"));
    if (debitSide) 残高 = 前月残高 + 借方 - 貸方;
    if (creditSide) 残高 = 前月残高 + 貸方 - 借方;
}

// Sorting by rowid brings the rows back in the order they were inserted, which matters because
// find() returns the first match.
void 試算表表::load(jet::Database& db, const QString& table) {
    rows.clear();
    jet::Query q = db.queryNative(QStringLiteral("SELECT %1 FROM [%2] ORDER BY rowid;")
                                      .arg(kColumns.join(QStringLiteral(", ")), table));
    while (q.next()) {
        試算表行 r;
        r.Type = int16_t(vb::CLng(q.value(0)));
        r.部門の順番 = number(q.value(1));
        r.部門名 = text(q.value(2));
        // Null becomes 0 in both key numbers here, and save() writes that 0 back.
        r.主科目ID = number(q.value(3)).value_or(0);
        r.主科目の順番 = number(q.value(4)).value_or(0);
        r.主科目名 = text(q.value(5));
        r.副科目のコード = number(q.value(6));
        r.主副コード = text(q.value(7));
        r.副科目名 = text(q.value(8));
        r.小科目分類 = number(q.value(9));
        r.科目分類 = number(q.value(10));
        r.部番号 = number(q.value(11));
        r.集計No = number(q.value(12));
        r.貸借区分 = text(q.value(13));
        // A Null 残高 alone marks a separator row. Its amounts read as 0 in memory, and the flag is
        // what makes save() write all five as Null again.
        r.空白 = q.value(18).isNull();
        r.前月残高 = amount(q.value(14));
        r.借方 = amount(q.value(15));
        r.貸方 = amount(q.value(16));
        r.当月残高 = amount(q.value(17));
        r.残高 = amount(q.value(18));
        r.副科目集計 = int16_t(number(q.value(19)).value_or(2));
        r.副科目表示 = int16_t(number(q.value(20)).value_or(2));
        rows.push_back(std::move(r));
    }
}

// The delete and all inserts are committed together, after the last row. Rows added to the table
// by others since load() are lost, as the table is emptied first.
void 試算表表::save(jet::Database& db, const QString& table) const {
    jet::Transaction tx(db);
    db.executeNative(QStringLiteral("DELETE FROM [%1];").arg(table));
    QStringList marks;
    for (qsizetype i = 0; i < kColumns.size(); ++i) marks << QStringLiteral("?");
    jet::Query insert = db.queryNative(
        QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);")
            .arg(table, kColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const 試算表行& r : rows) {
        // One prepared statement serves every row, so it is reset before new values are bound.
        insert.reset();
        const auto money = [&](double v) { return r.空白 ? vb::Variant::null() : vb::Variant(v); };
        const vb::Variant values[] = {vb::Variant(int32_t(r.Type)),
                                      value(r.部門の順番),
                                      value(r.部門名),
                                      vb::Variant(r.主科目ID),
                                      vb::Variant(r.主科目の順番),
                                      value(r.主科目名),
                                      value(r.副科目のコード),
                                      value(r.主副コード),
                                      value(r.副科目名),
                                      value(r.小科目分類),
                                      value(r.科目分類),
                                      value(r.部番号),
                                      value(r.集計No),
                                      value(r.貸借区分),
                                      money(r.前月残高),
                                      money(r.借方),
                                      money(r.貸方),
                                      money(r.当月残高),
                                      money(r.残高),
                                      vb::Variant(int32_t(r.副科目集計)),
                                      vb::Variant(int32_t(r.副科目表示))};
        for (int i = 0; i < int(std::size(values)); ++i) insert.bind(i + 1, values[i]);
        insert.next();
    }
    tx.commit();
}

// Without a department, rows of any department match; with one, a row whose 部門の順番 is Null does
// not. The pointer refers into rows and is invalid once rows is reloaded or grows.
試算表行* 試算表表::find(int32_t order, std::optional<int32_t> department, bool typeTwo) {
    for (試算表行& r : rows)
        if (r.主科目の順番 == order && (!typeTwo || r.Type == 2) &&
            (!department || r.部門の順番 == department))
            return &r;
    return nullptr;
}

科目分類表 load科目分類(jet::Database& db) {
    科目分類表 table;
    jet::Query q = db.queryNative(QStringLiteral(
        "SELECT 小科目分類, 科目分類, 部番号, 集計No, 部, 貸借, 小科目分類名, 科目分類名, 集計項目 "
        "FROM T_科目分類 ORDER BY 小科目分類;"));
    while (q.next()) {
        科目分類行 c;
        c.小科目分類 = number(q.value(0)).value_or(0);
        c.科目分類 = number(q.value(1)).value_or(0);
        c.部番号 = number(q.value(2)).value_or(0);
        c.集計No = number(q.value(3)).value_or(0);
        c.部 = text(q.value(4));
        c.貸借 = text(q.value(5));
        c.小科目分類名 = text(q.value(6));
        c.科目分類名 = text(q.value(7));
        c.集計項目 = text(q.value(8));
        // Null classifications are filed under 0, and if a 小科目分類 occurs twice the row read last
        // wins.
        table[c.小科目分類] = c;
    }
    return table;
}
