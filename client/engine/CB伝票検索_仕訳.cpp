// Output kinds 1, 2 and 10: the journal lines, the slip IDs and the slips to print that a slip
// search finds, copied from the company file into the local work tables. Each run empties and fills
// its tables in one transaction of the local database: a failure leaves them as they were, a
// search that finds nothing or a cancelled copy is committed as it stands.
#include <QStringList>
#include <optional>
#include <tuple>

#include "client/context/ProgramGlobals.h"
#include "client/engine/CB伝票検索.h"
#include "client/engine/I進捗.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

// Nests the next join around the joins so far, as Jet requires for several outer joins.
struct JoinNest {
    QString text = QStringLiteral("T_仕訳伝票明細");
    JoinNest& left(const QString& table, const QString& on) {
        text = QStringLiteral("(%1 LEFT JOIN %2 ON %3)").arg(text, table, on);
        return *this;
    }
    JoinNest& right(const QString& table, const QString& on) {
        text = QStringLiteral("(%1 RIGHT JOIN %2 ON %3)").arg(table, text, on);
        return *this;
    }
};

// The lines with their accounts, departments, counter main accounts and tax categories; every line
// stays whatever masters are missing.
JoinNest linesWithMasters() {
    JoinNest j;
    j.left(QStringLiteral("T_主科目"), QStringLiteral("T_仕訳伝票明細.借方主科目ID = T_主科目.主科目ID"))
        .left(QStringLiteral("T_主科目 AS T_主科目_1"),
              QStringLiteral("T_仕訳伝票明細.貸方主科目ID = T_主科目_1.主科目ID"))
        .left(QStringLiteral("T_副科目"), QStringLiteral("T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID"))
        .left(QStringLiteral("T_副科目 AS T_副科目_1"),
              QStringLiteral("T_仕訳伝票明細.貸方副科目ID = T_副科目_1.副科目ID"))
        .right(QStringLiteral("T_部門"), QStringLiteral("T_部門.ID = T_仕訳伝票明細.借方部門ID"))
        .left(QStringLiteral("T_部門 AS T_部門_1"), QStringLiteral("T_仕訳伝票明細.貸方部門ID = T_部門_1.ID"))
        .right(QStringLiteral("T_主科目 AS T_主科目_2"),
               QStringLiteral("T_主科目_2.主科目ID = T_仕訳伝票明細.借方の相手主科目ID"))
        .left(QStringLiteral("T_主科目 AS T_主科目_3"),
              QStringLiteral("T_仕訳伝票明細.貸方の相手主科目ID = T_主科目_3.主科目ID"))
        .left(QStringLiteral("T_税区分"), QStringLiteral("T_仕訳伝票明細.借方税区分ID = T_税区分.ID"))
        .left(QStringLiteral("T_税区分 AS T_税区分_1"),
              QStringLiteral("T_仕訳伝票明細.貸方税区分ID = T_税区分_1.ID"));
    return j;
}

// The slip join of the searches: the lines and masters with their slip header.
QString slipJoin() {
    return QStringLiteral(" FROM ") +
           linesWithMasters()
               .right(QStringLiteral("T_仕訳伝票"), QStringLiteral("T_仕訳伝票.ID = T_仕訳伝票明細.ID"))
               .text;
}

