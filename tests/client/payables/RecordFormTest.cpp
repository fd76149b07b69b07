/*
 * Tests the CRecordForm pattern on a small payment-method screen with a real payables database.
 * MethodScreen gives the pattern a MethodRecords object, which passes its requests on to CB支払方法.
 * The tests press the toolbar buttons and compare the form state, the enabled buttons, the status
 * text and the stored rows. The states met here are 1 for browsing, 2 for editing, 3 for adding
 * and 6 for an empty table. Message boxes are scripted, so the answer to a question must be set
 * before the button that raises it is pressed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>

#include "Proxy/display/CDisplay.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "client/context/M関数_会社.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/payables/CB支払方法.h"
#include "client/payables/CRecordForm.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// The payment methods' business class as the pattern reaches it; `failBlank` makes the blank record
// fail.
class MethodRecords : public IRecordBusiness {
public:
    explicit MethodRecords(CB支払方法& methods) : m(methods) {}
    QString show(const QString& word, const vb::Variant& number) override {
        return m.sfOneMainTable表示(word, number);
    }
    QString blank(vb::Variant& next) override {
        // The failure has the form of a real error text, name, code and message parted by tabs,
        // and leaves next untouched. Success is an empty string.
        return failBlank ? QStringLiteral("sfSet白紙\t-1\tfailed\n") : m.sfSet白紙(next);
    }
    QString save(const QString& mode) override { return m.sfDatasetSave(mode); }
    QString undo() override { return m.sfDatasetUndo(); }
    QString refreshNumbers() override { return m.sfSet番号Rst(); }
    int32_t recordCount() const override { return m.データ件数(); }
    QString exists(const vb::Variant& id, bool& stored) override { return m.sfExists(id, stored); }
    bool failBlank = false;

private:
    CB支払方法& m;
};

// A payment-method screen of four bound controls on the pattern.
class MethodScreen : public CRecordForm {
public:
    MethodScreen()
        : CRecordForm(
              {QStringLiteral("0000001100010"), QStringLiteral("新規ボタンを押してください"),
               QStringLiteral("社員登録"),
               QStringLiteral("この会社銀行情報は他で削除された可能性があります。このまま保存しますか。"),
               QStringLiteral("T_支払方法"), QStringLiteral("ID")}),
          methods(std::make_unique<CDisplay>()),
          records(methods) {
        setCaption(QStringLiteral("支払方法登録"));
        id = new forms::TextBox(this);
        id->setName(QStringLiteral("Text1"));
        // Nothing stands before the first semicolon, so this field has no focus number and is not
        // locked along with the others.
        id->setTag(QStringLiteral(";ONET_支払方法;FNID;"));
        number = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("FieldType"), int32_t(0)}});
        number->setName(QStringLiteral("SuperTB1"));
        number->setIndex(0);
        number->setTag(QStringLiteral("21;ONET_支払方法;FN順番;"));
        name = new forms::TextBox(this);
        name->setName(QStringLiteral("Text2"));
        name->setTag(QStringLiteral("22;ONET_支払方法;FN名称;"));
        kind = new forms::TextBox(this);
        kind->setName(QStringLiteral("Text3"));
        kind->setTag(QStringLiteral("23;ONET_支払方法;FN支払区分;"));
        buildPattern(number);
        // Positions and sizes are in twips, 1440 to the inch, so a width of 1800 is 1.25 inches.
        placeTwips(number, 120, 600, 1800, 300);
        placeTwips(name, 120, 1000, 3000, 300);
        placeTwips(kind, 3300, 1000, 600, 300);
        placeTwips(id, 4000, 1000, 600, 300);
        placeTwips(sbStatus(), 120, 1500, 4000, 300);
        setWidth(9600);
        setHeight(3000);
    }
    void formLoad() override {
        // The path and the target form are set before the numbers are read and the first record is
        // shown, as both steps work on them.
        methods.sfSetDBPath(0, g取引先MDBPath);
        methods.sfSetTargetForm(formReference(this));
        methods.sfSet番号Rst();
        // An empty result means that the first record is on screen, which gives state 1. Any text,
        // as with an empty table, gives state 6.
        setForm状態(methods.sfOneMainTable表示(QStringLiteral("先頭"), vb::Variant()).isEmpty() ? 1 : 6);
    }
    void setDefaults() override { kind->setText(QStringLiteral("1")); }
    void deleteRecord() override { methods.sfDatasetDelete(currentID()); }
    IRecordBusiness& business() override { return records; }
    // Val gives 0 for an empty field, so the ID is 0 while no record is shown.
    vb::Variant currentID() override { return vb::Val(id->text()); }

    // Declared before records, which keeps a reference to it: members are built in this order and
    // destroyed in the reverse one.
    CB支払方法 methods;
    MethodRecords records;
    forms::TextBox *id = nullptr, *name = nullptr, *kind = nullptr;
    lumeno::SuperTB* number = nullptr;
};

class RecordForm : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        // Done before any screen is opened, because formLoad already hands the form to the
        // business class.
        installProxyFormBinding();
        const QString path = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, path);
        db = jet::Database::open(path);
        db.execute(QStringLiteral("DELETE FROM T_支払方法"));
        // formLoad takes its database path from this global, so it has to be set before open().
        g取引先MDBPath = path;
    }
    void open() {
        screen = std::make_unique<MethodScreen>();
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    // Indexes used by the tests: 0 first, 1 previous, 4 new, 5 edit, 6 save, 7 cancel, 12 close.
    // The button must exist.
    void press(int index) { QTest::mouseClick(screen->cmdButton(index), Qt::LeftButton, {}, QPoint(5, 5)); }
    // One character for each index from 0 to 12, with 1 for enabled. 0000100000001 means that 4
    // and 12 can be pressed. An index without a button counts as 0, so the pointer is tested
    // before it is used.
    QString enabledMask() {
        QString mask;
        for (int i = 0; i < 13; ++i)
            mask += screen->cmdButton(i) && screen->cmdButton(i)->isEnabled() ? u'1' : u'0';
        return mask;
    }
    int count(const QString& where = QStringLiteral("1=1")) {
        jet::Query q = db.query(QStringLiteral("SELECT Count(*) FROM T_支払方法 WHERE ") + where);
        // -1 tells a query that returned no row from a table with no matching records.
        return q.next() ? vb::CInt(q.value(0)) : -1;
    }
    // Writes through the test's own connection; called before open(), so that the form finds a
    // first record to show.
    void addMethod(int n, const QString& title) {
        db.execute(QStringLiteral("INSERT INTO T_支払方法 (順番, 名称, 支払区分) VALUES (%1, '%2', 1)")
                       .arg(n)
                       .arg(title));
    }

    LocalDatabase local;
    CurrentCompanyFile company;
    jet::Database db;
    InstalledMessages messages;
    std::unique_ptr<MethodScreen> screen;
};

TEST_F(RecordForm, AnEmptyTableOpensInStateSixAndCancellingANewRecordReturnsThere) {
    open();
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(enabledMask(), QStringLiteral("0000100000001"));
    EXPECT_TRUE(screen->name->isReadOnly());
    EXPECT_FALSE(screen->number->Enabled());
    EXPECT_FALSE(screen->id->isReadOnly()) << "the ID field has no focus number";
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("新規ボタンを押してください"));
    screenshot::save(*screen, QStringLiteral("recordform_empty"));

    press(4);
    EXPECT_EQ(screen->Form状態(), 3);
    EXPECT_EQ(enabledMask(), QStringLiteral("0000001100000")) << "index 11 has no button";
    EXPECT_FALSE(screen->name->isReadOnly());
    // The new record is offered number 1, as the table holds none yet.
    EXPECT_EQ(screen->number->Text(), QStringLiteral("1"));
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("新規レコードの追加中"));
    // While a record is being added, closing is refused with a message and the form stays loaded.
    screen->close();
    EXPECT_TRUE(screen->isLoaded()) << "no close while adding";
    EXPECT_EQ(messages.boxes->prompts.value(0),
              QStringLiteral("カレントレコードの追加作業を終了してください。"));

    // Cancelling goes back to state 6 and not to 1, since there is still no record to show.
    press(7);
    EXPECT_EQ(screen->Form状態(), 6);
    EXPECT_EQ(enabledMask(), QStringLiteral("0000100000001"));
}

TEST_F(RecordForm, ANewRecordIsSavedAndBrowsed) {
    open();
    press(4);
    screen->name->setFocus();
    QInputMethodEvent typed;  // Japanese comes through the input method
    typed.setCommitString(QStringLiteral("現金払い"));
    QApplication::sendEvent(screen->name, &typed);
    screenshot::save(*screen, QStringLiteral("recordform_adding"));
    press(6);
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(count(QStringLiteral("名称 = '現金払い' AND 順番 = 1")), 1);
    // Buttons 0 to 5, 8, 9 and 12 are enabled; save and cancel, 6 and 7, are off again.
    EXPECT_EQ(enabledMask(), QStringLiteral("1111110011001"));
    EXPECT_TRUE(screen->name->isReadOnly());
    EXPECT_EQ(screen->sbStatus()->text(), QStringLiteral("編集中ではない"));

    // The one record is also the first, so going back reports that there is none before it. Going
    // to the first record is silent, and the message count stays at 1.
    press(1);
    EXPECT_EQ(messages.boxes->prompts.value(0), QStringLiteral("前のデータはありません"));
    press(0);
    EXPECT_EQ(messages.boxes->prompts.size(), 1) << "<< says nothing";
}

TEST_F(RecordForm, ARecordDeletedElsewhereIsSavedAsNewOnYesAndNotOnNo) {
    addMethod(1, QStringLiteral("振込"));
    open();
    ASSERT_EQ(screen->Form状態(), 1);
    press(5);
    ASSERT_EQ(screen->Form状態(), 2);
    // Removes the record through the other connection while the form is editing it, so the save
    // finds its ID gone.
    db.execute(QStringLiteral("DELETE FROM T_支払方法"));
    screen->name->setText(QStringLiteral("振込（新）"));

    // No writes nothing and keeps the form in state 2 with the edit intact, so the same save can
    // be tried again.
    messages.boxes->answers = {forms::answer::No};
    press(6);
    EXPECT_EQ(messages.boxes->prompts.value(0),
              QStringLiteral("この会社銀行情報は他で削除された可能性があります。このまま保存しますか。"));
    EXPECT_EQ(screen->Form状態(), 2);
    EXPECT_EQ(count(), 0);

    // With Yes the edited text is stored as a new row and the form returns to browsing.
    messages.boxes->answers = {forms::answer::Yes};
    press(6);
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(count(QStringLiteral("名称 = '振込（新）'")), 1);
}

TEST_F(RecordForm, ABlankRecordThatFailsLeavesTheStateAndButtonsAsTheyWere) {
    addMethod(1, QStringLiteral("振込"));
    open();
    screen->records.failBlank = true;
    // The failure shows one message, and neither the state nor the buttons move on to those of
    // adding.
    press(4);
    EXPECT_EQ(screen->Form状態(), 1);
    EXPECT_EQ(enabledMask(), QStringLiteral("1111110011001"));
    EXPECT_EQ(messages.boxes->prompts.size(), 1);
    screen->records.failBlank = false;
    press(12);
    EXPECT_FALSE(screen->isLoaded()) << "closable, the busy flag cleared";
}

}  // namespace
