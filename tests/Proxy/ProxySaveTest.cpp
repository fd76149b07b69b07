/*
 * Saves slips, each a header row with its detail lines, through CProxy and checks what becomes of
 * them. One group of tests writes to the database file at path_ and reads the slip back through a
 * second proxy, so that nothing the saving proxy holds in memory can hide a loss. Another group
 * puts a ServerDouble in the server's place and examines the header and line arrays handed to it.
 * Key fields are registered with sfSetIDName before a save that is meant to succeed, and a slip's
 * header needs a current row at the moment sfDataSetSave is called.
 */
#include "ProxyFixture.h"
#include "Server/CMeisai.h"
#include "Server/IServer.h"
#include "ServerDoubles.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Fields.h"
#include "runtime/vb/Currency.h"

namespace {

// The tests pass @1 on as it stands. The slip is chosen by the number in the header statement from
// slipSql, so one line statement serves any slip.
const char* const kLinesSQL = "SELECT T_明細.* FROM T_明細 WHERE T_明細.ID=@1 ORDER BY T_明細.順番";

class ProxySave : public ProxyFixture {
protected:
    // The ID is put in as plain text, so 1 gives a statement ending in T_伝票.ID=1.
    static QString slipSql(const vb::Variant& id) {
        return QStringLiteral("SELECT T_伝票.* FROM T_伝票 WHERE T_伝票.ID=%1").arg(vb::CStr(id));
    }

    // A slip proxy registered as the slip screens register it.
    void createKeyedSlip(CProxy& proxy) {
        // The ASSERT macros leave only the function they stand in and need it to return void,
        // hence a helper without a result.
        ASSERT_NO_FATAL_FAILURE(createSlipIn(proxy));
        // The lists are, in order, the header's keys, the lines' main keys and the lines'
        // sub-keys; the last argument is the number of the detail table.
        ASSERT_EQ(proxy.sfSetIDName(texts({"ID"}), texts({"ID"}), texts({"明細ID"}), 0), QString());
        // Fields named here are numbered by the database, and a save marks them with kind -1.
        ASSERT_EQ(proxy.sfSetAutoFieldName(texts({"ID"}), texts({"明細ID"}), 0), QString());
    }

    // A second proxy on the same file, loaded with the slip.
    std::unique_ptr<CProxy> reload(const vb::Variant& id) {
        auto proxy = std::make_unique<CProxy>();
        // EXPECT is used here because an ASSERT macro cannot stand in a function that returns a
        // value.
        EXPECT_EQ(proxy->sfSetDBPath(0, path_), QString());
        createKeyedSlip(*proxy);
        vb::Variant sub = texts({kLinesSQL});
        EXPECT_EQ(proxy->sfDataSetLoad(slipSql(id), sub), QString());
        return proxy;
    }

    // Adds a row only when the header has none, so a later call edits the same row and the fields
    // it does not name keep their values. The row written stays current, and several tests save
    // straight afterwards without moving.
    void writeHeader(std::initializer_list<std::pair<const char*, vb::Variant>> values) {
        const auto head = proxy_.rstHeader();
        if (head->recordCount() == 0) head->addNew();
        for (const auto& [name, value] : values) head->setValue(QString::fromUtf8(name), value);
        head->update();
    }

    void setLine(const QString& subject, const char* field, const vb::Variant& value) {
        const auto rst = proxy_.rstSub(0);
        // find searches forward from the current row, so without this move a line above it would
        // be missed. A search that finds nothing stops at eof, which the assertion below catches
        // before a value is written.
        rst->moveFirst();
        rst->find(QStringLiteral("[科目]='%1'").arg(subject));
        ASSERT_FALSE(rst->eof()) << subject.toStdString();
        rst->setValue(QString::fromUtf8(field), value);
        rst->update();
    }

    // 新規編集 is taken by reference because a save can rewrite it: a slip without a key goes in as 編集
    // and comes back as 新規. By default detail table 0 is saved and the header-only switch is not
    // given.
    QString save(QString& 新規編集, const vb::Variant& SubTableNo = vb::Variant(int16_t(0)),
                 const vb::Variant& OnlyHS = vb::Variant::missing()) {
        return proxy_.sfDataSetSave(QStringLiteral("T_伝票"), QStringLiteral("T_明細"), SubTableNo, 新規編集,
                                    QString(), OnlyHS);
    }

