// The ledger run (output kinds 3, 6 and 11): the driver and the steps that prepare the balance
// reference rows of T_残高参照 in the local database, one set per output kind: the accounts of the
// run, their opening balances and the balances carried into the period.
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/CB伝票検索_帳面共通.h"
#include "client/engine/I進捗.h"
#include "client/engine/帳面対象明細.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/IsoDate.h"
#include "runtime/jet/Query.h"
#include "runtime/jet/SlicedSums.h"
#include "runtime/vb/Collection.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace ledger {

Shape::Shape(const 検索条件DataType& r)
    : kind(r.出力種別),
      accounts(!r.主科目From.isNull()),
      sub(!r.副科目From.isNull()),
      range(!r.部門From.isNull()),
      departments(g会社.部門設定 == 1) {}

QString Shape::sameAccount(const QString& d, const QString& r) const {
    QString test = QStringLiteral("%1.%3 = %2.%3").arg(d, r, keyColumn());
    if (range) test += QStringLiteral(" AND %1.部門の順番 = %2.部門の順番").arg(d, r);
    return test;
}

jet::Database& localDatabase() {
    if (!gLocalConnection) throw vb::Error(vb::err::kObjectNotSet);
    return gLocalConnection->database();
}

void executeBound(jet::Database& db, const QString& jetSql, const std::vector<vb::Variant>& values) {
    jet::Query q = db.query(jetSql);
    for (size_t i = 0; i < values.size(); ++i) q.bind(int(i) + 1, values[i]);
    q.next();
}

QString sqlNumber(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return QStringLiteral("Null");
    return QString::number(vb::Val(vb::CStr(value)), 'g', 15);
}

QString sqlText(const vb::Variant& value) {
    QString text = value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

namespace {

QString& failedCommit() {
    static QString failed;
    return failed;
}

}  // namespace

Writes::Writes(jet::Database& db) : tx_(db) {}

Writes::~Writes() {
    const QString failed = vb::trap(QStringLiteral("CommitTrans "), [&] {
        tx_.commit();
        return QString();
    });
    if (!failed.isEmpty() && failedCommit().isEmpty()) failedCommit() = failed;
}

QString takeFailedCommit() { return std::exchange(failedCommit(), QString()); }

}  // namespace ledger

namespace {

using ledger::sqlNumber;
using ledger::sqlText;
using ledger::taxCategoriesOf;

QString line(const QString& name, int32_t number, const QString& text) {
    return dfSemCreate(name, number, text, {});
}

// Reads the rows of a query on the company file; false when it could not be answered.
bool companyRows(const QString& sql, vb::CollectionPtr& rows) {
    return sfCreateCollectionBySQL(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, {}, rows,
                                   gDBPassword)
        .isEmpty();
}

vb::Variant zeroForNull(const vb::Variant& value) {
    return value.isNull() || value.isEmpty() ? vb::Variant(0.0) : value;
}

const QString kQueryFailed = QStringLiteral("sfCreateCollectionBySQL Err");

// The lines of a side's accounts from which their sums before the period are read in slices.
constexpr int64_t kSlicedFromLines = 50000;

// The live lines of one side of the main accounts of the orders from `first` to `last`, dated over
// the days given as ISO texts, summed per account order by readers of their own, each over a slice
// of the slips' numbers (the third key of the side's account index, which finds these lines and
// holds their dates and amounts); none when they cannot be read so.
std::optional<jet::SlicedSums::Sums> carriedBySlices(const QString& side, const QString& amount,
                                                     const vb::Variant& first, const vb::Variant& last,
                                                     const std::pair<QString, QString>& days) {
    const auto isoDay = [](QString literal) { return jet::isoFromJetDateLiteral(literal.remove(u'#')); };
    const std::optional<QString> from = isoDay(days.first), to = isoDay(days.second);
    if (!from || !to) return std::nullopt;
    jet::SlicedSums::Statements statements;
    statements.sums =
        QStringLiteral(
            "SELECT m.主科目の順番, Sum(l.%1%2) FROM T_主科目 AS m JOIN T_仕訳伝票明細 AS l ON "
            "l.%1主科目ID = m.主科目ID JOIN T_仕訳伝票 AS s ON s.ID = l.ID WHERE m.主科目の順番 >= ?1 AND "
            "m.主科目の順番 <= ?2 AND l.削除 = 2 AND s.削除 = 2 AND l.日付 BETWEEN ?3 AND ?4 AND l.ID "
            "BETWEEN ?5 AND ?6 GROUP BY m.主科目の順番")
            .arg(side, amount);
    statements.range =
        QStringLiteral("SELECT (SELECT Min(ID) FROM T_仕訳伝票), (SELECT Max(ID) FROM T_仕訳伝票)");
    statements.values = {QVariant(vb::CDbl(first)), QVariant(vb::CDbl(last)), QVariant(*from), QVariant(*to)};
    return jet::SlicedSums::read(gDataBase.M_MDB_Dir_Kaimo, statements, jet::SlicedSums::slicesHere());
}

}  // namespace

