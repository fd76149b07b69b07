#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "Proxy/IProxy.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/CB仕訳伝票.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

const QString kSides[] = {QStringLiteral("借方"), QStringLiteral("貸方")};

// Refusal codes of the save-time pass beyond those of one side's check.
constexpr int16_t kNoAccounts = 5;  // a line without an account on either side, or a slip of one blank line
constexpr int16_t kUnbalanced = 6;
constexpr int16_t kBadRounding = 7;

// dfNullToZero(value), the value read where it stands.
const vb::Variant& orZero(const vb::Variant& value) {
    static const vb::Variant zero = int16_t{0};
    return value.isNull() || value.isEmpty() ? zero : value;
}
// CCur(dfNullToZero(value)), the value read where it stands.
vb::Currency money(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() ? vb::Currency(0) : vb::CCur(value);
}
bool noAccount(const vb::Variant& id) { return dfNullToLong(id) == 0; }
// Format(value, "0000") of an account's order or code. A whole number of 0 to 9999 held as an integer
// (as the accounts' columns hold them) is written here with its four digits; any other value by Format.
QString code4(const vb::Variant& value) {
    const vb::Variant v = dfNullToZero(value);
    int32_t n = -1;
    switch (v.type()) {
        case vb::VarType::Integer:
            n = v.asInteger();
            break;
        case vb::VarType::Long:
            n = v.asLong();
            break;
        case vb::VarType::Byte:
            n = v.asByte();
            break;
        default:
            break;
    }
    if (n < 0 || n > 9999) return vb::Format(v, u"0000"_qs);
    QString text(4, u'0');
    for (qsizetype i = 3; n > 0; --i, n /= 10) text[i] = QChar(char16_t(u'0' + n % 10));
    return text;
}

// The item of the key, as dfGetCollectionItem finds it (false for no collection, an empty one, a key
// it lacks, or any failure), looked up once.
bool accountOf(const vb::CollectionPtr& collection, const QString& key, vb::Variant& item) {
    return vb::trapValue(false, [&] {
        if (!collection || collection->count() < 1) return false;
        item = collection->item(key);
        return true;
    });
}

// The lists every save hands the proxy, each made once: a list is shared until written to, when the
// writer gets its own copy.
const vb::Variant& headerKeyList() {
    static const vb::Variant list(vb::Array::of({u"ID"_qs}));
    return list;
}
const vb::Variant& lineKeyList() {
    static const vb::Variant list(vb::Array::of({u"明細ID"_qs}));
    return list;
}
const vb::Variant& emptyList() {
    static const vb::Variant list(vb::Array::of({}));
    return list;
}
const vb::Variant& firstTableList() {
    static const vb::Variant list(vb::Array::of({0}));
    return list;
}

}  // namespace

// The positions of the fields the save-time pass reads and writes, found once for the lines'
// recordset instead of by name for every line and side. A field the lines lack has no position, and
// reading or writing it raises the same error as reading it by its name.
struct SlipLineFields {
    // The positions of the fields of one side.
    struct Side {
        int 部門ID, 主科目ID, 副科目ID, 入力金額, 部門の順番, 主科目の順番, 副科目のコード, 部門名, 税率,
            税区分名, 税処理, 端数計算, 税金額, 税抜金額, 税込金額;
    };
    std::array<Side, 2> sides;
    int 削除, 日付, 月度, 伝票タイプ, 仕訳タイプ, 摘要;

    explicit SlipLineFields(const ado::Recordset& lines) {
        auto at = [&](const QString& name) { return lines.fields().indexOf(name); };
        for (size_t s = 0; s < sides.size(); ++s) {
            const QString& side = kSides[s];
            sides[s] = {
                at(side + u"部門ID"_qs),         at(side + u"主科目ID"_qs),   at(side + u"副科目ID"_qs),
                at(side + u"入力金額"_qs),       at(side + u"部門の順番"_qs), at(side + u"主科目の順番"_qs),
                at(side + u"副科目のコード"_qs), at(side + u"部門名"_qs),     at(side + u"税率"_qs),
                at(side + u"税区分名"_qs),       at(side + u"税処理"_qs),     at(side + u"端数計算"_qs),
                at(side + u"税金額"_qs),         at(side + u"税抜金額"_qs),   at(side + u"税込金額"_qs)};
        }
        削除 = at(u"削除"_qs);
        日付 = at(u"日付"_qs);
        月度 = at(u"月度"_qs);
        伝票タイプ = at(u"伝票タイプ"_qs);
        仕訳タイプ = at(u"仕訳タイプ"_qs);
        摘要 = at(u"摘要"_qs);
    }
};

