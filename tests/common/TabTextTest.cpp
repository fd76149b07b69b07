/*
 * These tests check a writer of tab-separated text by reading the bytes of the finished file. The
 * caller writes values, tabs and line ends in sequence and then closes the file. Characters that
 * cannot be written are replaced and noted, and tabTextReplacementsResult turns the notes into the
 * result of a procedure.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/M安全なプロシージャ_TabText.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(TabTextFile, WritesCodePage932LinesWithCrLf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Brelmar試算表.csv"_s);
    TabTextFile file(path);
    file.writeValue(u"  現金 "_s);
    file.writeTab();
    file.writeValue(u"1234.5"_s);
    file.endLine();
    file.writeValue(u"ｶﾅ～"_s);
    file.endLine();
    file.close();
    // Outer blanks are cut, half-width kana take one byte each and the wave takes two.
    EXPECT_EQ(contents(path), QByteArray("\x8c\xbb\x8b\xe0\t1234.5\r\n\xb6\xc5\x81\x60\r\n"));
    EXPECT_TRUE(file.replacements().isEmpty());
}

TEST(TabTextFile, ReplacesWhatWouldBreakTheFileAndNotesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.csv"_s);
    TabTextFile file(path);
    file.writeValue(u"a"_s);
    file.writeTab();
    // The pair CR LF counts as one break and becomes one blank, so the line stays whole.
    file.writeValue(u"b\tc\r\nd\ne"_s);
    file.endLine();
    file.writeValue(u"x😀y"_s);
    file.endLine();
    file.close();
    EXPECT_EQ(contents(path), QByteArray("a\tb c d e\r\nx?y\r\n"));
    // Lines and columns count from 1. The emoji is two UTF-16 units but gives one ? and one note.
    EXPECT_EQ(file.replacements(),
              QStringList({u"1行目 2列目: タブ・改行を空白に置き換えました"_s,
                           u"2行目 1列目: Shift-JIS にない文字 U+1F600 を ? に置き換えました"_s}));
}

// A replacement is noted in the column the value stands in, empty columns before it counted.
TEST(TabTextFile, TheColumnOfANoteCountsTheEmptyColumnsBeforeIt) {
    QTemporaryDir dir;
    TabTextFile file(dir.filePath(u"out.csv"_s));
    file.writeValue(u"a"_s);
    file.writeTab();
    file.writeTab();
    file.writeTab();
    // Three tabs precede this value, so it stands in column 4.
    file.writeValue(u"b\tc"_s);
    file.endLine();
    file.close();
    EXPECT_EQ(file.replacements(), QStringList{u"1行目 4列目: タブ・改行を空白に置き換えました"_s});
}

TEST(TabTextFile, ReplacesAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.csv"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is longer than the new, so any remainder would show.
        old.write("a much longer old content\r\n");
    }
    TabTextFile file(path);
    file.writeValue(u"n"_s);
    file.endLine();
    file.close();
    EXPECT_EQ(contents(path), QByteArray("n\r\n"));
}

TEST(TabTextFile, AFolderThatDoesNotExist) {
    QTemporaryDir dir;
    try {
        TabTextFile file(dir.filePath(u"no/such/out.csv"_s));
        ADD_FAILURE() << "opening must fail";
    } catch (const vb::Error& e) {
        // The constructor opens the file, and a missing folder gives 76, path not found.
        EXPECT_EQ(e.number(), 76);
    }
}

TEST(tabTextReplacementsResult, NotesGoToTheReceiverOrIntoTheLine) {
    const QStringList notes = {u"1行目 1列目: x"_s, u"2行目 1列目: y"_s};
    QStringList received;
    // With a receiver the notes go there and the result stays empty, which means success. Without
    // one they are joined into an error line headed by their count.
    EXPECT_EQ(tabTextReplacementsResult(u"sfMakeTabFile "_s, notes, &received), u""_s);
    EXPECT_EQ(received, notes);
    EXPECT_EQ(tabTextReplacementsResult(u"sfMakeTabFile "_s, {}, nullptr), u""_s);
    EXPECT_EQ(
        tabTextReplacementsResult(u"sfMakeTabFile "_s, notes, nullptr),
        u"sfMakeTabFile\t-2\t書き出せない文字を置き換えました（2件）: 1行目 1列目: x / 2行目 1列目: y\n"_s);
}

}  // namespace
