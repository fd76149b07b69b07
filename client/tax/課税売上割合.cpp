/*
 * Works out the taxable sales ratio from the category sums, words it as a text and stores its
 * lines. computeSalesRatio sorts the rows into four kinds by 属性 and 課税区分, adds each kind to its
 * own slots of 各売上 and divides at the end; rows that fit no kind are passed over. salesRatioText
 * reads the slots and the ratio left there, so it belongs after a successful computation.
 * writeSalesRatioTable needs the lines alone and keeps their order.
 */
#include "client/tax/課税売上割合.h"

#include <cmath>

#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

const QString kName = QStringLiteral("sfGet各売上 ");

課税売上割合行 lineOf(const 消費税集計行& r, const QString& kind) {
    課税売上割合行 line;
    line.何売上 = kind, line.コード = r.コード, line.税区分名 = r.税区分名, line.税率 = r.税率;
    // Debit amounts reduce the sale: 100,000 on the credit side and 20,000 on the debit side give
    // 80,000.
    line.売上金額 = r.貸方税抜 - r.借方税抜;
    line.対価の額 = line.売上金額;
    return line;
}

// An exempt or non-taxable sale carries no tax: its whole amount is the consideration, also where a
// line stores a tax (older or imported data).
課税売上割合行 untaxedLineOf(const 消費税集計行& r, const QString& kind) {
    課税売上割合行 line = lineOf(r, kind);
    line.売上金額 = line.対価の額 = r.貸方税抜 + r.貸方税 - r.借方税抜 - r.借方税;
    return line;
}

// A sum of whole yen as a currency value, which holds amounts beyond the range of Long.
vb::Variant money(int64_t yen) { return vb::Variant(vb::Currency::fromWhole(yen)); }

QString amount(int64_t v) { return vb::Format(money(v), QStringLiteral("#,###,###,##0")); }

// A double in plain decimal notation, at most 15 significant digits, no trailing zeros.
QString plain(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString computeSalesRatio(課税売上割合& out, const std::vector<消費税集計行>& rows) {
    out = {};
    // One pass per kind of sales, so that the lines of a kind stand together in the statement.
    for (const 消費税集計行& r : rows) {
        if (r.属性 != 2 || r.課税区分 != 2) continue;
        課税売上割合行 line = lineOf(r, QStringLiteral("課税売上"));
        line.消費税額 = r.貸方税 - r.借方税;
        // Taken back out of the tax-included sum, so it can differ from 売上金額: net 1,005 with tax
        // 100 at 10 % gives Int(100 × 1,105 / 110) = 1,004.
        line.対価の額 = netOfIncluded(line.売上金額 + *line.消費税額, r.税率);
        out.各売上[0] += line.売上金額, out.各売上[1] += *line.消費税額, out.各売上[2] += line.対価の額;
        out.lines.push_back(line);
    }
    for (const 消費税集計行& r : rows) {
        if (r.属性 != 3 || r.課税区分 != 0) continue;
        課税売上割合行 line = untaxedLineOf(r, QStringLiteral("免税売上"));
        line.消費税額 = r.貸方税 - r.借方税;
        // Slots 3 and 5 take the same amount, since an export's whole amount is its consideration;
        // slot 4 stays 0.
        out.各売上[3] += line.売上金額, out.各売上[5] += line.売上金額;
        out.lines.push_back(line);
    }
    for (const 消費税集計行& r : rows) {
        if (r.属性 != 2 || r.課税区分 != 0) continue;
        課税売上割合行 line = untaxedLineOf(r, QStringLiteral("非課税売上"));
        out.各売上[6] += line.売上金額, out.各売上[8] += line.売上金額;
        out.lines.push_back(line);
    }
    for (const 消費税集計行& r : rows) {
        if (r.属性 != 1 || r.課税区分 != 0) continue;
        課税売上割合行 line = untaxedLineOf(r, QStringLiteral("非課税売上"));
        // 区分税率 serves here as the percentage of the sale that counts: 1,000,000 at 5 adds 50,000
        // to slot 7, while the line's 売上金額 and 対価の額 keep the full amount. floor goes down for
        // negative amounts too, so -101 at 5 gives -6.
        line.消費税額 =
            static_cast<int64_t>(std::floor(static_cast<double>(line.売上金額) * r.区分税率 / 100));
        out.各売上[7] += *line.消費税額;
        out.lines.push_back(line);
    }
    const int64_t numerator = out.各売上[2] + out.各売上[5];
    const int64_t denominator = numerator + out.各売上[6] + out.各売上[7];
    // Also reached when sales and returns cancel out. The lines and sums are filled by then, and
    // ratio is still 0.
    if (denominator == 0) return QStringLiteral("課税売上割合を計算できません。期間内に売上がありません");
    out.ratio = static_cast<double>(numerator) / static_cast<double>(denominator);
    return {};
}

QString salesRatioText(const 課税売上割合& s) {
    const QString a = amount(s.各売上[2]), b = amount(s.各売上[5]), c = amount(s.各売上[6]),
                  d = amount(s.各売上[7]);
    // Cut, not rounded: 1,000,000 / 1,050,000 = 0.95238… becomes 9523 and then 0.9523, shown as
    // 95.23 %.
    const double r = std::floor(s.ratio * 10000) / 10000;
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("課税売上割合") + br + br + QStringLiteral("( %1 + %2 )").arg(a, b) + br +
           QStringLiteral(" --------------------------------- ") + br +
           QStringLiteral("( %1 + %2 + %3 + %4 )").arg(a, b, c, d) + br + br +
           QStringLiteral("     = %1   = %2 %").arg(plain(r), plain(r * 100));
}

QString writeSalesRatioTable(jet::Database& local, const std::vector<課税売上割合行>& lines) {
    return vb::trap(kName, [&]() -> QString {
        jet::Transaction tx(local);
        local.executeNative(QStringLiteral("DELETE FROM T_課税売上割合計算"));
        int16_t order = 0;
        for (const 課税売上割合行& l : lines) {
            jet::Query q =
                local.queryNative(QStringLiteral("INSERT INTO T_課税売上割合計算 (何売上, コード, 税区分名, "
                                                 "税率, 売上金額, 消費税額, 対価の額, 順番) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            q.bind(1, vb::Variant(l.何売上));
            q.bind(2, vb::Variant(l.コード));
            q.bind(3, vb::Variant(l.税区分名));
            q.bind(4, vb::Variant(l.税率.rate));
            q.bind(5, money(l.売上金額));
            q.bind(6, l.消費税額 ? money(*l.消費税額) : vb::Variant::null());
            q.bind(7, money(l.対価の額));
            // Incremented before use, so 順番 starts at 1.
            q.bind(8, vb::Variant(++order));
            q.next();
        }
        tx.commit();
        return QString();
    });
}
