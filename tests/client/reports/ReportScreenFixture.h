/*
 * Gives each report-screen test a fresh company and local database, and puts the shared globals
 * into a known state. SetUp builds in dependency order: application and row registration, company,
 * local file, connection, group rows, then the recordsets that read through that connection. A
 * test body then calls openInquiry to get the live screen. TearDown releases things in roughly the
 * reverse order, because the globals outlive the fixture object.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/engine/trialbalance/試算表Globals.h"
#include "client/engine/検索条件DataType.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "common/ProgramFolder.h"
#include "rows/Belmoro.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"
#include "support/Goldco.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"

// The golden company open as the program's company, with the group tree 店舗 (順番 10) holding 東店
// and the sub-group 西 (順番 11) holding 西店, the top entry 本社; a local database on
// gLocalConnection; message boxes answered by script.
class ReportScreenTest : public ::testing::Test {
public:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        company.makeCurrent();
        // The text files of the result windows are written into the program folder.
        QDir().mkpath(programFolder());
        localPath = QDir(localDir.path()).filePath(QStringLiteral("local.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Local, localPath);
        gLocalConnection = std::make_shared<ado::Connection>();
        gLocalConnection->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + localPath);
        // Children point to their parent through 親の順番, which holds the parent's 順番 and not its ID:
        // 西店 has 11, the 順番 of 西, which in turn has 10, that of 店舗. 空 is a group without children.
        const char16_t* groups[] = {
            u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (1, 5, 0, 0, 1, "
            u"'本社')",
            u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (2, 10, 1, 0, 0, "
            u"'店舗')",
            u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (3, 12, 0, 10, 2, "
            u"'東店')",
            u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (4, 11, 1, 10, 0, "
            u"'西')",
            u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (5, 2, 0, 11, 3, "
            u"'西店')",
            u"INSERT INTO T_グループ (ID, 順番, グループ, 親の順番, PulasID, 名) VALUES (6, 20, 1, 0, 0, "
            u"'空')",
        };
        for (const char16_t* sql : groups) company.execute(QString::fromUtf16(sql));
        // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still
        // runs; by here gLocalConnection is already set, so its close call has an object.
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
        for (auto [rst, table] :
             {std::pair{&gRstForm位置, u"T_Form位置"_qs}, {&gRstFormControl値, u"T_FormControl値"_qs}}) {
            *rst = std::make_shared<ado::Recordset>();
            (*rst)->open(QStringLiteral("SELECT %1.* From %1;").arg(table), gLocalConnection,
                         ado::adOpenKeyset, ado::adLockOptimistic);
        }
        // These globals keep their values between tests in one process, so they are cleared here.
        g試算表テーブル名.clear(), g試算表仕訳データテーブル名.clear();
        gレート = 0;
        udt試算表条件 = {};
    }
    void TearDown() override {
        if (frm試算表問い合わせ* screen = gfrm試算表問い合わせ()) screen->unload();
        QApplication::processEvents();
        // processEvents alone does not deliver deferred deletes outside a running event loop, so
        // widgets released with deleteLater are destroyed explicitly here, while the recordsets
        // and connection still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        gRstForm位置.reset();
        gRstFormControl値.reset();
        gLocalConnection->close();
        gLocalConnection.reset();
        // Comes after the connection is released and before localDir, destroyed with the fixture,
        // removes the database file.
        jet::closeUnusedFiles();
    }

    // The inquiry screen, loaded, shown and activated.
    frm試算表問い合わせ* openInquiry() {
        // The caller does not own the returned screen; TearDown unloads it if it is still open.
        open試算表問い合わせ();
        frm試算表問い合わせ* screen = gfrm試算表問い合わせ();
        QApplication::processEvents();
        return screen;
    }

    Goldco company;
    QTemporaryDir localDir;
    QString localPath;
    forms::ScriptedServices services;
};
