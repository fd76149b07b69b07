/*
 * Runs each statement twice over one generated database: as native SQL with its RIGHT JOINs kept,
 * and through the Jet translator. Column sources and sorted rows of the two runs must agree. The
 * two query plans are then put to the same test, which the kept form must fail and the translated
 * form must pass. The join texts are shared constants, and most cases wrap a select list, a
 * condition and perhaps an order around one of them. The generated rows leave some lookups without
 * a match, because joins that always match could not tell an outer join from an inner one.
 */
#include <algorithm>

#include "JetTestSupport.h"
#include "runtime/jet/Rewriter.h"
#include "runtime/jet/Translator.h"

// Nested RIGHT JOINs are read as LEFT JOINs the other way round: the statements the program runs
// return the same rows on a generated company file, and SQLite no longer reads every line for
// each row.
namespace {

// T_科目分類 is declared with neither key nor index, so a SEARCH of it in a plan can only use an index
// SQLite builds for that one statement. The index on the ID of T_仕訳伝票明細 is not unique, since the
// five lines of a slip share that ID.
const QStringList kSchema{
    u"CREATE TABLE T_仕訳伝票 (ID COUNTER, 伝票タイプ SHORT, 仕訳タイプ SHORT, 日付 DATETIME, 入力者ID LONG, "
    u"削除 SHORT DEFAULT 2)"_qs,
    u"CREATE INDEX 日付 ON T_仕訳伝票 (日付)"_qs,
    u"CREATE TABLE T_仕訳伝票明細 (ID LONG, 明細ID COUNTER, 順番 DOUBLE, 付箋 SHORT DEFAULT 0, 日付 "
    u"DATETIME, "
    u"月度 LONG, 伝票タイプ SHORT, 仕訳タイプ SHORT, 削除 SHORT DEFAULT 2, 摘要 TEXT(255), グループ順番 "
    u"SHORT, "
    u"借方部門ID LONG DEFAULT 0, 借方事業区分 SHORT, 借方主科目ID LONG, 借方副科目ID LONG DEFAULT 0, "
    u"借方税区分ID LONG, 借方税処理 SHORT DEFAULT 0, 借方端数計算 SHORT DEFAULT 0, 借方入力金額 CURRENCY "
    u"DEFAULT "
    u"0, 借方税金額 CURRENCY DEFAULT 0, 借方税抜金額 CURRENCY DEFAULT 0, 借方税込金額 CURRENCY DEFAULT 0, "
    u"借方の相手主科目ID LONG, 貸方部門ID LONG DEFAULT 0, 貸方事業区分 SHORT, 貸方主科目ID LONG, "
    u"貸方副科目ID "
    u"LONG DEFAULT 0, 貸方税区分ID LONG, 貸方税処理 SHORT DEFAULT 0, 貸方端数計算 SHORT DEFAULT 0, "
    u"貸方入力金額 "
    u"CURRENCY DEFAULT 0, 貸方税金額 CURRENCY DEFAULT 0, 貸方税抜金額 CURRENCY DEFAULT 0, 貸方税込金額 "
    u"CURRENCY "
    u"DEFAULT 0, 貸方の相手主科目ID LONG)"_qs,
    u"CREATE INDEX ID ON T_仕訳伝票明細 (ID)"_qs,
    u"CREATE INDEX 日付 ON T_仕訳伝票明細 (日付)"_qs,
    u"CREATE INDEX 借方主科目ID ON T_仕訳伝票明細 (借方主科目ID)"_qs,
    u"CREATE INDEX 貸方主科目ID ON T_仕訳伝票明細 (貸方主科目ID)"_qs,
    u"CREATE TABLE T_主科目 (主科目ID LONG NOT NULL, 主科目の順番 LONG, 主科目名 TEXT(255), 小科目分類 LONG, "
    u"CONSTRAINT PrimaryKey PRIMARY KEY (主科目ID))"_qs,
    u"CREATE UNIQUE INDEX 主科目の順番 ON T_主科目 (主科目の順番)"_qs,
    u"CREATE TABLE T_副科目 (副科目ID LONG NOT NULL, 順番 DOUBLE, コード LONG, 主科目ID LONG, 副科目名 "
    u"TEXT(255), CONSTRAINT PrimaryKey PRIMARY KEY (副科目ID))"_qs,
    u"CREATE TABLE T_部門 (ID LONG NOT NULL, 順番 LONG, 名 TEXT(255), CONSTRAINT ID PRIMARY KEY (ID))"_qs,
    u"CREATE TABLE T_税区分 (ID LONG NOT NULL, コード SHORT, 税区分名 TEXT(50), CONSTRAINT PrimaryKey "
    u"PRIMARY "
    u"KEY (ID))"_qs,
    u"CREATE TABLE T_税処理 (ID LONG NOT NULL, 処理名 TEXT(20), CONSTRAINT PrimaryKey PRIMARY KEY (ID))"_qs,
    u"CREATE TABLE T_端数計算 (ID LONG NOT NULL, 端数計算名 TEXT(20), CONSTRAINT PrimaryKey PRIMARY KEY (ID))"_qs,
    u"CREATE TABLE T_科目分類 (小科目分類 LONG, 小科目分類名 TEXT(50))"_qs,
};

// A company file of 300 slips with 5 lines each; some lines name a department, sub-account or
// counter account that does not exist, and the slips of one day have no header.
class RightJoin : public jettest::TempFile {
protected:
    void SetUp() override {
        db_ = createDb();
        // One transaction spans the schema and some 1850 inserts; without it each insert would be
        // a commit of its own.
        jet::Transaction tx(db_);
        run(db_, kSchema);
        for (int i = 1; i <= 20; ++i) {
            // The class i % 5 is 0 for accounts 5, 10, 15 and 20, and T_科目分類 holds only 1 to 4.
            // These four accounts are the unmatched rows of the case with one table on each side.
            db_.execute(
                u"INSERT INTO T_主科目 VALUES (%1, %2, '科目%1', %3)"_qs.arg(i).arg(100 + i).arg(i % 5));
            db_.execute(u"INSERT INTO T_副科目 VALUES (%1, %1, %1, %2, '補助%1')"_qs.arg(i).arg(1 + i % 20));
        }
        for (int i = 1; i <= 4; ++i) {
            db_.execute(u"INSERT INTO T_部門 VALUES (%1, %1, '部門%1')"_qs.arg(i));
            db_.execute(u"INSERT INTO T_税区分 VALUES (%1, %1, '税%1')"_qs.arg(i));
            db_.execute(u"INSERT INTO T_税処理 VALUES (%1, '処理%1')"_qs.arg(i));
            db_.execute(u"INSERT INTO T_端数計算 VALUES (%1, '端数%1')"_qs.arg(i));
            db_.execute(u"INSERT INTO T_科目分類 VALUES (%1, '分類%1')"_qs.arg(i));
        }
        for (int slip = 1; slip <= kSlips; ++slip) {
            // The day stays within 1 to 28, so it exists in every month: slip 77 gives month 1 + 5
            // and day 1 + 21, that is #2024/6/22#.
            const QString date = u"#2024/%1/%2#"_qs.arg(1 + slip % 12).arg(1 + slip % 28);
            // Slips 50, 100, 150, 200, 250 and 300 get no header but still get their lines. Slip
            // 50 falls on 2024/3/23, so the search over March meets lines whose T_仕訳伝票 columns
            // must come out Null.
            if (slip % 50 != 0)
                db_.execute(
                    u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除) VALUES "
                    u"(%1, 3, 1, %2, 1, 2)"_qs.arg(slip)
                        .arg(date));
            for (int line = 1; line <= 5; ++line) {
                const int n = slip * 5 + line;
                // Each arg() call fills the lowest-numbered marker still in the text, so the calls
                // must stay in the order of the markers. %10 stands twice and gives the debit and
                // the credit side the same amount. 明細ID is left out for the COUNTER to number.
                db_.execute(
                    u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 月度, 削除, 摘要, 借方部門ID, "
                    u"借方主科目ID, 借方副科目ID, 借方税区分ID, 借方税処理, 借方端数計算, 借方入力金額, "
                    u"借方の相手主科目ID, 貸方部門ID, 貸方主科目ID, 貸方副科目ID, 貸方税区分ID, "
                    u"貸方税処理, 貸方端数計算, 貸方入力金額, 貸方の相手主科目ID) VALUES (%1, %2, %3, %4, "
                    u"2, '摘要%5', %6, %7, %8, %9, 1, 2, %10, %11, %12, %13, %14, %15, 1, 2, %10, %16)"_qs
                        .arg(slip)
                        .arg(line)
                        .arg(date)
                        .arg(1 + slip % 12)
                        .arg(n)
                        .arg(n % 7 == 0 ? 99 : 1 + n % 4)  // department 99 does not exist
                        .arg(1 + n % 20)
                        .arg(n % 3 == 0 ? 0 : 1 + n % 23)  // sub-accounts 0, 21-23 do not exist
                        .arg(1 + n % 4)
                        .arg(n * 10)
                        .arg(n % 11 == 0 ? -1 : 1 + (n + 1) % 20)
                        .arg(1 + (n + 2) % 4)
                        .arg(1 + (n + 3) % 20)
                        .arg(1 + n % 20)
                        .arg(1 + (n + 1) % 4)
                        .arg(1 + (n + 3) % 20));
            }
        }
        tx.commit();
    }

