#include <QFile>
#include <algorithm>
#include <functional>

#include "JetTestSupport.h"
#include "runtime/jet/Compaction.h"
#include "runtime/jet/JetError.h"

namespace {

using jettest::errorOf;
using jettest::rows;

// A source file and a local file; a table W of the same name in both, with other rows.
class CopyRowsTest : public jettest::TempFile {
protected:
    void SetUp() override {
        jet::Database source = createDb(u"source.mdb"_qs);
        run(source,
            {u"CREATE TABLE T (ID COUNTER PRIMARY KEY, 名 TEXT(10), 金額 CURRENCY, 日付 DATETIME, "
             u"可 YESNO, 数 LONG)"_qs,
             u"INSERT INTO T (名, 金額, 日付, 可, 数) VALUES ('あい', 1.5, #2024/04/01#, True, 7)"_qs,
             u"INSERT INTO T (名, 金額, 日付, 可, 数) VALUES (Null, Null, Null, False, Null)"_qs,
             u"INSERT INTO T (名, 金額, 日付, 可, 数) VALUES ('長い名前の行です', 3, #2024/05/31#, False, 9)"_qs,
             u"CREATE TABLE W (v LONG)"_qs, u"INSERT INTO W (v) VALUES (1)"_qs});
        local_ = createDb(u"local.mdb"_qs);
        run(local_,
            {u"CREATE TABLE 写 (ID LONG, 名 TEXT(5), 金額 CURRENCY, 日付 DATETIME, 可 YESNO, 計 DOUBLE, "
             u"余 LONG)"_qs,
             u"CREATE TABLE W (v LONG)"_qs, u"INSERT INTO W (v) VALUES (100)"_qs});
    }
    int copy(const QString& select, const std::vector<vb::Variant>& parameters = {},
             const std::function<bool(int)>& eachRow = nullptr) {
        return local_.copyRows(u"写"_qs, path(u"source.mdb"_qs), select, parameters, eachRow);
    }
    // A table B in the source holding the numbers 1 to `last` in its column v, in that order.
    void numbersInSource(int last) {
        jet::Database source = jet::Database::open(path(u"source.mdb"_qs));
        source.executeNative(u"CREATE TABLE B (v INTEGER)"_qs);
        source.executeNative(u"WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < "_qs +
                             QString::number(last) + u") INSERT INTO B SELECT v FROM n"_qs);
    }
    QStringList copied() {
        return rows(local_, u"SELECT ID, 名, 金額, 日付, 可, 計, 余 FROM 写 ORDER BY ID"_qs);
    }
    // Every value written with its storage class, in the order written.
    QStringList copiedWithTypes() {
        QStringList out;
        jet::Query q = local_.queryNative(
            u"SELECT quote(ID) || typeof(ID) || '|' || quote(名) || typeof(名) || '|' || quote(金額) || "
            u"typeof(金額) || '|' || quote(日付) || typeof(日付) || '|' || quote(可) || typeof(可) || '|' || "
            u"quote(計) || typeof(計) || '|' || quote(余) || typeof(余) FROM 写 ORDER BY rowid"_qs);
        while (q.next()) out << vb::CStr(q.value(0));
        return out;
    }

