#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include "E2E.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmMain.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"

// The windows a screen opens from its own commands, used as their users use them: a dialog closed and
// opened again, a click into another line of a slip being edited.
namespace e2e {

namespace {

// The control of the name (and index) inside the widget, or the widget itself when it is one.
QString controlName(QWidget* widget) {
    forms::Control* c = forms::controlOf(widget);
    return c ? c->name() + (c->index() >= 0 ? QStringLiteral("(%1)").arg(c->index()) : QString()) : QString();
}

// The controls a widget lies in, innermost first, up to its form.
QString placeOf(QWidget* widget) {
    QStringList names;
    for (QWidget* w = widget; w && !qobject_cast<forms::Form*>(w); w = w->parentWidget())
        if (const QString name = controlName(w); !name.isEmpty()) names << name;
    return names.join(u'<');
}

// What keeps a maximized window from being its form filling the workspace: not maximized, not over
// the whole workspace, its form short of the window's edges, or another window seen through it.
QString notFillingTheWorkspace(QMdiArea& area, forms::Form& form) {
    QMdiSubWindow* sub = form.subWindow();
    if (!sub) return QStringLiteral("not in the workspace");
    QStringList problems;
    if (!sub->isMaximized()) problems << QStringLiteral("not maximized");
    const QRect whole(QPoint(0, 0), area.viewport()->size());
    if (sub->geometry() != whole)
        problems << QStringLiteral("the window stands at %1,%2 %3x%4")
                        .arg(sub->x())
                        .arg(sub->y())
                        .arg(sub->width())
                        .arg(sub->height());
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QRect formArea(form.mapTo(sub, QPoint(0, 0)), form.size());
    if (formArea.right() < sub->width() - 1 - border || formArea.bottom() < sub->height() - 1 - border)
        problems << QStringLiteral("the form is %1x%2 in it").arg(formArea.width()).arg(formArea.height());
    for (const QPoint at : {whole.topRight(), whole.bottomLeft(), whole.bottomRight(),
                            QPoint(whole.right(), whole.center().y())}) {
        const QPoint inside = at + QPoint(at.x() > 0 ? -4 : 4, at.y() > 0 ? -4 : 4);
        QWidget* seen = area.viewport()->childAt(inside);
        if (seen != sub && !sub->isAncestorOf(seen))
            problems << QStringLiteral("another window is seen at %1,%2").arg(inside.x()).arg(inside.y());
    }
    return problems.join(QStringLiteral("; "));
}
}  // namespace

class ChildWindows : public Session {
protected:
    // A new transfer slip of lines 121 / 500 of the amount each, the description typed last, saved.
    forms::Form* slipOfLines(int lines) {
        forms::Form* window = openFromMenu(3, 1);
        if (!window) return nullptr;
        key(Qt::Key_F4);
        type(QStringLiteral("15"));
        for (int field = 0; field < 4; ++field) key(Qt::Key_Return);
        for (int line = 1; line <= lines; ++line) {
            EXPECT_TRUE(placeOf(focus()).startsWith(QStringLiteral("SuperTB1(1)<")))
                << "line " << line << " starts at its debit account, not " << placeOf(focus()).toStdString();
            for (const QString& text :
                 {QStringLiteral("121"), QString::number(1000 * line), QStringLiteral("500"),
                  QString::number(1000 * line), QString(), QStringLiteral("行%1").arg(line)}) {
                type(text);
                key(Qt::Key_Return);
            }
        }
        key(Qt::Key_F6);
        EXPECT_EQ(valueOf(byName(window, QStringLiteral("sbStatus"))).toStdString(), "編集中ではない")
            << "saved";
        return window;
    }

    // A click where a line's field is drawn in the slip's repeater: on the live row for the current
    // line, on the picture of the line for another.
    void clickLineField(forms::Form* window, int line, const QString& field) {
        auto* lines = qobject_cast<repeater::DataRepeater*>(byName(window, QStringLiteral("DataRepeater1")));
        ASSERT_NE(lines, nullptr);
        ASSERT_NE(lines->repeatedControl(), nullptr);
        QWidget* box = byName(lines->repeatedControl(), field);
        ASSERT_NE(box, nullptr) << field.toStdString();
        const QPoint inRow = box->mapTo(lines->repeatedControl(), box->rect().center());
        const QPoint at = lines->recordRect(line - 1).topLeft() + inRow;
        ASSERT_TRUE(lines->viewport()->rect().contains(at)) << "line " << line << " is in view";
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle(200);
    }

