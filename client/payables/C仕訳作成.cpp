/*
 * Turns a payment or expense record into a journal slip, replacing the slip that carries the same
 * tag. sf仕訳データ作成 calls sfGather, which checks the record and builds debit and credit lines with
 * their accounts and tax, and then sfWrite, which deletes the old slip and inserts the new one in
 * one transaction. Writing starts when no line has been refused. The account tables in accounts_
 * are loaded by sfGather and read by completeSide, so the load has to come before any side is
 * completed.
 */
#include "client/payables/C仕訳作成.h"

#include <QHash>
#include <QSet>
#include <array>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_期間.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/slips/SlipLineRows.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "rows/tax/M消費税計算.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

namespace {

// Positions in a T_名簿 row and a T_支払方法 row.
enum : int { k取引先ID = 0, k順番 = 1, k取引先名 = 2, k支払時借方 = 40, k費用借方 = 43, k費用貸方 = 46 };
// The account positions here and above are each the first of three neighbouring columns, read as
// department, main account and sub-account: k支払時借方 = 40 means 40, 41 and 42. A change in the
// column order of either table breaks them.
enum : int { kMethodID = 0, k支払区分 = 3, kMethodAccount = 31 };

// Index 0 is debit and 1 credit throughout. The names serve in messages and as field prefixes:
// "借方" and "部門ID" give the field "借方部門ID".
const QString kSideNames[2] = {QStringLiteral("借方"), QStringLiteral("貸方")};
// The fields of one side of a line, in the order the posting writes them.
constexpr std::array<const char16_t*, 12> kSideFields = {u"部門ID",   u"主科目ID", u"副科目ID", u"税区分ID",
                                                         u"税率",     u"税処理",   u"事業区分", u"端数計算",
                                                         u"入力金額", u"税金額",   u"税抜金額", u"税込金額"};

bool isGiven(const vb::Variant& v) { return !v.isNull() && !v.isEmpty(); }
// Null and Empty become 0, which the checks below treat as "no number".
int32_t number(const vb::Variant& v) { return isGiven(v) ? int32_t(vb::Val(dfNullToStr(v))) : 0; }
vb::Currency money(const vb::Variant& v) { return isGiven(v) ? vb::CCur(v) : vb::Currency(); }
// Packs two numbers into one hash key, a in the upper half: pair(1, 2) is 4294967298. The quint32
// cast keeps a negative b from spreading its sign bits over a.
qint64 pair(int32_t a, int32_t b) { return (qint64(a) << 32) | quint32(b); }

// The first row of the collection whose element at `position` holds the number.
vb::Variant rowWith(const vb::CollectionPtr& rows, int position, int32_t wanted) {
    // A missing collection and a number that is not found both give an Empty Variant, which the
    // caller tests with isEmpty().
    if (!rows) return {};
    for (const vb::Variant& row : *rows)
        if (number(row(position)) == wanted) return row;
    return {};
}

// Main and sub-accounts share this shape, so completeSide can take the tax settings from either
// one through the same pointer.
struct Account {
    int32_t id = 0;
    QString name;
    int16_t rounding = 0, business = 0;
    vb::Variant taxMode;
    int32_t taxCategory[2] = {0, 0};  // 借方税区分, 貸方税区分
};

struct TaxCategory {
    vb::Variant rate;
    QString name;
};

}  // namespace