    jet::Database local_;
};

TEST_F(CopyRowsTest, CopiesValuesByNameWithTheirTypesAndNulls) {
    // 数 * 2 is computed and checked on its way in; 無い has no column and is skipped.
    EXPECT_EQ(copy(u"SELECT T.*, 数 * 2 AS 計, 'x' AS 無い FROM T WHERE ID <= 2 ORDER BY ID"_qs), 2);
    EXPECT_EQ(copied(), (QStringList{u"1|あい|1.5|2024/04/01|True|14|Null"_qs,
                                     u"2|Null|Null|Null|False|Null|Null"_qs}));
    // Nothing found writes nothing.
    EXPECT_EQ(copy(u"SELECT ID FROM T WHERE ID > 99"_qs), 0);
}

TEST_F(CopyRowsTest, ReadsEveryTableTheSelectNamesFromTheSourceFile) {
    // W of the local file holds 100, that of the source 1.
    const QStringList selects = {
        u"SELECT W.v AS ID FROM W"_qs,
        u"SELECT v AS ID FROM W AS w1 INNER JOIN T ON T.ID = w1.v"_qs,
        u"SELECT ID FROM T WHERE ID IN (SELECT v FROM W)"_qs,
        u"SELECT q.v AS ID FROM (SELECT v FROM W) AS q"_qs,
        u"SELECT v AS ID FROM W UNION SELECT v FROM W"_qs,
        u"SELECT T.ID FROM T RIGHT JOIN W ON T.ID = W.v"_qs,
    };
    for (const QString& select : selects) {
        local_.execute(u"DELETE FROM 写"_qs);
        EXPECT_EQ(copy(select), 1) << select.toStdString();
        EXPECT_EQ(rows(local_, u"SELECT ID FROM 写"_qs), QStringList{u"1"_qs}) << select.toStdString();
    }
}

// A table named with its owner is read where the owner says: main.W is the local file's own W,
// also where the source's W is read beside it.
TEST_F(CopyRowsTest, ReadsATableNamedWithItsOwnerWhereTheOwnerSays) {
    EXPECT_EQ(copy(u"SELECT W.v AS ID FROM main.W"_qs), 1);
    EXPECT_EQ(copy(u"SELECT s.v + m.v AS ID FROM W AS s, main.W AS m"_qs), 1);
    EXPECT_EQ(copied(), (QStringList{u"100|Null|Null|Null|Null|Null|Null"_qs,
                                     u"101|Null|Null|Null|Null|Null|Null"_qs}));
}

TEST_F(CopyRowsTest, RefusesWhatTheColumnCannotHoldAndWritesNothing) {
    struct Case {
        QString select;
        int error;
    };
    const Case cases[] = {
        {u"SELECT ID, 名 FROM T"_qs, jet::err::kFieldTooSmall},                   // 8 characters into Text(5)
        {u"SELECT ID, 'abc' AS 余 FROM T"_qs, jet::err::kTypeMismatch},           // no number
        {u"SELECT ID, '2024/02/30' AS 日付 FROM T"_qs, jet::err::kTypeMismatch},  // no date
        {u"DELETE FROM T"_qs, jet::err::kSyntax},                                 // no SELECT
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { copy(c.select); }), c.error) << c.select.toStdString();
        EXPECT_TRUE(copied().isEmpty()) << c.select.toStdString();
    }
    jet::Database source = jet::Database::open(path(u"source.mdb"_qs));
    EXPECT_EQ(rows(source, u"SELECT Count(*) FROM T"_qs), QStringList{u"3"_qs});
    EXPECT_EQ(errorOf([&] { local_.copyRows(u"写"_qs, path(u"missing.mdb"_qs), u"SELECT 1 AS ID"_qs); }),
              jet::err::kFailed);
}

// A counted copy keeps the rows up to the call that answers false, as many as that call was told
// of: at the first call the first row, at a later one the rows counted by then.
TEST_F(CopyRowsTest, KeepsTheRowsBeforeTheStopAndBindsParameters) {
    numbersInSource(5000);
    for (const size_t stopAt : {1, 2, 3}) {
        local_.execute(u"DELETE FROM 写"_qs);
        std::vector<int> calls;
        const int kept = copy(u"SELECT v AS ID FROM B ORDER BY v DESC"_qs, {}, [&](int n) {
            calls.push_back(n);
            return calls.size() < stopAt;
        });
        ASSERT_EQ(calls.size(), stopAt);
        EXPECT_EQ(kept, calls.back()) << stopAt;
        EXPECT_EQ(rows(local_, u"SELECT Count(*), Min(ID), Max(ID) FROM 写"_qs),
                  QStringList{QString::number(kept) + u'|' + QString::number(5001 - kept) + u"|5000"_qs})
            << stopAt;
    }
    local_.execute(u"DELETE FROM 写"_qs);
    EXPECT_EQ(copy(u"SELECT ID FROM T WHERE 名 Like ?"_qs, {vb::Variant(u"あ*"_qs)}), 1);
    EXPECT_EQ(rows(local_, u"SELECT ID FROM 写"_qs), QStringList{u"1"_qs});
}

// The numbers a counted copy was told of, in order: the first is 1, each is more than the one
// before, none is more than the rows written.
void expectCountedCalls(const std::vector<int>& calls, int written, const std::string& what) {
    ASSERT_FALSE(calls.empty()) << what;
    EXPECT_EQ(calls.front(), 1) << what;
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end(), std::less_equal<>())) << what;
    EXPECT_LE(calls.back(), written) << what;
}