    // Every field of every line, in 順番 order, leaving out the fields named.
    static QStringList linesInFull(const std::shared_ptr<ado::Recordset>& rst, const QStringList& leaveOut) {
        // The clone has its own sort and current row, so the caller's recordset keeps its order
        // and position.
        const auto clone = rst->clone();
        clone->setSort(QStringLiteral("順番"));
        QStringList result;
        for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
            QStringList fields;
            for (int f = 0; f < clone->fields().count(); ++f) {
                const ado::Field& field = clone->fields()[f];
                if (leaveOut.contains(field.name())) continue;
                // The type name is part of the text, so a value that comes back with the same
                // digits but as another type still counts as a difference.
                fields << field.name() + u'=' + vb::TypeName(field.value()) + u':' + vb::CStr(field.value());
            }
            result << fields.join(u' ');
        }
        return result;
    }

    // Null gets a text of its own because an Empty value turns into an empty string, and the
    // expected strings must tell the two apart.
    static QString text(const vb::Variant& v) { return v.isNull() ? QStringLiteral("(Null)") : vb::CStr(v); }

    static QString headerValue(CProxy& proxy, const char* field) {
        return vb::CStr(proxy.rstHeader()->value(QString::fromUtf8(field)));
    }

    // From this call on, saves of proxy_ reach the double and nothing is written to the file. The
    // proxy and the test share the same object, so the test sees each save as soon as it returns.
    std::shared_ptr<ServerDouble> recordSaves() {
        auto server = std::make_shared<ServerDouble>();
        proxy_.setServer(server);
        return server;
    }
};

// A full round trip for a slip the file does not hold yet. ID is never written to the header, and
// the number the database gives must turn up in three places: the header in memory, the stored
// header and each stored line.
TEST_F(ProxySave, ANewSlipSavedAndLoadedAgainIsEqualAndCarriesItsNewKey) {
    createKeyedSlip(proxy_);
    writeHeader({{"日付", vb::Variant::date(QDate(2024, 7, 15))},
                 {"摘要", QStringLiteral("新しい伝票")},
                 {"金額", vb::Currency::fromDouble(1234.56)},
                 {"確定", true},
                 {"順番", 5},
                 {"編集中", int16_t(2)}});
    fillLines({1, 2, 3});
    // The amounts cover a negative fraction, zero and a value using all four decimals that
    // Currency holds; a detour through a type with fewer decimals would change 99999.9999.
    setLine(QStringLiteral("L1"), "金額", vb::Currency::fromDouble(-10.5));
    setLine(QStringLiteral("L2"), "金額", vb::Currency::fromDouble(0));
    setLine(QStringLiteral("L3"), "金額", vb::Currency::fromDouble(99999.9999));
    ASSERT_EQ(proxy_.sfRstMoveFirst(proxy_.rstHeader()), QString());

    // The key is Null, so the server takes the slip as new whatever the caller said.
    QString mode = QStringLiteral("編集");
    ASSERT_EQ(save(mode), QString());
    EXPECT_EQ(mode, QStringLiteral("新規"));
    const vb::Variant newKey = scalar(QStringLiteral("SELECT MAX(ID) FROM T_伝票"));
    // Slip 1 is already in the file, so the new one is numbered 2.
    EXPECT_EQ(vb::CStr(newKey), QStringLiteral("2"));
    EXPECT_EQ(headerValue(proxy_, "ID"), vb::CStr(newKey));

    const auto loaded = reload(newKey);
    // The loop takes in ID as well, so the saving proxy must have received the new number with the
    // same type that a fresh load gives.
    for (int f = 0; f < proxy_.rstHeader()->fields().count(); ++f) {
        const QString name = proxy_.rstHeader()->fields()[f].name();
        const vb::Variant saved = proxy_.rstHeader()->value(name);
        const vb::Variant back = loaded->rstHeader()->value(name);
        EXPECT_TRUE(saved.identical(back)) << name.toStdString() << ": " << vb::CStr(saved).toStdString()
                                           << " / " << vb::CStr(back).toStdString();
    }
    // Both key fields are left out of the comparison and checked on the loaded lines alone, where
    // ID must be the slip's number and 明細ID must be filled.
    const QStringList keys = {QStringLiteral("明細ID"), QStringLiteral("ID")};
    EXPECT_EQ(linesInFull(loaded->rstSub(0), keys), linesInFull(proxy_.rstSub(0), keys));
    EXPECT_EQ(loaded->rstSubRecordCount(0), 3);
    const auto back = loaded->rstSub(0);
    for (back->moveFirst(); !back->eof(); back->moveNext()) {
        EXPECT_EQ(vb::CStr(back->value(QStringLiteral("ID"))), vb::CStr(newKey));
        EXPECT_FALSE(back->value(QStringLiteral("明細ID")).isNull());
    }

    // Undo after the save shows the saved header, its new key included.
    ASSERT_EQ(proxy_.sfDataSetFrom一次(), QString());
    EXPECT_EQ(headerValue(proxy_, "ID"), vb::CStr(newKey));
    EXPECT_EQ(headerValue(proxy_, "確定"), QStringLiteral("True"));
    EXPECT_EQ(headerValue(proxy_, "金額"), QStringLiteral("1234.56"));
    EXPECT_EQ(headerValue(proxy_, "日付"), QStringLiteral("2024/07/15"));
}

