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

}  // namespace
