/*
 * Checks CBMain against a company database: which operators it lists, how it verifies a login,
 * which main accounts it hides and when it lets a department be deleted. Each test writes rows,
 * points a CBMain at the file with sfSetDBPath and calls the method under test. The operator tests
 * call sf入力者名表示 first, since that loads what operators(), verify and operatorById answer from. The
 * returned text is empty on success.
 */
#include "CompanyFixture.h"
#include "ShellFixture.h"
#include "client/shell/CBMain.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"

class Operators : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        company = std::make_unique<TestCompany>(folder);
    }
    // Loads through a new CBMain at each call, so the result reflects the rows now in the file, in
    // the order CBMain keeps them.
    std::vector<QString> names() {
        CBMain main;
        main.sfSetDBPath(0, company->path);
        EXPECT_EQ(main.sf入力者名表示(), QString());
        std::vector<QString> out;
        for (const auto& op : main.operators()) out.push_back(op.氏名);
        return out;
    }
    std::unique_ptr<TestCompany> company;
};

TEST_F(Operators, OnlyOperatorsWithARightAndNotDeletedAreListedInTheirOrder) {
    // The last argument decides the order: 管理者 with 1 comes before 山田 with 3, although it was
    // added later. 削除済 has all three rights but is left out for the 1 in its seventh argument,
    // where the others have 2. 権限なし is left out because its three rights are 0.
    company->addOperator(1, QStringLiteral("山田"), QString(), 1, 0, 0, 2, 3);
    company->addOperator(2, QStringLiteral("削除済"), QString(), 1, 1, 1, 1, 1);
    company->addOperator(3, QStringLiteral("権限なし"), QString(), 0, 0, 0, 2, 2);
    company->addOperator(4, QStringLiteral("管理者"), QStringLiteral("pw"), 0, 0, 1, 2, 1);
    EXPECT_EQ(names(), (std::vector<QString>{QStringLiteral("管理者"), QStringLiteral("山田")}));
}