// Follows an edit in its usual order: lock, load, change, save. One stored line is changed, one is
// deleted and one is added within the same save, so the three outcomes are checked side by side.
TEST_F(ProxySave, AnEditedSlipKeepsChangedLinesLosesDeletedOnesAndGainsNewOnes) {
    createKeyedSlip(proxy_);
    // The lock writes 1 into 編集中 in the file. It has to come before the load, or the header in
    // memory would not show the 1 checked below.
    ASSERT_EQ(proxy_.sf編集処理(slipSql(1), 1), QStringLiteral("OK"));
    vb::Variant sub = texts({kLinesSQL});
    ASSERT_EQ(proxy_.sfDataSetLoad(slipSql(1), sub), QString());
    ASSERT_EQ(headerValue(proxy_, "編集中"), QStringLiteral("1"));
    writeHeader({{"摘要", QStringLiteral("家賃と通信")}});
    setLine(QStringLiteral("地代"), "金額", vb::Currency::fromDouble(55000.25));
    const auto rst = proxy_.rstSub(0);
    rst->moveFirst();
    rst->find(QStringLiteral("[科目]='雑費'"));
    rst->deleteRecord();
    rst->addNew();
    // The new line takes place 2 from the line just deleted. Neither 明細ID nor ID is set here, so
    // both have to be supplied by the save.
    rst->setValue(QStringLiteral("順番"), 2);
    rst->setValue(QStringLiteral("削除"), int16_t(2));
    rst->setValue(QStringLiteral("科目"), QStringLiteral("通信"));
    rst->setValue(QStringLiteral("金額"), vb::Currency::fromDouble(-5000));
    rst->update();
    ASSERT_EQ(proxy_.sfRstMoveFirst(proxy_.rstHeader()), QString());

    QString mode = QStringLiteral("編集");
    ASSERT_EQ(save(mode), QString());
    EXPECT_EQ(mode, QStringLiteral("編集"));
    EXPECT_EQ(headerValue(proxy_, "ID"), QStringLiteral("1"));

    const auto loaded = reload(1);
    EXPECT_EQ(headerValue(*loaded, "摘要"), QStringLiteral("家賃と通信"));
    // The test never writes this field. It was loaded as 1 and is stored as 2, so the save has
    // also released the edit lock.
    EXPECT_EQ(headerValue(*loaded, "編集中"), QStringLiteral("2"));
    EXPECT_EQ(lines(loaded->rstSub(0)), QStringLiteral("地代:1 通信:2"));
    const QStringList keys = {QStringLiteral("明細ID"), QStringLiteral("ID")};
    EXPECT_EQ(linesInFull(loaded->rstSub(0), keys), linesInFull(proxy_.rstSub(0), keys));
    const auto back = loaded->rstSub(0);
    back->moveFirst();
    // The changed line still has its old number 1; a line deleted and numbered afresh would have
    // another.
    EXPECT_EQ(vb::CStr(back->value(QStringLiteral("明細ID"))), QStringLiteral("1"));
    back->moveNext();
    EXPECT_EQ(vb::CStr(back->value(QStringLiteral("ID"))), QStringLiteral("1"));
    // The count runs over the whole table and not just slip 1, so a deleted line left behind under
    // another ID would also be found.
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT COUNT(*) FROM T_明細 WHERE 科目='雑費'"))),
              QStringLiteral("0"));

    // Undo after the save shows what was saved; the Yes/No keeps its value.
    ASSERT_EQ(proxy_.sfDataSetFrom一次(), QString());
    EXPECT_EQ(headerValue(proxy_, "確定"), QStringLiteral("True"));
    EXPECT_EQ(headerValue(proxy_, "摘要"), QStringLiteral("家賃と通信"));
    EXPECT_EQ(lines(proxy_.rstSub(0)), QStringLiteral("地代:1 通信:2"));
}

