#include <sqlite3.h>

#include <limits>

#include "JetTestSupport.h"
#include "runtime/jet/FunctionRegistry.h"
#include "runtime/jet/JetError.h"
#include "runtime/jet/SqliteValue.h"

// What each column type stores for each kind of value, with its storage type, or the error it
// refuses the value with: the same whether a statement writes many rows at once (INSERT ... SELECT
// outside a transaction), a prepared UPDATE runs once per value inside a transaction, or a prepared
// INSERT of bound values does (written without the checks when every value bound is one the checks
// keep as it is).
namespace {

// The values written, with the storage class SQLite holds them in (the source column has none of
// its own, so each keeps its class).
const char* const kValues[] = {
    "NULL",         "42",         "-7",           "0",
    "-1",           "255",        "-32768",       "40000",
    "2147483647",   "3000000000", "2.5",          "3.5",
    "-0.5",         "12.34567",   "45000.5",      "1e300",
    "9e999",        "'12'",       "' 1,234.5 '",  "''",
    "'abc'",        "'abcdefgh'", "'あいうえお'", "'あいうえおか'",
    "'NaN'",        "'2024/4/1'", "'2024-04-01'", "'2024-04-01 12:30:00'",
    "'2024-02-30'", "'True'",     "x'0102'",
};

// The columns written, one of each Jet type.
struct Column {
    const char* name;
    const char* type;
};
const Column kColumns[] = {
    {"X", "TEXT(5)"}, {"M", "MEMO"},   {"L", "LONG"},           {"S", "SHORT"},       {"B", "BYTE"},
    {"F", "SINGLE"},  {"R", "DOUBLE"}, {"DC", "DECIMAL(10,2)"}, {"C", "CURRENCY"},    {"D", "DATETIME"},
    {"Y", "YESNO"},   {"G", "GUID"},   {"BI", "BINARY(4)"},     {"LB", "LONGBINARY"},
};

// For each value (in the order above), what each column (in the order above) holds afterwards:
// typeof:quote of the stored value, or E and the error number, separated by " | ".
const char* const kExpected[] = {
    "null:NULL | null:NULL | null:NULL | null:NULL | null:NULL | null:NULL | null:NULL | null:NULL | "
    "null:NULL | null:NULL | null:NULL | null:NULL | null:NULL | null:NULL",
    "text:'42' | text:'42' | integer:42 | integer:42 | integer:42 | integer:42 | real:42.0 | integer:42 | "
    "integer:42 | text:'1900-02-10' | integer:-1 | integer:42 | integer:42 | integer:42",
    "text:'-7' | text:'-7' | integer:-7 | integer:-7 | E6 | integer:-7 | real:-7.0 | integer:-7 | integer:-7 "
    "| text:'1899-12-23' | integer:-1 | integer:-7 | integer:-7 | integer:-7",
    "text:'0' | text:'0' | integer:0 | integer:0 | integer:0 | integer:0 | real:0.0 | integer:0 | integer:0 "
    "| text:'1899-12-30' | integer:0 | integer:0 | integer:0 | integer:0",
    "text:'-1' | text:'-1' | integer:-1 | integer:-1 | E6 | integer:-1 | real:-1.0 | integer:-1 | integer:-1 "
    "| text:'1899-12-29' | integer:-1 | integer:-1 | integer:-1 | integer:-1",
    "text:'255' | text:'255' | integer:255 | integer:255 | integer:255 | integer:255 | real:255.0 | "
    "integer:255 | integer:255 | text:'1900-09-11' | integer:-1 | integer:255 | integer:255 | integer:255",
    "E-2147217887 | text:'-32768' | integer:-32768 | integer:-32768 | E6 | integer:-32768 | real:-32768.0 | "
    "integer:-32768 | integer:-32768 | text:'1810-04-13' | integer:-1 | integer:-32768 | integer:-32768 | "
    "integer:-32768",
    "text:'40000' | text:'40000' | integer:40000 | E6 | E6 | integer:40000 | real:40000.0 | integer:40000 | "
    "integer:40000 | text:'2009-07-06' | integer:-1 | integer:40000 | integer:40000 | integer:40000",
    "E-2147217887 | text:'2147483647' | integer:2147483647 | E6 | E6 | integer:2147483647 | "
    "real:2147483647.0 | integer:2147483647 | integer:2147483647 | E6 | integer:-1 | integer:2147483647 | "
    "integer:2147483647 | integer:2147483647",
    "E-2147217887 | text:'3000000000' | E6 | E6 | E6 | integer:3000000000 | real:3000000000.0 | "
    "integer:3000000000 | integer:3000000000 | E6 | integer:-1 | integer:3000000000 | integer:3000000000 | "
    "integer:3000000000",
    "text:'2.5' | text:'2.5' | integer:2 | integer:2 | integer:2 | real:2.5 | real:2.5 | real:2.5 | real:2.5 "
    "| text:'1900-01-01 12:00:00' | integer:-1 | real:2.5 | real:2.5 | real:2.5",
    "text:'3.5' | text:'3.5' | integer:4 | integer:4 | integer:4 | real:3.5 | real:3.5 | real:3.5 | real:3.5 "
    "| text:'1900-01-02 12:00:00' | integer:-1 | real:3.5 | real:3.5 | real:3.5",
    "text:'-0.5' | text:'-0.5' | integer:0 | integer:0 | integer:0 | real:-0.5 | real:-0.5 | real:-0.5 | "
    "real:-0.5 | text:'1899-12-30 12:00:00' | integer:-1 | real:-0.5 | real:-0.5 | real:-0.5",
    "E-2147217887 | text:'12.34567' | integer:12 | integer:12 | integer:12 | real:12.34567 | real:12.34567 | "
    "real:12.34567 | real:12.3457 | text:'1900-01-11 08:17:46' | integer:-1 | real:12.34567 | real:12.34567 "
    "| real:12.34567",
    "E-2147217887 | text:'45000.5' | integer:45000 | E6 | E6 | real:45000.5 | real:45000.5 | real:45000.5 | "
    "real:45000.5 | text:'2023-03-15 12:00:00' | integer:-1 | real:45000.5 | real:45000.5 | real:45000.5",
    "E-2147217887 | text:'1.0e+300' | E6 | E6 | E6 | E6 | real:1.0e+300 | real:1.0e+300 | E6 | E6 | "
    "integer:-1 | real:1.0e+300 | real:1.0e+300 | real:1.0e+300",
    "text:'Inf' | text:'Inf' | E6 | E6 | E6 | E6 | E6 | E6 | E6 | E6 | integer:-1 | real:Inf | real:Inf | "
    "real:Inf",
    "text:'12' | text:'12' | integer:12 | integer:12 | integer:12 | integer:12 | real:12.0 | integer:12 | "
    "integer:12 | E-2147217913 | integer:-1 | integer:12 | integer:12 | integer:12",
    "E-2147217887 | text:' 1,234.5 ' | integer:1234 | integer:1234 | E6 | real:1234.5 | real:1234.5 | "
    "real:1234.5 | real:1234.5 | E-2147217913 | integer:-1 | text:' 1,234.5 ' | text:' 1,234.5 ' | text:' "
    "1,234.5 '",
    "text:'' | text:'' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | text:'' | text:'' | text:''",
    "text:'abc' | text:'abc' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | text:'abc' | text:'abc' | text:'abc'",
    "E-2147217887 | text:'abcdefgh' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | text:'abcdefgh' | "
    "text:'abcdefgh' | text:'abcdefgh'",
    "text:'あいうえお' | text:'あいうえお' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | text:'あいうえお' | "
    "text:'あいうえお' | text:'あいうえお'",
    "E-2147217887 | text:'あいうえおか' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | text:'あいうえおか' | "
    "text:'あいうえおか' | text:'あいうえおか'",
    "text:'NaN' | text:'NaN' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | text:'NaN' | text:'NaN' | text:'NaN'",
    "E-2147217887 | text:'2024/4/1' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | text:'2024-04-01' | E-2147217913 | text:'2024/4/1' | "
    "text:'2024/4/1' | text:'2024/4/1'",
    "E-2147217887 | text:'2024-04-01' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | text:'2024-04-01' | E-2147217913 | text:'2024-04-01' | "
    "text:'2024-04-01' | text:'2024-04-01'",
    "E-2147217887 | text:'2024-04-01 12:30:00' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | text:'2024-04-01 12:30:00' | E-2147217913 | "
    "text:'2024-04-01 12:30:00' | text:'2024-04-01 12:30:00' | text:'2024-04-01 12:30:00'",
    "E-2147217887 | text:'2024-02-30' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | text:'2024-02-30' | "
    "text:'2024-02-30' | text:'2024-02-30'",
    "text:'True' | text:'True' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | "
    "E-2147217913 | E-2147217913 | E-2147217913 | integer:-1 | text:'True' | text:'True' | text:'True'",
    "blob:X'0102' | blob:X'0102' | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 | E-2147217913 "
    "| E-2147217913 | E-2147217913 | E-2147217913 | E13 | blob:X'0102' | blob:X'0102' | blob:X'0102'",
};

QString errorText(int error) { return u"E"_qs + QString::number(error); }

class StoreTable : public jettest::TempFile {
protected:
    void SetUp() override {
        db_ = createDb();
        QStringList columns;
        for (const Column& c : kColumns)
            columns << QString::fromUtf8(c.name) + u' ' + QString::fromUtf8(c.type);
        db_.execute(u"CREATE TABLE T (K LONG, "_qs + columns.join(u", "_qs) + u')');
        db_.executeNative(u"CREATE TABLE V (K INTEGER, V)"_qs);
        int k = 0;
        for (const char* value : kValues)
            db_.executeNative(u"INSERT INTO V VALUES ("_qs + QString::number(++k) + u", "_qs +
                              QString::fromUtf8(value) + u')');
    }

