#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "Proxy/IProxy.h"
#include "client/accounts/CB勘定科目の登録.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/jet/Query.h"
#include "schema/Schema.h"

// The screen: its Tag-bound controls are a map of header values written into the header row.
class AccountHostDouble : public I勘定科目Host {
public:
    int32_t Form状態() const override { return state; }
    // Plays the screen's part of a save: the values of controls go into the header row. With bof
    // and eof both true the header has no row to write to, so one is added first. The empty answer
    // means no error.
    QString sfSetDataToFieldFromControl(IProxy& proxy, const QString&) override {
        const auto head = proxy.rstHeader();
        if (head->bof() && head->eof()) head->addNew();
        for (const auto& [field, value] : controls) head->setValue(field, value);
        head->update();
        return QString();
    }
    QString sfDatasetShow(const std::shared_ptr<ado::Recordset>&, const QString&) override {
        // The comma counts the call and then answers an empty string, which stands for success.
        return ++shown, QString();
    }
    QString sfSet白紙() override { return ++blanked, QString(); }
    QString showList(const std::shared_ptr<ado::Recordset>& rows) override { return list = rows, QString(); }
    void refreshRows() override { ++refreshed; }
    void focusAboveRows() override { ++focusedAbove; }

    // Keyed by field name. A field that is not in the map keeps the value the header row already
    // has.
    std::map<QString, vb::Variant> controls;
    // What Form状態() answers: 1 while browsing. Tests set 2 before a save with 編集 and 3 before one
    // with 新規.
    int32_t state = 1;
    int shown = 0, blanked = 0, refreshed = 0, focusedAbove = 0;
    std::shared_ptr<ado::Recordset> list;
};

// A company file made from the template with a small chart of its own: accounts 100 現金 (ID 1,
// classification 1, a system account), 200 売掛金 (ID 2, 2), 300 (ID 3, 43), 400 (ID 4, 44).
class AccountCompany {
public:
    AccountCompany() {
        path_ = QDir(dir_.path()).filePath(QStringLiteral("company.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path_);
        db_ = jet::Database::open(path_);
        db_.execute(QStringLiteral("UPDATE T_会社情報 SET 部門設定 = 2, 業種区分 = 2"));
        // The template's own accounts and journal lines go, so that row counts and the next free
        // ID depend just on what a test puts in.
        db_.execute(QStringLiteral("DELETE FROM T_副科目"));
        db_.execute(QStringLiteral("DELETE FROM T_主科目"));
        db_.execute(QStringLiteral("DELETE FROM T_仕訳伝票明細"));
        db_.execute(QStringLiteral("UPDATE T_システム科目 SET 主科目ID = 0"));
        db_.execute(QStringLiteral("UPDATE T_システム科目 SET 主科目ID = 1 WHERE 勘定科目 = '現金'"));
        account(1, 100, QStringLiteral("現金"), 1);
        account(2, 200, QStringLiteral("売掛金"), 2);
        account(3, 300, QStringLiteral("製造三"), 43);
        account(4, 400, QStringLiteral("製造四"), 44);
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = path_;
        gDBPassword.clear();
        // Matches the value written to T_会社情報 above. It is a global, so a test that changes it is
        // undone when the next company is built.
        g会社.業種区分 = 2;
    }
    // The new account is unlocked (編集中 2) and has no sub-accounts (副科目設定 2). The name is pasted
    // into the SQL text, so it must hold no apostrophe and no marker such as %4.
    void account(int id, int number, const QString& name, int classification) {
        db_.execute(
            QStringLiteral("INSERT INTO T_主科目 (主科目ID, 主科目の順番, 主科目名, 小科目分類, 貸借区分, "
                           "副科目設定, 借方税区分, 貸方税区分, 税処理, 端数計算, 事業区分, 編集中) "
                           "VALUES (%1, %2, '%3', %4, '借+', 2, 1, 1, 3, 1, 5, 2)")
                .arg(id)
                .arg(number)
                .arg(name)
                .arg(classification));
    }
    // 主副コード is left empty here; the register fills it when the account is saved.
    void sub(int id, int mainId, double order, int code, const QString& name) {
        db_.execute(
            QStringLiteral("INSERT INTO T_副科目 (副科目ID, 順番, コード, 主科目ID, 副科目名, 主副コード) "
                           "VALUES (%1, %2, %3, %4, '%5', '')")
                .arg(id)
                .arg(order)
                .arg(code)
                .arg(mainId)
                .arg(name));
    }
    void execute(const QString& sql) { db_.execute(sql); }
    // SQLite's own statements, which the Jet dialect does not have (triggers).
    void native(const QString& sql) { db_.executeNative(sql); }
    // The first column of the first row, or Null when the query finds no row.
    vb::Variant scalar(const QString& sql) {
        jet::Query q = db_.query(sql);
        return q.next() ? q.value(0) : vb::Variant::null();
    }
    const QString& path() const { return path_; }
    jet::Database& db() { return db_; }

private:
    // Members are destroyed in reverse order, so db_ goes before dir_ removes the folder that
    // holds its file.
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
};
