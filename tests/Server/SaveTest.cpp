/*
 * Checks what saving a slip does to the database: which rows are inserted, updated or deleted,
 * which values and types end up stored, and what the save answers. A test loads a slip or builds a
 * ServerDataType by hand, changes its header or detail lines, hands it to the server through
 * save() or straight to sfDatasetSave, and then reads the tables with SQL of its own. An empty
 * answer means success, "ID" with a number reports the key of a new header, and other text is a
 * failure. The tests count on the fixture's starting rows: slip 1 with two lines, slip 2 with one,
 * so the next new slip is 3.
 */
#include "ServerFixture.h"

namespace {

// Adds to the fixture the helpers the save tests share. Those that read stored lines join a row
// into one text, so that a whole slip is compared with a single QStringList.
class SaveTest : public ServerFixture {
protected:
    // The qualified call is needed: this one-argument version hides the fixture's function of the
    // same name, which also takes the server.
    ServerDataType loadedSlip(int id) { return ServerFixture::loadedSlip(server_, id); }

    // Saves with the edit mode given and returns the server's answer. The save takes the mode by
    // reference and may change it; a caller who wants the mode left afterwards passes modeAfter,
    // otherwise the by-value parameter serves as the variable and the change is dropped.
    QString save(ServerDataType& data, QString 新規編集 = QStringLiteral("編集"), enumProxyType type = enumHS,
                 QString* modeAfter = nullptr) {
        QString& mode = modeAfter ? *modeAfter : 新規編集;
        // Sets the caller's variable to the starting mode, so whatever modeAfter held before has
        // no influence. Without modeAfter this assigns the parameter to itself.
        mode = 新規編集;
        return saveSlip(server_, data, mode, type);
    }