// A counted copy writes the rows an uncounted one writes, in the same order, and is told of the
// rows counted once each as they are written, whatever the source: a join that multiplies and
// drops the rows of either table (counted beside the first table of the join, the count would be
// wrong), a UNION, a TOP, an ORDER BY. A stop at the first call keeps the first row only.
TEST_F(CopyRowsTest, CountsEachRowOnceInTheSourcesOrderWhateverItsShape) {
    jet::Database source = jet::Database::open(path(u"source.mdb"_qs));
    run(source, {u"CREATE TABLE K (ID LONG, 可 YESNO)"_qs, u"INSERT INTO K VALUES (1, True)"_qs,
                 u"INSERT INTO K VALUES (1, True)"_qs, u"INSERT INTO K VALUES (2, False)"_qs,
                 u"INSERT INTO K VALUES (3, False)"_qs, u"INSERT INTO K VALUES (4, True)"_qs});
    struct Case {
        QString select;
        QStringList ids;
    };
    const Case cases[] = {
        {u"SELECT T.ID, T.金額 FROM T INNER JOIN K ON K.ID = T.ID WHERE K.可 = True"_qs, {u"1"_qs, u"1"_qs}},
        {u"SELECT ID FROM T WHERE ID = 3 UNION SELECT ID FROM T WHERE ID <= 2"_qs,
         {u"1"_qs, u"2"_qs, u"3"_qs}},
        {u"SELECT TOP 2 ID FROM T ORDER BY ID DESC"_qs, {u"3"_qs, u"2"_qs}},
        {u"SELECT ID FROM T ORDER BY ID DESC"_qs, {u"3"_qs, u"2"_qs, u"1"_qs}},
    };
    const auto written = [&] { return rows(local_, u"SELECT ID FROM 写"_qs); };
    for (const Case& c : cases) {
        const std::string what = c.select.toStdString();
        local_.execute(u"DELETE FROM 写"_qs);
        EXPECT_EQ(copy(c.select), int(c.ids.size())) << what;
        EXPECT_EQ(written(), c.ids) << what;

        local_.execute(u"DELETE FROM 写"_qs);
        std::vector<int> calls;
        EXPECT_EQ(copy(c.select, {},
                       [&](int n) {
                           calls.push_back(n);
                           return true;
                       }),
                  int(c.ids.size()))
            << what;
        expectCountedCalls(calls, int(c.ids.size()), what);
        EXPECT_EQ(written(), c.ids) << what;

        local_.execute(u"DELETE FROM 写"_qs);
        EXPECT_EQ(copy(c.select, {}, [](int) { return false; }), 1) << what;
        EXPECT_EQ(written(), c.ids.mid(0, 1)) << what;
    }
}

// On sources long enough to be asked about more than once, a later call is told of exactly the
// rows written by then, whatever the source's shape: a stop at the second call keeps as many rows
// as it was told of, the first ones of the uncounted copy.
TEST_F(CopyRowsTest, ALaterCallCountsTheRowsWrittenWhateverTheSourcesShape) {
    numbersInSource(4000);
    jet::Database source = jet::Database::open(path(u"source.mdb"_qs));
    run(source, {u"CREATE TABLE J (k LONG, 可 YESNO)"_qs, u"INSERT INTO J VALUES (0, True)"_qs,
                 u"INSERT INTO J VALUES (0, True)"_qs, u"INSERT INTO J VALUES (1, False)"_qs,
                 u"INSERT INTO J VALUES (2, True)"_qs});
    const QString selects[] = {
        // Rows of B with v Mod 3 = 0 twice, = 1 never, = 2 once.
        u"SELECT B.v AS ID FROM B INNER JOIN J ON J.k = B.v Mod 3 WHERE J.可 = True"_qs,
        u"SELECT v AS ID FROM B WHERE v > 3000 UNION SELECT v FROM B WHERE v <= 1000"_qs,
        u"SELECT TOP 2500 v AS ID FROM B ORDER BY v DESC"_qs,
        u"SELECT v AS ID FROM B ORDER BY v DESC"_qs,
    };
    const auto written = [&] { return rows(local_, u"SELECT ID FROM 写"_qs); };
    for (const QString& select : selects) {
        const std::string what = select.toStdString();
        local_.execute(u"DELETE FROM 写"_qs);
        const int all = copy(select);
        const QStringList ids = written();
        ASSERT_EQ(ids.size(), all) << what;

        local_.execute(u"DELETE FROM 写"_qs);
        std::vector<int> calls;
        EXPECT_EQ(copy(select, {},
                       [&](int n) {
                           calls.push_back(n);
                           return true;
                       }),
                  all)
            << what;
        EXPECT_GT(calls.size(), 1U) << what;
        expectCountedCalls(calls, all, what);
        EXPECT_EQ(written(), ids) << what;

        local_.execute(u"DELETE FROM 写"_qs);
        std::vector<int> untilStop;
        const int kept = copy(select, {}, [&](int n) {
            untilStop.push_back(n);
            return untilStop.size() < 2;
        });
        ASSERT_EQ(untilStop.size(), 2U) << what;
        EXPECT_EQ(kept, untilStop.back()) << what;
        EXPECT_EQ(written(), ids.mid(0, kept)) << what;
    }
}

