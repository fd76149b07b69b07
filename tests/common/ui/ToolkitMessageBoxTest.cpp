/*
 * Checks that a toolkit message reaches the user as a message box with the program's title,
 * recorded by scripted services instead of being shown.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "common/M安全なプロシージャ_Notice.h"
#include "common/ui/ToolkitMessageBox.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

using namespace Qt::StringLiterals;

namespace {

TEST(installToolkitMessageBox, TheToolkitsMessagesBecomeMessageBoxes) {
    testApp();
    forms::ScriptedServices services;
    const ToolkitMessageSink previous = setToolkitMessageSink({});
    installToolkitMessageBox();
    showToolkitMessage(u"strKeyが重複しています ID 2 売掛金"_s);
    // Restored before the assertions, since a failed ASSERT_EQ returns at once and would leave the
    // sink replaced.
    setToolkitMessageSink(previous);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].prompt, u"strKeyが重複しています ID 2 売掛金"_s);
    EXPECT_EQ(services.messages[0].buttons, 0);
    EXPECT_EQ(services.messages[0].title, forms::programTitle());
}

}  // namespace