    // The stored lines of a slip in their order, each as "順番|科目|金額|科目's type|金額's type".
    QStringList storedLinesWithTypes(int id) {
        jet::Database db = jet::Database::open(path_);
        // Joining with || gives Null as soon as one part is Null, hence the coalesce around both
        // columns. typeof tells a stored text 500 from a number 500, which read the same once
        // joined.
        jet::Query lines = db.queryNative(
            QStringLiteral(
                "SELECT 順番 || '|' || coalesce(科目, 'Null') || '|' || coalesce(金額, 'Null') || "
                "'|' || typeof(科目) || '|' || typeof(金額) FROM T_明細 WHERE ID = %1 ORDER BY 順番")
                .arg(id));
        QStringList read;
        while (lines.next()) read << vb::CStr(lines.value(0));
        return read;
    }
    // The lines of a slip as "順番|部門ID" (Null as "Null").
    QStringList storedDepartments(int id) {
        jet::Database db = jet::Database::open(path_);
        // A slip whose lines have no 部門ID still gives one entry per line, such as "1|Null",
        // because coalesce keeps the joined text from turning Null.
        jet::Query lines = db.queryNative(
            QStringLiteral(
                "SELECT 順番 || '|' || coalesce(部門ID, 'Null') FROM T_明細 WHERE ID = %1 ORDER BY 順番")
                .arg(id));
        QStringList read;
        while (lines.next()) read << vb::CStr(lines.value(0));
        return read;
    }
};

TEST_F(SaveTest, HeaderWithTwoDetailsRoundTripsAndReleasesTheLock) {
    exec(QStringLiteral("UPDATE T_伝票 SET 編集中 = 1 WHERE ID = 1"));
    ServerDataType data = loadedSlip(1);
    // Value 2 of the loaded header is 摘要. The doubled quotes belong to the value here, so both
    // must come back: a save that pasted the text into its SQL unescaped would store one of each
    // pair.
    data.Header(dataset::Value, 2) = QStringLiteral("家賃 'O''Brien' 分");
    EXPECT_EQ(save(data), QString());
    ServerDataType again = loadedSlip(1);
    // Compares each of the first six header values with what a fresh load returns, so a field the
    // test did not touch must survive the save as well.
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(vb::CStr(again.Header(dataset::Value, f)), vb::CStr(data.Header(dataset::Value, f))) << f;
    EXPECT_EQ(count(QStringLiteral("SELECT 確定 FROM T_伝票 WHERE ID = 1")), -1);
    // The mark was set to 1 above; a released slip holds 2.
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 1")), 2);
    // Indexes are line and field, both from 0: the second line's 科目.
    EXPECT_EQ(vb::CStr(meisai(again, 0)->一次Meisai()(1, 3)), QStringLiteral("雑費"));
    // Two lines of slip 1 and one of slip 2: saving unchanged lines must update them in place, not
    // add them again.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_メモ")), 1);
}

TEST_F(SaveTest, NullAmountAndNoStayAsTheyWere) {
    ServerDataType data = loadedSlip(2);
    EXPECT_EQ(save(data), QString());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 金額 FROM T_伝票 WHERE ID = 2")).isNull());
    // The comparison is left to SQL, where a Null 確定 matches nothing; the count of 1 therefore
    // shows a real False.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE ID = 2 AND 確定 = False")), 1);
}

TEST_F(SaveTest, LinesAreDeletedUpdatedAndInsertedWithTheHeadersKey) {
    ServerDataType data = loadedSlip(1);
    // Stored: line 1 地代, line 2 雑費. Sent: line 1 changed, a new line without its key.
    setLines(*meisai(data, 0), kLineFields,
             {{vb::Variant("1"), vb::Variant::null(), 1, vb::Variant("地代(改)"), 61000},
              {vb::Variant::null(), vb::Variant::null(), 2, vb::Variant("通信費"), 3000}});
    EXPECT_EQ(save(data), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE 明細ID = 2")), 0);
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 科目 FROM T_明細 WHERE 明細ID = 1"))),
              QStringLiteral("地代(改)"));
    // The new line was sent with a Null main key and is found under ID 1, which it can only have
    // from the header.
    EXPECT_EQ(
        count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 1 AND 科目 = '通信費' AND 順番 = 2")),
        1);
    // Slip 2's line was not among the lines sent either; the deletion must stay within the saved
    // slip.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 2")), 1);
}

TEST_F(SaveTest, ALineTableThatGainsAColumnBetweenSavesOfTheSameFieldsIsWrittenInFull) {
    // The same fields are sent twice; between the saves the table gains the column of one of them.
    const std::vector<DetailField> fields = {{-1, "副Key", "明細ID"}, {0, "主Key", "ID"}, {0, "", "順番"},
                                             {1, "", "科目"},         {0, "", "金額"},    {1, "", "備考"}};
    // In the first round T_明細 has no column 備考, and the save must still succeed, passing over that
    // field. In the second round the column exists and the same field must be written; a save that
    // went by the columns it found the first time would leave it Null.
    for (const char* note : {"初回", "二回目"}) {
        ServerDataType data = loadedSlip(1);
        setLines(*meisai(data, 0), fields,
                 {{vb::Variant("1"), vb::Variant::null(), 1, vb::Variant("地代"), 60000,
                   vb::Variant(QString::fromUtf8(note))}});
        EXPECT_EQ(save(data), QString()) << note;
        // Only after the first round: adding the column a second time would fail.
        if (QByteArray(note) == "初回") exec(QStringLiteral("ALTER TABLE T_明細 ADD COLUMN 備考 TEXT(20)"));
    }
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 備考 FROM T_明細 WHERE 明細ID = 1"))),
              QStringLiteral("二回目"));
}

TEST_F(SaveTest, AHeaderTableThatGainsAColumnBetweenSavesOfTheSameFieldsIsWrittenInFull) {
    for (const char* note : {"初回", "二回目"}) {
        ServerDataType data = loadedSlip(1);
        // Values 0, 1 and 2 of the loaded header are ID, 日付 and 摘要. They are read through h while
        // the new header is being built, before the assignment replaces the one they came from; h
        // must not be used after that.
        const vb::Array& h = data.Header.asArray();
        data.Header = header({{-1, "Key", "ID", h(dataset::Value, 0)},
                              {2, "", "日付", h(dataset::Value, 1)},
                              {1, "", "摘要", h(dataset::Value, 2)},
                              {1, "", "備考", vb::Variant(QString::fromUtf8(note))}});
        EXPECT_EQ(save(data), QString()) << note;
        if (QByteArray(note) == "初回") exec(QStringLiteral("ALTER TABLE T_伝票 ADD COLUMN 備考 TEXT(20)"));
    }
    // The column did not exist in the first round, so 二回目 can only come from the second save.
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 備考 FROM T_伝票 WHERE ID = 1"))),
              QStringLiteral("二回目"));
}

