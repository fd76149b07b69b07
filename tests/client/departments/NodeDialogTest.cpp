/*
 * Tests the dialog that registers, edits or deletes one tree node, on its own and without the
 * editor around it. open() creates either the department form or the group form, gives it the
 * fixture's entries and a state (1 register, 2 delete, 3 edit), and connects the answers object.
 * The tests then type and click as an operator would. An accepted OK hands its values to the
 * answers object through the ITreeViewAnswers setters, and the closing event reports the state.
 * Tests therefore check both what was handed over and what stayed untouched.
 */
#include <QComboBox>

#include "client/departments/CBTreeView.h"
#include "client/departments/frmTreeViewSub.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "tests/client/departments/ScreenFixture.h"

namespace {

// The answers a dialog hands over, and the state of its closing event.
struct Answers : ITreeViewAnswers {
    void set登録(bool v) override { 登録 = v; }
    void set種類(int16_t v) override { 種類 = v; }
    void set番号(int16_t v) override { 番号 = v; }
    void set名前(const QString& v) override { 名前 = v; }
    void setPulasID(int32_t v) override { PulasID = v; }
    // The starting values are ones the dialog is not expected to send, so a field that was not set
    // can be told from one set to 0 or to an empty name.
    bool 登録 = false;
    int16_t 種類 = -1;
    int16_t 番号 = -1;
    QString 名前 = QStringLiteral("-");
    int32_t PulasID = -1;
    // Stays 0 until the closing event arrives, which then stores the dialog's state here.
    int closedWith = 0;
};

// Builds an entry with just the fields the dialog tests need; the others keep the defaults of
// TreeEntry.
TreeEntry entry(int id, int number, const QString& name, int group = 0) {
    TreeEntry e;
    e.ID = id;
    e.順番 = number;
    e.名 = name;
    e.グループ = int16_t(group);
    return e;
}

class NodeDialog : public DepartmentScreenFixture {
protected:
    void SetUp() override {
        DepartmentScreenFixture::SetUp();
        // The tree holds the root under number 0 and 営業 under number 5. The departments a group
        // item can choose from are 製造 (ID 8, number 2) and 開発 (ID 9, number 4), with IDs and
        // numbers kept different so that a mix-up shows.
        tree.add(entry(0, 0, QStringLiteral("全て"), 1));
        tree.add(entry(1, 5, QStringLiteral("営業")));
        departments.add(entry(8, 2, QStringLiteral("製造")));
        departments.add(entry(9, 4, QStringLiteral("開発")));
    }
    void TearDown() override {
        if (dialog && dialog->isLoaded()) dialog->unload();
        dialog.reset();
    }
    // Prepares the dialog without showing it; each test calls show() once its values are in.
    // Calling open() again destroys the previous dialog.
    void open(bool pulas, int16_t state, const QString& caption) {
        dialog.reset(pulas ? new frmTreeViewSubPulas : new frmTreeViewSub);
        dialog->setCle部門(&tree);
        // Just the group form is given the list of departments to choose from.
        if (pulas) dialog->setClePulas(&departments);
        dialog->setCaption(caption);
        dialog->setForm状態(state);
        dialog->setParent(&answers);
        dialog->sub部門終了.connect([this](int16_t& mode) { answers.closedWith = mode; });
    }
    // Opens on an existing node: its values go in after open() and before the dialog is shown. The
    // caption is the same for a deletion, where the state, not the caption, gives the button its
    // text 削除.
    void openFor(bool pulas, int16_t state, int16_t kind, const QString& number, const QString& name,
                 int32_t pulasId = 0) {
        open(pulas, state, QStringLiteral("編集"));
        dialog->set種類(kind);
        dialog->set番号(number);
        dialog->set名前(name);
        dialog->setPulasID(pulasId);
    }
    void ok() { click(dialog->button(0)); }