// A header-only save writes the header and leaves the stored lines as they are, whatever the
// detail recordset holds; without the switch, a table emptied on screen loses its stored lines.
TEST_F(ProxySave, AHeaderOnlySaveKeepsTheStoredLines) {
    struct Case {
        const char* what;
        // With this set, the detail recordset is empty at the save, which is the state in which
        // stored lines could be lost.
        bool emptied;  // the lines removed from the detail recordset before saving
        // An array with one flag for each detail table listed; here there is one table.
        vb::Variant OnlyHS;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"header only", false, vb::Array::of({true}), "地代:1 雑費:2"},
        {"header only, lines removed on screen", true, vb::Array::of({true}), "地代:1 雑費:2"},
        {"lines saved", true, vb::Array::of({false}), ""},  // last: it deletes them
    };
    // Each case has a new proxy but works on the same file, so it starts from what the case before
    // stored. The first two must leave both lines in place for the next one to load.
    for (const Case& c : cases) {
        CProxy proxy;
        ASSERT_EQ(proxy.sfSetDBPath(0, path_), QString());
        createKeyedSlip(proxy);
        vb::Variant sub = texts({kLinesSQL});
        ASSERT_EQ(proxy.sfDataSetLoad(slipSql(1), sub), QString());
        const auto head = proxy.rstHeader();
        // The case's own name is the header text, so finding it after the reload proves that this
        // very save wrote the header.
        head->setValue(QStringLiteral("摘要"), QString::fromUtf8(c.what));
        head->update();
        const auto rst = proxy.rstSub(0);
        // The loop is skipped when emptied is false. A deleted row is no longer usable as the
        // current row, so each pass moves to the first remaining row before it deletes.
        while (c.emptied && rst->recordCount() > 0) {
            rst->moveFirst();
            rst->deleteRecord();
        }
        ASSERT_EQ(proxy.sfRstMoveFirst(head), QString());
        QString mode = QStringLiteral("編集");
        // Called directly because save works on proxy_. Table names, table numbers and flags are
        // all given as arrays of the same length.
        ASSERT_EQ(proxy.sfDataSetSave(QStringLiteral("T_伝票"), texts({"T_明細"}), vb::Array::of({0}), mode,
                                      QString(), c.OnlyHS),
                  QString())
            << c.what;
        const auto loaded = reload(1);
        EXPECT_EQ(headerValue(*loaded, "摘要"), QString::fromUtf8(c.what));
        EXPECT_EQ(lines(loaded->rstSub(0)), QString::fromUtf8(c.stored)) << c.what;
    }
}