// A header whose fields leave out the edit mark has the mark released all the same, whether its
// values change or not.
TEST_F(SaveTest, AHeaderWithoutTheEditMarkAmongItsFieldsHasItReleased) {
    // The same text twice on purpose: the first round changes 家賃 to 変更, the second sends the value
    // already stored. The mark must be released in both.
    for (const char* note : {"変更", "変更"}) {
        // Set again in each round, since the save before left the mark at 2 and the second round
        // would otherwise prove nothing.
        exec(QStringLiteral("UPDATE T_伝票 SET 編集中 = 1 WHERE ID = 1"));
        ServerDataType data = loadedSlip(1);
        const vb::Array& h = data.Header.asArray();
        data.Header = header(
            {{-1, "Key", "ID", h(dataset::Value, 0)}, {1, "", "摘要", vb::Variant(QString::fromUtf8(note))}});
        EXPECT_EQ(save(data), QString()) << note;
        EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 1")), 2) << note;
        EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))),
                  QString::fromUtf8(note));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT 編集中 FROM T_伝票 WHERE ID = 2")), 2);
}

// The same fields saved again with their key markers changed: each save finds its row by the keys
// it marks now, and a header left without a key is refused, whatever the save before it marked.
TEST_F(SaveTest, ChangedKeyMarkersOfTheSameFieldsAreReadAtEachSave) {
    // The stored 摘要 after the four steps is 一回目, 一回目, 三回目, 三回目: a refused step leaves the text of
    // the last accepted one. "Key2" is refused just like an empty marker, so a marker that merely
    // begins with "Key" does not count.
    const struct {
        const char* marker;  // of the field ID
        const char* memo;
        bool saved;
    } steps[] = {
        {"Key", "一回目", true}, {"", "二回目", false}, {"Key", "三回目", true}, {"Key2", "四回目", false}};
    QString stored = QStringLiteral("家賃");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.memo);
        ServerDataType data;
        // HeaderIDName names ID in every step, so the marker in the header alone decides whether
        // the save has a key.
        data.HeaderIDName = texts({"ID"});
        data.Header =
            header({{0, step.marker, "ID", 1}, {1, "", "摘要", vb::Variant(QString::fromUtf8(step.memo))}});
        QString mode = QStringLiteral("編集");
        const QString result = server_.sfDatasetSave(enumOne, data, QStringLiteral("T_伝票"), vb::Variant(),
                                                     vb::Variant(), mode, vb::Variant(), false);
        EXPECT_EQ(result.isEmpty(), step.saved) << result.toStdString();
        if (step.saved) stored = QString::fromUtf8(step.memo);
        EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))), stored);
        // A save without a usable key could also go wrong by writing to every slip or by adding a
        // new one; either would put the step's text in a row other than 1.
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE ID <> 1 AND 摘要 = '%1'")
                            .arg(QString::fromUtf8(step.memo))),
                  0);
    }
}

// A header laid out otherwise than the proxy lays it out is read value by value, as it always was:
// a value outside it fails the save (error 9) and nothing is written.
TEST_F(SaveTest, AHeaderOfAnotherShapeFailsOnTheValueItLacks) {
    // Each shape spoils one thing. The first has all its rows, but its fields run from 1 to 2, so
    // there is no field 0; the second has fields 0 and 1, but its rows end at Name, before the
    // values.
    const struct {
        const char* label;
        vb::Array::Bounds rows, fields;
    } shapes[] = {{"fields numbered from 1", {0, dataset::kHeaderLastRow}, {1, 2}},
                  {"without its row of values", {0, dataset::Name}, {0, 1}}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.label);
        vb::Array h({shape.rows, shape.fields});
        const int32_t first = shape.fields.lower;
        // The second shape has no Value row, so the test itself must not write one there.
        const bool values = shape.rows.upper >= dataset::Value;
        h(dataset::Kind, first) = QStringLiteral("0"), h(dataset::Marker, first) = QStringLiteral("Key");
        h(dataset::Name, first) = QStringLiteral("ID");
        h(dataset::Kind, first + 1) = QStringLiteral("1"),
                                 h(dataset::Name, first + 1) = QStringLiteral("摘要");
        if (values) h(dataset::Value, first) = 1, h(dataset::Value, first + 1) = QStringLiteral("形違い");
        ServerDataType data;
        data.HeaderIDName = texts({"ID"});
        data.Header = vb::Variant(std::move(h));
        QString mode = QStringLiteral("編集");
        const QString result = server_.sfDatasetSave(enumOne, data, QStringLiteral("T_伝票"), vb::Variant(),
                                                     vb::Variant(), mode, vb::Variant(), false);
        // The answer is made of the procedure's name, the error number and the description,
        // separated by tabs; only the first two are compared.
        EXPECT_TRUE(result.startsWith(QStringLiteral("IServer_sfDatasetSave\t9\t"))) << result.toStdString();
        EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))),
                  QStringLiteral("家賃"));
    }
}

