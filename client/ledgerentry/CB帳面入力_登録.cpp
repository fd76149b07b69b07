// Checking and saving the added rows of ledger-style entry: the slip row record of each row, the
// line tax of the ledger account's side, the resolution of the account codes, the refusals, and
// the slips written in one transaction of the company file.
#include <QDate>
#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <initializer_list>
#include <optional>
#include <unordered_map>

#include "client/company/M月ロック.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/ledgerentry/CB帳面入力.h"
#include "client/slips/SlipLineRows.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Result.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

namespace {

const QString kSides[] = {QStringLiteral("借方"), QStringLiteral("貸方")};

vb::Currency money(const vb::Variant& value) { return vb::CCur(dfNullToZero(value)); }

// vb::CStr of the numbers and dates of one pass, each made once for its subtype and value: the rows
// of a pass repeat the same few codes, rates, amounts and dates. Other values are made every time.
class Texts {
public:
    QString of(const vb::Variant& value) {
        const std::optional<Key> key = keyOf(value);
        if (!key) return vb::CStr(value);
        const auto it = texts_.find(*key);
        if (it != texts_.end()) return it->second;
        return texts_.emplace(*key, vb::CStr(value)).first->second;
    }
    // dfNullToStr of the value: a number's or a date's text made once, as of() makes it.
    QString orEmpty(const vb::Variant& value) { return keyOf(value) ? of(value) : dfNullToStr(value); }

private:
    using Key = std::pair<int, uint64_t>;  // the subtype, the value's bits
    struct Hash {
        size_t operator()(const Key& key) const {
            return std::hash<uint64_t>{}(key.second) * 31u + size_t(key.first);
        }
    };
    static std::optional<Key> keyOf(const vb::Variant& value) {
        const int type = int(value.type());
        switch (value.type()) {
            case vb::VarType::Integer:
                return Key{type, uint64_t(int64_t{value.asInteger()})};
            case vb::VarType::Long:
                return Key{type, uint64_t(int64_t{value.asLong()})};
            case vb::VarType::Byte:
                return Key{type, value.asByte()};
            case vb::VarType::Currency:
                return Key{type, uint64_t(value.asCurrency().raw())};
            case vb::VarType::Single:
                return Key{type, std::bit_cast<uint32_t>(value.asSingle())};
            case vb::VarType::Double:
                return Key{type, std::bit_cast<uint64_t>(value.asDouble())};
            case vb::VarType::Date:
                return Key{type, std::bit_cast<uint64_t>(value.asDateSerial())};
            default:
                return std::nullopt;
        }
    }
    std::unordered_map<Key, QString, Hash> texts_;
};

QString text(const vb::Variant& value, Texts& texts) { return texts.of(dfNullToZero(value)); }
QString text(vb::Currency amount, Texts& texts) { return texts.of(vb::Variant(amount)); }
// The number a text begins with (0 for none).
double numberOf(const QString& value) { return vb::Val(value); }

// The hourglass while a pass runs, the default pointer on every way out.
struct Hourglass {
    Hourglass() { forms::setMousePointer(forms::pointer::Hourglass); }
    ~Hourglass() { forms::setMousePointer(forms::pointer::Default); }
};

// The number a list column holds: a whole number as it is, any other value by the number its text
// begins with.
double numberIn(const vb::Variant& value) {
    switch (value.type()) {
        case vb::VarType::Integer:
            return value.asInteger();
        case vb::VarType::Long:
            return value.asLong();
        case vb::VarType::Byte:
            return value.asByte();
        default:
            return vb::Val(vb::CStr(value));
    }
}

// dfNullToLong of a value, a whole number read as it is.
int32_t wholeNumber(const vb::Variant& value) {
    switch (value.type()) {
        case vb::VarType::Integer:
            return value.asInteger();
        case vb::VarType::Long:
            return value.asLong();
        default:
            return dfNullToLong(value);
    }
}

// The columns of a list entry and the numbers they must hold, at most three, kept in place: every
// row of a pass looks up its accounts with one.
class Wanted {
public:
    using Item = std::pair<int, double>;
    Wanted(std::initializer_list<Item> items) : size_(items.size()) {
        std::copy(items.begin(), items.end(), items_.begin());
    }
    const Item* begin() const { return items_.data(); }
    const Item* end() const { return items_.data() + size_; }
    size_t size() const { return size_; }
    const Item& operator[](size_t k) const { return items_[k]; }

private:
    std::array<Item, 3> items_{};
    size_t size_;
};

// The first entry whose columns equal the numbers given (a Null column never matches).
bool findEntry(const vb::CollectionPtr& list, const Wanted& wanted, vb::Variant& found) {
    if (!list) return false;
    for (const vb::Variant& e : *list) {
        bool all = true;
        for (const auto& [column, value] : wanted) {
            if (!all) break;
            const vb::Variant& v = e(column);
            all = !v.isNull() && numberIn(v) == value;
        }
        if (!all) continue;
        found = e;
        return true;
    }
    return false;
}

// The tax-included and tax-excluded amounts of a side, worked out from its amount, tax and tax
// treatment; kept with those texts for the next row's side, which mostly has the same ones.
struct GrossAndNet {
    QString amount, tax, treatment;
    std::optional<std::pair<vb::Currency, vb::Currency>> sums;  // none before the first row

