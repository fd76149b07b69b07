/*
 * Exercises a connection against the database that the fixture prepares: opening and closing,
 * running statements, listing errors, transactions and the column schema. The tests reach the file
 * through the fixture's connection and open further connections only where the opening itself is
 * tested. Expected counts rest on the fixture's three rows in T_取引先 and on its tables, so a change
 * to that data changes the numbers here.
 */
#include <QFile>

#include "SqlFixture.h"
#include "runtime/ado/Errors.h"
#include "runtime/ado/Recordset.h"

using namespace ado;

using ConnectionTest = SqlFixture;

TEST_F(ConnectionTest, OpensAnExistingFileWithItsPassword) {
    EXPECT_EQ(cn_->state(), adStateOpen);
    EXPECT_EQ(cn_->dataSource(), path_);
    EXPECT_EQ(vb::CStr(cn_->property(u"jet oledb:database password"_s)), u"secret"_s);
    cn_->close();
    EXPECT_EQ(cn_->state(), adStateClosed);

    // Here MSDataShape is the provider and Jet only the data provider behind it, so the file must
    // be found from the same Data Source key.
    Connection shaped;
    shaped.setProvider(u"MSDataShape"_s);
    shaped.open(u"Provider=MSDataShape.1;Data Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + path_ +
                u";Jet OLEDB:Database Password=pw"_s);
    EXPECT_TRUE(shaped.isOpen());
}

// A failed open must raise, leave the connection closed and list exactly one error with the raised
// number. A new connection for each file keeps the lists apart.
TEST_F(ConnectionTest, MissingFilesAndOtherFilesDoNotOpen) {
    QFile text(dir_.filePath(u"text.mdb"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text, no database");
    text.close();
    for (const QString& file : {dir_.filePath(u"missing.mdb"_s), dir_.filePath(u"text.mdb"_s)}) {
        auto cn = std::make_shared<Connection>();
        cn->setConnectionString(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + file);
        EXPECT_EQ(VB_ERROR_OF(cn->open()), err::kProviderFailure) << file.toStdString();
        EXPECT_EQ(cn->state(), adStateClosed);
        ASSERT_EQ(cn->errors().size(), 1u);
        EXPECT_EQ(cn->errors()[0].number, err::kProviderFailure);
    }
    // Opening must not create the file it failed to find.
    EXPECT_FALSE(QFile::exists(dir_.filePath(u"missing.mdb"_s)));

    Connection other;
    EXPECT_EQ(VB_ERROR_OF(other.open(u"Provider=SQLOLEDB;Data Source=server"_s)), 3706);
    EXPECT_EQ(VB_ERROR_OF(other.setProperty(u"Mode"_s, 3)), err::kItemNotFound);
}

TEST_F(ConnectionTest, ExecuteReportsRecordsAffected) {
    vb::Variant affected;
    // Two of the three rows have a 残高 below 100. A statement without rows still returns a
    // recordset object, but a closed one.
    auto rs = cn_->execute(u"UPDATE T_取引先 SET 残高 = 残高 + 1 WHERE 残高 < 100"_s, &affected);
    EXPECT_EQ(vb::CLng(affected), 2);
    EXPECT_EQ(rs->state(), adStateClosed);

    // The result can only be read forwards, so its count is unknown and given as -1, and a step
    // back raises. Descending order puts C03 first.
    auto rows = cn_->execute(u"SELECT コード FROM T_取引先 ORDER BY コード DESC"_s, &affected);
    EXPECT_EQ(rows->recordCount(), -1) << "forward-only";
    EXPECT_EQ(vb::CStr(rows->value(0)), u"C03"_s);
    EXPECT_EQ(VB_ERROR_OF(rows->movePrevious()), err::kFetchBackward);
}

TEST_F(ConnectionTest, ProviderErrorsAreRaisedAndListed) {
    EXPECT_EQ(VB_ERROR_OF(cn_->execute(u"UPDATE T_取引先 SET WHERE"_s)), -2147217900);
    ASSERT_EQ(cn_->errors().size(), 1u);
    EXPECT_EQ(cn_->errors()[0].number, -2147217900);
    cn_->execute(u"UPDATE T_取引先 SET 残高 = 0"_s);
    EXPECT_TRUE(cn_->errors().empty()) << "cleared by the next operation";
    // The list was emptied by the successful UPDATE, so the size of 1 below counts this failure
    // alone.
    EXPECT_NE(VB_ERROR_OF(cn_->execute(u"UPDATE T_無い SET a = 1"_s)), 0);
    EXPECT_EQ(cn_->errors().size(), 1u);
}

TEST_F(ConnectionTest, OneLevelTransactions) {
    cn_->beginTrans();
    EXPECT_TRUE(cn_->inTransaction());
    cn_->execute(u"DELETE FROM T_取引先"_s);
    // The refused second begin must leave the first transaction running: the rollback that follows
    // still brings back all three rows.
    EXPECT_EQ(VB_ERROR_OF(cn_->beginTrans()), err::kTransactionExists);
    cn_->rollbackTrans();
    EXPECT_EQ(vb::CLng(scalar(u"SELECT Count(*) FROM T_取引先"_s)), 3);

    cn_->beginTrans();
    cn_->execute(u"DELETE FROM T_取引先 WHERE コード = 'A01'"_s);
    cn_->commitTrans();
    EXPECT_EQ(vb::CLng(scalar(u"SELECT Count(*) FROM T_取引先"_s)), 2);
    // The commit above ended the transaction, so neither a second commit nor a rollback has
    // anything to act on.
    EXPECT_EQ(VB_ERROR_OF(cn_->commitTrans()), err::kNoTransaction);
    EXPECT_EQ(VB_ERROR_OF(cn_->rollbackTrans()), err::kNoTransaction);
}

TEST_F(ConnectionTest, SchemaColumnsListsATablesColumnsInOrder) {
    // The restrictions go by position, with the table name third; the empty Variants leave the
    // first two open.
    auto rs = cn_->openSchema(adSchemaColumns,
                              vb::Array::of({vb::Variant(), vb::Variant(), vb::Variant(u"T_取引先"_s)}));
    QStringList names;
    for (; !rs->eof(); rs->moveNext()) names << vb::CStr(rs->value(u"COLUMN_NAME"_s));
    EXPECT_EQ(names, (QStringList{u"ID"_s, u"コード"_s, u"名前"_s, u"残高"_s, u"登録日"_s, u"有効"_s}));
    // The loop above ended at EOF, so the search has to start again from the first row.
    rs->moveFirst();
    rs->find(u"COLUMN_NAME = '残高'"_s);
    EXPECT_EQ(vb::CLng(rs->value(u"DATA_TYPE"_s)), adCurrency);
    EXPECT_EQ(vb::CStr(rs->value(u"TABLE_NAME"_s)), u"T_取引先"_s);

    auto all = cn_->openSchema(adSchemaColumns);
    // Without restrictions the columns of every table are listed: the six of T_取引先 plus three and
    // four more, 13 in all.
    EXPECT_EQ(all->recordCount(), 6 + 3 + 4);
    EXPECT_EQ(VB_ERROR_OF(cn_->openSchema(20)), err::kNotSupported);
}