TEST_F(SaveTest, ManyRemovedLinesAreDeletedAndOnlyThose) {
    // Slip 1 holds 1,202 lines, more than one statement deletes at a time; one line is sent back.
    for (int n = 3; n <= 1202; ++n)
        exec(QStringLiteral("INSERT INTO T_明細 (ID, 順番, 科目, 金額) VALUES (1, %1, '雑費', %1)").arg(n));
    ServerDataType data = loadedSlip(1);
    setLines(*meisai(data, 0), kLineFields,
             {{vb::Variant("1"), vb::Variant::null(), 1, vb::Variant("地代"), 60000}});
    EXPECT_EQ(save(data), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE 明細ID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 2")), 1);
}

TEST_F(SaveTest, NewHeaderReportsItsKeyAndItsLinesCarryIt) {
    ServerDataType data = loadedSlip(1);
    // Without a key the header is inserted as a new slip, although the save is asked for in the
    // mode 編集.
    data.Header(dataset::Value, 0) = vb::Variant::null();
    setLines(*meisai(data, 0), kLineFields,
             {{vb::Variant::null(), vb::Variant::null(), 1, vb::Variant("備品"), 500},
              {vb::Variant::null(), vb::Variant::null(), 2, vb::Variant("消耗品"), 700}});
    QString mode;
    const QString result = save(data, QStringLiteral("編集"), enumHS, &mode);
    EXPECT_EQ(result, QStringLiteral("ID3"));
    // The save corrects the mode it was given, so the caller learns that a new slip was made.
    EXPECT_EQ(mode, QStringLiteral("新規"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 3")), 2);
    // The note loaded with slip 1 was left in the data, so the new slip gets it under its own key.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_メモ WHERE ID = 3")), 1);
    // Slip 1 was only the source of the loaded data; its own two lines must still be there.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 1")), 2);
}

// The lines' INSERT is run once per line with only the values that differ from the line before
// bound again: every line holds its own values, whether they repeat, change, go Null or come back,
// and a text that looks like a number stays a text.
TEST_F(SaveTest, EachInsertedLineHoldsItsOwnValuesWhateverTheLineBeforeHeld) {
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 0) = vb::Variant::null();
    const vb::Variant null = vb::Variant::null();
    setLines(*meisai(data, 0), kLineFields,
             {{null, null, 1, vb::Variant("備品"), 500},
              {null, null, 2, vb::Variant("備品"), 500},
              {null, null, 3, null, null},
              {null, null, 4, vb::Variant("備品"), null},
              {null, null, 5, vb::Variant("500"), 500.5},
              {null, null, 6, vb::Variant("500"), 500}});
    // Asserted rather than expected, because the lines are then read from slip 3, which exists
    // only if this save succeeded.
    ASSERT_EQ(save(data, QStringLiteral("新規")), QStringLiteral("ID3"));
    EXPECT_EQ(storedLinesWithTypes(3),
              QStringList({"1|備品|500|text|integer", "2|備品|500|text|integer", "3|Null|Null|null|null",
                           "4|備品|Null|text|null", "5|500|500.5|text|real", "6|500|500|text|integer"}));
}

// Values of a line that are not their own parameters (whole numbers held as Doubles, a number for a
// text column, a text without characters) are each turned into theirs, beside the values that are:
// several of them in one line keep their own values, and the empty text stays a text, never Null.
TEST_F(SaveTest, ALineOfValuesTurnedIntoParametersHoldsEachOfThem) {
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 0) = vb::Variant::null();
    const vb::Variant null = vb::Variant::null();
    // Whole Doubles such as 500.0 and the Currency 700 must be stored as integers, and 123 as the
    // text "123". The last line sends 4.0 for three columns at once, which must give 4, the text
    // "4" and 4.
    setLines(*meisai(data, 0), kLineFields,
             {{null, null, 1.0, vb::Variant(QString()), 500.0},
              {null, null, 2.0, 123, vb::Currency::fromWhole(700)},
              {null, null, 3, vb::Variant("x"), 800.25},
              {null, null, 4.0, 4.0, 4.0}});
    ASSERT_EQ(save(data, QStringLiteral("新規")), QStringLiteral("ID3"));
    // Nothing between the first two bars means a text without characters; a Null would read "Null"
    // there and have the type null.
    EXPECT_EQ(storedLinesWithTypes(3), QStringList({"1||500|text|integer", "2|123|700|text|integer",
                                                    "3|x|800.25|text|real", "4|4|4|text|integer"}));
}

// Each inserted line's date is written as its own, whether it repeats the line before's, changes,
// carries a time, is the zero date (Null) or is a text.
TEST_F(SaveTest, EachInsertedLineHoldsItsOwnDate) {
    exec(QStringLiteral("ALTER TABLE T_明細 ADD COLUMN 日付 DATETIME"));
    const std::vector<DetailField> fields = {
        {-1, "副Key", "明細ID"}, {0, "主Key", "ID"}, {0, "", "順番"}, {2, "", "日付"}};
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 0) = vb::Variant::null();
    const vb::Variant null = vb::Variant::null();
    // Dates are day numbers with the time as a fraction: 45413 is 1 May 2024, and 45414.5 is noon
    // on 2 May.
    const vb::Variant may1 = vb::Variant::date(45413.0), may2 = vb::Variant::date(45414.5);
    setLines(*meisai(data, 0), fields,
             {{null, null, 1, may1},
              {null, null, 2, may1},
              {null, null, 3, may2},
              {null, null, 4, may1},
              {null, null, 5, vb::Variant::date(0.0)},
              {null, null, 6, null},
              {null, null, 7, vb::Variant("2024/05/03")},
              {null, null, 8, may1}});
    ASSERT_EQ(save(data, QStringLiteral("新規")), QStringLiteral("ID3"));
    jet::Database db = jet::Database::open(path_);
    jet::Query lines = db.queryNative(QStringLiteral(
        "SELECT 順番 || '|' || coalesce(日付, 'Null') FROM T_明細 WHERE ID = 3 ORDER BY 順番"));
    QStringList read;
    while (lines.next()) read << vb::CStr(lines.value(0));
    // A date without a time is stored as the day alone, and the text "2024/05/03" ends up in the
    // same form as the real dates.
    EXPECT_EQ(read, QStringList({"1|2024-05-01", "2|2024-05-01", "3|2024-05-02 12:00:00", "4|2024-05-01",
                                 "5|Null", "6|Null", "7|2024-05-03", "8|2024-05-01"}));
}

