/*
 * Prepares the surroundings that shell tests share: a temporary program folder, temporary settings
 * and the program's global variables pointing at them. SetUp creates the files before it sets the
 * globals, and TearDown lets the connections go while the folders still exist. A derived fixture
 * calls this SetUp before its own steps, since they need the folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "client/context/ProgramGlobals.h"
#include "client/shell/ShellGlobals.h"
#include "runtime/ado/Connection.h"
#include "runtime/jet/Database.h"
#include "schema/Schema.h"
#include "support/widgets/ScriptedServices.h"
#include "support/widgets/TestApp.h"

// A program folder made fresh for each test, with the shipped files, and a settings store of its
// own; message boxes are answered by script.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        QCoreApplication::setOrganizationName(QStringLiteral("Brelmar"));
        QCoreApplication::setApplicationName(QStringLiteral("Kaimo"));
        // Has to come before the clear() below, which would otherwise empty the settings in the
        // user's real location.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
        folder = QDir(home.path()).filePath(QStringLiteral("home"));
        orvanta::schema::ProgramFileOptions options;
        options.codesFolder = QString();
        // A failed ASSERT leaves only this function; the SetUp of a derived fixture still goes on
        // after it.
        ASSERT_EQ(orvanta::schema::ensureProgramFiles(folder, options), QString());
        // These globals outlive a single test, so each test sets them again and does not inherit
        // the values of the one before.
        gAppPath = folder;
        gDataBase = DataBaseData{};
        gDBPassword.clear();
    }
    void TearDown() override {
        // Both connections are released before the unused files are closed. The temporary
        // directories are removed only later, when the fixture is destroyed.
        if (gLocalConnection && gLocalConnection->isOpen()) gLocalConnection->close();
        gLocalConnection.reset();
        gCodeConnection.reset();
        jet::closeUnusedFiles();
    }

    QString file(const QString& name) const { return QDir(folder).filePath(name); }
    QString localPath() const { return file(orvanta::schema::kLocalFile); }

    QTemporaryDir home;
    QTemporaryDir settingsDir;
    QString folder;
    forms::ScriptedServices services;
};

#include "client/shell/LocalSettingsDatabase.h"

// Opens the folder's local settings database as the start-up does.
inline QString local_settings_open(const QString& folder) {
    QString path;
    return local_settings::open(folder, QString(), path);
}
