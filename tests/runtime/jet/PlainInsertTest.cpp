#include <sqlite3.h>

#include "JetTestSupport.h"
#include "runtime/jet/PlainInsert.h"
#include "runtime/jet/Translator.h"

// An INSERT of one row of checked parameters has a plain form: the same INSERT with the parameters
// unchecked, each with the type of its column. Any other statement has none.
namespace {

class PlainInsertForm : public jettest::TempFile {
protected:
    void SetUp() override {
        db_ = createDb();
        run(db_, {u"CREATE TABLE T (ID COUNTER PRIMARY KEY, N LONG, [it's] TEXT(5), [a, b] CURRENCY)"_qs});
    }
    jet::Database db_;
};

struct FormCase {
    const char* jet;
    const char* plain;  // "": none
};

TEST_F(PlainInsertForm, OnlyAnInsertOfCheckedParametersIntoKnownColumnsHasOne) {
    const std::vector<FormCase> cases = {
        {"INSERT INTO T (N, [it's], [a, b]) VALUES (?, ?, ?)",
         "INSERT INTO [T] ([N], [it's], [a, b]) VALUES (?, ?, ?)"},
        {"INSERT INTO T (T.N) VALUES (?)", "INSERT INTO [T] ([N]) VALUES (?)"},
        {"INSERT INTO T (N, [it's]) VALUES (?, 'x')", ""},
        {"INSERT INTO T (N) VALUES (? + 1)", ""},
        {"INSERT INTO T VALUES (?, ?, ?, ?)", ""},
        {"INSERT INTO T (N) SELECT N FROM T WHERE N = ?", ""},
        {"INSERT INTO T (Ｎ) VALUES (?)", ""},  // found by the file's spelling: checked as it is
        {"INSERT INTO T (NoSuchColumn) VALUES (?)", ""},
        {"UPDATE T SET N = ? WHERE ID = ?", ""},
        {"SELECT N FROM T WHERE N = ?", ""},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.jet);
        const QString sql = jet::translate(QString::fromUtf8(c.jet)).sql;
        const auto form = jet::PlainInsert::of(db_.handle(), sql, 7);
        EXPECT_EQ(form ? QString::fromUtf8(sqlite3_sql(form->statement())) : QString(),
                  QString::fromUtf8(c.plain));
        if (form) {
            EXPECT_EQ(form->schemaVersion(), 7);
        }
    }
    const auto form = jet::PlainInsert::of(
        db_.handle(), jet::translate(u"INSERT INTO T (N, [it's], [a, b]) VALUES (?, ?, ?)"_qs).sql, 1);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->type(1).base(), jet::JetType::Base::Long);
    EXPECT_EQ(form->type(2).base(), jet::JetType::Base::Text);
    EXPECT_EQ(form->type(2).size(), 5);
    EXPECT_EQ(form->type(3).base(), jet::JetType::Base::Currency);
}

// A row the file refuses for a reason of its own (a key already there) is refused by the plain form
// inside a transaction as by the checked INSERT alone: the same error and message, the rows before
// it kept, and the statement usable again.
TEST_F(PlainInsertForm, ARowTheFileRefusesFailsAsTheCheckedInsertDoes) {
    auto insertTwice = [&](bool inTransaction) {
        db_.execute(u"DELETE FROM T"_qs);
        jet::Transaction transaction(db_);
        if (!inTransaction) transaction.commit();
        jet::Query insert = db_.query(u"INSERT INTO T (ID, N) VALUES (?, ?)"_qs);
        insert.bind(1, 1);
        insert.bind(2, 10);
        insert.next();
        int error = 0;
        QString message;
        try {
            insert.next();
        } catch (const vb::Error& e) {
            error = e.number();
            message = e.description();
        }
        insert.reset();
        insert.bind(1, 2);
        insert.next();
        if (inTransaction) transaction.commit();
        return std::tuple(error, message, jettest::rows(db_, u"SELECT ID, N FROM T ORDER BY ID"_qs));
    };
    const auto alone = insertTwice(false);
    EXPECT_NE(std::get<0>(alone), 0);
    EXPECT_EQ(insertTwice(true), alone);
    EXPECT_EQ(std::get<2>(alone), QStringList({u"1|10"_qs, u"2|10"_qs}));
}

// Rows written one after the other by one statement, each binding only the values that differ from
// the row before: inside a transaction some run plain and one checked (a number given as text, which
// the check stores as a number), and the last runs after the transaction has ended. They are the rows
// the same statement writes when every row is checked.
TEST_F(PlainInsertForm, RowsBoundOneAfterTheOtherAreWrittenAsBoundWhicheverFormRunsThem) {
    auto writeRows = [&](bool inTransaction) {
        db_.execute(u"DELETE FROM T"_qs);
        jet::Transaction transaction(db_);
        if (!inTransaction) transaction.commit();
        jet::Query insert = db_.query(u"INSERT INTO T (N, [it's], [a, b]) VALUES (?, ?, ?)"_qs);
        const auto row = [&](std::initializer_list<std::pair<int, vb::Variant>> values) {
            insert.reset();
            for (const auto& [index, value] : values) insert.bind(index, value);
            insert.next();
        };
        row({{1, 1}, {2, u"a"_qs}, {3, vb::Currency(5)}});
        row({{1, u"12"_qs}});
        row({{1, 3}});
        row({{2, u"b"_qs}});
        if (inTransaction) transaction.commit();
        row({{1, 4}});
        return jettest::rows(db_,
                             u"SELECT N, typeof(N), [it's], [a, b], typeof([a, b]) FROM T ORDER BY ID"_qs);
    };
    const QStringList checked = writeRows(false);
    EXPECT_EQ(checked, QStringList({u"1|integer|a|5|integer"_qs, u"12|integer|a|5|integer"_qs,
                                    u"3|integer|a|5|integer"_qs, u"3|integer|b|5|integer"_qs,
                                    u"4|integer|b|5|integer"_qs}));
    EXPECT_EQ(writeRows(true), checked);
}

