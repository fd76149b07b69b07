#include <QFile>
#include <functional>

#include "ServerFixture.h"

// A save of a header and its lines, as its lines' table holds them afterwards: the stored lines of
// the header that the save no longer sends are deleted, a line sent without a key is inserted with
// the header's keys, and a line sent with its key is written in every column. A save that fails
// leaves the file as it was.
namespace {

class LineSaveTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        jet::closeFile(path_);
        pristine_ = dir_.filePath(QStringLiteral("pristine.mdb"));
        ASSERT_TRUE(QFile::copy(path_, pristine_));
    }

    // The company file as SetUp made it, for the next case.
    void restoreFile() {
        jet::closeFile(path_);
        ASSERT_TRUE(QFile::remove(path_));
        ASSERT_TRUE(QFile::copy(pristine_, path_));
    }

    // Every row of a table as its columns' values joined by "|" (Null as "Null"), by row id.
    QStringList rowsOf(const QString& table) const {
        jet::Database db = jet::Database::open(path_);
        jet::Query columns =
            db.queryNative(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        QStringList parts;
        while (columns.next())
            parts << QStringLiteral("coalesce([%1], 'Null')").arg(vb::CStr(columns.value(0)));
        jet::Query rows = db.queryNative(QStringLiteral("SELECT %1 FROM [%2] ORDER BY rowid")
                                             .arg(parts.join(QStringLiteral(" || '|' || ")), table));
        QStringList read;
        while (rows.next()) read << vb::CStr(rows.value(0));
        return read;
    }

    // The lines of block 0 as sent by the save.
    static void sendLines(ServerDataType& data, const std::vector<DetailField>& fields,
                          const std::vector<std::vector<vb::Variant>>& lines) {
        setLines(*data.Meisai2->item(QStringLiteral("0")).objectAs<CMeisai>(), fields, lines);
    }

    // No fields and no lines, as the proxy sends a detail block whose lines were all removed.
    static void sendNoFields(ServerDataType& data) {
        const auto block = data.Meisai2->item(QStringLiteral("0")).objectAs<CMeisai>();
        block->一次MeisaiFieldData = vb::Variant(vb::Array());
        block->set一次Meisai(vb::Variant(vb::Array()));
    }

    QString pristine_;
};

const vb::Variant null = vb::Variant::null();

struct LineCase {
    const char* name;
    const char* elsewhere;  // SQLite's own SQL run after the load, as another user would ("" for none)
    std::function<void(ServerDataType&)> edit;
    const char* error;               // a part of the refusal's message; "" for a save that succeeds
    std::vector<const char*> lines;  // every row of the lines' table afterwards
    bool myAutoNumber = false;
};

// Slip 1 holds lines 1 (地代) and 2 (雑費), slip 2 line 3; slip 1 is loaded, edited and saved.
TEST_F(LineSaveTest, TheStoredLinesOfTheHeaderBecomeTheLinesSent) {
    const std::vector<DetailField>& f = kLineFields;
    const std::vector<LineCase> cases = {
        {"every line sent again, one changed",
         "",
         [&](ServerDataType& d) {
             sendLines(
                 d, f,
                 {{1, null, 1, vb::Variant("地代"), 60000}, {2, null, 2, vb::Variant("消耗品"), 40000}});
         },
         "",
         {"1|1|1|地代|60000", "2|1|2|消耗品|40000", "3|2|1|電気|5000"}},
        {"a line left out goes, a line without a key comes",
         "",
         [&](ServerDataType& d) {
             sendLines(
                 d, f,
                 {{1, null, 1, vb::Variant("地代"), 60000}, {null, null, 2, vb::Variant("通信費"), 3000}});
         },
         "",
         {"1|1|1|地代|60000", "3|2|1|電気|5000", "4|1|2|通信費|3000"}},
        {"every line new: the stored ones all go",
         "",
         [&](ServerDataType& d) {
             sendLines(d, f,
                       {{null, null, 1, vb::Variant("通信費"), 3000},
                        {vb::Variant(), null, 2, vb::Variant("地代"), 60000}});
         },
         "",
         {"3|2|1|電気|5000", "4|1|1|通信費|3000", "5|1|2|地代|60000"}},
        {"a line another user added meanwhile goes as one not sent",
         "INSERT INTO T_明細 (ID, 順番, 科目, 金額) VALUES (1, 9, '他', 1)",
         [](ServerDataType&) {},
         "",
         {"1|1|1|地代|60000", "2|1|2|雑費|40000", "3|2|1|電気|5000"}},
        {"a line another user deleted meanwhile fails the save",
         "DELETE FROM T_明細 WHERE 明細ID = 2",
         [&](ServerDataType& d) {
             sendLines(
                 d, f,
                 {{1, null, 1, vb::Variant("地代(改)"), 60000}, {2, null, 2, vb::Variant("雑費"), 40000}});
         },
         "T_明細 の更新する行が見つかりません。",
         {"1|1|1|地代|60000", "3|2|1|電気|5000"}},
        {"no fields sent: the header keeps no lines", "", sendNoFields, "", {"3|2|1|電気|5000"}},
        {"a new line numbered by the save",
         "",
         [&](ServerDataType& d) {
             sendLines(d, f,
                       {{1, null, 1, vb::Variant("地代"), 60000},
                        {2, null, 2, vb::Variant("雑費"), 40000},
                        {null, null, 3, vb::Variant("備品"), 500}});
         },
         "",
         {"1|1|1|地代|60000", "2|1|2|雑費|40000", "3|2|1|電気|5000", "4|1|3|備品|500"},
         true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        restoreFile();
        ServerDataType data = loadedSlip(server_, 1);
        data.Header(dataset::Value, 2) = QStringLiteral("変更");
        if (*c.elsewhere) {
            jet::Database db = jet::Database::open(path_);
            db.executeNative(QString::fromUtf8(c.elsewhere));
        }
        c.edit(data);
        QString mode = QStringLiteral("編集");
        const QString result = server_.sfDatasetSave(
            enumHS, data, QStringLiteral("T_伝票"), vb::Variant(vb::Array::of({vb::Variant("T_明細")})),
            vb::Variant(vb::Array::of({vb::Variant(0)})), mode, vb::Variant(QString()), c.myAutoNumber);
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(result.isEmpty(), error.isEmpty()) << result.toStdString();
        EXPECT_TRUE(result.contains(error)) << result.toStdString();
        QStringList lines;
        for (const char* line : c.lines) lines << QString::fromUtf8(line);
        EXPECT_EQ(rowsOf(QStringLiteral("T_明細")), lines);
        EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))),
                  error.isEmpty() ? QStringLiteral("変更") : QStringLiteral("家賃"));
    }
}