std::optional<std::array<int64_t, 2>> CB伝票検索::accountLinesBySide() const {
    const QString ids = accountIdsInRange();
    std::array<int64_t, 2> lines{};
    if (ids.isEmpty()) return lines;
    for (int s = 0; s < 2; ++s) {
        vb::CollectionPtr counted;
        if (!companyRows(
                QStringLiteral("SELECT Count(*) FROM T_仕訳伝票明細 WHERE T_仕訳伝票明細.%1主科目ID IN (%2);")
                    .arg(s == 0 ? QStringLiteral("借方") : QStringLiteral("貸方"), ids),
                counted))
            return std::nullopt;
        lines[size_t(s)] = int64_t(vb::CDbl(counted->item(1)(0)));
    }
    return lines;
}

std::optional<bool> CB伝票検索::accountsHaveFewerLines(const QString& dates) const {
    const auto lines = accountLinesBySide();
    if (!lines) return std::nullopt;
    return accountsHaveFewerLines(dates, *lines);
}

std::optional<bool> CB伝票検索::accountsHaveFewerLines(const QString& dates,
                                                       const std::array<int64_t, 2>& lines) const {
    if (accountIdsInRange().isEmpty()) return false;
    const int64_t accountLines = lines[0] + lines[1];
    if (accountLines == 0) return true;
    // The lines of the dates are counted only up to one more than half the accounts'.
    const int64_t enough = accountLines / 2 + 1;
    vb::CollectionPtr dated;
    if (!companyRows(
            QStringLiteral("SELECT Count(*) FROM (SELECT TOP %1 T_仕訳伝票明細.日付 FROM T_仕訳伝票明細 "
                           "WHERE %2) AS T_期間;")
                .arg(enough)
                .arg(dates),
            dated))
        return std::nullopt;
    return int64_t(vb::CDbl(dated->item(1)(0))) >= enough;
}

std::optional<QString> CB伝票検索::linesBeforeThePeriod() const {
    const auto days = daysBeforeThePeriod();
    if (!days) return std::nullopt;
    const ledger::CountedLines lines;
    // The highest line number, found at the end of the table's key, is at least the number of lines.
    vb::CollectionPtr highest;
    if (!companyRows(QStringLiteral("SELECT Max(T_仕訳伝票明細.明細ID) FROM T_仕訳伝票明細;"), highest))
        return std::nullopt;
    const int64_t third = int64_t(vb::CDbl(zeroForNull(highest->item(1)(0)))) / 3 + 1;
    // The lines of the days are counted through the date index alone, up to that third.
    vb::CollectionPtr dated;
    if (!companyRows(
            QStringLiteral("SELECT Count(*) FROM (SELECT TOP %1 T_仕訳伝票明細.日付 FROM T_仕訳伝票明細 "
                           "WHERE %2) AS T_期間前;")
                .arg(third)
                .arg(lines.dated(days->first, days->second)),
            dated))
        return std::nullopt;
    const bool most = int64_t(vb::CDbl(dated->item(1)(0))) >= third;
    return most ? lines.datedInFileOrder(days->first, days->second) : lines.dated(days->first, days->second);
}

