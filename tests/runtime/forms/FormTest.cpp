#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "runtime/forms/Ambient.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/forms/Yield.h"
#include "tests/support/widgets/PaintCount.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A control built of inner controls, as the system's own input controls are.
class Composite : public QWidget, public forms::Control {
public:
    explicit Composite(QWidget* parent) : QWidget(parent), Control(this) { new forms::TextBox(this); }
    QString typeName() const override { return QStringLiteral("SuperTB"); }
    std::vector<QString> ambientsSeen;
    void ambientChanged(const QString& property) override { ambientsSeen.push_back(property); }
};

class TestForm : public forms::Form {
public:
    std::vector<std::pair<char, int16_t>> log;  // 'Q' QueryUnload with mode, 'U' Unload, 'L' Load
    int16_t cancelQuery = 0;
    std::vector<int16_t> keysPreviewed;

protected:
    void formLoad() override { log.push_back({'L', 0}); }
    void queryUnload(int16_t& cancel, int16_t mode) override {
        log.push_back({'Q', mode});
        cancel = cancelQuery;
    }
    void formUnload(int16_t&) override { log.push_back({'U', 0}); }
    void formKeyDown(int16_t& keyCode, int16_t&) override {
        keysPreviewed.push_back(keyCode);
        if (keyCode >= forms::keys::F1 && keyCode <= forms::keys::F12) keyCode = 0;
    }
};

template <class T>
T* named(QWidget* parent, const char* name, int16_t index = -1) {
    auto* control = new T(parent);
    control->setName(name);
    control->setIndex(index);
    return control;
}

TEST(Form, WalksControlsInCreationOrderCountingCompositesOnce) {
    testApp();
    TestForm form;
    auto* frame = named<forms::Frame>(&form, "Frame1");
    auto* first = named<forms::TextBox>(&form, "Text1");
    auto* inFrame = named<forms::TextBox>(frame, "Text2");
    auto* composite = named<Composite>(&form, "SuperTB1", 0);
    auto* second = named<Composite>(&form, "SuperTB1", 1);
    const auto controls = form.controls();
    ASSERT_EQ(controls.size(), 5u);
    EXPECT_EQ(controls[0], frame);
    EXPECT_EQ(controls[1], first);
    EXPECT_EQ(controls[2], inFrame);
    EXPECT_EQ(controls[3], composite);
    EXPECT_EQ(controls[4], second);
    EXPECT_EQ(form.control("supertb1", 1), second);
    EXPECT_EQ(form.control("TEXT2"), inFrame);
    EXPECT_EQ(form.controlArray("SuperTB1").size(), 2u);
    EXPECT_EQ(forms::ambientOf(*second).displayName, QStringLiteral("SuperTB1(1)"));
}

TEST(Form, AmbientChangesReachTheControls) {
    testApp();
    TestForm form;
    auto* composite = named<Composite>(&form, "SuperTB1");
    form.setBackColor(0xFFFFFF);
    EXPECT_EQ(forms::ambientOf(*composite).backColor, 0xFFFFFFu);
    ASSERT_EQ(composite->ambientsSeen.size(), 1u);
    EXPECT_EQ(composite->ambientsSeen[0], QStringLiteral("BackColor"));
    EXPECT_TRUE(forms::ambientOf(*composite).userMode);
}

TEST(Form, CollectionKeepsLoadOrderAndUnloadRemoves) {
    testApp();
    TestForm a, b;
    a.setCaption("A");
    b.load();
    a.load();
    ASSERT_EQ(forms::loadedForms().size(), 2u);
    EXPECT_EQ(forms::loadedForms()[0], &b);
    EXPECT_TRUE(b.unload());
    EXPECT_EQ(forms::loadedForms().size(), 1u);
    EXPECT_EQ(forms::loadedForms()[0], &a);
    a.unload();
}