TEST_F(Operators, TheBusinessClassVerifiesByHashAndAnswersTheId) {
    company->addOperator(1, QStringLiteral("Sato"), QStringLiteral("Secret"), 1, 1, 1);
    company->addOperator(2, QStringLiteral("鈴木"), QString(), 1, 0, 0);
    company->addOperator(3, QStringLiteral("鈴木"), QStringLiteral("b"), 1, 0, 1);
    CBMain main;
    main.sfSetDBPath(0, company->path);
    ASSERT_EQ(main.sf入力者名表示(), QString());
    struct Case {
        const char* name;
        QString user, typed;
        // No value means that the login is refused.
        std::optional<int32_t> id;
    };
    // Names match in either letter case, passwords only exactly. Where two operators share a name,
    // the typed password picks one: 鈴木 with nothing typed gives ID 2, and with "b" gives ID 3.
    const Case cases[] = {
        {"right password", QStringLiteral("Sato"), QStringLiteral("Secret"), 1},
        {"name in other letter case", QStringLiteral("sato"), QStringLiteral("Secret"), 1},
        {"password in other case", QStringLiteral("Sato"), QStringLiteral("secret"), std::nullopt},
        {"empty password for a set one", QStringLiteral("Sato"), QString(), std::nullopt},
        {"unknown name", QStringLiteral("誰"), QString(), std::nullopt},
        {"shared name without password", QStringLiteral("鈴木"), QString(), 2},
        {"shared name with the other's password", QStringLiteral("鈴木"), QStringLiteral("b"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(main.verify(c.user, c.typed), c.id);
    }
    EXPECT_FALSE(main.hasNoPassword(QStringLiteral("Sato")));
    EXPECT_FALSE(
        main.hasNoPassword(QStringLiteral("鈴木")));  // two operators: the name alone decides nothing
    EXPECT_EQ(main.operatorById(3)->権限管理, 1);
}

TEST_F(Operators, APasswordKeptInClearLogsNoOneIn) {
    // Written by SQL, so that the password column holds the typed text itself and not a hash.
    // Typing exactly that text must still not match.
    company->execute(QStringLiteral(
        "INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限入力) VALUES (1, 1, 'a', 'plain', 1);"));
    CBMain main;
    main.sfSetDBPath(0, company->path);
    ASSERT_EQ(main.sf入力者名表示(), QString());
    EXPECT_EQ(main.verify(QStringLiteral("a"), QStringLiteral("plain")), std::nullopt);
}

TEST_F(Operators, MainAccountsAreHiddenExactlyWhenAHiddenSystemAccountRefersToThem) {
    // Starts from the reverse of the wanted state, with every main account hidden, so the call has
    // to show the accounts that no hidden system account refers to. Only 当期未処分利益 is hidden among
    // the system accounts.
    company->execute(QStringLiteral("UPDATE T_主科目 SET 非表示科目 = True;"));
    company->execute(QStringLiteral("UPDATE T_システム科目 SET 非表示科目 = False;"));
    company->execute(
        QStringLiteral("UPDATE T_システム科目 SET 非表示科目 = True WHERE 勘定科目 = '当期未処分利益';"));
    CBMain main;
    main.sfSetDBPath(0, company->path);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass finds nothing to change
        SCOPED_TRACE(pass);
        ASSERT_EQ(main.sf非表示科目の設定(), QString());
        // Opened anew in each pass, after the call has finished, so the counts come from what it
        // stored.
        auto db = jet::Database::open(company->path);
        const auto count = [&](const QString& sql) {
            auto q = db.query(sql);
            // A query without a row gives -1, which cannot be mistaken for a count of 0.
            return q.next() ? vb::CLng(q.value(0)) : -1;
        };
        const int32_t hidden =
            count(QStringLiteral("SELECT Count(*) FROM T_主科目 WHERE 非表示科目 = True AND 主科目ID IN "
                                 "(SELECT 主科目ID FROM T_システム科目 "
                                 "WHERE 勘定科目 = '当期未処分利益');"));
        // Without this check, a call that showed every account would pass, because both counts
        // would be 0.
        EXPECT_GT(hidden, 0);
        // The accounts counted above are a part of all hidden ones, so equal counts mean that no
        // other account is hidden.
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_主科目 WHERE 非表示科目 = True;")), hidden);
    }
}

// Looked up by ID: a department renumbered since the editor opened is still found.
TEST_F(Operators, ADepartmentInUseMayNotBeDeleted) {
    CBMain main;
    main.sfSetDBPath(0, company->path);
    company->execute(QStringLiteral("DELETE FROM T_部門;"));
    bool allowed = true;
    // An empty department table is reported differently from an ID that is not in it, which gives
    // "No ID" below.
    EXPECT_EQ(main.sf部門Deleteの許可(11, allowed), QStringLiteral("No Records"));
    // Makes IDs 11 to 16 with 順番 1 to 6, so an ID never equals a number and mixing up the two
    // would show.
    for (int id = 11; id <= 16; ++id)
        company->execute(
            QStringLiteral("INSERT INTO T_部門 (ID, 順番, 名, グループ) VALUES (%1, %2, '部門', 0);")
                .arg(id)
                .arg(id - 10));
    // From here each row ties one department to one kind of use: 12 to a slip line, 13 to a
    // template line, 14 to a group item, 15 to an opening balance of 500 and 16 to a balance of 0.
    // Department 11 stays unused.
    company->execute(QStringLiteral("INSERT INTO T_仕訳伝票明細 (ID, 貸方部門ID) VALUES (1, 12);"));
    company->execute(QStringLiteral("INSERT INTO T_自動仕訳伝票明細 (ID, 借方部門ID) VALUES (1, 13);"));
    company->execute(
        QStringLiteral("INSERT INTO T_グループ (ID, 順番, 名, グループ, 親の順番, PulasID) VALUES (1, 1, "
                       "'部門', 0, 0, 14);"));
    company->execute(
        QStringLiteral("INSERT INTO T_副科目残高 (部門ID, 主科目ID, 副科目ID, 期首残高, Enabled) VALUES (15, "
                       "1, 1, 500, 1);"));
    company->execute(QStringLiteral(
        "INSERT INTO T_主科目残高 (部門ID, 主科目ID, 期首残高, Enabled) VALUES (16, 1, 0, 1);"));
    EXPECT_EQ(main.sf部門Deleteの許可(99, allowed), QStringLiteral("No ID"));
    EXPECT_EQ(main.sf部門Deleteの許可(vb::Variant(), allowed), QStringLiteral("No ID"));
    struct Case {
        const char* name;
        int id;
        bool allowed;
        std::vector<QString> messages;
    };
    const Case cases[] = {
        {"unused", 11, true, {}},
        {"used by a journal line as its credit department",
         12,
         false,
         {QStringLiteral("この部門は仕訳伝票で使用されています")}},
        {"used by a template line", 13, false, {QStringLiteral("この部門は自動仕訳伝票で使用されています")}},
        {"a group item stands for it", 14, false, {QStringLiteral("この部門はグループで使用されています")}},
        {"an opening balance", 15, false, {QStringLiteral("この部門には期首残高が登録されています")}},
        {"balance rows of 0 only", 16, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        // Starts from the opposite of the expected answer, so the check passes only if the method
        // sets the flag itself. For 12 it starts as true and has to become false.
        allowed = !c.allowed;
        // A refusal is not an error: the returned text stays empty, and the reason reaches the
        // user as a message.
        EXPECT_EQ(main.sf部門Deleteの許可(c.id, allowed), QString());
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(services.prompts(), c.messages);
    }
}