QString CB伝票検索::sf帳面_1表示() {
    const QString name = QStringLiteral("sf帳面_1表示 ");
    return vb::trap(name, [&] {
        struct Step {
            QString (CB伝票検索::*run)();
            int32_t bar;  // 0: the bar is left as it is
            const char16_t* label;
        };
        static const Step steps[] = {
            {&CB伝票検索::sf帳面_2残高テーブルの用意, 1, u"sf残高テーブルの用意 Err"},
            {&CB伝票検索::sf帳面_3開始残高の設定, 2, u"sf開始残高の設定 Err"},
            {&CB伝票検索::sf帳面_4集計期間までの残高の設定, 3, u"sf集計期間までの残高の設定 Err"},
            {&CB伝票検索::sf帳面_5データの取得, 4, u"sf帳面_5データの取得 Err"},
            {&CB伝票検索::sf帳面_6表示データの作成, 5, u"sf帳面_6表示データの作成 Err"},
            {&CB伝票検索::sf帳面_7残高計算, 6, u"sf帳面_7残高計算 Err"},
            {&CB伝票検索::sf帳面_8合計行の追加, 7, u"sf帳面_8合計行の追加 Err"},
            {&CB伝票検索::sf帳面_9合計行の残高削除, 0, u"sf帳面_9合計行の残高削除 Err"},
        };
        // The ledger advances the caller's bar whatever the engine's Progress switch says.
        ledger::takeFailedCommit();  // one left by steps run outside a run is not this run's
        for (const Step& step : steps) {
            if (step.bar > 0) setBar(step.bar);
            QString result = (this->*step.run)();
            const QString commitFailure = ledger::takeFailedCommit();
            if (result.isEmpty()) result = commitFailure;
            if (result.isEmpty()) continue;
            if (result == kCancel) return result;
            return result + QStringLiteral("| ") + line(name, -1, QString::fromUtf16(step.label));
        }
        setBar(8);
        // The display rows are written by this connection's own statements, so one look tells: the
        // first row, not a count of them all.
        jet::Query rows = ledger::localDatabase().queryNative(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM T_帳面表示データ);"));
        rows.next();
        const bool empty = vb::CLng(rows.value(0)) == 0;
        setBar(9);
        return empty ? kEmpty : QString();
    });
}

QString CB伝票検索::sf帳面_2残高テーブルの用意() {
    const QString name = QStringLiteral("sf帳面_2残高テーブルの用意 ");
    return vb::trap(name, [&] {
        const auto& r = 検索条件_;
        const ledger::Shape shape(r);
        jet::Database& local = ledger::localDatabase();
        ledger::Writes writes(local);
        local.execute(
            QStringLiteral("DELETE T_残高参照.* FROM T_残高参照 WHERE 帳簿No = %1;").arg(shape.kind));
        if (!shape.accounts) return QString();

        const bool perDepartment = shape.departments && shape.range;
        QString columns =
            perDepartment ? QStringLiteral("T_部門.順番 AS 部門の順番, T_部門.名 AS 部門名, ") : QString();
        columns += QStringLiteral("T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.貸借区分");
        if (shape.sub) columns += QStringLiteral(", T_副科目.コード, T_副科目.副科目名, T_副科目.主副コード");
        const QString accountRange =
            shape.sub ? QStringLiteral("T_副科目.主副コード>=%1 And T_副科目.主副コード<=%2")
                            .arg(sqlText(r.主副コードFrom), sqlText(r.主副コードTo))
                      : QStringLiteral("T_主科目.主科目の順番>=%1 And T_主科目.主科目の順番<=%2")
                            .arg(sqlNumber(r.主科目From), sqlNumber(r.主科目To));
        QString sql;
        if (!shape.departments) {
            sql = shape.sub ? QStringLiteral(
                                  "SELECT %1 FROM T_主科目 INNER JOIN T_副科目 ON T_主科目.主科目ID = "
                                  "T_副科目.主科目ID WHERE %2;")
                            : QStringLiteral("SELECT %1 FROM T_主科目 WHERE %2;");
            sql = sql.arg(columns, accountRange);
        } else {
            // Accounts in use in some department (in the departments of a range, once per department).
            const QString balances =
                shape.sub
                    ? QStringLiteral(
                          "(T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID) "
                          "INNER JOIN T_主科目 ON T_副科目残高.主科目ID = T_主科目.主科目ID")
                    : QStringLiteral(
                          "T_主科目残高 INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID");
            const QString table = shape.sub ? QStringLiteral("T_副科目残高") : QStringLiteral("T_主科目残高");
            if (perDepartment)
                sql = QStringLiteral(
                          "SELECT %1 FROM T_部門 INNER JOIN (%2) ON T_部門.ID = %3.部門ID WHERE (%4) "
                          "AND (%5) AND %3.Enabled=1;")
                          .arg(columns, balances, table, 条件文_部門, accountRange);
            else
                sql = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE (%4) AND %3.Enabled=1;")
                          .arg(columns, balances, table, accountRange);
        }
        vb::CollectionPtr rows;
        if (!companyRows(sql, rows)) return line(name, -1, kQueryFailed);

        QStringList names;
        if (perDepartment) names << QStringLiteral("部門の順番") << QStringLiteral("部門名");
        names << QStringLiteral("主科目の順番") << QStringLiteral("主科目名") << QStringLiteral("貸借区分");
        if (shape.sub)
            names << QStringLiteral("副科目のコード") << QStringLiteral("副科目名")
                  << QStringLiteral("主副コード");
        QStringList marks(names.size() + 1, QStringLiteral("?"));
        const QString insert = QStringLiteral("INSERT INTO T_残高参照 (帳簿No, %1) VALUES (%2);")
                                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        for (const vb::Variant& row : *rows) {
            std::vector<vb::Variant> values{vb::Variant(shape.kind)};
            for (int c = 0; c < names.size(); ++c) values.push_back(row(c));
            ledger::executeBound(local, insert, values);
        }
        return QString();
    });
}

