/*
 * Carries the counter-account totals between the local work table and a vector of rows that
 * callers change in place. A caller loads the table or starts from an empty one, reaches rows by
 * counter account and department, alters their amounts, and then saves, which replaces the stored
 * rows as a whole. The two optional numbers form the key, and an absent counter account marks a 諸口
 * row. Changes stay in memory until the save.
 */
#include "client/engine/counter/C相手科目集計行.h"

#include <algorithm>

#include "client/context/ProgramGlobals.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"

namespace {

// Null stays distinct from 0: it becomes an empty optional, which find compares as a key value of
// its own.
std::optional<int32_t> numberOf(const vb::Variant& value) {
    return value.isNull() ? std::nullopt : std::optional(vb::CLng(value));
}

vb::Variant variantOf(std::optional<int32_t> value) {
    return value ? vb::Variant(*value) : vb::Variant::null();
}

}  // namespace

vb::Currency C相手科目集計行::amount(const vb::Variant& value) {
    return value.isNull() ? vb::Currency() : vb::CCur(value);
}

C相手科目集計表 C相手科目集計表::load() {
    C相手科目集計表 table;
    jet::Query q = gLocalConnection->database().query(QStringLiteral(
        "SELECT 主科目の順番, 主科目名, 借方税込金額, 借方税抜金額, 貸方税込金額, 貸方税抜金額, "
        "部門の順番, 部門名 FROM T_相手科目集計;"));
    while (q.next()) {
        C相手科目集計行 row;
        row.主科目名 = q.value(1).isNull() ? QString() : vb::CStr(q.value(1));
        // The 諸口 rows are known by their name; every other row has its counter account's order.
        row.主科目の順番 = row.主科目名 == QStringLiteral("諸口") ? std::nullopt : numberOf(q.value(0));
        row.借方税込 = C相手科目集計行::amount(q.value(2));
        row.借方税抜 = C相手科目集計行::amount(q.value(3));
        row.貸方税込 = C相手科目集計行::amount(q.value(4));
        row.貸方税抜 = C相手科目集計行::amount(q.value(5));
        row.部門の順番 = numberOf(q.value(6));
        row.部門名 = q.value(7).isNull() ? QString() : vb::CStr(q.value(7));
        table.rows.push_back(row);
    }
    return table;
}

// Two empty optionals compare equal, so find(nullopt, nullopt) gives the company-wide 諸口 row and
// find(nullopt, 3) that of department 3. The pointer goes into the vector, so do not keep it
// across an add, merge or drop空の諸口.
C相手科目集計行* C相手科目集計表::find(std::optional<int32_t> counter, std::optional<int32_t> department) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const C相手科目集計行& r) {
        return r.主科目の順番 == counter && r.部門の順番 == department;
    });
    return it == rows.end() ? nullptr : &*it;
}

// Does not check whether the key already has a row; call find first, or the table would hold two.
C相手科目集計行& C相手科目集計表::add(std::optional<int32_t> counter, const QString& name,
                                      std::optional<int32_t> department, const QString& departmentName) {
    C相手科目集計行 row;
    row.主科目の順番 = counter;
    row.主科目名 = name;
    row.部門の順番 = department;
    row.部門名 = departmentName;
    rows.push_back(row);
    return rows.back();
}

// Only the amounts are summed; the names of a row already there stay as they are.
void C相手科目集計表::merge(const C相手科目集計行& row) {
    C相手科目集計行* found = find(row.主科目の順番, row.部門の順番);
    if (!found) {
        rows.push_back(row);
        return;
    }
    found->借方税込 += row.借方税込;
    found->借方税抜 += row.借方税抜;
    found->貸方税込 += row.貸方税込;
    found->貸方税抜 += row.貸方税抜;
}

bool C相手科目集計表::drop空の諸口() {
    const vb::Currency zero;
    std::erase_if(rows, [&](const C相手科目集計行& r) {
        return r.is諸口() && r.借方税込 == zero && r.借方税抜 == zero && r.貸方税込 == zero &&
               r.貸方税抜 == zero;
    });
    return has諸口();
}

bool C相手科目集計表::has諸口() const {
    return std::any_of(rows.begin(), rows.end(), [](const C相手科目集計行& r) { return r.is諸口(); });
}

void C相手科目集計表::save() const {
    jet::Database& local = gLocalConnection->database();
    jet::Transaction tx(local);
    local.execute(QStringLiteral("DELETE T_相手科目集計.* FROM T_相手科目集計;"));
    jet::Query insert = local.queryNative(
        QStringLiteral("INSERT INTO T_相手科目集計 (主科目の順番, 主科目名, 借方税込金額, 借方税抜金額, "
                       "貸方税込金額, 貸方税抜金額, 部門の順番, 部門名) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const C相手科目集計行& r : rows) {
        // The order follows the INSERT's column list. Without a department number 部門名 is written
        // as Null, which load turns back into an empty text.
        const vb::Variant values[] = {variantOf(r.主科目の順番),
                                      r.主科目名,
                                      r.借方税込,
                                      r.借方税抜,
                                      r.貸方税込,
                                      r.貸方税抜,
                                      variantOf(r.部門の順番),
                                      r.部門の順番 ? vb::Variant(r.部門名) : vb::Variant::null()};
        for (int i = 0; i < 8; ++i) insert.bind(i + 1, values[i]);
        insert.next();
        insert.reset();
    }
    // Reached only after the last insert, so the deletion and the new rows are committed together.
    tx.commit();
}
