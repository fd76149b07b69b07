#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <random>

class CB仕訳伝票;

// The seeded company of the slip and trial-balance benchmarks, the same for the same options: a
// fiscal year from 2019-04-01, balanced opening balances (company-wide, or in every department with
// a contra account among them) and journal slips written by the slip class's own save pass: 1-6
// lines a slip, the three slip types, taxed and untaxed accounts, tax-included and tax-excluded
// entry, every rounding, compound entries, 1 % of the simple lines marked deleted; the sales lines
// carry the business kinds 2-6 (事業区分), taken from their amount. With departments
// each side of a line is posted to a department drawn from a generator of its own, so the slips
// themselves are the same as without departments.
struct SlipGenOptions {
    int lines = 100000;
    uint32_t seed = 20191001;
    int departments = 0;  // 0: a company without departments
};

class SlipGen {
public:
    // Makes the company file at the path (which must not exist) and opens the slip class on it;
    // writes no slip yet. Exits the program with a message when the file cannot be made.
    SlipGen(const QString& path, const SlipGenOptions& options);
    ~SlipGen();
    SlipGen(const SlipGen&) = delete;
    SlipGen& operator=(const SlipGen&) = delete;

    // Writes slips until the options' number of lines stands in the file.
    void writeAll();
    // Writes one slip of `count` lines on the date, or on a day of the year drawn when the date is null.
    void writeSlip(int count, const QDate& date = {});

    CB仕訳伝票& slips();
    std::mt19937& rng();
    int lines() const;
    int slipCount() const;

    // The opening balance of a balance-sheet account in department d (1-based; 0 = a company
    // without departments), as written: amounts are whole yen.
    static int64_t openingBalance(int accountId, int department);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Makes the company file at the path and writes all its slips.
void generateSlips(const QString& path, const SlipGenOptions& options);