// A line of the save-time pass, read where its row holds its values and written through the
// recordset's edit buffer (each value as its field keeps it, with the errors of writing the field),
// the recordset moved to the line at its first write. A value the row holds already is not written,
// so a line the pass does not change is not edited. A position outside the fields raises the error
// of reading the field there.
class SlipPassLine {
public:
    // The line the recordset shows at the 0-based index.
    SlipPassLine(const std::shared_ptr<ado::Recordset>& rs, int index)
        : rs_(rs), index_(index), row_(&rs->valuesInPlace(index)) {}

    const vb::Variant& value(int position) const { return (*row_)[checked(position)]; }
    void setValue(int position, const vb::Variant& value) {
        const size_t at = checked(position);
        requireUpdatable();
        write(at, rs_->fields().kept(position, value));
    }
    // setValue of a value the pass writes into every line, the same fields: what the field keeps of
    // it is worked out at the first line and kept in `kept` for the others.
    void setSameValue(int position, const vb::Variant& value, std::optional<vb::Variant>& kept) {
        const size_t at = checked(position);
        requireUpdatable();
        if (!kept) kept = rs_->fields().kept(position, value);
        write(at, *kept);
    }
    // Ends the row's edit.
    void finish() {
        rs_->update();
        reread();
    }

private:
    // The row's values where it holds them, found again after the row was written.
    void reread() { row_ = &rs_->valuesInPlace(index_); }
    size_t checked(int position) const {
        if (position < 0 || size_t(position) >= row_->size()) (void)rs_->fields()[position];
        return size_t(position);
    }
    void requireUpdatable() const {
        if (rs_->lockType() == ado::adLockReadOnly) throw vb::Error(ado::err::kNotSupported);
    }
    void write(size_t at, const vb::Variant& kept) {
        if ((*row_)[at].identical(kept)) return;
        if (!moved_) {
            rs_->setAbsolutePosition(index_ + 1);
            moved_ = true;
        }
        rs_->fields()[int(at)].setValue(kept);
        reread();
    }

    const std::shared_ptr<ado::Recordset>& rs_;
    int index_;
    const std::vector<vb::Variant>* row_;
    bool moved_ = false;
};

namespace {

// A line of a recordset read through its fields where it stands.
class ShownLine {
public:
    explicit ShownLine(const std::shared_ptr<ado::Recordset>& rs) : rs_(rs) {}
    vb::Variant value(int position) const { return rs_->fields()[position].value(); }

private:
    const std::shared_ptr<ado::Recordset>& rs_;
};

// Whether the operator typed into a side: an account, a code that found none, or an amount. The
// department does not count: a new line may start with the header's.
template <class Line>
bool sideTyped(const Line& line, const SlipLineFields::Side& at) {
    return !noAccount(line.value(at.主科目ID)) || dfNullToLong(line.value(at.主科目の順番)) != 0 ||
           money(line.value(at.入力金額)) != vb::Currency(0);
}

// A line nobody typed into: no account, code or amount on either side and no description. On a
// receipt (1) or payment (2) slip the cash side every new line starts with does not count unless it
// holds an amount.
template <class Line>
bool blankLine(const Line& line, const SlipLineFields& at, int16_t slipType) {
    if (!dfNullToStr(line.value(at.摘要)).trimmed().isEmpty()) return false;
    const SlipLineFields::Side &debit = at.sides[0], &credit = at.sides[1];
    const auto amountOnly = [&](const SlipLineFields::Side& side) {
        return money(line.value(side.入力金額)) != vb::Currency(0);
    };
    const bool debitTyped = slipType == 1 ? amountOnly(debit) : sideTyped(line, debit);
    const bool creditTyped = slipType == 2 ? amountOnly(credit) : sideTyped(line, credit);
    return !debitTyped && !creditTyped;
}

// A line typed into that names no account on either side.
template <class Line>
bool noAccounts(const Line& line, const SlipLineFields& at) {
    return noAccount(line.value(at.sides[0].主科目ID)) && noAccount(line.value(at.sides[1].主科目ID));
}

// The amount a side weighs in the balance: a tax entered apart or computed on top is added.
template <class Line>
vb::Currency grossOf(const Line& line, const SlipLineFields::Side& at) {
    const int mode = dfNullToLong(line.value(at.税処理));
    vb::Currency amount = money(line.value(at.入力金額));
    if (mode == 1 || mode == 2) amount += money(line.value(at.税金額));
    return amount;
}

template <class Line>
bool isLive(const Line& line, const SlipLineFields& at) {
    return CB仕訳伝票::liveLine(line.value(at.削除));
}

}  // namespace

