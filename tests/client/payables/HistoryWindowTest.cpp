#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include "Proxy/display/DisplayFormBinding.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/payables/frm取引.h"
#include "client/payables/frm履歴.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Forms.h"
#include "tests/support/Goldco.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

namespace {

constexpr int kHistoryButton = 5;

// The middle of a sub-window's close box in its title bar, as the style draws it.
QPoint closeBoxOf(QMdiSubWindow& sub) {
    QStyleOptionTitleBar option;
    option.initFrom(&sub);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = sub.windowFlags();
    option.titleBarState = sub.windowState();
    option.text = sub.windowTitle();
    const int height = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &sub);
    option.rect = QRect(0, 0, sub.width(), height);
    return sub.style()
        ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, &sub)
        .center();
}

// The history window of the caption shown in the workspace, nullptr when there is none.
QMdiSubWindow* shownHistory(QMdiArea& area, const QString& caption) {
    for (QMdiSubWindow* sub : area.subWindowList())
        if (sub->isVisible() && dynamic_cast<frm履歴*>(sub->widget()) && sub->windowTitle() == caption)
            return sub;
    return nullptr;
}

// Goldco with a payablesgen file, and the expense and payment screens opened in a workspace as the
// main menu opens them.
class HistoryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        installProxyFormBinding();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
        const QString path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        generatePayables(path, PayablesSize{20, 4, 10, 3, 3}, 7);
        g取引先MDBPath = path;
        area.resize(1400, 900);
        area.show();
        forms::setMdiWorkspace(&area);
    }
    void TearDown() override {
        if (screen) {
            screen->setForm状態(1);
            screen->unload();
        }
        QTest::qWait(20);
        forms::setMdiWorkspace(nullptr);
    }
    void open(const QString& mode) {
        screen = new frm取引;
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
        screen->setキャプション(mode);
        screen->showForm();
        QApplication::setActiveWindow(&area);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }
    // The pointer moved onto the place first: a title bar's buttons answer the button they are over.
    void click(QWidget* widget, QPoint at) {
        QTest::mouseMove(widget, at);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::qWait(20);  // the closed window's deletion comes through
    }

    QApplication& app = testApp();
    LocalDatabase local;
    Goldco company;
    forms::ScriptedServices services;
    QMdiArea area;
    QPointer<frm取引> screen;
};

// 履歴表示 opens the history of the line's supplier; closed by its close box, the next 履歴表示
// opens a new one, as often as the user likes.
TEST_F(HistoryWindow, OpensAgainAfterItsCloseBoxClosedIt) {
    const struct {
        const char* mode;
        const char* caption;
    } cases[] = {{"支払", "支払履歴"}, {"費用", "費用履歴"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        open(QString::fromUtf8(c.mode));
        const QString caption = QString::fromUtf8(c.caption);
        for (int opening = 1; opening <= 3; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening));
            garvent::ControlCmdButton* history = screen->toolbarButton(kHistoryButton);
            click(history, history->rect().center());
            QMdiSubWindow* shown = shownHistory(area, caption);
            ASSERT_NE(shown, nullptr) << "履歴表示 shows the history";
            EXPECT_EQ(screen->historyWindow(), shown->widget());
            click(shown, closeBoxOf(*shown));
            EXPECT_EQ(shownHistory(area, caption), nullptr) << "the close box closes it";
            EXPECT_EQ(screen->historyWindow(), nullptr);
        }
        screen->setForm状態(1);
        ASSERT_TRUE(screen->unload());
        QTest::qWait(20);
    }
}

}  // namespace