QString CB伝票検索::sf帳面_3開始残高の設定() {
    const QString name = QStringLiteral("sf帳面_3開始残高の設定 ");
    return vb::trap(name, [&] {
        const auto& r = 検索条件_;
        if (r.相手条件 == 1) return QString();
        const ledger::Shape shape(r);
        jet::Database& local = ledger::localDatabase();
        ledger::Writes writes(local);
        const bool list = !shape.range && !条件文_部門.isEmpty();
        const bool perDepartment = shape.departments && shape.range;
        const QString update =
            QStringLiteral("UPDATE T_残高参照 SET 開始残高 = ? WHERE 帳簿No = %1 AND %2 = ?%3;")
                .arg(shape.kind)
                .arg(shape.keyColumn(), perDepartment ? QStringLiteral(" AND 部門の順番 = ?") : QString());
        if (shape.accounts) {
            const QString key =
                shape.sub ? QStringLiteral("T_副科目.主副コード") : QStringLiteral("T_主科目.主科目の順番");
            const QString accountRange =
                shape.sub ? QStringLiteral("%1>=%2 And %1<=%3")
                                .arg(key, sqlText(r.主副コードFrom), sqlText(r.主副コードTo))
                          : QStringLiteral("%1>=%2 And %1<=%3")
                                .arg(key, sqlNumber(r.主科目From), sqlNumber(r.主科目To));
            const QString master = shape.sub ? QStringLiteral("T_副科目") : QStringLiteral("T_主科目");
            const QString balances =
                shape.sub ? QStringLiteral("T_副科目残高") : QStringLiteral("T_主科目残高");
            const QString id = shape.sub ? QStringLiteral("副科目ID") : QStringLiteral("主科目ID");
            const QString joined =
                QStringLiteral(
                    "T_部門 INNER JOIN (%1 INNER JOIN %2 ON %1.%3 = %2.%3) ON T_部門.ID = %2.部門ID")
                    .arg(master, balances, id);
            QString sql;
            if (!shape.departments)
                sql =
                    QStringLiteral("SELECT %1, %2.期首残高 FROM %2 WHERE %3;").arg(key, master, accountRange);
            else if (shape.range)
                sql = QStringLiteral(
                          "SELECT %1, %2.期首残高, T_部門.順番 FROM %3 WHERE (%4) AND (%5) AND %2.Enabled=1;")
                          .arg(key, balances, joined, 条件文_部門, accountRange);
            else
                sql = QStringLiteral(
                          "SELECT %1, Sum(%2.期首残高) FROM %3 WHERE %4%2.Enabled=1 GROUP BY %1 HAVING %5;")
                          .arg(key, balances, joined,
                               list ? QStringLiteral("(%1) AND ").arg(条件文_部門) : QString(), accountRange);
            vb::CollectionPtr rows;
            if (!companyRows(sql, rows)) return line(name, -1, kQueryFailed);
            for (const vb::Variant& row : *rows) {
                std::vector<vb::Variant> values{zeroForNull(row(1)), row(0)};
                if (perDepartment) values.push_back(row(2));
                ledger::executeBound(local, update, values);
            }
        }
        前期繰越利益の順番 = vb::Variant::null();
        if (g前期繰越利益ID2.isNull() || g前期繰越利益ID2.isEmpty()) return line(name, -1, kQueryFailed);
        vb::CollectionPtr found;
        if (!companyRows(QStringLiteral(
                             "SELECT T_主科目.主科目の順番 FROM T_システム科目 INNER JOIN T_主科目 ON "
                             "T_システム科目.主科目ID = T_主科目.主科目ID WHERE T_システム科目.主科目ID=%1;")
                             .arg(sqlNumber(g前期繰越利益ID2)),
                         found))
            return line(name, -1, kQueryFailed);
        if (found->count() > 0) 前期繰越利益の順番 = found->item(1)(0);
        if (前期繰越利益の順番.isNull()) return line(name, -1, QStringLiteral("システム科目 Err"));
        if (!shape.accounts || shape.sub) return QString();
        jet::Query present = local.query(
            QStringLiteral("SELECT Count(*) FROM T_残高参照 WHERE 帳簿No = %1 AND 主科目の順番 = %2;")
                .arg(shape.kind)
                .arg(sqlNumber(前期繰越利益の順番)));
        present.next();
        if (vb::CLng(present.value(0)) == 0) return QString();
        // The ledger of 前期繰越利益 shows the opening balance registered on its companion account,
        // over the run's departments in use, as the trial balance counts it.
        if (g前期繰越利益ID.isNull() || g前期繰越利益ID.isEmpty()) return line(name, -1, kQueryFailed);
        const QString retained = sqlNumber(g前期繰越利益ID);
        QString sql;
        if (!shape.departments)
            sql = QStringLiteral("SELECT 期首残高 FROM T_主科目 WHERE 主科目ID=%1;").arg(retained);
        else if (shape.range)
            sql =
                QStringLiteral(
                    "SELECT T_主科目残高.期首残高, T_部門.順番 FROM T_部門 INNER JOIN T_主科目残高 ON "
                    "T_部門.ID = "
                    "T_主科目残高.部門ID WHERE (%1) AND T_主科目残高.主科目ID=%2 AND T_主科目残高.Enabled=1;")
                    .arg(条件文_部門, retained);
        else
            sql = QStringLiteral(
                      "SELECT Sum(T_主科目残高.期首残高) FROM T_部門 INNER JOIN T_主科目残高 ON T_部門.ID = "
                      "T_主科目残高.部門ID WHERE %1T_主科目残高.主科目ID=%2 AND T_主科目残高.Enabled=1;")
                      .arg(list ? QStringLiteral("(%1) AND ").arg(条件文_部門) : QString(), retained);
        vb::CollectionPtr rows;
        if (!companyRows(sql, rows)) return line(name, -1, kQueryFailed);
        const QString set =
            QStringLiteral("UPDATE T_残高参照 SET 開始残高 = ? WHERE 帳簿No = %1 AND 主科目の順番 = ?%2;")
                .arg(shape.kind)
                .arg(perDepartment ? QStringLiteral(" AND 部門の順番 = ?") : QString());
        for (const vb::Variant& row : *rows) {
            std::vector<vb::Variant> values{zeroForNull(row(0)), 前期繰越利益の順番};
            if (perDepartment) values.push_back(row(1));
            ledger::executeBound(local, set, values);
        }
        return QString();
    });
}

