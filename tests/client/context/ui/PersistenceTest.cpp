/*
 * Saves the control values and the window place of one form and restores them onto another with
 * the same caption, through sfSaveForm値, sfSetForm値, sfSaveForm位置 and sfSetForm位置. The values
 * travel through the shared recordsets gRstFormControl値 and gRstForm位置, and control values are
 * also kept apart by gDataBase.DataBaseNo. A control takes part through the name and type in its
 * tag. An empty string means success, so the checks compare with QString(). The shared recordsets
 * must be left without a filter, or the next reader would see just part of the rows.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "LocalDatabase.h"
#include "UiTestSupport.h"
#include "client/context/ui/CopyWindowPlacement.h"
#include "client/context/ui/M関数_Form.h"
#include "common/ui/frmキャンセル.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"

namespace {

// A condition screen with one persisted control of each kind.
struct Screen {
    explicit Screen(const QString& caption) {
        form.setCaption(caption);
        // The tag drives the persistence: the CTLName item gives the name the value is stored
        // under and the DT item its type. Items end with a semicolon, and the number in front
        // plays no part in either.
        text = add<forms::TextBox>(u"41;CTLName摘要;DTstr;"_qs);
        amount = add<forms::TextBox>(u"42;CTLName金額;DTint;"_qs);
        // A multi-selection is stored as text, the item data of the selected rows joined by
        // commas, hence DTstr here and DTint for the single-selection lists below.
        accounts = add<forms::ListBox>(u"-62;CTLName科目;DTstr;"_qs);
        accounts->setMember(u"MultiSelect"_qs, int16_t{1});
        for (int data : {3, 7, 12, 40})
            accounts->setItemData(accounts->addListItem(QString::number(data)), data);
        kind = add<forms::ComboBox>(u";CTLName種類;DTint;"_qs);
        // Item data and row index differ by one here (row 2 carries 3), so a restore that mixed
        // the two up would land on the wrong row.
        for (int data : {1, 2, 3})
            kind->setItemData(kind->addListItem(u"種類"_qs + QString::number(data)), data);
        department = add<forms::ListBox>(u";CTLName部門;DTint;"_qs);
        for (int data : {10, 20})
            department->setItemData(department->addListItem(QString::number(data)), data);
        option = add<ravisco::ControlSPOption>(u"-98;CTLName配布;DTint;"_qs);
        option->InitProperties();
        for (int n = 1; n <= 3; ++n) option->OPCaption(n, u"選択"_qs + QString::number(n));
        check = add<fennick::ControlSPCheck>(u";CTLName明細;DTint;"_qs);
        date = add<sorvik::ControlHizuke>(u"41;CTLName日付から;DTdate;"_qs);
        untagged = add<forms::TextBox>(u"43;CTLName;DTstr;"_qs);  // no name: not kept
    }
    template <class T>
    T* add(const QString& tag) {
        // The struct holds plain pointers to controls built on its form, so they must not be used
        // once the Screen is gone.
        auto* control = new T(&form);
        control->setTag(tag);
        return control;
    }

    forms::Form form;
    forms::TextBox* text;
    forms::TextBox* amount;
    forms::ListBox* accounts;
    forms::ComboBox* kind;
    forms::ListBox* department;
    ravisco::ControlSPOption* option;
    fennick::ControlSPCheck* check;
    sorvik::ControlHizuke* date;
    forms::TextBox* untagged;
};

class Persistence : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before a test builds its first widget. The
        // LocalDatabase member is already constructed at this point, as fixture members come
        // before SetUp.
        testApp();
        // Stored values belong to a data source number, and one test switches to 2, so each test
        // starts again from 1.
        gDataBase.DataBaseNo = 1;
    }
    static int rows(const std::shared_ptr<ado::Recordset>& rst) { return rst->recordCount(); }
    // ADO writes "no filter" either as an empty string or as the number 0, so both forms count as
    // cleared. Comparing with one of them would fail on the other.
    static bool filterCleared() {
        const auto none = [](const vb::Variant& f) { return f.isString() ? f.asString().isEmpty() : f == 0; };
        return none(gRstForm位置->filter()) && none(gRstFormControl値->filter());
    }

    LocalDatabase local;
};

TEST_F(Persistence, EveryKindOfControlComesBackAsItWasLeft) {
    const QString caption = u"試算表　条件"_qs;
    {
        Screen leaving(caption);
        // The apostrophe would end a quoted literal in a filter or SQL text, so this value checks
        // that it is stored and read back whole.
        leaving.text->setText(u"O'Brien 商事"_qs);
        leaving.amount->setText(u"1,234.5"_qs);  // the number reads up to the comma
        // Rows 0, 2 and 3 carry the item data 3, 12 and 40. Row 1 is left out on purpose for the
        // check after the restore.
        for (int i : {0, 2, 3}) leaving.accounts->setMember(u"Selected"_qs, true, {i});
        leaving.kind->setListIndex(2);
        leaving.department->setListIndex(1);
        leaving.option->Value(3);
        leaving.check->Value(1);
        leaving.date->MyDate(u"2024/04/01"_qs);
        leaving.untagged->setText(u"残らない"_qs);
        ASSERT_EQ(sfSaveForm値(&leaving.form), QString());
    }
    // Nine controls less the one without a name give eight rows.
    EXPECT_EQ(rows(gRstFormControl値), 8);
    EXPECT_TRUE(filterCleared());
    // The rows must survive the reopening, so the count is asserted again before anything is
    // restored from them.
    LocalDatabase::reopenSettings();
    ASSERT_EQ(gRstFormControl値->recordCount(), 8);

    Screen back(caption);
    back.accounts->setMember(u"Selected"_qs, true, {1});  // selected by the screen at load: stays
    ASSERT_EQ(sfSetForm値(&back.form), QString());
    EXPECT_EQ(back.text->text(), u"O'Brien 商事"_qs);
    EXPECT_EQ(back.amount->text(), u"1"_qs);
    // Rows 0, 2 and 3 come from the store and row 1 from the screen itself, so the four are
    // selected together. Restoring a multi-selection adds to what is there and does not clear it
    // first.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(vb::CBool(back.accounts->getMember(u"Selected"_qs, {i}))) << i;
    EXPECT_EQ(back.kind->listIndex(), 2);
    EXPECT_EQ(back.department->listIndex(), 1);
    EXPECT_EQ(back.option->Value(), 3);
    EXPECT_EQ(back.check->Value(), 1);
    EXPECT_EQ(back.date->MyDate(), u"2024/04/01"_qs);
    EXPECT_EQ(back.untagged->text(), QString());
    EXPECT_TRUE(filterCleared());

    // Another data source keeps its own values.
    gDataBase.DataBaseNo = 2;
    Screen other(caption);
    // Nothing is stored for this number under the same caption. That is no error: the call
    // succeeds and the text stays empty.
    ASSERT_EQ(sfSetForm値(&other.form), QString());
    EXPECT_EQ(other.text->text(), QString());
}

TEST_F(Persistence, AStaleListValueIsSkippedAndTheOtherControlsAreRestored) {
    const QString caption = u"帳面　条件"_qs;
    {
        Screen leaving(caption);
        // Row 2 carries the item data 3, which is the value that goes stale below.
        leaving.kind->setListIndex(2);
        leaving.date->MyDate(u"2024/05/31"_qs);
        leaving.text->setText(u"家賃"_qs);
        ASSERT_EQ(sfSaveForm値(&leaving.form), QString());
    }
    Screen back(caption);
    back.kind->removeListItem(2);  // the entry is gone since
    // A valid row is selected before the restore, so the -1 expected below can come just from the
    // restore: a stored value without a matching row takes the selection away instead of keeping
    // the screen's choice.
    back.kind->setListIndex(0);
    EXPECT_EQ(sfSetForm値(&back.form), QString());
    EXPECT_EQ(back.kind->listIndex(), -1);
    // The date control was added after the stale list and the text box before it, so a restore
    // that stopped at the stale one would show in one of the two checks, whichever way it walks
    // the form.
    EXPECT_EQ(back.date->MyDate(), u"2024/05/31"_qs);
    EXPECT_EQ(back.text->text(), u"家賃"_qs);
    EXPECT_TRUE(filterCleared());
}

// A stored date outside the period the screen's date box allows (the year before, as the next
// year's file takes its screen values over from the closing one) leaves the date the screen set;
// one inside it is restored.
TEST_F(Persistence, AStoredDateOutsideTheBoxsPeriodLeavesTheScreensDate) {
    const QString caption = u"試算表問い合わせ"_qs;
    // With a period from 2025/04/01 to 2026/03/31, the first date lies a year before it, the
    // second one day after it and the third inside. The second value of a pair is the date
    // expected on screen.
    for (const auto& [stored, shown] : {std::pair{u"2024/04/01"_qs, u"2025/04/01"_qs},
                                        {u"2026/04/01"_qs, u"2025/04/01"_qs},
                                        {u"2025/06/30"_qs, u"2025/06/30"_qs}}) {
        SCOPED_TRACE(stored.toStdString());
        {
            Screen leaving(caption);
            // This screen sets no period, so its date box takes the dates that the next one must
            // turn down.
            leaving.date->MyDate(stored);
            ASSERT_EQ(sfSaveForm値(&leaving.form), QString());
        }
        Screen back(caption);
        // The period and the screen's own date must be in place before the restore, which checks
        // the stored date against the period and otherwise leaves this date alone.
        back.date->Min(u"2025/04/01"_qs);
        back.date->Max(u"2026/03/31"_qs);
        back.date->MyDate(u"2025/04/01"_qs);
        ASSERT_EQ(sfSetForm値(&back.form), QString());
        EXPECT_EQ(back.date->MyDate(), shown);
    }
}

// A department tree keeps the key of its selected node; a node that is gone leaves the tree as built.
TEST_F(Persistence, ATreeComesBackOnTheNodeLeftSelected) {
    const QString caption = u"帳面印刷"_qs;
    // Builds the same tree for each form: a root with two children and the root selected. That
    // selection is the state a restore falls back to.
    const auto tree = [](forms::Form& form) {
        auto* t = new forms::TreeView(&form);
        t->setTag(u"5;CTLName部門;DTstr;"_qs);
        auto* root = t->nodes().add(u"0 ID"_qs, u"   全社"_qs);
        for (const QString& key : {u"1番"_qs, u"12番"_qs}) t->nodes().add(root, forms::tvw::Child, key, key);
        t->setSelectedItem(root);
        return t;
    };
    {
        forms::Form leaving;
        leaving.setCaption(caption);
        // Saving with no node selected has to succeed as well.
        tree(leaving)->setSelectedItem(nullptr);
        ASSERT_EQ(sfSaveForm値(&leaving), QString());
        forms::Form back;
        back.setCaption(caption);
        forms::TreeView* shown = tree(back);
        ASSERT_EQ(sfSetForm値(&back), QString());
        EXPECT_EQ(shown->selectedItem()->key(), u"0 ID"_qs);  // nothing was selected: nothing changes
    }
    forms::Form leaving;
    leaving.setCaption(caption);
    forms::TreeView* left = tree(leaving);
    left->setSelectedItem(left->nodes().item(u"12番"_qs));
    // The caption is the same as in the block above, so the restores below must see this later
    // save.
    ASSERT_EQ(sfSaveForm値(&leaving), QString());

    forms::Form back;
    back.setCaption(caption);
    forms::TreeView* restored = tree(back);
    ASSERT_EQ(sfSetForm値(&back), QString());
    EXPECT_EQ(restored->selectedItem()->key(), u"12番"_qs);

    forms::Form gone;
    gone.setCaption(caption);
    forms::TreeView* smaller = tree(gone);
    // The node goes before the restore, so the stored key 12番 finds nothing. Unlike the list with
    // a stale value, which ends without a selection, the tree keeps its root selected.
    smaller->nodes().remove(u"12番"_qs);
    EXPECT_EQ(sfSetForm値(&gone), QString());
    EXPECT_EQ(smaller->selectedItem()->key(), u"0 ID"_qs);
    EXPECT_TRUE(filterCleared());
}

TEST_F(Persistence, ATabStripComesBackOnTheTabLeftSelected) {
    const QString caption = u"メニュー"_qs;
    const auto strip = [](forms::Form& form) {
        auto* s = new forms::SSTab(&form);
        s->setTag(u";CTLNameSSTab;DTint;"_qs);
        for (const QString& page : {u"日常"_qs, u"決算"_qs, u"設定"_qs}) s->addTab(new QWidget, page);
        return s;
    };
    {
        forms::Form leaving;
        leaving.setCaption(caption);
        strip(leaving)->setCurrentIndex(2);
        ASSERT_EQ(sfSaveForm値(&leaving), QString());
    }
    forms::Form back;
    back.setCaption(caption);
    forms::SSTab* restored = strip(back);
    // A fresh strip starts on tab 0, which makes sure that the 2 seen after the restore was not
    // there before.
    ASSERT_EQ(restored->currentIndex(), 0);
    ASSERT_EQ(sfSetForm値(&back), QString());
    EXPECT_EQ(restored->currentIndex(), 2);
    EXPECT_TRUE(filterCleared());
}

TEST_F(Persistence, ALongSelectionKeepsWholeNumbersOnly) {
    forms::Form form;
    form.setCaption(u"部門別科目表示"_qs);
    auto* list = new forms::ListBox(&form);
    list->setTag(u";CTLName部門一覧;DTstr;"_qs);
    // More than one row can stay selected only in a multi-select list, so this comes before the
    // loop.
    list->setMember(u"MultiSelect"_qs, int16_t{1});
    for (int i = 0; i < 60; ++i) {
        // The item data runs from 10000 to 10059, five digits each, so every number takes six
        // characters with its comma.
        list->setItemData(list->addListItem(QString::number(i)), 10000 + i);
        list->setMember(u"Selected"_qs, true, {i});
    }
    // The full selection would need 60 * 6 - 1 = 359 characters. The save shortens it and still
    // reports success, so the numbers that do not fit are dropped without a message.
    ASSERT_EQ(sfSaveForm値(&form), QString());
    gRstFormControl値->moveFirst();
    const QString kept = vb::CStr(gRstFormControl値->value(u"文字"_qs));
    EXPECT_LE(kept.size(), 254);
    // 42 numbers take 251 characters and a 43rd would make 257, past the 254 allowed. A plain cut
    // at 254 would leave a stray "10" at the end, which the loop below would catch.
    EXPECT_EQ(kept.size(), 42 * 6 - 1);  // 42 whole numbers of five digits and their commas
    for (const QString& part : kept.split(u","_qs)) EXPECT_EQ(part.size(), 5) << part.toStdString();
}

TEST_F(Persistence, PositionRoundTripColourAndAWindowOffTheScreen) {
    forms::Form form;
    form.setCaption(u"メインメニュー"_qs);
    EXPECT_EQ(sfSetForm位置(&form), QString());  // nothing stored yet: nothing changes
    // The numbers are top, left, height and width in twips, in that order, followed by an optional
    // colour.
    ASSERT_EQ(sfSaveForm位置(u"メインメニュー"_qs, 600, 900, 3000, 4500, int32_t{0x00FF8000}), QString());
    ASSERT_EQ(sfSaveForm位置(u"メインメニュー"_qs, 300, 450, 3000, 4500), QString());  // without colour
    // The second save under the same name updates the row of the first instead of adding another.
    EXPECT_EQ(rows(gRstForm位置), 1);
    ASSERT_EQ(sfSetForm位置(&form), QString());
    EXPECT_EQ(form.top(), 300);
    EXPECT_EQ(form.left(), 450);
    EXPECT_EQ(form.heightTwips(), 3000);
    EXPECT_EQ(form.widthTwips(), 4500);
    EXPECT_EQ(form.backColor(), 0x00FF8000u);  // the colour kept from the first save
    EXPECT_TRUE(filterCleared());
    // A save that fails half-way clears its filter as well.
    EXPECT_TRUE(
        sfSaveForm位置(u"メインメニュー"_qs, u"上"_qs, 0, 0, 0).startsWith(u"sfSaveForm位置\t13\t"_qs));
    EXPECT_TRUE(filterCleared());

    // Stored on a larger screen: restored onto this one.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // At 1440 twips to the inch this is 62.5 inches down and over 83 inches across, beyond the
    // screen's edges.
    ASSERT_EQ(sfSaveForm位置(u"メインメニュー"_qs, 90000, 120000, 3000, 4500), QString());
    ASSERT_EQ(sfSetForm位置(&form), QString());
    // QRect::right() is the last pixel inside, one less than left plus width. The allowance of 2
    // covers that pixel and the rounding from twips.
    EXPECT_LE(forms::twipsToPixels(form.left() + form.widthTwips()), screen.right() + 2);
    EXPECT_LE(forms::twipsToPixels(form.top() + form.heightTwips()), screen.bottom() + 2);
    // The other direction: a place above and to the left of the screen is brought back to its
    // edges.
    ASSERT_EQ(sfSaveForm位置(u"メインメニュー"_qs, -5000, -7000, 3000, 4500), QString());
    ASSERT_EQ(sfSetForm位置(&form), QString());
    EXPECT_GE(form.left(), forms::pixelsToTwips(screen.left()));
    EXPECT_GE(form.top(), forms::pixelsToTwips(screen.top()));
}

TEST_F(Persistence, TheCopyWindowComesBackWhereItsPlacementWasStored) {
    ASSERT_EQ(sfSaveForm位置(u"読込"_qs, 600, 900, 100, 100), QString());
    // Has to be installed before load(), during which the window asks for its stored place.
    installCopyWindowPlacement();
    frmキャンセル window;
    window.load();
    EXPECT_EQ(window.top(), 600);
    EXPECT_EQ(window.left(), 900);
    EXPECT_EQ(window.widthTwips(), 7245);  // its size stays its own
    EXPECT_TRUE(filterCleared());
    // The restorer is static and would otherwise stay in force for windows loaded by later tests.
    frmキャンセル::setPlacementRestorer({});
}

TEST_F(Persistence, TagItems) {
    struct Case {
        QString tag;
        QString name;
        QString type;
    };
    // A name counts when it stands between two semicolons, and the one closing an item also opens
    // the next, as in ";DTint;CTLNameSSTab;". The order of name and type is free, other items are
    // passed over and blanks around the name are trimmed. A missing name does not stop the type
    // from being read.
    const Case cases[] = {
        {u"41;CTLName日付から;DTdate;"_qs, u"日付から"_qs, u"date"_qs},
        {u";DTint;CTLNameSSTab;"_qs, u"SSTab"_qs, u"int"_qs},
        {u"21;ONET_主科目;FN主科目の順番;CTLName 順番 ;DTint;"_qs, u"順番"_qs, u"int"_qs},
        {u"41;CTLName日付から"_qs, QString(), QString()},        // not closed
        {u"CTLName日付から;DTdate;"_qs, QString(), u"date"_qs},  // the name item starts with ";"
        {u"41;DTstr;"_qs, QString(), u"str"_qs},
    };
    for (const Case& c : cases) {
        const PersistenceTag tag = persistenceTagOf(c.tag);
        EXPECT_EQ(tag.name, c.name) << c.tag.toStdString();
        EXPECT_EQ(tag.type, c.type) << c.tag.toStdString();
    }
}

}  // namespace