TEST(Form, QueryUnloadReceivesItsModeAndMayCancel) {
    testApp();
    struct Case {
        const char* label;
        std::function<void(TestForm&)> close;
        int16_t mode;
    };
    const std::vector<Case> cases = {
        {"code", [](TestForm& f) { f.unload(); }, forms::unloadmode::Code},
        {"close box", [](TestForm& f) { f.close(); }, forms::unloadmode::ControlMenu},
        {"MDI frame", [](TestForm&) { forms::unloadAll(forms::unloadmode::MDIForm); },
         forms::unloadmode::MDIForm},
    };
    for (const Case& c : cases) {
        TestForm form;
        form.showForm();
        form.cancelQuery = 1;
        c.close(form);
        EXPECT_TRUE(form.isLoaded()) << c.label;
        EXPECT_TRUE(form.isVisible()) << c.label;
        form.cancelQuery = 0;
        c.close(form);
        EXPECT_FALSE(form.isLoaded()) << c.label;
        EXPECT_FALSE(form.isVisible()) << c.label;
        const std::vector<std::pair<char, int16_t>> expected = {
            {'L', 0}, {'Q', c.mode}, {'Q', c.mode}, {'U', 0}};
        EXPECT_EQ(form.log, expected) << c.label;
    }
}

TEST(Form, MdiChildShowsInTheWorkspaceWithTwipGeometry) {
    testApp();
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    forms::setMdiWorkspace(&area);
    TestForm form;
    form.setMdiChild(true);
    form.setCaption(QStringLiteral("振替伝票　入力(部門)"));
    form.showForm();
    ASSERT_NE(form.subWindow(), nullptr);
    EXPECT_EQ(area.subWindowList().size(), 1);
    form.setLeft(150);
    form.setWidth(7245);
    EXPECT_EQ(form.subWindow()->x(), 10);
    EXPECT_EQ(form.widthTwips(), 7245);
    form.subWindow()->close();
    EXPECT_FALSE(form.isLoaded());
    EXPECT_EQ(form.log[1], std::make_pair('Q', forms::unloadmode::ControlMenu));
    forms::setMdiWorkspace(nullptr);
}

// A screen as the system's are: it gives itself its size in twips when it loads and counts its
// activations (its first-activation work runs at the first).
class SizedForm : public forms::Form {
public:
    SizedForm(int widthTwips, int heightTwips) : width_(widthTwips), height_(heightTwips) {
        setMdiChild(true);
    }
    int activations = 0;

protected:
    void formLoad() override {
        setWidth(width_);
        setHeight(height_);
    }
    void formActivate() override { ++activations; }

private:
    int width_;
    int height_;
};

struct Workspace {
    QApplication& app = testApp();
    QMdiArea area;
    explicit Workspace(QSize size) {
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area.resize(size);
        area.show();
        forms::setMdiWorkspace(&area);
    }
    ~Workspace() { forms::setMdiWorkspace(nullptr); }
};

TEST(Form, MdiChildOpensAtItsDesignedSizeAndRunsItsFirstActivationOnce) {
    Workspace workspace(QSize(1200, 800));
    SizedForm slip(14600, 7230);
    slip.showForm();
    EXPECT_EQ(slip.subWindow()->size(), QSize(forms::twipsToPixels(14600), forms::twipsToPixels(7230)));
    EXPECT_EQ(slip.activations, 1);
    // Shown again while it is the active window: no second activation.
    slip.showForm();
    EXPECT_EQ(slip.activations, 1);
    // Another window takes the activation and gives it back: activated again.
    SizedForm other(3000, 2000);
    other.showForm();
    EXPECT_EQ(other.activations, 1);
    workspace.area.setActiveSubWindow(slip.subWindow());
    EXPECT_EQ(slip.activations, 2);
    // The frame losing the activation to another program is no activation of its children.
    emit workspace.area.subWindowActivated(nullptr);
    workspace.area.setActiveSubWindow(slip.subWindow());
    EXPECT_EQ(slip.activations, 2);
    // Unloaded and shown again: a new first activation.
    ASSERT_TRUE(slip.unload());
    slip.showForm();
    EXPECT_EQ(slip.activations, 3);
}

