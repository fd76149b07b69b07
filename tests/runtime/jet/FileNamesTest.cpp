// File names at the limits of the file system: cut by bytes on character boundaries, and the paths
// that cannot name a file refused in the system's words.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "runtime/jet/FileNames.h"

namespace {

qsizetype bytes(const QString& text) { return QFile::encodeName(text).size(); }

TEST(FileNames, CutByBytesOnACharacterBoundary) {
    const QString family = u"👨\u200D👩\u200D👧"_qs;  // one character of three people joined
    const struct {
        QString text;
        int bytes;
        QString cut;
    } cases[] = {
        {u"abc"_qs, 3, u"abc"_qs},
        {u"abcd"_qs, 3, u"abc"_qs},
        {u"東西商事"_qs, 12, u"東西商事"_qs},
        {u"東西商事"_qs, 11, u"東西商"_qs},  // never half of a three-byte sequence
        {u"東西商事"_qs, 2, QString()},
        {u"a😀b"_qs, 4, u"a"_qs},  // never one half of a surrogate pair
        {u"a😀b"_qs, 5, u"a😀"_qs},
        {u"cafe\u0301s"_qs, 5, u"caf"_qs},  // a letter keeps its accent
        {u"x"_qs + family, 18, u"x"_qs},    // a joined sequence stays whole
        {u"x"_qs + family, 19, u"x"_qs + family},
        {QString(), 0, QString()},
    };
    for (const auto& c : cases) {
        const QString cut = jet::cutToBytes(c.text, c.bytes);
        EXPECT_EQ(cut, c.cut) << qPrintable(c.text) << " " << c.bytes;
        EXPECT_LE(bytes(cut), c.bytes);
        EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut) << "no lone surrogate";
    }
}

// A data file's name leaves room for the names the program derives from it (24 bytes); a work file's
// for SQLite's own files beside it (8 bytes); a folder takes what the file system takes.
TEST(FileNames, PathsThatCannotNameAFile) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString tooLong = u"ファイル名が長すぎます（%1バイトまで）"_qs;
    const struct {
        QString path;
        int derived;
        QString refusal;
    } cases[] = {
        {folder + u"copy.mdb"_qs, 24, QString()},
        {folder + QString(77, u'東'), 24, QString()},  // 231 bytes
        {folder + QString(78, u'東'), 24, tooLong.arg(231)},
        {folder + QString(231, u'a'), 24, QString()},
        {folder + QString(232, u'a'), 24, tooLong.arg(231)},
        {folder + QString(247, u'a'), 8, QString()},
        {folder + QString(248, u'a'), 8, tooLong.arg(247)},
        {folder + QString(255, u'a') + u"/copy.mdb"_qs, 24, QString()},
        {folder + QString(86, u'東') + u"/copy.mdb"_qs, 24, tooLong.arg(255)},
        {folder + u"copy.mdb"_qs + QChar(0) + u"x"_qs, 24, u"ファイル名に使えない文字（NUL）があります"_qs},
        {folder + (QString(200, u'a') + u'/').repeated(21) + u"copy.mdb"_qs, 24, u"パスが長すぎます"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::unusablePath(c.path, c.derived), c.refusal) << bytes(c.path) << " " << c.derived;
}

}  // namespace