// Spells out the arrays a save hands to the server. The header has a row each for kind, marker,
// name and value and a column for each field, so its upper bounds are 3 and 6. In the kinds, -1 is
// a field numbered by the database, 1 a text, 2 a date and 0 the other fields seen here.
TEST_F(ProxySave, TheRecordSentMarksKindsAndKeys) {
    createKeyedSlip(proxy_);
    const auto server = recordSaves();
    // Keys named out of the recordset's order; the header key is numbered by the database as well.
    ASSERT_EQ(proxy_.sfSetIDName(texts({"順番", "ID"}), texts({"順番", "ID"}), texts({"明細ID", "ID"}), 0),
              QString());
    // This replaces the lists from createKeyedSlip: 順番 now has kind -1 in the header, while ID
    // goes back to 0.
    ASSERT_EQ(proxy_.sfSetAutoFieldName(texts({"順番"}), texts({"明細ID"}), 0), QString());
    writeHeader({{"ID", 9}, {"摘要", QStringLiteral("x")}, {"順番", 4}});
    fillLines({1, 2});
    QString mode = QStringLiteral("編集");
    ASSERT_EQ(save(mode), QString());
    ASSERT_EQ(server->saves, 1);
    EXPECT_EQ(server->type, enumHS);

    const vb::Variant& h = server->header;
    ASSERT_EQ(h.asArray().ubound(1), 3);
    ASSERT_EQ(h.asArray().ubound(2), 6);
    // Header markers follow the order of the key list: 順番 is named first and gets Key, ID is named
    // second and gets Key2, although ID comes first in the recordset.
    const QStringList expected = {"0|Key2|ID|9",    "2||日付|(Null)", "1||摘要|x",       "0||金額|(Null)",
                                  "0||確定|(Null)", "-1|Key|順番|4",  "0||編集中|(Null)"};
    for (int f = 0; f <= 6; ++f) {
        EXPECT_EQ(QStringList({text(h(dataset::Kind, f)), text(h(dataset::Marker, f)),
                               text(h(dataset::Name, f)), text(h(dataset::Value, f))})
                      .join(u'|'),
                  expected[f]);
    }
    // The joined text above reads the same for Empty and for an empty string, so the marker of 摘要
    // is checked here to be truly Empty.
    EXPECT_TRUE(h(1, 2).isEmpty());

    const vb::Variant& fieldData = server->blocks[0].first;
    // The lines do not follow the list order. ID stands before 順番 in the recordset and gets 主Key,
    // though the list names 順番 first. ID is also in the sub-key list, and the main key marker
    // wins.
    const QStringList kinds = {"-1|副Key|明細ID", "0|主Key|ID", "0|主Key2|順番",
                               "0||削除",         "1||科目",    "0||金額"};
    for (int g = 0; g <= 5; ++g) {
        EXPECT_EQ(QStringList({text(fieldData(dataset::Kind, g)), text(fieldData(dataset::Marker, g)),
                               text(fieldData(dataset::Name, g))})
                      .join(u'|'),
                  kinds[g]);
    }
    // The rows are indexed by line and then by field: rows(1, 4) is the second line's 科目. The
    // first line's 明細ID is Null because fillLines leaves it unset.
    const vb::Variant& rows = server->blocks[0].second;
    ASSERT_EQ(rows.asArray().ubound(1), 1);
    EXPECT_EQ(vb::CStr(rows(1, 4)), QStringLiteral("L2"));
    EXPECT_TRUE(rows(0, 0).isNull());
}