QString CB伝票検索::sf帳面_4集計期間までの残高の設定() {
    const QString name = QStringLiteral("sf帳面_4集計期間までの残高の設定 ");
    return vb::trap(name, [&] {
        // The flags belong to this run alone, also when it computes no balances.
        仮払消費税あり = false;
        仮受消費税あり = false;
        if (検索条件_.相手条件 == 1) return QString();
        // The lines before the period are found through the accounts' indexes when the accounts have
        // fewer lines than there are before the period; through the date index otherwise.
        bool byAccount = false;
        std::array<int64_t, 2> sideLines{};
        if (!条件文_期間前.isEmpty()) {
            const QString dates = 条件文_期間前.trimmed().chopped(3);  // without its closing "and"
            const auto lines = accountLinesBySide();
            const std::optional<bool> fewer = lines ? accountsHaveFewerLines(dates, *lines) : std::nullopt;
            if (!fewer) return line(name, -1, kQueryFailed);
            byAccount = *fewer;
            sideLines = *lines;
        }
        struct Sub {
            std::function<QString()> run;
            const char16_t* label;
        };
        const Sub subs[] = {
            {[&] { return sf帳面_4集計期間までの残高の設定_合計(true, byAccount, sideLines[0]); },
             u"sf集計期間までの残高の設定_借方 Err"},
            {[&] { return sf帳面_4集計期間までの残高の設定_合計(false, byAccount, sideLines[1]); },
             u"sf集計期間までの残高の設定_貸方 Err"},
            {[&] { return sf帳面_4集計期間までの残高の設定_消費税(); },
             u"sf集計期間までの残高の設定_消費税 Err"},
            {[&] { return sf帳面_4集計期間までの残高の設定_3計算(); },
             u"sf集計期間までの残高の設定_計算 Err"},
        };
        for (const Sub& sub : subs) {
            const QString result = sub.run();
            if (!result.isEmpty())
                return result + QStringLiteral("| ") + line(name, -1, QString::fromUtf16(sub.label));
        }
        return QString();
    });
}