    static constexpr int kSlips = 300;
    jet::Database db_;
};

// Takes the query by value and reads it to its end. Sorting takes row order out of the comparison,
// as the two join forms may return ties differently: in the daybook case slips 40 to 60 give 21
// rows for each value of 順番. Repeated rows are kept, so a row returned twice on one side only
// still shows.
QStringList sortedRows(jet::Query q) {
    QStringList out;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.columnCount(); ++i) values.append(jettest::show(q.value(i)));
        out.append(values.join(u'|'));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Where each result column comes from: table.column, else its name.
QStringList columnSources(const jet::Query& q) {
    QStringList names;
    // An expression has no origin column, so Count(*) AS 件数 is listed by its name, 件数.
    for (int i = 0; i < q.columnCount(); ++i)
        names << (q.originName(i).isEmpty() ? q.columnName(i) : q.tableName(i) + u'.' + q.originName(i));
    return names;
}

// The statement as SQLite reads it with its RIGHT JOINs as written.
QString asWritten(const QString& jetSql) {
    QString statement = jetSql.trimmed();
    // Trimming comes first so that a semicolon followed by blanks is still the last character. The
    // check is needed because a statement may come without one, as the last case does.
    if (statement.endsWith(u';')) statement.chop(1);
    const jet::Tokens tokens = jet::tokenize(statement);
    // Goes straight to the Rewriter instead of through translate(), whose result the test requires
    // to hold no RIGHT JOIN.
    return jet::Rewriter(tokens).all();
}