// Each save sends the header as it stands then, with the marks of the key lists then in force,
// whatever the save before sent and whatever the server did to it; a header recorded from an earlier
// save keeps what it was sent.
TEST_F(ProxySave, EachSaveSendsTheHeaderAsItStandsThen) {
    createKeyedSlip(proxy_);
    const auto server = recordSaves();
    writeHeader({{"ID", 9}, {"摘要", QStringLiteral("a")}});
    // Flattens a header array into one string, with kind, marker, name and value joined by bars
    // and the fields by spaces, so a whole header is compared at once.
    const auto sent = [](const vb::Variant& h) {
        QStringList out;
        for (int f = 0; f <= h.asArray().ubound(2); ++f)
            out << QStringList({text(h(dataset::Kind, f)), text(h(dataset::Marker, f)),
                                text(h(dataset::Name, f)), text(h(dataset::Value, f))})
                       .join(u'|');
        return out.join(u' ');
    };
    struct Case {
        const char* what;
        std::function<void()> before;
        // Run by the double inside the save, before it records the header, so changes made here
        // show in that case's expected text.
        std::function<void(ServerDataType&)> duringSave;
        const char* expected;
    };
    // The last four header fields, which no case touches. The leading space joins them to the
    // three fields spelled out in each case.
    const char* const rest = " 0||金額|(Null) 0||確定|(Null) 0||順番|(Null) 0||編集中|(Null)";
    // The cases build on one another. The server's mark on 摘要 and date in 日付 appear in the third
    // header and must be gone from the fourth, which shows that they did not get back into the
    // proxy's own recordset. The last case writes no value, so 摘要 still reads d and only the
    // markers change.
    const std::vector<Case> cases = {
        {"the first save", [] {}, nullptr, "-1|Key|ID|9 2||日付|(Null) 1||摘要|a"},
        {"a value written",
         [&] {
             writeHeader({{"摘要", QStringLiteral("b")}});
         },
         nullptr, "-1|Key|ID|9 2||日付|(Null) 1||摘要|b"},
        // The server writes a mark and a value into the header it is sent.
        {"written by the server",
         [&] {
             writeHeader({{"摘要", QStringLiteral("c")}});
         },
         [](ServerDataType& data) {
             data.Header(dataset::Marker, 2) = QStringLiteral("Key");
             data.Header(dataset::Value, 1) = vb::Variant::date(QDate(2024, 1, 2));
         },
         "-1|Key|ID|9 2||日付|2024/01/02 1|Key|摘要|c"},
        {"after the server wrote",
         [&] {
             writeHeader({{"摘要", QStringLiteral("d")}});
         },
         nullptr, "-1|Key|ID|9 2||日付|(Null) 1||摘要|d"},
        {"another key list",
         [&] {
             ASSERT_EQ(proxy_.sfSetIDName(texts({"摘要", "ID"}), texts({"ID"}), texts({"明細ID"}), 0),
                       QString());
         },
         nullptr, "-1|Key2|ID|9 2||日付|(Null) 1|Key|摘要|d"},
    };
    std::vector<vb::Variant> recorded;
    for (const Case& c : cases) {
        c.before();
        // A case without a hook assigns nullptr, which switches off the one set by the case
        // before.
        server->duringSave = c.duringSave;
        QString mode = QStringLiteral("編集");
        ASSERT_EQ(save(mode), QString()) << c.what;
        EXPECT_EQ(sent(server->header), QString::fromUtf8(c.expected) + QString::fromUtf8(rest)) << c.what;
        recorded.push_back(server->header);
    }
    // Read again after the last save, so that a header array reused from one save to the next
    // would show up as an earlier entry that has changed.
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(sent(recorded[k]), QString::fromUtf8(cases[k].expected) + QString::fromUtf8(rest))
            << cases[k].what;
}