// A line of two date columns writes each its own date, the same or not, line after line.
TEST_F(SaveTest, EachDateOfALineIsWrittenAsItsOwn) {
    exec(QStringLiteral("ALTER TABLE T_明細 ADD COLUMN 日付 DATETIME"));
    exec(QStringLiteral("ALTER TABLE T_明細 ADD COLUMN 支払日 DATETIME"));
    const std::vector<DetailField> fields = {
        {-1, "副Key", "明細ID"}, {0, "主Key", "ID"}, {0, "", "順番"}, {2, "", "日付"}, {2, "", "支払日"}};
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 0) = vb::Variant::null();
    const vb::Variant null = vb::Variant::null();
    const vb::Variant may1 = vb::Variant::date(45413.0), may2 = vb::Variant::date(45414.0);
    setLines(*meisai(data, 0), fields,
             {{null, null, 1, may1, may2}, {null, null, 2, may1, may1}, {null, null, 3, may2, may1}});
    ASSERT_EQ(save(data, QStringLiteral("新規")), QStringLiteral("ID3"));
    jet::Database db = jet::Database::open(path_);
    jet::Query lines = db.queryNative(
        QStringLiteral("SELECT 順番 || '|' || 日付 || '|' || 支払日 FROM T_明細 WHERE ID = 3 ORDER BY 順番"));
    QStringList read;
    while (lines.next()) read << vb::CStr(lines.value(0));
    EXPECT_EQ(read,
              QStringList({"1|2024-05-01|2024-05-02", "2|2024-05-01|2024-05-01", "3|2024-05-02|2024-05-01"}));
}