QString CB伝票検索::sf帳面_4集計期間までの残高の設定_合計(bool debit, bool byAccount, int64_t sideLines) {
    const QString side = debit ? QStringLiteral("借方") : QStringLiteral("貸方");
    const QString name = QStringLiteral("sf帳面_4集計期間までの残高の設定_%1 ")
                             .arg(debit ? QStringLiteral("1借方") : QStringLiteral("2貸方"));
    return vb::trap(name, [&] {
        const auto& r = 検索条件_;
        const ledger::Shape shape(r);
        if (条件文_期間前.isEmpty() || !shape.accounts) return QString();
        const bool list = !shape.range && !条件文_部門.isEmpty();
        // The side's account master and its key under the names the condition texts use.
        const QString master = shape.sub ? QStringLiteral("T_副科目") : QStringLiteral("T_主科目");
        const QString id = shape.sub ? QStringLiteral("副科目ID") : QStringLiteral("主科目ID");
        const QString key =
            shape.sub ? QStringLiteral("T_副科目.主副コード") : QStringLiteral("T_主科目.主科目の順番");
        const QString inRange = shape.sub ? QStringLiteral("%1>=%2 And %1<=%3")
                                                .arg(key, sqlText(r.主副コードFrom), sqlText(r.主副コードTo))
                                          : QStringLiteral("%1>=%2 And %1<=%3")
                                                .arg(key, sqlNumber(r.主科目From), sqlNumber(r.主科目To));
        // A line's sub-account is one of its main account's (the slip refuses any other), so the
        // main accounts of the range's sub-accounts hold every line of a sub-account run.
        const ledger::CountedLines lines;
        const QString accountLines =
            byAccount ? QStringLiteral(" AND ") + lines.ofAccounts(side, accountIdsInRange()) : QString();
        const QString amount = r.税抜税込 == 1   ? QStringLiteral("税抜金額")
                               : r.税抜税込 == 2 ? QStringLiteral("税込金額")
                                                 : QStringLiteral("入力金額");
        // The lines are summed per account ID they carry (and per department ID where a range keeps
        // the departments apart) before the masters are joined: the accounts' index gives a run's
        // lines in that order, so that they are summed as they are read instead of being sorted
        // first, and the masters are looked up once a sum instead of once a line.
        const QString lineAccount = lines.onSide(side, id);
        const QString lineDepartment = lines.onSide(side, QStringLiteral("部門ID"));
        const QString grouped =
            shape.range ? lineAccount + QStringLiteral(", ") + lineDepartment : lineAccount;
        const QString sums =
            QStringLiteral(
                "SELECT %1 AS 科目ID%2, Sum(%3) AS 金額 FROM (T_仕訳伝票明細 INNER JOIN T_仕訳伝票 ON %4)%5 "
                "WHERE %6%7%8%9 GROUP BY %10")
                .arg(lineAccount,
                     shape.range ? QStringLiteral(", %1 AS 部門ID").arg(lineDepartment) : QString(),
                     lines.onSide(side, amount), lines.slipOfLine(),
                     list ? QStringLiteral(" LEFT JOIN T_部門 ON %1 = T_部門.ID").arg(lineDepartment)
                          : QString(),
                     条件文_期間前, lines.live(), list ? QStringLiteral(" AND ") + 条件文_部門 : QString(),
                     accountLines)
                .arg(grouped);
        QString from =
            QStringLiteral("(%1) AS Q_期間前 INNER JOIN %2 ON Q_期間前.科目ID = %2.%3").arg(sums, master, id);
        if (shape.range)
            from = QStringLiteral("(%1) LEFT JOIN T_部門 ON Q_期間前.部門ID = T_部門.ID").arg(from);
        const QString sql =
            QStringLiteral("SELECT %1%2, Sum(Q_期間前.金額) FROM %3 GROUP BY %1%2 HAVING (%4)%5;")
                .arg(shape.range ? QStringLiteral("T_部門.順番, ") : QString(), key, from, inRange,
                     shape.range ? QStringLiteral(" AND ") + 条件文_部門 : QString());
        jet::Database& local = ledger::localDatabase();
        const QString update =
            QStringLiteral("UPDATE T_残高参照 SET %1 = ? WHERE 帳簿No = %2%3 AND %4 = ?;")
                .arg(side)
                .arg(shape.kind)
                .arg(shape.range ? QStringLiteral(" AND 部門の順番 = ?") : QString(), shape.keyColumn());
        // The main accounts' sums over the whole company, where their index finds many lines, are
        // read in slices at once (the readers take some 10 ms to begin, which the slices of fewer
        // lines do not give back); by the one statement otherwise, or when they cannot be read so.
        const auto days = daysBeforeThePeriod();
        if (byAccount && sideLines >= kSlicedFromLines && days && !shape.sub && !shape.range && !list) {
            if (const auto sums = carriedBySlices(side, amount, r.主科目From, r.主科目To, *days)) {
                ledger::Writes writes(local);
                for (const auto& [order, sum] : *sums)
                    ledger::executeBound(local, update, {vb::Variant(sum.total()), vb::Variant(order)});
                return QString();
            }
        }
        vb::CollectionPtr rows;
        if (!companyRows(sql, rows)) return line(name, -1, kQueryFailed);
        ledger::Writes writes(local);
        for (const vb::Variant& row : *rows) {
            const int at = shape.range ? 1 : 0;
            std::vector<vb::Variant> values{zeroForNull(row(at + 1))};
            if (shape.range) values.push_back(row(0));
            values.push_back(row(at));
            ledger::executeBound(local, update, values);
        }
        return QString();
    });
}