namespace {

// The company's accounts as a posting needs them, read from the company file for every posting.
struct CompanyAccounts {
    // Reads the tables into hashes once per posting, so that the lines can be checked without a
    // query for each.
    void load(jet::Database& db) {
        departments = g会社.部門設定 == 1;
        departmentIDs.clear();
        mains.clear();
        subs.clear();
        withSubs.clear();
        inDepartment.clear();
        taxes.clear();
        for (jet::Query q = db.query(QStringLiteral("SELECT 順番, ID FROM T_部門")); q.next();)
            departmentIDs.insert(number(q.value(0)), number(q.value(1)));
        // Keyed by the number users enter, not by the ID. Disabled accounts are left out here and
        // so are refused later as if they did not exist.
        for (jet::Query q = db.query(
                 QStringLiteral("SELECT 主科目の順番, 主科目ID, 主科目名, 端数計算, 税処理, 事業区分, "
                                "借方税区分, 貸方税区分 FROM T_主科目 WHERE Enabled = 1"));
             q.next();)
            mains.insert(number(q.value(0)), account(q, 1));
        // A sub-account counts only while its main account is enabled too, hence the join.
        for (jet::Query q =
                 db.query(QStringLiteral("SELECT T_副科目.主科目ID, T_副科目.コード, T_副科目.副科目ID, "
                                         "T_副科目.副科目名, T_副科目.端数計算, "
                                         "T_副科目.税処理, T_副科目.事業区分, T_副科目.借方税区分, "
                                         "T_副科目.貸方税区分 FROM T_副科目 INNER JOIN "
                                         "T_主科目 ON T_副科目.主科目ID = T_主科目.主科目ID WHERE "
                                         "T_副科目.Enabled = 1 AND T_主科目.Enabled = 1"));
             q.next();) {
            // The code is unique only together with its main account, so both form the key.
            subs.insert(pair(number(q.value(0)), number(q.value(1))), account(q, 2));
            // Department 0 marks "has sub-accounts" for a company without departments;
            // completeSide looks it up with the same 0.
            withSubs.insert(pair(0, number(q.value(0))));
        }
        // With departments, a main account may have sub-accounts in one department and none in
        // another, so the set is built anew with the department ID in the key.
        if (departments) {
            withSubs.clear();
            for (jet::Query q =
                     db.query(QStringLiteral("SELECT 部門ID, 主科目ID FROM T_主科目残高 WHERE Enabled = 1"));
                 q.next();)
                inDepartment.insert(pair(number(q.value(0)), number(q.value(1))));
            for (jet::Query q = db.query(
                     QStringLiteral("SELECT 部門ID, 主科目ID, 副科目ID FROM T_副科目残高 WHERE Enabled = 1"));
                 q.next();) {
                subInDepartment.insert(pair(number(q.value(0)), number(q.value(2))));
                withSubs.insert(pair(number(q.value(0)), number(q.value(1))));
            }
        }
        for (jet::Query q =
                 db.query(QStringLiteral("SELECT ID, 税率, 税区分名 FROM T_税区分 WHERE 削除 <> 1"));
             q.next();)
            taxes.insert(number(q.value(0)), {q.value(1), dfNullToStr(q.value(2))});
        jet::Query locks = db.query(QStringLiteral("SELECT * FROM T_月ロック"));
        // A month is locked when its value is 1. The fill with 2 leaves all months open if the
        // table has no row. Month m is read from column m, so index 0 is unused.
        monthLocks.fill(2);
        if (locks.next())
            for (int m = 1; m <= 12; ++m) monthLocks[size_t(m)] = int16_t(number(locks.value(m)));
    }

    // Reads seven columns in a fixed order starting at `first`: ID, name, rounding, tax mode,
    // business type, debit and credit tax category. Both account queries have to list them in this
    // order.
    static Account account(jet::Query& q, int first) {
        Account a;
        a.id = number(q.value(first));
        a.name = dfNullToStr(q.value(first + 1));
        a.rounding = int16_t(number(q.value(first + 2)));
        a.taxMode = q.value(first + 3);
        a.business = int16_t(number(q.value(first + 4)));
        a.taxCategory[0] = number(q.value(first + 5));
        a.taxCategory[1] = number(q.value(first + 6));
        return a;
    }