// Lines handed over as rows of values (as the proxy sends a recordset's lines) are written as the same
// lines in an array are: each column from its field, the header's key in the main-key column. A row
// without a value for every field sent is refused before anything is written.
TEST_F(SaveTest, LinesSentAsRowsAreWrittenAsTheSameLinesInAnArray) {
    const vb::Variant null = vb::Variant::null();
    // The second line brings a main key of its own, 99, which must give way to the header's key 1.
    const CMeisai::Rows lines = {{vb::Variant("1"), null, 1, vb::Variant("地代(改)"), 61000},
                                 {null, vb::Variant(99), 2, vb::Variant("通信費"), 3000.5},
                                 {null, null, 3, null, null}};
    const auto stored = [&](int id) {
        jet::Database db = jet::Database::open(path_);
        jet::Query query = db.queryNative(
            QStringLiteral("SELECT 順番 || '|' || coalesce(科目, 'Null') || '|' || coalesce(金額, 'Null') || "
                           "'|' || typeof(金額) FROM T_明細 WHERE ID = %1 ORDER BY 順番")
                .arg(id));
        QStringList read;
        while (query.next()) read << vb::CStr(query.value(0));
        return read;
    };
    const QStringList expected = {"1|地代(改)|61000|integer", "2|通信費|3000.5|real", "3|Null|Null|null"};
    struct Case {
        const char* what;
        bool rows;
    };
    for (const Case c : {Case{"array", false}, Case{"rows", true}}) {
        // Removes the lines the case before inserted, whose keys lie above 2, so that both cases
        // must end with the same three lines. In the first case it finds nothing to delete.
        exec(QStringLiteral("DELETE * FROM T_明細 WHERE ID = 1 AND 明細ID > 2"));
        ServerDataType data = loadedSlip(1);
        setLines(*meisai(data, 0), kLineFields, lines);
        // setRows is given values only, so setLines must come first to supply the fields they
        // belong to.
        if (c.rows) meisai(data, 0)->setRows(lines);
        ASSERT_EQ(save(data), QString()) << c.what;
        EXPECT_EQ(stored(1), expected) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE 明細ID = 2")), 0) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 99")), 0) << c.what;
    }

    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 2) = QStringLiteral("変更");
    setLines(*meisai(data, 0), kLineFields, lines);
    CMeisai::Rows short_ = lines;
    // The second row now has four values for five fields. The row before it is complete, so a save
    // that wrote row by row would have begun writing before it met the short one.
    short_[1].pop_back();
    meisai(data, 0)->setRows(short_);
    // Built only for its number and description, so the expected answer follows the error's own
    // wording.
    const vb::Error outside(vb::err::kSubscript);
    EXPECT_EQ(save(data), vb::errorLine(QStringLiteral("IServer_sfDatasetSave "), outside.number(),
                                        outside.description()));
    // The two rows without a stored key would have been added as further lines had anything been
    // written.
    EXPECT_EQ(stored(1), expected);
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))),
              QStringLiteral("家賃"));
}

TEST_F(SaveTest, NewHeaderWithAGivenKeyReportsThatKeyNotTheLargest) {
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Kind, 0) = QStringLiteral("0");
    data.Header(dataset::Value, 0) = 7;
    // A slip with a larger key is added after the load. Reporting the largest key in the table
    // would answer ID50 instead of ID7.
    exec(QStringLiteral("INSERT INTO T_伝票 (ID, 摘要) VALUES (50, '他の利用者')"));
    EXPECT_EQ(save(data, QStringLiteral("新規")), QStringLiteral("ID7"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_明細 WHERE ID = 7")), 2);
}

TEST_F(SaveTest, FailingDetailRollsTheHeaderBack) {
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 2) = QStringLiteral("変更");
    // The header and the first detail are valid and only this note, with Null as its last value,
    // must fail. The header's changed 摘要 must then be undone and the stored note kept.
    setLines(*meisai(data, 1), kNoteFields,
             {{vb::Variant::null(), vb::Variant::null(), 1, vb::Variant::null()}});
    EXPECT_FALSE(save(data).isEmpty());
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))),
              QStringLiteral("家賃"));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_メモ")), 1);
}

TEST_F(SaveTest, LineDeletedByAnotherUserFailsTheSave) {
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 2) = QStringLiteral("変更");
    // Another user deleted line 2 after our load; ours still sends it with its stored key.
    exec(QStringLiteral("DELETE * FROM T_明細 WHERE 明細ID = 2"));
    const QString result = save(data);
    // The message has to name the table in which the line was missing. The header's change must
    // not remain either, so the slip is never half saved.
    EXPECT_TRUE(result.contains(QStringLiteral("T_明細"))) << result.toStdString();
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))),
              QStringLiteral("家賃"));
}

