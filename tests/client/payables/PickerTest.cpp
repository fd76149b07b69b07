/*
 * Tests the dialog that lets the user pick a stored template by number or from a list. The chosen
 * number is left in one of two globals, one for expenses and one for payments, depending on the
 * text given to setキャプション. A pick raises Done and then Unload, while closing without one raises
 * Unload alone; open() records both in events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "client/context/ui/LocalDatabase.h"
#include "client/payables/frm事前登録選択.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ListBox.h"
#include "runtime/vb/Array.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Builds the two-element arrays the picker takes as entries: number at 0, memo at 1.
vb::CollectionPtr templates(std::initializer_list<std::pair<int, const char*>> rows) {
    auto col = std::make_shared<vb::Collection>();
    for (const auto& [number, memo] : rows) {
        vb::Array item({{0, 1}});
        item(0) = int32_t(number);
        item(1) = QString::fromUtf8(memo);
        col->add(vb::Variant(item));
    }
    return col;
}

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        // The globals outlive a test, so a number left by an earlier one must be cleared.
        g事前登録No費用 = 0;
        g事前登録No支払 = 0;
    }
    void open(const QString& kind,
              const vb::CollectionPtr& list = templates({{1, "家賃"}, {2, "電気代"}, {3, "通信費"}})) {
        picker = std::make_unique<frm事前登録選択>();
        picker->setCol(list);
        picker->setキャプション(kind);
        // Connected before the form is shown, so no event is missed.
        picker->Done.connect([this] { events << QStringLiteral("Done"); });
        picker->Unload.connect([this] { events << QStringLiteral("Unload"); });
        picker->showForm();
        QApplication::setActiveWindow(picker.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
    }
    void type(const QString& text) {
        picker->numberBox()->setFocus();
        // Selects and deletes the old text first; otherwise 9 typed after 3 would make 39.
        QTest::keyClick(picker->numberBox()->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(picker->numberBox()->focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(picker->numberBox()->focusWidget(), text);
    }
    void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }

    LocalDatabase local;
    CurrentCompanyFile company;
    InstalledMessages messages;
    std::unique_ptr<frm事前登録選択> picker;
    QStringList events;
};

TEST_F(Picker, ListsTheTemplatesAndKeepsListAndNumberInStep) {
    open(QStringLiteral("費用"));
    EXPECT_EQ(picker->caption(), QStringLiteral("費用事前登録選択"));
    ASSERT_EQ(picker->list()->listCount(), 3);
    EXPECT_EQ(picker->list()->itemText(1), QStringLiteral("2  電気代"));
    // The item data is the template's number, not its position: position 2 holds 3.
    EXPECT_EQ(picker->list()->itemData(2), 3);

    type(QStringLiteral("3"));
    EXPECT_EQ(picker->list()->listIndex(), 2) << "typing selects the entry";
    type(QStringLiteral("9"));
    EXPECT_EQ(picker->list()->listIndex(), -1) << "no entry has 9";

    QListWidgetItem* second = picker->list()->item(1);
    // The click goes to the viewport, which receives a list's mouse events and whose coordinates
    // visualItemRect uses.
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {},
                      picker->list()->visualItemRect(second).center());
    EXPECT_EQ(picker->numberBox()->Text(), QStringLiteral("2"));
    screenshot::save(*picker, QStringLiteral("picker_entry_chosen"));

    click(picker->button(0));
    EXPECT_EQ(g事前登録No費用, 2);
    EXPECT_EQ(g事前登録No支払, 0);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Done"), QStringLiteral("Unload")}));
    EXPECT_FALSE(picker->isLoaded());
}

TEST_F(Picker, RunWithoutANumberStaysZeroClosesWithoutDoneAndTooLargeIsRefused) {
    open(QStringLiteral("支払"));
    // The empty box leaves the dialog open, unlike a typed 0 below.
    click(picker->button(0));
    EXPECT_TRUE(picker->isLoaded()) << "an empty box does nothing";
    EXPECT_TRUE(events.isEmpty());

    // Above 2147483647, the largest signed 32-bit value, so it is refused and the global keeps its
    // 0.
    type(QStringLiteral("3000000000"));
    click(picker->button(0));
    EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("番号は2147483647以下で入力して下さい")});
    EXPECT_TRUE(picker->isLoaded());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(g事前登録No支払, 0);

    // 0 is also what the globals hold when nothing was chosen, so the dialog closes with Unload
    // alone.
    type(QStringLiteral("0"));
    click(picker->button(0));
    EXPECT_FALSE(picker->isLoaded());
    EXPECT_EQ(events, QStringList{QStringLiteral("Unload")});
    EXPECT_EQ(g事前登録No支払, 0);
}

// 40007 exceeds 32767, the largest signed 16-bit number, and would not survive storage in such a
// type.
TEST_F(Picker, ANumberBeyondSixteenBitsIsStoredForTheCaller) {
    open(QStringLiteral("支払"), templates({{1, "家賃"}, {40007, "年払い"}}));
    type(QStringLiteral("40007"));
    click(picker->button(0));
    EXPECT_EQ(g事前登録No支払, 40007) << "template numbers are 32-bit";
    EXPECT_EQ(events, (QStringList{QStringLiteral("Done"), QStringLiteral("Unload")}));
}

// A number no listed template has is told in the picker's own way; the picker stays open for
// another number.
TEST_F(Picker, ANumberNotListedIsToldAndThePickerStaysOpen) {
    open(QStringLiteral("支払"));
    type(QStringLiteral("5"));
    click(picker->button(0));
    EXPECT_EQ(messages.boxes->prompts,
              QStringList{QStringLiteral("番号5の支払事前登録は登録されていません")});
    EXPECT_TRUE(picker->isLoaded());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(g事前登録No支払, 0);
    // The refusal leaves the picker usable: the next number replaces the 5 and goes through.
    type(QStringLiteral("2"));
    click(picker->button(0));
    EXPECT_EQ(g事前登録No支払, 2);
    EXPECT_EQ(events, (QStringList{QStringLiteral("Done"), QStringLiteral("Unload")}));
}

TEST_F(Picker, CancelRaisesUnloadOnly) {
    open(QStringLiteral("費用"));
    type(QStringLiteral("2"));
    click(picker->button(1));
    // The typed 2 is listed, yet cancelling neither stores it nor raises Done.
    EXPECT_EQ(events, QStringList{QStringLiteral("Unload")});
    EXPECT_EQ(g事前登録No費用, 0);
}

}  // namespace