// A workspace window's title bar and frame show whether it is the active window: the focus moving
// between its fields repaints neither (a command's button taking the focus and giving it back to a
// field repainted the frame twice), the focus coming from another window activates it, and the
// focus given to the window itself goes on to its field.
TEST(Form, TheFocusMovingInsideTheActiveWindowLeavesItsFrameAsItIs) {
    Workspace workspace(QSize(1200, 800));
    QApplication::setActiveWindow(&workspace.area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&workspace.area));
    struct Window {
        SizedForm form{4000, 3000};
        QLineEdit* first = new QLineEdit(&form);
        QLineEdit* second = new QLineEdit(&form);
    } one, two;
    one.second->move(0, 40);
    two.second->move(0, 40);
    one.form.showForm();
    two.form.showForm();
    struct Case {
        const char* name;
        Window& window;
        QWidget* target;
        QWidget* focused;
        bool framePainted;
    } cases[] = {
        {"into the other window", one, one.first, one.first, true},
        {"to a field of the same window", one, one.second, one.second, false},
        {"back to the first field", one, one.first, one.first, false},
        // The window's own handling, which hands the focus on, repaints the frame as it always did.
        {"to the window itself", one, one.form.subWindow(), one.first, true},
        {"into the window before", two, two.second, two.second, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::processEvents();
        QMdiSubWindow* frame = c.window.form.subWindow();
        PaintCount framePaints(*frame);
        c.target->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
        EXPECT_EQ(workspace.area.activeSubWindow(), frame);
        EXPECT_TRUE(frame->windowState().testFlag(Qt::WindowActive));
        EXPECT_EQ(framePaints.paints > 0, c.framePainted);
    }
    EXPECT_FALSE(one.form.subWindow()->windowState().testFlag(Qt::WindowActive));
}

// A screen with nothing to show unloads itself at its first activation, which comes while it is
// being shown: the show stops there and asks nothing more of a window the workspace has let go.
class EmptyScreen : public forms::Form {
public:
    EmptyScreen() { setMdiChild(true); }

protected:
    void formActivate() override { unload(forms::unloadmode::Code); }
};

QStringList& warningsSeen() {
    static QStringList warnings;
    return warnings;
}

TEST(Form, AScreenThatUnloadsAtItsFirstActivationIsLetGoWithoutAWord) {
    Workspace workspace(QSize(1200, 800));
    TestForm other;
    other.setMdiChild(true);
    other.showForm();
    auto* empty = new EmptyScreen;  // the workspace may take it along with its window
    empty->setDestroyOnUnload(true);
    QPointer<QMdiSubWindow> window;
    warningsSeen().clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg) warningsSeen() << text;
        });
    QPointer<EmptyScreen> shown(empty);
    empty->showForm();
    if (shown) window = shown->subWindow();
    QApplication::processEvents();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(!shown || !shown->isLoaded());
    EXPECT_TRUE(!window || !workspace.area.subWindowList().contains(window.data()));
    EXPECT_EQ(warningsSeen().filter(QStringLiteral("QMdiArea")), QStringList{});
}

// A screen opened in the workspace from a window of its own (a slip from a ledger) comes to the
// front with the workspace's window, which takes the keyboard.
TEST(Form, MdiChildShownFromAnotherWindowBringsTheWorkspaceToTheFront) {
    Workspace workspace(QSize(1200, 800));
    TestForm ledger;
    ledger.showForm();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ledger));
    SizedForm slip(9000, 6000);
    slip.showForm();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&workspace.area));
    EXPECT_EQ(workspace.area.activeSubWindow(), slip.subWindow());
    EXPECT_EQ(slip.activations, 1);
}

TEST(Form, AFormThatSetsNoSizeOpensAroundItsControls) {
    Workspace workspace(QSize(1200, 800));
    TestForm form;
    form.setMdiChild(true);
    auto* button = new forms::CommandButton(&form);
    button->setGeometry(400, 300, 120, 30);
    form.showForm();
    EXPECT_TRUE(form.subWindow()->contentsRect().contains(form.mapTo(form.subWindow(), QPoint(520, 330))));
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->visibleRegion().isEmpty());
}

