#include <QStringList>
#include <map>
#include <set>
#include <utility>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/counter/C相手科目集計作成.h"
#include "client/engine/counter/C相手科目集計行.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/ReadSteps.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

using Group = std::pair<int32_t, int32_t>;  // slip ID, グループ順番

// A group in which a 諸口 line of the side meets the run's conditions, with the 諸口 line's department
// in department mode; resolved once its amounts have moved.
struct Entry {
    Group group;
    std::optional<int32_t> 部門の順番;
    QString 部門名;
    bool resolved = false;
};

// One side of a pass: S is the side whose 諸口 lines are attributed, O the other side.
struct Pass {
    QString S, O;
};

// The FROM of the lines whose S side is on a chosen account and has no counter account.
QString fromS(const Pass& p, bool departments) {
    QString from =
        QStringLiteral(
            "(T_仕訳伝票明細 INNER JOIN T_主科目 ON T_仕訳伝票明細.%1主科目ID = T_主科目.主科目ID) "
            "LEFT JOIN T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.%1の相手主科目ID = "
            "T_主科目_1.主科目ID")
            .arg(p.S);
    if (departments)
        from = QStringLiteral("(%1) INNER JOIN T_部門 ON T_仕訳伝票明細.%2部門ID = T_部門.ID").arg(from, p.S);
    return QStringLiteral("FROM T_仕訳伝票 RIGHT JOIN (%1) ON T_仕訳伝票.ID = T_仕訳伝票明細.ID ").arg(from);
}

// The 諸口 lines of the side that meet the run's conditions, of the share's slips when one is given.
QString entryWhere(const QString& where, const QString& share) {
    return QStringLiteral(
               "WHERE T_主科目_1.主科目名 Is Null AND (%1) AND T_仕訳伝票明細.削除=2 AND T_仕訳伝票.削除=2 "
               "%2")
        .arg(where, share.isEmpty() ? QString() : QStringLiteral("AND %1 ").arg(share));
}

// The groups of the 諸口 lines (with their departments in department mode).
QString entryStatement(const Pass& p, const QString& where, bool departments, const QString& share) {
    return QStringLiteral("SELECT DISTINCT T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番%1 ")
               .arg(departments ? QStringLiteral(", T_部門.順番, T_部門.名") : QString()) +
           fromS(p, departments) + entryWhere(where, share) +
           QStringLiteral("ORDER BY T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番;");
}

// The entry groups as a derived table Q.
QString groupsTable(const Pass& p, const QString& where, bool departments, const QString& share) {
    return QStringLiteral("(SELECT DISTINCT T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番 ") +
           fromS(p, departments) + entryWhere(where, share) + QStringLiteral(") AS Q");
}

const QString kOnQ =
    QStringLiteral("ON (T_仕訳伝票明細.ID = Q.ID) AND (T_仕訳伝票明細.グループ順番 = Q.グループ順番) ");

// Per entry group, the number of its live lines with an S side and their S amounts.
QString countStatement(const Pass& p, const QString& where, bool departments, const QString& share) {
    return QStringLiteral(
               "SELECT T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番, Count(*) AS 行数, "
               "Sum(T_仕訳伝票明細.%1税込金額) AS 税込, Sum(T_仕訳伝票明細.%1税抜金額) AS 税抜 "
               "FROM T_仕訳伝票明細 INNER JOIN ")
               .arg(p.S) +
           groupsTable(p, where, departments, share) + QStringLiteral(" ") + kOnQ +
           QStringLiteral(
               "WHERE T_仕訳伝票明細.%1主科目ID<>0 AND T_仕訳伝票明細.削除=2 "
               "GROUP BY T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番;")
               .arg(p.S);
}

// Per entry group, the live O amounts per account of the O side.
QString sumsStatement(const Pass& p, const QString& where, bool departments, const QString& share) {
    return QStringLiteral(
               "SELECT T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番, T_主科目.主科目の順番, "
               "T_主科目.主科目名, Sum(T_仕訳伝票明細.%1税込金額) AS 税込, Sum(T_仕訳伝票明細.%1税抜金額) AS "
               "税抜 "
               "FROM (T_仕訳伝票明細 INNER JOIN T_主科目 ON T_仕訳伝票明細.%1主科目ID = T_主科目.主科目ID) "
               "INNER JOIN ")
               .arg(p.O) +
           groupsTable(p, where, departments, share) + QStringLiteral(" ") + kOnQ +
           QStringLiteral(
               "WHERE T_仕訳伝票明細.削除=2 GROUP BY T_仕訳伝票明細.ID, T_仕訳伝票明細.グループ順番, "
               "T_主科目.主科目の順番, T_主科目.主科目名 ORDER BY T_主科目.主科目の順番;");
}

