/*
 * Sends one chosen value at a time through sfDatasetSave and checks either the error number or
 * what was stored. saveHeader and saveLine build a slip that is otherwise valid and put the value
 * into the named column, so that value alone decides the result. A snapshot of slips and lines
 * taken before and after shows whether a refused save left a trace. The last test sends similar
 * values as plain SQL through sfDatasetExecute.
 */
#include "ServerFixture.h"

// Every value a save writes is checked against its column's type and size: a value the column
// cannot hold fails the save with the data runtime's error, and nothing of that save is stored.
namespace {

constexpr int32_t kMismatch = -2147217913;
// VB's run-time error number for an overflow.
constexpr int32_t kOverflow = 6;
constexpr int32_t kTooLong = -2147217887;

class TypedSave : public ServerFixture {
protected:
    // Slip `id` (Null: a new one) with its header fields; `column` receives `value`.
    QString saveHeader(const vb::Variant& id, const char* column, const vb::Variant& value) {
        ServerDataType data;
        data.HeaderIDName = texts({"ID"});
        // These defaults all fit their columns. Each call sends all six fields, so a value from an
        // earlier call does not linger in the slip.
        std::vector<HeaderField> fields = {
            {-1, "Key", "ID", id},   {2, "", "日付", vb::Variant("2024/05/01")},
            {1, "", "摘要", "変更"}, {0, "", "金額", 1200},
            {0, "", "確定", "True"}, {0, "", "順番", 5}};
        for (HeaderField& f : fields)
            if (QString::fromUtf8(f.name) == QString::fromUtf8(column)) f.value = value;
        data.Header = header(fields);
        // A Null id selects the mode for a new slip, any other id the mode for editing. The mode
        // sits in a variable because the save can write it back.
        QString mode = id.isNull() ? QStringLiteral("新規") : QStringLiteral("編集");
        // enumOne with no detail tables saves the header alone.
        return server_.sfDatasetSave(enumOne, data, QStringLiteral("T_伝票"), vb::Variant(), vb::Variant(0),
                                     mode, vb::Variant(QString()), false);
    }

    // A new line of slip 1 whose `column` receives `value`.
    QString saveLine(const char* column, const vb::Variant& value) {
        ServerDataType data;
        data.HeaderIDName = texts({"ID"});
        // The header also changes 摘要. If a refused line left the header's part stored, the
        // snapshot would show it.
        data.Header = header({{-1, "Key", "ID", 1}, {1, "", "摘要", "変更"}});
        addMeisai(data, 1);
        const std::vector<DetailField> fields = {
            {-1, "副Key", "明細ID"}, {0, "主Key", "ID"}, {0, "", "順番"}, {1, "", "科目"}, {0, "", "金額"}};
        // The Null in 明細ID makes this a new line, the third of slip 1.
        std::vector<vb::Variant> line = {vb::Variant::null(), 1, 3, vb::Variant("通信費"), 3000};
        for (size_t g = 0; g < fields.size(); ++g)
            if (QString::fromUtf8(fields[g].name) == QString::fromUtf8(column)) line[g] = value;
        setLines(*meisai(data, 0), fields,
                 {{1, 1, 1, vb::Variant("地代"), 60000}, {2, 1, 2, vb::Variant("雑費"), 40000}, line});
        QString mode = QStringLiteral("編集");
        return server_.sfDatasetSave(enumHS, data, QStringLiteral("T_伝票"), texts({"T_明細"}),
                                     vb::Variant(vb::Array::of({vb::Variant(0)})), mode,
                                     vb::Variant(QString()), false);
    }

    // The file's slips and lines as text, to show that a refused save changed nothing.
    QString snapshot() const {
        // A connection of its own reads what is stored in the file, not what the server may still
        // hold.
        auto cn = std::make_shared<ado::Connection>();
        cn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path_);
        QStringList out;
        // The fixed order makes two snapshots comparable as plain text. Null is spelled out
        // because CStr, as in VB, does not convert it.
        for (const char* sql : {"SELECT * FROM T_伝票 ORDER BY ID", "SELECT * FROM T_明細 ORDER BY 明細ID"}) {
            auto rs = cn->execute(QString::fromUtf8(sql));
            for (; !rs->eof(); rs->moveNext())
                for (int i = 0; i < rs->fields().count(); ++i)
                    out << (rs->value(i).isNull() ? QStringLiteral("Null") : vb::CStr(rs->value(i)));
        }
        cn->close();
        return out.join(u'|');
    }
};

struct RefusedCase {
    const char* name;
    const char* column;
    vb::Variant value;
    int32_t number;
};

// The beginning of a failure text up to and including the second tab. That tab makes startsWith
// check the whole number, so 6 does not match a longer number that begins with 6.
QString result(int32_t number) {
    return QStringLiteral("IServer_sfDatasetSave\t") + QString::number(number) + u'\t';
}

