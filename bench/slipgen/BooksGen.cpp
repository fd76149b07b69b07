#include "bench/slipgen/BooksGen.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "bench/slipgen/SlipHost.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

// Tax categories of the template (ID): the group of the reduced rate, and those that carry no tax
// (対象外, non-taxable, exempt, securities).
bool reduced(int category) { return category == 17 || category == 18 || category == 19 || category == 20; }
bool untaxed(int category) {
    return category == 1 || category == 2 || category == 11 || category == 12 || category == 13 ||
           category == 14;
}

// A simple line: the debit account and its category, the credit account and its category.
struct Kind {
    int debit, debitCategory, credit, creditCategory;
};
const Kind kKinds[] = {
    {1, 1, 67, 7},    // 現金 / 売上高 課税売上
    {8, 1, 67, 17},   // 売掛金 / 売上高 課税売上(軽減)
    {70, 3, 41, 1},   // 仕入高 課税売上対応仕入 / 買掛金
    {87, 5, 1, 1},    // 消耗品費 共通売上対応仕入 / 現金
    {70, 19, 4, 1},   // 仕入高 課税売上対応仕入(軽減) / 普通預金
    {87, 4, 4, 1},    // 消耗品費 非課税売上対応仕入 / 普通預金
    {4, 1, 104, 12},  // 普通預金 / 受取利息 非課税売上
    {8, 1, 67, 11},   // 売掛金 / 売上高 輸出売上
    {4, 1, 9, 13},    // 普通預金 / 有価証券 有価証券譲渡
    {67, 8, 8, 1},    // 売上高 売上返還 / 売掛金
    {67, 18, 8, 1},   // 売上高 売上返還(軽減) / 売掛金
    {41, 1, 70, 6},   // 買掛金 / 仕入高 仕入返還
    {100, 9, 8, 1},   // 貸倒損失 / 売掛金
    {1, 1, 106, 10},  // 現金 / 雑収入 貸倒回収
    {101, 1, 22, 1},  // 貸倒引当金繰入額 / 貸倒引当金 ('借-')
    {22, 1, 111, 1},  // 貸倒引当金 / 貸倒引当金戻入額
    {99, 1, 30, 1},   // 減価償却費 / 減価償却累計額 ('借-')
    {66, 1, 4, 1},    // 自己株式 ('貸-') / 普通預金
    {97, 2, 4, 1},    // 保険料 非課税仕入 / 普通預金
    {70, 3, 106, 7},  // 仕入高 課税売上対応仕入 / 雑収入 課税売上: taxed on both sides
    {115, 1, 45, 1},  // 法人税、住民税及び事業税 / 未払法人税等
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

// Opening balances of department 1 (department d has d times as much), in each account's meaning:
// debit-side accounts less the two '借-' ones equal credit-side ones less the '貸-' 自己株式.
struct Opening {
    int accountId;
    int64_t amount;
};
const Opening kOpening[] = {{1, 1000000},  {4, 5000000},  {8, 2000000}, {9, 600000},
                            {23, 3000000}, {30, 900000},  {22, 200000}, {41, 1500000},
                            {42, 2500000}, {55, 3000000}, {66, 100000}, {61, 3600000}};

// The sub-accounts (副科目ID from 1, コード from 1 under each main account) and their share of the
// main account's opening balance in tenths; a line of a main account takes one of its sub-accounts by
// its amount, so that the draws stay as they were.
struct SubAccount {
    int id, accountId, code;
    const char16_t* name;
    int64_t tenths;
};
const SubAccount kSubAccounts[] = {{1, 4, 1, u"本店口座", 6},     {2, 4, 2, u"給与口座", 4},
                                   {3, 8, 1, u"甲商事", 5},       {4, 8, 2, u"乙商店", 3},
                                   {5, 8, 3, u"丙工業", 2},       {6, 67, 1, u"商品売上", 0},
                                   {7, 67, 2, u"サービス売上", 0}};

// The account put out of use in department 1 (定期預金: no opening balance, never posted).
constexpr int kUnusedAccount = 5;

[[noreturn]] void fail(const char* what, const QString& text) {
    std::fprintf(stderr, "booksgen: %s: %s\n", what, qPrintable(text));
    std::exit(1);
}

}  // namespace

struct BooksGen::State {
    BooksGenOptions options;
    QString path;
    slipgen::Host host;
    CB仕訳伝票 cb;
    std::mt19937 rng;
    std::vector<BooksSide> sides;
    std::map<int, int> orders;                             // 主科目の順番 by 主科目ID
    std::map<int, QString> categories;                     // 税区分名 by ID
    std::map<int, std::vector<std::pair<int, int>>> subs;  // (副科目ID, コード) by 主科目ID, by コード
    std::vector<std::vector<BooksSide>> slipSides;         // the counted sides of each slip written
    QDate start;
    int lines = 0, slips = 0;
    int lineIndex = 0;  // the place of the line being written in its slip