// A form sized for a thinner frame, whose lowest controls a menu bar above them pushed down to its
// very edge: the window grows to hold them; a control parked beyond the edges does not count. Its
// status bar stays along the bottom edge, whole, however the window is sized.
TEST(Form, ASizedFormGrowsToHoldItsControlsAndKeepsItsStatusBarAtTheBottom) {
    Workspace workspace(QSize(1400, 900));
    SizedForm slip(14600, 7230);
    slip.load();
    const int height = forms::twipsToPixels(7230);
    auto* lowest = new forms::CommandButton(&slip);
    lowest->setGeometry(0, height - 40, 300, 20);
    auto* parked = new forms::CommandButton(&slip);
    parked->setGeometry(forms::twipsToPixels(20000), 10, 100, 20);
    auto* status = new forms::Label(&slip);
    status->setGeometry(0, height - 20, 300, 20);
    slip.alignBottom(status);
    slip.showForm();
    EXPECT_EQ(slip.subWindow()->width(), forms::twipsToPixels(14600));
    EXPECT_GT(slip.subWindow()->height(), height);
    const QRect inside = slip.subWindow()->contentsRect();
    EXPECT_TRUE(inside.contains(QRect(slip.mapTo(slip.subWindow(), QPoint(0, 0)), slip.size())));
    EXPECT_GE(status->y(), lowest->geometry().bottom());
    for (const QSize size : {QSize(800, 300), QSize(1000, 700)}) {
        slip.subWindow()->resize(size);
        EXPECT_EQ(status->geometry(), QRect(0, slip.QWidget::height() - 20, slip.QWidget::width(), 20))
            << size.width() << "x" << size.height();
    }
}

