#include <QFile>
#include <functional>

#include "ServerFixture.h"

// A save writes only the columns whose stored value differs from what it would write. Each case
// saves the same dataset into two copies of the file: one as it is, and one whose tables carry a
// trigger that does nothing, where the save writes every column of every row as it always has.
// Both files must then hold the same rows, values and storage types, and both saves report the
// same result.
namespace {

class ChangedColumnsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        jet::closeFile(path_);
        fullPath_ = dir_.filePath(QStringLiteral("full.mdb"));
        ASSERT_TRUE(QFile::copy(path_, fullPath_));
        jet::Database db = jet::Database::open(fullPath_);
        for (const char* table : {"T_伝票", "T_明細", "T_メモ"})
            db.executeNative(
                QStringLiteral("CREATE TRIGGER [keep_%1] AFTER UPDATE ON [%1] BEGIN SELECT 1; END")
                    .arg(QString::fromUtf8(table)));
        db.close();
        full_.sfSetDBPath(0, fullPath_);
    }

    static QString save(CServer& server, ServerDataType& data) {
        QString mode = QStringLiteral("編集");
        return saveSlip(server, data, mode);
    }

    // Every row of the three tables with each value's storage type.
    static QString rows(const QString& path) {
        jet::Database db = jet::Database::open(path);
        QString all;
        for (const char* table : {"T_伝票", "T_明細", "T_メモ"}) {
            const QString name = QString::fromUtf8(table);
            jet::Query columns =
                db.queryNative(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(name));
            QStringList parts;
            while (columns.next())
                parts << QStringLiteral("typeof([%1]) || ':' || quote([%1])").arg(vb::CStr(columns.value(0)));
            jet::Query q = db.queryNative(QStringLiteral("SELECT %1 FROM [%2] ORDER BY rowid")
                                              .arg(parts.join(QStringLiteral(" || ' ' || ")), name));
            while (q.next()) all += name + u' ' + vb::CStr(q.value(0)) + u'\n';
        }
        db.close();
        return all;
    }

    // Runs the same edit on both files: `elsewhere` (SQLite's own SQL run after the load, as another
    // user or tool would)
    // and then the change of the loaded dataset, and saves it.
    void expectSameAsFullWrite(int id, const QString& elsewhere,
                               const std::function<void(ServerDataType&)>& edit, bool refused = false) {
        QString results[2];
        CServer* servers[2] = {&server_, &full_};
        for (int i = 0; i < 2; ++i) {
            ServerDataType data = loadedSlip(*servers[i], id, true);
            if (!elsewhere.isEmpty()) {
                jet::Database db = jet::Database::open(i == 0 ? path_ : fullPath_);
                db.executeNative(elsewhere);
                db.close();
            }
            edit(data);
            results[i] = save(*servers[i], data);
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(results[0].isEmpty(), !refused) << results[0].toStdString();
        EXPECT_EQ(rows(path_), rows(fullPath_));
    }

    QString fullPath_;
    CServer full_;
};

// Header fields: 0 ID, 1 日付, 2 摘要, 3 金額, 4 確定, 5 順番, 6 編集中. Line fields: 0 明細ID, 1 ID,
// 2 順番, 3 科目, 4 金額.
void setHeader(ServerDataType& data, int field, const vb::Variant& value) {
    data.Header.asArray()(dataset::Value, field) = value;
}
void setLine(ServerDataType& data, int line, int field, const vb::Variant& value) {
    const auto block = data.Meisai2->item(QStringLiteral("0")).objectAs<CMeisai>();
    vb::Variant rows = block->一次Meisai();
    rows.asArray()(line, field) = value;
    block->set一次Meisai(rows);
}

struct EditCase {
    const char* name;
    int id;
    const char* elsewhere;
    std::function<void(ServerDataType&)> edit;
    bool refused = false;
};

