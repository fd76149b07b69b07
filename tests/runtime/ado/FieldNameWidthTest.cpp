#include "SqlFixture.h"
#include "runtime/ado/Recordset.h"

// The recordset finds fields by name without regard to case and to the width of Latin letters and
// digits, in its fields, its sort and its filter.
namespace {

class FieldNameWidth : public SqlFixture {
protected:
    void SetUp() override {
        SqlFixture::SetUp();
        cn_->execute(u"CREATE TABLE T_会社情報 (ID LONG, ＦＡＸ番号 TEXT(20), TEL TEXT(20))"_s);
        cn_->execute(u"INSERT INTO T_会社情報 VALUES (1, '03-2', '03-9')"_s);
        cn_->execute(u"INSERT INTO T_会社情報 VALUES (2, '03-1', '03-8')"_s);
    }
};

TEST_F(FieldNameWidth, FieldsSortAndFilterFindTheOtherSpelling) {
    auto rs = open(u"SELECT * FROM T_会社情報 ORDER BY ID"_s);
    for (const QString& name : {u"FAX番号"_s, u"fax番号"_s, u"ＦＡＸ番号"_s, u"ｆａｘ番号"_s})
        EXPECT_EQ(vb::CStr(rs->fields().item(name).value()), u"03-2"_s) << name.toStdString();
    EXPECT_EQ(vb::CStr(rs->value(u"ＴＥＬ"_s)), u"03-9"_s);
    rs->setSort(u"FAX番号"_s);
    rs->moveFirst();
    EXPECT_EQ(vb::CLng(rs->value(u"ID"_s)), 2);
    rs->setFilter(u"fax番号 = '03-2'"_s);
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(vb::CLng(rs->value(u"ＩＤ"_s)), 1);
    rs->setValue(u"FAX番号"_s, u"06-1"_s);
    rs->update();
    EXPECT_EQ(vb::CStr(cn_->execute(u"SELECT FAX番号 FROM T_会社情報 WHERE ID = 1"_s)->value(0)), u"06-1"_s);
}

}  // namespace