    // Whether the window is the workspace's active one and stands in front of every other.
    QString notInFront(QWidget* window) {
        QMdiSubWindow* sub = nullptr;
        for (QWidget* w = window; w && !sub; w = w->parentWidget()) sub = qobject_cast<QMdiSubWindow*>(w);
        if (!sub) return QStringLiteral("not in the workspace");
        QStringList problems;
        if (workspace()->activeSubWindow() != sub)
            problems << QStringLiteral("not active (the active one is %1)")
                            .arg(workspace()->activeSubWindow()
                                     ? workspace()->activeSubWindow()->windowTitle()
                                     : QStringLiteral("none"));
        const QList<QMdiSubWindow*> stack = workspace()->subWindowList(QMdiArea::StackingOrder);
        if (stack.isEmpty() || stack.last() != sub)
            problems
                << QStringLiteral("behind %1").arg(stack.isEmpty() ? QString() : stack.last()->windowTitle());
        if (QApplication::focusWidget() && !sub->isAncestorOf(QApplication::focusWidget()))
            problems << QStringLiteral("the keyboard is elsewhere");
        return problems.join(QStringLiteral("; "));
    }
};

// The template dialog of a slip closed by its キャンセル and opened again by the slip's 仕訳: each
// press shows a dialog, and the slip goes on.
TEST_F(ChildWindows, TheTemplateDialogOpensAgainAfterItWasClosed) {
    firstStartToMainMenu();
    forms::Form* window = openFromMenu(3, 1);
    ASSERT_NE(window, nullptr) << "振替伝票";
    key(Qt::Key_F4);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        services->expect(QStringLiteral("自動仕訳が１件も登録されていません"));
        const auto before = shownForms();
        click(byCaption(window, QStringLiteral("仕訳")));
        QPointer<forms::Form> dialog = waitForNewForm(before, 3000);
        ASSERT_NE(dialog, nullptr) << "仕訳 shows the template dialog";
        EXPECT_EQ(dialog->name().toStdString(), "frm自動仕訳実行");
        if (press == 1) screenshot(QStringLiteral("template-dialog"));
        click(byCaption(dialog, QStringLiteral("キャンセル")));
        EXPECT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }, 3000)) << "キャンセル closes it";
        settle(100);
    }
    EXPECT_EQ(valueOf(byName(window, QStringLiteral("sbStatus"))).toStdString(), "新規レコードの追加中");
    key(Qt::Key_F7);
    expectNoUnexpectedBoxes(QStringLiteral("the template dialog"));
    EXPECT_TRUE(closeWindow(window));
}

// While a slip of four lines is edited, a click into the description of its second line puts the
// cursor there, and what is typed goes into that line.
TEST_F(ChildWindows, AClickIntoAnotherLinesDescriptionWhileEditingTakesTheCursorThere) {
    firstStartToMainMenu();
    forms::Form* window = slipOfLines(4);
    ASSERT_NE(window, nullptr) << "振替伝票";
    key(Qt::Key_F5);
    ASSERT_EQ(valueOf(byName(window, QStringLiteral("sbStatus"))).toStdString(), "編集中");
    for (const int line : {2, 1, 4}) {
        SCOPED_TRACE("line " + std::to_string(line));
        clickLineField(window, line, QStringLiteral("MLTB摘要"));
        ASSERT_TRUE(running());
        EXPECT_TRUE(placeOf(focus()).contains(QStringLiteral("MLTB摘要"))) << placeOf(focus()).toStdString();
        auto* lines = qobject_cast<repeater::DataRepeater*>(byName(window, QStringLiteral("DataRepeater1")));
        const QString text = QStringLiteral("行%1").arg(line);
        forms::Control* description =
            forms::controlOf(byName(lines->repeatedControl(), QStringLiteral("MLTB摘要")));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(vb::CStr(description->getMember(QStringLiteral("Text"))).toStdString(), text.toStdString())
            << "the live row stands on the clicked line";
    }
    type(QStringLiteral("追記"));
    screenshot(QStringLiteral("fourth-line-description"));
    key(Qt::Key_F6);
    EXPECT_EQ(valueOf(byName(window, QStringLiteral("sbStatus"))).toStdString(), "編集中ではない") << "saved";
    expectNoUnexpectedBoxes(QStringLiteral("the edited slip"));
    EXPECT_TRUE(closeWindow(window));
}