    bool departments = false;
    QHash<int32_t, int32_t> departmentIDs;  // by 順番
    QHash<int32_t, Account> mains;          // by 主科目の順番
    QHash<qint64, Account> subs;            // by 主科目ID and コード
    QSet<qint64> withSubs;                  // main accounts with sub-accounts (by department when used)
    QSet<qint64> inDepartment;              // 部門ID and 主科目ID
    QSet<qint64> subInDepartment;           // 部門ID and 副科目ID
    QHash<int32_t, TaxCategory> taxes;
    std::array<int16_t, 13> monthLocks{};
};

// For s = 0, n = 3 and 部門 the text is "借方 3行目の部門データが不正です。"
QString refusal(int s, int n, const char16_t* what) {
    return kSideNames[s] + u' ' + QString::number(n) + QStringLiteral("行目の") + QString::fromUtf16(what) +
           QStringLiteral("データが不正です。");
}

// Completes one side: IDs for its numbers, the account's tax fields (the credit side takes the
// account's 貸方税区分) and the tax of a tax-included amount. "" or the refusal.
QString completeSide(C仕訳作成::Side& side, int s, int n, const CompanyAccounts& a, const vb::Variant& date) {
    // With departments in use, the supplier's or method's number is a 順番 and must be translated to
    // the ID; otherwise it is passed on unchanged.
    if (a.departments) {
        if (!a.departmentIDs.contains(side.department)) return refusal(s, n, u"部門");
        side.departmentID = a.departmentIDs.value(side.department);
    } else {
        side.departmentID = side.department;
    }
    // An account can exist for the company and still be refused, because with departments it must
    // also be enabled in the department of this side.
    const auto main = a.mains.find(side.main);
    if (main == a.mains.end() ||
        (a.departments && !a.inDepartment.contains(pair(side.departmentID, main->id))))
        return refusal(s, n, u"主科目");
    side.mainID = main->id;
    const Account* taxed = &*main;
    // Has to be the same key form that load() used: the department ID with departments, 0 without.
    const bool hasSubs = a.withSubs.contains(pair(a.departments ? side.departmentID : 0, main->id));
    // The sub-account number must fit the account both ways: a main account with sub-accounts
    // needs a valid one, and a main account without them accepts nothing but 0.
    if (hasSubs) {
        const auto sub = a.subs.find(pair(main->id, side.sub));
        if (sub == a.subs.end() ||
            (a.departments && !a.subInDepartment.contains(pair(side.departmentID, sub->id))))
            return refusal(s, n, u"副科目");
        side.subID = sub->id;
        // From here on the sub-account's tax settings replace those of its main account.
        taxed = &*sub;
    } else if (side.sub != 0) {
        return refusal(s, n, u"副科目");
    }
    side.rounding = taxed->rounding;
    side.business = taxed->business;
    side.taxMode = int16_t(number(taxed->taxMode));
    if (isGiven(taxed->taxMode) && (side.taxMode < 0 || side.taxMode > 4)) return refusal(s, n, u"税処理");
    side.taxCategory = taxed->taxCategory[s];
    const auto category = a.taxes.find(side.taxCategory);
    // Category 0 means none and passes; any other number must be among the categories loaded.
    if (side.taxCategory != 0 && category == a.taxes.end()) return refusal(s, n, u"税区分");
    // Needs a rate above zero and a name without 対象外. The end() test comes first because the
    // iterator must not be read when there is no category.
    const bool taxable = category != a.taxes.end() && vb::CDbl(dfNullToZero(category->rate)) > 0 &&
                         !category->name.contains(QStringLiteral("対象外"));
    // The amounts of the payables include their tax: an account set to a tax-exclusive mode would
    // post no tax on them.
    if (taxable && (side.taxMode == 1 || side.taxMode == 2))
        return kSideNames[s] + u' ' + QString::number(n) + QStringLiteral("行目の科目「") + taxed->name +
               QStringLiteral("」は税別の設定です。税込の金額は計上できません。");
    side.tax = vb::Currency();
    // Tax is worked out in mode 3 for positive amounts. If the tax of 11,000 comes to 1,000, the
    // side gets 10,000 without and 11,000 with tax. In the other cases the tax stays zero and both
    // amounts equal the amount entered.
    if (side.taxMode == 3 && taxable && side.amount > vb::Currency()) {
        // The rate comes from the posting date, not straight from the category. The two
        // collections are the ones sfGather refreshes before it completes any side.
        side.rate = df税率InForce(category->rate, category->name, date, gCol税区分, gCol税率);
        const std::optional<vb::Currency> tax =
            df消費税額(side.amount, side.rate.toDouble(), 3, side.rounding, category->name);
        // No result means the tax could not be worked out with this account's settings; the line
        // is refused rather than posted without tax.
        if (!tax) return refusal(s, n, u"端数計算");
        side.tax = *tax;
    }
    side.withTax = side.taxMode == 3 ? side.amount : side.amount + side.tax;
    side.withoutTax = side.amount - side.tax;
    return {};
}

}  // namespace