vb::Variant CB仕訳伝票::taxDay(const vb::Variant& date) {
    return date.isEmpty() || date.isNull() ? date : vb::CDate(date);
}

std::optional<CB仕訳伝票::SideTax> CB仕訳伝票::sideTax(const vb::Variant& amount, const vb::Variant& rate,
                                                       const QString& 税区分名, int16_t 税処理コード,
                                                       int16_t 端数計算コード, const vb::Variant& day,
                                                       RatesInForce& rates) {
    SideTax result;
    result.rate = rates.value(rate, 税区分名, day);
    // A rate that is not Null equals 0 exactly when it stands for no rate (an Empty one equals 0).
    if (!rate.isNull() && (dfNoRate(rate) || result.rate > 0)) {
        const auto tax = df消費税額(money(amount), result.rate, 税処理コード, 端数計算コード, 税区分名);
        if (!tax) return std::nullopt;
        result.stored = true;
        result.tax = tax->toDouble();
    }
    if (税処理コード == 1) result.stored = false;
    return result;
}

vb::Variant CB仕訳伝票::sf消費税再計算(const vb::Variant& amount, const vb::Variant& rate,
                                       const QString& 税区分名, int16_t 税処理コード,
                                       int16_t 端数計算コード) {
    try {
        RatesInForce rates(gCol税区分, gCol税率);
        const auto tax = sideTax(amount, rate, 税区分名, 税処理コード, 端数計算コード, taxDay(m日付), rates);
        if (!tax)
            return dfSemCreate(u"sf消費税再計算"_qs, -1, QStringLiteral("税処理または端数計算が不正です"),
                               {});
        return vb::Array::of({tax->stored ? 1 : 0, tax->rate, tax->tax});
    } catch (const vb::Error& e) {
        return dfSemCreate(u"sf消費税再計算"_qs, e.number(), e.description(), {});
    }
}

// What the account lists answer for the accounts of the sides checked, each asked once: the lines
// of a slip name the same few accounts again and again, and the lists do not change during a pass.
// An account is known by its order (and a sub-account also by its code) in its department (0 for
// none); an answer that fails is not kept and fails again. Orders held in objects are asked each
// time: what an object holds may change.
class SlipAccountAnswers {
public:
    // Whether the main account is listed, and whether it has sub-accounts.
    struct Main {
        bool found = false;
        bool withSubs = false;
    };
    Main main(int32_t deptOrder, const vb::Variant& order) {
        const auto kept = std::find_if(mains_.begin(), mains_.end(), [&](const MainAnswer& a) {
            return a.deptOrder == deptOrder && a.order.identical(order);
        });
        if (kept != mains_.end()) return kept->answer;
        vb::Variant account;
        const bool found = deptOrder != 0
                               ? accountOf(gCol主科目残高, QString::number(deptOrder) + code4(order), account)
                               : accountOf(gCol主科目, vb::CStr(dfNullToZero(order)), account);
        const Main answer{found, found && dfNullToLong(std::as_const(account)(4)) == 1};
        if (!order.isObject()) mains_.push_back({deptOrder, order, answer});
        return answer;
    }
    // Whether the sub-account of the code is listed under the main account.
    bool sub(int32_t deptOrder, const vb::Variant& order, const vb::Variant& code) {
        const auto kept = std::find_if(subs_.begin(), subs_.end(), [&](const SubAnswer& a) {
            return a.deptOrder == deptOrder && a.order.identical(order) && a.code.identical(code);
        });
        if (kept != subs_.end()) return kept->found;
        vb::Variant subAccount;
        const QString key = code4(order) + code4(code);
        const bool found = deptOrder != 0
                               ? accountOf(gCol副科目残高, QString::number(deptOrder) + key, subAccount)
                               : accountOf(gCol副科目, key, subAccount);
        if (!order.isObject() && !code.isObject()) subs_.push_back({deptOrder, order, code, found});
        return found;
    }

private:
    struct MainAnswer {
        int32_t deptOrder;
        vb::Variant order;
        Main answer;
    };
    struct SubAnswer {
        int32_t deptOrder;
        vb::Variant order, code;
        bool found;
    };
    std::vector<MainAnswer> mains_;
    std::vector<SubAnswer> subs_;
};

