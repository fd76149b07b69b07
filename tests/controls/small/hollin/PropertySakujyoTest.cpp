/*
 * Checks how a caption travels between a property page's text box and the marks selected for it.
 * The selection fills the text box; an edit then stays on the page until the apply button, accept
 * or applyChanges writes it to the marks, while reject drops it. The fixture's two marks start
 * with different captions, so a test can tell which one was read.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "controls/small/SmallTestSupport.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/small/hollin/PropertySakujyo.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/ScriptedServices.h"

namespace {

using hollin::ControlSakujyo;
using hollin::PropertySakujyo;

class PropertyPage : public ::testing::Test {
protected:
    PropertyPage() {
        first.Caption("この伝票は削除されました");
        second.Caption("削除されました");
        // Connected after the two captions above are set, so writes holds only what a test causes.
        for (ControlSakujyo* mark : {&first, &second})
            mark->PropertyChanged.connect([this, mark](const QString& name) {
                if (name == "Caption") writes << mark->Caption();
            });
    }

    QApplication& app = testApp();
    forms::ScriptedServices services;
    ControlSakujyo first;
    ControlSakujyo second;
    PropertySakujyo page;
    QStringList writes;
};

TEST_F(PropertyPage, TheLayoutOfThePage) {
    EXPECT_EQ(page.windowTitle(), "PropertyPage1");
    EXPECT_EQ(page.txtCaption()->geometry(), QRect(16, 40, 289, 25));
    EXPECT_EQ(page.txtCaption()->parentWidget()->size(), QSize(320, 240));
}

TEST_F(PropertyPage, TheSelectionFillsTheTextWithoutMarkingChanged) {
    // second is listed before first, and its caption is the one shown: the text comes from the
    // head of the selection, not from an order of the marks' own.
    page.setSelectedControls({&second, &first});
    EXPECT_EQ(page.txtCaption()->text(), "削除されました");
    EXPECT_FALSE(page.changed());
    EXPECT_FALSE(page.applyButton()->isEnabled());
}

TEST_F(PropertyPage, EditingAndApplyingGivesEverySelectedMarkTheCaption) {
    page.setSelectedControls({&first, &second});
    page.show();
    page.txtCaption()->selectAll();
    QTest::keyClicks(page.txtCaption(), "Void");
    EXPECT_TRUE(page.changed());
    EXPECT_TRUE(page.applyButton()->isEnabled());
    writes.clear();
    QTest::mouseClick(page.applyButton(), Qt::LeftButton);
    EXPECT_EQ(first.Caption(), "Void");
    EXPECT_EQ(second.Caption(), "Void");
    EXPECT_EQ(writes, QStringList({"Void", "Void"}));
    EXPECT_FALSE(page.changed());
    EXPECT_FALSE(page.applyButton()->isEnabled());
}

TEST_F(PropertyPage, CancelLeavesTheCaptions) {
    page.setSelectedControls({&first});
    page.txtCaption()->setText("別の文言");
    page.reject();
    EXPECT_EQ(first.Caption(), "この伝票は削除されました");
}

TEST_F(PropertyPage, OkAppliesAPendingChange) {
    page.setSelectedControls({&first});
    page.txtCaption()->setText("使用しない");
    page.accept();
    EXPECT_EQ(first.Caption(), "使用しない");
    EXPECT_EQ(page.result(), QDialog::Accepted);
}

TEST_F(PropertyPage, AControlWithoutACaptionIsReportedByTheFrame) {
    forms::TextBox box;
    // The order matters: first takes "x" before box fails with error 438, so the failed apply is
    // partial, and the page still counts as changed.
    page.setSelectedControls({&first, &box});
    page.txtCaption()->setText("x");
    EXPECT_FALSE(page.applyChanges());
    EXPECT_EQ(first.Caption(), "x");
    EXPECT_TRUE(page.changed());
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_EQ(services.prompts()[0], vb::Error::standardDescription(438));
}

}  // namespace