// Rows that come far apart, each after more of SQLite's work than the copy lets pass without a
// call, are each told of as they come.
TEST_F(CopyRowsTest, TellsOfEachRowOfASourceWhoseRowsComeFarApart) {
    numbersInSource(20000);
    std::vector<int> calls;
    EXPECT_EQ(copy(u"SELECT v AS ID FROM B WHERE v Mod 4000 = 0"_qs, {},
                   [&](int n) {
                       calls.push_back(n);
                       return true;
                   }),
              5);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A counted copy run from within the call of another on the same handle (the caller's events) is
// told of its own rows as they are written and can stop alone; the copy it interrupted goes on
// being told of its rows afterwards, counted from where it was.
TEST_F(CopyRowsTest, ACopyRunFromWithinACallCountsOnItsOwnAndLeavesTheOuterCopyCounted) {
    numbersInSource(4000);
    struct Case {
        const char* what;
        size_t innerStopsAt;  // the inner copy's call that answers false; 0: none does
    };
    const Case cases[] = {{"the inner copy runs to its end", 0},
                          {"the inner copy stops at its second call", 2}};
    for (const Case& c : cases) {
        local_.execute(u"DELETE FROM 写"_qs);
        local_.execute(u"DELETE FROM W"_qs);
        std::vector<int> outer, inner;
        int innerKept = -1;
        const auto innerCopy = [&] {
            return local_.copyRows(u"W"_qs, path(u"source.mdb"_qs), u"SELECT v FROM B"_qs, {}, [&](int n) {
                inner.push_back(n);
                return inner.size() != c.innerStopsAt;
            });
        };
        EXPECT_EQ(copy(u"SELECT v AS ID FROM B"_qs, {},
                       [&](int n) {
                           outer.push_back(n);
                           if (n == 1) innerKept = innerCopy();
                           return true;
                       }),
                  4000)
            << c.what;
        if (c.innerStopsAt == 0) {
            EXPECT_EQ(innerKept, 4000) << c.what;
            EXPECT_GT(inner.size(), 1U) << c.what;
        } else {
            ASSERT_EQ(inner.size(), c.innerStopsAt) << c.what;
            EXPECT_EQ(innerKept, inner.back()) << c.what;
        }
        expectCountedCalls(inner, innerKept, c.what);
        EXPECT_EQ(rows(local_, u"SELECT Count(*), Min(v), Max(v) FROM W"_qs),
                  QStringList{QString::number(innerKept) + u"|1|"_qs + QString::number(innerKept)})
            << c.what;
        EXPECT_GT(outer.size(), 1U) << c.what;
        expectCountedCalls(outer, 4000, std::string("outer: ") + c.what);
        EXPECT_EQ(rows(local_, u"SELECT Count(*) FROM 写"_qs), QStringList{u"4000"_qs}) << c.what;
    }
}

// While the source works without giving a row (a grouping over many rows before its one row), the
// copy tells its caller so, again and again, before the row comes; rows that come one after the
// other leave it untold. What that call throws stops the copy there (before the first row of a
// UNION, nothing is written), is not asked again and comes out of copyRows as it was thrown; a
// transaction around the copy keeps its earlier writes and commits.
TEST_F(CopyRowsTest, TellsOfTheWorkBeforeARowAndStopsOnWhatThatCallThrows) {
    numbersInSource(200000);
    const auto copyTold = [&](const QString& select, const std::function<void()>& whileNoRow) {
        std::vector<char> told;  // 'w' for a call without a row, 'r' for a row
        const int copied = local_.copyRows(
            u"写"_qs, path(u"source.mdb"_qs), select, {},
            [&](int) {
                told.push_back('r');
                return true;
            },
            {},
            [&] {
                told.push_back('w');
                if (whileNoRow) whileNoRow();
            });
        return std::make_pair(copied, told);
    };
    const auto [grouped, toldGrouped] = copyTold(u"SELECT Max(v) AS ID FROM B"_qs, nullptr);
    EXPECT_EQ(grouped, 1);
    ASSERT_GT(std::count(toldGrouped.begin(), toldGrouped.end(), 'w'), 10);
    EXPECT_EQ(toldGrouped.back(), 'r');
    EXPECT_EQ(std::count(toldGrouped.begin(), toldGrouped.end(), 'r'), 1);
    EXPECT_EQ(rows(local_, u"SELECT ID FROM 写"_qs), QStringList{u"200000"_qs});

    local_.execute(u"DELETE FROM 写"_qs);
    const auto [plain, toldPlain] = copyTold(u"SELECT TOP 20000 v AS ID FROM B"_qs, nullptr);
    EXPECT_EQ(plain, 20000);
    EXPECT_LE(std::count(toldPlain.begin(), toldPlain.end(), 'w'), 1);

    local_.execute(u"DELETE FROM 写"_qs);
    int thrown = 0;
    EXPECT_EQ(errorOf([&] {
                  copyTold(u"SELECT v AS ID FROM B UNION SELECT Max(v) AS ID FROM B"_qs, [&] {
                      ++thrown;
                      throw vb::Error(vb::err::kOverflow);
                  });
              }),
              vb::err::kOverflow);
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(rows(local_, u"SELECT Count(*) FROM 写"_qs), QStringList{u"0"_qs});

    local_.begin();
    local_.execute(u"INSERT INTO 写 (ID) VALUES (-1)"_qs);
    EXPECT_EQ(errorOf([&] {
                  copyTold(u"SELECT v AS ID FROM B UNION SELECT Max(v) AS ID FROM B"_qs,
                           [] { throw vb::Error(vb::err::kOverflow); });
              }),
              vb::err::kOverflow);
    local_.commit();
    EXPECT_EQ(rows(local_, u"SELECT ID FROM 写"_qs), QStringList{u"-1"_qs});
}

// A query's step tells its caller of SQLite's work until the row comes, and gives the row it gives
// without; run from within a counted copy's call on the same handle, it leaves the copy counted.
// What the call throws comes out of the step as it was thrown.
TEST_F(CopyRowsTest, AQuerysStepTellsOfItsWorkAndLeavesACopyOnTheHandleCounted) {
    numbersInSource(200000);
    // Read on the copy's own handle, which has the source attached while the copy runs.
    const QString count = u"SELECT count(*) FROM jet_source.B WHERE v % 7 = 3"_qs;
    int working = 0;
    std::vector<int> outer;
    EXPECT_EQ(copy(u"SELECT v AS ID FROM B WHERE v <= 4000"_qs, {},
                   [&](int n) {
                       outer.push_back(n);
                       if (n == 1) {
                           jet::Query q = local_.queryNative(count);
                           EXPECT_TRUE(q.next([&] { ++working; }));
                           EXPECT_EQ(vb::CLng(q.value(0)), 28572);
                       }
                       return true;
                   }),
              4000);
    EXPECT_GT(working, 10);
    EXPECT_GT(outer.size(), 1U);
    expectCountedCalls(outer, 4000, "the copy around the query");
    jet::Database source = jet::Database::open(path(u"source.mdb"_qs));
    jet::Query q = source.query(u"SELECT Count(*) FROM B WHERE v Mod 7 = 3"_qs);
    EXPECT_EQ(errorOf([&] { q.next([] { throw vb::Error(vb::err::kOverflow); }); }), vb::err::kOverflow);
}

// Tables named as keyed are joined through copies keyed by their key: the rows, values, storage
// classes and order are those of the join on the source's own table, the copy's columns comparing
// as the source's do (the text column under the file's collation, the number column with its
// affinity); a table whose key holds a number that is no whole number is joined as it stands, and
// no copy is left in the handle once the copy has ended.
TEST_F(CopyRowsTest, JoinsKeyedTablesThroughCopiesWithTheSameRows) {
    jet::Database source = jet::Database::open(path(u"source.mdb"_qs));
    run(source,
        {u"CREATE TABLE M (K LONG NOT NULL, 名 TEXT(10), 率 DOUBLE, CONSTRAINT PrimaryKey PRIMARY KEY (K))"_qs,
         u"INSERT INTO M VALUES (7, 'abc', 5)"_qs, u"INSERT INTO M VALUES (9, 'あい', 2.5)"_qs});
    const QString select =
        u"SELECT T.ID, M.名 AS 名, M.率 AS 計, M_2.K AS 余 FROM (T LEFT JOIN M ON T.数 = M.K) LEFT JOIN M AS "
        u"M_2 "
        u"ON T.ID + 6 = M_2.K WHERE M.名 = 'ABC' OR M.率 = '2.5' OR M.K Is Null ORDER BY T.ID DESC"_qs;
    const auto copiedWithTypes = [&] {
        QStringList out;
        jet::Query q = local_.queryNative(
            u"SELECT quote(ID) || ':' || typeof(ID) || '|' || quote(名) || ':' || typeof(名) || '|' || "
            u"quote(計) || "
            u"':' || typeof(計) || '|' || quote(余) || ':' || typeof(余) FROM 写 ORDER BY rowid"_qs);
        while (q.next()) out << vb::CStr(q.value(0));
        return out;
    };
    const QStringList expected = {u"3:integer|'あい':text|2.5:real|9:integer"_qs,
                                  u"2:integer|NULL:null|NULL:null|NULL:null"_qs,
                                  u"1:integer|'abc':text|5.0:real|7:integer"_qs};
    const std::vector<std::pair<QString, QString>> keyed = {{u"M"_qs, u"K"_qs}};
    for (const bool wholeKeys : {true, false}) {
        if (!wholeKeys) source.executeNative(u"INSERT INTO M (K, 名, 率) VALUES (9.5, 'x', 1)"_qs);
        for (const auto& tables : {std::vector<std::pair<QString, QString>>{}, keyed}) {
            local_.execute(u"DELETE FROM 写"_qs);
            EXPECT_EQ(local_.copyRows(u"写"_qs, path(u"source.mdb"_qs), select, {}, nullptr, tables), 3);
            EXPECT_EQ(copiedWithTypes(), expected) << wholeKeys << tables.size();
        }
    }
    EXPECT_EQ(rows(local_, u"SELECT Count(*) FROM temp.sqlite_schema"_qs), QStringList{u"0"_qs});
}

// A native SELECT names the source's tables itself and is copied by the same rules: the rows,
// values and storage classes are those copyRows writes for the same SELECT in Jet's dialect, its
// parameters bound by their numbers.
TEST_F(CopyRowsTest, CopiesANativeSelectAsTheSameJetSelect) {
    struct Case {
        QString native, jet;
        std::vector<vb::Variant> parameters;
        int rows;
    };
    const Case cases[] = {
        {u"SELECT T.*, 数 * 2 AS 計, 'x' AS 無い FROM jet_source.T WHERE ID <= ?1 ORDER BY ID DESC"_qs,
         u"SELECT T.*, 数 * 2 AS 計, 'x' AS 無い FROM T WHERE ID <= ? ORDER BY ID DESC"_qs,
         {vb::Variant(2)},
         2},
        {u"SELECT v AS ID, v * 1.5 AS 金額, '2024-02-29' AS 日付, 1 AS 可 FROM jet_source.W"_qs,
         u"SELECT v AS ID, v * 1.5 AS 金額, #2024/02/29# AS 日付, True AS 可 FROM W"_qs,
         {},
         1},
        {u"WITH q AS (SELECT ID FROM jet_source.T WHERE ID = ?2) SELECT ID, ?1 AS 余 FROM q"_qs,
         u"SELECT ID, ? AS 余 FROM T WHERE ID = ?"_qs,
         {vb::Variant(u"7"_qs), vb::Variant(3)},
         1},
        {u"SELECT ID FROM jet_source.T WHERE ID > 99"_qs, u"SELECT ID FROM T WHERE ID > 99"_qs, {}, 0},
    };
    for (const Case& c : cases) {
        const std::string what = c.native.toStdString();
        local_.execute(u"DELETE FROM 写"_qs);
        EXPECT_EQ(copy(c.jet, c.parameters), c.rows) << what;
        const QStringList expected = copiedWithTypes();
        local_.execute(u"DELETE FROM 写"_qs);
        EXPECT_EQ(local_.copyRowsNative(u"写"_qs, path(u"source.mdb"_qs), c.native, c.parameters), c.rows)
            << what;
        EXPECT_EQ(copiedWithTypes(), expected) << what;
    }
    // The local file's W holds 100: the source's is read.
    EXPECT_EQ(rows(local_, u"SELECT ID FROM 写"_qs), QStringList());
    local_.copyRowsNative(u"写"_qs, path(u"source.mdb"_qs), u"SELECT v AS ID FROM jet_source.W"_qs);
    EXPECT_EQ(rows(local_, u"SELECT ID FROM 写"_qs), QStringList{u"1"_qs});
}

TEST_F(CopyRowsTest, RefusesANativeSourceTheColumnCannotTakeOrThatIsNoSelect) {
    struct Case {
        QString select;
        int error;
    };
    const Case cases[] = {
        {u"SELECT ID, 名 FROM jet_source.T"_qs, jet::err::kFieldTooSmall},  // 8 characters into Text(5)
        {u"SELECT ID, 'abc' AS 余 FROM jet_source.T"_qs, jet::err::kTypeMismatch},  // no number
        {u"DELETE FROM jet_source.T"_qs, jet::err::kSyntax},
        {u"WITH q AS (SELECT 1) DELETE FROM jet_source.T"_qs, jet::err::kSyntax},
        {u"SELECT ID FROM jet_source.T; DELETE FROM jet_source.T"_qs, jet::err::kSyntax},
        {u"PRAGMA jet_source.table_info('T')"_qs, jet::err::kSyntax},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { local_.copyRowsNative(u"写"_qs, path(u"source.mdb"_qs), c.select); }),
                  c.error)
            << c.select.toStdString();
        EXPECT_TRUE(copied().isEmpty()) << c.select.toStdString();
    }
    jet::Database source = jet::Database::open(path(u"source.mdb"_qs));
    EXPECT_EQ(rows(source, u"SELECT Count(*) FROM T"_qs), QStringList{u"3"_qs});
    EXPECT_EQ(
        errorOf([&] { local_.copyRowsNative(u"写"_qs, path(u"missing.mdb"_qs), u"SELECT 1 AS ID"_qs); }),
        jet::err::kFailed);
}