TEST(Form, KeptPlacementIsTakenOnlyWhereItIsSane) {
    struct Case {
        const char* name;
        QRect kept;      // twips: left, top, width, height
        QRect expected;  // pixels
    };
    // The form designs itself 600 x 400 pixels; the workspace is 750 x 550, whole on the screen.
    const Case cases[] = {
        {"kept and sane: taken whole", QRect(1500, 750, 9750, 6750), QRect(100, 50, 650, 450)},
        {"smaller than designed: its place, the designed size", QRect(1500, 750, 1500, 450),
         QRect(100, 50, 600, 400)},
        {"kept as a title bar only: the designed size", QRect(0, 0, 0, 0), QRect(0, 0, 600, 400)},
        {"off the workspace: the designed size inside it", QRect(90000, 90000, 9000, 6000),
         QRect(0, 0, 600, 400)},
        {"partly out: moved in", QRect(9000, 6000, 9000, 6000), QRect(150, 150, 600, 400)},
        {"kept bigger than the workspace: cut to it", QRect(0, 0, 15000, 12000), QRect(0, 0, 750, 550)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace(QSize(750, 550));
        SizedForm form(9000, 6000);
        form.load();
        form.restorePlacement(c.kept.top(), c.kept.left(), c.kept.height(), c.kept.width());
        form.showForm();
        EXPECT_EQ(form.subWindow()->geometry(), c.expected);
    }
}

// A form that keeps its own size in its Resize (a result window holds its width whatever it is
// given) has that size when placed: a kept place near the workspace's edge is moved in for it.
class SelfSizedForm : public SizedForm {
public:
    SelfSizedForm(QSize designed, QSize own) : SizedForm(designed.width(), designed.height()), own_(own) {}

protected:
    void formResize() override {
        if (widthTwips() != own_.width()) setWidth(own_.width());
        if (heightTwips() != own_.height()) setHeight(own_.height());
    }

private:
    QSize own_;  // twips
};

TEST(Form, AFormThatSizesItselfIsPlacedInsideForTheSizeItTakes) {
    struct Case {
        const char* name;
        QSize own;       // twips, the size its Resize keeps
        QRect kept;      // twips: left, top, width, height
        QRect expected;  // pixels
    };
    // The form designs itself 600 x 400 pixels; the workspace is 750 x 550.
    const Case cases[] = {
        {"wider than designed, kept near the right edge", QSize(9900, 6000), QRect(1500, 750, 9000, 6000),
         QRect(90, 50, 660, 400)},
        {"taller than designed, kept near the bottom edge", QSize(9000, 7500), QRect(750, 2250, 9000, 6000),
         QRect(50, 50, 600, 500)},
        {"kept where its own size fits: taken as it is", QSize(9900, 6000), QRect(750, 750, 9000, 6000),
         QRect(50, 50, 660, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace(QSize(750, 550));
        SelfSizedForm form(QSize(9000, 6000), c.own);
        form.load();
        form.restorePlacement(c.kept.top(), c.kept.left(), c.kept.height(), c.kept.width());
        form.showForm();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.subWindow()->geometry(), c.expected);
    }
}

// A workspace larger than its screen (a frame standing out of it) shows only part of itself: a
// window, also one kept beyond that part, opens whole in it, moved left and up.
TEST(Form, AWindowOpensInThePartOfTheWorkspaceTheScreenShows) {
    Workspace workspace(QSize(1600, 1200));
    const QRect screen = workspace.area.screen()->availableGeometry();
    ASSERT_LT(screen.width(), 1600);
    for (const QRect kept : {QRect(), QRect(15000, 9000, 9000, 6000)}) {
        SizedForm form(9000, 6000);
        form.load();
        if (!kept.isNull()) form.restorePlacement(kept.top(), kept.left(), kept.height(), kept.width());
        form.showForm();
        const QRect shown(form.subWindow()->mapToGlobal(QPoint(0, 0)), form.subWindow()->size());
        EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y();
        EXPECT_EQ(shown.size(), QSize(600, 400));
    }
}

// A window of its own opened while the workspace shows (a search, a picker) opens inside it, from
// its own place or from one kept for it (a kept place at the screen's corner lies over the frame's
// title bar and menu); with no workspace it keeps the screen.
TEST(Form, AWindowOfItsOwnOpensInsideTheWorkspace) {
    Workspace workspace(QSize(900, 600));
    workspace.area.move(120, 80);
    const QRect inside(workspace.area.viewport()->mapToGlobal(QPoint(0, 0)),
                       workspace.area.viewport()->size());
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept at the corner" : "own place");
        forms::Form form;
        form.resize(300, 200);
        form.load();
        if (kept) form.restorePlacement(0, 0, 3000, 4500);
        form.showForm();
        EXPECT_TRUE(inside.contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y();
        form.unload();
    }
    forms::setMdiWorkspace(nullptr);
    forms::Form alone;
    alone.resize(300, 200);
    alone.showForm();
    EXPECT_EQ(alone.pos(), QPoint(0, 0)) << "no workspace: where the screen has it";
    alone.unload();
}

TEST(Form, AFormBiggerThanTheWorkspaceKeepsItsSizeAndIsReachedByScrolling) {
    Workspace workspace(QSize(800, 500));
    SizedForm form(16000, 12000);
    form.showForm();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.subWindow()->size(), QSize(forms::twipsToPixels(16000), forms::twipsToPixels(12000)));
    EXPECT_EQ(form.subWindow()->pos(), QPoint(0, 0));
    EXPECT_GT(workspace.area.verticalScrollBar()->maximum(), 0);
    EXPECT_GT(workspace.area.horizontalScrollBar()->maximum(), 0);
}

// A close that arrives while work yields to the event loop must not take the form away under the
// work; it is carried out when the work has returned to the event loop.
TEST(Form, UnloadAskedWhileYieldingWaitsForTheWorkToEnd) {
    testApp();
    auto* form = new TestForm;
    form->setDestroyOnUnload(true);
    QPointer<TestForm> watch(form);
    form->showForm();
    QTimer::singleShot(0, form, [form] { form->close(); });
    for (int row = 0; row < 5; ++row) {
        forms::doEvents();
        ASSERT_TRUE(watch);
        EXPECT_TRUE(watch->isLoaded());
    }
    EXPECT_TRUE(watch->isUnloadPending());
    // Back in the main loop: the close is carried out, then the form is deleted.
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch);
}

