/*
 * Turns the text of one split journal line into what the slip tables store, rewriting the record
 * in place. Each check leans on the ones before: the account lookup needs the department's ID, the
 * sub-account lookup needs both, and the tax check uses the category and rounding code an account
 * may have supplied. They must therefore run once and in order, and an exception inside one comes
 * out as its failure code.
 */
#include "client/import/M仕訳行検査.h"

#include "client/import/M読込ファイル.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// An empty or unreadable member gives 0, so a side without a department looks its accounts up
// under department 0.
int64_t idOf(const QString& member) { return df読込コード(member).value_or(0); }

QString text(int64_t value) { return QString::number(value); }

// Trapped check: any failure inside gives the check's failure code.
template <class Body>
int16_t trapped(int16_t failure, Body&& body) {
    return vb::trapValue<int16_t>(failure, std::forward<Body>(body));
}

void setDefaults(仕訳読込Side& side, const 読込科目& row, bool debit) {
    side.税区分 = debit ? row.借方税区分コード : row.貸方税区分コード;
    side.事業区分 = row.事業区分;
}

bool is税処理4(const 仕訳読込Side& side) { return df読込コード(side.税処理) == 4; }

bool resolve部門(const C読込リスト& lists, QString& member) {
    if (member.isEmpty()) return true;
    const auto code = df読込コード(member);
    const auto id = code ? lists.find部門(*code) : std::nullopt;
    if (!id) return false;
    // The ID overwrites the code in the same field, so a second pass over the record would look
    // the ID up as if it were a code.
    member = text(*id);
    return true;
}

bool resolve主科目(const C読込リスト& lists, 仕訳読込Side& side, bool debit) {
    if (side.主科目.isEmpty()) return true;
    const auto code = df読込コード(side.主科目);
    const 読込科目* row = code ? lists.find主科目(idOf(side.部門), *code) : nullptr;
    if (!row) return false;
    side.主科目 = text(row->主科目ID);
    side.端数計算 = row->端数計算;
    if (is税処理4(side)) setDefaults(side, *row, debit);
    return true;
}

bool resolve副科目(const C読込リスト& lists, 仕訳読込Side& side, bool debit) {
    // Without a main account the sub-account is not looked at. Without departments an empty
    // sub-account goes on and reads as code 0, which passes for an account that has no
    // sub-accounts and is otherwise looked up.
    if (side.主科目.isEmpty() || (lists.has部門() && side.副科目.isEmpty())) return true;
    const int64_t 部門ID = idOf(side.部門);
    const int64_t 主科目ID = idOf(side.主科目);
    const auto code = df読込コード(side.副科目);
    if (!code) return false;
    // An account without sub-accounts takes no sub-account: only an empty code or 0 passes.
    if (!lists.has副科目Of(部門ID, 主科目ID)) return *code == 0;
    const 読込科目* row = lists.find副科目(部門ID, 主科目ID, *code);
    if (!row) return false;
    side.副科目 = text(row->副科目ID);
    side.端数計算 = row->端数計算;
    if (is税処理4(side)) setDefaults(side, *row, debit);
    return true;
}

bool valid税処理(const 仕訳読込Side& side) {
    if (side.税処理.isEmpty()) return true;
    const auto code = df読込コード(side.税処理);
    return code && *code >= 1 && *code <= 4;
}

bool resolve税区分(const C読込リスト& lists, 仕訳読込Side& side) {
    if (side.税区分.isEmpty()) return true;
    const auto code = df読込コード(side.税区分);
    const 読込税区分* row = code ? lists.find税区分ByCode(*code) : nullptr;
    if (!row) return false;
    side.税区分 = text(row->ID);
    return true;
}

// The file's business kind 1-5 becomes the line code 2-6; an account default is a line code already.
bool resolve事業区分(仕訳読込Side& side, bool fromAccount) {
    if (fromAccount || side.事業区分.isEmpty()) return true;
    const auto code = df読込コード(side.事業区分);
    if (!code || *code < 1 || *code > 5) return false;
    side.事業区分 = text(*code + 1);
    return true;
}

// The rate of a side in whole percent: layout 2's field as written (a fraction of one read as percent),
// else the rate in force for the side's category at the line's date, else 0.
void set税率(const C読込リスト& lists, const QString& 日付, 仕訳読込Side& side) {
    if (!side.税率.isEmpty()) {
        const double rate = vb::Val(side.税率);
        // 0.08 becomes 8, while 8 and 1 stay as written. A rate that df税額計算 stored just before is
        // found here and kept.
        side.税率 = QString::number(rate > 0 && rate < 1 ? rate * 100 : rate);
        return;
    }
    const 読込税区分* row = side.税区分.isEmpty() ? nullptr : lists.find税区分ByID(idOf(side.税区分));
    if (!row) {
        side.税率 = QStringLiteral("0");
        return;
    }
    // A bad date gives rate 0 here instead of failing the check; in df税額計算 the same error reaches
    // trapped.
    side.税率 = vb::trapValue(QStringLiteral("0"), [&] {
        return QString::number(vb::Val(df税率InForce(row->税率, row->税区分名, vb::CDate(vb::Variant(日付)),
                                                     lists.categories(), lists.rates())));
    });
}

vb::Currency money(double value) { return vb::Currency::fromDouble(value); }

vb::Currency strictMoney(const QString& textValue) {
    vb::Currency amount;
    if (!vb::Currency::parse(textValue, amount)) throw vb::Error(13);
    return amount;
}

