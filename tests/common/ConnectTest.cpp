/*
 * Checks how the two connection procedures answer for an empty path, for paths that do not open
 * and for a good file. sfConnectOK only reports the outcome, while sfGetConnect also sets the
 * caller's pointer. Both return an empty text on success.
 */
#include <gtest/gtest.h>

#include "DataFile.h"
#include "common/M安全なプロシージャ.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Compaction.h"

using namespace Qt::StringLiterals;

namespace {

// Both procedures pass this line on unchanged, so it names sfOpenLocal and not the procedure
// called.
const QString kNotOpened = u"sfOpenLocal\t-1\tデータベースが開けません\n"_s;

class Connect : public DataFileTest {
protected:
    QString file() const { return makeFile(u"ok.mdb"_s, {u"CREATE TABLE T_a (x LONG)"}); }
};

TEST_F(Connect, EmptyPathGivesTheBareText) {
    EXPECT_EQ(sfConnectOK(u""_s), u"sfConnectOK Pathが空です"_s);
    std::shared_ptr<ado::Connection> connection;
    EXPECT_EQ(sfGetConnect(connection, u""_s, u"pw"_s), u"sfGetConnect Pathが空です"_s);
    EXPECT_EQ(connection, nullptr);
}

TEST_F(Connect, FilesThatDoNotOpenAllGiveTheSameLine) {
    // A single blank is not an empty path and is tried as a file name; the last entry is the
    // temporary folder itself.
    const QString paths[] = {path(u"missing.mdb"_s), makeTextFile(u"text.mdb"_s), u" "_s, path(QString())};
    for (const QString& p : paths) {
        EXPECT_EQ(sfConnectOK(p), kNotOpened) << p.toStdString();
        std::shared_ptr<ado::Connection> connection;
        EXPECT_EQ(sfGetConnect(connection, p, u"pw"_s), kNotOpened) << p.toStdString();
        // Unlike with an empty path, the caller is left with a connection object, but a closed
        // one.
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->state(), ado::adStateClosed);
    }
}

TEST_F(Connect, AGoodFileOpensAndIsNotHeldByTheTest) {
    const QString good = file();
    EXPECT_EQ(sfConnectOK(good, u"pw"_s), u""_s);
    EXPECT_EQ(sfConnectOK(good), u""_s);
    // Nothing of the program holds the file: it can be replaced at once.
    EXPECT_NO_THROW(jet::compactInPlace(good, path(u"work.mdb"_s)));
}

TEST_F(Connect, GetConnectHandsOverAnOpenConnection) {
    const QString good = file();
    std::shared_ptr<ado::Connection> connection;
    ASSERT_EQ(sfGetConnect(connection, good, u"pw"_s), u""_s);
    // This second owner keeps the first connection alive after the next call replaces the
    // variable.
    const auto first = connection;
    EXPECT_TRUE(first->isOpen());
    EXPECT_EQ(first->property(u"Jet OLEDB:Database Password"_s), u"pw"_s);
    ASSERT_EQ(sfGetConnect(connection, good), u""_s);
    EXPECT_NE(connection, first);
    EXPECT_TRUE(first->isOpen());  // dropped from the variable, not closed
    EXPECT_EQ(connection->connectionString(), u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + good);
}

}  // namespace
