// A function registered for one query: each row's arguments reach it as SQLite holds them, and
// outside the object's life the function is no longer served.
#include <string>
#include <vector>

#include "runtime/jet/ScopedFunction.h"
#include "tests/runtime/jet/JetTestSupport.h"

namespace {

using jettest::errorOf;

class ScopedFunctionTest : public jettest::TempFile {
protected:
    void SetUp() override {
        db = createDb();
        db.executeNative(QStringLiteral("CREATE TABLE t (a, b);"));
        db.executeNative(
            QStringLiteral("INSERT INTO t VALUES (1, 'x'), (2.5, NULL), (NULL, '日付'), ('12', X'00');"));
    }
    // Reads every row of t through the function, each row's values as "kind:text".
    std::vector<std::string> readRows() {
        std::vector<std::string> seen;
        const jet::ScopedFunction each =
            jet::ScopedFunction::aggregate(db, "each_row", 2, [&](const jet::SqlValues& v) {
                for (int i = 0; i < v.count(); ++i) seen.push_back(describe(v, i));
            });
        jet::Query q = db.queryNative(QStringLiteral("SELECT each_row(a, b) FROM t;"));
        EXPECT_TRUE(q.next());
        EXPECT_TRUE(q.value(0).isNull());
        return seen;
    }
    static std::string describe(const jet::SqlValues& v, int i) {
        switch (v.kind(i)) {
            case jet::SqlValues::Kind::Null:
                return "null";
            case jet::SqlValues::Kind::Integer:
                return "int:" + std::to_string(v.integer(i));
            case jet::SqlValues::Kind::Real:
                return "real:" + std::to_string(v.real(i));
            case jet::SqlValues::Kind::Text:
                return "text:" + std::string(v.text(i));
            case jet::SqlValues::Kind::Blob:
                return "blob";
        }
        return {};
    }

    jet::Database db;
};

TEST_F(ScopedFunctionTest, EachRowReachesTheFunctionByItsStorageClass) {
    const std::vector<std::string> expected = {"int:1", "text:x",    "real:2.500000", "null",
                                               "null",  "text:日付", "text:12",       "blob"};
    EXPECT_EQ(readRows(), expected);
    // Registered once, served again by the next object of the name.
    EXPECT_EQ(readRows(), expected);
}

TEST_F(ScopedFunctionTest, OutsideItsQueryTheFunctionFailsTheStatement) {
    readRows();
    EXPECT_NE(errorOf([&] {
                  jet::Query q = db.queryNative(QStringLiteral("SELECT each_row(a, b) FROM t;"));
                  q.next();
              }),
              0);
}

TEST_F(ScopedFunctionTest, ANameIsHeldByOneObjectAtATime) {
    const auto none = [](const jet::SqlValues&) {};
    const jet::ScopedFunction first = jet::ScopedFunction::aggregate(db, "each_row", 2, none);
    EXPECT_EQ(errorOf([&] { const auto second = jet::ScopedFunction::aggregate(db, "each_row", 2, none); }),
              vb::err::kInvalidCall);
    // Nor is a name of one kind taken for the other.
    const auto zero = [](const jet::SqlValues&, jet::SqlResult& r) { r.setInteger(0); };
    EXPECT_EQ(errorOf([&] { const auto scalar = jet::ScopedFunction::scalar(db, "each_row", 2, zero); }),
              vb::err::kInvalidCall);
}

TEST_F(ScopedFunctionTest, AnErrorOfTheFunctionFailsTheStatementWithItsText) {
    const jet::ScopedFunction failing =
        jet::ScopedFunction::aggregate(db, "each_row", 2, [](const jet::SqlValues& v) {
            if (v.isNull(0)) throw vb::Error(vb::err::kInvalidNull);
        });
    try {
        jet::Query q = db.queryNative(QStringLiteral("SELECT each_row(a, b) FROM t;"));
        q.next();
        ADD_FAILURE() << "the statement ran";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(vb::Error(vb::err::kInvalidNull).description()))
            << e.description().toStdString();
    }
}

// A scalar function gives each call the value the program sets; the rows of a query are read by
// their storage class as a call's arguments are.
TEST_F(ScopedFunctionTest, AScalarFunctionGivesTheValueTheProgramSets) {
    const jet::ScopedFunction twice =
        jet::ScopedFunction::scalar(db, "twice", 1, [](const jet::SqlValues& v, jet::SqlResult& r) {
            switch (v.kind(0)) {
                case jet::SqlValues::Kind::Integer:
                    return r.setInteger(2 * v.integer(0));
                case jet::SqlValues::Kind::Real:
                    return r.setReal(2 * v.real(0));
                default:
                    return r.setNull();
            }
        });
    jet::Query q =
        db.queryNative(QStringLiteral("SELECT twice(a), typeof(twice(a)), b FROM t ORDER BY rowid;"));
    std::vector<std::string> seen;
    while (q.next()) {
        const jet::SqlValues row = q.row();
        seen.push_back(describe(row, 0) + " " + std::string(row.text(1)) + " " + describe(row, 2));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"int:2 integer text:x", "real:5.000000 real null",
                                              "null null text:日付", "null null blob"}));
}

}  // namespace
