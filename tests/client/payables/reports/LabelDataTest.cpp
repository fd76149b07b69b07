// The address-label rows: one row per line from its supplier, the honorific on the last name line,
// ordered by the suppliers' numbers; a line without supplier, or whose supplier is gone, is named and
// leaves the work table as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/reports/M宛名印刷データ.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/client/context/ui/LocalDatabase.h"
#include "tests/support/MemoryRecordset.h"

namespace {

// Each test works on a new payables database with five suppliers. The code under test finds it
// through the global g取引先MDBPath, which is pointed at it here and put back in TearDown.
class LabelData : public ::testing::Test {
protected:
    void SetUp() override {
        path = QDir(dir.path()).filePath(u"payables.mdb"_qs);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        payables = jet::Database::open(path);
        saved = g取引先MDBPath;
        g取引先MDBPath = path;
        // 取引先ID, 順番, name, name 2, department 1 and 2, 敬称ID (0 for Null), postcode.
        const struct {
            // The numbers run in another order than the IDs (ID 2 has 10, ID 3 has 20, ID 1 has
            // 30), so sorting by the wrong one shows.
            int id, number;
            const char16_t *name, *name2, *dept1, *dept2;
            int title;
            const char16_t* postcode;
        } suppliers[] = {
            {1, 30, u" 甲商事 ", u"", u"経理部", u"", 1, u"1234567"},
            {2, 10, u"乙商店", u" 山田太郎", u"", u"", 2, u"5300001"},
            {3, 20, u"丙産業", u"", u"", u"", 0, u""},
            {4, 40, u"丁物産", u"佐藤", u"営業部", u"第二課", 2, u"1000001"},
            {5, 50, u"戊興業", u"", u"", u"", 3, u""},
        };
        // %1 stands twice in the statement and both places get the ID, which gives each supplier
        // an address of its own, such as 住所3. The last arg call fills %3 to %9 in one pass.
        // Supplier 3 gets Null as its second address line.
        for (const auto& s : suppliers)
            payables.execute(
                u"INSERT INTO T_名簿 (取引先ID, 順番, 取引先名, 取引先名2, 部課名1, 部課名2, 敬称ID, "
                "郵便番号, 住所1, 住所2) VALUES (%1, %2, '%3', '%4', '%5', '%6', %7, '%8', '住所%1', %9)"_qs
                    .arg(s.id)
                    .arg(s.number)
                    .arg(QString::fromUtf16(s.name), QString::fromUtf16(s.name2), QString::fromUtf16(s.dept1),
                         QString::fromUtf16(s.dept2), s.title ? QString::number(s.title) : u"Null"_qs,
                         QString::fromUtf16(s.postcode), s.id == 3 ? u"Null"_qs : u"'二丁目'"_qs));
    }
    void TearDown() override { g取引先MDBPath = saved; }

    // Payment lines naming the suppliers by 取引先ID (Null: none).
    static std::shared_ptr<ado::Recordset> lines(const std::vector<vb::Variant>& ids) {
        std::vector<std::vector<vb::Variant>> rows;
        int n = 0;
        for (const vb::Variant& id : ids) {
            // Counted up before use: the first line is 順番 1, code 101, 名1. The error texts below
            // quote these values.
            ++n;
            rows.push_back({n, 100 + n, u"名%1"_qs.arg(n), id});
        }
        return memoryRecordset({{u"順番"_qs, ado::adInteger},
                                {u"コード"_qs, ado::adInteger},
                                {u"取引先名"_qs, ado::adVarWChar},
                                {u"取引先ID"_qs, ado::adInteger}},
                               rows);
    }
    // Reads from the current row to the end and leaves the recordset there, so it gives the rows
    // once. Null is written as <Null> to tell it from an empty text.
    static QStringList labelRows(ado::Recordset& labels) {
        QStringList rows;
        for (; !labels.eof(); labels.moveNext()) {
            QStringList values;
            for (int f = 0; f < labels.fields().count(); ++f) {
                const vb::Variant v = labels.value(f);
                values << (v.isNull() ? u"<Null>"_qs : vb::CStr(v));
            }
            rows << values.join(u'|');
        }
        return rows;
    }
    // Counts in the work table itself, not in the recordset handed back, so it also shows what a
    // failed run left behind.
    int workRows() {
        auto q = gLocalConnection->database().query(u"SELECT Count(*) FROM T_宛名印刷作業テーブル"_qs);
        q.next();
        return vb::CLng(q.value(0));
    }

