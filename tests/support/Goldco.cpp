/*
 * Fills a new company database with a fixed set of departments, sub-accounts, opening balances and
 * slips. The small builders plain, included and excluded work out the amounts of one side, Line
 * pairs a debit with a credit, and the constructor turns the tables of openings and slips into
 * SQL. The order matters: departments and sub-accounts come first, then balance rows built from
 * them, then the opening amounts that update those rows. Nothing recalculates the figures
 * afterwards, so each amount must be right as written here.
 */
#include "tests/support/Goldco.h"

#include <QStringList>

namespace {

// One side of a line: main account ID, department ID (0 none), sub-account ID (0 none), tax
// category ID, treatment (1 税別入力, 3 税込自動, 0 none), entered, tax-excluded, tax-included and
// tax amounts.
struct Side {
    // Account 0 means there is no side at all, and the constructor then writes no columns for it.
    // That is how a line with only a debit or only a credit is made.
    int account = 0, department = 0, sub = 0, category = 1, treatment = 0;
    int entered = 0, excluded = 0, included = 0, tax = 0;
};
// No tax: the entered, tax-excluded and tax-included amounts are all the same.
Side plain(int account, int department, int amount, int sub = 0) {
    return {account, department, sub, 1, 0, amount, amount, amount, 0};
}
// 10 % entered tax-included: the amount holds the tax.
Side included(int account, int department, int category, int amount) {
    // For 110000 this gives 100000 without tax and 10000 tax. Both divisions drop the remainder,
    // so the two parts add up to the amount only when it is a multiple of 11.
    return {account, department, 0, category, 3, amount, amount * 10 / 11, amount, amount / 11};
}
// 10 % entered tax-excluded: the tax comes on top.
Side excluded(int account, int department, int category, int net) {
    // For 20000 this gives 22000 with tax and 2000 tax. Use multiples of 10, as the divisions drop
    // the remainder.
    return {account, department, 0, category, 1, net, net, net * 11 / 10, net / 10};
}

struct Line {
    Side debit, credit;
    // The counter account is stored only where a slip below sets it; ordinary two-sided lines keep
    // 0.
    int debitCounter = 0, creditCounter = 0;  // -1: several (諸口)
    // 2 is a live line and 1 a deleted one; Slip uses the same values for a whole slip.
    int deleted = 2;
};

// Accounts of the template (主科目ID).
enum : int {
    現金 = 1,
    普通預金 = 4,
    売掛金 = 8,
    商品 = 10,
    買掛金 = 41,
    未払法人税等 = 45,
    資本金 = 55,
    前期繰越利益 = 61,
    売上高 = 67,
    期首商品棚卸高 = 69,
    仕入高 = 70,
    期末商品棚卸高 = 72,
    消耗品費 = 87,
    雑収入 = 106,
    法人税等 = 115
};
// Tax categories (ID): 1 対象外, 3 課税売上対応仕入 (借), 7 課税売上 (貸).
constexpr int k仕入 = 3, k売上 = 7;
// These must match the 副科目ID values the constructor inserts.
constexpr int 甲商事 = 1, 乙商店 = 2;

}  // namespace