// Every kind of value into every type of column, bound inside a write transaction (where a value
// the check keeps as it is runs the plain form) is stored, or refused, exactly as the checked INSERT
// stores or refuses it outside one; both forms run among the cases.
TEST_F(PlainInsertForm, EveryValueIsStoredOrRefusedAsTheCheckedInsertDoes) {
    run(db_, {u"CREATE TABLE V (L LONG, S SHORT, B BYTE, F SINGLE, D DOUBLE, C CURRENCY, T DATETIME, "
              u"Y YESNO, X TEXT(4), M MEMO)"_qs});
    const QStringList columns{u"L"_qs, u"S"_qs, u"B"_qs, u"F"_qs, u"D"_qs,
                              u"C"_qs, u"T"_qs, u"Y"_qs, u"X"_qs, u"M"_qs};
    const std::vector<vb::Variant> values{vb::Variant::null(),
                                          vb::Variant(),
                                          7,
                                          int16_t(-3),
                                          uint8_t(200),
                                          70000,
                                          true,
                                          false,
                                          vb::Currency(12),
                                          vb::Currency::fromRaw(15000),
                                          2.5,
                                          3.0,
                                          1.25F,
                                          vb::Variant::date(QDate(2024, 4, 1)),
                                          vb::Variant::date(45383.5),
                                          u"abcd"_qs,
                                          u"abcde"_qs,
                                          u"12"_qs,
                                          u""_qs};
    struct Runs {
        int plain = 0;
        int checked = 0;
    } runs;
    const auto traced = [](unsigned, void* counts, void* statement, void*) {
        const bool checked =
            QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).contains("jet_store");
        ++(checked ? static_cast<Runs*>(counts)->checked : static_cast<Runs*>(counts)->plain);
        return 0;
    };
    const auto written = [&](const QString& column, const vb::Variant& value, bool inTransaction) {
        db_.execute(u"DELETE FROM V"_qs);
        jet::Transaction transaction(db_);
        if (!inTransaction) transaction.commit();
        jet::Query insert = db_.query(u"INSERT INTO V ("_qs + column + u") VALUES (?)"_qs);
        insert.bind(1, value);
        if (inTransaction) sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, traced, &runs);
        const int error = jettest::errorOf([&] { insert.next(); });
        if (inTransaction) {
            sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr);
            transaction.commit();
        }
        if (error != 0) return u"error "_qs + QString::number(error);
        return jettest::rows(db_, u"SELECT "_qs + column + u", typeof("_qs + column + u") FROM V"_qs)
            .join(u',');
    };
    for (const QString& column : columns) {
        for (const vb::Variant& value : values) {
            SCOPED_TRACE((column + u" <- "_qs + jettest::show(value)).toStdString());
            EXPECT_EQ(written(column, value, true), written(column, value, false));
        }
    }
    EXPECT_GT(runs.plain, 0);
    EXPECT_GT(runs.checked, 0);
}

}  // namespace

namespace {

// A new row's column bound Null or Empty takes the default its table declares, in either form; a
// column without a default keeps the Null, and a literal NULL in the text says Null on purpose.
class NewRowDefaults : public jettest::TempFile {};

TEST_F(NewRowDefaults, NullOrEmptyBoundIntoADefaultedColumnTakesTheDefaultInEitherForm) {
    jet::Database db = createDb();
    db.execute(
        u"CREATE TABLE D (ID COUNTER PRIMARY KEY, Mark SHORT DEFAULT 2, Done YESNO DEFAULT True, "
        "Note TEXT(10) DEFAULT 'なし', Amount CURRENCY DEFAULT 0, Free LONG)"_qs);
    auto write = [&](bool inTransaction, const vb::Variant& unset) {
        db.execute(u"DELETE FROM D"_qs);
        jet::Transaction transaction(db);
        if (!inTransaction) transaction.commit();
        jet::Query insert =
            db.query(u"INSERT INTO D (Mark, Done, Note, Amount, Free) VALUES (?, ?, ?, ?, ?)"_qs);
        for (int i = 1; i <= 5; ++i) insert.bind(i, unset);
        insert.next();
        insert.reset();
        insert.bind(1, 1);  // a value given stays, the others still take their defaults
        insert.next();
        if (inTransaction) transaction.commit();
        db.execute(u"INSERT INTO D (Mark, Free) VALUES (NULL, NULL)"_qs);
        return jettest::rows(db, u"SELECT Mark, Done, Note, Amount, typeof(Free) FROM D ORDER BY ID"_qs);
    };
    const QStringList expected = {u"2|True|なし|0|null"_qs, u"1|True|なし|0|null"_qs,
                                  u"Null|True|なし|0|null"_qs};
    for (bool inTransaction : {false, true}) {
        for (const vb::Variant& unset : {vb::Variant::null(), vb::Variant()}) {
            SCOPED_TRACE(std::string(inTransaction ? "plain form" : "checked form") +
                         (unset.isNull() ? ", Null" : ", Empty"));
            EXPECT_EQ(write(inTransaction, unset), expected);
        }
    }
}

}  // namespace