// EXPLAIN QUERY PLAN returns the steps without running the statement; column 3 of each row is the
// text of the step, after its id, its parent and an unused number.
QStringList plan(jet::Database& db, const QString& sqliteSql) {
    jet::Query q = db.queryNative(u"EXPLAIN QUERY PLAN "_qs + sqliteSql);
    QStringList lines;
    while (q.next()) lines << vb::CStr(q.value(3));
    return lines;
}

// Only the table that drives the join is scanned; every other table is found by its key for each
// row (a nest rebuilt per row shows as MATERIALIZE, SCAN (join-n) and RIGHT-JOIN).
bool readsOnlyTheDrivingTableWhole(const QStringList& plan) {
    // Starts at 1 because step 0 belongs to the driving table, which may be scanned or searched.
    // USE TEMP B-TREE is let through since it is the sort for an ORDER BY, not a read of a table.
    for (qsizetype i = 1; i < plan.size(); ++i)
        if (!plan[i].startsWith(u"SEARCH ") && !plan[i].startsWith(u"USE TEMP B-TREE")) return false;
    // An empty plan proves nothing and counts as a failure.
    return !plan.isEmpty();
}

// The right side of the one RIGHT JOIN is itself a nest of four LEFT JOINs, and seven more LEFT
// JOINs follow it. T_仕訳伝票明細 supplies the rows although T_部門 is named first, so a line with
// department 99 must stay, with Null for T_部門. The text ends in a blank so that a condition can
// follow directly.
const char* const kSlipLineJoin =
    "FROM (((((((T_部門 RIGHT JOIN ((((T_仕訳伝票明細 LEFT JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID = "
    "T_主科目.主科目ID) LEFT JOIN T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.貸方主科目ID = "
    "T_主科目_1.主科目ID) "
    "LEFT JOIN T_副科目 ON T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID) LEFT JOIN T_副科目 AS T_副科目_1 "
    "ON "
    "T_仕訳伝票明細.貸方副科目ID = T_副科目_1.副科目ID) ON T_部門.ID = T_仕訳伝票明細.借方部門ID) LEFT JOIN "
    "T_税区分 ON T_仕訳伝票明細.借方税区分ID = T_税区分.ID) LEFT JOIN T_税区分 AS T_税区分_1 ON "
    "T_仕訳伝票明細.貸方税区分ID = T_税区分_1.ID) LEFT JOIN T_部門 AS T_部門_1 ON T_仕訳伝票明細.貸方部門ID "
    "= "
    "T_部門_1.ID) LEFT JOIN T_税処理 ON T_仕訳伝票明細.借方税処理 = T_税処理.ID) LEFT JOIN T_端数計算 ON "
    "T_仕訳伝票明細.借方端数計算 = T_端数計算.ID) LEFT JOIN T_税処理 AS T_税処理_1 ON "
    "T_仕訳伝票明細.貸方税処理 "
    "= T_税処理_1.ID) LEFT JOIN T_端数計算 AS T_端数計算_1 ON T_仕訳伝票明細.貸方端数計算 = T_端数計算_1.ID ";

