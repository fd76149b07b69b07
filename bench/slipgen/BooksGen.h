#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The seeded companies of the accounting invariants: departments under a group folder, balanced
// opening balances in every department with '借-' and '貸-' accounts among them, and slips written by
// the slip class's own save pass: simple lines on every kind of tax category (10 %, 8 %, 5 % and 3 %
// by date, 8 % reduced, non-taxable, exempt, securities, sales and purchase returns, bad debts and
// their recovery) and every business kind, lines taxed on both sides, compound slips with the 諸口 side on
// the debit or the credit, whole slips and single lines deleted, and an account put out of use in one
// department. Three accounts (普通預金, 売掛金, 売上高) have sub-accounts, their opening balances
// split among them, and every line of those accounts names one. Every side that counts is kept with its
// amounts worked out here by the tax rule of a line (税込自動: the tax inside the amount at the date's rate,
// rounded as the line says), apart from the program's figures, so that a test can sum them by hand.
struct BooksGenOptions {
    int lines = 400;
    uint32_t seed = 1;
    int departments = 3;  // under the folder 店舗 from the second one; 0: a company without departments
    // The rates before 2019-10-01 only (3 %, 5 % and the standard 8 % by date, as the table of rates
    // gives them): every line of a reduced category goes to its standard one.
    bool oldRates = false;
};

// One side of a live line of a live slip, as the generator worked it out.
struct BooksSide {
    QDate date;
    bool debit = true;
    int account = 0;     // 主科目ID
    int department = 0;  // 部門ID, 0 without departments
    int category = 1;    // 税区分ID
    int rate = 0;        // the tax rate the line carries, 0 for an untaxed one
    int kind = 0;        // 事業区分 as stored: 2 to 6 for the business kinds 1 to 5
    int64_t gross = 0, net = 0, tax = 0;
    int sub = 0;      // 副科目ID, 0 for an account without sub-accounts
    int subCode = 0;  // the sub-account's コード
    int slip = 0;     // T_仕訳伝票.ID
    int line = 0;     // the line's place in its slip as written, from 0 (deleted lines counted)
};

class BooksGen {
public:
    // Makes the company file at the path (which must not exist): fiscal year from `start`, the
    // departments and their group folder, the opening balances.
    static void makeCompany(const QString& path, const BooksGenOptions& options, const QDate& start);
    // Opens the slip class on the company file (made above or carried into a new year).
    BooksGen(const QString& path, const BooksGenOptions& options);
    ~BooksGen();
    BooksGen(const BooksGen&) = delete;
    BooksGen& operator=(const BooksGen&) = delete;

    // Writes slips over the company's fiscal year until `lines` lines stand in it, then deletes
    // some whole slips.
    void writeYear(int lines);

    const std::vector<BooksSide>& sides() const;
    int slipCount() const;

    // The opening balance makeCompany gives the account in department d (1-based; 0 without
    // departments), in the meaning of its 貸借区分, and that meaning: +1 when a debit raises it
    // ('借+' and '貸-'), -1 when a credit does.
    static int64_t openingBalance(int accountId, int department);
    // The same of a sub-account (副科目ID); its main account's opening balance is its sub-accounts'.
    static int64_t subOpeningBalance(int subId, int department);
    // The accounts (主科目ID) that have sub-accounts.
    static const std::vector<int>& accountsWithSubs();
    static int debitSign(const QString& side);
    // 部門の順番 of a department ID.
    static int departmentOrder(int departmentId);
    // 順番 of the group folder that holds departments 2 and on.
    static constexpr int kGroupOrder = 2;

private:
    struct State;
    std::unique_ptr<State> state_;
};
