/*
 * Drives a paste into a SuperTB by five routes and compares the text shown, the KeyPress values
 * and the messages raised. Each test installs a clipboard service before pasting and puts the
 * previous one back at the end, because that service is shared beyond the test. The pasteBy helper
 * turns a route into key, mouse, menu or drag events, and the expectations then read the box. The
 * main test crosses the routes with a table of field types, while the later two cover a refusing
 * handler and a locked box.
 */
#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "BoxFixture.h"
#include "runtime/forms/Clipboard.h"

using namespace lumeno;

namespace {

// The clipboard and the selection the middle button pastes, both holding the same text.
class BothClipboards : public forms::ClipboardService {
public:
    explicit BothClipboards(QString text) : text_(std::move(text)) {}
    void clear() override { text_.clear(); }
    void setText(const QString& text) override { text_ = text; }
    QString text() const override { return text_; }
    QString selectionText() const override { return text_; }

private:
    // One string backs both the clipboard and the selection, so clear or setText changes what the
    // middle button would paste as well.
    QString text_;
};

enum class Route { CtrlV, ShiftInsert, ContextMenu, MiddleButton, Drop };

const char* nameOf(Route route) {
    switch (route) {
        case Route::CtrlV:
            return "Ctrl+V";
        case Route::ShiftInsert:
            return "Shift+Insert";
        case Route::ContextMenu:
            return "context menu";
        case Route::MiddleButton:
            return "middle button";
        case Route::Drop:
            return "drop";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "";
}

// Chooses the paste of the context menu as soon as the menu is up.
void choosePasteFromTheMenu() {
    // The zero timer has to be started before the menu event is sent. Its lambda then runs on a
    // later turn of the event loop, when the popup can be found.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A fatal assertion leaves just this lambda, so the test itself goes on and reports its
        // own mismatches too.
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            // The match is on the full Japanese label including its mnemonic, so a changed label
            // or translation ends in the null check below.
            if (action->text() == u"貼り付け(&P)"_qs) paste = action;
        }
        ASSERT_NE(paste, nullptr);
        // Triggering a disabled action does nothing, so this tells a disabled entry apart from a
        // paste that was refused later.
        EXPECT_TRUE(paste->isEnabled());
        paste->trigger();
        // Triggering an action from code does not close its popup.
        menu->close();
    });
}