struct Sum {
    int32_t 主科目の順番;
    QString 主科目名;
    vb::Currency 税込, 税抜;
};

// The live S lines of an entry group: how many, and their amounts.
struct SLines {
    int32_t count = 0;
    vb::Currency 税込, 税抜;
};

// amount × part / whole in whole yen, half away from zero; whole is not 0.
vb::Currency shareOf(vb::Currency amount, vb::Currency part, vb::Currency whole) {
    using Wide = __int128;
    Wide n = Wide(amount.raw()) * part.raw();
    Wide d = Wide(whole.raw()) * vb::Currency::kScale;
    if (d < 0) n = -n, d = -d;
    return vb::Currency::fromWhole(int64_t((n >= 0 ? n + d / 2 : n - d / 2) / d));
}

// The S line's own amounts shared among the O accounts of its group in proportion to their
// tax-included amounts; the last account takes what the rounding leaves, so the shares add up to the
// line's amounts exactly. Empty when the O amounts add up to 0 (no proportion to go by).
std::vector<Sum> shares(const std::vector<Sum>& counters, const SLines& line) {
    vb::Currency whole;
    for (const Sum& c : counters) whole += c.税込;
    if (whole == vb::Currency()) return {};
    std::vector<Sum> out;
    vb::Currency taxedLeft = line.税込, untaxedLeft = line.税抜;
    for (size_t i = 0; i < counters.size(); ++i) {
        Sum share = counters[i];
        const bool last = i + 1 == counters.size();
        share.税込 = last ? taxedLeft : shareOf(line.税込, share.税込, whole);
        share.税抜 = last ? untaxedLeft : shareOf(line.税抜, counters[i].税込, whole);
        taxedLeft -= share.税込;
        untaxedLeft -= share.税抜;
        out.push_back(share);
    }
    return out;
}

vb::Currency& taxed(C相手科目集計行& r, const Pass& p) {
    return p.S == QStringLiteral("借方") ? r.借方税込 : r.貸方税込;
}
vb::Currency& untaxed(C相手科目集計行& r, const Pass& p) {
    return p.S == QStringLiteral("借方") ? r.借方税抜 : r.貸方税抜;
}

void takeFrom(vb::Currency& amount, vb::Currency moved) {
    amount -= moved;
    if (amount < vb::Currency()) amount = vb::Currency();
}

// The pass's entries, the S lines and the O sums of their groups, read a share of the slips at a time:
// a group's lines are in one share, and the shares come in the order of their slips, so the entries
// come in the order of one read of all of them. The operator's command is told between two reads.
struct PassRows {
    std::vector<Entry> entries;
    std::map<Group, SLines> lines;
    std::map<Group, std::vector<Sum>> sums;
};

void readEntries(jet::Database& company, const QString& sql, bool departments, PassRows& rows) {
    jet::Query e = company.query(sql);
    while (e.next()) {
        Entry entry{{vb::CLng(e.value(0)), vb::CLng(e.value(1))}, std::nullopt, QString()};
        if (departments) entry.部門の順番 = vb::CLng(e.value(2)), entry.部門名 = vb::CStr(e.value(3));
        rows.entries.push_back(entry);
    }
}

void readLines(jet::Database& company, const QString& sql, PassRows& rows) {
    jet::Query c = company.query(sql);
    while (c.next())
        rows.lines[{vb::CLng(c.value(0)), vb::CLng(c.value(1))}] = {
            vb::CLng(c.value(2)), C相手科目集計行::amount(c.value(3)), C相手科目集計行::amount(c.value(4))};
}

void readSums(jet::Database& company, const QString& sql, PassRows& rows) {
    jet::Query s = company.query(sql);
    while (s.next())
        rows.sums[{vb::CLng(s.value(0)), vb::CLng(s.value(1))}].push_back(
            {vb::CLng(s.value(2)), vb::CStr(s.value(3)), C相手科目集計行::amount(s.value(4)),
             C相手科目集計行::amount(s.value(5))});
}

