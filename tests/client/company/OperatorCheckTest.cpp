/*
 * Checks opencompany::checkOperator against a company file whose operator table is filled by SQL.
 * A table of name, password and wanted right runs first, over four rows that differ in password,
 * right and deleted mark. The two calls after it need other conditions: a source number other than
 * 0, and then a table from which the live rows have been removed, so the deleting step has to stay
 * last.
 */
#include <gtest/gtest.h>

#include "client/company/M会社を開く.h"
#include "common/PasswordHash.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/ScriptedMessages.h"

namespace {

using opencompany::Check;

TEST(OperatorCheck, NamesMatchExactlyPasswordsByTheirHashAndRemovedOperatorsNever) {
    CurrentCompanyFile file;
    const QString hash = password::hash(QStringLiteral("pw"));
    file.execute(QStringLiteral("INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限管理, 削除) VALUES "
                                "(1, 1, 'Yamada', '%1', 0, 2)")
                     .arg(hash));
    file.execute(
        QStringLiteral("INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限管理, 削除) VALUES "
                       "(2, 2, '鈴木', NULL, 1, 2)"));
    file.execute(
        QStringLiteral("INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限管理, 削除) VALUES "
                       "(3, 3, '佐藤', '', 1, 1)"));
    // The name is Null and the password empty, so the last case could pass if a Null name were
    // read as empty text.
    file.execute(QStringLiteral(
        "INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限管理) VALUES (4, 4, NULL, '', 1)"));
    const struct {
        const char* name;
        const char* password;
        bool administrator;
        Check expected;
    } cases[] = {
        {"Yamada", "pw", false, Check::Passed},
        {"yamada", "pw", false, Check::NotAuthorised},  // the name as registered, case included
        {"Yamada", "PW", false, Check::NotAuthorised},
        {"Yamada", "pw", true, Check::NotAuthorised},  // no administration right
        {"鈴木", "", true, Check::Passed},             // no stored password reads as none
        {"鈴木", "x", false, Check::NotAuthorised},
        {"佐藤", "", false, Check::NotAuthorised},  // marked deleted
        {"", "", false, Check::NotAuthorised},      // a row without a name never matches
    };
    for (const auto& c : cases) {
        EXPECT_EQ(opencompany::checkOperator(0, file.path(), QString::fromUtf8(c.name),
                                             QString::fromUtf8(c.password), c.administrator),
                  c.expected)
            << c.name << "/" << c.password;
    }
    // The same file, name and password pass with source 0, so only the first argument decides
    // here.
    EXPECT_EQ(opencompany::checkOperator(1, file.path(), QStringLiteral("Yamada"), QStringLiteral("pw")),
              Check::CannotConnect)
        << "a server source cannot be read";
    // A Null 削除 satisfies no comparison, hence its own clause. Only 佐藤, marked 1, is left, and
    // that gives NoOperators, not NotAuthorised.
    file.execute(QStringLiteral("DELETE FROM T_社員 WHERE 削除 <> 1 OR 削除 Is Null"));
    EXPECT_EQ(opencompany::checkOperator(0, file.path(), QStringLiteral("佐藤"), QString()),
              Check::NoOperators);
}

}  // namespace