    LocalDatabase local;
    // Members are destroyed in reverse order, so the database object goes before the folder that
    // holds its file.
    QTemporaryDir dir;
    QString path, saved;
    jet::Database payables;
};

TEST_F(LabelData, OneRowPerLineWithTheHonorificOnTheLastNameLineBySuppliersNumber) {
    std::shared_ptr<ado::Recordset> labels;
    ASSERT_EQ(sfRst宛名印刷データ設定(*lines({1, 2, 3, 4, 5, 2}), labels), QString());
    // Title 1 gives 御中, 2 gives 様, and both Null and 3 give 行. Supplier 1 has a department, so 御中
    // goes there and the name stays bare; supplier 3 has only a name, which takes 行 itself.
    // Supplier 2 is on two lines and gets two labels. Blanks around names are dropped, and a Null
    // address comes out as empty text.
    EXPECT_EQ(labelRows(*labels), (QStringList{
                                      u"10|5300001|住所2|二丁目|乙商店|山田太郎 様|"_qs,
                                      u"10|5300001|住所2|二丁目|乙商店|山田太郎 様|"_qs,
                                      u"20||住所3||丙産業 行||"_qs,
                                      u"30|1234567|住所1|二丁目|甲商事||経理部 御中"_qs,
                                      u"40|1000001|住所4|二丁目|丁物産|佐藤|営業部 第二課 様"_qs,
                                      u"50||住所5|二丁目|戊興業 行||"_qs,
                                  }));
    // A second print replaces the rows.
    ASSERT_EQ(sfRst宛名印刷データ設定(*lines({3}), labels), QString());
    EXPECT_EQ(workRows(), 1);
}

TEST_F(LabelData, ALineWithoutOrWithAGoneSupplierIsNamedAndNothingChanges) {
    std::shared_ptr<ado::Recordset> labels;
    // A good run first, so that the table holds two rows which the failing runs must leave alone.
    ASSERT_EQ(sfRst宛名印刷データ設定(*lines({1, 2}), labels), QString());
    payables.execute(u"DELETE FROM T_名簿 WHERE 取引先ID = 4"_qs);
    const struct {
        std::vector<vb::Variant> ids;
        const char16_t* expected;
    } cases[] = {
        {{1, 4},
         u"sfRst宛名印刷データ設定\t3021\t明細 2 (コード 102 名2) の取引先は取引先に登録されていません\n"},
        {{vb::Variant::null(), 1},
         u"sfRst宛名印刷データ設定\t94\t明細 1 (コード 101 名1) の取引先がありません\n | "
         u"sfRst宛名印刷データ設定\t-3\tsfOpenRecordsetBySQL の呼び出しでエラー\n"},
    };
    for (const auto& c : cases) {
        std::shared_ptr<ado::Recordset> none;
        EXPECT_EQ(sfRst宛名印刷データ設定(*lines(c.ids), none), QString::fromUtf16(c.expected));
        // On failure the caller's pointer stays null.
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(workRows(), 2);
    }
    // Without a path the connection can't be made. Only the end of the message is compared, and
    // TearDown puts the path back.
    g取引先MDBPath.clear();
    std::shared_ptr<ado::Recordset> none;
    EXPECT_TRUE(sfRst宛名印刷データ設定(*lines({1}), none)
                    .endsWith(u"sfRst宛名印刷データ設定\t-1\tsfGetConnect の呼び出しでエラー\n"_qs));
}

}  // namespace