// A header of two keys (ID and 期) whose lines carry both: its lines are those of both keys, and a
// line of the same ID in another 期 is another header's.
TEST_F(LineSaveTest, TheLinesOfAHeaderOfTwoKeysAreThoseOfBoth) {
    for (const char* sql :
         {"CREATE TABLE T_期伝票 (ID LONG, 期 LONG, 摘要 TEXT(20))",
          "CREATE TABLE T_期明細 (明細ID COUNTER PRIMARY KEY, ID LONG, 期 LONG, 科目 TEXT(20))",
          "INSERT INTO T_期伝票 VALUES (1, 1, '前期')", "INSERT INTO T_期伝票 VALUES (1, 2, '当期')",
          "INSERT INTO T_期明細 (ID, 期, 科目) VALUES (1, 1, '地代')",
          "INSERT INTO T_期明細 (ID, 期, 科目) VALUES (1, 1, '雑費')",
          "INSERT INTO T_期明細 (ID, 期, 科目) VALUES (1, 2, '電気')"})
        exec(QString::fromUtf8(sql));
    jet::closeFile(path_);
    ASSERT_TRUE(QFile::remove(pristine_));
    ASSERT_TRUE(QFile::copy(path_, pristine_));
    const std::vector<DetailField> f = {
        {-1, "副Key", "明細ID"}, {0, "主Key", "ID"}, {0, "主Key2", "期"}, {1, "", "科目"}};
    const std::vector<LineCase> cases = {
        {"a line left out goes, the other 期's stays",
         "",
         [&](ServerDataType& d) {
             sendLines(d, f, {{1, null, null, vb::Variant("地代(改)")}});
         },
         "",
         {"1|1|1|地代(改)", "3|1|2|電気"}},
        {"a new line takes both keys",
         "",
         [&](ServerDataType& d) {
             sendLines(d, f, {{null, null, null, vb::Variant("通信費")}});
         },
         "",
         {"3|1|2|電気", "4|1|1|通信費"}},
        {"a line of the other 期 is not found among the header's",
         "",
         [&](ServerDataType& d) {
             sendLines(d, f,
                       {{1, null, null, vb::Variant("地代")}, {3, null, null, vb::Variant("電気(改)")}});
         },
         "T_期明細 の更新する行が見つかりません。",
         {"1|1|1|地代", "2|1|1|雑費", "3|1|2|電気"}},
        {"no fields sent: the header keeps no lines", "", sendNoFields, "", {"3|1|2|電気"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        restoreFile();
        ServerDataType data;
        data.HeaderIDName = texts({"ID", "期"});
        data.Header = header({{0, "Key", "ID", 1}, {0, "Key2", "期", 1}, {1, "", "摘要", vb::Variant("改")}});
        addMeisai(data, 1);
        c.edit(data);
        QString mode = QStringLiteral("編集");
        const QString result = server_.sfDatasetSave(
            enumHS, data, QStringLiteral("T_期伝票"), vb::Variant(vb::Array::of({vb::Variant("T_期明細")})),
            vb::Variant(vb::Array::of({vb::Variant(0)})), mode, vb::Variant(QString()), false);
        const QString error = QString::fromUtf8(c.error);
        EXPECT_EQ(result.isEmpty(), error.isEmpty()) << result.toStdString();
        EXPECT_TRUE(result.contains(error)) << result.toStdString();
        QStringList lines;
        for (const char* line : c.lines) lines << QString::fromUtf8(line);
        EXPECT_EQ(rowsOf(QStringLiteral("T_期明細")), lines);
        EXPECT_EQ(rowsOf(QStringLiteral("T_期伝票")),
                  QStringList({error.isEmpty() ? QStringLiteral("1|1|改") : QStringLiteral("1|1|前期"),
                               QStringLiteral("1|2|当期")}));
    }
}

}  // namespace