TEST(Form, KeyPreviewSeesKeysBeforeTheControls) {
    testApp();
    TestForm form;
    auto* box = new forms::TextBox(&form);
    form.setKeyPreview(true);
    form.showForm();
    QApplication::setActiveWindow(&form);
    box->setFocus();
    int16_t boxSaw = 0;
    box->KeyDown.connect([&](int16_t& code, int16_t&) { boxSaw = code; });
    QTest::keyClick(box, Qt::Key_F5);
    QTest::keyClick(box, Qt::Key_A);
    ASSERT_EQ(form.keysPreviewed.size(), 2u);
    EXPECT_EQ(form.keysPreviewed[0], 116);
    EXPECT_EQ(boxSaw, 65);  // F5 was swallowed by the form
    EXPECT_EQ(box->text(), QStringLiteral("a"));
    form.unload();
}

}  // namespace

namespace {

// The program's frame: a main window with a menu bar around the workspace, as the program has it.
struct Frame {
    QApplication& app = testApp();
    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    Frame() {
        window.setWindowTitle(QStringLiteral("カイモ"));
        window.menuBar()->addMenu(QStringLiteral("ファイル"));
        window.setCentralWidget(area);
        area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        window.resize(1200, 800);
        window.show();
        forms::setMdiWorkspace(area);
    }
    ~Frame() { forms::setMdiWorkspace(nullptr); }
};

// What reaches the frame while a window closes: the rewrites of its title, and whether its repaint
// came before the closed form was deleted.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& frame, QObject& form) : frame_(frame) {
        frame.installEventFilter(this);
        connect(&form, &QObject::destroyed, this, [this] { paintedBeforeDeletion = repainted_; });
    }
    ~FrameWatch() override { frame_.removeEventFilter(this); }
    int titleRewrites = 0;
    bool paintedBeforeDeletion = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ModifiedChange || event->type() == QEvent::WindowTitleChange)
            ++titleRewrites;
        if (event->type() == QEvent::UpdateRequest) repainted_ = true;
        return false;
    }

private:
    QWidget& frame_;
    bool repainted_ = false;
};

}  // namespace

// A window destroyed on unload, closed by code, by its close box or while maximized: the frame keeps
// its title, the window under it takes the activation, and the form and its sub-window
// are deleted once the workspace has repainted what the window uncovered. The frame's title is not
// written again (each write makes the window manager draw the frame's title bar again).
TEST(Form, AWindowClosedForGoodRepaintsWhatItUncoveredBeforeItGoes) {
    struct Case {
        const char* label;
        bool maximized;
        std::function<void(forms::Form&)> close;
    };
    const std::vector<Case> cases = {
        {"code", false, [](forms::Form& f) { f.unload(); }},
        {"close box", false, [](forms::Form& f) { f.subWindow()->close(); }},
        {"maximized", true, [](forms::Form& f) { f.unload(); }},
    };
    for (const Case& c : cases) {
        Frame frame;
        SizedForm under(9000, 6000);
        under.showForm();
        auto* closing = new SizedForm(6000, 4000);
        closing->setCaption(QStringLiteral("帳面入力"));
        closing->setDestroyOnUnload(true);
        closing->showForm();
        if (c.maximized) closing->subWindow()->showMaximized();
        QApplication::processEvents();
        QPointer<forms::Form> form(closing);
        QPointer<QMdiSubWindow> window(closing->subWindow());
        FrameWatch watch(frame.window, *closing);
        c.close(*closing);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(form) << c.label;
        EXPECT_FALSE(window) << c.label;
        EXPECT_TRUE(watch.paintedBeforeDeletion) << c.label;
        if (!c.maximized) {
            EXPECT_EQ(watch.titleRewrites, 0) << c.label;
        }
        EXPECT_EQ(frame.window.windowTitle(), QStringLiteral("カイモ")) << c.label;
        // The window under a maximized one is shown maximized in its place, its buttons in the menu bar.
        EXPECT_EQ(under.subWindow()->isMaximized(), c.maximized) << c.label;
        EXPECT_EQ(frame.window.menuBar()->cornerWidget(Qt::TopRightCorner) != nullptr, c.maximized)
            << c.label;
        EXPECT_EQ(frame.area->activeSubWindow(), under.subWindow()) << c.label;
        EXPECT_EQ(frame.area->subWindowList(), QList<QMdiSubWindow*>{under.subWindow()}) << c.label;
        under.unload();
    }
}