    // The value with key k in V as a statement reads it (an ISO date text as a Date).
    vb::Variant value(int k) {
        jet::Query q = db_.queryNative(u"SELECT V FROM V WHERE K = "_qs + QString::number(k));
        return q.next() ? q.value(0) : vb::Variant();
    }

    // What an INSERT of the value with key k in V (bound as read) stores in column `name`, or the
    // error it refuses it with; the row is removed again.
    QString inserted(const QString& name, int k) {
        jet::Query insert = db_.query(u"INSERT INTO T (K, "_qs + name + u") VALUES (?, ?)"_qs);
        insert.bind(1, k + 2000);
        insert.bind(2, value(k));
        const int error = jettest::errorOf([&] { insert.next(); });
        const QString result = error ? errorText(error) : stored(name, k + 2000);
        db_.execute(u"DELETE FROM T WHERE K > 2000"_qs);
        return result;
    }

    // The stored value of column `name` in the row with key k, as typeof:quote.
    QString stored(const QString& name, int k) {
        jet::Query q = db_.queryNative(u"SELECT typeof("_qs + name + u") || ':' || quote("_qs + name +
                                       u") FROM T WHERE K = "_qs + QString::number(k));
        return q.next() ? vb::CStr(q.value(0)) : u"(none)"_qs;
    }