// Three RIGHT JOINs, each inside the right side of the one before: T_仕訳伝票, then T_主科目_2, then
// T_部門. T_仕訳伝票明細 sits innermost and still has to drive the whole join.
const char* const kSearchJoin =
    "FROM T_仕訳伝票 RIGHT JOIN ((((T_主科目 AS T_主科目_2 RIGHT JOIN ((T_部門 RIGHT JOIN ((((T_仕訳伝票明細 "
    "LEFT JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID = T_主科目.主科目ID) LEFT JOIN T_主科目 AS T_主科目_1 "
    "ON "
    "T_仕訳伝票明細.貸方主科目ID = T_主科目_1.主科目ID) LEFT JOIN T_副科目 ON T_仕訳伝票明細.借方副科目ID = "
    "T_副科目.副科目ID) LEFT JOIN T_副科目 AS T_副科目_1 ON T_仕訳伝票明細.貸方副科目ID = "
    "T_副科目_1.副科目ID) "
    "ON T_部門.ID = T_仕訳伝票明細.借方部門ID) LEFT JOIN T_部門 AS T_部門_1 ON T_仕訳伝票明細.貸方部門ID = "
    "T_部門_1.ID) ON T_主科目_2.主科目ID = T_仕訳伝票明細.借方の相手主科目ID) LEFT JOIN T_主科目 AS "
    "T_主科目_3 "
    "ON T_仕訳伝票明細.貸方の相手主科目ID = T_主科目_3.主科目ID) LEFT JOIN T_税区分 ON "
    "T_仕訳伝票明細.借方税区分ID = T_税区分.ID) LEFT JOIN T_税区分 AS T_税区分_1 ON "
    "T_仕訳伝票明細.貸方税区分ID = T_税区分_1.ID) ON T_仕訳伝票.ID = T_仕訳伝票明細.ID ";

// The nest of kSlipLineJoin with only the credit department joined after it.
const char* const kDaybookLineJoin =
    "FROM (T_部門 RIGHT JOIN ((((T_仕訳伝票明細 LEFT JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID = "
    "T_主科目.主科目ID) LEFT JOIN T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.貸方主科目ID = "
    "T_主科目_1.主科目ID) "
    "LEFT JOIN T_副科目 ON T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID) LEFT JOIN T_副科目 AS T_副科目_1 "
    "ON "
    "T_仕訳伝票明細.貸方副科目ID = T_副科目_1.副科目ID) ON T_部門.ID = T_仕訳伝票明細.借方部門ID) LEFT JOIN "
    "T_部門 AS T_部門_1 ON T_仕訳伝票明細.貸方部門ID = T_部門_1.ID ";

struct JoinCase {
    const char* name;
    std::string statement;
};