// Gives the header a nested class it can declare without its contents, while the tables themselves
// stay local to this source file.
class C仕訳作成::Accounts : public CompanyAccounts {};

C仕訳作成::C仕訳作成() : accounts_(std::make_unique<Accounts>()) {}
// Defined here because the unique_ptr can delete Accounts only where the class is complete.
C仕訳作成::~C仕訳作成() = default;

QString C仕訳作成::sfExisting(const QString& tag, int32_t& count) {
    // Cleared first, so the caller finds 0 and not an old value when the query does not get as far
    // as a row.
    count = 0;
    return vb::trap(QStringLiteral("sf仕訳データ作成 "), [&] {
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        jet::Query q = db.query(QStringLiteral("SELECT Count(*) FROM T_仕訳伝票 WHERE 定時仕訳IDTuki = ") +
                                dfSQLValue(vb::Variant(tag)));
        if (q.next()) count = number(q.value(0));
        return QString();
    });
}

// Reports problems on two levels: the returned text stops the whole record, while `refused`
// collects one text per bad line so that the user sees them all in one run.
QString C仕訳作成::sfGather(const Record& r, std::vector<Line>& lines, QStringList& refused) {
    lines.clear();
    refused.clear();
    return vb::trap(QStringLiteral("sf仕訳データ作成 "), [&]() -> QString {
        const bool payment = r.caption == u"支払";
        if (!payment && r.caption != u"費用") return {};
        if (!r.mayPost) return QStringLiteral("権限がありません");
        // The order matters: CDate below is reached only with a value that IsDate has accepted.
        if (!isGiven(r.date) || !vb::IsDate(r.date)) return QStringLiteral("日付が正しくありません");
        const vb::Variant date = vb::CDate(r.date);
        // The first and last day of the accounting period both count as inside it.
        if (vb::CDbl(date) < vb::CDbl(g会社.会計期間開始日) ||
            vb::CDbl(date) > vb::CDbl(g会社.会計期間終了日))
            return QStringLiteral("当期会計期間ではありません");
        vb::Variant method;
        if (payment) {
            if (!isGiven(r.methodID)) return QStringLiteral("支払方法が選択されていません");
            if (!r.methods || r.methods->count() == 0) return QStringLiteral("支払方法の登録がない");
            method = rowWith(r.methods, kMethodID, number(r.methodID));
            if (method.isEmpty()) return QStringLiteral("支払方法エラー");
            // Tested before the lines are read, so this kind of method needs a fee account even if
            // no line has a fee. The department is required only when the company uses
            // departments.
            if (number(method(k支払区分)) == 3 &&
                ((g会社.部門設定 == 1 && vb::Val(r.feeDepartment) <= 0) || vb::Val(r.feeMain) <= 0))
                return QStringLiteral("支払手数料科目のエラー");
        }
        {
            jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
            accounts_->load(company);
        }
        sfSetCol税区分();  // the rates in force, read again
        // A record without lines is no error: it returns with `lines` empty, and sfWrite then
        // removes the old slip and writes none.
        if (!r.lines || r.lines->recordCount() == 0) return {};
        if (!r.suppliers || r.suppliers->count() == 0) return QStringLiteral("取引先の登録なし");
        const QDate day = QDate(vb::Year(vb::CDbl(date)), vb::Month(vb::CDbl(date)), 1);
        // A clone has its own current row, so the loops below do not move the row the screen
        // stands on.
        const std::shared_ptr<ado::Recordset> rows = r.lines->clone();
        // The line's fields, found once for all lines.
        const auto at = [&](const char16_t* field) {
            return vb::Variant(rows->fields().position(vb::Variant(QString::fromUtf16(field))));
        };
        const vb::Variant nameAt = at(u"取引先名"), supplierAt = at(u"取引先ID"), codeAt = at(u"コード"),
                          paidAt = at(u"支払金額");
        // The first entry of each supplier the lines name: the search ends once each has one.
        QHash<int32_t, vb::Variant> supplierByID;
        // Enters each supplier ID once with an Empty value; lines that share a supplier share the
        // entry.
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            supplierByID.insert(vb::CLng(dfNullToZero(rows->value(supplierAt))), vb::Variant());
        // For lines naming suppliers 7, 7 and 9 this is 2, and the search stops at the second one
        // found instead of running through the whole list.
        qsizetype unfound = supplierByID.size();
        for (auto row = r.suppliers->begin(); unfound > 0 && row != r.suppliers->end(); ++row) {
            const auto named = supplierByID.find(vb::CLng(dfNullToZero((*row)(k取引先ID))));
            // Skips suppliers no line names and those already filled, so the first of two equal
            // IDs wins.
            if (named == supplierByID.end() || !named->isEmpty()) continue;
            *named = *row;
            --unfound;
        }
        // These two fields are looked up for payments alone, since expense lines do not use them.
        const vb::Variant netAt = payment ? at(u"差引金額") : vb::Variant(),
                          feeAt = payment ? at(u"手数料") : vb::Variant();
        int n = 0;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            // Counts refused lines as well, so the number in a message matches the line's place in
            // the record.
            ++n;
            const vb::Variant supplier = supplierByID.value(vb::CLng(dfNullToZero(rows->value(supplierAt))));
            // Still Empty after the search: the line names a supplier that is not in the list.
            if (supplier.isEmpty()) {
                refused << dfNullToTrimStr(rows->value(nameAt)) + QStringLiteral("取引先の登録エラー");
                continue;
            }
            const QString supplierName = dfNullToTrimStr(supplier(k取引先名));
            auto sideOf = [&](const vb::Variant& row, int first, const vb::Variant& amount) {
                Side side;
                side.present = true;
                side.department = number(row(first));
                side.main = number(row(first + 1));
                side.sub = number(row(first + 2));
                side.amount = money(amount);
                return side;
            };
            // Collects the one or two entries of this line apart from `lines`, so that a refusal
            // of either side keeps the whole line out.
            std::vector<Line> built;
            // An expense posts the same amount to both sides, with both accounts taken from the
            // supplier.
            if (!payment) {
                const vb::Variant paid = rows->value(paidAt);
                built.push_back({QStringLiteral("費用登録 ") + supplierName,
                                 {sideOf(supplier, k費用借方, paid), sideOf(supplier, k費用貸方, paid)}});
            } else {
                // A payment debits the supplier's account with the full amount and credits the
                // method's account with the net amount. With 支払金額 10,000, 差引金額 9,560 and 手数料 440,
                // the debit of 10,000 is balanced by credits of 9,560 here and 440 from the fee
                // line below.
                built.push_back({QStringLiteral("支払登録 ") + supplierName,
                                 {sideOf(supplier, k支払時借方, rows->value(paidAt)),
                                  sideOf(method, kMethodAccount, rows->value(netAt))}});
                const vb::Currency fee = money(rows->value(feeAt));
                if (fee > vb::Currency()) {
                    Side credit;
                    credit.present = true;
                    credit.department = int32_t(vb::Val(r.feeDepartment));
                    credit.main = int32_t(vb::Val(r.feeMain));
                    credit.sub = int32_t(vb::Val(r.feeSub));
                    credit.amount = fee;
                    // The fee has a credit side only. The debit side is not marked present, so
                    // completeSide is not called for it; sfWrite has its counter account filled
                    // in.
                    built.push_back({QStringLiteral("支払登録 ") + supplierName, {Side{}, credit}});
                }
            }
            QString failed;
            if (accounts_->monthLocks[size_t(day.month())] == 1)
                failed = QString::number(n) +
                         QStringLiteral("行目の日付が不正です。この月は、ロックされています。");
            for (Line& line : built) {
                // Stops at the first failure, so a line gives at most one text, and a locked month
                // skips the account checks.
                for (int s = 0; s < 2 && failed.isEmpty(); ++s)
                    if (line.sides[s].present) failed = completeSide(line.sides[s], s, n, *accounts_, date);
            }
            if (!failed.isEmpty()) {
                refused << supplierName + u' ' + failed;
                // Goes on with the next line; a refused line does not get its supplier number
                // updated.
                continue;
            }
            // The line takes the supplier's present number; a line that holds it already is left
            // as it is, so that the screen's lines have nothing to catch up on.
            if (const vb::Variant code = supplier(k順番); !rows->value(codeAt).identical(code)) {
                rows->setValue(codeAt, code);
                rows->update();
            }
            for (Line& line : built) lines.push_back(line);
        }
        return QString();
    });
}