    void fill(仕訳行SideType& side) {
        if (!sums || side.入力金額 != amount || side.税金額 != tax || side.税処理 != treatment) {
            const vb::Currency a = vb::CCur(numberOf(side.入力金額)), t = vb::CCur(numberOf(side.税金額));
            const bool included = numberOf(side.税処理) == 3;
            sums.emplace(included ? a : a + t, included ? a - t : a);
            amount = side.入力金額;
            tax = side.税金額;
            treatment = side.税処理;
        }
        side.税込金額 = sums->first;
        side.税抜金額 = sums->second;
    }
};

}  // namespace

// The entries of the lists a pass resolves codes in, found through an index of each list and set of
// columns made at its first use in the pass: a pass looks up every row's accounts in the same lists,
// which do not change while it runs. The index finds what findEntry finds: the first entry whose
// columns, none Null, hold the numbers. A list whose entries cannot all be read so is searched
// entry by entry, as findEntry does.
class CB帳面入力::EntryLookups {
public:
    // The text (vb::CStr) of a column of the entry found; nullopt when none is.
    std::optional<QString> text(const vb::CollectionPtr& list, const Wanted& wanted, int column) {
        if (!list) return std::nullopt;
        Columns columns;
        Numbers key{};
        for (size_t k = 0; k < wanted.size(); ++k) {
            columns.at[k] = wanted[k].first;
            key[k] = wanted[k].second + 0.0;  // -0 is 0
        }
        columns.count = wanted.size();
        Index& index = indexOf(*list, columns);
        if (!index.usable) {
            vb::Variant entry;
            if (!findEntry(list, wanted, entry)) return std::nullopt;
            return vb::CStr(entry(column));
        }
        const auto it = index.first.find(key);
        if (it == index.first.end()) return std::nullopt;
        Found& found = it->second;
        const auto known = found.texts.find(column);
        if (known != found.texts.end()) return known->second;
        const QString value = vb::CStr((*found.entry)(column));
        found.texts.emplace(column, value);
        return value;
    }

private:
    using Numbers = std::array<double, 3>;
    struct Columns {
        std::array<int, 3> at{};
        size_t count = 0;
        bool operator==(const Columns&) const = default;
    };
    struct Hash {
        size_t operator()(const Numbers& n) const {
            size_t h = 0;
            for (const double d : n) h = h * 1000003u ^ std::hash<double>{}(d);
            return h;
        }
    };
    struct Found {
        const vb::Variant* entry;
        std::unordered_map<int, QString> texts;  // by column, as asked
    };
    struct Index {
        const vb::Collection* list = nullptr;
        Columns columns;
        bool usable = true;
        std::unordered_map<Numbers, Found, Hash> first;
    };

    Index& indexOf(const vb::Collection& list, const Columns& columns) {
        for (Index& index : indexes_)
            if (index.list == &list && index.columns == columns) return index;
        Index& index = indexes_.emplace_back();
        index.list = &list;
        index.columns = columns;
        try {
            for (const vb::Variant& e : list) {
                Numbers key{};
                bool complete = true;
                for (size_t k = 0; k < columns.count && complete; ++k) {
                    const vb::Variant& v = e(columns.at[k]);
                    complete = !v.isNull();
                    if (complete) key[k] = numberIn(v) + 0.0;
                }
                if (complete) index.first.try_emplace(key, Found{&e, {}});
            }
        } catch (const vb::Error&) {
            index.usable = false;
            index.first.clear();
        }
        return index;
    }