// The window a command opens comes to the front, active, with the keyboard: the account list that
// 勘定科目登録's 印刷 opens, and the slip print's preview.
TEST_F(ChildWindows, AWindowACommandOpensComesToTheFrontActive) {
    firstStartToMainMenu();
    forms::Form* accounts = openFromMenu(2, 2);
    ASSERT_NE(accounts, nullptr) << "勘定科目登録";
    auto before = shownForms();
    click(byCaption(accounts, QStringLiteral("印刷")));
    forms::Form* list = waitForNewForm(before, 3000);
    ASSERT_NE(list, nullptr) << "印刷 opens the account list";
    settle(300);
    screenshot(QStringLiteral("account-list"));
    EXPECT_EQ(notInFront(list).toStdString(), "") << list->name().toStdString();
    EXPECT_TRUE(closeWindow(list));
    EXPECT_TRUE(closeWindow(accounts));

    forms::Form* slip = slipOfLines(1);
    ASSERT_NE(slip, nullptr) << "振替伝票";
    // The question is a real box: answering it hands the activation back to the frame, after which
    // the preview must still be the window in front.
    answerRealBox(QStringLiteral("紙1枚に1伝票づつ印刷しますか"), QStringLiteral("はい"));
    const QList<QMdiSubWindow*> windows = workspace()->subWindowList();
    click(byCaption(slip, QStringLiteral("印刷")));
    QMdiSubWindow* preview = nullptr;
    waitFor(
        [&] {
            for (QMdiSubWindow* sub : workspace()->subWindowList())
                if (!windows.contains(sub) && sub->isVisible()) preview = sub;
            return preview != nullptr;
        },
        3000);
    ASSERT_NE(preview, nullptr) << "印刷 opens the preview";
    settle(300);
    screenshot(QStringLiteral("slip-preview"));
    EXPECT_EQ(notInFront(preview).toStdString(), "") << "the preview";
    preview->close();
    settle(100);
    expectNoUnexpectedBoxes(QStringLiteral("the commands' windows"));
    EXPECT_TRUE(closeWindow(slip));
}

// A frame larger than its screen (as one kept from a bigger screen, or dragged partly off it) shows
// only part of its workspace: a window opens whole in the part the user sees, also where it was kept
// beyond it.
TEST_F(ChildWindows, AWindowOpensWholeInThePartOfTheWorkspaceOnTheScreen) {
    firstStartToMainMenu();
    frame().showNormal();
    settle(300);
    const QRect screen = frame().screen()->availableGeometry();
    frame().setGeometry(QRect(screen.topLeft(), screen.size() + QSize(320, 200)));
    settle(500);
    const QRect shown(workspace()->viewport()->mapFromGlobal(screen.topLeft()), screen.size());
    ASSERT_GT(workspace()->viewport()->width(), shown.right()) << "the workspace reaches beyond the screen";
    struct Window {
        int page, key;
    };
    for (const Window w : {Window{2, 6}, Window{7, 6}, Window{7, 5}}) {
        SCOPED_TRACE(std::to_string(w.page) + "-F" + std::to_string(w.key));
        forms::Form* form = openFromMenu(w.page, w.key);
        ASSERT_NE(form, nullptr);
        // Moved by its user to the screen's right edge, where half of it is out of sight, and closed:
        // the place is kept for the next opening.
        QMdiSubWindow* sub = form->subWindow();
        sub->move(shown.right() - sub->width() / 2, std::max(shown.top(), 0) + 40);
        ASSERT_TRUE(closeWindow(form));
        form = openFromMenu(w.page, w.key);
        ASSERT_NE(form, nullptr);
        settle(200);
        screenshot(QStringLiteral("reopened-%1-F%2").arg(w.page).arg(w.key));
        EXPECT_EQ(wholenessProblems(*form).join(QStringLiteral("; ")).toStdString(), "")
            << form->name().toStdString();
        EXPECT_TRUE(closeWindow(form));
    }
    expectNoUnexpectedBoxes(QStringLiteral("the windows opened again"));
}