namespace {

// sfInspect_保存Sub's code for one side (Null read as 0): 0 passed, 1 department, 2 main account,
// 3 sub-account, 4 amount without account.
int16_t sideCode(const vb::Variant& 部門ID, const vb::Variant& 主科目ID, const vb::Variant& 副科目ID,
                 const vb::Variant& 入力金額, const vb::Variant& 部門の順番, const vb::Variant& 主科目の順番,
                 const vb::Variant& 副科目のコード, SlipAccountAnswers& accounts) {
    const int32_t dept = dfNullToLong(部門ID), main = dfNullToLong(主科目ID), sub = dfNullToLong(副科目ID);
    if (g会社.部門設定 == 1) {
        if ((main != 0 || sub != 0) && dept == 0) return 1;
        if (sub != 0 && main == 0) return 2;
        if (dept != 0 && !dfSearchCollection(gCol部門, 1, static_cast<int16_t>(dept))) return 1;
    } else if (sub != 0 && main == 0) {
        return 2;
    }
    if (main != 0) {
        const int32_t deptOrder = dfNullToLong(部門の順番);
        const SlipAccountAnswers::Main account = accounts.main(deptOrder, 主科目の順番);
        if (!account.found) return 2;
        if (account.withSubs) {
            if (!accounts.sub(deptOrder, 主科目の順番, 副科目のコード) || sub == 0) return 3;
        } else if (sub != 0) {
            return 3;
        }
    }
    // Any amount, of either sign, needs an account.
    if (money(入力金額) != vb::Currency(0) && main == 0) return 4;
    return 0;
}

}  // namespace

QString CB仕訳伝票::sfInspect_保存Sub(vb::Variant& 部門ID, vb::Variant& 主科目ID, vb::Variant& 副科目ID,
                                      vb::Variant& 入力金額, const vb::Variant& 部門の順番,
                                      const vb::Variant& 主科目の順番, const vb::Variant& 副科目のコード,
                                      int16_t& code) {
    return vb::trap(QStringLiteral("sfInspect_保存Sub "), [&] {
        部門ID = dfNullToZero(部門ID);
        主科目ID = dfNullToZero(主科目ID);
        副科目ID = dfNullToZero(副科目ID);
        入力金額 = dfNullToZero(入力金額);
        code = 0;
        SlipAccountAnswers accounts;
        code = sideCode(部門ID, 主科目ID, 副科目ID, 入力金額, 部門の順番, 主科目の順番, 副科目のコード,
                        accounts);
        return QString();
    });
}

QString CB仕訳伝票::sfInspect_Set消費税(int16_t 税処理, vb::Currency 入力金額, vb::Currency& 税抜金額,
                                        vb::Currency& 税込金額, vb::Currency 税金額) {
    return vb::trap(QStringLiteral("sfInspect_Set消費税 "), [&] {
        switch (税処理) {
            case 0:
                税抜金額 = 入力金額;
                税込金額 = 入力金額;
                return QString();
            case 1:
            case 2:
                税抜金額 = 入力金額;
                税込金額 = 入力金額 + 税金額;
                return QString();
            case 3:
                税抜金額 = 入力金額 - 税金額;
                税込金額 = 入力金額;
                return QString();
        }
        return QStringLiteral("税処理値が不正です");
    });
}