    std::vector<Index> indexes_;
};

// What one pass over the rows works out once: the list indexes, the texts of the ledger account's
// codes, and those of its settings for a debit (0) and a credit (1).
struct CB帳面入力::Pass {
    EntryLookups lists;
    Texts texts;
    std::optional<仕訳行SideType> account;
    std::optional<仕訳行SideType> settings[2];
    GrossAndNet sums[2];  // the debit's and the credit's
};

// One row of the rows in 順番 order, read in place: the rows are not moved, and each column is
// found once per pass (a ledger may have ten thousand rows).
class CB帳面入力::RowValues {
public:
    enum Column {
        k順番,
        k既存データ,
        k部門の順番,
        k主科目の順番,
        k副科目のコード,
        k借方入力金額,
        k借方税金額,
        k貸方入力金額,
        k貸方税金額,
        k税処理,
        k税区分ID,
        k税率,
        k事業区分,
        k端数計算,
        k日付,
        k付箋,
        k摘要,
        kColumns
    };

    explicit RowValues(std::shared_ptr<ado::Recordset> rows) : rows_(std::move(rows)) {
        static const QString kNames[kColumns] = {u"順番"_qs,
                                                 u"既存データ"_qs,
                                                 u"借方部門の順番"_qs,
                                                 u"借方主科目の順番"_qs,
                                                 u"借方副科目のコード"_qs,
                                                 u"借方入力金額"_qs,
                                                 u"借方税金額"_qs,
                                                 u"貸方入力金額"_qs,
                                                 u"貸方税金額"_qs,
                                                 u"借方税処理"_qs,
                                                 u"借方税区分ID"_qs,
                                                 u"借方税率"_qs,
                                                 u"借方事業区分"_qs,
                                                 u"借方端数計算"_qs,
                                                 u"日付"_qs,
                                                 u"付箋"_qs,
                                                 u"摘要"_qs};
        for (int c = 0; c < kColumns; ++c) positions_[size_t(c)] = rows_->fields().position(kNames[c]);
    }
    int position(Column column) const { return positions_[size_t(column)]; }
    // The row's values are read in place: a pass reads them and writes none.
    void moveTo(int row) { values_ = &rows_->valuesInPlace(row); }
    const vb::Variant& operator()(Column column) const {
        return (*values_)[size_t(positions_[size_t(column)])];
    }
    // The ledger account's side of the row: its amount or tax in the debit or the credit column.
    const vb::Variant& amount(bool debit) const { return (*this)(debit ? k借方入力金額 : k貸方入力金額); }
    const vb::Variant& tax(bool debit) const { return (*this)(debit ? k借方税金額 : k貸方税金額); }

private:
    std::shared_ptr<ado::Recordset> rows_;
    std::array<int, kColumns> positions_{};
    const std::vector<vb::Variant>* values_ = nullptr;
};

// ---- Line tax --------------------------------------------------------------------------------------

vb::Currency CB帳面入力::消費税計算(vb::Currency amount, const QString& side) const {
    const QString name = QStringLiteral("消費税計算");
    try {
        if (税処理 == 1 || amount == vb::Currency(0)) return {};
        const bool debit = side == u"借";
        const vb::Variant& category = debit ? 借方税区分名 : 貸方税区分名;
        const vb::Variant& rate = debit ? 借方税率 : 貸方税率;
        if (dfNullToStr(category) == u"対象外") return {};
        if (rate.isNull() || rate.isEmpty() || vb::CDbl(rate) == 0) return {};
        const auto tax = df消費税額(amount, vb::CDbl(rate), 税処理, 端数計算, dfNullToStr(category));
        if (tax) return *tax;
        showToolkitMessage(dfSemCreate(name, 5, QStringLiteral("税処理または端数計算が不正です"), QString()));
    } catch (const vb::Error& e) {
        showToolkitMessage(dfSemCreate(name, e.number(), e.description(), QString()));
    }
    return {};
}

// ---- The slip row record of a row -------------------------------------------------------------------

