/*
 * Checks the main window: its workspace and its two menus are there, and closing a subwindow hands
 * the activation back to the one active before it. Both tests call testApp() before building the
 * frame, since Qt widgets need a QApplication.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "client/shell/MDIMain_Kaimo.h"
#include "tests/support/widgets/TestApp.h"

using namespace Qt::StringLiterals;

TEST(MDIMain_Kaimo, HasWorkspaceAndMenus) {
    testApp();
    MDIMain_Kaimo frame;
    ASSERT_NE(frame.workspace(), nullptr);
    const auto menus = frame.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("ファイル"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("ヘルプ"));
}

// Closing a window brings back the one that was active before it (the window a preview or a result
// was opened from), whatever order the windows were made in.
TEST(MDIMain_Kaimo, ClosingAWindowActivatesTheOneActiveBeforeIt) {
    testApp();
    MDIMain_Kaimo frame;
    frame.show();
    QMdiArea* area = frame.workspace();
    const auto open = [area](const QString& name) {
        auto* window = new QWidget;
        window->setObjectName(name);
        QMdiSubWindow* sub = area->addSubWindow(window);
        // close() now also deletes the subwindow, so a pointer that open returned must not be used
        // once its window was closed.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        area->setActiveSubWindow(sub);
        return sub;
    };
    const auto active = [area] {
        QMdiSubWindow* sub = area->activeSubWindow();
        return sub ? sub->widget()->objectName() : QString();
    };
    open(u"メニュー"_qs);
    QMdiSubWindow* inquiry = open(u"帳面問い合わせ"_qs);
    QMdiSubWindow* trial = open(u"試算表"_qs);
    // 試算表 is still the newest window but no longer the last active one, so a choice by creation
    // order would give 試算表 below and fail.
    area->setActiveSubWindow(inquiry);
    QMdiSubWindow* ledger = open(u"帳面"_qs);
    ledger->close();
    QApplication::processEvents();
    EXPECT_EQ(active(), u"帳面問い合わせ"_qs);
    area->setActiveSubWindow(trial);
    open(u"プレビュー"_qs)->close();
    QApplication::processEvents();
    EXPECT_EQ(active(), u"試算表"_qs);
}