QString CB仕訳伝票::taxSide(SlipPassLine& line, const SlipLineFields& fields, int side, LineStamp& stamp,
                            bool& refused) {
    const SlipLineFields::Side& at = fields.sides[size_t(side)];
    // Read where they stand: the rate is read before it is written, the amount is not written.
    const vb::Variant& amount = orZero(line.value(at.入力金額));
    const vb::Variant& rate = orZero(line.value(at.税率));
    const QString category = dfNullToStr(line.value(at.税区分名));
    const auto mode = static_cast<int16_t>(dfNullToLong(line.value(at.税処理)));
    const auto rounding = static_cast<int16_t>(dfNullToLong(line.value(at.端数計算)));
    // A rate that cannot be found or used refuses the side, as an unknown rounding code does.
    std::optional<SideTax> tax;
    try {
        if (!stamp.day) stamp.day = taxDay(stamp.date);
        tax = sideTax(amount, rate, category, mode, rounding, *stamp.day, stamp.rates);
    } catch (const vb::Error&) {
        tax.reset();
    }
    if (!tax) {
        refused = true;
        return QString();
    }
    if (tax->stored) {
        line.setValue(at.税率, tax->rate);
        line.setValue(at.税金額, vb::CCur(vb::Variant(tax->tax)));
    }
    vb::Currency net, gross;
    const QString r = sfInspect_Set消費税(mode, money(amount), net, gross, money(line.value(at.税金額)));
    if (!r.isEmpty())
        return chainError(r, u"sfInspect_保存 "_qs, -2,
                          QStringLiteral("sfInspect_Set消費税の呼び出しでエラー"));
    line.setValue(at.税抜金額, net);
    line.setValue(at.税込金額, gross);
    return QString();
}

QString CB仕訳伝票::completeLine(SlipPassLine& line, const SlipLineFields& fields, LineStamp& stamp,
                                 SaveRefusal& refusal, bool& blank) {
    // A line nobody filled is removed after the pass: its sides are not checked.
    blank = blankLine(line, fields, m伝票タイプ);
    if (blank) {
        if (lines()->recordCount() < 2) refusal.code = kNoAccounts;
        return QString();
    }
    for (size_t s = 0; s < fields.sides.size(); ++s) {
        const SlipLineFields::Side& at = fields.sides[s];
        const vb::Variant &dept = line.value(at.部門ID), &main = line.value(at.主科目ID);
        // sfInspect_保存Sub's check, the side's values read where they stand.
        int16_t code = 0;
        const QString r = vb::trap(QStringLiteral("sfInspect_保存Sub "), [&] {
            code = sideCode(dept, main, line.value(at.副科目ID), line.value(at.入力金額),
                            line.value(at.部門の順番), line.value(at.主科目の順番),
                            line.value(at.副科目のコード), stamp.accounts);
            return QString();
        });
        if (!r.isEmpty())
            return chainError(r, u"sfInspect_保存 "_qs, -1,
                              QStringLiteral("sfInspect_保存Subの呼び出しでエラー"));
        if (code != 0) {
            refusal.code = code;
            refusal.side = kSides[s];
            return QString();
        }
        if (noAccount(main) && dfNullToLong(dept) != 0) {
            line.setValue(at.部門ID, 0);
            line.setValue(at.部門の順番, 0);
            line.setValue(at.部門名, u""_qs);
        }
    }
    if (noAccounts(line, fields)) {
        refusal.code = kNoAccounts;
        return QString();
    }
    for (size_t s = 0; s < fields.sides.size(); ++s) {
        bool refused = false;
        const QString r = taxSide(line, fields, int(s), stamp, refused);
        if (!r.isEmpty()) return r;
        if (refused) {
            refusal.code = kBadRounding;
            refusal.side = kSides[s];
            return QString();
        }
    }
    if (!templates()) {
        line.setSameValue(fields.日付, stamp.date, stamp.kept[0]);
        if (!stamp.月度) {
            const double serial = vb::CDate(stamp.date).asDateSerial();
            stamp.月度 = double(vb::Year(serial) * 100 + vb::Month(serial));
        }
        line.setSameValue(fields.月度, *stamp.月度, stamp.kept[1]);
    }
    line.setSameValue(fields.伝票タイプ, m伝票タイプ >= 1 && m伝票タイプ <= 3 ? m伝票タイプ : int16_t{3},
                      stamp.kept[2]);
    line.setSameValue(fields.仕訳タイプ, stamp.仕訳タイプ, stamp.kept[3]);
    line.finish();
    return QString();
}