void CB帳面入力::derive(const RowValues& r, bool debit, 仕訳行DataType& record, Pass& pass) const {
    using C = RowValues;
    const vb::Currency amount = money(r.amount(debit));
    const vb::Currency tax = money(r.tax(debit));
    仕訳行SideType& own = debit ? record.借方 : record.貸方;
    仕訳行SideType& counter = debit ? record.貸方 : record.借方;
    // The ledger account's codes and settings are the same on every row of the pass: they are
    // made into texts at the first row that needs them, in the order a row makes them.
    std::optional<仕訳行SideType>& account = pass.account;
    std::optional<仕訳行SideType>& settings = pass.settings[debit ? 0 : 1];
    if (!account) {
        仕訳行SideType codes;
        codes.部門 = text(部門の順番, pass.texts);
        codes.主科目 = dfNullToStr(主科目の順番);
        codes.副科目 = text(副科目のコード, pass.texts);
        account = codes;
    }
    own.部門 = account->部門;
    own.主科目 = account->主科目;
    own.副科目 = account->副科目;
    own.入力金額 = text(税処理 == 1 ? amount + tax : amount, pass.texts);
    own.税金額 = 税処理 == 1 ? u"0"_qs
                             : text(消費税計算(vb::CCur(numberOf(own.入力金額)), debit ? u"借"_qs : u"貸"_qs),
                                    pass.texts);
    if (!settings) {
        仕訳行SideType side;
        // An account without a tax treatment (0) passes the check as a side without one.
        side.税処理 = 税処理 == 0 ? QString() : QString::number(税処理);
        side.税区分ID = dfNullToStr(debit ? 借方税区分ID : 貸方税区分ID);
        side.税率 = dfNullToStr(debit ? 借方税率 : 貸方税率);
        side.事業区分 = QString::number(g会社.事業区分);
        settings = side;
    }
    own.税処理 = settings->税処理;
    own.税区分ID = settings->税区分ID;
    own.税率 = settings->税率;
    own.事業区分 = settings->事業区分;
    own.端数計算 = 端数計算;
    counter.部門 = text(r(C::k部門の順番), pass.texts);
    counter.主科目 = text(r(C::k主科目の順番), pass.texts);
    counter.副科目 = text(r(C::k副科目のコード), pass.texts);
    counter.入力金額 = text(amount, pass.texts);
    counter.税金額 = text(tax, pass.texts);
    // A counter account the row could not resolve has no tax settings: an empty treatment passes
    // its check, the other values count as 0.
    counter.税処理 = pass.texts.orEmpty(r(C::k税処理));
    counter.税区分ID = text(r(C::k税区分ID), pass.texts);
    counter.税率 = text(r(C::k税率), pass.texts);
    counter.事業区分 = text(r(C::k事業区分), pass.texts);
    counter.端数計算 = int16_t(dfNullToLong(r(C::k端数計算)));
    record.伝票タイプ = !現金 ? u"3"_qs : debit ? u"1"_qs : u"2"_qs;
    pass.sums[0].fill(record.借方);
    pass.sums[1].fill(record.貸方);
}

// ---- Resolving the account codes --------------------------------------------------------------------

int16_t CB帳面入力::df部門検証(仕訳行DataType& record, EntryLookups& lists) const {
    return vb::trapValue(int16_t(3), [&]() -> int16_t {
        for (int s = 0; s < 2; ++s) {
            QString& field = s == 0 ? record.借方.部門 : record.貸方.部門;
            if (field.isEmpty()) continue;
            const std::optional<QString> name = lists.text(gCol部門, {{0, numberOf(field)}}, 1);
            if (!name) return int16_t(s + 1);
            field = *name;
        }
        return int16_t(0);
    });
}

int16_t CB帳面入力::df主科目検証(仕訳行DataType& record, EntryLookups& lists) const {
    return vb::trapValue(int16_t(3), [&]() -> int16_t {
        const bool departments = g会社.部門設定 == 1;
        for (int s = 0; s < 2; ++s) {
            仕訳行SideType& side = s == 0 ? record.借方 : record.貸方;
            if (side.主科目.isEmpty()) continue;
            const std::optional<QString> id =
                departments
                    ? lists.text(gCol主科目残高, {{1, numberOf(side.主科目)}, {16, numberOf(side.部門)}}, 0)
                    : lists.text(gCol主科目, {{1, numberOf(side.主科目)}}, 0);
            if (!id) return int16_t(s + 1);
            side.主科目 = *id;
        }
        return int16_t(0);
    });
}