// The columns both line tables share (1-32 of the journal list), per side.
QStringList lineColumns() {
    QStringList c = {QStringLiteral("T_仕訳伝票明細.明細ID"),     QStringLiteral("T_仕訳伝票明細.ID"),
                     QStringLiteral("T_仕訳伝票明細.月度"),       QStringLiteral("T_仕訳伝票明細.順番"),
                     QStringLiteral("T_仕訳伝票明細.伝票タイプ"), QStringLiteral("T_仕訳伝票明細.仕訳タイプ"),
                     QStringLiteral("T_仕訳伝票明細.日付")};
    for (const auto& [side, main, sub] :
         {std::tuple{QStringLiteral("借方"), QStringLiteral("T_主科目"), QStringLiteral("T_副科目")},
          std::tuple{QStringLiteral("貸方"), QStringLiteral("T_主科目_1"), QStringLiteral("T_副科目_1")}})
        c << QStringLiteral("%2.主科目の順番 AS %1主科目の順番").arg(side, main)
          << QStringLiteral("%2.主科目名 AS %1主科目名").arg(side, main)
          << QStringLiteral("%2.コード AS %1副科目のコード").arg(side, sub)
          << QStringLiteral("%2.副科目名 AS %1副科目名").arg(side, sub);
    c << QStringLiteral("T_部門.順番 AS 借方部門の順番") << QStringLiteral("T_部門.名 AS 借方部門名")
      << QStringLiteral("T_部門_1.順番 AS 貸方部門の順番") << QStringLiteral("T_部門_1.名 AS 貸方部門名")
      << QStringLiteral("T_仕訳伝票明細.摘要");
    for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")})
        c << QStringLiteral("T_仕訳伝票明細.%1入力金額").arg(side)
          << QStringLiteral("T_仕訳伝票明細.%1税抜金額").arg(side)
          << QStringLiteral("T_仕訳伝票明細.%1税込金額").arg(side)
          << QStringLiteral("IIf(T_仕訳伝票明細.%1税金額=0,Null,T_仕訳伝票明細.%1税金額) AS %1の税金額")
                 .arg(side);
    for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")})
        c << QStringLiteral("IIf(T_仕訳伝票明細.%1税処理=3,'(','') AS %1カッコ").arg(side);
    for (const QString& side : {QStringLiteral("借方"), QStringLiteral("貸方")})
        c << QStringLiteral(
                 "IIf(T_仕訳伝票明細.%1税処理=3,T_仕訳伝票明細.%1入力金額,T_仕訳伝票明細.%1入力金額+T_"
                 "仕訳伝票明細.%"
                 "1税金額) AS %1金額")
                 .arg(side);
    return c;
}

QStringList taxAndNotes() {
    return {QStringLiteral("T_税区分.コード AS 借方税区分コード"),
            QStringLiteral("T_税区分_1.コード AS 貸方税区分コード"),
            QStringLiteral("T_仕訳伝票明細.借方事業区分"),
            QStringLiteral("T_仕訳伝票明細.貸方事業区分"),
            QStringLiteral("IIf(T_仕訳伝票明細.付箋=1 Or T_仕訳伝票明細.付箋=3,'★','') AS 付箋赤"),
            QStringLiteral("IIf(T_仕訳伝票明細.付箋=2 Or T_仕訳伝票明細.付箋=3,'★','') AS 付箋青")};
}

// The 44 columns of T_仕訳データ.
QString journalColumns() {
    QStringList c = lineColumns();
    c << QStringLiteral(
             "IIf(T_仕訳伝票明細.借方の相手主科目ID=-1,'諸口',T_主科目_2.主科目名) AS 借方相手科目")
      << QStringLiteral(
             "IIf(T_仕訳伝票明細.貸方の相手主科目ID=-1,'諸口',T_主科目_3.主科目名) AS 貸方相手科目");
    c << taxAndNotes();
    c << QStringLiteral("IIf(T_副科目.主副コード<>'',T_副科目.主副コード,'') AS 借方主副コード")
      << QStringLiteral("IIf(T_副科目_1.主副コード<>'',T_副科目_1.主副コード,'') AS 貸方主副コード")
      << QStringLiteral("IIf(T_仕訳伝票明細.借方税処理=0,Null,T_仕訳伝票明細.借方税処理) AS 借方税処理")
      << QStringLiteral("IIf(T_仕訳伝票明細.貸方税処理=0,Null,T_仕訳伝票明細.貸方税処理) AS 貸方税処理");
    return c.join(QStringLiteral(", "));
}

