#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "client/context/ICDRCTSetCol.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Collection.h"
#include "schema/Schema.h"

// A company file made from the template in a temporary folder, open as the program's company.
class CompanyFile {
public:
    explicit CompanyFile(const QString& name = QStringLiteral("company.mdb")) {
        path_ = QDir(dir_.path()).filePath(name);
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Company, path_);
        db_ = jet::Database::open(path_);
    }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    jet::Database& db() { return db_; }
    void execute(const QString& sql) { db_.execute(sql); }
    // Opens it as the program's company: the data source points at it.
    void makeCurrent() const {
        gDataBase.M_MDBorSQL_Kaimo = 0;
        gDataBase.M_MDB_Dir_Kaimo = path_;
        gDBPassword.clear();
    }

private:
    QTemporaryDir dir_;
    QString path_;
    jet::Database db_;
};

// The row library's receiver, recording what it was handed.
class RowSettingsDouble : public ICDRCTSetCol {
public:
    void SetCol税区分(const vb::CollectionPtr& c) override { 税区分 = c; }
    void SetCol部門(const vb::CollectionPtr& c) override { 部門 = c; }
    void SetCol主科目(const vb::CollectionPtr& c) override { 主科目 = c; }
    void SetCol副科目(const vb::CollectionPtr& c) override { 副科目 = c; }
    void SetCol摘要(const vb::CollectionPtr& c) override { 摘要 = c; }
    void SetCol摘要選択(const vb::CollectionPtr& c) override { 摘要選択 = c; }
    void SetCol税率(const vb::CollectionPtr& c) override { 税率 = c; }
    void Set部門設定(bool v) override { 部門設定 = v; }
    void Set免税(bool v) override { 免税 = v; }
    void Setドル表示(bool v) override { ドル表示 = v; }
    void Set多桁モード(bool v) override { 多桁モード = v; }

    vb::CollectionPtr 税区分, 部門, 主科目, 副科目, 摘要, 摘要選択, 税率;
    bool 部門設定 = false, 免税 = false, ドル表示 = false, 多桁モード = false;
};

// Installs a fresh receiver for the test and removes it afterwards.
struct InstalledRowSettings {
    InstalledRowSettings() : rows(std::make_shared<RowSettingsDouble>()) { setCDRCTSetCol(rows); }
    ~InstalledRowSettings() { setCDRCTSetCol(nullptr); }
    std::shared_ptr<RowSettingsDouble> rows;
};

// Messages the toolkit would show, collected.
struct ShownMessages {
    ShownMessages();
    ~ShownMessages();
    QStringList texts;
};
