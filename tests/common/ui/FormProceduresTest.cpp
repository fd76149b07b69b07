/*
 * Pins down the helper procedures that screens use on lists, message boxes, loaded forms and the
 * focus. The list helpers answer with an empty text on success, a short text such as "No List"
 * when nothing fits, or a tab-separated line of procedure name, error number and description. The
 * tests build real controls, so testApp() comes first in each of them, and scripted services stand
 * in for the user at message boxes.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/M安全なプロシージャ_Forms.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// A list of three entries: "現金" 11, "12" 30, "預金" 12.
template <class List>
void fill(List& list) {
    // The value 12 is ambiguous on purpose: it is the text of entry 1 and the item data of entry
    // 2, so the selected index tells which of the two a procedure compared.
    const std::pair<const char*, int32_t> entries[] = {{"現金", 11}, {"12", 30}, {"預金", 12}};
    for (const auto& [text, data] : entries)
        list.setItemData(list.addListItem(QString::fromUtf8(text)), data);
}

TEST(sfSelectListItem, ClampsTheIndexAndWritesItBack) {
    testApp();
    struct Case {
        int16_t index;
        int16_t after;
        int selected;
    };
    // With three entries the valid indexes are 0 to 2, and -1 stands for no selection: 7 comes
    // back as 2 and -5 as -1. A fresh list per case keeps one selection from hiding the next.
    for (const Case c : {Case{0, 0, 0}, Case{7, 2, 2}, Case{-5, -1, -1}, Case{1, 1, 1}}) {
        forms::ListBox list;
        fill(list);
        int16_t index = c.index;
        EXPECT_EQ(sfSelectListItem(&list, index), QString());
        EXPECT_EQ(index, c.after);
        EXPECT_EQ(list.listIndex(), c.selected);
    }
    forms::ComboBox empty;
    // An empty list has no range to clamp to, so the caller's 3 is left as it was.
    int16_t index = 3;
    EXPECT_EQ(sfSelectListItem(&empty, index), QStringLiteral("No Data"));
    EXPECT_EQ(index, 3);
    forms::TextBox box;
    EXPECT_EQ(sfSelectListItem(&box, index),
              QStringLiteral("sfSelectComboBoxItem\t-1\tこのコントロールは処理できません\n"));
}

TEST(sfSelectListFromData, ByItemDataOrByText) {
    testApp();
    struct Case {
        vb::Variant value;
        QString result;
        int selected;
    };
    // A number, or a text that reads as one, is looked up in the item data: "12" gives entry 2,
    // not entry 1 with that text. "12.5" is numeric but is not rounded to 12, so it finds nothing.
    // Other texts, such as "預金", are compared with the entries' texts.
    const std::vector<Case> cases = {
        {int32_t{12}, QString(), 2},
        {QStringLiteral("12"), QString(), 2},
        {QStringLiteral("12.5"), QStringLiteral("No List"), -1},
        {QStringLiteral("預金"), QString(), 2},
        {vb::Variant::null(), QStringLiteral("No List"), -1},
    };
    for (const Case& c : cases) {
        forms::ComboBox combo;
        fill(combo);
        // Starting from a selected entry makes the -1 cases show that a failed search clears the
        // old selection.
        combo.setListIndex(0);
        EXPECT_EQ(sfSelectListFromData(&combo, c.value), c.result);
        EXPECT_EQ(combo.listIndex(), c.selected);
    }
    forms::ListBox empty;
    EXPECT_EQ(sfSelectListFromData(&empty, 1), QStringLiteral("NoData"));
}

// Null is neither the number 0 nor the empty text: it selects no entry, not even one of both.
TEST(sfSelectListFromData, NullSelectsNoEntry) {
    testApp();
    forms::ComboBox combo;
    // Entry 0 has both an empty text and item data 0, so a Null converted to either one would
    // wrongly select it. The search for 0 further down proves that the entry can be found.
    combo.setItemData(combo.addListItem(QString()), 0);
    fill(combo);
    combo.setListIndex(1);
    EXPECT_EQ(sfSelectListFromData(&combo, vb::Variant::null()), QStringLiteral("No List"));
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(sfSelectListFromData(&combo, 0), QString());
    EXPECT_EQ(combo.listIndex(), 0);
}

TEST(sfSelectListFromStrData, AlwaysByText) {
    testApp();
    forms::ListBox list;
    fill(list);
    // The number is turned into the text "12" and finds entry 1, where sfSelectListFromData finds
    // entry 2 for the same value.
    EXPECT_EQ(sfSelectListFromStrData(&list, int32_t{12}), QString());
    EXPECT_EQ(list.listIndex(), 1);
    // Whole texts are compared: 普通預金 ends with the entry 預金 but does not match it.
    EXPECT_EQ(sfSelectListFromStrData(&list, QStringLiteral("普通預金")), QStringLiteral("No List"));
    EXPECT_EQ(list.listIndex(), -1);
}

TEST(sfGetListItemData, SelectedEntryOrTheErrorLine) {
    testApp();
    forms::ComboBox combo;
    int32_t data = 0;
    EXPECT_EQ(sfGetListItemData(&combo, data),
              QStringLiteral("sfGetListItemData\t-1\tリストにデータがありません\n"));
    fill(combo);
    combo.setListIndex(2);
    EXPECT_EQ(sfGetListItemData(&combo, data), QString());
    EXPECT_EQ(data, 12);
    // A filled list without a selection fails differently from an empty one: the line carries
    // error 381 instead of -1.
    combo.setListIndex(-1);
    EXPECT_TRUE(sfGetListItemData(&combo, data).startsWith(QStringLiteral("sfGetListItemData\t381\t")));
}

TEST(dfAddListItemUnique, AddsATextOnceComparingExactly) {
    testApp();
    forms::ComboBox combo;
    EXPECT_TRUE(dfAddListItemUnique(&combo, QStringLiteral("Cash"), 5));
    // The item data plays no part in the comparison: 6 differs from 5, yet the repeated text is
    // refused.
    EXPECT_FALSE(dfAddListItemUnique(&combo, QStringLiteral("Cash"), 6));
    EXPECT_TRUE(dfAddListItemUnique(&combo, QStringLiteral("cash"), 7));
    EXPECT_EQ(combo.listCount(), 2);
    EXPECT_EQ(combo.itemData(1), 7);
}

TEST(dfIsListSelected, ListBoxesOnly) {
    testApp();
    forms::ListBox list;
    EXPECT_FALSE(dfIsListSelected(&list));
    fill(list);
    EXPECT_FALSE(dfIsListSelected(&list));
    list.setListIndex(1);
    EXPECT_TRUE(dfIsListSelected(&list));
    forms::ComboBox combo;
    fill(combo);
    combo.setListIndex(1);
    EXPECT_FALSE(dfIsListSelected(&combo));
}

TEST(sfComboFindString, SelectsTheFirstEntryBeginningWithTheText) {
    testApp();
    forms::ComboBox combo;
    for (const char* text : {"Apple", "apricot", "Banana"}) combo.addListItem(text);
    // Case is ignored, so "AP" fits both "Apple" and "apricot", and the earlier entry wins.
    sfComboFindString(&combo, QStringLiteral("AP"));
    EXPECT_EQ(combo.listIndex(), 0);
    // Without a match the searched text itself ends up in the combo box.
    sfComboFindString(&combo, QStringLiteral("cherry"));
    EXPECT_EQ(combo.text(), QStringLiteral("cherry"));
}

TEST(dfMsgBox, DefaultsToInformationAndTheConfirmationTitle) {
    testApp();
    forms::ScriptedServices scripted;
    // The box has to be readable and clickable, so showing it also puts the hourglass pointer back
    // to the default.
    forms::setMousePointer(forms::pointer::Hourglass);
    const vb::Variant answer = dfMsgBox(QStringLiteral("登録しました"));
    EXPECT_EQ(answer.asLong(), forms::answer::OK);
    EXPECT_EQ(forms::mousePointer(), forms::pointer::Default);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].buttons, 64);
    EXPECT_EQ(scripted.messages[0].title, QStringLiteral("ご確認下さい"));
    // Answers are queued before the call that consumes them; the first call above had none queued
    // and got OK.
    scripted.answers.push_back(forms::answer::No);
    EXPECT_EQ(dfMsgBox(QStringLiteral("削除しますか"), 4 + 48, QStringLiteral("削除")).asLong(),
              forms::answer::No);
    EXPECT_EQ(scripted.messages[1].title, QStringLiteral("削除"));
}

TEST(dfIsFormLoaded, ByCaptionWithoutRegardToCase) {
    testApp();
    forms::Form form;
    form.setCaption(QStringLiteral("入金伝票　入力(部門)Abc"));
    form.load();
    struct Case {
        vb::Variant caption;
        vb::Variant matchEnd;
        bool found;
    };
    // By default the whole caption has to match, apart from case and outer blanks. With matchEnd
    // true the end of it is enough, so "入力(部門)abc" finds the form. An empty or Null caption finds
    // none, although an empty text is formally the end of any caption.
    const std::vector<Case> cases = {
        {QStringLiteral("入金伝票　入力(部門)ABC"), vb::Variant::missing(), true},
        {QStringLiteral("  入金伝票　入力(部門)abc "), vb::Variant::missing(), true},
        {QStringLiteral("入力(部門)abc"), vb::Variant::missing(), false},
        {QStringLiteral("入力(部門)abc"), true, true},
        {QStringLiteral("入力(部門)abc"), false, false},
        {QStringLiteral(""), vb::Variant::missing(), false},
        {vb::Variant::null(), true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(dfIsFormLoaded(c.caption, c.matchEnd), c.found);
    form.unload();
    EXPECT_FALSE(dfIsFormLoaded(QStringLiteral("入金伝票　入力(部門)ABC")));
}

TEST(sfFocus, RefusesWhatIsNoControlOrCannotTakeTheFocus) {
    testApp();
    EXPECT_EQ(sfFocus(nullptr), QStringLiteral("sfFocus\t-1\tコントロールが不正です\n"));
    forms::Form form;
    auto* box = new forms::TextBox(&form);
    form.showForm();
    // Qt reports a focus widget for the active window, so the form is shown and activated before
    // the focus is checked.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(sfFocus(box), QString());
    EXPECT_EQ(QApplication::focusWidget(), box);
    box->setEnabled(false);
    EXPECT_TRUE(sfFocus(box).startsWith(QStringLiteral("sfFocus\t5\t")));
    form.unload();
}

}  // namespace