PassRows readPass(jet::Database& company, const Pass& p, const QString& where, bool departments,
                  const std::vector<QString>& shares, double from, double to) {
    PassRows rows;
    for (size_t i = 0; i < shares.size(); ++i) {
        const QString& share = shares[i];
        ado::ReadSteps::step(from + (to - from) * double(i) / double(shares.size()));
        const size_t before = rows.entries.size();
        readEntries(company, entryStatement(p, where, departments, share), departments, rows);
        if (rows.entries.size() == before) continue;
        ado::ReadSteps::step(from + (to - from) * (double(i) + 0.3) / double(shares.size()));
        readLines(company, countStatement(p, where, departments, share), rows);
        ado::ReadSteps::step(from + (to - from) * (double(i) + 0.6) / double(shares.size()));
        readSums(company, sumsStatement(p, where, departments, share), rows);
    }
    return rows;
}

// One pass: the groups of the side's 諸口 lines; a group whose live S side is that one line moves the
// line's own amounts from the 諸口 row to the rows of its O accounts (of the 諸口 line's department),
// shared in proportion to the O accounts' tax-included amounts: the rows keep adding up to the chosen
// accounts' own totals, tax included and excluded.
std::vector<Entry> attributePass(C相手科目集計表& table, const Pass& p, PassRows rows) {
    for (Entry& entry : rows.entries) {
        // A group with several S lines (in any department) cannot say which of them the O amounts
        // belong to: its amounts stay on 諸口.
        const SLines& line = rows.lines[entry.group];
        if (line.count != 1) continue;
        const std::vector<Sum> moved = shares(rows.sums[entry.group], line);
        if (moved.empty()) continue;
        entry.resolved = true;
        for (const Sum& sum : moved) {
            C相手科目集計行* counter = table.find(sum.主科目の順番, entry.部門の順番);
            if (!counter)
                counter = &table.add(sum.主科目の順番, sum.主科目名, entry.部門の順番, entry.部門名);
            taxed(*counter, p) += sum.税込;
            untaxed(*counter, p) += sum.税抜;
            // The build wrote a 諸口 row for every department of a 諸口 line that met the conditions.
            if (C相手科目集計行* rest = table.find(std::nullopt, entry.部門の順番)) {
                takeFrom(taxed(*rest, p), sum.税込);
                takeFrom(untaxed(*rest, p), sum.税抜);
            }
        }
    }
    return std::move(rows.entries);
}

}  // namespace

QString C相手科目集計作成::sf諸口伝票() {
    return vb::trap(QStringLiteral("sf諸口伝票 "), [&]() -> QString { return attributeSaved(false); });
}

QString C相手科目集計作成::sf諸口伝票_部門() {
    return vb::trap(QStringLiteral("sf諸口伝票_部門 "), [&]() -> QString { return attributeSaved(true); });
}

QString C相手科目集計作成::attributeSaved(bool departments) {
    C相手科目集計表 table = C相手科目集計表::load();
    const QString r = attribute(table, departments);
    if (r.isEmpty()) table.save();
    return r;
}

QString C相手科目集計作成::attribute(C相手科目集計表& table, bool departments) {
    const QString name = departments ? QStringLiteral("sf諸口伝票_部門 ") : QStringLiteral("sf諸口伝票 ");
    Arry諸口伝票ID.clear();
    if (!table.has諸口()) return QString();

    std::vector<Entry> debit, credit;
    try {
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        const std::vector<QString> shares = slipShares(company);
        const Pass debitPass{QStringLiteral("借方"), QStringLiteral("貸方")};
        const Pass creditPass{QStringLiteral("貸方"), QStringLiteral("借方")};
        debit = attributePass(table, debitPass,
                              readPass(company, debitPass, Where句, departments, shares, 0.5, 0.75));
        credit = attributePass(table, creditPass,
                               readPass(company, creditPass, Where句, departments, shares, 0.75, 1));
    } catch (const vb::Error& e) {
        return chainError(vb::errorLine(QStringLiteral("sfOpenRecordsetBySQL"), e.number(), e.description()),
                          name, -1, QStringLiteral("sfOpenRecordsetBySQL Err"));
    }

    // A slip with more than one 諸口 group (on either side) stays listed with all of its groups.
    std::map<int32_t, int> groupsOfSlip;
    for (const auto* pass : {&debit, &credit})
        for (const Entry& entry : *pass) ++groupsOfSlip[entry.group.first];
    if (!table.drop空の諸口()) return QString();
    for (const auto* pass : {&debit, &credit})
        for (const Entry& entry : *pass)
            if (!entry.resolved || groupsOfSlip[entry.group.first] > 1)
                Arry諸口伝票ID.push_back(entry.group.first);
    return QString();
}