TEST_F(ProxySave, EachSaveMarksTheLinesByTheKeyListsThenInForce) {
    createKeyedSlip(proxy_);
    const auto server = recordSaves();
    writeHeader({{"ID", 9}, {"摘要", QStringLiteral("x")}, {"順番", 4}});
    fillLines({1, 2});
    // Looks at the first three line fields only, as they are the ones the key lists of the cases
    // name.
    auto marks = [&] {
        QStringList out;
        const vb::Variant& fieldData = server->blocks[0].first;
        for (int g = 0; g <= 2; ++g)
            out << QStringList({text(fieldData(dataset::Kind, g)), text(fieldData(dataset::Marker, g))})
                       .join(u'|');
        return out.join(u' ');
    };
    // Turns a list of any length into an array, an empty one included, which the cases without
    // numbered fields need.
    auto list = [](const std::vector<const char*>& names) {
        std::vector<vb::Variant> items;
        for (const char* n : names) items.emplace_back(QString::fromUtf8(n));
        return vb::Variant(vb::Array::of(items));
    };
    struct Case {
        const char* what;
        std::vector<const char*> mainKeys, subKeys, autoNames;
        const char* expected;  // kind|marker of 明細ID, ID, 順番
    };
    // Each case replaces the lists of the one before. Repeating a list adds no second marker, and
    // a field dropped from a list loses its mark: in the last case 明細ID ends with kind 0 and no
    // marker, while 順番 goes from 主Key2 to 副Key.
    const std::vector<Case> cases = {
        {"one main key", {"ID"}, {"明細ID"}, {"明細ID"}, "-1|副Key 0|主Key 0|"},
        {"the same lists again", {"ID"}, {"明細ID"}, {"明細ID"}, "-1|副Key 0|主Key 0|"},
        {"two main keys", {"順番", "ID"}, {"明細ID"}, {"明細ID"}, "-1|副Key 0|主Key 0|主Key2"},
        {"no auto-number", {"順番", "ID"}, {"明細ID"}, {}, "0|副Key 0|主Key 0|主Key2"},
        {"another sub-key", {"ID"}, {"順番"}, {}, "0| 0|主Key 0|副Key"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(proxy_.sfSetIDName(texts({"ID"}), list(c.mainKeys), list(c.subKeys), 0), QString());
        ASSERT_EQ(proxy_.sfSetAutoFieldName(vb::Variant::null(), list(c.autoNames), 0), QString());
        QString mode = QStringLiteral("編集");
        ASSERT_EQ(save(mode), QString()) << c.what;
        EXPECT_EQ(marks(), QString::fromUtf8(c.expected)) << c.what;
    }
}

// Uses a slip with two detail tables to show which line arrays a save fills, erases or leaves
// alone. The proxy keeps these arrays between saves, so the order of the steps matters throughout.
TEST_F(ProxySave, OnlyTheListedDetailTablesAreSentAndEmptyOnesGoErased) {
    createSlipWithAccounts();
    ASSERT_EQ(proxy_.sfSetIDName(texts({"ID"}), texts({"ID"}), texts({"明細ID"}), 0), QString());
    const auto server = recordSaves();
    writeHeader({{"ID", 1}});
    fillLines({1});
    const auto accounts = proxy_.rstSub(1);
    accounts->addNew();
    accounts->setValue(QStringLiteral("名前"), QStringLiteral("現金"));
    accounts->update();
    // An erased array is still an array but has no dimensions, whereas one sent with rows has two.
    const auto erased = [](const vb::Variant& v) { return v.isArray() && v.asArray().dims() == 0; };
    const auto sent = [](const vb::Variant& v) { return v.isArray() && v.asArray().dims() == 2; };
    QString mode = QStringLiteral("編集");

    struct Case {
        const char* what;
        vb::Variant SubTableNo;
        vb::Variant OnlyHS;
        bool first, second;  // sent with rows
    };
    // In the second case only table 1 is named, and the first table still counts as sent because
    // the first case filled it. In the third, its flag erases table 0 while table 1 goes with its
    // row.
    const std::vector<Case> cases = {
        {"both", vb::Array::of({0, 1}), vb::Variant::missing(), true, true},
        // A number alone leaves the other table's arrays as the save before left them.
        {"one number", int16_t(1), vb::Variant::missing(), true, true},
        {"header only for the first", vb::Array::of({0, 1}), vb::Array::of({true, false}), false, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(save(mode, c.SubTableNo, c.OnlyHS), QString()) << c.what;
        EXPECT_EQ(sent(server->blocks[0].second), c.first) << c.what;
        EXPECT_EQ(sent(server->blocks[1].second), c.second) << c.what;
        if (!c.first && c.SubTableNo.isArray()) {
            EXPECT_TRUE(erased(server->blocks[0].first) && erased(server->blocks[0].second)) << c.what;
        }
    }
    // Null sends no detail arrays at all and leaves the old ones.
    ASSERT_EQ(save(mode, vb::Variant::null()), QString());
    // Both results date from the third case: table 0 was erased by its header-only flag and table
    // 1 still has its row.
    EXPECT_TRUE(erased(server->blocks[0].second));
    EXPECT_TRUE(sent(server->blocks[1].second));

    // A listed table without rows goes with both arrays erased.
    accounts->moveFirst();
    accounts->deleteRecord();
    ASSERT_EQ(save(mode, int16_t(1)), QString());
    EXPECT_TRUE(erased(server->blocks[1].first) && erased(server->blocks[1].second));
}

// The text the server returns has three outcomes. ID followed by a number is success with a new
// key, which replaces the 9 in the header; an empty text is success with the key unchanged; other
// text is a failure, returned with the proxy's own line after a bar, and the key stays 9.
TEST_F(ProxySave, TheServersAnswerDecidesTheResult) {
    struct Case {
        enumType type;
        const char* answer;
        const char* result;
        const char* key;
    };
    const std::vector<Case> cases = {
        {enumHS, "ID57", "", "57"},
        {enumOne, "ID57", "", "57"},
        {enumAll, "ID57", "", ""},
        {enumHS, "", "", "9"},
        {enumHS, "IServer_sfDatasetSave\t-3\tCan not cn.Open\n",
         "IServer_sfDatasetSave\t-3\tCan not cn.Open\n | "
         "IProxy_sfDataSetSave\t-1\tm_Server.sfDataSetSaveの呼び出しでエラー\n",
         "9"},
    };
    for (const Case& c : cases) {
        CProxy proxy;
        auto server = std::make_shared<ServerDouble>();
        proxy.setServer(server);
        ASSERT_EQ(proxy.sfSetDBPath(0, path_), QString());
        // The double gives this answer to the path call as well, so it is set only after the path
        // has been accepted with an empty one.
        server->answer = QString::fromUtf8(c.answer);
        ASSERT_EQ(proxy.sfSetType(c.type), QString());
        int16_t no = 0;
        // The type decides which statements exist: enumAll has no header, enumOne has no lines and
        // enumHS has both, with its line statement in an array. That is why the header steps below
        // are skipped for enumAll.
        const vb::Variant head = c.type == enumAll ? vb::Variant() : vb::Variant(QString::fromUtf8(kHeadSQL));
        const vb::Variant detail =
            c.type == enumHS ? texts({kLineSQL}) : vb::Variant(QString::fromUtf8(kLineSQL));
        ASSERT_EQ(proxy.sfDataSetCriate(head, c.type == enumOne ? vb::Variant() : detail, no, noExtras()),
                  QString());
        ASSERT_EQ(proxy.sfSetIDName(texts({"ID"}), texts({"ID"}), texts({"明細ID"}), 0), QString());
        if (c.type != enumAll) {
            proxy.rstHeader()->addNew();
            proxy.rstHeader()->setValue(QStringLiteral("ID"), 9);
            proxy.rstHeader()->update();
        }
        QString mode = QStringLiteral("編集");
        EXPECT_EQ(proxy.sfDataSetSave(QStringLiteral("T_伝票"), QStringLiteral("T_明細"), int16_t(0), mode,
                                      QString()),
                  QString::fromUtf8(c.result))
            << c.answer;
        if (c.type != enumAll) {
            EXPECT_EQ(headerValue(proxy, "ID"), QString::fromUtf8(c.key)) << c.answer;
        }
    }
}

// Goes through the checks in the order a save meets them: no recordsets yet, a header without a
// row, then a table number that does not exist. Each gives an error text under the proxy's own
// name, and the count at the end proves that the server was not reached.
TEST_F(ProxySave, RefusalsBeforeTheServerIsCalled) {
    const auto server = recordSaves();
    QString mode = QStringLiteral("編集");
    EXPECT_EQ(save(mode), QStringLiteral("IProxy_sfDataSetSave\t-1\tIProxy_dfIsRstOkの呼び出しでエラー\n"));

    createKeyedSlip(proxy_);
    // A header without a current row.
    EXPECT_TRUE(save(mode).startsWith(QStringLiteral("IProxy_sfDataSetSave\t3021\t")));
    writeHeader({{"ID", 1}});
    // A detail number the dataset does not hold.
    EXPECT_TRUE(save(mode, int16_t(4)).startsWith(QStringLiteral("IProxy_sfDataSetSave\t")));
    EXPECT_EQ(server->saves, 0);
    // The lines were never filled, so this also shows that moving to the first row of an empty
    // recordset is no error.
    EXPECT_EQ(proxy_.sfRstMoveFirst(proxy_.rstSub(0)), QString());
}

TEST_F(ProxySave, TheHeaderKeyIsCopiedIntoEveryLineOfASlipOnly) {
    createKeyedSlip(proxy_);
    writeHeader({{"ID", 42}});
    fillLines({1, 2, 3});
    ASSERT_EQ(proxy_.sfCopyHeaderID(), QString());
    const auto rst = proxy_.rstSub(0);
    // The copy runs through the lines and leaves the recordset at its end, so a caller must move
    // before reading a line.
    EXPECT_TRUE(rst->eof());
    for (rst->moveFirst(); !rst->eof(); rst->moveNext())
        EXPECT_EQ(vb::CStr(rst->value(QStringLiteral("ID"))), QStringLiteral("42"));

    // With this type the call still reports success but copies nothing: the header now has 43 and
    // the line keeps 42.
    proxy_.setPType(enumOne);
    writeHeader({{"ID", 43}});
    ASSERT_EQ(proxy_.sfCopyHeaderID(), QString());
    rst->moveFirst();
    EXPECT_EQ(vb::CStr(rst->value(QStringLiteral("ID"))), QStringLiteral("42"));
}

}  // namespace
