#pragma once

// What the ledger steps share: the run's shape, the local database and the key that ties a display
// row to its reference row. Internal to the ledger's files of the engine.
#include <QString>
#include <vector>

#include "client/engine/検索条件DataType.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Variant.h"

namespace ledger {

// The shape of a run, read from the condition record and the company's department setting.
struct Shape {
    explicit Shape(const 検索条件DataType& r);
    int16_t kind;      // 帳簿No of the run's reference rows
    bool accounts;     // 主科目From given: the run has accounts
    bool sub;          // a sub-account run (副科目From given)
    bool range;        // a department-range run (部門From given)
    bool departments;  // the company keeps departments
    // The column that names an account in T_残高参照 and T_帳面表示データ.
    QString keyColumn() const { return sub ? QStringLiteral("主副コード") : QStringLiteral("主科目の順番"); }
    // The native SQL test that display row d belongs to reference row r.
    QString sameAccount(const QString& d, const QString& r) const;
};

// The program's local database (error 91 before it is open).
jet::Database& localDatabase();

// Runs one statement with its values bound to its ? marks in order.
void executeBound(jet::Database& db, const QString& jetSql, const std::vector<vb::Variant>& values);

// A number of a master or of the record as SQL text; "Null" for none.
QString sqlNumber(const vb::Variant& value);
// A code compared as text, quoted with inner quotes doubled.
QString sqlText(const vb::Variant& value);

// A step's writes to the local database gathered into one transaction that is committed when the
// step ends, whatever its result: what was written stays, as with single statements, but the rows
// are written in one go. The commit comes after the step's result is made, so a commit that fails is
// kept for the driver, which takes it after each step and fails the run with it.
class Writes {
public:
    explicit Writes(jet::Database& db);
    ~Writes();
    Writes(const Writes&) = delete;
    Writes& operator=(const Writes&) = delete;

private:
    jet::Transaction tx_;
};

// The error text of the first commit that failed since the last call, emptied ("" for none).
QString takeFailedCommit();

}  // namespace ledger