Goldco::Goldco() {
    jet::Database& d = db();
    // Everything below is written in one transaction and committed at the very end.
    jet::Transaction tx(d);
    d.execute(
        u"UPDATE T_会社情報 SET 会計期間開始日 = #2024/04/01#, 会計期間終了日 = #2025/03/31#, 部門設定 = 1"_qs);
    d.execute(u"INSERT INTO T_部門 (ID, 順番, グループ, 親の順番, 名) VALUES (1, 1, 0, 0, '本社')"_qs);
    // The group 店舗 has ID 4 but 順番 2. Its members 東店 and 西店 point to it by 順番, so their 親の順番 is 2,
    // not 4.
    d.execute(u"INSERT INTO T_部門 (ID, 順番, グループ, 親の順番, 名) VALUES (4, 2, 1, 0, '店舗')"_qs);
    d.execute(u"INSERT INTO T_部門 (ID, 順番, グループ, 親の順番, 名) VALUES (2, 3, 0, 2, '東店')"_qs);
    d.execute(u"INSERT INTO T_部門 (ID, 順番, グループ, 親の順番, 名) VALUES (3, 4, 0, 2, '西店')"_qs);
    // Account 8 is 売掛金, the one account given sub-accounts here.
    d.execute(u"UPDATE T_主科目 SET 副科目設定 = 1, 副科目表示 = 1 WHERE 主科目ID = 8"_qs);
    d.execute(
        u"INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名) VALUES (1, 8, 1, '01310001', '甲商事')"_qs);
    d.execute(
        u"INSERT INTO T_副科目 (副科目ID, 主科目ID, コード, 主副コード, 副科目名) VALUES (2, 8, 2, '01310002', '乙商店')"_qs);
    // One zero row for each pair of real department and account; the group is left out by グループ =
    // 0. These rows must exist before the opening balances, because an UPDATE that matches no row
    // changes nothing.
    d.execute(
        u"INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, 期末残高, Enabled) SELECT T_部門.ID, "
        "T_主科目.主科目ID, 0, 0, 1 FROM T_部門, T_主科目 WHERE T_部門.グループ = 0"_qs);
    d.execute(
        u"INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID, 期首残高, 期末残高, Enabled) SELECT "
        u"T_部門.ID, "
        "8, T_副科目.副科目ID, 0, 0, 1 FROM T_部門, T_副科目 WHERE T_部門.グループ = 0"_qs);
    // Opening balances: every department balances on its own.
    const struct {
        // Department 1, for example, has 300000 + 1000000 + 200000 on the asset side and 150000 +
        // 1000000 + 350000 on the other, 1500000 each. Keep both sides equal when changing an
        // amount.
        int department, account, amount;
    } openings[] = {{1, 現金, 300000},         {1, 普通預金, 1000000}, {1, 商品, 200000},
                    {1, 買掛金, 150000},       {1, 資本金, 1000000},   {1, 前期繰越利益, 350000},
                    {2, 現金, 100000},         {2, 売掛金, 50000},     {2, 買掛金, 50000},
                    {2, 前期繰越利益, 100000}, {3, 現金, 80000},       {3, 買掛金, 30000},
                    {3, 前期繰越利益, 50000}};
    for (const auto& o : openings) {
        d.execute(QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = %1 WHERE 部門ID = %2 AND 主科目ID = %3")
                      .arg(o.amount)
                      .arg(o.department)
                      .arg(o.account));
        // The account itself carries the sum over departments: 現金 gains 300000, 100000 and 80000,
        // in all 480000.
        d.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = 期首残高 + %1 WHERE 主科目ID = %2")
                      .arg(o.amount)
                      .arg(o.account));
    }
    // The two sub-accounts share out the 50000 of 売掛金 in department 2, 30000 and 20000. The same
    // split goes into T_副科目 below, so the four updates must change together with the opening
    // amount.
    d.execute(u"UPDATE T_副科目残高 SET 期首残高 = 30000 WHERE 部門ID = 2 AND 副科目ID = 1"_qs);
    d.execute(u"UPDATE T_副科目残高 SET 期首残高 = 20000 WHERE 部門ID = 2 AND 副科目ID = 2"_qs);
    d.execute(u"UPDATE T_副科目 SET 期首残高 = 30000 WHERE 副科目ID = 1"_qs);
    d.execute(u"UPDATE T_副科目 SET 期首残高 = 20000 WHERE 副科目ID = 2"_qs);

    // Debits and credits agree within each slip, not within each line: on 2024/08/10 two debits of
    // 33000 and 11000 meet one credit of 44000, whose counter account is -1. The deleted slip of
    // 2024/10/10 keeps a live line, and the live slip of 2024/10/20 has a deleted one, so the two
    // marks can be tested apart.
    const struct Slip {
        const char* date;
        int journalType, deleted;
        std::vector<Line> lines;
    } slips[] = {
        {"2024/04/01", 1, 2, {{plain(期首商品棚卸高, 1, 200000), plain(商品, 1, 200000)}}},
        {"2024/04/10", 2, 2, {{included(仕入高, 1, k仕入, 110000), plain(買掛金, 1, 110000)}}},
        {"2024/05/15", 2, 2, {{plain(売掛金, 2, 220000, 甲商事), included(売上高, 2, k売上, 220000)}}},
        {"2024/06/20", 2, 2, {{plain(現金, 3, 55000), excluded(売上高, 3, k売上, 50000)}}},
        {"2024/07/05", 3, 2, {{excluded(消耗品費, 1, k仕入, 20000), plain(現金, 1, 22000)}}},
        {"2024/07/25", 3, 2, {{plain(普通預金, 1, 220000), plain(売掛金, 2, 220000, 甲商事)}}},
        {"2024/08/10",
         3,
         2,
         {{included(仕入高, 2, k仕入, 33000), Side{}, 現金, 0},
          {included(消耗品費, 2, k仕入, 11000), Side{}, 現金, 0},
          {Side{}, plain(現金, 2, 44000), 0, -1}}},
        {"2024/09/15", 3, 2, {{plain(買掛金, 1, 110000), plain(普通預金, 1, 110000)}}},
        {"2024/09/30", 3, 2, {{plain(現金, 0, 5000), plain(雑収入, 1, 5000)}}},
        {"2024/10/10", 3, 1, {{plain(現金, 1, 999000), plain(売上高, 1, 999000)}}},
        {"2024/10/20",
         3,
         2,
         {{plain(現金, 3, 33000), included(売上高, 3, k売上, 33000)},
          {plain(現金, 3, 77000), plain(売上高, 3, 77000), 0, 0, 1}}},
        {"2024/11/11", 5, 2, {{included(消耗品費, 3, k仕入, 5500), plain(現金, 3, 5500)}}},
        {"2024/12/12", 5, 2, {{plain(売掛金, 2, 110000, 乙商店), included(売上高, 2, k売上, 110000)}}},
        {"2025/01/15", 6, 2, {{excluded(仕入高, 1, k仕入, 50000), plain(買掛金, 1, 55000)}}},
        {"2025/02/20", 6, 2, {{plain(普通預金, 1, 110000), plain(売掛金, 2, 110000, 乙商店)}}},
        {"2025/03/31", 7, 2, {{plain(商品, 1, 250000), plain(期末商品棚卸高, 1, 250000)}}},
        {"2025/03/31", 7, 2, {{plain(法人税等, 1, 30000), plain(未払法人税等, 1, 30000)}}},
        {"2025/03/31", 6, 2, {{plain(現金, 3, 1000), plain(雑収入, 3, 1000)}}},
    };
    // IDs follow the order of the table, starting at 1, so a slip inserted in the middle renumbers
    // all later ones.
    int id = 0;
    for (const Slip& s : slips) {
        ++id;
        const QString date = QString::fromLatin1(s.date);
        d.execute(QStringLiteral("INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 削除) VALUES "
                                 "(%1, 3, %2, #%3#, %4)")
                      .arg(id)
                      .arg(s.journalType)
                      .arg(date)
                      .arg(s.deleted));
        int order = 0;
        for (const Line& l : s.lines) {
            QStringList names = {u"ID"_qs,         u"順番"_qs,       u"日付"_qs, u"月度"_qs,
                                 u"伝票タイプ"_qs, u"仕訳タイプ"_qs, u"削除"_qs};
            // 順番 starts at 1 in each slip. 月度 is cut from the date by position, 2024/04/10 giving
            // 202404, so dates need two-digit months.
            QStringList values = {QString::number(id),
                                  QString::number(++order),
                                  QStringLiteral("#%1#").arg(date),
                                  date.left(4) + date.mid(5, 2),
                                  u"3"_qs,
                                  QString::number(s.journalType),
                                  QString::number(l.deleted)};
            for (const auto& [prefix, side, counter] : {std::tuple{u"借方"_qs, l.debit, l.debitCounter},
                                                        std::tuple{u"貸方"_qs, l.credit, l.creditCounter}}) {
                // Skipping adds neither names nor values, so the two lists stay equally long and
                // the columns of this side are not named in the INSERT.
                if (side.account == 0) continue;
                // The values must stand in the same order as the column names below, as they are
                // paired by index. With the prefix 借方 the last one becomes 借方の相手主科目ID.
                const int v[] = {side.account, side.department, side.sub,      side.category, side.treatment,
                                 side.entered, side.excluded,   side.included, side.tax,      counter};
                const char16_t* columns[] = {u"主科目ID", u"部門ID",        u"副科目ID", u"税区分ID",
                                             u"税処理",   u"入力金額",      u"税抜金額", u"税込金額",
                                             u"税金額",   u"の相手主科目ID"};
                for (int i = 0; i < 10; ++i) {
                    names << prefix + QString::fromUtf16(columns[i]);
                    values << QString::number(v[i]);
                }
            }
            d.execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (%1) VALUES (%2)")
                          .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        }
    }
    tx.commit();
}
