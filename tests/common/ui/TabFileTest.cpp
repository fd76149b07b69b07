/*
 * Exercises the export of a recordset or a grid to a tab-separated text file, comparing the exact
 * bytes on disk. Rows pass from an in-memory source through sfMakeTabFile or sfMakeTabFile_FromGR
 * to a file in the test's own temporary folder, and contents reads it back raw. An empty return
 * string means success; refusals, errors and replacements with no list to go to come back as text.
 * The mouse pointer is global state, so several tests also check that it is back at its default.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/MousePointer.h"
#include "tests/support/widgets/TestApp.h"

using namespace Qt::StringLiterals;
using vb::Variant;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    // The marker keeps an absent file distinct from an empty one, which reads as no bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fields No (Long), 科目 (text) and 備考 (text), with the rows given.
std::shared_ptr<ado::Recordset> report(const std::vector<std::vector<Variant>>& rows) {
    auto rst = std::make_shared<ado::Recordset>();
    rst->fields().append(u"No"_s, ado::adInteger);
    rst->fields().append(u"科目"_s, ado::adVarWChar, 50);
    rst->fields().append(u"備考"_s, ado::adVariant);
    rst->open();
    for (const auto& row : rows) {
        rst->addNew();
        for (size_t i = 0; i < row.size(); ++i) rst->setValue(static_cast<int32_t>(i), row[i]);
        rst->update();
    }
    return rst;
}

class TabFile : public ::testing::Test {
protected:
    void SetUp() override { testApp(); }
    QString path(const QString& name = u"Brelmar試算表.csv"_s) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(TabFile, WritesTheRecordsetByteForByte) {
    // Nulls and empty texts both leave an empty field, outer spaces are trimmed, and 現金 becomes
    // four bytes, two per character, not the six of UTF-8.
    auto rst = report({{1, u"  abc "_s, Variant::null()},
                       {2, u"x"_s, u"y"_s},
                       {Variant::null(), u"現金"_s, Variant::date(QDate(2024, 1, 31))},
                       {4, u""_s, 1234.5},
                       {5, Variant::null(), u""_s}});
    ASSERT_EQ(sfMakeTabFile(rst, path()), u""_s);
    EXPECT_EQ(contents(path()), QByteArray("1\tabc\t\t\r\n"
                                           "2\tx\ty\r\n"
                                           "\t\x8c\xbb\x8b\xe0\t2024/01/31\r\n"
                                           "4\t\t1234.5\r\n"
                                           "5\t\t\r\n"));
    EXPECT_TRUE(rst->eof());
    EXPECT_EQ(forms::mousePointer(), forms::pointer::Default);
}

TEST_F(TabFile, ValuesThatWouldBreakTheFileAreReplacedAndReported) {
    auto rst = report({{1, u"a\tb"_s, u"行1\r\n行2"_s}, {2, u"😀"_s, u"ok"_s}});
    QStringList notes;
    ASSERT_EQ(sfMakeTabFile(rst, path(), &notes), u""_s);
    // The digits are spelled \x31 and \x32 because a hex escape takes in the hex digits after it:
    // a plain 1 after \x73 would join the same number. The CR LF pair becomes one space, and 😀,
    // two UTF-16 units, one question mark.
    EXPECT_EQ(contents(path()), QByteArray("1\ta b\t\x8d\x73\x31 \x8d\x73\x32\r\n2\t?\tok\r\n"));
    EXPECT_EQ(notes.size(), 3);

    rst->moveFirst();
    // Without a list for the notes the three replacements come back in the return value, the first
    // place counted from 1, and the file is written all the same.
    const QString result = sfMakeTabFile(rst, path());
    EXPECT_TRUE(
        result.startsWith(u"sfMakeTabFile\t-2\t書き出せない文字を置き換えました（3件）: 1行目 2列目: "_s))
        << result.toStdString();
    EXPECT_EQ(contents(path()), QByteArray("1\ta b\t\x8d\x73\x31 \x8d\x73\x32\r\n2\t?\tok\r\n"));
}

TEST_F(TabFile, RefusalsAndErrors) {
    EXPECT_EQ(sfMakeTabFile(nullptr, path()), u"rst Is Nothing"_s);
    EXPECT_FALSE(QFile::exists(path()));

    EXPECT_TRUE(sfMakeTabFile(report({}), path()).startsWith(u"sfMakeTabFile\t3021\t"_s));
    // The file exists but is empty, so this failure comes after its creation; a null recordset is
    // refused before that.
    EXPECT_EQ(contents(path()), QByteArray());

    EXPECT_TRUE(sfMakeTabFile(report({{1}}), path(u"no/such/x.csv"_s)).startsWith(u"sfMakeTabFile\t76\t"_s));
    EXPECT_EQ(forms::mousePointer(), forms::pointer::Default);

    // After a failed call the next one writes the file afresh.
    EXPECT_EQ(sfMakeTabFile(report({{7, u"a"_s, u"b"_s}}), path()), u""_s);
    EXPECT_EQ(contents(path()), QByteArray("7\ta\tb\r\n"));
}

TEST_F(TabFile, WritesTheGridCellByCell) {
    forms::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(2);
    grid.setTextMatrix(0, 0, u"科目"_s);
    grid.setTextMatrix(0, 1, u"金額"_s);
    grid.setTextMatrix(1, 0, u" 現金 "_s);
    grid.setTextMatrix(1, 1, u"100"_s);
    grid.setTextMatrix(2, 1, u"2\n00"_s);
    QStringList notes;
    ASSERT_EQ(sfMakeTabFile_FromGR(&grid, path(), &notes), u""_s);
    // Unlike the recordset export, a tab also follows the last cell of a row. Cell (2, 0) was
    // never set and comes out empty.
    EXPECT_EQ(contents(path()), QByteArray("\x89\xc8\x96\xda\t\x8b\xe0\x8a\x7a\t\r\n"
                                           "\x8c\xbb\x8b\xe0\t100\t\r\n"
                                           "\t2 00\t\r\n"));
    EXPECT_EQ(notes, QStringList({u"3行目 2列目: タブ・改行を空白に置き換えました"_s}));
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(forms::mousePointer(), forms::pointer::Default);
}

// A grid control that has no rows at all (a flex grid always keeps one).
class RowlessGrid : public QWidget, public forms::Control {
public:
    RowlessGrid() : forms::Control(this) {
        // The export has to get its row count through this named property, as no FlexGrid stands
        // behind the class.
        addProperty(u"Rows"_s, [](const Args&) { return Variant(0); });
    }
    QString typeName() const override { return u"MSFlexGrid"_s; }
};

TEST_F(TabFile, AGridWithoutRows) {
    RowlessGrid grid;
    EXPECT_EQ(sfMakeTabFile_FromGR(&grid, path()), u"Grd No Row"_s);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(sfMakeTabFile_FromGR(nullptr, path()).startsWith(u"sfMakeTabFile_FromGR\t91\t"_s));
}

}  // namespace