// The 61 columns of T_印刷仕訳伝票明細 over the print join.
QString printColumns() {
    QStringList c = lineColumns();
    c << taxAndNotes();
    c << QStringLiteral("IIf(T_副科目.主副コード<>'',T_副科目.主副コード,Null) AS 借方主副コード")
      << QStringLiteral("IIf(T_副科目_1.主副コード<>'',T_副科目_1.主副コード,Null) AS 貸方主副コード")
      << QStringLiteral("T_仕訳伝票明細.グループ順番") << QStringLiteral("T_仕訳伝票明細.借方N税抜")
      << QStringLiteral("T_仕訳伝票明細.借方N税込") << QStringLiteral("T_仕訳伝票明細.貸方N税抜")
      << QStringLiteral("T_仕訳伝票明細.貸方N税込");
    for (const auto& [side, dept, main, sub] :
         {std::tuple{QStringLiteral("借方"), QStringLiteral("T_部門_2"), QStringLiteral("T_主科目_2"),
                     QStringLiteral("T_副科目_2")},
          std::tuple{QStringLiteral("貸方"), QStringLiteral("T_部門_3"), QStringLiteral("T_主科目_3"),
                     QStringLiteral("T_副科目_3")}})
        c << QStringLiteral("%2.順番 AS %1相手部門の順番").arg(side, dept)
          << QStringLiteral("IIf(T_仕訳伝票明細.%1の相手部門ID=-1,'',%2.名) AS %1相手部門").arg(side, dept)
          << QStringLiteral("%2.主科目の順番 AS %1相手主科目の順番").arg(side, main)
          << QStringLiteral("IIf(T_仕訳伝票明細.%1の相手主科目ID=-1,'諸口',%2.主科目名) AS %1相手主科目")
                 .arg(side, main)
          << QStringLiteral("%2.コード AS %1相手副科目のコード").arg(side, sub)
          << QStringLiteral("%2.主副コード AS %1相手主副コード").arg(side, sub)
          << QStringLiteral("IIf(T_仕訳伝票明細.%1の相手副科目ID=-1,'',%2.副科目名) AS %1相手副科目")
                 .arg(side, sub);
    c << QStringLiteral("T_主科目.貸借区分 AS 借方貸借区分")
      << QStringLiteral("T_主科目_1.貸借区分 AS 貸方貸借区分");
    return c.join(QStringLiteral(", "));
}

// The print join: the search join without the header, with the counter sub-accounts and
// departments; live lines only, so that deleted lines are neither printed nor totalled.
QString printLines() {
    JoinNest j = linesWithMasters();
    j.left(QStringLiteral("T_副科目 AS T_副科目_2"),
           QStringLiteral("T_仕訳伝票明細.借方の相手副科目ID=T_副科目_2.副科目ID"))
        .left(QStringLiteral("T_副科目 AS T_副科目_3"),
              QStringLiteral("T_仕訳伝票明細.貸方の相手副科目ID=T_副科目_3.副科目ID"))
        .left(QStringLiteral("T_部門 AS T_部門_2"),
              QStringLiteral("T_仕訳伝票明細.借方の相手部門ID=T_部門_2.ID"))
        .left(QStringLiteral("T_部門 AS T_部門_3"),
              QStringLiteral("T_仕訳伝票明細.貸方の相手部門ID=T_部門_3.ID"));
    return QStringLiteral("SELECT ") + printColumns() + QStringLiteral(" FROM ") + j.text +
           QStringLiteral(" WHERE T_仕訳伝票明細.削除=2");
}

const QStringList kHeaderColumns = {QStringLiteral("ID"),         QStringLiteral("伝票タイプ"),
                                    QStringLiteral("仕訳タイプ"), QStringLiteral("日付"),
                                    QStringLiteral("入力者ID"),   QStringLiteral("既印刷"),
                                    QStringLiteral("削除"),       QStringLiteral("変更ロック"),
                                    QStringLiteral("編集中"),     QStringLiteral("定時仕訳IDTuki"),
                                    QStringLiteral("定時仕訳印"), QStringLiteral("認証"),
                                    QStringLiteral("予定")};

// The local database of the work tables (error 91 before the program has opened it).
jet::Database& localDatabase() {
    if (!gLocalConnection) throw vb::Error(vb::err::kObjectNotSet);
    return gLocalConnection->database();
}