TEST_F(SaveTest, HeaderWithoutKeyIsRefused) {
    ServerDataType data;
    data.HeaderIDName = texts({"ID"});
    data.Header = header({{1, "", "摘要", vb::Variant("全部")}});
    QString mode = QStringLiteral("編集");
    const QString result = server_.sfDatasetSave(enumOne, data, QStringLiteral("T_伝票"), vb::Variant(),
                                                 vb::Variant(), mode, vb::Variant(), false);
    EXPECT_TRUE(result.startsWith(QStringLiteral("IServer_sfDatasetSave\t-1\t"))) << result.toStdString();
    // Looks through the whole table, since an UPDATE without a key would have given every slip
    // this text.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE 摘要 = '全部'")), 0);
}

TEST_F(SaveTest, OneRecordInsertedWithTheNextOrderNumber) {
    ServerDataType data;
    data.HeaderIDName = texts({"ID"});
    data.Header = header({{-1, "Key", "ID", vb::Variant::null()},
                          {1, "", "摘要", vb::Variant("O'Neil")},
                          {0, "", "順番", vb::Variant::null()},
                          {1, "", "計算列", vb::Variant("x")}});
    // Has to be switched on before the save; the header sends 順番 as Null and the server fills in
    // the next number.
    server_.setHSJyunbanIncrimente(true);
    QString mode = QStringLiteral("新規");
    EXPECT_EQ(server_.sfDatasetSave(enumOne, data, QStringLiteral("T_伝票"), vb::Variant(), vb::Variant(),
                                    mode, vb::Variant(), false),
              QString());
    EXPECT_EQ(count(QStringLiteral("SELECT 順番 FROM T_伝票 WHERE 摘要 = 'O''Neil'")), 3);
    // The number is also written back into the caller's header, where 順番 is field 2 in this
    // layout.
    EXPECT_EQ(vb::CLng(data.Header(dataset::Value, 2)), 3);
}

TEST_F(SaveTest, AllRowsDeletesUpdatesAndInserts) {
    ServerDataType data;
    addMeisai(data, 1);
    const std::vector<DetailField> fields = {{-1, "副Key", "科目ID"}, {1, "", "名前"}, {0, "", "順番"}};
    setLines(
        *meisai(data, 0), fields,
        {{vb::Variant("1"), vb::Variant("現金(改)"), 1}, {vb::Variant::null(), vb::Variant("売掛金"), 2}});
    QString mode;
    // Here the rows of T_科目 are the data themselves: no header table is named, and allSql is the
    // statement that selects the stored rows the sent ones are compared with.
    auto saveAll = [&](const QString& allSql) {
        return server_.sfDatasetSave(enumAll, data, vb::Variant(), QStringLiteral("T_科目"), 0, mode, allSql,
                                     true);
    };
    // An empty statement is refused before anything is deleted, as the count that follows shows.
    EXPECT_TRUE(saveAll(QString()).contains(QStringLiteral("AllSQLが空文")));
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目 WHERE 科目ID = 2")), 1);
    EXPECT_EQ(saveAll(QStringLiteral("SELECT * FROM T_科目")), QString());
    // Looked up by name, because the key 2 of the deleted row is given to the new one.
    EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_科目 WHERE 名前 = '預金'")), 0);
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 名前 FROM T_科目 WHERE 科目ID = 1"))),
              QStringLiteral("現金(改)"));
    // Numbered by the server: the largest key (1) + 1.
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 名前 FROM T_科目 WHERE 科目ID = 2"))),
              QStringLiteral("売掛金"));
}

TEST_F(SaveTest, NothingWrittenWithTheSqlSwitchOrForHsS) {
    ServerDataType data = loadedSlip(1);
    data.Header(dataset::Value, 2) = QStringLiteral("変更");
    EXPECT_EQ(save(data, QStringLiteral("編集"), enumHsS), QString());
    // The switch is set only after the enumHsS save, so that save is tried without it. Both answer
    // as if they had succeeded, and the single check at the end covers both.
    server_.sfSetDBPath(1, path_);
    EXPECT_EQ(save(data), QString());
    EXPECT_EQ(vb::CStr(scalar(QStringLiteral("SELECT 摘要 FROM T_伝票 WHERE ID = 1"))),
              QStringLiteral("家賃"));
}

}  // namespace