    int draw(int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); }

    // The tax inside a tax-included amount at the rate, rounded down (1), half up (2) or up (3).
    static int64_t taxOf(int64_t gross, int rate, int rounding) {
        if (rate == 0) return 0;
        const int64_t numerator = gross * rate, denominator = 100 + rate;
        const int64_t down = numerator / denominator, rest = numerator % denominator;
        if (rounding == 1) return down;
        if (rounding == 2) return 2 * rest >= denominator ? down + 1 : down;
        return rest > 0 ? down + 1 : down;
    }
    // The rates of the table of rates by the date they came in.
    static int rateOn(int category, const QDate& date) {
        if (untaxed(category)) return 0;
        if (date < QDate(1997, 4, 1)) return 3;
        if (date < QDate(2014, 4, 1)) return 5;
        if (reduced(category) || date < QDate(2019, 10, 1)) return 8;
        return 10;
    }
    // A reduced category's standard one (課税売上, 売上返還, 課税売上対応仕入, 共通売上対応仕入) where
    // the company has the old rates only.
    int categoryOf(int category) const {
        if (!options.oldRates) return category;
        switch (category) {
            case 17:
                return 7;
            case 18:
                return 8;
            case 19:
                return 3;
            case 20:
                return 5;
            default:
                return category;
        }
    }

    void side(const std::shared_ptr<ado::Recordset>& rst, bool debit, int account, int category,
              int department, int64_t gross, std::vector<BooksSide>& kept) {
        const QString prefix = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
        category = categoryOf(category);
        const int order = orders.at(account);
        const int rounding = draw(1, 3);
        rst->setValue(prefix + QStringLiteral("主科目ID"), account);
        rst->setValue(prefix + QStringLiteral("主科目の順番"), order);
        const auto subsOf = subs.find(account);
        const auto [sub, subCode] = subsOf == subs.end()
                                        ? std::pair{0, 0}
                                        : subsOf->second[size_t(gross / 5 % int64_t(subsOf->second.size()))];
        rst->setValue(prefix + QStringLiteral("副科目ID"), sub);
        if (sub != 0) rst->setValue(prefix + QStringLiteral("副科目のコード"), subCode);
        rst->setValue(prefix + QStringLiteral("部門ID"), department);
        rst->setValue(prefix + QStringLiteral("部門の順番"),
                      department == 0 ? 0 : departmentOrder(department));
        rst->setValue(prefix + QStringLiteral("入力金額"), double(gross));
        rst->setValue(prefix + QStringLiteral("税区分ID"), category);
        rst->setValue(prefix + QStringLiteral("税区分名"), categories.at(category));
        rst->setValue(prefix + QStringLiteral("税率"), untaxed(category) ? 0 : 10);
        rst->setValue(prefix + QStringLiteral("税処理"), 3);
        rst->setValue(prefix + QStringLiteral("税処理名"), QStringLiteral("税込自動"));
        rst->setValue(prefix + QStringLiteral("端数計算"), rounding);
        rst->setValue(prefix + QStringLiteral("税金額"), 0);
        // Every business kind, taken from the amount so that the draws stay as they were.
        const int kind = 2 + int((gross + account) % 5);
        rst->setValue(prefix + QStringLiteral("事業区分"), kind);
        const QDate date = vb::toQDate(host.date);
        const int rate = rateOn(category, date);
        const int64_t tax = taxOf(gross, rate, rounding);
        kept.push_back({date, debit, account, department, category, rate, kind, gross, gross - tax, tax, sub,
                        subCode, 0, lineIndex});
    }
    int department() { return options.departments == 0 ? 0 : draw(1, options.departments); }

    void writeSlip() {
        cb.set伝票タイプ(int16_t(3));
        vb::Variant number;
        if (const QString r = cb.sfSet白紙(number); !r.isEmpty()) fail("blank", r);
        host.date = vb::Variant::date(start.addDays(draw(0, start.daysTo(start.addYears(1)) - 1)));
        const auto rst = cb.ProxyHS->rstSub(0);
        const int count = std::min(draw(1, 5), options.lines - lines);
        const int where = department();
        std::vector<BooksSide> kept;
        const bool compound = count >= 3 && draw(0, 99) < 40;
        const bool oneDebit = draw(0, 1) == 0;  // the 諸口 counter side: the credit or the debit
        int64_t sum = 0;
        for (int i = 0; i < count; ++i) {
            lineIndex = i;
            if (i > 0) cb.ProxyHS->sf明細AddNewLast(0);
            rst->setValue(QStringLiteral("削除"), 2);
            const Kind& k = kKinds[draw(0, kKindCount - 1)];
            const int64_t amount = draw(1, 300000);
            if (compound && i < count - 1) {
                if (oneDebit)
                    side(rst, false, k.credit, k.creditCategory, where, amount, kept);
                else
                    side(rst, true, k.debit, k.debitCategory, where, amount, kept);
                sum += amount;
            } else if (compound) {
                // The single side, on a taxed account every other time.
                const bool taxed = draw(0, 1) == 0;
                if (oneDebit)
                    side(rst, true, taxed ? 70 : 8, taxed ? 3 : 1, where, sum, kept);
                else
                    side(rst, false, taxed ? 67 : 4, taxed ? 7 : 1, where, sum, kept);
            } else {
                std::vector<BooksSide> line;
                side(rst, true, k.debit, k.debitCategory, where, amount, line);
                side(rst, false, k.credit, k.creditCategory, where, amount, line);
                if (draw(0, 99) == 0)
                    rst->setValue(QStringLiteral("削除"), 1);
                else
                    kept.insert(kept.end(), line.begin(), line.end());
            }
            rst->update();
        }
        QString how = QStringLiteral("新規");
        if (const QString r = cb.sfDatasetSave(how); !r.isEmpty()) fail("save", r);
        lines += count, ++slips;
        slipSides.push_back(std::move(kept));
    }

    // Deletes every 50th slip of the year whole (its header marked as the slip screen marks it).
    void deleteSome() {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(QStringLiteral("SELECT ID FROM T_仕訳伝票 ORDER BY ID"));
        std::vector<int> ids;
        while (q.next()) ids.push_back(vb::CLng(q.value(0)));
        if (ids.size() != slipSides.size()) fail("slips", QString::number(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i % 50 == 7) {
                db.execute(QStringLiteral("UPDATE T_仕訳伝票 SET 削除 = 1 WHERE ID = %1").arg(ids[i]));
                continue;
            }
            for (BooksSide& s : slipSides[i]) s.slip = ids[i];
            sides.insert(sides.end(), slipSides[i].begin(), slipSides[i].end());
        }
    }
};