// Once a window has been maximized, the windows opened from the main menu open maximized: each is its
// form filling the workspace, fixed-size dialogs and the main menu itself included, nothing behind it
// seen through; restored, each has its own size again.
TEST_F(ChildWindows, WindowsOpenedOverAMaximizedOneFillTheWorkspace) {
    firstStartToMainMenu();
    forms::Form* slip = openFromMenu(3, 1);
    ASSERT_NE(slip, nullptr) << "振替伝票";
    slip->subWindow()->showMaximized();
    settle(200);
    // The main menu is reached by Ctrl+Tab, as the workspace passes the maximized state on.
    key(Qt::Key_Tab, Qt::ControlModifier);
    settle(200);
    ASSERT_EQ(workspace()->activeSubWindow(), menu()->subWindow()) << "the main menu";
    EXPECT_EQ(notFillingTheWorkspace(*workspace(), *menu()).toStdString(), "") << "the main menu";
    screenshot(QStringLiteral("menu-maximized"));
    const auto openMaximized = [this](int page, int fKey) -> forms::Form* {
        forms::Form* form = openFromMenu(page, fKey);
        if (!form) return nullptr;
        settle(200);
        screenshot(QStringLiteral("maximized-%1-F%2").arg(page).arg(fKey));
        EXPECT_EQ(notFillingTheWorkspace(*workspace(), *form).toStdString(), "");
        return form;
    };
    // Restored, the window has its own size again, whole in the workspace; maximized again, it is
    // closed as its user closes it.
    const auto restoreAndClose = [this](forms::Form* form) {
        form->subWindow()->showNormal();
        settle(200);
        const QRect restored = form->subWindow()->geometry();
        const QRect inView = workspaceInView();
        EXPECT_LT(restored.width(), inView.width()) << "restored";
        EXPECT_TRUE(inView.contains(restored.topLeft())) << "restored";
        if (restored.height() <= inView.height()) {
            EXPECT_EQ(wholenessProblems(*form).join(QStringLiteral("; ")).toStdString(), "") << "restored";
        }
        form->subWindow()->showMaximized();
        settle(200);
        EXPECT_TRUE(closeWindow(form));
        settle(200);
    };
    struct Window {
        int page, key;
        const char* name;
    };
    for (const Window w : {Window{3, 3, "出金伝票"}, Window{2, 2, "勘定科目登録"}, Window{4, 6, "消費税"},
                           Window{7, 3, "年度繰越処理"}}) {
        SCOPED_TRACE(w.name);
        forms::Form* form = openMaximized(w.page, w.key);
        ASSERT_NE(form, nullptr);
        restoreAndClose(form);
    }
    // 会社情報 opens once no slip is open; the main menu stays maximized.
    QPointer<forms::Form> slipShown(slip);
    slip->subWindow()->close();  // its close box: the slip is behind the maximized main menu
    EXPECT_TRUE(waitFor([&] { return !slipShown || !slipShown->isVisible(); }, 3000)) << "the slip closed";
    forms::Form* company = openMaximized(1, 3);
    ASSERT_NE(company, nullptr) << "会社情報";
    auto before = shownForms();
    click(byCaption(company, QStringLiteral("消費税")));
    forms::Form* tax = waitForNewForm(before, 3000);
    ASSERT_NE(tax, nullptr) << "消費税基本登録";
    settle(200);
    screenshot(QStringLiteral("maximized-tax-settings"));
    EXPECT_EQ(notFillingTheWorkspace(*workspace(), *tax).toStdString(), "") << "消費税基本登録";
    restoreAndClose(tax);
    restoreAndClose(company);
    expectNoUnexpectedBoxes(QStringLiteral("the windows opened maximized"));
}

}  // namespace e2e