// Each value is tried on a new slip and on slip 1, since inserting and updating must refuse it
// alike.
TEST_F(TypedSave, ValuesTheColumnCannotHoldAreRefusedAndNothingIsStored) {
    // A text that is no number or no real date is a mismatch, and that includes "NaN". A proper
    // number that is too large is an overflow: 99999999999 exceeds the LONG limit of 2147483647,
    // and 1e400 exceeds even a double. 51 characters are one more than the column takes.
    const std::vector<RefusedCase> cases = {
        {"letters in a LONG", "順番", "abc", kMismatch},
        {"a number with letters after it", "順番", "12abc", kMismatch},
        {"NaN", "順番", "NaN", kMismatch},
        {"SQL in a number", "順番", "1) OR (1=1", kMismatch},
        {"beyond a 32-bit LONG", "順番", 99999999999.0, kOverflow},
        {"beyond a 32-bit LONG as text", "順番", "99999999999", kOverflow},
        {"letters in a CURRENCY", "金額", "abc", kMismatch},
        {"1e400 in a CURRENCY", "金額", "1e400", kOverflow},
        {"month 13", "日付", "2024/13/45", kMismatch},
        {"30 February", "日付", "2024/02/30", kMismatch},
        {"letters in a YESNO", "確定", "abc", kMismatch},
        {"51 characters in TEXT(50)", "摘要", QString(51, u'x'), kTooLong},
        {"100,000 characters in TEXT(50)", "摘要", QString(100000, u'あ'), kTooLong},
    };
    // Taken once, before the first case, so a trace left by one case would also show in those
    // after it.
    const QString before = snapshot();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(saveHeader(vb::Variant::null(), c.column, c.value).startsWith(result(c.number)))
            << "new slip";
        EXPECT_TRUE(saveHeader(1, c.column, c.value).startsWith(result(c.number))) << "slip 1";
        EXPECT_EQ(snapshot(), before);
    }
    // The same rules for a detail line, whose 科目 takes 20 characters; 21 are one too many.
    const std::vector<RefusedCase> lines = {
        {"letters in a line's LONG", "順番", "abc", kMismatch},
        {"SQL in a line's CURRENCY", "金額", "1) OR (1=1", kMismatch},
        {"1e400 in a line's CURRENCY", "金額", "1e400", kOverflow},
        {"21 characters in TEXT(20)", "科目", QString(21, u'x'), kTooLong},
    };
    for (const RefusedCase& c : lines) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(saveLine(c.column, c.value).startsWith(result(c.number)));
        EXPECT_EQ(snapshot(), before);
    }
}

struct StoredCase {
    const char* name;
    const char* column;
    vb::Variant value;
    // A null pointer means that the value itself is expected back unchanged.
    const char* stored;  // the column's value read back, as text
};

// Each case edits slip 1 and reads the column back. Blanks around " 12 " and the comma in
// "1,234.5" disappear, and 2.5 becomes 2 because a half goes to the even neighbour; 3.5 would give
// 4.
TEST_F(TypedSave, ValuesTheColumnCanHoldAreStoredInItsType) {
    const std::vector<StoredCase> cases = {
        {"a number as text", "順番", " 12 ", "12"},
        {"a fraction in a LONG rounds half to even", "順番", "2.5", "2"},
        {"grouped digits in a CURRENCY", "金額", "1,234.5", "1234.5"},
        {"29 February of a leap year", "日付", "2024/02/29", "2024/02/29"},
        {"True as text in a YESNO", "確定", "True", "True"},
        {"50 characters in TEXT(50)", "摘要", QString(50, u'あ'), nullptr},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(saveHeader(1, c.column, c.value), QString());
        const vb::Variant stored = scalar(QStringLiteral("SELECT ") + QString::fromUtf8(c.column) +
                                          QStringLiteral(" FROM T_伝票 WHERE ID = 1"));
        // The 50 kana take 150 bytes in UTF-8 and must still fit, so the limit counts characters
        // and not bytes.
        EXPECT_EQ(vb::CStr(stored), c.stored ? QString::fromUtf8(c.stored) : vb::CStr(c.value));
    }
}

TEST_F(TypedSave, FreeSqlThroughTheServerIsCheckedToo) {
    const QString before = snapshot();
    // The server raises its failures to the proxy, the provider's error in the description.
    auto failure = [&](const char* sql) -> QString {
        try {
            server_.sfDatasetExecute(QString::fromUtf8(sql));
        } catch (const vb::Error& e) {
            return e.description();
        }
        return QString();
    };
    // Three ways for a value to reach a column: an UPDATE, an INSERT fed by a SELECT, and an
    // INSERT without column names, where the position alone picks the column. There 99999999999
    // falls on 順番, a LONG.
    EXPECT_TRUE(failure("UPDATE T_伝票 SET 順番 = 'abc' WHERE ID = 1").contains(QString::number(kMismatch)));
    EXPECT_TRUE(failure("INSERT INTO T_伝票 (摘要, 日付) SELECT 'x', '2024/02/30'")
                    .contains(QString::number(kMismatch)));
    // The blank after the 6 keeps a longer number that starts with 6 from matching.
    EXPECT_TRUE(failure("INSERT INTO T_明細 VALUES (9, 1, 99999999999, 'x', 1)").contains(u"No= 6 "_qs));
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
