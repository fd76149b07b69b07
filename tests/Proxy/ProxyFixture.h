#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "Proxy/CProxy.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"

// A small company file (slips with their lines, a list of accounts) and a proxy on it.
class ProxyFixture : public ::testing::Test {
protected:
    static constexpr const char* kHeadSQL = "SELECT T_伝票.* FROM T_伝票 WHERE (((T_伝票.ID)=-1));";
    static constexpr const char* kLineSQL = "SELECT T_明細.* FROM T_明細 WHERE (((T_明細.ID)=0));";

    void SetUp() override {
        path_ = dir_.filePath(QStringLiteral("company.mdb"));
        {
            jet::Database db = jet::Database::create(path_);
            for (const char* sql : {
                     "CREATE TABLE T_伝票 (ID COUNTER PRIMARY KEY, 日付 DATETIME, 摘要 TEXT(50), 金額 "
                     "CURRENCY, "
                     "確定 YESNO, 順番 LONG, 編集中 SHORT)",
                     "CREATE TABLE T_明細 (明細ID COUNTER PRIMARY KEY, ID LONG, 順番 LONG, 削除 SHORT, "
                     "科目 TEXT(20), 金額 CURRENCY)",
                     "CREATE TABLE T_科目 (科目ID COUNTER PRIMARY KEY, 名前 TEXT(20), 順番 LONG)",
                     "INSERT INTO T_伝票 (日付, 摘要, 金額, 確定, 順番, 編集中) VALUES (#2024/04/01#, "
                     "'家賃', "
                     "100000, True, 1, 2)",
                     "INSERT INTO T_明細 (ID, 順番, 削除, 科目, 金額) VALUES (1, 1, 2, '地代', 60000)",
                     "INSERT INTO T_明細 (ID, 順番, 削除, 科目, 金額) VALUES (1, 2, 2, '雑費', 40000)",
                     "INSERT INTO T_科目 (名前, 順番) VALUES ('現金', 1)",
                     "INSERT INTO T_科目 (名前, 順番) VALUES ('預金', 2)",
                 }) {
                db.execute(QString::fromUtf8(sql));
            }
        }
        ASSERT_EQ(proxy_.sfSetDBPath(0, path_), QString());
    }

    // A header-and-lines proxy with its empty recordsets built (detail 0 = T_明細).
    void createSlip() {
        ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
        int16_t no = -7;
        ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL), texts({kLineSQL}), no, noExtras()),
                  QString());
    }

    // The same on a proxy of the test's own, already given its file.
    static void createSlipIn(CProxy& proxy) {
        ASSERT_EQ(proxy.sfSetType(enumHS), QString());
        int16_t no = 0;
        ASSERT_EQ(proxy.sfDataSetCriate(QString::fromUtf8(kHeadSQL), texts({kLineSQL}), no, noExtras()),
                  QString());
    }

    // The same with a second detail table: detail 1 = T_科目.
    void createSlipWithAccounts() {
        ASSERT_EQ(proxy_.sfSetType(enumHS), QString());
        int16_t no = 0;
        ASSERT_EQ(proxy_.sfDataSetCriate(QString::fromUtf8(kHeadSQL),
                                         texts({kLineSQL, "SELECT T_科目.* FROM T_科目 WHERE 科目ID=0"}), no,
                                         noExtras()),
                  QString());
    }

    // Lines of detail 0 numbered as given (順番), with 科目 "L<順番>"; the cursor ends on the first.
    void fillLines(const std::vector<int>& numbers) {
        const auto rst = proxy_.rstSub(0);
        for (int n : numbers) {
            rst->addNew();
            rst->setValue(QStringLiteral("順番"), n);
            rst->setValue(QStringLiteral("削除"), int16_t(2));
            rst->setValue(QStringLiteral("科目"), QStringLiteral("L%1").arg(n));
            rst->update();
        }
        if (!numbers.empty()) rst->moveFirst();
    }

    // The 科目 of every line in the recordset's present order, each with its 順番 ("L2:1 L1:2").
    static QString lines(const std::shared_ptr<ado::Recordset>& rst) {
        const auto clone = rst->clone();
        clone->setSort(rst->sort());
        QStringList parts;
        if (clone->recordCount() > 0) {
            for (clone->moveFirst(); !clone->eof(); clone->moveNext())
                parts << vb::CStr(clone->value(QStringLiteral("科目"))) + u':' +
                             vb::CStr(clone->value(QStringLiteral("順番")));
        }
        return parts.join(u' ');
    }

    // Runs one statement on the company file (a table a test adds, say).
    void execute(const QString& sql) const {
        jet::Database db = jet::Database::open(path_);
        db.execute(sql);
    }

    vb::Variant scalar(const QString& sql) const {
        auto cn = std::make_shared<ado::Connection>();
        cn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path_);
        auto rs = cn->execute(sql);
        vb::Variant v = rs->eof() ? vb::Variant() : rs->value(0);
        cn->close();
        return v;
    }

    static vb::Variant texts(std::initializer_list<const char*> items) {
        std::vector<vb::Variant> values;
        for (const char* item : items) values.emplace_back(QString::fromUtf8(item));
        return vb::Variant(vb::Array::of(values));
    }
    static vb::Variant noExtras() { return vb::Variant(vb::Array({{0, -1}})); }
    static QString line(const QString& name, int number, const QString& description) {
        return name + u'\t' + QString::number(number) + u'\t' + description + u'\n';
    }

    QTemporaryDir dir_;
    QString path_;
    CProxy proxy_;
};
