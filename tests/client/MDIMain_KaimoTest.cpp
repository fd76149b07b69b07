#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>

#include "client/shell/MDIMain_Kaimo.h"

namespace {
QApplication& app() {
    static int argc = 1;
    static char name[] = "test_client";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}
}  // namespace

TEST(MDIMain_Kaimo, HasWorkspaceAndMenus) {
    app();
    MDIMain_Kaimo frame;
    ASSERT_NE(frame.workspace(), nullptr);
    const auto menus = frame.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("ファイル"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("ヘルプ"));
}