QString CB仕訳伝票::removeBlankLines(const SlipLineFields& at, SaveRefusal& refusal) {
    const auto rst = lines();
    // The search walks the lines to their end: a save refused afterwards (its balance) leaves the
    // user on the lines, so the current line comes back, or the first when it was a blank one.
    const bool onLine = !rst->eof() && !rst->bof();
    const std::optional<vb::Variant> current =
        onLine && !blankLine(ShownLine(rst), at, m伝票タイプ) ? std::optional(rst->bookmark()) : std::nullopt;
    for (bool again = true; again;) {
        again = false;
        for (rst->moveFirst(); !rst->eof(); rst->moveNext()) {
            if (!blankLine(ShownLine(rst), at, m伝票タイプ)) continue;
            if (rst->recordCount() < 2) {
                refusal = {kNoAccounts, 1, QString()};
                return QString();
            }
            int16_t gridRow = 1;
            const QString r = ProxyHS->sf明細Delete(0, gridRow);
            if (!r.isEmpty() && r != u"No Delete" && r != u"Last Row") return r;
            again = true;
            break;
        }
    }
    if (current)
        rst->setBookmark(*current);
    else
        rst->moveFirst();  // one line at least is left: the last one is never removed
    合計計算実行();
    return QString();
}

QString CB仕訳伝票::sfInspect_保存(SaveRefusal& refusal, std::shared_ptr<ado::Recordset>& passLines,
                                   bool& passInOrder) {
    return vb::trap(QStringLiteral("sfInspect_保存 "), [&]() -> QString {
        refusal = {};
        passLines.reset();
        passInOrder = false;
        const auto head = header();
        const int32_t listCode = dfNullToLong(head->value(u"変換後仕訳タイプ"_qs));
        const vb::Variant date = templates() ? vb::Variant() : head->value(u"日付"_qs);
        head->setValue(u"仕訳タイプ"_qs, listCode == 8 ? df期間区分(date) : int16_t(listCode));
        head->update();
        if (dfIsEmptyRst(vb::Variant(lines()))) return QString();
        auto clone = lines()->clone();
        const bool inOrder = linesInOrder(*clone);
        if (!inOrder) clone->setSort(u"順番"_qs);
        const SlipLineFields at(*clone);
        // Taxed at the slip's own date, the header's; templates have none and use the class's.
        SlipAccountAnswers accounts;
        LineStamp stamp{templates() ? m日付 : head->value(u"日付"_qs),
                        dfNullToZero(head->value(u"仕訳タイプ"_qs)), std::nullopt,
                        RatesInForce(gCol税区分, gCol税率), accounts};
        // The balance of the lines kept: the live lines completed (blank lines are removed below).
        vb::Currency debit, credit;
        bool anyBlank = false;
        const int count = clone->recordCount();
        for (int shown = 0; shown < count; ++shown, ++refusal.line) {
            bool blank = false;
            SlipPassLine line(clone, shown);
            const QString r = completeLine(line, at, stamp, refusal, blank);
            if (!r.isEmpty() || refusal.code != 0) return r;
            anyBlank = anyBlank || blank;
            if (!blank && isLive(line, at)) {
                debit += grossOf(line, at.sides[0]);
                credit += grossOf(line, at.sides[1]);
            }
        }
        refusal.line = 1;
        if (anyBlank) {
            const QString r = removeBlankLines(at, refusal);
            if (!r.isEmpty() || refusal.code != 0) return r;
        }
        if (debit != credit) refusal.code = kUnbalanced;
        passLines = clone;
        // The view shows the lines in the order the coding walks them when they stood in 順番 order
        // already and no line was removed.
        passInOrder = inOrder && !anyBlank;
        return QString();
    });
}

bool CB仕訳伝票::balanced(const std::shared_ptr<ado::Recordset>& lines) {
    const SlipLineFields at(*lines);
    vb::Currency debit, credit;
    for (auto clone = lines->clone(); !clone->eof(); clone->moveNext()) {
        const ShownLine line(clone);
        if (!isLive(line, at)) continue;
        debit += grossOf(line, at.sides[0]);
        credit += grossOf(line, at.sides[1]);
    }
    return debit == credit;
}