// Plays a whole drag in order: enter, move, drop. Qt passes the move and the drop on to the widget
// that accepted the enter, so leaving out the first event would lose the others. The mime data can
// live on the stack because sendEvent returns after delivery.
void dropText(QWidget* target, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

class Paste : public BoxTest {
protected:
    // Key routes go to the box, while menu, mouse and drop events go straight to its inner line
    // edit. Only Drop uses the text argument; the other routes depend on the clipboard service the
    // caller has installed.
    void pasteBy(Route route, SuperTB* box, const QString& text) {
        QLineEdit* inner = box->Text1();
        switch (route) {
            case Route::CtrlV:
                key(box, Qt::Key_V, Qt::ControlModifier);
                break;
            case Route::ShiftInsert:
                key(box, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Route::ContextMenu: {
                choosePasteFromTheMenu();
                const QPoint at = inner->rect().center();
                QContextMenuEvent menu(QContextMenuEvent::Mouse, at, inner->mapToGlobal(at));
                QCoreApplication::sendEvent(inner, &menu);
                // The window takes the focus back from the closed menu.
                QApplication::setActiveWindow(form.get());
                // On a timeout this leaves pasteBy alone, and the caller still runs its
                // expectations.
                ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
                break;
            }
            case Route::MiddleButton:
                QTest::mouseClick(inner, Qt::MiddleButton, {}, inner->rect().center());
                break;
            case Route::Drop:
                dropText(inner, text);
                break;
        }
    }
};

struct PasteCase {
    const char* name;
    int32_t fieldType;
    const char16_t* pasted;
    const char16_t* shown;
};

// Every route of a paste is judged as Ctrl+V is: the field type's key filter refuses the paste key in
// every listed type but free text, and the host sees that key (22, or 0 once refused) in KeyPress.
TEST_F(Paste, EveryRouteIsJudgedByTheFieldTypeAsCtrlVIs) {
    const PasteCase cases[] = {
        {"letters into a number", 数値, u"abc", u""},
        {"digits into a number", 数値, u"123", u""},
        {"an amount", 通貨, u"1234", u""},
        {"a postal code", 郵便番号, u"123-4567", u""},
        {"bank kana", 銀行フリガナ, u"ｱｲｳ", u""},
        {"free text, its line breaks and tabs as spaces", 文字, u"abc\r\ndef\tg\nh", u"abc def g h"},
        {"free text without other control characters", 文字, u"a\u0001b\u0007c\u001bd", u"abcd"},
        {"a telephone number", 電話番号, u"03-1234", u""},
        {"a comma number", カンマ付数値, u"1234", u""},
        {"a decimal", 浮動小数点型, u"1.5", u""},
        {"a comma decimal", カンマ付浮動小数点型, u"1.5", u""},
        {"digits", 数字, u"0123", u""},
        {"kana reading", フリガナ, u"ｱｲｳ", u""},
        {"a type outside the list takes anything", 11, u"a\\b", u"a\\b"},
    };
    const Route routes[] = {Route::CtrlV, Route::ShiftInsert, Route::ContextMenu, Route::MiddleButton,
                            Route::Drop};
    // A second box to move the focus to, so that each tested box goes through being left.
    SuperTB* elsewhere = makeBox({{"FieldType", 文字}});
    showForm();
    // Five routes over 14 cases give 70 pastes, each into a new box with its own clipboard
    // content.
    for (const Route route : routes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(route)) + ": " + c.name);
            const QString pasted = QString::fromUtf16(c.pasted);
            const auto previous = forms::setClipboardService(std::make_shared<BothClipboards>(pasted));
            SuperTB* box = makeBox({{"FieldType", c.fieldType}, {"OLEDropMode", int16_t{2}}});
            box->show();
            std::vector<int16_t> keyPresses;
            // The handler gets the key by reference but only records it, so the box's own verdict
            // stands.
            box->KeyPress.connect([&](int16_t& ascii) { keyPresses.push_back(ascii); });
            enter(box);
            pasteBy(route, box, pasted);
            const QString shownText = QString::fromUtf16(c.shown);
            EXPECT_EQ(shown(box), shownText);
            // Comparing the whole vector also demands exactly one KeyPress per paste. "1234" into
            // 通貨 must give {0}, and "a\\b" into type 11 must give {22}.
            EXPECT_EQ(keyPresses, std::vector<int16_t>{int16_t(shownText.isEmpty() ? 0 : 22)});
            // The box is left before the messages are checked, so a complaint raised on leaving
            // would be caught as well.
            leaveTo(elsewhere);
            EXPECT_TRUE(services.messages.empty());
            forms::setClipboardService(previous);
            delete box;
        }
    }
}

// The host's KeyPress handler may refuse a paste into free text, by any route.
TEST_F(Paste, TheHostMayRefuseAPaste) {
    const auto previous = forms::setClipboardService(std::make_shared<BothClipboards>(u"abc"_qs));
    SuperTB* box = makeBox({{"FieldType", 文字}});
    box->KeyPress.connect([](int16_t& ascii) {
        // Writing 0 through the reference is how a handler refuses the key.
        if (ascii == 22) ascii = 0;
    });
    enter(box);
    pasteBy(Route::ShiftInsert, box, u"abc"_qs);
    pasteBy(Route::MiddleButton, box, u"abc"_qs);
    // One check covers both pastes, since text let in by either would still be there.
    EXPECT_EQ(shown(box), QString());
    forms::setClipboardService(previous);
}

// A locked box takes no paste by any route.
TEST_F(Paste, ALockedBoxTakesNoPaste) {
    const auto previous = forms::setClipboardService(std::make_shared<BothClipboards>(u"abc"_qs));
    SuperTB* box = makeBox({{"FieldType", 文字}, {"Locked", true}, {"OLEDropMode", int16_t{2}}});
    enter(box);
    // The context menu is not tried here; its helper expects an enabled paste action.
    for (const Route route : {Route::CtrlV, Route::ShiftInsert, Route::MiddleButton, Route::Drop}) {
        pasteBy(route, box, u"abc"_qs);
        // The box is not emptied between routes, so text let in by one route also fails the later
        // ones.
        EXPECT_EQ(shown(box), QString()) << nameOf(route);
    }
    forms::setClipboardService(previous);
}

}  // namespace
