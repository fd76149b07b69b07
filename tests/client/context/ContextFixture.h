#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "rows/settings/CDRCTSetCol.h"
#include "rows/settings/MDRCTKaimo定数.h"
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

// What the row library holds of the context's hand-over: its library-wide values themselves.
struct RowSettingsView {
    const vb::CollectionPtr& 税区分 = gDRCol税区分;
    const vb::CollectionPtr& 部門 = gDRCol部門;
    const vb::CollectionPtr& 主科目 = gDRCol主科目;
    const vb::CollectionPtr& 副科目 = gDRCol副科目;
    const vb::CollectionPtr& 摘要 = gDRCol摘要;
    const vb::CollectionPtr& 摘要選択 = gDRCol摘要選択;
    const vb::CollectionPtr& 税率 = gDRCol税率;
    const bool& 部門設定 = gDR部門設定;
    const bool& 免税 = gDR免税;
    const bool& ドル表示 = gDRドル表示;
    const bool& 多桁モード = gDR多桁モード;
};

// Empties the row library's values for the test and again afterwards.
struct InstalledRowSettings {
    InstalledRowSettings() : rows(std::make_shared<RowSettingsView>()) { clear(); }
    ~InstalledRowSettings() { clear(); }
    static void clear() {
        CDRCTSetCol& set = CDRCTSetCol::instance();
        for (auto setter : {&CDRCTSetCol::SetCol税区分, &CDRCTSetCol::SetCol部門, &CDRCTSetCol::SetCol主科目,
                            &CDRCTSetCol::SetCol副科目, &CDRCTSetCol::SetCol摘要,
                            &CDRCTSetCol::SetCol摘要選択, &CDRCTSetCol::SetCol税率})
            (set.*setter)(nullptr);
        for (auto setter : {&CDRCTSetCol::Set部門設定, &CDRCTSetCol::Set免税, &CDRCTSetCol::Setドル表示,
                            &CDRCTSetCol::Set多桁モード})
            (set.*setter)(false);
    }
    std::shared_ptr<RowSettingsView> rows;
};

// Messages the toolkit would show, collected.
struct ShownMessages {
    ShownMessages();
    ~ShownMessages();
    QStringList texts;
};