    // The dialog receives pointers to these three objects. They are declared before it, so they
    // are destroyed after it.
    TreeEntries tree;
    TreeEntries departments{TreeEntries::KeyedBy::ID};
    Answers answers;
    std::unique_ptr<frmTreeViewSub> dialog;
};

struct NumberCase {
    const char* typed;
    bool refused;
};

// 0 is the root's number; "05" is the number 5, which exists.
const NumberCase kNumbers[] = {{"0", true}, {"5", true}, {"05", true}, {"7", false}};

TEST_F(NodeDialog, RegistrationRefusesNumbersInTheTree) {
    for (const NumberCase& c : kNumbers) {
        SCOPED_TRACE(c.typed);
        // Each case starts with fresh answers and no messages; otherwise the prompt of a refused
        // number would still be there for the next one.
        answers = Answers();
        messages.messages.clear();
        open(false, 1, QStringLiteral("部門の登録"));
        show(*dialog);
        type(dialog->numberBox(), QString::fromLatin1(c.typed));
        type(dialog->nameBox(), QStringLiteral("総務"));
        ok();
        EXPECT_EQ(dialog->isLoaded(), c.refused);
        EXPECT_EQ(answers.登録, !c.refused);
        if (c.refused) {
            EXPECT_EQ(prompts(), QStringList{"既存の番号と重複しますので変更してください"});
            EXPECT_EQ(answers.番号, -1);
            // A refused number leaves the dialog open, so it is unloaded here before the next
            // round replaces it.
            dialog->unload();
        } else {
            EXPECT_EQ(answers.番号, 7);
            EXPECT_EQ(answers.名前, QStringLiteral("総務"));
            EXPECT_EQ(answers.種類, 0);  // the department tree registers items only
            EXPECT_EQ(answers.closedWith, 1);
        }
    }
}

TEST_F(NodeDialog, RegistrationPicture) {
    open(false, 1, QStringLiteral("部門の登録"));
    show(*dialog);
    type(dialog->numberBox(), QStringLiteral("12"));
    type(dialog->nameBox(), QStringLiteral("総務部"));
    const QImage picture = screenshot::save(*dialog, QStringLiteral("node_dialog_register"));
    // In the department tree the choice between group and item is disabled, and the notice is
    // hidden because it belongs to deletion.
    EXPECT_FALSE(dialog->option()->Enabled());
    EXPECT_FALSE(dialog->notice()->isVisible());
    EXPECT_EQ(dialog->button(0)->Caption(), QStringLiteral("登録"));
    EXPECT_GT(picture.width(), 250);
}

TEST_F(NodeDialog, AnEditChecksTheNumberExceptItsOwn) {
    // Gives the tree a second node to edit. Number 5 then collides with 営業, while 6 is the edited
    // node's own number and has to pass although the tree contains it.
    tree.add(entry(2, 6, QStringLiteral("製造")));
    openFor(false, 3, 0, QStringLiteral("6"), QStringLiteral("製造"));
    show(*dialog);
    type(dialog->numberBox(), QStringLiteral("5"));
    ok();
    EXPECT_TRUE(dialog->isLoaded());
    EXPECT_FALSE(answers.登録);
    EXPECT_EQ(prompts(), QStringList{"既存の番号と重複しますので変更してください"});
    type(dialog->numberBox(), QStringLiteral("6"));
    type(dialog->nameBox(), QStringLiteral("製造部"));
    ok();
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_TRUE(answers.登録);
    EXPECT_EQ(answers.番号, 6);
    EXPECT_EQ(answers.名前, QStringLiteral("製造部"));
    EXPECT_EQ(answers.closedWith, 3);
}

TEST_F(NodeDialog, TheReservedNameIsRefusedOnLeavingTheFieldAndOnOk) {
    open(false, 1, QStringLiteral("部門の登録"));
    show(*dialog);
    type(dialog->numberBox(), QStringLiteral("7"));
    // The half-width and full-width spaces do not hide the reserved name, and the prompt quotes
    // the text exactly as typed.
    type(dialog->nameBox(), QStringLiteral(" 未　定 "));
    QTest::keyClick(dialog->nameBox()->Text1(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(prompts(), QStringList{"名前　 未　定  は、システム予約語です"});
    ok();
    // One message comes from leaving the field with Return, the second from OK, which checks
    // again.
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_TRUE(dialog->isLoaded());
    EXPECT_FALSE(answers.登録);
}

TEST_F(NodeDialog, DeleteHandsBackOnlyRegistrationWithTwo) {
    openFor(false, 2, 0, QStringLiteral("5"), QStringLiteral("営業"));
    show(*dialog);
    screenshot::save(*dialog, QStringLiteral("node_dialog_delete"));
    EXPECT_TRUE(dialog->notice()->isVisible());
    EXPECT_EQ(dialog->button(0)->Caption(), QStringLiteral("削除"));
    ok();
    EXPECT_TRUE(answers.登録);
    // Number and name keep their starting values: a deletion hands over nothing but 登録, and the
    // receiver must already know which node was meant.
    EXPECT_EQ(answers.番号, -1);
    EXPECT_EQ(answers.名前, QStringLiteral("-"));
    EXPECT_EQ(answers.closedWith, 2);
}

TEST_F(NodeDialog, CancelAfterARefusedOkHandsNothingOver) {
    open(false, 1, QStringLiteral("部門の登録"));
    show(*dialog);
    type(dialog->numberBox(), QStringLiteral("5"));
    ok();
    click(dialog->button(1));
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_FALSE(answers.登録);
    EXPECT_EQ(answers.番号, -1);
    // The closing event reports the state even after a cancel, so 登録 alone tells whether there is
    // anything to take over.
    EXPECT_EQ(answers.closedWith, 1);
}

TEST_F(NodeDialog, ClosingARefusedDialogByItsBoxHandsNothingOver) {
    open(false, 1, QStringLiteral("部門の登録"));
    show(*dialog);
    // 0 is the root's number, so this OK is refused and must leave no trace when the window is
    // closed afterwards.
    type(dialog->numberBox(), QStringLiteral("0"));
    ok();
    dialog->close();
    QApplication::processEvents();
    EXPECT_FALSE(answers.登録);
    EXPECT_EQ(answers.closedWith, 1);
}

// Picks a department in the group dialog as the operator does: into the locked number box, which
// opens the list, a choice by key, and away.
void chooseDepartment(frmTreeViewSub& dialog, int index) {
    // The list appears when the box gets the focus, so events are processed before it is checked.
    // The index is a position in that list: 1 is 開発, not the department with ID 1.
    dialog.departmentNumber()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.departments()->isVisible());
    dialog.departments()->setCurrentIndex(index);
    dialog.button(0)->setFocus();
    QApplication::processEvents();
}

TEST_F(NodeDialog, GroupItemWithoutDepartmentLeavesOkInert) {
    open(true, 1, QStringLiteral("グループの登録"));
    show(*dialog);
    type(dialog->numberBox(), QStringLiteral("3"));
    // Option 1 makes the node an item that stands for a department. Its name comes from that
    // department, which is why the name box is locked, and OK without a choice does nothing, not
    // even a prompt.
    click(dialog->option()->Label2(1));
    EXPECT_TRUE(dialog->nameBox()->Locked());
    ok();
    EXPECT_TRUE(dialog->isLoaded());
    EXPECT_FALSE(answers.登録);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(NodeDialog, GroupItemHandsBackItsDepartmentAndAGroupNone) {
    open(true, 1, QStringLiteral("グループの登録"));
    show(*dialog);
    type(dialog->numberBox(), QStringLiteral("3"));
    click(dialog->option()->Label2(1));
    chooseDepartment(*dialog, 1);
    EXPECT_EQ(dialog->departmentNumber()->text(), QStringLiteral("4"));
    EXPECT_EQ(dialog->nameBox()->Text(), QStringLiteral("開発"));
    screenshot::save(*dialog, QStringLiteral("node_dialog_group_item"));
    // Back to グループ: the department's name stays as the group's name, no department goes back.
    click(dialog->option()->Label2(0));
    ok();
    EXPECT_TRUE(answers.登録);
    // The option's index and the kind run opposite ways: option 0 is a group, handed over as 1,
    // and option 1 is an item, handed over as 0.
    EXPECT_EQ(answers.種類, 1);
    EXPECT_EQ(answers.名前, QStringLiteral("開発"));
    EXPECT_EQ(answers.PulasID, 0);
}

TEST_F(NodeDialog, EditingAGroupItemKeepsItsDepartment) {
    tree.add(entry(3, 3, QStringLiteral("製造")));
    // The department is passed by its ID 8, and the dialog looks it up to show its number 2. OK
    // without a new choice has to return 8 again, not the number on display.
    openFor(true, 3, 0, QStringLiteral("3"), QStringLiteral("製造"), 8);
    show(*dialog);
    EXPECT_EQ(dialog->departmentNumber()->text(), QStringLiteral("2"));
    ok();
    EXPECT_TRUE(answers.登録);
    EXPECT_EQ(answers.PulasID, 8);
    EXPECT_EQ(answers.種類, 0);
}

}  // namespace

namespace {

// The name takes no more characters than the table's 名 holds (255): typing stops at the box.
TEST_F(NodeDialog, TheNameTakesNoMoreThanItsColumnHolds) {
    open(false, 1, QStringLiteral("部門の登録"));
    show(*dialog);
    type(dialog->numberBox(), QStringLiteral("7"));
    // Typed key by key, so the last five of the 260 characters are dropped by the box itself
    // before OK is pressed.
    type(dialog->nameBox(), QString(260, u'x'));
    EXPECT_EQ(dialog->nameBox()->Text().size(), 255);
    ok();
    EXPECT_EQ(answers.名前.size(), 255);
}

}  // namespace