int16_t CB帳面入力::df副科目検証(仕訳行DataType& record, EntryLookups& lists) const {
    return vb::trapValue(int16_t(3), [&]() -> int16_t {
        const bool departments = g会社.部門設定 == 1;
        for (int s = 0; s < 2; ++s) {
            仕訳行SideType& side = s == 0 ? record.借方 : record.貸方;
            if (numberOf(side.副科目) == 0) continue;
            const std::optional<QString> id =
                departments
                    ? lists.text(
                          gCol副科目残高,
                          {{4, numberOf(side.副科目)}, {3, numberOf(side.主科目)}, {19, numberOf(side.部門)}},
                          0)
                    : lists.text(gCol副科目, {{4, numberOf(side.副科目)}, {3, numberOf(side.主科目)}}, 0);
            if (!id) return int16_t(s + 1);
            side.副科目 = *id;
        }
        return int16_t(0);
    });
}

int16_t CB帳面入力::df税処理検証(const 仕訳行DataType& record) const {
    return vb::trapValue(int16_t(-1), [&]() -> int16_t {
        for (int s = 0; s < 2; ++s) {
            const QString& value = s == 0 ? record.借方.税処理 : record.貸方.税処理;
            if (value.isEmpty()) continue;
            const double n = numberOf(value);
            if (n < 1 || n > 4) return int16_t(s + 1);
        }
        return int16_t(0);
    });
}

// ---- Checking the rows ----------------------------------------------------------------------------

// The refusal of one row, "" when it passed; the record then holds IDs.
QString CB帳面入力::checkRow(const RowValues& r, 仕訳行DataType& record, std::optional<int32_t>& number,
                             Pass& pass) {
    number = vb::CLng(r(RowValues::k順番));
    // The row's number goes into a refusal only: its text is made for one.
    const auto N = [&] { return QString::number(*number); };
    const bool debit = money(r(RowValues::k借方入力金額)) > vb::Currency(0);
    derive(r, debit, record, pass);
    const vb::Variant date = r(RowValues::k日付);
    record.日付 = date.type() == vb::VarType::Date ? pass.texts.of(date) : dfNullToStr(date);
    record.付箋 = int16_t(dfNullToLong(r(RowValues::k付箋)));
    record.摘要 = dfNullToStr(r(RowValues::k摘要));
    if (numberOf(record.借方.入力金額) == 0 && numberOf(record.貸方.入力金額) == 0)
        return N() + QStringLiteral("行目の金額が不正です。");
    if (!vb::IsDate(date)) return N() + QStringLiteral("行目の日付が不正です。");
    const double day = vb::CDbl(vb::CDate(date));
    if (day < vb::CDbl(g会社.会計期間開始日) || day > vb::CDbl(g会社.会計期間終了日))
        return N() + QStringLiteral("行目の日付が不正です。");
    if (monthLocks && monthlock::isLocked(monthLocks(), df期間区分(vb::CDate(date)), day))
        return QStringLiteral("この月は、ロックされています");
    const auto sideWords = [&](int16_t code, const QString& words, const QString& failure) -> QString {
        if (code == 0) return QString();
        if (code == 1) return QStringLiteral("借方 ") + N() + words;
        if (code == 2) return QStringLiteral("貸方 ") + N() + words;
        return N() + failure;
    };
    QString refusal;
    if (g会社.部門設定 == 1) {
        refusal = sideWords(df部門検証(record, pass.lists), QStringLiteral("行目の部門データが不正です。"),
                            QStringLiteral("行目の部門データ検証中にエラー発生。"));
        if (!refusal.isEmpty()) return refusal;
    } else {
        record.借方.部門.clear();
        record.貸方.部門.clear();
    }
    refusal = sideWords(df主科目検証(record, pass.lists), QStringLiteral("行目の主科目データが不正です。"),
                        QStringLiteral("行目の主科目データ検証中にエラー発生。"));
    if (!refusal.isEmpty()) return refusal;
    refusal = sideWords(df副科目検証(record, pass.lists), QStringLiteral("行目の副科目データが不正です。"),
                        QStringLiteral("行目の副科目データ検証中にエラー発生。"));
    if (!refusal.isEmpty()) return refusal;
    // The ledger's own account as the counter account would debit and credit it alike.
    if (record.借方.部門 == record.貸方.部門 && record.借方.主科目 == record.貸方.主科目 &&
        record.借方.副科目 == record.貸方.副科目)
        return N() + QStringLiteral("行目の相手科目が帳面の科目と同じです。");
    return sideWords(df税処理検証(record), QStringLiteral("行目の税処理データが不正です。"),
                     QStringLiteral("行目の税処理データ検証中にエラー発生。"));
}

