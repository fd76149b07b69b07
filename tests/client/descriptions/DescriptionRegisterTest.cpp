/*
 * Checks the register of descriptions and their assignments to accounts against a real company
 * database in a temporary folder. Each test starts from descriptions 5 and 7, with 5 assigned to
 * main account 1, calls the register and then counts rows through the fixture's own database
 * handle. A double plays the screen: it supplies the field values on a save and remembers the
 * recordset numbers it was given. The register's calls answer with an empty string on success and
 * with a message on failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>

#include "Proxy/IProxy.h"
#include "client/context/ProgramGlobals.h"
#include "client/descriptions/CB摘要登録.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"

namespace {

class HostDouble : public I摘要登録Host {
public:
    void setRst全摘要No(int16_t n) override { 全摘要No = n; }
    void setRst全摘要登録No(int16_t n) override { 全摘要登録No = n; }
    // A save asks the host for the entered values, so the double copies its controls map into the
    // proxy's header row and commits it with update(). The empty string reports no error.
    QString sfSetDataToFieldFromControl(IProxy& proxy, const QString&) override {
        const auto head = proxy.rstHeader();
        for (const auto& [field, value] : controls) head->setValue(field, value);
        head->update();
        return QString();
    }
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>&, const QString&) override {
        return ++shown, QString();
    }
    std::map<QString, vb::Variant> controls;
    // Both stay at -1 until the register reports a number.
    int16_t 全摘要No = -1, 全摘要登録No = -1;
    int shown = 0;
};

class DescriptionRegister : public ::testing::Test {
protected:
    void SetUp() override {
        path = QDir(dir.path()).filePath(u"company.mdb"_qs);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path);
        db = jet::Database::open(path);
        db.execute(u"DELETE FROM T_摘要登録"_qs);
        db.execute(u"DELETE FROM T_摘要"_qs);
        db.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (5, '売上')"_qs);
        db.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (7, '仕入')"_qs);
        db.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (1, 0, 5, 1)"_qs);
        // This is program-wide state that another test may have set, so it is cleared before the
        // register gets the path.
        gDBPassword.clear();
        // The host must be known before sfSetRstList(): the first test expects it to hold the
        // number of set 3 straight after SetUp.
        reg.setHost(&host);
        ASSERT_EQ(reg.sfSetDBPath(0, path), QString());
        ASSERT_EQ(reg.sfSetRstList(), QString());
    }
    // A query without a row gives -1, which cannot be mistaken for a count of 0.
    int32_t count(const QString& sql) {
        jet::Query q = db.query(sql);
        return q.next() ? vb::CLng(q.value(0)) : -1;
    }

    QTemporaryDir dir;
    QString path;
    jet::Database db;
    HostDouble host;
    CB摘要登録 reg;
};

TEST_F(DescriptionRegister, DeletingTheLastAssignmentGivesTheScreenTheNewSet) {
    EXPECT_EQ(host.全摘要登録No, reg.rstNo(3));
    const int16_t before = reg.rstNo(3);
    // The row was stored with sub-account 0; a null sub-account has to reach it too.
    ASSERT_EQ(reg.sfDatasetDelete摘要登録(1, vb::Variant::null(), 5), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要登録"_qs), 0);
    // The reloaded set gets a new number, and a host still holding the old one would not be
    // showing the emptied set.
    EXPECT_NE(reg.rstNo(3), before);
    EXPECT_EQ(host.全摘要登録No, reg.rstNo(3));
    EXPECT_EQ(reg.ProxyAll->rstSub(reg.rstNo(3))->recordCount(), 0);
}

TEST_F(DescriptionRegister, ADescriptionDeleteIsAllOrNothing) {
    // The trigger makes the delete of the assignment fail, so description 5 may only survive if
    // both deletes stand or fall together.
    db.executeNative(
        u"CREATE TRIGGER refuse BEFORE DELETE ON T_摘要登録 BEGIN SELECT RAISE(ABORT, 'x'); END"_qs);
    EXPECT_NE(reg.sfDatasetDelete(5), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 5"_qs), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要登録 WHERE 摘要番号 = 5"_qs), 1);
    db.executeNative(u"DROP TRIGGER refuse"_qs);
    EXPECT_EQ(reg.sfDatasetDelete(5), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 5"_qs), 0);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要登録 WHERE 摘要番号 = 5"_qs), 0);
}

TEST_F(DescriptionRegister, RegisteringAgainChangesOnlyTheType) {
    // The arguments run main account, sub-account, type, number: this turns the type of
    // description 5 from 1 into 3.
    ASSERT_EQ(reg.sfDatasetSave摘要登録(1, 0, 3, 5), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要登録"_qs), 1);
    EXPECT_EQ(count(u"SELECT Type FROM T_摘要登録 WHERE 摘要番号 = 5"_qs), 3);
    ASSERT_EQ(reg.sfDatasetSave摘要登録(1, 0, 2, 7), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要登録"_qs), 2);
    EXPECT_EQ(reg.sfDatasetSave摘要登録(1, 0, 0, 7), u"借方、貸方、共通のいずれかを選んでください"_qs);
}

TEST_F(DescriptionRegister, TheNextNumberAndTheNumberRange) {
    // The highest number is 7, so 8 comes next; an emptied table starts again at 1.
    EXPECT_EQ(reg.df次の摘要番号(), 8);
    db.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (9999, '末')"_qs);
    EXPECT_EQ(reg.df次の摘要番号(), 0);  // nothing above 9999 is offered
    db.execute(u"DELETE FROM T_摘要"_qs);
    EXPECT_EQ(reg.df次の摘要番号(), 1);
}

TEST_F(DescriptionRegister, SaveDecidesNewOrEditFromTheFile) {
    // Loading 7 first gives the register a reason to take the later save for an edit.
    ASSERT_EQ(reg.sf摘要表示(7), QString());
    // Deleted elsewhere, then saved again under its number: inserted, not an update of no row.
    db.execute(u"DELETE FROM T_摘要 WHERE 摘要番号 = 7"_qs);
    host.controls = {{u"摘要番号"_qs, 7}, {u"摘要文"_qs, u"仕入高"_qs}};
    ASSERT_EQ(reg.sfDatasetSaveOne摘要(), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 7 AND 摘要文 = '仕入高'"_qs), 1);
    host.controls = {{u"摘要番号"_qs, 7}, {u"摘要文"_qs, u"仕入値引"_qs}};
    ASSERT_EQ(reg.sfDatasetSaveOne摘要(), QString());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要 WHERE 摘要番号 = 7"_qs), 1);
    // Null and the first value beyond each end of the range are refused, which leaves just 5 and 7
    // in the table.
    for (const vb::Variant& bad : {vb::Variant::null(), vb::Variant(0), vb::Variant(10000)}) {
        host.controls = {{u"摘要番号"_qs, bad}, {u"摘要文"_qs, u"x"_qs}};
        EXPECT_EQ(reg.sfDatasetSaveOne摘要(), u"摘要番号は 1 から 9999 までの数字で入力してください"_qs);
    }
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_摘要"_qs), 2);
}

}  // namespace