namespace {

// A form that lets events run in its first activation, as a screen that puts the focus on its first
// field does.
class YieldingForm : public SizedForm {
public:
    using SizedForm::SizedForm;

protected:
    void formActivate() override {
        SizedForm::formActivate();
        forms::doEvents();
    }
};

}  // namespace

// A window opened beside the active one: the active one's title bar shows that it is no longer
// active, and its form, which nothing changed, is not painted again (the workspace raised the window
// it deactivated, which repainted it whole, before raising the new one over it). The new window is
// the active one, in front.
TEST(Form, AWindowOpenedBesideTheActiveOneLeavesTheActiveOnesFormUnpainted) {
    Frame frame;
    QApplication::setActiveWindow(&frame.window);  // the user works in the frame
    SizedForm menu(15000, 2500);
    menu.showForm();
    QApplication::processEvents();
    ASSERT_EQ(frame.area->activeSubWindow(), menu.subWindow());
    PaintCount menuPaints(menu);
    YieldingForm slip(14600, 7230);
    slip.showForm();
    QApplication::processEvents();
    EXPECT_FALSE(menu.subWindow()->geometry().intersects(slip.subWindow()->geometry()));
    EXPECT_EQ(menuPaints.paints, 0);
    EXPECT_EQ(frame.area->activeSubWindow(), slip.subWindow());
    EXPECT_EQ(frame.area->viewport()->children().last(), slip.subWindow());
    EXPECT_EQ(slip.activations, 1);
}

// A form whose first activation lets events run is painted once as it opens: its activation runs
// once its window has been shown whole (run in the middle of the show, its events painted the
// window, and the show's own repaint painted it a second time).
TEST(Form, AFormThatLetsEventsRunInItsFirstActivationIsPaintedOnceAsItOpens) {
    Frame frame;
    QApplication::setActiveWindow(&frame.window);
    YieldingForm slip(14600, 7230);
    slip.load();
    PaintCount slipPaints(slip);
    slip.showForm();
    QApplication::processEvents();
    EXPECT_EQ(slip.activations, 1);
    EXPECT_EQ(slipPaints.paints, 1);
}

// A form opened while the active one is maximized opens maximized, as the workspace makes it, and
// fills the workspace; restored, it has its own size.
TEST(Form, MdiChildOpenedOverAMaximizedOneFillsTheWorkspace) {
    Workspace workspace(QSize(1200, 800));
    SizedForm statements(6000, 4000);
    statements.showForm();
    statements.subWindow()->showMaximized();
    SizedForm preview(5000, 3000);
    preview.showForm();
    QApplication::processEvents();
    QMdiSubWindow* shown = preview.subWindow();
    EXPECT_TRUE(shown->isMaximized());
    EXPECT_EQ(shown->geometry(), QRect(QPoint(0, 0), workspace.area.viewport()->size()));
    shown->showNormal();
    EXPECT_EQ(shown->size(), QSize(forms::twipsToPixels(5000), forms::twipsToPixels(3000)));
}

// A screen that keeps its size: it sets its size again at every resize, as the fixed dialogs and the
// main menu do.
class HeldSizeForm : public SizedForm {
public:
    using SizedForm::SizedForm;

protected:
    void formResize() override { formLoad(); }
};