// One run's writes to the local work tables.
class LocalRun {
public:
    LocalRun() : db_(localDatabase()), tx_(db_) {}
    jet::Database& db() { return db_; }
    void empty(const QString& table) { db_.execute(QStringLiteral("DELETE %1.* FROM %1;").arg(table)); }
    // Keeps what the run wrote unless it failed.
    QString finish(const QString& result) {
        if (result.isEmpty() || result == CB伝票検索::kEmpty || result == CB伝票検索::kCancel) tx_.commit();
        return result;
    }

private:
    jet::Database& db_;
    jet::Transaction tx_;
};

}  // namespace

QString CB伝票検索::sf仕訳帳表示() {
    return vb::trap(QStringLiteral("sf仕訳帳表示 "), [&] {
        LocalRun run;
        run.empty(QStringLiteral("T_仕訳データ"));
        // A record that asks for nothing finds nothing.
        if (条件文_仕訳.isEmpty()) return run.finish(kEmpty);
        QString where = 仕訳Where();
        if (検索条件_.伝票選択 >= 1 && 検索条件_.伝票選択 <= 3)
            where = QStringLiteral("(%1) AND T_仕訳伝票.伝票タイプ=%2").arg(where).arg(検索条件_.伝票選択);
        const QString source =
            QStringLiteral("SELECT ") + journalColumns() + slipJoin() + QStringLiteral(" WHERE ") + where;
        return run.finish(sf仕訳DataCopy(run.db(), QStringLiteral("T_仕訳データ"), source));
    });
}

QString CB伝票検索::sf伝票表示() {
    return vb::trap(QStringLiteral("sf伝票表示 "), [&] {
        LocalRun run;
        run.empty(QStringLiteral("T_仕訳ID"));
        if (条件文_仕訳.isEmpty()) return run.finish(kEmpty);
        QString source = QStringLiteral("SELECT T_仕訳伝票明細.ID") + slipJoin() + QStringLiteral(" WHERE ") +
                         仕訳Where() +
                         QStringLiteral(" GROUP BY T_仕訳伝票明細.ID, T_仕訳伝票明細.伝票タイプ");
        if (検索条件_.伝票選択 >= 1 && 検索条件_.伝票選択 <= 3)
            source += QStringLiteral(" HAVING T_仕訳伝票明細.伝票タイプ=%1").arg(検索条件_.伝票選択);
        source += QStringLiteral(" ORDER BY T_仕訳伝票明細.ID");
        return run.finish(sf仕訳DataCopy(run.db(), QStringLiteral("T_仕訳ID"), source));
    });
}

QString CB伝票検索::sf伝票印刷() {
    return vb::trap(QStringLiteral("sf伝票印刷 "), [&] {
        LocalRun run;
        run.empty(QStringLiteral("T_印刷仕訳伝票"));
        run.empty(QStringLiteral("T_印刷仕訳伝票明細"));
        if (条件文_仕訳.isEmpty()) return run.finish(kEmpty);
        const QString ids = QStringLiteral("SELECT T_仕訳伝票明細.ID") + slipJoin() +
                            QStringLiteral(" WHERE ") + 仕訳Where() +
                            QStringLiteral(" GROUP BY T_仕訳伝票明細.ID, T_仕訳伝票明細.伝票タイプ");
        const QString found = QStringLiteral(" INNER JOIN (%1) AS Q_仕訳ID ON %2.ID = Q_仕訳ID.ID");
        QString headers;
        if (検索条件_.伝票選択 == 0) {
            headers = QStringLiteral("SELECT T_仕訳伝票.* FROM T_仕訳伝票") +
                      found.arg(ids, QStringLiteral("T_仕訳伝票"));
        } else {
            QStringList columns;
            for (const QString& c : kHeaderColumns) columns << QStringLiteral("T_仕訳伝票.") + c;
            headers = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM T_仕訳伝票") + found.arg(ids, QStringLiteral("T_仕訳伝票")) +
                      QStringLiteral(" WHERE T_仕訳伝票.伝票タイプ=%1").arg(検索条件_.伝票選択);
        }
        const QString copied = sf仕訳DataCopy(run.db(), QStringLiteral("T_印刷仕訳伝票"), headers);
        if (!copied.isEmpty()) return run.finish(copied);
        // Every live line of the slips found, whatever the search matched in them.
        const QString lines = QStringLiteral("SELECT T_明細.* FROM (") + printLines() +
                              QStringLiteral(") AS T_明細") + found.arg(ids, QStringLiteral("T_明細"));
        return run.finish(sf仕訳DataCopy(run.db(), QStringLiteral("T_印刷仕訳伝票明細"), lines));
    });
}

