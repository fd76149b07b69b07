#include "client/engine/deposit/C預金推移データ.h"

#include <QStringList>
#include <algorithm>
#include <tuple>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/帳面対象明細.h"
#include "client/engine/検索条件DataType.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

const QString kRun = QStringLiteral("sf預金推移表データ作成 ");
const QString kSub = QStringLiteral("sf預金推移表データ作成_Sub ");

jet::Database& local() {
    if (!gLocalConnection) throw vb::Error(vb::err::kObjectNotSet);
    return gLocalConnection->database();
}

// "?, ?, ..." for the numbers of the counter list.
QString placeholders(size_t count) {
    QStringList marks;
    for (size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

void runBound(jet::Query q, const std::vector<int32_t>& values) {
    for (size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, vb::Variant(values[i]));
    q.next();
}

// One side of the ledger lines of the run: the debit lines are money in (貸借 1), the credit lines
// money out (貸借 2, negated).
struct Side {
    const char16_t* amount;  // the ledger column
    const char16_t* sum;     // the movement written
    int 貸借;
};
constexpr Side kSides[] = {{u"借方金額", u"Sum(T_帳面表示データ.借方金額)", 1},
                           {u"貸方金額", u"-Sum(T_帳面表示データ.貸方金額)", 2}};

// A value written into a column of the deposit table, checked as every INSERT checks it.
QString stored(const QString& value, const QString& column) {
    return QStringLiteral("jet_store(%1, 'T_預金推移表', '%2')").arg(value, column);
}

// The rows of account n per date, counter main account and side (compound entries as "諸口", the
// listed counter accounts left out) from the ledger's rows of journal lines, in native SQL: the
// rows are grouped once, with the sum and the largest amount of each side, and the groups of each
// side with an amount above 0 are written from that grouping, the money in, then the money out.
// The groups are those a grouping per side makes (the rows and the keys are the same), and each
// side's sum adds the same amounts in the same order, so the rows, their values and their order
// are those of one grouped INSERT per side. The listed counter accounts' numbers are the
// parameters.
QString counterRowsSql(int n, size_t listed) {
    QString counterTest = QStringLiteral("d.相手主科目の順番 IS NOT NULL");
    if (listed)
        counterTest += QStringLiteral(" AND d.相手主科目の順番 NOT IN (%1)").arg(placeholders(listed));
    QStringList sides;
    for (const auto& [k, sum, top] :
         {std::tuple{1, u"g.入金", u"g.入金最大"}, std::tuple{2, u"g.出金", u"g.出金最大"}})
        sides << QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM g WHERE %8 > 0")
                     .arg(stored(QStringLiteral("g.日付"), QStringLiteral("日付")),
                          stored(QStringLiteral("jet_day(g.日付)"), QStringLiteral("日にち")),
                          stored(QStringLiteral("g.相手主科目"), QStringLiteral("主科目名")),
                          stored(QStringLiteral("g.相手主科目の順番"), QStringLiteral("主科目の順番")),
                          stored(QString::number(n), QStringLiteral("列番号")),
                          stored(QString::fromUtf16(sum), QStringLiteral("入出金%1").arg(n)),
                          stored(QString::number(k), QStringLiteral("貸借")), QString::fromUtf16(top));
    return QStringLiteral(
               "WITH g AS MATERIALIZED (SELECT d.日付 AS 日付, d.相手主科目 AS 相手主科目, "
               "d.相手主科目の順番 AS 相手主科目の順番, sum(d.借方金額) AS 入金, "
               "max(d.借方金額) AS 入金最大, -sum(d.貸方金額) AS 出金, max(d.貸方金額) AS 出金最大 "
               "FROM T_帳面表示データ AS d "
               "WHERE d.行タイプ = 0 AND ((%1) OR d.相手主科目 = '諸口') "
               "GROUP BY d.日付, d.相手主科目, d.相手主科目の順番) "
               "INSERT INTO T_預金推移表 (日付, 日にち, 主科目名, 主科目の順番, 列番号, 入出金%2, 貸借) %3;")
        .arg(counterTest)
        .arg(n)
        .arg(sides.join(QStringLiteral(" UNION ALL ")));
}

// The ledger's journal lines (its month and cumulative rows have 行タイプ 1 and 2).
const QString kLines = QStringLiteral("T_帳面表示データ.行タイプ=0");

// "?a, ?b, ..." for count parameters numbered from first on.
QString numbered(int first, size_t count) {
    QStringList marks;
    for (size_t i = 0; i < count; ++i) marks << QStringLiteral("?%1").arg(first + int(i));
    return marks.join(QStringLiteral(", "));
}

// A sub-account of picked account n.
struct PickedSub {
    int32_t n = 0, id = 0;
};

// The picked sub-accounts' rows of the deposit table straight from the company file's journal
// lines (native SQL on the file attached as jet_source). Each side of a line of the period on which
// picked account n stands and that a ledger counts (ledger::CountedLines, the texts the ledger's own
// statements select lines with) is the row its kind-3 ledger shows: the counter main account ("諸口" for
// several) and sub-account as the ledger names them, the tax-included amount, lines without amount left out.
// The rows are summed as sf預金推移表データ作成_Sub sums the ledger's rows, texts grouped and ordered by the
// local table's collation, and come in the order it writes them: per account the rows per counter main
// account (money in, then money out), then those of the listed counter accounts per counter sub-account and
// amount. Columns: n, listed (0/1), k (貸借), 日付, name and num (the counter's), subName and subCode (the
// counter sub-account's), v (the listed rows' amount), mv (the movement). Parameters: ?1 and ?2 the period's
// first and last day, ?3 the main account's ID, then the sub-accounts' IDs (each of one account only), then
// the counter list.
QString fromLinesSql(const std::vector<PickedSub>& subs, size_t listed) {
    const int firstSub = 4, firstListed = firstSub + int(subs.size());
    const QString list = numbered(firstListed, listed);
    // A line's account is told by its sub-account's ID, compared with each picked one's, which
    // costs less than a join for each line.
    QStringList accounts;
    for (size_t i = 0; i < subs.size(); ++i)
        accounts << QStringLiteral("WHEN ?%1 THEN %2").arg(firstSub + int(i)).arg(subs[i].n);
    const ledger::CountedLines lines{QStringLiteral("d"), QStringLiteral("h")};
    QStringList sides;
    for (const auto& [k, side] : {std::pair{1, u"借方"}, std::pair{2, u"貸方"}})
        sides << QStringLiteral(
                     "SELECT CASE d.%2副科目ID %3 END AS n, %1 AS k, d.日付 AS 日付, d.%2の相手主科目ID AS "
                     "cm, d.%2の相手副科目ID AS cs, d.%2税込金額 AS v FROM jet_source.T_仕訳伝票明細 AS d "
                     "CROSS JOIN jet_source.T_仕訳伝票 AS h WHERE %5 AND d.%2副科目ID IN (%4) AND %6 AND %7 "
                     "AND %8 AND coalesce(d.%2税込金額, 0) <> 0")
                     .arg(k)
                     .arg(QString::fromUtf16(side), accounts.join(u' '), numbered(firstSub, subs.size()),
                          lines.ofAccount(QString::fromUtf16(side), QStringLiteral("?3")), lines.slipOfLine(),
                          lines.live(), lines.dated(QStringLiteral("?1"), QStringLiteral("?2")));
    // The lines are summed by their counter accounts' IDs first (whole numbers, quick to sort), then
    // named and summed again by the names and numbers the ledger's rows carry. The first grouping's
    // key leads with the date, which tells most lines apart at its first column (the account and
    // side, of a few values, would not); the order of its groups is left to the second grouping,
    // and its sort keeps the lines of a group in the order they came in, whichever column leads.
    // The side is one of its keys, so no group takes lines of both sides: each side's lines are
    // grouped where its select reads them, in the order they would come through the union of the
    // sides, without being handed through it (a copy of every value of every line). A side's groups
    // come in the counter accounts' order within a day, account and side, the order the second
    // grouping adds them in. With a counter list both groupings read the lines, read once.
    const QString firstGrouping =
        QStringLiteral("SELECT n, k, 日付, cm, sum(v) AS s, max(v) AS top FROM %1 GROUP BY 日付, cm, n, k");
    QString linesTable, groups;
    if (listed) {
        linesTable =
            QStringLiteral("lines AS MATERIALIZED (%1), ").arg(sides.join(QStringLiteral(" UNION ALL ")));
        groups = firstGrouping.arg(QStringLiteral("lines"));
    } else {
        QStringList grouped;
        for (const QString& side : sides) grouped << firstGrouping.arg(QStringLiteral("(%1)").arg(side));
        groups = grouped.join(QStringLiteral(" UNION ALL "));
    }
    const QString movement = QStringLiteral("CASE WHEN k = 1 THEN sum(s) ELSE -sum(s) END");
    const QString counterName = QStringLiteral("CASE WHEN b.cm = -1 THEN '諸口' ELSE m.主科目名 END");
    QString sql =
        QStringLiteral(
            "WITH %1named AS "
            "(SELECT "
            "b.n AS n, b.k AS k, b.日付 AS 日付, %2 AS name, m.主科目の順番 AS num, b.s AS s, b.top AS top "
            "FROM (%3) AS b "
            "LEFT JOIN jet_source.T_主科目 AS m ON m.主科目ID = b.cm) SELECT n, 0 AS listed, k, 日付, name, "
            "num, NULL AS subName, NULL AS subCode, NULL AS v, %4 AS mv FROM named WHERE (num IS NOT NULL%5) "
            "OR name = '諸口' GROUP BY n, k, 日付, name COLLATE "
            "JETTEXT, num HAVING max(top) > 0")
            .arg(linesTable, counterName, groups, movement,
                 listed ? QStringLiteral(" AND num NOT IN (%1)").arg(list) : QString());
    if (listed)
        sql +=
            QStringLiteral(
                " UNION ALL SELECT n, 1, k, 日付, name, num, subName, subCode, v, %1 FROM (SELECT b.n AS n, "
                "b.k AS k, b.日付 AS 日付, %2 AS name, m.主科目の順番 AS num, CASE WHEN b.cs = -1 THEN '' "
                "ELSE t.副科目名 END AS subName, t.コード AS subCode, b.v AS v, b.s AS s FROM (SELECT n, k, "
                "日付, cm, cs, v, sum(v) AS s FROM lines WHERE v > 0 AND cm IN (SELECT 主科目ID FROM "
                "jet_source.T_主科目 WHERE 主科目の順番 IN (%3)) GROUP BY n, k, 日付, cm, cs, v) AS b LEFT "
                "JOIN "
                "jet_source.T_主科目 AS m ON m.主科目ID = b.cm LEFT JOIN jet_source.T_副科目 AS t ON "
                "t.副科目ID = b.cs) GROUP BY "
                "n, "
                "k, 日付, name COLLATE JETTEXT, num, subName COLLATE JETTEXT, subCode, v")
                .arg(movement, counterName, list);
    // Without the listed rows the grouping's own order is the order asked for (the other columns are
    // constants), and naming it as the grouping does spares a second sort of the rows.
    if (!listed) return sql + QStringLiteral(" ORDER BY n, k, 日付, name COLLATE JETTEXT, num");
    return sql + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5 COLLATE JETTEXT, 6, 7 COLLATE JETTEXT, 8, 9");
}

// Those rows in the deposit table's columns, each account's movement in its own column (the rows
// of accounts 1 to last - 1).
QString linesRowsSql(const std::vector<PickedSub>& subs, int last, size_t listed) {
    QStringList columns = {
        QStringLiteral("r.日付 AS 日付"),        QStringLiteral("jet_day(r.日付) AS 日にち"),
        QStringLiteral("r.name AS 主科目名"),    QStringLiteral("r.num AS 主科目の順番"),
        QStringLiteral("r.subName AS 副科目名"), QStringLiteral("r.subCode AS 副科目のコード"),
        QStringLiteral("r.n AS 列番号")};
    for (int n = 1; n < last; ++n)
        columns << QStringLiteral("CASE r.n WHEN %1 THEN r.mv END AS 入出金%1").arg(n);
    columns << QStringLiteral("r.k AS 貸借");
    return QStringLiteral("SELECT %1 FROM (%2) AS r")
        .arg(columns.join(QStringLiteral(", ")), fromLinesSql(subs, listed));
}

// The value of the column in the first reference row of the sub-account (帳簿No 3); nullopt when
// it has none.
std::optional<vb::Variant> referenceValue(const QString& column, const vb::Variant& 主副コード) {
    jet::Query q = local().query(
        QStringLiteral(
            "SELECT T_残高参照.%1 FROM T_残高参照 WHERE T_残高参照.帳簿No=3 AND T_残高参照.主副コード=?;")
            .arg(column));
    q.bind(1, 主副コード);
    if (!q.next()) return std::nullopt;
    return q.value(0);
}

}  // namespace

std::optional<std::vector<int32_t>> C預金推移データ::相手科目リスト(const QString& text) {
    std::vector<int32_t> numbers;
    for (const QString& item : text.split(u',')) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty()) continue;
        if (trimmed.size() > 9) return std::nullopt;
        for (const QChar c : trimmed)
            if (c < u'0' || c > u'9') return std::nullopt;
        numbers.push_back(trimmed.toInt());
    }
    return numbers;
}

