/*
 * Gives each test a Jet file of its own in a temporary directory, a CServer pointed at it, and
 * builders for the datasets a load or save works on. Set-up creates and fills the tables through
 * jet::Database and only then hands the path to the server. The scalar, exec and count helpers go
 * round the server on a connection of their own, so a test sees what the file holds. For a round
 * trip, loadedSlip loads through the server and rebuilds header and blocks with kind codes and
 * markers, and saveSlip takes the result.
 */
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "QStringPrint.h"
#include "Server/CMeisai.h"
#include "Server/CServer.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

// A small company file: slips with their lines and notes (two detail tables) and a list of accounts.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.filePath(QStringLiteral("company.mdb"));
        {
            // The inner block ends this handle's life before the server gets the path, so set-up
            // and server never hold the file at the same time.
            jet::Database db = jet::Database::create(path_);
            for (const char* sql : {
                     "CREATE TABLE T_伝票 (ID COUNTER PRIMARY KEY, 日付 DATETIME, 摘要 TEXT(50), 金額 "
                     "CURRENCY, "
                     "確定 YESNO, 順番 LONG, 編集中 SHORT)",
                     "CREATE TABLE T_明細 (明細ID COUNTER PRIMARY KEY, ID LONG, 順番 LONG, 科目 TEXT(20), "
                     "金額 CURRENCY)",
                     "CREATE TABLE T_メモ (メモID COUNTER PRIMARY KEY, ID LONG, 順番 LONG, 内容 TEXT(50) NOT "
                     "NULL)",
                     "CREATE TABLE T_科目 (科目ID COUNTER PRIMARY KEY, 名前 TEXT(20), 順番 LONG)",
                     "INSERT INTO T_伝票 (日付, 摘要, 金額, 確定, 順番, 編集中) VALUES (#2024/04/01#, "
                     "'家賃', 100000, "
                     "True, 1, 2)",
                     "INSERT INTO T_伝票 (日付, 摘要, 金額, 確定, 順番, 編集中) VALUES (#2024/04/02#, "
                     "'電気', NULL, "
                     "False, 2, 2)",
                     "INSERT INTO T_明細 (ID, 順番, 科目, 金額) VALUES (1, 1, '地代', 60000)",
                     "INSERT INTO T_明細 (ID, 順番, 科目, 金額) VALUES (1, 2, '雑費', 40000)",
                     "INSERT INTO T_明細 (ID, 順番, 科目, 金額) VALUES (2, 1, '電気', 5000)",
                     "INSERT INTO T_メモ (ID, 順番, 内容) VALUES (1, 1, 'メモA')",
                     "INSERT INTO T_科目 (名前, 順番) VALUES ('現金', 1)",
                     "INSERT INTO T_科目 (名前, 順番) VALUES ('預金', 2)",
                 }) {
                db.execute(QString::fromUtf8(sql));
            }
        }
        // The 0 makes the server work on this file; TransactionTest passes 1 instead and finds
        // that its statements have no effect.
        server_.sfSetDBPath(0, path_);
    }

    // One value read through a connection of the test's own.
    vb::Variant scalar(const QString& sql) const {
        auto cn = std::make_shared<ado::Connection>();
        cn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path_);
        auto rs = cn->execute(sql);
        // Only the first column of the first row counts. No row gives an Empty Variant, which
        // stays distinct from a Null stored in the column. The value is taken before the
        // connection closes.
        vb::Variant v = rs->eof() ? vb::Variant() : rs->value(0);
        cn->close();
        return v;
    }
    void exec(const QString& sql) const {
        auto cn = std::make_shared<ado::Connection>();
        cn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path_);
        cn->execute(sql);
        cn->close();
    }
    int32_t count(const QString& sql) const { return vb::CLng(scalar(sql)); }

    // Detail blocks "0", "1", ... as the proxy creates them.
    static void addMeisai(ServerDataType& data, int blocks) {
        // The keys start at "0" on each call, so call this once per dataset; a second call would
        // add the same keys again.
        for (int i = 0; i < blocks; ++i)
            data.Meisai2->add(vb::Variant(std::make_shared<CMeisai>()), QString::number(i));
    }
    static std::shared_ptr<CMeisai> meisai(const ServerDataType& data, int number) {
        // The number is turned into text because blocks are looked up by key, not by position.
        return data.Meisai2->item(QString::number(number)).objectAs<CMeisai>();
    }

    // One column of a header. In these tests kind -1 goes with the auto-number key, 1 with texts,
    // 2 with dates and 0 with numbers and Yes/No.
    struct HeaderField {
        int kind;
        const char* marker;
        const char* name;
        vb::Variant value;
    };
    // A header as the proxy sends it: kind code, key marker, name and value per field.
    static vb::Variant header(const std::vector<HeaderField>& fields) {
        // The first index picks the attribute and the second the field, so six fields give columns
        // 0 to 5.
        vb::Array a({{0, dataset::kHeaderLastRow}, {0, int32_t(fields.size()) - 1}});
        for (int32_t f = 0; f < int32_t(fields.size()); ++f) {
            a(dataset::Kind, f) = QString::number(fields[f].kind);
            // A field without a marker gets an Empty Variant, not a zero-length text. The marker
            // is dereferenced, so pass "" and not a null pointer.
            a(dataset::Marker, f) =
                *fields[f].marker ? vb::Variant(QString::fromUtf8(fields[f].marker)) : vb::Variant();
            a(dataset::Name, f) = QString::fromUtf8(fields[f].name);
            a(dataset::Value, f) = fields[f].value;
        }
        return vb::Variant(std::move(a));
    }

    struct DetailField {
        int kind;
        const char* marker;
        const char* name;
    };
    // A detail block as the proxy sends it.
    static void setLines(CMeisai& block, const std::vector<DetailField>& fields,
                         const std::vector<std::vector<vb::Variant>>& lines) {
        // The descriptions carry no values; those go into a second array indexed by line and then
        // field, with the same field order.
        vb::Array fd({{0, dataset::kFieldDescriptionLastRow}, {0, int32_t(fields.size()) - 1}});
        for (int32_t g = 0; g < int32_t(fields.size()); ++g) {
            fd(dataset::Kind, g) = QString::number(fields[g].kind);
            fd(dataset::Marker, g) =
                *fields[g].marker ? vb::Variant(QString::fromUtf8(fields[g].marker)) : vb::Variant();
            fd(dataset::Name, g) = QString::fromUtf8(fields[g].name);
        }
        block.一次MeisaiFieldData = vb::Variant(std::move(fd));
        vb::Array rows({{0, int32_t(lines.size()) - 1}, {0, int32_t(fields.size()) - 1}});
        for (int32_t r = 0; r < int32_t(lines.size()); ++r) {
            // Every line needs at least as many values as there are fields, as the index is not
            // checked.
            for (int32_t g = 0; g < int32_t(fields.size()); ++g) rows(r, g) = lines[r][g];
        }
        block.set一次Meisai(vb::Variant(std::move(rows)));
    }

    // The fields of a slip's two detail blocks as the proxy marks them.
    inline static const std::vector<DetailField> kLineFields = {
        {-1, "副Key", "明細ID"}, {0, "主Key", "ID"}, {0, "", "順番"}, {1, "", "科目"}, {0, "", "金額"}};
    // The order must be that of the columns in loadedSlip's detail selects, since setLoadedLines
    // pairs fields and values by position.
    inline static const std::vector<DetailField> kNoteFields = {
        {-1, "副Key", "メモID"}, {0, "主Key", "ID"}, {0, "", "順番"}, {1, "", "内容"}};

    // A detail block's lines set from the rows a load gave it, with the fields' kind codes and markers.
    static void setLoadedLines(CMeisai& block, const std::vector<DetailField>& fields,
                               const vb::Variant& rows) {
        std::vector<std::vector<vb::Variant>> lines;
        // When the load gave no array the loop does not run and the block is set with zero lines.
        // Otherwise ubound(1) is the index of the last line.
        for (int32_t r = 0; rows.isArray() && r <= rows.asArray().ubound(1); ++r) {
            lines.emplace_back();
            for (size_t g = 0; g < fields.size(); ++g) lines.back().push_back(rows(r, int32_t(g)));
        }
        setLines(block, fields, lines);
    }

    // A slip as the proxy holds it after a load: the loaded texts with the kind codes and markers;
    // the header's edit mark among its fields when asked.
    static ServerDataType loadedSlip(CServer& server, int id, bool withEditMark = false) {
        ServerDataType data;
        data.HeaderIDName = texts({"ID"});
        addMeisai(data, 2);
        // The two selects match the two blocks just added: block 0 takes the lines of T_明細 and
        // block 1 those of T_メモ.
        vb::Variant sub = vb::Variant(vb::Array::of(
            {vb::Variant("SELECT 明細ID, ID, 順番, 科目, 金額 FROM T_明細 WHERE ID = @1 ORDER BY 順番"),
             vb::Variant("SELECT メモID, ID, 順番, 内容 FROM T_メモ WHERE ID = @1 ORDER BY 順番")}));
        // The edit mark goes last, so the other columns keep indexes 0 to 5 and it is read at
        // index 6 below.
        const QString head =
            QStringLiteral("SELECT ID, 日付, 摘要, 金額, 確定, 順番%1 FROM T_伝票 WHERE ID = %2")
                .arg(withEditMark ? QStringLiteral(", 編集中") : QString())
                .arg(id);
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_EQ(server.sfDatasetLoad(enumHS, head, sub, data), QString());
        // The values are gathered from the loaded header into fields before data.Header is
        // replaced; do not use h after that assignment.
        const vb::Array& h = data.Header.asArray();
        std::vector<HeaderField> fields = {
            {-1, "Key", "ID", h(dataset::Value, 0)}, {2, "", "日付", h(dataset::Value, 1)},
            {1, "", "摘要", h(dataset::Value, 2)},   {0, "", "金額", h(dataset::Value, 3)},
            {0, "", "確定", h(dataset::Value, 4)},   {0, "", "順番", h(dataset::Value, 5)}};
        if (withEditMark) fields.push_back({0, "", "編集中", h(dataset::Value, 6)});
        data.Header = header(fields);
        // The block is both source and target: setLoadedLines copies all rows out before setLines
        // overwrites them.
        setLoadedLines(*meisai(data, 0), kLineFields, meisai(data, 0)->一次Meisai());
        setLoadedLines(*meisai(data, 1), kNoteFields, meisai(data, 1)->一次Meisai());
        return data;
    }

    // Saves a slip dataset (T_伝票 with T_明細 and T_メモ); the mode is given and read back.
    static QString saveSlip(CServer& server, ServerDataType& data, QString& 新規編集,
                            enumProxyType type = enumHS) {
        // The detail tables are named in block order, as loadedSlip fills them: T_明細 for block 0,
        // T_メモ for block 1.
        return server.sfDatasetSave(
            type, data, QStringLiteral("T_伝票"),
            vb::Variant(vb::Array::of({vb::Variant("T_明細"), vb::Variant("T_メモ")})),
            vb::Variant(vb::Array::of({vb::Variant(0), vb::Variant(1)})), 新規編集, vb::Variant(QString()),
            false);
    }

    // Even a single item becomes an array, so texts({"ID"}) is a list of one name and not a plain
    // text.
    static vb::Variant texts(std::initializer_list<const char*> items) {
        std::vector<vb::Variant> values;
        for (const char* item : items) values.emplace_back(QString::fromUtf8(item));
        return vb::Variant(vb::Array::of(values));
    }

    // Members are destroyed in reverse order, so server_ is gone before dir_ deletes the directory
    // with the file. Keep dir_ first.
    QTemporaryDir dir_;
    QString path_;
    CServer server_;
};