// The source is attached only as long as needed: until the transaction that copied ends, else until
// the copy ends, so that the file can be taken for a compaction afterwards.
TEST_F(CopyRowsTest, LeavesTheSourceFileFreeWhenTheTransactionEnds) {
    const QString source = path(u"source.mdb"_qs);
    jet::closeFile(source);
    {
        jet::Transaction tx(local_);
        EXPECT_EQ(copy(u"SELECT ID FROM T"_qs), 3);
        EXPECT_EQ(errorOf([&] { jet::ExclusiveFile held(source); }), jet::err::kFileInUse);
        tx.commit();
    }
    EXPECT_EQ(errorOf([&] { jet::ExclusiveFile held(source); }), 0);
    {
        jet::Transaction tx(local_);
        EXPECT_EQ(copy(u"SELECT ID FROM T"_qs), 3);
    }  // rolled back
    EXPECT_EQ(rows(local_, u"SELECT Count(*) FROM 写"_qs), QStringList{u"3"_qs});
    EXPECT_EQ(copy(u"SELECT ID FROM T"_qs), 3);
    EXPECT_EQ(errorOf([&] { jet::ExclusiveFile held(source); }), 0);
}

TEST_F(CopyRowsTest, LeavesTheSourceFileFreeWhenTheTransactionOfANativeCopyEnds) {
    const QString source = path(u"source.mdb"_qs);
    const QString select = u"SELECT ID FROM jet_source.T"_qs;
    jet::closeFile(source);
    {
        jet::Transaction tx(local_);
        EXPECT_EQ(local_.copyRowsNative(u"写"_qs, source, select), 3);
        EXPECT_EQ(local_.copyRowsNative(u"写"_qs, source, select), 3);
        EXPECT_EQ(errorOf([&] { jet::ExclusiveFile held(source); }), jet::err::kFileInUse);
        tx.commit();
    }
    EXPECT_EQ(errorOf([&] { jet::ExclusiveFile held(source); }), 0);
    EXPECT_EQ(local_.copyRowsNative(u"写"_qs, source, select), 3);
    EXPECT_EQ(errorOf([&] { jet::ExclusiveFile held(source); }), 0);
    EXPECT_EQ(rows(local_, u"SELECT Count(*) FROM 写"_qs), QStringList{u"9"_qs});
}

}  // namespace