QString CB伝票検索::sf帳面_4集計期間までの残高の設定_消費税() {
    const QString name = QStringLiteral("sf帳面_4集計期間までの残高の設定_消費税 ");
    return vb::trap(name, [&] {
        const auto& r = 検索条件_;
        const ledger::Shape shape(r);
        // A sub-account ledger shows no tax: the tax amounts belong to the tax accounts as a whole.
        if (r.税抜税込 == 2 || shape.sub) return QString();
        jet::Database& local = ledger::localDatabase();
        struct TaxRow {
            vb::Variant department, order;
        };
        std::vector<TaxRow> taxRows;
        {
            jet::Query q = local.query(QStringLiteral("SELECT 部門の順番, 主科目の順番 FROM T_残高参照 WHERE "
                                                      "帳簿No = %1 AND (主科目の順番 = %2 Or "
                                                      "主科目の順番 = %3);")
                                           .arg(shape.kind)
                                           .arg(sqlNumber(仮払消費税の順番), sqlNumber(仮受消費税の順番)));
            while (q.next()) taxRows.push_back({q.value(0), q.value(1)});
        }
        ledger::Writes writes(local);
        const bool list = !shape.range && !条件文_部門.isEmpty();
        // Without departments every tax row's sums are those of the whole company: they are read
        // for both tax accounts and both sides in one pass over the lines before the period.
        // The tax sums read every line of the days before the period: how they find those lines is
        // chosen once for all of them.
        std::optional<QString> before;
        if (!taxRows.empty() && !条件文_期間前.isEmpty()) {
            before = linesBeforeThePeriod();
            if (!before) return line(name, -1, kQueryFailed);
        }
        std::optional<std::array<double, 4>> companyTax;
        if (before && !shape.range && !list) {
            companyTax = taxBeforeThePeriod(*before);
            if (!companyTax) return line(name, -1, kQueryFailed);
        }
        for (const TaxRow& row : taxRows) {
            const bool input = vb::CDbl(row.order) == vb::CDbl(仮払消費税の順番);
            if (before) {
                double sums[2] = {0, 0};
                for (int s = 0; s < 2; ++s) {
                    if (companyTax) {
                        sums[s] = (*companyTax)[size_t((input ? 0 : 2) + s)];
                        continue;
                    }
                    const QString side = s == 0 ? QStringLiteral("借方") : QStringLiteral("貸方");
                    QString department;
                    if (shape.range)
                        department = QStringLiteral(" AND T_部門.順番 = %1")
                                         .arg(sqlNumber(zeroForNull(row.department)));
                    else if (list)
                        department = QStringLiteral(" AND ") + 条件文_部門;
                    const ledger::CountedLines lines;
                    const QString sql =
                        QStringLiteral(
                            "SELECT Sum(%1) FROM ((T_仕訳伝票明細 INNER JOIN T_仕訳伝票 ON %2) INNER JOIN "
                            "T_税区分 ON %3 = T_税区分.ID) LEFT JOIN T_部門 ON %4 = T_部門.ID WHERE %5 AND "
                            "%6 AND T_税区分.貸借='%7'%8;")
                            .arg(lines.onSide(side, QStringLiteral("税金額")), lines.slipOfLine(),
                                 lines.onSide(side, QStringLiteral("税区分ID")),
                                 lines.onSide(side, QStringLiteral("部門ID")), *before, lines.live(),
                                 input ? QStringLiteral("借") : QStringLiteral("貸"), department);
                    vb::CollectionPtr rows;
                    if (!companyRows(sql, rows)) return line(name, -1, kQueryFailed);
                    if (rows->count() > 0) sums[s] = vb::CDbl(zeroForNull(rows->item(1)(0)));
                }
                ledger::executeBound(
                    local,
                    QStringLiteral("UPDATE T_残高参照 SET 借方 = Nz(借方,0) + ?, 貸方 = Nz(貸方,0) + ? WHERE "
                                   "帳簿No = %1 AND "
                                   "主科目の順番 = ?%2;")
                        .arg(shape.kind)
                        .arg(shape.range ? QStringLiteral(" AND 部門の順番 = ?") : QString()),
                    shape.range
                        ? std::vector<vb::Variant>{vb::Variant(sums[0]), vb::Variant(sums[1]), row.order,
                                                   row.department}
                        : std::vector<vb::Variant>{vb::Variant(sums[0]), vb::Variant(sums[1]), row.order});
            }
            (input ? 仮払消費税あり : 仮受消費税あり) = true;
        }
        return QString();
    });
}

