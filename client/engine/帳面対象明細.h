#pragma once

// The journal lines a ledger counts, as SQL over a statement's slip lines and their slips under the
// aliases the statement gives them: the search conditions, the ledger's period lines and carried
// balances, and the deposit transition's sums from the lines select lines with these texts, which
// read the same in Jet SQL and in SQLite's own.
#include <QString>

namespace ledger {

// The IDs of the tax categories of one side ("借" or "貸"), as a subquery read once for its
// statement, under an alias of its own beside the categories the statement joins.
inline QString taxCategoriesOf(const QString& taxSide) {
    return QStringLiteral("SELECT T_税区分_側.ID FROM T_税区分 AS T_税区分_側 WHERE T_税区分_側.貸借='%1'")
        .arg(taxSide);
}

struct CountedLines {
    QString line = QStringLiteral("T_仕訳伝票明細");
    QString slip = QStringLiteral("T_仕訳伝票");

    // A line belongs to the slip of its ID.
    QString slipOfLine() const { return QStringLiteral("%1.ID = %2.ID").arg(slip, line); }
    // A line counts while neither it nor its slip is deleted (削除 2 is live): a deleted slip's
    // lines never count, whatever their own mark.
    QString live() const { return QStringLiteral("%1.削除=2 AND %2.削除=2").arg(line, slip); }
    // A line dated from `from` to `to`, both days given as SQL values.
    QString dated(const QString& from, const QString& to) const {
        return QStringLiteral("(%1.日付 Between %2 and %3)").arg(line, from, to);
    }
    // The lines dated() finds, found by reading the lines in the file's order: the test is on each
    // line's value, which no index can be searched for. Reading most of the file so costs about a
    // third of looking each line up through the date index.
    QString datedInFileOrder(const QString& from, const QString& to) const {
        return QStringLiteral("IIf(%1.日付 Between %2 and %3,1,0)=1").arg(line, from, to);
    }
    // The line's column of one side ("借方" or "貸方"): its account, sub-account, department, amounts.
    QString onSide(const QString& side, const QString& column) const {
        return QStringLiteral("%1.%2%3").arg(line, side, column);
    }
    // A line stands on the side of the account of ID `account` (a number or a parameter).
    QString ofAccount(const QString& side, const QString& account) const {
        return QStringLiteral("%1 = %2").arg(onSide(side, QStringLiteral("主科目ID")), account);
    }
    // A line stands on the side of one of the accounts the SQL list or subquery `accounts` gives.
    QString ofAccounts(const QString& side, const QString& accounts) const {
        return QStringLiteral("%1 IN (%2)").arg(onSide(side, QStringLiteral("主科目ID")), accounts);
    }
};

}  // namespace ledger