// Each case opens a series, runs one statement on slip 2, saves slip 1 and ends the series. Both
// changes must be kept together or lost together.
TEST_F(SaveTest, ASaveInsideASeriesIsOneOfItsSteps) {
    const struct {
        const char* label;
        bool saveFails;
        bool commit;
        int memo;  // the header's 摘要 is 'series' afterwards: 1, else 0
    } cases[] = {
        {"committed at the end", false, true, 1},
        {"cancelled", false, false, 0},
        {"a failed save ends the series", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ServerDataType data = loadedSlip(1);
        data.Header(dataset::Value, 2) = QStringLiteral("series");
        // A slip deleted since it was loaded: its UPDATE finds no row.
        if (c.saveFails) data.Header(dataset::Value, 0) = 99;
        ASSERT_EQ(server_.sfExecuteTransOn(), QString());
        ASSERT_EQ(server_.sfExecuteTrans(QStringLiteral("UPDATE T_伝票 SET 確定 = True WHERE ID = 2")),
                  QString());
        const QString saved = save(data);
        EXPECT_EQ(saved.isEmpty(), !c.saveFails) << saved.toStdString();
        // A failed save closes the series at once, so the server no longer reports one as running;
        // a successful save leaves it open for further steps.
        EXPECT_EQ(server_.ExecuteTrans(), !c.saveFails);
        // The failing case also calls sfExecuteTransOff, which must answer without an error
        // although the series is already over.
        if (c.commit)
            EXPECT_EQ(server_.sfExecuteTransOff(), QString());
        else
            server_.sfExecuteTransCancel();
        EXPECT_FALSE(server_.ExecuteTrans());
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE 摘要 = 'series'")), c.memo);
        // The same expected number as for the save: 1 when the series was committed, 0 when it was
        // cancelled or the save failed.
        EXPECT_EQ(count(QStringLiteral("SELECT Count(*) FROM T_伝票 WHERE ID = 2 AND 確定 = True")), c.memo)
            << "the series' other step goes with the save";
        // Clears both columns for the next case, which would otherwise count what the committed
        // one left behind.
        exec(QStringLiteral("UPDATE T_伝票 SET 摘要 = '', 確定 = False"));
    }
}

// A new slip whose header and lines send Null for fields the screen did not fill in: the columns
// that declare a default take it, as if the fields had not been sent; the others stay Null.
TEST_F(SaveTest, FieldsSentNullInANewRecordTakeTheirColumnsDefaults) {
    exec(QStringLiteral("ALTER TABLE T_伝票 ADD COLUMN 認証 SHORT DEFAULT 2"));
    exec(QStringLiteral("ALTER TABLE T_明細 ADD COLUMN 部門ID LONG DEFAULT 0"));
    ServerDataType data = loadedSlip(1);
    const vb::Variant null = vb::Variant::null();
    // 認証 has a default and must become 2, while 金額 has none and must stay Null.
    data.Header = header({{-1, "Key", "ID", null},
                          {2, "", "日付", vb::Variant("2024/04/03")},
                          {1, "", "摘要", vb::Variant("備品")},
                          {0, "", "金額", null},
                          {0, "", "確定", null},
                          {0, "", "順番", 3},
                          {0, "", "認証", null}});
    // Works on a copy, as the other tests use kLineFields without 部門ID.
    std::vector<DetailField> fields = kLineFields;
    fields.push_back({0, "", "部門ID"});
    // The first line sends Null for 部門ID and the second sends 5, giving "1|0" and "2|5": whether
    // the default applies is decided line by line, not once for the whole save.
    setLines(*meisai(data, 0), fields,
             {{null, null, 1, vb::Variant("備品"), 500, null}, {null, null, 2, vb::Variant("雑費"), 700, 5}});
    ASSERT_EQ(save(data, QStringLiteral("新規")), QStringLiteral("ID3"));
    EXPECT_EQ(count(QStringLiteral("SELECT 認証 FROM T_伝票 WHERE ID = 3")), 2);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT 金額 FROM T_伝票 WHERE ID = 3")).isNull());
    EXPECT_EQ(storedDepartments(3), QStringList({"1|0", "2|5"}));
}