// Net and gross as the slip class keeps them: 税別 adds the tax, 税込 contains it.
void setAmounts(仕訳読込Side& side) {
    const auto mode = df読込コード(side.税処理).value_or(0);
    const vb::Currency tax = money(vb::Val(side.税金額));
    // With 税処理 3, an input of 1100 and a tax of 100 give gross 1100 and net 1000; otherwise 1000
    // and 100 give net 1000 and gross 1100.
    if (mode == 3) {
        side.税込金額 = strictMoney(side.入力金額);
        side.税抜金額 = side.税込金額 - tax;
        return;
    }
    side.税抜金額 = money(vb::Val(side.入力金額));
    side.税込金額 = side.税抜金額 + tax;
}

int16_t sideCode(bool debitFails, bool creditFails, int16_t debitCode) {
    if (debitFails) return debitCode;
    if (creditFails) return static_cast<int16_t>(debitCode + 1);
    return 0;
}

}  // namespace

int16_t dfInspect_部門(const C読込リスト& lists, 仕訳読込DataType& r) {
    return trapped(3, [&]() -> int16_t {
        if (!resolve部門(lists, r.借方.部門)) return 1;
        if (!resolve部門(lists, r.貸方.部門)) return 2;
        return 0;
    });
}

int16_t dfInspect_主科目(const C読込リスト& lists, 仕訳読込DataType& r) {
    return trapped(3, [&]() -> int16_t {
        if (!resolve主科目(lists, r.借方, true)) return 1;
        if (!resolve主科目(lists, r.貸方, false)) return 2;
        return 0;
    });
}

int16_t dfInspect_副科目(const C読込リスト& lists, 仕訳読込DataType& r) {
    return trapped(3, [&]() -> int16_t {
        // When has副科目() is false only emptiness counts, so even a written 0 is refused.
        if (!lists.has副科目())
            return sideCode(!r.借方.副科目.isEmpty(), !r.貸方.副科目.isEmpty() && r.借方.副科目.isEmpty(), 1);
        if (!resolve副科目(lists, r.借方, true)) return 1;
        if (!resolve副科目(lists, r.貸方, false)) return 2;
        return 0;
    });
}

int16_t dfInspect_税区分(const C読込リスト& lists, 仕訳読込DataType& r) {
    return trapped(-1, [&]() -> int16_t {
        if (!valid税処理(r.借方)) return 1;
        if (!valid税処理(r.貸方)) return 2;
        // Noted before the loop below rewrites 4 to 3; otherwise resolve事業区分 would shift an
        // account's business kind as if it came from the file, 3 to 4.
        const bool debitDefaults = is税処理4(r.借方);
        const bool creditDefaults = is税処理4(r.貸方);
        for (仕訳読込Side* side : {&r.借方, &r.貸方}) {
            if (!is税処理4(*side)) continue;
            side->税処理 = QStringLiteral("3");
            // An empty tax makes the last loop compute it, so an amount the file gave is dropped
            // under 税処理 4.
            side->税金額.clear();
        }
        if (!resolve税区分(lists, r.借方)) return 3;
        if (!resolve税区分(lists, r.貸方)) return 4;
        if (!resolve事業区分(r.借方, debitDefaults)) return 5;
        if (!resolve事業区分(r.貸方, creditDefaults)) return 6;
        for (仕訳読込Side* side : {&r.借方, &r.貸方}) {
            // The tax comes first because it may also store the rate, and the amounts come last
            // because they need the tax.
            if (side->税金額.isEmpty() && df読込コード(side->税処理) == 3) df税額計算(lists, r.日付, *side);
            set税率(lists, r.日付, *side);
            setAmounts(*side);
        }
        return 0;
    });
}

int16_t dfInspect_定時仕訳(const C読込リスト& lists, const 仕訳読込DataType& r) {
    return trapped(-1, [&]() -> int16_t {
        if (!r.定時仕訳ID && !r.定時仕訳月) return 0;
        if (!r.定時仕訳ID || !r.定時仕訳月) return -1;
        const auto id = df読込コード(*r.定時仕訳ID);
        const auto month = df読込コード(*r.定時仕訳月);
        // A field that is present but empty reads as 0 and is refused, as ID and as month.
        if (!id || !month || *id == 0 || *month < 1 || *month > 12 || !lists.is定時仕訳(*id)) return -1;
        return 0;
    });
}

bool df税額計算(const C読込リスト& lists, const QString& 日付, 仕訳読込Side& side) {
    const vb::Currency amount = strictMoney(side.入力金額);
    // Tax and rate stay untouched here; setAmounts later reads an empty tax as 0.
    if (amount == vb::Currency(0) || side.税区分.isEmpty()) return false;
    const 読込税区分* row = lists.find税区分ByID(idOf(side.税区分));
    if (!row) return false;
    const double rate = vb::Val(df税率InForce(row->税率, row->税区分名, vb::CDate(vb::Variant(日付)),
                                              lists.categories(), lists.rates()));
    side.税率 = QString::number(rate > 0 ? rate : 0);
    if (rate <= 0) {
        side.税金額 = QStringLiteral("0");
        return false;
    }
    // 1100 at 10 percent contains a tax of 100.
    const auto tax = df消費税額(amount, rate, 3, side.端数計算, row->税区分名);
    side.税金額 = tax ? tax->toString() : QString();
    return tax.has_value();
}