QString CB仕訳伝票::refusalMessage(const SaveRefusal& refusal) {
    const QString n = QString::number(refusal.line);
    switch (refusal.code) {
        case 1:
            return n + QStringLiteral(" 行目の") + refusal.side + QStringLiteral("部門が不正です");
        case 2:
            return n + QStringLiteral(" 行目の") + refusal.side + QStringLiteral("主科目がが不正です");
        case 3:
            return n + QStringLiteral(" 行目の") + refusal.side + QStringLiteral("副科目が不正です");
        case 4:
            return n + QStringLiteral(" 行目の") + refusal.side + QStringLiteral("金額が不正です");
        case kUnbalanced:
            return QStringLiteral("貸借金額が不正です");
        case kBadRounding:
            return n + QStringLiteral(" 行目の") + refusal.side + QStringLiteral("端数計算が不正です");
    }
    return n + QStringLiteral(" 行目の貸借の科目が空です");
}

// The largest template ID ever used, by a template or by the periodic slips posted from one, plus 1.
QString CB仕訳伝票::nextTemplateID(qint64& next) const {
    vb::CollectionPtr rows;
    const QString r = sfCreateCollectionBySQL(
        u"SELECT Max(T_自動仕訳伝票.ID) FROM T_自動仕訳伝票 UNION ALL SELECT Max(T_仕訳伝票明細.定時仕訳ID) "
        u"FROM "
        "T_仕訳伝票明細 UNION ALL SELECT Max(Val([定時仕訳IDTuki])) FROM T_仕訳伝票 WHERE "
        "T_仕訳伝票.定時仕訳IDTuki "
        "Like '#*-*';"_qs,
        gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(), rows, gDBPassword);
    if (!r.isEmpty()) return r;
    qint64 largest = 0;
    for (const vb::Variant& row : *rows)
        if (!row(0).isNull()) largest = std::max(largest, qint64(vb::CDbl(row(0))));
    next = largest + 1;
    return QString();
}