namespace {

// Keyed copies of the masters cost about what they save on 900 lines (a copy of each master, and
// changes of the local handle's schema, after which its statements are prepared again: a quarter
// of a ledger run without lines). Counting a row costs about what the copies save on it, so the
// count stops early: a copy of fewer rows than this joins the masters as the company file keeps
// them.
constexpr int32_t kKeyedFromRows = 200;

// The rows of the company-file query, counted on a connection of their own (whose statement is
// kept from one count to the next), at most `limit` when one is given; `whileCounting`, when given,
// is called as a copy's whileNoRow is (jet::Query::next).
int32_t companyRowCount(const QString& sourceSql, const std::vector<vb::Variant>& parameters,
                        std::optional<int32_t> limit = std::nullopt,
                        const std::function<void()>& whileCounting = nullptr) {
    jet::Database company = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
    const QString rows =
        limit ? QStringLiteral("SELECT TOP %2 1 AS 行 FROM (%1) AS Q_行").arg(sourceSql).arg(*limit)
              : sourceSql;
    jet::Query count = company.query(QStringLiteral("SELECT Count(*) FROM (%1) AS Q_件数").arg(rows));
    for (size_t i = 0; i < parameters.size(); ++i) count.bind(int(i) + 1, parameters[i]);
    count.next(whileCounting);
    return vb::CLng(count.value(0));
}

}  // namespace

QString CB伝票検索::sf仕訳DataCopy(jet::Database& local, const QString& table, const QString& sourceSql,
                                   const std::vector<std::pair<QString, QString>>& keyed, KeyedCopies when,
                                   const QString& countedRows) {
    const QString name = QStringLiteral("sf仕訳DataCopy ");
    return vb::trap(name, [&]() -> QString {
        std::vector<vb::Variant> parameters;
        if (!摘要文パラメータ.isNull()) parameters.push_back(摘要文パラメータ);
        // A copy of few rows joins the masters as the company file keeps them; a copy the count
        // finds no row for is left out, so that the company file is not attached (its schema read
        // and the local handle's statements prepared again) only to copy nothing, and its window
        // does not flash up and down.
        std::vector<std::pair<QString, QString>> masters;
        I進捗* progress = progressOn_ ? progress_ : nullptr;
        // While the database works without a row, the progress hears of it (a window held up from
        // the copy before included).
        const std::function<void()> busy =
            progress ? std::function<void()>([progress] { progress->copyBusy(); }) : nullptr;
        std::optional<int32_t> counted;
        if (!keyed.empty() && when == KeyedCopies::WhenMany)
            counted = companyRowCount(sourceSql, parameters, kKeyedFromRows, busy);
        if (counted == 0) return kEmpty;
        if (!keyed.empty() && (when == KeyedCopies::Always || *counted >= kKeyedFromRows)) masters = keyed;
        if (!progress) {
            const int copied =
                local.copyRows(table, gDataBase.M_MDB_Dir_Kaimo, sourceSql, parameters, nullptr, masters);
            return copied == 0 ? kEmpty : QString();
        }
        // With a window: the rows are counted, on a connection of their own, when the window first
        // shows the fraction done (a short copy ends before and needs no count).
        progress->copyStarted([&]() -> int32_t {
            return companyRowCount(countedRows.isEmpty() ? sourceSql : countedRows, parameters, std::nullopt,
                                   busy);
        });
        struct WindowClose {
            I進捗* p;
            ~WindowClose() { p->copyEnded(); }
        } closeWindow{progress};
        bool cancelled = false;
        const int copied = local.copyRows(
            table, gDataBase.M_MDB_Dir_Kaimo, sourceSql, parameters,
            [&](int n) {
                cancelled = !progress->copyProgress(n);
                return !cancelled;
            },
            masters, busy);
        if (cancelled) return kCancel;
        return copied == 0 ? kEmpty : QString();
    });
}
