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
        const jet::ScopedFunction each(db, "each_row", 2, [&](const jet::CallValues& v) {
            for (int i = 0; i < v.count(); ++i) seen.push_back(describe(v, i));
        });
        jet::Query q = db.queryNative(QStringLiteral("SELECT each_row(a, b) FROM t;"));
        EXPECT_TRUE(q.next());
        EXPECT_TRUE(q.value(0).isNull());
        return seen;
    }
    static std::string describe(const jet::CallValues& v, int i) {
        switch (v.kind(i)) {
            case jet::CallValues::Kind::Null:
                return "null";
            case jet::CallValues::Kind::Integer:
                return "int:" + std::to_string(v.integer(i));
            case jet::CallValues::Kind::Real:
                return "real:" + std::to_string(v.real(i));
            case jet::CallValues::Kind::Text:
                return "text:" + std::string(v.text(i));
            case jet::CallValues::Kind::Blob:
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
    const jet::ScopedFunction first(db, "each_row", 2, [](const jet::CallValues&) {});
    EXPECT_EQ(errorOf([&] { jet::ScopedFunction second(db, "each_row", 2, [](const jet::CallValues&) {}); }),
              vb::err::kInvalidCall);
}

TEST_F(ScopedFunctionTest, AnErrorOfTheFunctionFailsTheStatementWithItsText) {
    const jet::ScopedFunction failing(db, "each_row", 2, [](const jet::CallValues& v) {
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

}  // namespace