    jet::Database db_;
};

TEST_F(StoreTable, EachTypeStoresOrRefusesEachKindOfValueAlikeOnEveryWritePath) {
    const int values = int(std::size(kValues));
    static_assert(std::size(kValues) == std::size(kExpected));
    QStringList actualSelect, actualBound, actualInserted, actualInsertedAlone;
    {
        jet::Transaction transaction(db_);
        for (int k = 1; k <= values; ++k)
            db_.execute(u"INSERT INTO T (K) VALUES ("_qs + QString::number(k) + u')');
        transaction.commit();
    }
    for (int k = 1; k <= values; ++k) {
        QStringList bySelect, byBound, byInsert, byInsertAlone;
        for (const Column& c : kColumns) {
            const QString name = QString::fromUtf8(c.name);
            // Many rows at once, outside a transaction: the other rows are refused or stored alike.
            const int selectError = jettest::errorOf([&] {
                db_.execute(u"UPDATE T SET "_qs + name + u" = Null"_qs);
                db_.execute(u"INSERT INTO T (K, "_qs + name + u") SELECT K + 1000, V FROM V WHERE K = "_qs +
                            QString::number(k));
            });
            bySelect << (selectError ? errorText(selectError) : stored(name, k + 1000));
            db_.execute(u"DELETE FROM T WHERE K > 1000"_qs);
            // One prepared write per value, inside a transaction.
            jet::Transaction transaction(db_);
            jet::Query update =
                db_.query(u"UPDATE T SET "_qs + name + u" = (SELECT V FROM V WHERE V.K = ?) WHERE K = ?"_qs);
            update.bind(1, k);
            update.bind(2, k);
            const int boundError = jettest::errorOf([&] { update.next(); });
            byBound << (boundError ? errorText(boundError) : stored(name, k));
            // One prepared INSERT of the value read back, bound, inside the same transaction.
            byInsert << inserted(name, k);
            transaction.commit();
            // The same INSERT alone, checked as every write outside a transaction is.
            byInsertAlone << inserted(name, k);
        }
        actualSelect << bySelect.join(u" | "_qs);
        actualBound << byBound.join(u" | "_qs);
        actualInserted << byInsert.join(u" | "_qs);
        actualInsertedAlone << byInsertAlone.join(u" | "_qs);
    }
    for (int k = 0; k < values; ++k) {
        SCOPED_TRACE(kValues[k]);
        const QString expected = QString::fromUtf8(kExpected[k]);
        EXPECT_EQ(actualSelect[k], expected);
        EXPECT_EQ(actualBound[k], expected);
        EXPECT_EQ(actualInserted[k], actualInsertedAlone[k]);
    }
}

// A value bound for a column's check (bindStored) is said to be kept as it is exactly when the check
// keeps the value the statement then holds: for every value above and every column type.
TEST_F(StoreTable, AValueBoundForItsColumnIsKeptAsItIsExactlyWhenTheBoundValueIs) {
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_.handle(), "SELECT ?", -1, &select, nullptr), SQLITE_OK);
    int kept = 0;
    for (int k = 1; k <= int(std::size(kValues)); ++k) {
        const vb::Variant v = value(k);
        for (const Column& c : kColumns) {
            SCOPED_TRACE(std::string(kValues[k - 1]) + " into " + c.type);
            const jet::JetType type = jet::JetType::fromDeclared(QString::fromUtf8(c.type), false);
            const bool said = jet::bindStored(select, 1, type, v);
            ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
            EXPECT_EQ(said, jet::storeKeepsAsItIs(type, sqlite3_column_value(select, 0)));
            kept += said ? 1 : 0;
            sqlite3_reset(select);
        }
    }
    sqlite3_finalize(select);
    EXPECT_GT(kept, 100) << "most values are kept as they are by some columns";
}

