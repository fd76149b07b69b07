/*
 * Checks CursorIdou, which moves the focus between controls by the number at the start of their
 * tags. The tens act as the row and the units as the column: Return, Right and Left follow the
 * numbers, while Up and Down aim ten lower or higher. It answers 上 or 下 when the walk runs off the
 * top or bottom, and an empty text otherwise, even if nothing moved, so the tests check the
 * focused control as well. The fixture shows and activates a form of numbered text boxes, and
 * press() performs one key on it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/TestApp.h"

namespace {

using forms::keys::Down;
using forms::keys::Left;
using forms::keys::Return;
using forms::keys::Right;
using forms::keys::Up;

// Text boxes numbered 11, 12, 13 / 21, 22, 23 / 31, 35, as a small entry screen lays them out.
class NavigationForm : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        for (const char* tag : {"11;", "12;ONET_主科目;FN主科目の順番;", "13", "21", "22", "23", "31", "35"})
            add(tag);
        form.showForm();
        QApplication::setActiveWindow(&form);
    }
    void TearDown() override { form.unload(); }

    forms::TextBox* add(const QString& tag) {
        auto* box = new forms::TextBox(&form);
        box->setTag(tag);
        // The name keeps the first two characters of the tag, so "12.5" is also called Text12.
        // Tests with such boxes therefore compare the control itself, not its name.
        box->setName(QStringLiteral("Text") + tag.left(2));
        box->show();
        return box;
    }
    forms::TextBox* box(const QString& number) {
        return static_cast<forms::TextBox*>(form.control(QStringLiteral("Text") + number));
    }
    // Focuses `from` with its caret at the edge the key leaves by, presses the key, and answers the
    // result and the number of the control that has the focus afterwards.
    std::pair<QString, QString> press(const QString& from, int16_t key) {
        forms::TextBox* start = box(from);
        start->setFocus();
        start->setText(QStringLiteral("abc"));
        // Left leaves by the front edge, so it alone needs the caret at 0; for the other keys it
        // stays where setText puts it.
        if (key == Left) start->setCursorPosition(0);
        const QString result = CursorIdou(form, start, key);
        auto* focused = forms::controlOf(QApplication::focusWidget());
        return {result, focused ? focused->name().mid(4) : QString()};
    }

    // Members are built in order of declaration, and a widget needs a running QApplication, so
    // this one has to stand before form.
    struct AppFirst {
        AppFirst() { testApp(); }
    } appFirst;
    forms::Form form;
};

TEST_F(NavigationForm, MovesAsTheFocusOrderNumbersLieOnTheGrid) {
    struct Case {
        const char* from;
        int16_t key;
        const char* result;
        const char* focused;
    };
    // Where the aimed number is not there, a neighbour in that row is taken: Up from 35 finds no
    // 25 and ends on 23, Down from 22 finds no 32 and ends on 35. Tab and Home are not handled
    // here, so the focus stays and the result is empty.
    const std::vector<Case> cases = {
        {"12", Return, "", "13"},
        {"13", Return, "", "21"},
        {"35", Return, "下", "35"},
        {"21", Left, "", "13"},
        {"11", Left, "上", "11"},
        {"22", Up, "", "12"},
        {"31", Up, "", "21"},
        {"35", Up, "", "23"},
        {"12", Up, "上", "12"},
        {"13", Down, "", "23"},
        {"22", Down, "", "35"},
        {"35", Down, "下", "35"},
        {"12", Right, "", "13"},
        {"12", forms::keys::Tab, "", "12"},
        {"12", forms::keys::Home, "", "12"},
    };
    for (const Case& c : cases) {
        const auto [result, focused] = press(c.from, c.key);
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.from << " key " << c.key;
        EXPECT_EQ(focused, QString::fromUtf8(c.focused)) << c.from << " key " << c.key;
    }
}

TEST_F(NavigationForm, TextBoxMovesOnlyWithTheCaretAtItsEdge) {
    box("12")->setFocus();
    box("12")->setText(QStringLiteral("abc"));
    // Caret 1 in "abc" is at neither edge, so both keys are left to the text box for moving inside
    // its text.
    box("12")->setCursorPosition(1);
    EXPECT_EQ(CursorIdou(form, box("12"), Return), QString());
    EXPECT_EQ(QApplication::focusWidget(), box("12"));
    EXPECT_EQ(CursorIdou(form, box("12"), Left), QString());
    EXPECT_EQ(QApplication::focusWidget(), box("12"));
}

TEST_F(NavigationForm, ComboBoxMovesWhereverItsCaretStands) {
    // The text box goes first, so that the combo box is the one control numbered 12.
    delete box("12");
    auto* combo = new forms::ComboBox(&form);
    combo->setTag(QStringLiteral("12"));
    combo->show();
    combo->setFocus();
    EXPECT_EQ(CursorIdou(form, combo, Right), QString());
    EXPECT_EQ(QApplication::focusWidget(), box("13"));
}

TEST_F(NavigationForm, HalfStepsAndNegativeNumbers) {
    // Numbers may have decimals: 12.5 lies between 12 and 13, so Return from 12 stops there first.
    forms::TextBox* half = add(QStringLiteral("12.5"));
    EXPECT_EQ(press("12", Return).first, QString());
    EXPECT_EQ(QApplication::focusWidget(), half);
    // 12.2 + 0.1 is a hair below 12.3 and still reads as it.
    forms::TextBox* from = add(QStringLiteral("12.2"));
    forms::TextBox* next = add(QStringLiteral("12.3"));
    from->setFocus();
    EXPECT_EQ(CursorIdou(form, from, Return), QString());
    EXPECT_EQ(QApplication::focusWidget(), next);

    // A minus sign takes a control out of the walk as a target. The name stays Text22, so
    // box("22") still finds it below.
    box("22")->setTag(QStringLiteral("-22"));
    forms::TextBox* below = add(QStringLiteral("32"));
    below->setFocus();
    EXPECT_EQ(CursorIdou(form, below, Up), QString());
    EXPECT_EQ(QApplication::focusWidget(), box("23"));  // -22 is no target
    box("22")->setFocus();
    // In an empty box the caret is at both edges, so Return may leave it.
    box("22")->setText(QString());
    EXPECT_EQ(CursorIdou(form, box("22"), Return), QString());
    EXPECT_EQ(QApplication::focusWidget(), box("23"));  // navigation from -22 runs as from 22
}

// A control that cannot take the focus never ends a walk: the walk goes on to the next number that
// can, so a hidden or disabled field never traps the Enter key.
TEST_F(NavigationForm, FirstOfTwoEqualNumbersWinsAndHiddenOrDisabledOnesArePassedOver) {
    forms::TextBox* twin = add(QStringLiteral("13"));
    press("12", Return);
    EXPECT_EQ(QApplication::focusWidget(), box("13"));
    box("13")->setEnabled(false);
    press("12", Return);
    // The twin is named Text13 as well, so the pointers are compared to tell the two apart.
    EXPECT_EQ(QApplication::focusWidget(), twin);
    twin->hide();
    EXPECT_EQ(press("12", Return), std::make_pair(QString(), QStringLiteral("21")));
    box("22")->hide();
    EXPECT_EQ(press("12", Down), std::make_pair(QString(), QStringLiteral("23")));
    EXPECT_EQ(press("23", Left), std::make_pair(QString(), QStringLiteral("21")));
    box("35")->setEnabled(false);
    box("31")->hide();
    // Row 3 holds just 31 and 35, and neither can take the focus now, so the walk ends with 下 and
    // the focus stays on 23.
    EXPECT_EQ(press("23", Down), std::make_pair(QStringLiteral("下"), QStringLiteral("23")));
}

// An input box built of parts is entered through its text box: with that part disabled the walk
// passes the box over, though the box's own widget is enabled.
TEST_F(NavigationForm, ABoxWhoseTextPartIsDisabledIsPassedOver) {
    struct Composite : QWidget, forms::Control {
        explicit Composite(QWidget* parent) : QWidget(parent), Control(this), text(new QLineEdit(this)) {
            // Focus given to the box goes on to its text part, which is why the test expects
            // composite->text to be the focus widget.
            setFocusProxy(text);
        }
        QString typeName() const override { return QStringLiteral("SuperTB"); }
        QLineEdit* text;
    };
    // The plain box 13 is taken out by its sign, leaving the composite as the one target with that
    // number.
    box("13")->setTag(QStringLiteral("-13"));
    auto* composite = new Composite(&form);
    composite->setTag(QStringLiteral("13"));
    composite->show();
    press("12", Return);
    EXPECT_EQ(QApplication::focusWidget(), composite->text);
    composite->text->setEnabled(false);
    EXPECT_EQ(press("12", Return), std::make_pair(QString(), QStringLiteral("21")));
}

TEST_F(NavigationForm, WalksAGivenCollectionToo) {
    // The walk sees nothing but the given controls, so Right from 11 reaches 13 although the form
    // also has a 12.
    const std::vector<forms::Control*> row = {box("11"), box("13")};
    box("11")->setFocus();
    EXPECT_EQ(CursorIdou(row, box("11"), Right), QString());
    EXPECT_EQ(QApplication::focusWidget(), box("13"));
    // "CursorIdou" has ten characters, so with the tab the first eleven show that an error line
    // came back.
    EXPECT_EQ(CursorIdou(row, nullptr, Right).left(11), QStringLiteral("CursorIdou\t"));
}

}  // namespace