QString CB仕訳伝票::sfDatasetSave(QString& 新規編集) {
    const QString name = QStringLiteral("sfDatasetSave ");
    return vb::trap(QStringLiteral("sfDatasetSave"), [&]() -> QString {
        QString r;
        if (mHost) {
            r = mHost->sfSetDataToFieldFromControl(*ProxyHS, headerTable());
            if (!r.isEmpty())
                return chainError(r, name, -2,
                                  QStringLiteral("Proxy.sfSetDataToFieldFromControlの呼び出しでエラー"));
        }
        SaveRefusal refusal;
        std::shared_ptr<ado::Recordset> passLines;
        bool passInOrder = false;
        r = sfInspect_保存(refusal, passLines, passInOrder);
        if (!r.isEmpty()) return chainError(r, name, -1, QStringLiteral("sfInspect_保存の呼び出しでエラー"));
        if (refusal.code != 0) return refusalMessage(refusal);
        if (!passLines)
            r = sfInspect_諸口(lines());
        else if (passInOrder)
            r = codeEntriesOfShownLines(passLines);
        else
            r = codeEntriesOfView(passLines);
        if (!r.isEmpty()) return chainError(r, name, -2, QStringLiteral("sfInspect_諸口 の呼び出しでエラー"));
        r = ProxyHS->sfSetIDName(headerKeyList(), headerKeyList(), lineKeyList(), 0);
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfSetIDNameの呼び出しでエラー"));
        const auto head = header();
        ProxyHS->sfRstMoveFirst(head);
        // A new template takes an ID that no template and no posted slip ever had, so that it never
        // inherits the posted slips of a deleted one; its lines are numbered by the file.
        const bool ownID = templates() && 新規編集 == u"新規";
        if (ownID) {
            qint64 next = 0;
            r = nextTemplateID(next);
            if (!r.isEmpty())
                return chainError(r, name, -1, QStringLiteral("nextTemplateIDの呼び出しでエラー"));
            head->setValue(u"ID"_qs, next);
        }
        ProxyHS->setAutoNumberIsMyAutoNumber(mAutoNumber != 0 && !ownID);
        r = ProxyHS->sfSetAutoFieldName(ownID ? emptyList() : headerKeyList(), lineKeyList(), 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfSetAutoFieldNameの呼び出しでエラー"));
        head->setValue(u"伝票タイプ"_qs, m伝票タイプ);
        // The slip is the saving operator's now; its name goes with it, shown now and again after an undo.
        if (!templates()) {
            head->setValue(u"入力者ID"_qs, m入力者ID);
            head->setValue(u"氏名"_qs, m入力者名);
        }
        head->update();
        r = ProxyHS->sfDataSetSave(headerTable(), vb::Array::of({lineTable()}), firstTableList(), 新規編集,
                                   u""_qs);
        if (!r.isEmpty()) {
            if (templates() && vb::Val(r.mid(22)) == -2147467259.0)
                return QStringLiteral("仕訳番号が重複しています");
            return chainError(r, name, -3, QStringLiteral("Proxy.sfDatasetSaveの呼び出しでエラー"));
        }
        if (mHost) {
            r = mHost->sfDatasetShow(head, headerTable());
            if (!r.isEmpty())
                return chainError(r, u"sfDatasetSave"_qs, -7,
                                  QStringLiteral("Display.sfDatasetShowの呼び出しでエラー"));
        }
        ProxyHS->sf明細Sort(0, QStringLiteral("順番 ASC"));
        if (!templates()) {
            m白紙日付 = dfNullToZero(head->value(u"日付"_qs));
            m白紙仕訳タイプ = static_cast<int16_t>(dfNullToLong(head->value(u"仕訳タイプ"_qs)));
        }
        return QString();
    });
}

QString CB仕訳伝票::sfDatasetUndo() {
    const QString name = QStringLiteral("sfDatasetUndo ");
    return vb::trap(name, [&]() -> QString {
        QString r = ProxyHS->sfDataSetFrom一次(vb::Variant::missing(), vb::Array::of({lineSQL(u"0"_qs)}), 0);
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfDataSetFrom一次 の呼び出しでエラー"));
        if (mHost) {
            r = mHost->sfDatasetShow(header(), headerTable());
            if (!r.isEmpty())
                return chainError(r, name, -4, QStringLiteral("Display.sfDatasetShow の呼び出しでエラー"));
        }
        ProxyHS->sf明細Sort(0, QStringLiteral("順番 ASC"));
        if (I仕訳明細Row* current = mHost ? mHost->currentRow() : nullptr) {
            r = current->sfUserControlRefresh();
            if (!r.isEmpty())
                return chainError(
                    r, name, -6,
                    QStringLiteral(
                        "DataRepeater明細.RepeatedControl.sfUserControlRefresh の呼び出しでエラー"));
        }
        合計計算実行();
        return QString();
    });
}

QString CB仕訳伝票::sfDatasetDelete(const vb::Variant& ID) {
    const QString name = QStringLiteral("sfDatasetDelete ");
    QString failure = vb::trap(name, [&]() -> QString {
        QString r = ProxyHS->sfExecuteTransOn();
        if (!r.isEmpty())
            return chainError(r, name, -1, QStringLiteral("Proxy.sfExecuteTransOn の呼び出しでエラー"));
        const QString id = QString::number(vb::CLng(ID));
        const QString head = headerTable(), line = lineTable();
        r = ProxyHS->sfExecuteTrans(QStringLiteral("DELETE ") + head + QStringLiteral(".ID From ") + head +
                                    QStringLiteral(" WHERE (((") + head + QStringLiteral(".ID)=") + id +
                                    QStringLiteral("));"));
        if (!r.isEmpty())
            return chainError(r, name, -2, QStringLiteral("Proxy.sfExecuteTrans の呼び出しでエラー"));
        r = ProxyHS->sfExecuteTrans(QStringLiteral("DELETE ") + line + QStringLiteral(".ID From ") + line +
                                    QStringLiteral(" WHERE (((") + line + QStringLiteral(".ID)=") + id +
                                    QStringLiteral("));"));
        if (!r.isEmpty())
            return chainError(r, name, -3, QStringLiteral("Proxy.sfExecuteTrans の呼び出しでエラー"));
        return QString();
    });
    const QString off = ProxyHS->sfExecuteTransOff();
    if (!failure.isEmpty()) return failure;
    if (!off.isEmpty())
        return chainError(off, name, -4, QStringLiteral("Proxy.sfExecuteTransOff の呼び出しでエラー"));
    return QString();
}