TEST_F(ChangedColumnsTest, TheFileIsTheSameAsWhenEveryColumnIsWritten) {
    const EditCase cases[] = {
        {"nothing changed", 1, "", [](ServerDataType&) {}},
        {"every header column changed", 1, "",
         [](ServerDataType& d) {
             setHeader(d, 1, vb::Variant::date(45000.5));
             setHeader(d, 2, vb::Variant("水道"));
             setHeader(d, 3, vb::Variant(vb::Currency::fromDouble(12.5)));
             setHeader(d, 4, vb::Variant(false));
             setHeader(d, 5, vb::Variant(7));
             setHeader(d, 6, vb::Variant(1));
         }},
        {"one column of one line", 1, "", [](ServerDataType& d) { setLine(d, 1, 3, vb::Variant("消耗品")); }},
        // Each edit gives values no earlier case left in the file, so that every line it names changes.
        {"the same column of both lines", 1, "",
         [](ServerDataType& d) {
             setLine(d, 0, 3, vb::Variant("水道"));
             setLine(d, 1, 3, vb::Variant("旅費"));
         }},
        {"the same column of both lines, to the same value", 1, "",
         [](ServerDataType& d) {
             setLine(d, 0, 4, 500);
             setLine(d, 1, 4, 500);
         }},
        {"another column of each line", 1, "",
         [](ServerDataType& d) {
             setLine(d, 0, 3, vb::Variant("会議費"));
             setLine(d, 1, 4, 700);
         }},
        {"a column of the first line, that and another of the second", 1, "",
         [](ServerDataType& d) {
             setLine(d, 0, 3, vb::Variant("交通費"));
             setLine(d, 1, 3, vb::Variant("新聞"));
             setLine(d, 1, 4, 800);
         }},
        {"Null becomes a value", 2, "", [](ServerDataType& d) { setHeader(d, 3, vb::Variant(500)); }},
        {"a value becomes Null", 1, "",
         [](ServerDataType& d) {
             setHeader(d, 3, vb::Variant::null());
             setLine(d, 0, 4, vb::Variant::null());
         }},
        {"texts and numbers of the same look", 1, "",
         [](ServerDataType& d) {
             setHeader(d, 2, vb::Variant(100));  // a number into a text column
             setHeader(d, 3, vb::Variant("100000"));
             setHeader(d, 5, vb::Variant(1.0));
             setHeader(d, 1, vb::Variant("2024/04/01"));
             setLine(d, 0, 4, vb::Variant("60000"));
         }},
        {"a stored text of a number", 1, "UPDATE T_伝票 SET 摘要 = '100' WHERE ID = 1",
         [](ServerDataType& d) { setHeader(d, 2, vb::Variant(100)); }},
        {"a date with a time and a fraction of a yen", 1, "",
         [](ServerDataType& d) {
             setHeader(d, 1, vb::Variant::date(45383.75));
             setLine(d, 1, 4, vb::Variant(vb::Currency::fromDouble(40000.1234)));
         }},
        {"rows changed elsewhere since the load", 1, "UPDATE T_伝票 SET 摘要 = '他', 金額 = 1 WHERE ID = 1",
         [](ServerDataType&) {}},
        {"a line changed elsewhere since the load", 1, "UPDATE T_明細 SET 科目 = '他' WHERE 明細ID = 2",
         [](ServerDataType& d) { setLine(d, 0, 3, vb::Variant("地代2")); }},
        {"a value another tool stored past the check", 1, "UPDATE T_伝票 SET 確定 = 1 WHERE ID = 1",
         [](ServerDataType& d) { setHeader(d, 4, vb::Variant(1)); }},
        {"a value the header column refuses", 1, "",
         [](ServerDataType& d) {
             setHeader(d, 2, vb::Variant("新"));
             setHeader(d, 3, vb::Variant("abc"));
         },
         true},
        {"a text too long for the line's column", 1, "",
         [](ServerDataType& d) { setLine(d, 1, 3, vb::Variant(QString(21, u'長'))); }, true},
        {"a line removed and one added", 1, "",
         [this](ServerDataType& d) {
             setLines(*meisai(d, 0), kLineFields,
                      {{meisai(d, 0)->一次Meisai()(0, 0), vb::Variant::null(), 1, vb::Variant("地代"), 60000},
                       {vb::Variant::null(), vb::Variant::null(), 2, vb::Variant("通信費"), 3000}});
         }},
        {"every line replaced by new ones", 1, "",
         [this](ServerDataType& d) {
             setLines(*meisai(d, 0), kLineFields,
                      {{vb::Variant::null(), vb::Variant::null(), 1, vb::Variant("通信費"), 3000},
                       {vb::Variant(), vb::Variant::null(), 2, vb::Variant("地代"), 60000},
                       {vb::Variant::null(), vb::Variant::null(), 3, vb::Variant("雑費"), 1}});
         }},
        {"new lines while another user added one", 1,
         "INSERT INTO T_明細 (ID, 順番, 科目, 金額) VALUES (1, 9, '他', 1)",
         [this](ServerDataType& d) {
             setLines(*meisai(d, 0), kLineFields,
                      {{vb::Variant::null(), vb::Variant::null(), 1, vb::Variant("通信費"), 3000}});
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameAsFullWrite(c.id, QString::fromUtf8(c.elsewhere), c.edit, c.refused);
    }
}

TEST_F(ChangedColumnsTest, ASaveThatChangesNothingWritesNothing) {
    ServerDataType data = loadedSlip(server_, 1, true);
    EXPECT_EQ(save(server_, data), QString());
    jet::Database db = jet::Database::open(path_);
    jet::Query version = db.queryNative(QStringLiteral("PRAGMA data_version"));
    ASSERT_TRUE(version.next());
    const vb::Variant before = version.value(0);
    data = loadedSlip(server_, 1, true);
    EXPECT_EQ(save(server_, data), QString());
    version.reset();
    ASSERT_TRUE(version.next());
    EXPECT_EQ(vb::CLng(version.value(0)), vb::CLng(before));
    // One changed line is written, and the file shows a commit.
    setLine(data, 1, 3, vb::Variant("消耗品"));
    EXPECT_EQ(save(server_, data), QString());
    version.reset();
    ASSERT_TRUE(version.next());
    EXPECT_NE(vb::CLng(version.value(0)), vb::CLng(before));
}

}  // namespace