int BooksGen::departmentOrder(int departmentId) {
    return departmentId <= 1 ? departmentId : departmentId + 1;
}

int BooksGen::debitSign(const QString& side) {
    return side == QStringLiteral("借+") || side == QStringLiteral("貸-") ? 1 : -1;
}

int64_t BooksGen::openingBalance(int accountId, int department) {
    for (const Opening& o : kOpening)
        if (o.accountId == accountId) return o.amount * std::max(department, 1);
    return 0;
}

int64_t BooksGen::subOpeningBalance(int subId, int department) {
    for (const SubAccount& s : kSubAccounts)
        if (s.id == subId) return openingBalance(s.accountId, department) / 10 * s.tenths;
    return 0;
}

const std::vector<int>& BooksGen::accountsWithSubs() {
    static const std::vector<int> accounts = [] {
        std::vector<int> ids;
        for (const SubAccount& s : kSubAccounts)
            if (std::find(ids.begin(), ids.end(), s.accountId) == ids.end()) ids.push_back(s.accountId);
        return ids;
    }();
    return accounts;
}

void BooksGen::makeCompany(const QString& path, const BooksGenOptions& options, const QDate& start) {
    orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
    jet::Database db = jet::Database::open(path);
    jet::Transaction tx(db);
    const int n = options.departments;
    db.execute(
        QStringLiteral("UPDATE T_会社情報 SET 会計期間開始日 = #%1#, 会計期間終了日 = #%2#, 部門設定 = %3")
            .arg(start.toString(u"yyyy/MM/dd"), start.addYears(1).addDays(-1).toString(u"yyyy/MM/dd"))
            .arg(n > 0 ? 1 : 2));
    if (n > 1)
        db.execute(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, グループ, 親の順番, 名) VALUES (%1, %2, 1, 0, "
                           "'店舗')")
                .arg(n + 1)
                .arg(kGroupOrder));
    for (int d = 1; d <= n; ++d)
        db.execute(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, グループ, 親の順番, 名) VALUES (%1, %2, 0, %3, "
                           "'部門%1')")
                .arg(d)
                .arg(departmentOrder(d))
                .arg(d == 1 ? 0 : kGroupOrder));
    for (const SubAccount& s : kSubAccounts) {
        db.execute(QStringLiteral("UPDATE T_主科目 SET 副科目設定 = 1, 副科目表示 = 1 WHERE 主科目ID = %1")
                       .arg(s.accountId));
        jet::Query insert = db.query(
            u"INSERT INTO T_副科目 (副科目ID, 順番, 主科目ID, コード, 主副コード, 副科目名) SELECT ?, ?, "
            u"主科目ID, "
            u"?, Format(主科目の順番, '0000') & Format(?, '0000'), ? FROM T_主科目 WHERE 主科目ID = ?"_qs);
        insert.bind(1, s.id);
        insert.bind(2, s.code);
        insert.bind(3, s.code);
        insert.bind(4, s.code);
        insert.bind(5, QString::fromUtf16(s.name));
        insert.bind(6, s.accountId);
        insert.next();
    }
    if (n > 0) {
        db.execute(QStringLiteral(
            "INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID, 期首残高, 期末残高, Enabled) SELECT "
            "T_部門.ID, T_副科目.主科目ID, T_副科目.副科目ID, 0, 0, 1 FROM T_部門, T_副科目 WHERE "
            "T_部門.グループ = 0"));
        db.execute(QStringLiteral(
            "INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, 期末残高, Enabled) SELECT "
            "T_部門.ID, T_主科目.主科目ID, 0, 0, 1 FROM T_部門, T_主科目 WHERE T_部門.グループ = 0"));
        db.execute(QStringLiteral("UPDATE T_主科目残高 SET Enabled = 0 WHERE 部門ID = 1 AND 主科目ID = %1")
                       .arg(kUnusedAccount));
    }
    for (const Opening& o : kOpening) {
        int64_t total = 0;
        for (int d = 1; d <= n; ++d) {
            total += openingBalance(o.accountId, d);
            db.execute(
                QStringLiteral("UPDATE T_主科目残高 SET 期首残高 = %1 WHERE 部門ID = %2 AND 主科目ID = %3")
                    .arg(openingBalance(o.accountId, d))
                    .arg(d)
                    .arg(o.accountId));
        }
        if (n == 0) total = openingBalance(o.accountId, 0);
        db.execute(QStringLiteral("UPDATE T_主科目 SET 期首残高 = %1 WHERE 主科目ID = %2")
                       .arg(total)
                       .arg(o.accountId));
    }
    for (const SubAccount& s : kSubAccounts) {
        int64_t total = n == 0 ? subOpeningBalance(s.id, 0) : 0;
        for (int d = 1; d <= n; ++d) {
            total += subOpeningBalance(s.id, d);
            db.execute(
                QStringLiteral("UPDATE T_副科目残高 SET 期首残高 = %1 WHERE 部門ID = %2 AND 副科目ID = %3")
                    .arg(subOpeningBalance(s.id, d))
                    .arg(d)
                    .arg(s.id));
        }
        db.execute(
            QStringLiteral("UPDATE T_副科目 SET 期首残高 = %1 WHERE 副科目ID = %2").arg(total).arg(s.id));
    }
    tx.commit();
}

