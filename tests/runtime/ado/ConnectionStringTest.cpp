/*
 * Checks that a file path survives the trip through a connection string: parsed from text, written
 * as text and parsed again, and used to open a real database. The first two tests work on strings
 * alone, while the last creates files in a temporary folder and opens each from a quoted and from
 * a raw string. The hard paths hold semicolons, equal signs, quotes or outer blanks, which also
 * have a meaning in the string itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "AdoTestSupport.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/ConnectionString.h"
#include "runtime/jet/Database.h"

using namespace ado;

namespace {

// One row of the parse table. An empty password differs from nullptr: the shape form ends in
// "Password=" and so expects hasPassword true with an empty text.
struct ParseCase {
    const char16_t* name;
    const char16_t* text;
    const char16_t* dataSource;
    const char16_t* password;  // nullptr: none given
};

TEST(ConnectionStringParse, ReadsQuotedAndUnquotedValues) {
    const std::vector<ParseCase> cases = {
        {u"plain", u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb", u"/d/a.mdb", nullptr},
        {u"keys in any case, blanks", u"provider = Microsoft.Jet.OLEDB.4.0 ; DATA SOURCE = /d/a.mdb ",
         u"/d/a.mdb", nullptr},
        {u"double quotes hold ;", u"Data Source=\"/d/会社;2024/a.mdb\";Jet OLEDB:Database Password=pw",
         u"/d/会社;2024/a.mdb", u"pw"},
        {u"single quotes hold ;", u"Data Source='/d/a;b/x.mdb'", u"/d/a;b/x.mdb", nullptr},
        {u"doubled quote inside", u"Data Source=\"/d/say \"\"hi\"\"; now/x.mdb\"",
         u"/d/say \"hi\"; now/x.mdb", nullptr},
        {u"unquoted ; before no key", u"Data Source=/d/a;b/x.mdb;Jet OLEDB:Database Password=pw",
         u"/d/a;b/x.mdb", u"pw"},
        {u"unquoted ; and = in a folder", u"Data Source=/d/a;b=c/x.mdb", u"/d/a;b=c/x.mdb", nullptr},
        {u"unquoted apostrophe inside", u"Data Source=/d/it's/x.mdb;Mode=3", u"/d/it's/x.mdb", nullptr},
        {u"shape form",
         u"Provider=MSDataShape.1;Data Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a;1.mdb;"
         u"Jet OLEDB:Database Password=",
         u"/d/a;1.mdb", u""},
    };
    for (const ParseCase& c : cases) {
        const ConnectionString cs = ConnectionString::parse(QString::fromUtf16(c.text));
        EXPECT_EQ(cs.dataSource, QString::fromUtf16(c.dataSource))
            << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(cs.hasPassword, c.password != nullptr) << QString::fromUtf16(c.name).toStdString();
        if (c.password) {
            EXPECT_EQ(cs.password, QString::fromUtf16(c.password));
        }
    }
}

TEST(ConnectionStringQuote, WritesWhatParseReadsBack) {
    // An unquoted value loses its outer blanks and a semicolon can end it, so " /d/blank.mdb " and
    // "/d/;" come back whole only if they are written in a form that protects them. The password
    // key appended below puts a real separator after the path.
    for (const QString& path : {u"/d/a.mdb"_s, u"/d/会社;2024/a.mdb"_s, u"/d/\"q\";x/a.mdb"_s,
                                u"/d/it's/a.mdb"_s, u" /d/blank.mdb "_s, u"/d/;"_s}) {
        const QString text = ConnectionString::forJetFile(path);
        EXPECT_EQ(ConnectionString::parse(text + u";Jet OLEDB:Database Password=pw"_s).dataSource, path)
            << text.toStdString();
    }
    // A plain path stays unquoted, and a semicolon is enough to bring quotes.
    EXPECT_EQ(ConnectionString::forJetFile(u"/d/a.mdb"_s),
              u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb"_s);
    EXPECT_EQ(ConnectionString::quote(u"/d/a;b"_s), u"\"/d/a;b\""_s);
}

TEST(ConnectionStringOpen, OpensFilesUnderFoldersWithSemicolonsAndQuotes) {
    QTemporaryDir dir;
    for (const QString& folder : {u"会社;2024"_s, u"a;b=c"_s, u"say \"x\"; it's"_s}) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString path = dir.filePath(folder + u"/data.mdb"_s);
        jet::Database::create(path).execute(u"CREATE TABLE T (A LONG)"_s);
        // The second text holds the raw path. Its quotes stand inside the value, not at its start,
        // so they must be read as ordinary characters.
        for (const QString& text : {ConnectionString::forJetFile(path),
                                    u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + path}) {
            auto cn = std::make_shared<Connection>();
            cn->open(text);
            EXPECT_EQ(cn->dataSource(), path) << text.toStdString();
            // This runs once for each text on the same file. Column A has no unique index, so the
            // second 1 is accepted too.
            cn->execute(u"INSERT INTO T (A) VALUES (1)"_s);
            cn->close();
        }
    }
}

}  // namespace