std::optional<std::array<double, 4>> CB伝票検索::taxBeforeThePeriod(const QString& before) const {
    // Each side's tax amount counts as input tax (仮払消費税) when its tax category is of the debit
    // side, as output tax (仮受消費税) when of the credit side; a line without one counts for neither.
    // The categories of each side are read once for the statement, so that a line is tested on its
    // own values without a category looked up; a line without tax is passed over before its slip is.
    const ledger::CountedLines lines;
    const QString tax = QStringLiteral("税金額"), category = QStringLiteral("税区分ID");
    QStringList sums;
    for (const char16_t* taxSide : {u"借", u"貸"})
        for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")})
            sums << QStringLiteral("Sum(IIf(%1 In (%2),%3,0))")
                        .arg(lines.onSide(side, category), taxCategoriesOf(QString::fromUtf16(taxSide)),
                             lines.onSide(side, tax));
    const QString sql =
        QStringLiteral(
            "SELECT %1 FROM T_仕訳伝票明細 INNER JOIN T_仕訳伝票 ON %2 WHERE %3 AND (%4<>0 Or %5<>0) AND %6;")
            .arg(sums.join(QStringLiteral(", ")), lines.slipOfLine(), before,
                 lines.onSide(QStringLiteral("借方"), tax), lines.onSide(QStringLiteral("貸方"), tax),
                 lines.live());
    vb::CollectionPtr rows;
    if (!companyRows(sql, rows)) return std::nullopt;
    std::array<double, 4> found{};
    if (rows->count() > 0)
        for (int i = 0; i < 4; ++i) found[size_t(i)] = vb::CDbl(zeroForNull(rows->item(1)(i)));
    return found;
}

QString CB伝票検索::sf帳面_4集計期間までの残高の設定_3計算() {
    const QString name = QStringLiteral("sf帳面_4集計期間までの残高の設定_3計算 ");
    return vb::trap(name, [&] {
        // Written in a transaction as every step's writes are: a commit through the file's common
        // handle would drop what the transaction handle has read of the file, which the next steps
        // would then read again.
        jet::Database& local = ledger::localDatabase();
        ledger::Writes writes(local);
        local.execute(
            QStringLiteral("UPDATE T_残高参照 SET 残高 = IIf(貸借区分='借+' Or 貸借区分='貸-', "
                           "Nz(開始残高,0) + Nz(借方,0) - "
                           "Nz(貸方,0), Nz(開始残高,0) - Nz(借方,0) + Nz(貸方,0)) WHERE 帳簿No = %1;")
                .arg(検索条件_.出力種別));
        return QString();
    });
}
