/*
 * Checks that transactions and connections guarded by a scope are ended when that scope is left,
 * by its normal end or by an exception. The transaction tests change one name in T_取引先 inside the
 * scope and read it back afterwards, so a rollback shows as the old name.
 */
#include "SqlFixture.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/ScopedConnection.h"
#include "runtime/ado/Transaction.h"

using namespace ado;

namespace {

using ScopedResourcesTest = SqlFixture;

const QString kRename = u"UPDATE T_取引先 SET 名前 = '改名' WHERE コード = 'A01'"_s;
const QString kName = u"SELECT 名前 FROM T_取引先 WHERE コード = 'A01'"_s;

TEST_F(ScopedResourcesTest, TransactionRollsBackUnlessCommitted) {
    struct Case {
        const char* name;
        bool commit;
        const char16_t* expected;
    };
    for (const Case& c : {Case{"left uncommitted", false, u"青葉商事"}, Case{"committed", true, u"改名"}}) {
        {
            // Lives in a block of its own so that its destructor has run before the checks below.
            Transaction transaction(*cn_);
            cn_->execute(kRename);
            if (c.commit) transaction.commit();
        }
        EXPECT_FALSE(cn_->inTransaction()) << c.name;
        EXPECT_EQ(vb::CStr(scalar(kName)), QString::fromUtf16(c.expected)) << c.name;
    }
}

TEST_F(ScopedResourcesTest, TransactionRollsBackWhenAFailureLeavesTheScope) {
    // The second statement names a column that does not exist, so commit is skipped, and unwinding
    // destroys the transaction and takes back the first update as well.
    EXPECT_THROW(
        {
            Transaction transaction(*cn_);
            cn_->execute(kRename);
            cn_->execute(u"UPDATE T_取引先 SET 無い列 = 1"_s);
            transaction.commit();
        },
        vb::Error);
    EXPECT_FALSE(cn_->inTransaction());
    EXPECT_EQ(vb::CStr(scalar(kName)), u"青葉商事"_s);
}

TEST_F(ScopedResourcesTest, TransactionOnAConnectionClosedMeanwhileEndsQuietly) {
    {
        Transaction transaction(*cn_);
        cn_->execute(kRename);
        // The destructor then meets a closed connection; an exception leaving it would end the
        // program.
        cn_->close();
    }
    EXPECT_EQ(vb::CStr(scalar(kName)), u"青葉商事"_s);
}

TEST_F(ScopedResourcesTest, ScopedConnectionClosesOnEveryPath) {
    // The test keeps its own pointer so that it can ask for the state once the guard is gone.
    auto connection = std::make_shared<Connection>();
    connection->setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + path_);
    EXPECT_THROW(
        {
            ScopedConnection scoped(connection);
            EXPECT_TRUE(scoped.open());
            scoped->execute(u"SELECT 無い列 FROM T_取引先"_s);
        },
        vb::Error);
    EXPECT_FALSE(connection->isOpen());
}

TEST_F(ScopedResourcesTest, AFileThatDoesNotOpenLeavesTheConnectionClosedWithItsError) {
    auto connection = std::make_shared<Connection>();
    connection->setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s +
                                    dir_.filePath(u"missing.mdb"_s));
    ScopedConnection scoped(connection);
    // A failed open is reported by false and an entry in errors(), not by an exception.
    EXPECT_FALSE(scoped.open());
    EXPECT_FALSE(scoped->isOpen());
    ASSERT_EQ(scoped->errors().size(), 1u);
    EXPECT_EQ(scoped->errors()[0].number, -2147467259);
}

TEST_F(ScopedResourcesTest, CloseQuietlyTakesOpenClosedAndMissingObjects) {
    auto rs = open(u"SELECT * FROM T_取引先"_s);
    // Recordset and connection are each passed open, already closed and as a null pointer.
    closeQuietly(rs);
    EXPECT_FALSE(rs->isOpen());
    closeQuietly(rs);
    closeQuietly(std::shared_ptr<Recordset>());
    closeQuietly(cn_);
    EXPECT_FALSE(cn_->isOpen());
    closeQuietly(cn_);
    closeQuietly(std::shared_ptr<Connection>());
}

}  // namespace