bool CB帳面入力::isEntered(const vb::Variant& existing) { return wholeNumber(existing) == 2; }

std::vector<int> CB帳面入力::countedRows(const std::shared_ptr<ado::Recordset>& rows, RowValues& r,
                                         std::optional<vb::Error>& unreadable) {
    const bool departments = g会社.部門設定 == 1;
    if (counted_ && counted_->rows == rows && counted_->revision == rows->revision() &&
        counted_->departments == departments)
        return counted_->places;
    // A row counts when it names a counter account or holds an amount on either side.
    std::vector<RowValues::Column> content = {RowValues::k主科目の順番, RowValues::k副科目のコード,
                                              RowValues::k借方入力金額, RowValues::k貸方入力金額};
    if (departments) content.push_back(RowValues::k部門の順番);
    // The rows entered here are few among the loaded ones: the rows keep which of them are
    // (isEntered, watched from their load on), and only those are read further.
    std::vector<int> entered;
    std::optional<vb::Error> stopped;  // the rows could not be read
    try {
        rows->scanFieldWhere(r.position(RowValues::k既存データ), isEntered,
                             [&](int row, const vb::Variant&) { entered.push_back(row); });
    } catch (const vb::Error& e) {
        stopped = e;
    }
    std::vector<int> places;
    try {
        for (const int i : entered) {
            r.moveTo(i);
            bool filled = false;
            for (const RowValues::Column column : content)
                filled = filled || vb::CDbl(dfNullToZero(r(column))) > 0;
            if (filled) places.push_back(i);
        }
    } catch (const vb::Error& e) {
        unreadable = e;
        return places;
    }
    if (stopped) {
        unreadable = stopped;
        return places;
    }
    counted_ = CountedRows{rows, rows->revision(), departments, places};
    return places;
}

QString CB帳面入力::walk(std::vector<仕訳行DataType>& records) {
    std::optional<int32_t> number;  // of the row being checked
    const auto N = [&] { return number ? QString::number(*number) : QString(); };
    try {
        // The rows in 順番 order, read in place: only the rows entered here are saved.
        const std::shared_ptr<ado::Recordset> rows = ordered();
        RowValues r(rows);
        std::optional<vb::Error> unreadable;
        Pass pass;
        for (const int place : countedRows(rows, r, unreadable)) {
            r.moveTo(place);
            仕訳行DataType record;
            const QString refusal = checkRow(r, record, number, pass);
            if (!refusal.isEmpty()) return refusal + u" "_qs + N() + u"行目"_qs;
            records.push_back(std::move(record));
        }
        if (unreadable) throw *unreadable;
        return QString();
    } catch (const vb::Error& e) {
        return e.description() + u" "_qs + N() + u"行目"_qs;
    }
}

QString CB帳面入力::sf仕訳データ検証() {
    const Hourglass pointer;
    std::vector<仕訳行DataType> records;
    return walk(records);
}

// ---- Saving -----------------------------------------------------------------------------------------

QString CB帳面入力::sf仕訳GetTarget() {
    const QString name = QStringLiteral("sf仕訳GetTarget ");
    if (targetReady_) return QString();
    return vb::trap(name, [&]() -> QString {
        std::shared_ptr<ado::Connection> connection;
        const QString r = sfGetConnect(connection, companyPath_, gDBPassword);
        if (!r.isEmpty()) return chainError(r, name, -1, QStringLiteral("sfGetConnectの呼び出しでエラー"));
        // The two slip tables must be there before the first row is checked.
        connection->database().query(
            QStringLiteral("SELECT T_仕訳伝票.ID FROM T_仕訳伝票 WHERE T_仕訳伝票.ID = -1"));
        connection->database().query(
            QStringLiteral("SELECT T_仕訳伝票明細.ID FROM T_仕訳伝票明細 WHERE T_仕訳伝票明細.ID = -1"));
        target_ = connection;
        targetReady_ = true;
        return QString();
    });
}