// One statement writing many rows into columns of different types checks each column by its own
// type on every row, as the single writes above do.
TEST_F(StoreTable, ManyRowsIntoManyColumnsAreEachCheckedByTheirColumn) {
    const QList<int> keys = {2, 3, 4, 5, 6, 8, 11, 12, 13};  // values every column below takes
    const QStringList names = {u"X"_qs, u"M"_qs, u"L"_qs, u"F"_qs, u"R"_qs, u"C"_qs, u"D"_qs, u"Y"_qs};
    QStringList keyTexts;
    for (int k : keys) keyTexts << QString::number(k);
    const QString values = QStringList(names.size(), u"V"_qs).join(u", "_qs);
    for (bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        db_.execute(u"DELETE FROM T"_qs);
        jet::Transaction transaction(db_);
        if (!inTransaction) transaction.commit();
        EXPECT_EQ(db_.execute(u"INSERT INTO T (K, "_qs + names.join(u", "_qs) + u") SELECT K, "_qs + values +
                              u" FROM V WHERE K IN ("_qs + keyTexts.join(u", "_qs) + u')'),
                  keys.size());
        if (inTransaction) transaction.commit();
        for (int k : keys) {
            const QStringList expected = QString::fromUtf8(kExpected[k - 1]).split(u" | "_qs);
            for (const QString& name : names) {
                const auto column =
                    std::find_if(std::begin(kColumns), std::end(kColumns),
                                 [&](const Column& c) { return name == QString::fromUtf8(c.name); });
                EXPECT_EQ(stored(name, k), expected[column - std::begin(kColumns)])
                    << name.toStdString() << " " << k;
            }
        }
    }
}

// A value binds as the one a statement holds bound (and need not be bound again) only when it is the
// same subtype and the same value, a floating-point number to the bit; whatever it says, two values
// it takes for the same bind the same.
TEST(BoundValues, AValueBindsAsTheBoundOneOnlyWhenItIsTheSameSubtypeAndBits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        vb::Variant value, bound;
        bool same;
    };
    const std::vector<Case> cases{
        {7, 7, true},
        {7, 8, false},
        {int16_t(7), 7, false},
        {uint8_t(1), uint8_t(1), true},
        {true, true, true},
        {true, false, false},
        {vb::Variant::null(), vb::Variant::null(), true},
        {vb::Variant::null(), vb::Variant(), false},
        {vb::Variant(), vb::Variant(), true},
        {vb::Currency::fromRaw(15000), vb::Currency::fromRaw(15000), true},
        {vb::Currency::fromRaw(15000), vb::Currency(2), false},
        {2.5, 2.5, true},
        {0.0, -0.0, false},
        {nan, nan, false},
        {1.25F, 1.25F, true},
        {0.0F, -0.0F, false},
        {1.25F, 1.25, false},
        {u"a"_qs, u"a"_qs, true},
        {u"a"_qs, u"b"_qs, false},
        {vb::Variant::date(45383.5), vb::Variant::date(45383.5), true},
        {vb::Variant::date(45383.5), vb::Variant::date(45383), false},
        {vb::Variant::date(45383), 45383.0, false},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ?", -1, &select, nullptr), SQLITE_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(jettest::show(c.value).toStdString() + " / " + jettest::show(c.bound).toStdString());
        EXPECT_EQ(jet::bindsAsBound(c.value, c.bound), c.same);
        if (!c.same) continue;
        jet::bindVariant(select, 1, c.value);
        ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
        EXPECT_TRUE(jet::holdsBound(sqlite3_column_value(select, 0), c.bound));
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

}  // namespace