// The old slip's checks, its deletion and the new insert share one transaction, so a return before
// a commit leaves the deletes uncommitted.
QString C仕訳作成::sfWrite(const Record& r, const std::vector<Line>& lines) {
    return vb::trap(QStringLiteral("sf仕訳SaveRecords"), [&]() -> QString {
        std::shared_ptr<ado::Connection> connection;
        if (const QString failed = sfGetConnect(connection, gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
            !failed.isEmpty())
            return failed;
        ado::ScopedConnection scope(connection);
        jet::Database& db = connection->database();
        const QString tag = dfSQLValue(vb::Variant(r.tag));
        jet::Transaction transaction(db);
        {
            // The months are read again inside the transaction and tested against the old slip's
            // date, while sfGather tested the new one. Moving a payment out of a locked March into
            // an open April is refused here.
            jet::Query month = db.query(QStringLiteral("SELECT * FROM T_月ロック"));
            std::array<int16_t, 13> locked{};
            if (month.next())
                for (int m = 1; m <= 12; ++m) locked[size_t(m)] = int16_t(number(month.value(m)));
            for (jet::Query old =
                     db.query(QStringLiteral("SELECT 日付, 変更ロック, 認証, 編集中 FROM T_仕訳伝票 WHERE "
                                             "定時仕訳IDTuki = ") +
                              tag);
                 old.next();) {
                if (number(old.value(1)) == 1)
                    return QStringLiteral("この取引の仕訳伝票は変更ロックされています");
                // Any value but 0 counts as approved, whereas the two flags around it block only
                // at 1. The header written below sets 2, 2 and 0, so a new slip can be replaced
                // later.
                if (number(old.value(2)) != 0) return QStringLiteral("この取引の仕訳伝票は承認されています");
                if (number(old.value(3)) == 1) return QStringLiteral("この取引の仕訳伝票は他で編集中です");
                if (isGiven(old.value(0)) &&
                    locked[size_t(vb::Month(vb::CDbl(vb::CDate(old.value(0)))))] == 1)
                    return QStringLiteral("この取引の仕訳伝票の月は、ロックされています");
            }
        }
        // The lines hold the tag in a different field from the header, so each table is cleared by
        // its own column.
        db.execute(QStringLiteral("DELETE FROM T_仕訳伝票明細 WHERE 関連取引データコード = ") + tag);
        db.execute(QStringLiteral("DELETE FROM T_仕訳伝票 WHERE 定時仕訳IDTuki = ") + tag);
        // With nothing to post, the deletion is the whole job and still has to be committed.
        if (lines.empty()) {
            transaction.commit();
            return QString();
        }
        const vb::Variant date = vb::CDate(r.date);
        const int16_t type = df期間区分(date);
        {
            jet::Query header = db.query(QStringLiteral(
                "INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 既印刷, 削除, 変更ロック, "
                "編集中, 認証, 定時仕訳IDTuki, 定時仕訳印) VALUES (3, ?, ?, ?, 2, 2, 2, 2, 0, ?, 0)"));
            // The four values fill the question marks in order; the remaining columns are fixed in
            // the statement.
            header.bind(1, type);
            header.bind(2, date);
            header.bind(3, r.operatorID);
            header.bind(4, r.tag);
            header.next();
        }
        // Read straight after the header insert, before other inserts change it. The lines carry
        // it in their ID field.
        const qint64 slip = db.lastInsertRowId();
        // The lines are made in memory, so that the compound-entry step gives the one-sided lines
        // their counter accounts before they are written.
        SlipLineRows rows(connection);
        // Gives the lines their 月度 as year times 100 plus month: May 2024 becomes 202405.
        const QDate day = QDate(vb::Year(vb::CDbl(date)), vb::Month(vb::CDbl(date)), 1);
        // Each side's fields are found once for all lines.
        std::array<std::array<int, kSideFields.size()>, 2> sideFields{};
        for (size_t s = 0; s < 2; ++s)
            for (size_t f = 0; f < kSideFields.size(); ++f)
                sideFields[s][f] = rows.position(kSideNames[s] + QString::fromUtf16(kSideFields[f]));
        // The line's own fields, found once for all lines, with the value each line takes (摘要 and
        // 順番 are each line's own).
        const vb::Variant common[] = {vb::Variant(slip),
                                      day.year() * 100 + day.month(),
                                      int16_t(3),
                                      type,
                                      date,
                                      int16_t(2),
                                      int16_t(0),
                                      0,
                                      int16_t(0),
                                      vb::Variant(r.tag)};
        // Has to name the fields in the same order as the values in `common`, since the two are
        // matched by index alone.
        constexpr std::array<const char16_t*, std::size(common)> kCommonFields = {
            u"ID",   u"月度", u"伝票タイプ", u"仕訳タイプ", u"日付",
            u"削除", u"付箋", u"定時仕訳ID", u"定時仕訳月", u"関連取引データコード"};
        std::array<int, kCommonFields.size()> commonAt{};
        for (size_t f = 0; f < kCommonFields.size(); ++f)
            commonAt[f] = rows.position(QString::fromUtf16(kCommonFields[f]));
        const int orderAt = rows.position(QStringLiteral("順番"));
        const int descriptionAt = rows.position(QStringLiteral("摘要"));
        // Each line a row of values by field position, all Null but what the line sets.
        rows.reserve(lines.size());
        // Numbers the lines from 1 in the order sfGather built them, so a fee line follows its
        // payment line.
        int order = 0;
        for (const Line& line : lines) {
            SlipLineRows::Row& row = rows.add();
            const auto set = [&](int at, const vb::Variant& value) { rows.set(row, at, value); };
            for (size_t f = 0; f < commonAt.size(); ++f) set(commonAt[f], common[f]);
            set(orderAt, ++order);
            set(descriptionAt, line.description);
            // Both sides are set even when one is not present; that one holds the values of a
            // default Side until rows.code() runs.
            for (int s = 0; s < 2; ++s) {
                const Side& side = line.sides[s];
                // The indexes 0 to 11 follow the order of kSideFields. A rate that was never set
                // is written as 0.0.
                const std::array<int, kSideFields.size()>& at = sideFields[size_t(s)];
                set(at[0], side.departmentID);
                set(at[1], side.mainID);
                set(at[2], side.subID);
                set(at[3], side.taxCategory);
                set(at[4], side.rate.isEmpty() ? 0.0 : side.rate.toDouble());
                set(at[5], side.taxMode);
                set(at[6], side.business);
                set(at[7], side.rounding);
                set(at[8], side.amount);
                set(at[9], side.tax);
                set(at[10], side.withoutTax);
                set(at[11], side.withTax);
            }
        }
        // Runs after all lines are in memory, because it works on the set as a whole, and before
        // insertAll. A failure returns without a commit.
        if (const QString failed = rows.code(); !failed.isEmpty())
            return failed + QStringLiteral(" | ") +
                   dfSemCreate(QStringLiteral("sfInspect_諸口 "), -2,
                               QStringLiteral("sfInspect_諸口 の呼び出しでエラー"), QString());
        rows.insertAll();
        transaction.commit();
        return QString();
    });
}

QString C仕訳作成::sf仕訳データ作成(const Record& record) {
    std::vector<Line> lines;
    QStringList refused;
    if (const QString failed = sfGather(record, lines, refused); !failed.isEmpty()) return failed;
    // One refused line stops the posting: with nine good lines and one bad, nothing is written and
    // the old slip stays.
    if (!refused.isEmpty()) return refused.join(u'\n');
    // sfGather lets other captions through with no lines, and sfWrite would take that as an order
    // to delete the slip with this tag. This return prevents it.
    if (record.caption != u"費用" && record.caption != u"支払") return {};
    return sfWrite(record, lines);
}