// The statements of one registration pass, prepared once for all its slips inside the pass's
// transaction: the header INSERT and the slip line's, each line made in memory first (SlipLineRows)
// so that the compound-entry step fills it.
class CB帳面入力::SlipWriter {
public:
    enum Column {
        kID,
        k月度,
        k順番,
        k伝票タイプ,
        k仕訳タイプ,
        k日付,
        k摘要,
        k付箋,
        k削除,
        k定時仕訳ID,
        k定時仕訳月,
        kColumns
    };
    enum SideColumn {
        k部門ID,
        k主科目ID,
        k副科目ID,
        k税区分ID,
        k税率,
        k税処理,
        k端数計算,
        k入力金額,
        k税金額,
        k事業区分,
        k税抜金額,
        k税込金額,
        kSideColumns
    };

    explicit SlipWriter(const std::shared_ptr<ado::Connection>& target)
        : header(target->database().query(QStringLiteral(
              "INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 既印刷, 削除, 認証, "
              "変更ロック, 編集中, 定時仕訳IDTuki) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))),
          lines_(target) {
        // The header's constant columns, bound once for every slip of the pass: with every value a
        // parameter the INSERT is written without the column checks when its values need none.
        const std::array<vb::Variant, 6> constants = {2, 2, 0, 2, 2, u""_qs};
        for (size_t c = 0; c < constants.size(); ++c) header.bind(int(c) + 5, constants[c]);
        static const QString kNames[kColumns] = {
            u"ID"_qs,   u"月度"_qs, u"順番"_qs, u"伝票タイプ"_qs, u"仕訳タイプ"_qs, u"日付"_qs,
            u"摘要"_qs, u"付箋"_qs, u"削除"_qs, u"定時仕訳ID"_qs, u"定時仕訳月"_qs};
        static const QString kSideNames[kSideColumns] = {
            u"部門ID"_qs,   u"主科目ID"_qs, u"副科目ID"_qs, u"税区分ID"_qs, u"税率"_qs,     u"税処理"_qs,
            u"端数計算"_qs, u"入力金額"_qs, u"税金額"_qs,   u"事業区分"_qs, u"税抜金額"_qs, u"税込金額"_qs};
        for (int c = 0; c < kColumns; ++c) columns_[size_t(c)] = lines_.position(kNames[c]);
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < kSideColumns; ++c)
                sides_[size_t(s)][size_t(c)] = lines_.position(kSides[s] + kSideNames[c]);
    }
    // Binds a value of the header INSERT unless the slip before bound the very same there: a reset
    // statement keeps its bindings, and the slips of a pass share their few types and dates.
    void bindHeader(int index, const vb::Variant& value) {
        std::optional<vb::Variant>& bound = headerBound_[size_t(index - 1)];
        if (bound && bound->identical(value)) return;
        header.bind(index, value);
        bound = value;
    }
    // A new line: every field Null.
    void startLine() { line_ = &lines_.add(); }
    void set(Column column, const vb::Variant& value) { lines_.set(*line_, columns_[size_t(column)], value); }
    void setSide(int s, SideColumn column, const vb::Variant& value) {
        lines_.set(*line_, sides_[size_t(s)][size_t(column)], value);
    }
    // Sets a side's field from the record's text: its number, or its amount (asAmount), as the field
    // keeps it. The slips of a pass repeat their codes, rates and amounts, so the value is made again
    // only when the text differs from the one the slip before had there.
    void setSideText(int s, SideColumn column, const QString& text, bool asAmount = false) {
        Last& last = last_[size_t(s)][size_t(column)];
        if (!last.kept || last.text != text) {
            const double number = numberOf(text);
            last.kept = lines_.kept(sides_[size_t(s)][size_t(column)],
                                    asAmount ? vb::Variant(vb::CCur(number)) : vb::Variant(number));
            last.text = text;
        }
        (*line_)[size_t(sides_[size_t(s)][size_t(column)])] = *last.kept;
    }
    // The compound-entry step's coding of the line, "" when it succeeded.
    QString codeEntry() { return lines_.code(); }
    // Inserts the line as it stands now.
    void insertLine() { lines_.insertAll(); }

    // A record's date, its 仕訳タイプ and 月度, worked out once for each date text of the pass.
    struct Day {
        vb::Variant date;
        int16_t journalType;
        int32_t month;
    };
    const Day& day(const QString& text) {
        auto it = days_.find(text);
        if (it == days_.end()) {
            const vb::Variant date = vb::CDate(vb::Variant(text));
            const double serial = vb::CDbl(date);
            it = days_.emplace(text, Day{date, df期間区分(date), vb::Year(serial) * 100 + vb::Month(serial)})
                     .first;
        }
        return it->second;
    }

    jet::Query header;

private:
    std::array<std::optional<vb::Variant>, 4> headerBound_;  // what the header INSERT holds bound
    SlipLineRows lines_;
    SlipLineRows::Row* line_ = nullptr;  // the one line of the slip
    std::array<int, kColumns> columns_{};
    std::array<std::array<int, kSideColumns>, 2> sides_{};
    std::unordered_map<QString, Day> days_;
    struct Last {
        QString text;
        std::optional<vb::Variant> kept;  // none before the first slip
    };
    std::array<std::array<Last, kSideColumns>, 2> last_;  // each side field's last text and value
};

QString CB帳面入力::sf仕訳データ登録() {
    const QString name = QStringLiteral("sf仕訳データ登録 ");
    const Hourglass pointer;
    const QString prepared = sf仕訳GetTarget();
    if (!prepared.isEmpty()) {
        forms::msgBox(prepared + QStringLiteral(" 仕訳読込はキャンセルされました"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
        return dfSemCreate(name, 0, QString(), QString());
    }
    std::vector<仕訳行DataType> records;
    const QString refused = walk(records);
    if (!refused.isEmpty()) return refused;
    return vb::trap(name, [&]() -> QString {
        // Every slip or none: a failure half-way leaves the books as they were.
        jet::Transaction transaction(target_->database());
        {
            SlipWriter writer(target_);
            for (const 仕訳行DataType& record : records) {
                const QString r = sf仕訳SaveRecords(record, writer);
                if (!r.isEmpty())
                    return chainError(r, name, -2, QStringLiteral("sf仕訳SaveRecords の呼び出しでエラー"));
            }
        }
        transaction.commit();
        return QString();
    });
}

QString CB帳面入力::sf仕訳SaveRecords(const 仕訳行DataType& record, SlipWriter& writer) {
    const QString name = QStringLiteral("sf仕訳SaveRecords");
    return vb::trap(name, [&]() -> QString {
        using W = SlipWriter;
        jet::Database& db = target_->database();
        const SlipWriter::Day& day = writer.day(record.日付);
        const vb::Variant& date = day.date;
        const int16_t journalType = day.journalType;
        const int16_t slipType = int16_t(numberOf(record.伝票タイプ));
        writer.header.reset();
        writer.bindHeader(1, slipType);
        writer.bindHeader(2, journalType);
        writer.bindHeader(3, date);
        writer.bindHeader(4, 入力者ID);
        writer.header.next();
        const qint64 slip = db.lastInsertRowId();
        writer.startLine();
        writer.set(W::kID, slip);
        writer.set(W::k月度, day.month);
        writer.set(W::k順番, 1);
        writer.set(W::k伝票タイプ, slipType);
        writer.set(W::k仕訳タイプ, journalType);
        writer.set(W::k日付, date);
        for (int s = 0; s < 2; ++s) {
            const 仕訳行SideType& side = s == 0 ? record.借方 : record.貸方;
            writer.setSideText(s, W::k部門ID, side.部門);
            writer.setSideText(s, W::k主科目ID, side.主科目);
            writer.setSideText(s, W::k副科目ID, side.副科目);
            writer.setSideText(s, W::k税区分ID, side.税区分ID);
            writer.setSideText(s, W::k税率, side.税率);
            writer.setSideText(s, W::k税処理, side.税処理);
            writer.setSide(s, W::k端数計算, side.端数計算);
            writer.setSideText(s, W::k入力金額, side.入力金額, true);
            writer.setSideText(s, W::k税金額, side.税金額, true);
            writer.setSideText(s, W::k事業区分, side.事業区分);
            writer.setSide(s, W::k税抜金額, side.税抜金額);
            writer.setSide(s, W::k税込金額, side.税込金額);
        }
        writer.set(W::k摘要, record.摘要);
        writer.set(W::k付箋, record.付箋);
        writer.set(W::k削除, 2);
        writer.set(W::k定時仕訳ID, 0);
        writer.set(W::k定時仕訳月, 0);
        const QString inspected = writer.codeEntry();
        if (!inspected.isEmpty())
            return chainError(inspected, QStringLiteral("sfInspect_諸口 "), -2,
                              QStringLiteral("sfInspect_諸口 の呼び出しでエラー"));
        writer.insertLine();
        return QString();
    });
}
