/*
 * Drives the form controls as translated program code does, mostly by member name through
 * getMember, setMember and callMember, and compares the result with the widget underneath.
 * Refusals arrive as vb::Error, which errorNumberOf turns into a number to compare. Two small
 * classes, Plain and Derived, show how a class's member table builds on its base's. The later
 * tests cover focus, colours, lists, combo boxes, the grid and tabs, some with real mouse or key
 * events. A test calls testApp() before it builds a widget, because Qt needs its application
 * object by then.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "runtime/forms/CheckBox.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Gives 0 when the action raises nothing, so a test can also expect 0 for success. An exception of
// another type is not caught and fails the test.
int32_t errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(Control, MembersByNameWithoutRegardToCase) {
    testApp();
    forms::TextBox box;
    box.setName("txtFind");
    box.setMember("TEXT", QStringLiteral("検索"));
    box.setMember("tag", QStringLiteral("21;ONET_主科目;FN主科目の順番;"));
    EXPECT_EQ(box.getMember("text").asString(), QStringLiteral("検索"));
    EXPECT_EQ(box.tag(), QStringLiteral("21;ONET_主科目;FN主科目の順番;"));
    EXPECT_EQ(box.getMember("Name").asString(), QStringLiteral("txtFind"));
    EXPECT_EQ(box.typeName(), QStringLiteral("TextBox"));
    EXPECT_EQ(box.defaultValue().asString(), QStringLiteral("検索"));
    // The member and the C++ method use different units, 15 to the pixel here: 1500 is 100 pixels
    // wide, and the member still reads back 1500.
    box.setMember("Width", 1500);
    EXPECT_EQ(box.width(), 100);
    EXPECT_EQ(box.getMember("Width").asLong(), 1500);
}

// Members of names of every kind (short and long, ASCII and not), each found by its name written in
// any case, and only by it.
TEST(Control, EveryNameFoundInAnyCase) {
    testApp();
    class Named : public forms::TextBox {
    public:
        // Each getter returns the name it was registered under, so a lookup that lands on the
        // wrong entry shows which one it found. The name is captured by value, since the getter is
        // called long after the loop.
        explicit Named(const QStringList& names) {
            for (const QString& name : names)
                addProperty(name, [name](const Args&) { return vb::Variant(name); });
        }
    };
    // The first name is the beginning of the second, so a comparison that stops early would
    // confuse them. The others mix scripts, full-width letters and Greek, whose upper and lower
    // case lie outside ASCII.
    const QStringList names = {QStringLiteral("BackStyleOfTheSecondRowOfBoxes"),
                               QStringLiteral("BackStyleOfTheSecondRowOfBoxesAndMore"),
                               QStringLiteral("日付Value"),
                               QStringLiteral("借方科目コード"),
                               QStringLiteral("ｶﾅ名"),
                               QStringLiteral("Ｗｉｄｅ"),
                               QStringLiteral("ΣBox"),
                               QStringLiteral("A1_b")};
    Named box(names);
    for (const QString& name : names) {
        for (const QString& asked : {name, name.toUpper(), name.toLower()}) {
            EXPECT_TRUE(box.hasMember(asked)) << asked.toStdString();
            EXPECT_EQ(box.getMember(asked).asString(), name) << asked.toStdString();
        }
    }
    // Near misses: one character short, a trailing space, another sign in the middle, and ASCII
    // letters where the name has full-width ones. Ignoring case must not go as far as treating
    // these as equal.
    for (const QString& other : {QStringLiteral("BackStyleOfTheSecondRowOfBoxe"), QStringLiteral("日付Valu"),
                                 QStringLiteral("借方科目"), QStringLiteral("σbox "), QStringLiteral("Wide"),
                                 QStringLiteral("A1-b"), QStringLiteral("A1_b ")}) {
        EXPECT_FALSE(box.hasMember(other)) << other.toStdString();
        EXPECT_EQ(errorNumberOf([&] { box.getMember(other); }), 438) << other.toStdString();
    }
}

TEST(Control, ErrorsOfUnknownAndReadOnlyMembers) {
    testApp();
    forms::TextBox box;
    forms::ComboBox combo;
    // The number tells the kinds of refusal apart: 438 for a member the control does not have, 383
    // for one that can only be read, and 343 for the Index of a control that is in no control
    // array.
    EXPECT_EQ(errorNumberOf([&] { box.getMember("MyDate"); }), 438);
    EXPECT_EQ(errorNumberOf([&] { box.setMember("Name", QStringLiteral("x")); }), 383);
    EXPECT_EQ(errorNumberOf([&] { box.getMember("Index"); }), 343);
    EXPECT_EQ(errorNumberOf([&] { combo.getMember("Selected", {0}); }), 438);
}

// A class's table extends its base's: the common members stay, a member of the same name replaces
// the base's, and a member registered on one instance comes before the class's for that instance only.
class Plain : public QWidget, public forms::Control {
public:
    // QWidget stands before Control in the list of bases, so the widget is already built when
    // Control receives it.
    Plain() : Control(this) {}
    QString typeName() const override { return QStringLiteral("Plain"); }
    // Registers on this object alone, unlike the entries of memberTable().
    void addOwn(const QString& name) {
        addProperty(name, [](const Args&) { return vb::Variant(QStringLiteral("own")); });
    }

protected:
    // The table is static: it is built at the first call and shared by the instances of the class.
    // That is why its handlers take the object as a parameter and must not capture one. Secret has
    // an empty getter, which makes it write-only; Value has no setter, which makes it read-only.
    const forms::MemberTable& memberTable() const override {
        static const forms::MemberTable table =
            forms::MembersOf<Plain>(Control::memberTable())
                .property("Value", [](Plain&, const Args&) { return vb::Variant(QStringLiteral("plain")); })
                .property(
                    "Caption", [](Plain& self, const Args&) { return vb::Variant(self.caption); },
                    [](Plain& self, const vb::Variant& v, const Args&) { self.caption = vb::CStr(v); })
                .property("Secret", {},
                          [](Plain& self, const vb::Variant& v, const Args&) { self.caption = vb::CStr(v); })
                .method("Twice", [](Plain&, Args& args) { return vb::Variant(vb::CLng(args.at(0)) * 2); });
        return table;
    }

public:
    QString caption;
};

class Derived : public Plain {
public:
    QString typeName() const override { return QStringLiteral("Derived"); }

protected:
    // Starts from Plain's table, so Caption, Secret and Twice stay. VALUE replaces the base's
    // Value although it is written in another case.
    const forms::MemberTable& memberTable() const override {
        static const forms::MemberTable table =
            forms::MembersOf<Derived>(Plain::memberTable())
                .property("VALUE",
                          [](Derived&, const Args&) { return vb::Variant(QStringLiteral("derived")); })
                .property("Extra",
                          [](Derived& self, const Args&) { return vb::Variant(self.caption + "!"); });
        return table;
    }
};

TEST(Control, ClassMembersExtendAndReplaceTheirBase) {
    testApp();
    Plain plain;
    Derived derived;
    Derived other;
    derived.setName(QStringLiteral("txtOne"));
    derived.setMember("caption", QStringLiteral("借方"));
    // From here this object has two members named Extra, its own and the one of its class's table;
    // the object called other has only the latter.
    derived.addOwn(QStringLiteral("Extra"));
    // The control is held by reference, so the cases work on the three objects above. As an empty
    // value means an unknown member, a known one needs a value that is not empty: Extra of an
    // object without a caption still gives "!".
    struct Case {
        const char* what;
        forms::Control& control;
        const char* member;
        QString value;  // empty: the member is unknown (438)
    };
    const Case cases[] = {
        {"a common member", derived, "Name", QStringLiteral("txtOne")},
        {"the base's member", derived, "Caption", QStringLiteral("借方")},
        {"replaced in the derived class", derived, "value", QStringLiteral("derived")},
        {"the base keeps its own", plain, "Value", QStringLiteral("plain")},
        {"only in the derived class", plain, "Extra", QString()},
        {"an instance's own before the class's", derived, "EXTRA", QStringLiteral("own")},
        {"another instance keeps the class's", other, "Extra", QStringLiteral("!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.value.isEmpty()) {
            EXPECT_FALSE(c.control.hasMember(c.member));
            EXPECT_EQ(errorNumberOf([&] { c.control.getMember(c.member); }), 438);
        } else {
            EXPECT_TRUE(c.control.hasMember(c.member));
            EXPECT_EQ(c.control.getMember(c.member).asString(), c.value);
        }
    }
}

TEST(Control, ReadOnlyWriteOnlyAndMethodMembersOfATable) {
    testApp();
    Derived control;
    // Extra was given no setter, so writing it is refused with 383; Secret has no getter, so
    // reading it, or calling it like a method, is refused with 394. A method cannot be assigned to
    // at all and answers 438.
    EXPECT_EQ(errorNumberOf([&] { control.setMember("Extra", 1); }), 383);
    EXPECT_EQ(errorNumberOf([&] { control.getMember("Secret"); }), 394);
    EXPECT_EQ(errorNumberOf([&] { control.callMember("secret"); }), 394);
    EXPECT_EQ(errorNumberOf([&] { control.setMember("Twice", 1); }), 438);
    // Reading a method by name runs it with the arguments given: 4 * 2 = 8.
    EXPECT_EQ(control.getMember("Twice", {4}).asLong(), 8);
    // Secret can only be seen through Caption, as both setters store into the same field.
    control.setMember("Secret", QStringLiteral("貸方"));
    EXPECT_EQ(control.getMember("Caption").asString(), QStringLiteral("貸方"));
}

TEST(Control, TextChangeIsRaisedOnlyForADifferentText) {
    testApp();
    forms::TextBox box;
    int changes = 0;
    box.Change.connect([&] { ++changes; });
    // From empty to "a" counts one, "a" again counts none and "b" counts the second.
    box.setMember("Text", QStringLiteral("a"));
    box.setMember("Text", QStringLiteral("a"));
    box.setMember("Text", QStringLiteral("b"));
    EXPECT_EQ(changes, 2);
}

TEST(Control, SetFocusIsRefusedForADisabledControl) {
    testApp();
    QWidget window;
    // The window owns the box and deletes it, so it is not deleted here.
    auto* box = new forms::TextBox(&window);
    window.show();
    box->setEnabled(false);
    EXPECT_EQ(errorNumberOf([&] { box->callMember("SetFocus"); }), 5);
    box->setEnabled(true);
    EXPECT_EQ(errorNumberOf([&] { box->callMember("SetFocus"); }), 0);
}

// A control built of parts (an input box with its caption) hands the focus on to its text box; with
// that part disabled the control cannot be entered, though its own widget stays enabled.
TEST(Control, SetFocusIsRefusedWhenThePartTakingTheFocusIsDisabled) {
    testApp();
    struct Composite : QWidget, forms::Control {
        // The line edit is made the focus proxy, so focus given to the composite goes to it. The
        // test below disables only that part, which a check of the composite's own enabled state
        // would miss.
        explicit Composite(QWidget* parent) : QWidget(parent), Control(this), text(new QLineEdit(this)) {
            setFocusProxy(text);
        }
        QString typeName() const override { return QStringLiteral("Composite"); }
        QLineEdit* text;
    };
    QWidget window;
    auto* box = new Composite(&window);
    window.show();
    // Qt reports a focus widget only within the active window, so without this the last check
    // could not find the text box focused.
    QApplication::setActiveWindow(&window);
    box->text->setEnabled(false);
    EXPECT_EQ(errorNumberOf([&] { box->callMember("SetFocus"); }), 5);
    EXPECT_NE(QApplication::focusWidget(), box->text);
    box->text->setEnabled(true);
    EXPECT_EQ(errorNumberOf([&] { box->callMember("SetFocus"); }), 0);
    EXPECT_EQ(QApplication::focusWidget(), box->text);
}

// ForeColor is the text of an enabled control; a disabled one shows the style's greyed text, so that
// a screen's disabled boxes and buttons look it.
TEST(Control, ForeColorIsTheColourOfTheEnabledText) {
    testApp();
    QWidget window;
    auto* label = new forms::Label(&window);
    label->setText(QStringLiteral("科目"));
    auto* box = new forms::TextBox(&window);
    box->setText(QStringLiteral("科目"));
    box->move(0, 40);
    window.resize(200, 80);
    window.show();
    const QColor red(255, 0, 0);
    // Counts only pixels of exactly this red. Smoothed edges of the letters have blended colours
    // and do not count, so the tests ask for more than 0 and not for a fixed number.
    const auto redPixels = [&](QWidget* control) {
        const QImage image = control->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == red;
        return n;
    };
    for (QWidget* control : std::initializer_list<QWidget*>{label, box}) {
        SCOPED_TRACE(control->metaObject()->className());
        // The colour number keeps red in its lowest byte, so 0x000000FF is the same colour as
        // QColor(255, 0, 0).
        forms::controlOf(control)->setMember("ForeColor", vb::Variant(int32_t{0x000000FF}));
        EXPECT_GT(redPixels(control), 0);
        control->setEnabled(false);
        EXPECT_EQ(redPixels(control), 0);
        // The colour set while the control was enabled must come back, so greying may not
        // overwrite it.
        control->setEnabled(true);
        EXPECT_GT(redPixels(control), 0);
    }
}

TEST(ListControl, EntriesItemDataAndSelection) {
    testApp();
    forms::ListBox list;
    forms::ComboBox combo;
    // The same steps run on both controls through their common base, as their list members have to
    // behave alike.
    for (forms::ListControl* l :
         {static_cast<forms::ListControl*>(&list), static_cast<forms::ListControl*>(&combo)}) {
        forms::Control::Args text{QStringLiteral("現金")};
        l->callMember("AddItem", text);
        // NewIndex is the position of the entry just added, here 0, and the index goes in as the
        // argument after the value. Attaching data this way has to happen before the next AddItem
        // moves NewIndex on.
        l->setMember("ItemData", 12, {l->getMember("NewIndex")});
        forms::Control::Args second{QStringLiteral("預金")};
        l->callMember("AddItem", second);
        EXPECT_EQ(l->getMember("ListCount").asInteger(), 2);
        EXPECT_EQ(l->getMember("ItemData", {0}).asLong(), 12);
        EXPECT_EQ(l->getMember("List", {1}).asString(), QStringLiteral("預金"));
        l->setMember("ListIndex", 1);
        EXPECT_EQ(l->getMember("Text").asString(), QStringLiteral("預金"));
        // -1 means that no entry is selected and is accepted, while 2, one past the last of two
        // entries, is refused.
        l->setMember("ListIndex", -1);
        EXPECT_EQ(l->getMember("ListIndex").asInteger(), -1);
        EXPECT_EQ(errorNumberOf([&] { l->setMember("ListIndex", 2); }), 380);
        // A bad index into an indexed member has its own number, 381, and is not the 380 of a bad
        // value. A TopIndex of -1 raises nothing.
        EXPECT_EQ(errorNumberOf([&] { l->getMember("ItemData", {-1}); }), 381);
        EXPECT_EQ(errorNumberOf([&] { l->setMember("TopIndex", -1); }), 0);
        l->callMember("Clear");
        EXPECT_EQ(l->listCount(), 0);
    }
}

TEST(ListControl, SortedListPlacesNewEntriesInOrder) {
    testApp();
    forms::ComboBox combo;
    combo.setSorted(true);
    combo.addListItem("b");
    combo.addListItem("d");
    // Sorting ignores case: "C" goes between "b" and "d", to index 1. By character code the
    // capital would come before both, at 0.
    EXPECT_EQ(combo.addListItem("C"), 1);
    EXPECT_EQ(combo.newIndex(), 1);
}

TEST(ListControl, EntriesAddedTogetherKeepTheirDataAndOrder) {
    testApp();
    for (const bool sorted : {false, true}) {
        forms::ComboBox combo;
        combo.setSorted(sorted);
        combo.addListItem("c");
        // Each pair is a text with its item data. In a sorted list the data has to travel with its
        // text: "b" goes before "c" and still shows 20, and "c", added without data, shows 0.
        combo.addListItems({{"b", 20}, {"d", 40}});
        QStringList shown;
        for (int i = 0; i < combo.listCount(); ++i)
            shown << combo.itemText(i) + u'=' + QString::number(combo.itemData(i));
        EXPECT_EQ(shown,
                  sorted ? QStringList({"b=20", "c=0", "d=40"}) : QStringList({"c=0", "b=20", "d=40"}));
        // The index of the last entry of the batch, "d", which ends up at 2 in both orders.
        EXPECT_EQ(combo.newIndex(), 2) << sorted;
    }
}

TEST(ListControl, ClickIsRaisedWhenCodeChangesTheSelection) {
    testApp();
    forms::ListBox list;
    list.addListItem("a");
    int clicks = 0;
    list.Click.connect([&] { ++clicks; });
    // Selecting by code raises the event just as a mouse click would, so a handler runs inside
    // this call.
    list.setListIndex(0);
    EXPECT_EQ(clicks, 1);
}

// A handler that brings the clicked entry to the top (as the account lists do) leaves it the
// selected one: the press must not select the entry that then lies under the pointer.
TEST(ListControl, ClickedEntryStaysSelectedWhenTheClickScrollsTheList) {
    testApp();
    forms::ListBox list;
    for (int i = 0; i < 40; ++i) list.addListItem(QString::number(100 + i));
    list.resize(120, 100);
    list.show();
    // The row's rectangle and the click below need a list that is really on screen and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Runs during the press and scrolls entry 3 to the top. The pointer, still over the fourth
    // visible row, then lies on entry 6, which must not become the selected one.
    list.Click.connect([&] { list.setTopIndex(list.listIndex()); });
    const int clicked = 3;
    const QRect row = list.visualItemRect(list.item(clicked));
    ASSERT_TRUE(list.viewport()->rect().contains(row)) << "the entry must be on screen to be clicked";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(list.listIndex(), clicked);
    EXPECT_EQ(list.topIndex(), clicked);
    // The index alone could be right while the widget marks another row too, so the selection
    // itself is checked.
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.row(list.selectedItems().front()), clicked);
}

// A drop-down list made as one and a box turned into one behave alike.
TEST(ComboBox, DropDownListTakesOnlyEntryTexts) {
    testApp();
    for (const bool madeAsList : {false, true}) {
        forms::ComboBox combo(nullptr, madeAsList ? 2 : 0);
        if (!madeAsList) combo.setStyle(2);
        EXPECT_EQ(combo.getMember("Style").asInteger(), 2) << madeAsList;
        // A list of this style has no editor, so its text can only come from an entry.
        EXPECT_EQ(combo.lineEdit(), nullptr) << madeAsList;
        combo.addListItem(QStringLiteral("1 期首仕訳"));
        combo.addListItem(QStringLiteral("2 期中仕訳"));
        // Setting the text selects the entry that equals it, here index 1; a text that matches
        // none is refused with 383.
        combo.setMember("Text", QStringLiteral("2 期中仕訳"));
        EXPECT_EQ(combo.listIndex(), 1) << madeAsList;
        EXPECT_EQ(combo.getMember("Text").asString(), QStringLiteral("2 期中仕訳")) << madeAsList;
        EXPECT_EQ(errorNumberOf([&] { combo.setMember("Text", QStringLiteral("9")); }), 383) << madeAsList;
        EXPECT_EQ(combo.findPrefix(QStringLiteral("1")), 0) << madeAsList;
    }
}

TEST(ComboBox, TypingInTheEditorRaisesChangeOnce) {
    testApp();
    forms::ComboBox combo;
    // Unlike style 2 above, this one has an editor that takes typed text.
    combo.setStyle(1);
    int changes = 0;
    combo.Change.connect([&] { ++changes; });
    // The key press changes the editor's text, and the combo box must pass that on as one event
    // and not once for each inner signal.
    QTest::keyClick(combo.lineEdit(), Qt::Key_A);
    EXPECT_EQ(changes, 1);
}

TEST(CheckBoxAndLabel, ValuesAndCaptions) {
    testApp();
    forms::CheckBox check;
    check.setMember("Value", 1);
    EXPECT_EQ(check.getMember("value").asInteger(), 1);
    // A check box takes only a few states, and 3 lies outside them.
    EXPECT_EQ(errorNumberOf([&] { check.setMember("Value", 3); }), 380);
    forms::Label label;
    label.setMember("Caption", QStringLiteral("借方合計"));
    EXPECT_EQ(label.defaultValue().asString(), QStringLiteral("借方合計"));
    // The constant does not fit a signed 32-bit number as written, so it is cast to the negative
    // number with the same bits, which is what asLong() returns.
    EXPECT_EQ(label.getMember("BackColor").asLong(), static_cast<int32_t>(0x8000000F));
}

TEST(FlexGrid, HeadingRowCurrentCellAndWidths) {
    testApp();
    forms::FlexGrid grid;
    grid.setMember("Cols", 3);
    grid.setMember("Rows", 4);
    // Rows counts the heading row, which the table widget keeps apart as its header: 4 rows are 1
    // heading and 3 table rows. Row r of the grid is therefore row r - 1 of the widget.
    EXPECT_EQ(grid.rowCount(), 3);
    // Row 0 is the heading, so the text goes to the header item and not to a cell.
    grid.setTextMatrix(0, 1, QStringLiteral("勘定科目"));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("勘定科目"));
    grid.setMember("Row", 2);
    grid.setMember("Col", 1);
    grid.setMember("Text", QStringLiteral("現金"));
    EXPECT_EQ(grid.getMember("TextMatrix", {2, 1}).asString(), QStringLiteral("現金"));
    // Row 2 of the grid is row 1 of the widget, while columns are numbered alike in both.
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("現金"));
    // A width of 0 hides the column, and it must read back as 0.
    grid.setMember("ColWidth", 0, {2});
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.colWidth(2), 0);
    grid.setColWidth(0, 1500);
    EXPECT_EQ(grid.colWidth(0), 1500);
    grid.setMember("Redraw", false);
    EXPECT_FALSE(grid.updatesEnabled());
    grid.setRedraw(true);
    // With 4 rows and 3 columns the last valid positions are 3 and 2; row and column have separate
    // error numbers.
    EXPECT_EQ(errorNumberOf([&] { grid.setRow(4); }), 30009);
    EXPECT_EQ(errorNumberOf([&] { grid.setCol(3); }), 30010);
    EXPECT_EQ(grid.typeName(), QStringLiteral("MSFlexGrid"));
}

TEST(SSTab, TabIsTheSelectedPageAndClickFollowsIt) {
    testApp();
    forms::SSTab tabs;
    for (const char* caption : {"&1設定", "&2基本登録", "&3伝票入力"})
        tabs.addTab(new QWidget, QString::fromUtf8(caption));
    int clicks = 0;
    // Connected after the pages are added, so only the change of tab below is counted.
    tabs.Click.connect([&] { ++clicks; });
    EXPECT_EQ(tabs.typeName(), QStringLiteral("SSTab"));
    EXPECT_EQ(tabs.getMember("Tabs").asInteger(), 3);
    tabs.setMember("Tab", 2);
    EXPECT_EQ(tabs.currentIndex(), 2);
    EXPECT_EQ(tabs.defaultValue().asInteger(), 2);
    EXPECT_EQ(clicks, 1);
    // Tabs count from 0, so 3 is one past the last page. The refusal must leave page 2 selected.
    EXPECT_EQ(errorNumberOf([&] { tabs.setMember("Tab", 3); }), 380);
    EXPECT_EQ(tabs.currentIndex(), 2);
}

TEST(FlexGrid, AClickedCellBecomesTheCurrentCell) {
    testApp();
    forms::FlexGrid grid;
    grid.setCols(3);
    grid.setRows(5);
    grid.resize(400, 200);
    grid.show();
    // Puts the current cell elsewhere, so that the click has to change it.
    grid.setRow(1);
    // The model counts without the heading: its row 2 is row 3 of the grid, while column 2 stays
    // 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(2, 2)).center());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 2);
    // Moving the column keeps the clicked row.
    grid.setCol(0);
    EXPECT_EQ(grid.row(), 3);
    // The widget's own current row has to follow as well, one lower than the grid's.
    EXPECT_EQ(grid.currentRow(), 2);
}

}  // namespace