TEST_F(RightJoin, StatementsReturnTheSameRowsWithoutReadingEveryLinePerRow) {
    const std::vector<JoinCase> cases = {
        {"slip lines of one slip",
         std::string(
             "SELECT T_仕訳伝票明細.*, T_主科目.主科目の順番 AS 借方主科目の順番, T_主科目.主科目名 AS "
             "借方主科目名, T_副科目.コード AS 借方副科目のコード, T_副科目.副科目名 AS 借方副科目名, "
             "T_主科目_1.主科目の順番 AS 貸方主科目の順番, T_主科目_1.主科目名 AS 貸方主科目名, "
             "T_副科目_1.コード AS 貸方副科目のコード, T_副科目_1.副科目名 AS 貸方副科目名, "
             "T_税区分.税区分名 AS 借方税区分名, T_税処理.処理名 AS 借方税処理名, T_端数計算.端数計算名 AS "
             "借方端数計算名, T_税区分_1.税区分名 AS 貸方税区分名, T_税処理_1.処理名 AS 貸方税処理名, "
             "T_端数計算_1.端数計算名 AS 貸方端数計算名, T_部門.順番 AS 借方部門の順番, T_部門.名 AS "
             "借方部門名, T_部門_1.順番 AS 貸方部門の順番, T_部門_1.名 AS 貸方部門名 ") +
             kSlipLineJoin + "Where (((T_仕訳伝票明細.ID) = 77)) ORDER BY T_仕訳伝票明細.順番;"},
        {"search join, one month",
         std::string("SELECT T_仕訳伝票明細.明細ID, T_主科目.主科目名, T_主科目_1.主科目名, T_部門.名, "
                     "T_主科目_2.主科目名, T_税区分_1.税区分名, T_仕訳伝票.伝票タイプ ") +
             kSearchJoin +
             "WHERE (((T_仕訳伝票明細.日付) Between #2024/03/01# And #2024/03/31#) AND "
             "((T_仕訳伝票明細.削除)=2));"},
        {"search join, count of one month", std::string("SELECT Count(*) AS 件数 ") + kSearchJoin +
                                                "WHERE T_仕訳伝票明細.月度 = 3 AND T_仕訳伝票.削除 = 2;"},
        {"daybook lines", std::string("SELECT T_仕訳伝票明細.ID, T_仕訳伝票明細.順番, T_主科目.主科目名 AS "
                                      "借方主科目名, T_副科目.コード AS 借方副科目のコード, T_部門.名 AS "
                                      "借方部門名, T_部門_1.名 AS 貸方部門名 ") +
                              kDaybookLineJoin +
                              "Where (((T_仕訳伝票明細.削除) = 2) AND T_仕訳伝票明細.ID Between 40 And 60) "
                              "ORDER BY T_仕訳伝票明細.順番;"},
        {"one table on each side",
         "SELECT T_主科目.主科目の順番, T_主科目.主科目名, T_科目分類.小科目分類名 as 分類 FROM T_科目分類 "
         "RIGHT JOIN "
         "T_主科目 ON T_科目分類.小科目分類 = T_主科目.小科目分類 ORDER BY T_主科目.主科目の順番;"},
        {"star keeps its column order",
         "SELECT * FROM T_部門 RIGHT JOIN (T_仕訳伝票明細 LEFT JOIN T_税区分 ON T_仕訳伝票明細.借方税区分ID "
         "= "
         "T_税区分.ID) ON T_部門.ID = T_仕訳伝票明細.借方部門ID WHERE T_仕訳伝票明細.ID = 5"},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString jetSql = QString::fromStdString(c.statement);
        const QString translated = jet::translate(jetSql).sql;
        EXPECT_FALSE(translated.contains(u"RIGHT JOIN"));
        jet::Query before = db_.queryNative(asWritten(jetSql));
        jet::Query after = db_.query(jetSql);
        // Must come before the rows are read, because sortedRows takes both queries over. The
        // order of the sources matters: SELECT * lists T_部門 first, and merely swapping the sides
        // of the join would move its columns behind those of the lines.
        EXPECT_EQ(columnSources(after), columnSources(before));
        const QStringList rows = sortedRows(std::move(after));
        // Two empty results would be equal too, so a case has to return rows to mean anything.
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows, sortedRows(std::move(before)));
        // Shows that the plan check can fail: if the form as written passed it as well, the next
        // expectation would say nothing about the translation.
        EXPECT_FALSE(readsOnlyTheDrivingTableWhole(plan(db_, asWritten(jetSql)))) << "as written";
        EXPECT_TRUE(readsOnlyTheDrivingTableWhole(plan(db_, translated)))
            << plan(db_, translated).join(u'\n').toStdString();
    }
}

}  // namespace