BooksGen::BooksGen(const QString& path, const BooksGenOptions& options) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.options = options;
    s.path = path;
    s.rng.seed(options.seed);
    gDataBase.M_MDBorSQL_Kaimo = 0;
    gDataBase.M_MDB_Dir_Kaimo = path;
    if (const QString r = sfSetUDT(); !r.isEmpty()) fail("company", r);
    if (const QString r = sfSetCol(); !r.isEmpty()) fail("collections", r);
    {
        jet::Database db = jet::Database::open(path);
        jet::Query q = db.query(QStringLiteral("SELECT 主科目ID, 主科目の順番 FROM T_主科目"));
        while (q.next()) s.orders[vb::CLng(q.value(0))] = vb::CLng(q.value(1));
        jet::Query c = db.query(QStringLiteral("SELECT ID, 税区分名 FROM T_税区分"));
        while (c.next()) s.categories[vb::CLng(c.value(0))] = vb::CStr(c.value(1));
        jet::Query subs =
            db.query(QStringLiteral("SELECT 主科目ID, 副科目ID, コード FROM T_副科目 ORDER BY コード"));
        while (subs.next())
            s.subs[vb::CLng(subs.value(0))].emplace_back(vb::CLng(subs.value(1)), vb::CLng(subs.value(2)));
    }
    s.start = vb::toQDate(g会社.会計期間開始日);
    s.cb.sfSetDBPath(0, path);
    s.cb.sfSetTargetForm(&s.host);
    int32_t formState = 1;
    s.cb.sfHSMainTable表示(QStringLiteral("最後"), vb::Variant(), formState);
}

BooksGen::~BooksGen() = default;

void BooksGen::writeYear(int lines) {
    State& s = *state_;
    s.options.lines = lines;
    while (s.lines < lines) s.writeSlip();
    s.deleteSome();
}

const std::vector<BooksSide>& BooksGen::sides() const { return state_->sides; }
int BooksGen::slipCount() const { return state_->slips; }
