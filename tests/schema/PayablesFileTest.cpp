/*
 * Checks a freshly made payables database against what its readers rely on: columns at fixed
 * zero-based positions, a version number, seeded rows and a unique record number. Each test builds
 * its own MadeFile, so a row inserted by one is not seen by another. The helpers columnsOf, scalar
 * and texts run the SQL and hand back plain values to compare.
 */
#include <gtest/gtest.h>

#include "SchemaTestSupport.h"

using namespace orvanta::schema;
using namespace orvanta::schema::testing;

TEST(PayablesFile, SupplierAndMethodColumnsStandWhereTheyAreRead) {
    MadeFile file(DataFile::Payables);
    const QStringList suppliers = columnsOf(file.db(), u"T_名簿"_qs);
    // The count is asserted rather than expected because the loop below indexes the list by
    // position, and a shorter list would be read past its end. It also catches a column added at
    // the end, which the position checks alone would miss.
    ASSERT_EQ(suppliers.size(), 63);
    const std::pair<int, const char16_t*> supplierPositions[] = {{0, u"取引先ID"},
                                                                 {1, u"順番"},
                                                                 {2, u"取引先名"},
                                                                 {5, u"銀行NO"},
                                                                 {6, u"支店NO"},
                                                                 {7, u"預金区分"},
                                                                 {8, u"口座番号"},
                                                                 {40, u"支払時借方部門"},
                                                                 {41, u"支払時借方主科目"},
                                                                 {42, u"支払時借方副科目"},
                                                                 {43, u"費用発生時借方部門"},
                                                                 {46, u"費用発生時貸方部門"},
                                                                 {48, u"費用発生時貸方副科目"},
                                                                 {55, u"手数料負担"},
                                                                 {62, u"手数料持ち額"}};
    // With a column inserted at position 3, 銀行NO would move from 5 to 6 and the entry for 5 would
    // fail, naming the position.
    for (const auto& [position, name] : supplierPositions)
        EXPECT_EQ(suppliers[position], QString::fromUtf16(name)) << position;

    const QStringList methods = columnsOf(file.db(), u"T_支払方法"_qs);
    ASSERT_EQ(methods.size(), 39);
    const std::pair<int, const char16_t*> methodPositions[] = {{0, u"ID"},
                                                               {2, u"名称"},
                                                               {3, u"支払区分"},
                                                               {5, u"銀行名カナ"},
                                                               {8, u"支店名カナ"},
                                                               {12, u"口座名義"},
                                                               {14, u"銀行採番コード"},
                                                               {27, u"系列銀行コード"},
                                                               {31, u"部門順番"},
                                                               {34, u"全銀コード作成"},
                                                               {38, u"手数料金額"}};
    for (const auto& [position, name] : methodPositions)
        EXPECT_EQ(methods[position], QString::fromUtf16(name)) << position;
}

TEST(PayablesFile, CarriesTheCurrentVersionAndAnEmptyPassword) {
    MadeFile file(DataFile::Payables);
    EXPECT_EQ(vb::CLng(scalar(file.db(), u"SELECT ソリマ.バージョン FROM ソリマ;"_qs)), 5);
    // The comparison asks for exactly one row. texts gives a Null field as QString(), which equals
    // an empty text, so either passes.
    EXPECT_EQ(texts(file.db(), u"SELECT T_パスワード.パスワード FROM T_パスワード;"_qs),
              QStringList{QString()});
    EXPECT_EQ(vb::CLng(scalar(file.db(), u"SELECT Count(*) FROM T_在中"_qs)), 6);
}

TEST(PayablesFile, RecordNumbersAreUnique) {
    MadeFile file(DataFile::Payables);
    file.db().execute(u"INSERT INTO T_費用 (順番) VALUES (1)"_qs);
    EXPECT_THROW(file.db().execute(u"INSERT INTO T_費用 (順番) VALUES (1)"_qs), vb::Error);
    // Neither insert names 編集中, so the 2 comes from the default of the column.
    EXPECT_EQ(vb::CLng(scalar(file.db(), u"SELECT 編集中 FROM T_費用"_qs)), 2);
}