bool C預金推移データ::df帳面条件設定(検索条件DataType& r) const {
    const int16_t kind = r.出力種別;
    r = 検索条件DataType{};
    r.出力種別 = kind;
    r.部門リスト.assign(1, vb::Variant());
    if (host_.日付から().isEmpty() || host_.日付まで().isEmpty()) return false;
    r.日付From = vb::CDate(host_.日付から());
    r.日付To = vb::CDate(host_.日付まで());
    r.税抜税込 = g会社.業者区分 == 2 ? int16_t(3) : int16_t(2);
    r.個別表示 = 2;
    r.相手条件 = 2;
    // A ledger reads the account's lines on either side, of every journal type.
    r.貸借選択 = 1;
    r.仕訳タイプ = 0;
    r.仕訳タイプTo = 0;
    if (host_.主科目().isEmpty()) return false;
    r.主科目From = r.主科目To = host_.主科目();
    return true;
}

QString C預金推移データ::sf預金推移表データ作成() {
    return vb::trap(kRun, [&]() -> QString {
        udt帳面条件.出力種別 = 3;
        検索条件DataType r = udt帳面条件;
        if (!df帳面条件設定(r)) return kBadConditions;
        const std::optional<std::vector<int32_t>> counters = 相手科目リスト(host_.副科目表示リスト());
        if (!counters) return kBadConditions;
        const bool bySub = !host_.副科目().isEmpty();
        std::vector<選択副科目> picked;
        if (bySub) {
            picked = host_.df選択副科目取得();
            if (picked.empty()) return kNoSubAccount;
            if (picked.size() > size_t(kAccounts)) return kTooMany;
        }
        udt帳面条件 = r;
        科目名.fill(QString());
        残高.fill(vb::Currency());
        local().execute(QStringLiteral("DELETE T_預金推移表.* FROM T_預金推移表;"));
        engine_.帳面表示条件 = 3;
        if (!bySub) {
            科目数 = 1;
            host_.setProgressMaximum(5);
            host_.setProgressValue(2);
            科目名[1] = host_.主科目名();
            QString result = runAccount(1, *counters, QString());
            if (result.isEmpty()) host_.setProgressValue(5);
            return result;
        }
        科目数 = int16_t(picked.size());
        host_.setProgressMaximum(2 * 科目数);
        if (科目数 > 1)
            if (std::optional<QString> result = runFromLines(picked, *counters)) return *result;
        for (int n = 1; n <= 科目数; ++n) {
            host_.setProgressValue(2 * n - 1);
            pick(n, picked[size_t(n - 1)]);
            if (QString result = runAccount(n, *counters, vb::CStr(udt帳面条件.主副コードTo));
                !result.isEmpty())
                return result;
            host_.setProgressValue(2 * n);
        }
        return QString();
    });
}