// A window maximized over the others, opened so or by its user, is its form filling the workspace,
// also where the form sets its size again at every resize; restored, it has its own size.
TEST(Form, AMaximizedWindowIsItsFormFillingTheWorkspaceAlsoWhereTheFormKeepsItsSize) {
    Frame frame;
    QMdiArea& area = *frame.area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    struct Case {
        const char* label;
        bool firstHolds, secondHolds;
    };
    const std::vector<Case> cases = {
        {"a screen opened over a maximized screen", false, false},
        {"a fixed dialog opened over a maximized screen", false, true},
        {"a screen opened over a maximized fixed dialog", true, false},
        {"a fixed dialog opened over a maximized fixed dialog", true, true},
    };
    // Colours that tell the two windows apart (light blue behind, light yellow in front).
    constexpr uint32_t kBehind = 0x00FFE0C0, kInFront = 0x00C0FFFF;
    const auto make = [](bool holds, int width, int height) -> std::unique_ptr<SizedForm> {
        if (holds) return std::make_unique<HeldSizeForm>(width, height);
        return std::make_unique<SizedForm>(width, height);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The frame is the active window, as when the user works in it.
        QApplication::setActiveWindow(&frame.window);
        const std::unique_ptr<SizedForm> first = make(c.firstHolds, 6000, 4000);
        first->setBackColor(kBehind);
        first->showForm();
        first->subWindow()->showMaximized();
        const std::unique_ptr<SizedForm> second = make(c.secondHolds, 5000, 3000);
        second->setBackColor(kInFront);
        second->showForm();
        QApplication::processEvents();
        const QRect whole(QPoint(0, 0), area.viewport()->size());
        QMdiSubWindow* shown = second->subWindow();
        EXPECT_TRUE(shown->isMaximized());
        EXPECT_EQ(shown->geometry(), whole);
        // The form reaches the sub-window's frame on the right and at the bottom.
        const int border = shown->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        EXPECT_GE(second->geometry().right(), shown->width() - 1 - border);
        EXPECT_GE(second->geometry().bottom(), shown->height() - 1 - border);
        const QImage picture =
            screenshot::save(frame.window, QStringLiteral("maximized-over-") + QString::number(c.firstHolds) +
                                               QString::number(c.secondHolds));
        const QRect farCorner(area.viewport()->mapTo(&frame.window, whole.bottomRight() - QPoint(80, 60)),
                              QSize(60, 40));
        EXPECT_GT(screenshot::share(picture, farCorner, forms::oleToQColor(kInFront)), 0.9)
            << "the workspace's far corner shows the window in front";
        shown->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(shown->size(), QSize(forms::twipsToPixels(5000), forms::twipsToPixels(3000)));
        // Maximized by its user again, it fills the workspace as it did.
        shown->showMaximized();
        QApplication::processEvents();
        EXPECT_EQ(shown->geometry(), whole);
        EXPECT_GE(second->geometry().bottom(), shown->height() - 1 - border);
        second->unload();
        first->unload();
    }
}

namespace {

// Tab and Shift+Tab go round the form's own tab stops: after the last one the first one follows,
// whatever else the window holds, and a box whose place in the order was moved out of its container
// is reached once, in its new place.
TEST(Form, TabGoesRoundTheFormsOwnTabStops) {
    testApp();
    QWidget window;
    auto* outside = new QLineEdit(&window);
    auto* area = new QMdiArea(&window);
    window.resize(800, 600);
    area->setGeometry(0, 40, 800, 560);
    window.show();
    forms::setMdiWorkspace(area);
    TestForm form;
    form.setMdiChild(true);
    auto* first = named<forms::TextBox>(&form, "Text1", 0);
    // A box inside a container that stands in for it, as the date's day box does.
    auto* holder = new QWidget(&form);
    auto* inner = new QLineEdit(holder);
    holder->setFocusPolicy(Qt::StrongFocus);
    holder->setFocusProxy(inner);
    auto* last = named<forms::TextBox>(&form, "Text1", 1);
    first->setGeometry(10, 10, 100, 20);
    holder->setGeometry(10, 40, 100, 20);
    last->setGeometry(10, 70, 100, 20);
    QWidget::setTabOrder(first, inner);
    QWidget::setTabOrder(inner, last);
    form.showForm();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    QApplication::processEvents();
    const std::vector<std::pair<int, QWidget*>> walk = {
        {Qt::Key_Tab, inner}, {Qt::Key_Tab, last}, {Qt::Key_Tab, first}, {Qt::Key_Backtab, last}};
    for (const auto& [key, expected] : walk) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), expected) << "after key " << key;
    }
    EXPECT_FALSE(outside->hasFocus());
    form.unload();
    forms::setMdiWorkspace(nullptr);
}

}  // namespace