QString C預金推移データ::主副コード(int32_t code) const {
    return vb::Format(vb::Val(host_.主科目()), u"0000"_qs) + vb::Format(code, u"0000"_qs);
}

void C預金推移データ::pick(int n, const 選択副科目& account) {
    udt帳面条件.副科目From = udt帳面条件.副科目To = account.code;
    udt帳面条件.主副コードFrom = udt帳面条件.主副コードTo = 主副コード(account.code);
    科目名[size_t(n)] = account.text;
}

std::optional<QString> C預金推移データ::runFromLines(const std::vector<選択副科目>& picked,
                                                     const std::vector<int32_t>& counters) {
    if (gDataBase.M_MDBorSQL_Kaimo != 0) return std::nullopt;
    const int last = int(picked.size());
    host_.setProgressValue(1);
    // The reference rows of all of them at once, over the range of their codes.
    const auto [low, high] = std::minmax_element(
        picked.begin(), picked.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    udt帳面条件.副科目From = low->code;
    udt帳面条件.副科目To = high->code;
    udt帳面条件.主副コードFrom = 主副コード(low->code);
    udt帳面条件.主副コードTo = 主副コード(high->code);
    engine_.条件データ(2);
    if (!engine_.sf帳面残高参照作成().isEmpty()) return std::nullopt;
    // The balance carried into the period, which a ledger makes its start balance. An account
    // without reference row may have an empty ledger, which ends the run.
    std::vector<vb::Variant> start;
    for (int n = 1; n < last; ++n) {
        std::optional<vb::Variant> carried =
            referenceValue(QStringLiteral("残高"), vb::Variant(主副コード(picked[size_t(n - 1)].code)));
        if (!carried) return std::nullopt;
        start.push_back(*carried);
    }

    {
        jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        // The sub-accounts of each picked 主副コード. Lines are told apart by their sub-account
        // alone, so the shortcut takes sub-accounts of one main account, each picked once.
        std::vector<PickedSub> subs;
        std::optional<int32_t> main;
        {
            jet::Query find = company.queryNative(
                QStringLiteral("SELECT t.副科目ID, t.主科目ID FROM T_副科目 AS t WHERE t.主副コード = ?1;"));
            for (int n = 1; n <= last; ++n) {
                find.reset();
                find.bind(1, vb::Variant(主副コード(picked[size_t(n - 1)].code)));
                while (find.next()) {
                    if (find.value(1).isNull()) return std::nullopt;
                    const int32_t id = vb::CLng(find.value(0)), of = vb::CLng(find.value(1));
                    if ((main && *main != of) ||
                        std::any_of(subs.begin(), subs.end(),
                                    [id](const PickedSub& other) { return other.id == id; }))
                        return std::nullopt;
                    main = of;
                    subs.push_back({n, id});
                }
            }
        }
        if (!main) return std::nullopt;
        // The last account's rows come from its own ledger, built below.
        std::erase_if(subs, [last](const PickedSub& sub) { return sub.n == last; });
        std::vector<vb::Variant> parameters;
        for (const vb::Variant& day : {udt帳面条件.日付From, udt帳面条件.日付To})
            parameters.push_back(vb::Variant(vb::toQDate(day).toString(Qt::ISODate)));
        parameters.push_back(vb::Variant(*main));
        for (const PickedSub& sub : subs) parameters.push_back(vb::Variant(sub.id));
        for (const int32_t counter : counters) parameters.push_back(vb::Variant(counter));
        // One statement inside SQLite writes the rows, on the local file's transaction handle as
        // the ledger's steps write.
        jet::Transaction writes(local());
        local().copyRowsNative(kTable, gDataBase.M_MDB_Dir_Kaimo, linesRowsSql(subs, last, counters.size()),
                               parameters);
        writes.commit();
    }
    for (int n = 1; n < last; ++n) 残高[size_t(n)] = vb::CCur(dfNullToZero(start[size_t(n - 1)]));
    for (int n = 1; n < last; ++n) 科目名[size_t(n)] = picked[size_t(n - 1)].text;
    host_.setProgressValue(2 * last - 1);
    pick(last, picked.back());
    engine_.条件データ(2);
    if (QString result = engine_.sfデータ作成(); !result.isEmpty()) return result;
    if (QString result = sf預金推移表データ作成_Sub(last, counters, 主副コード(picked.back().code));
        !result.isEmpty())
        return result;
    host_.setProgressValue(2 * last);
    return QString();
}

// The ledger of account n, then its rows.
QString C預金推移データ::runAccount(int n, const std::vector<int32_t>& counters, const QString& 主副コード) {
    engine_.条件データ(2);
    if (QString result = engine_.sfデータ作成(); !result.isEmpty()) return result;
    if (主副コード.isEmpty()) host_.setProgressValue(3);
    return sf預金推移表データ作成_Sub(n, counters, 主副コード);
}

QString C預金推移データ::sf預金推移表データ作成_Sub(int n, const std::vector<int32_t>& counters,
                                                    const QString& 主副コード) {
    return vb::trap(kSub, [&]() -> QString {
        if (n < 1 || n > kAccounts) throw vb::Error(vb::err::kSubscript);
        const QString column = QStringLiteral("入出金%1").arg(n);
        const QString listed = placeholders(counters.size());
        // One row per date, counter main account and side; compound entries as "諸口".
        runBound(local().queryNative(counterRowsSql(n, counters.size())), counters);
        if (!counters.empty())
            for (const Side& side : kSides) {
                // The listed counter accounts per counter sub-account and amount.
                runBound(local().query(
                             QStringLiteral(
                                 "INSERT INTO T_預金推移表 ( 日付, 日にち, 主科目名, 主科目の順番, 副科目名, "
                                 "副科目のコード, 列番号, %1, 貸借 ) SELECT T_帳面表示データ.日付, "
                                 "Day(T_帳面表示データ.日付), T_帳面表示データ.相手主科目, "
                                 "T_帳面表示データ.相手主科目の順番, T_帳面表示データ.相手副科目, "
                                 "T_帳面表示データ.相手副科目のコード, %2, %3, %4 FROM T_帳面表示データ "
                                 "WHERE %5 AND T_帳面表示データ.%6>0 AND T_帳面表示データ.相手主科目の順番 "
                                 "In (%7) GROUP BY T_帳面表示データ.日付, T_帳面表示データ.相手主科目, "
                                 "T_帳面表示データ.相手主科目の順番, T_帳面表示データ.相手副科目, "
                                 "T_帳面表示データ.相手副科目のコード, T_帳面表示データ.%6;")
                                 .arg(column)
                                 .arg(n)
                                 .arg(QString::fromUtf16(side.sum))
                                 .arg(side.貸借)
                                 .arg(kLines, QString::fromUtf16(side.amount), listed)),
                         counters);
            }
        // The start balance of the ledger just built (the rows of the other ledger kinds aside).
        残高[size_t(n)] = vb::Currency();
        jet::Query balance = local().query(
            主副コード.isEmpty()
                ? QStringLiteral("SELECT T_残高参照.開始残高 FROM T_残高参照 WHERE T_残高参照.帳簿No=3 AND "
                                 "T_残高参照.主科目の順番=?;")
                : QStringLiteral("SELECT T_残高参照.開始残高 FROM T_残高参照 WHERE T_残高参照.帳簿No=3 AND "
                                 "T_残高参照.主副コード=?;"));
        balance.bind(1,
                     主副コード.isEmpty() ? vb::Variant(vb::Val(host_.主科目())) : vb::Variant(主副コード));
        if (balance.next()) 残高[size_t(n)] = vb::CCur(dfNullToZero(balance.value(0)));
        return QString();
    });
}
