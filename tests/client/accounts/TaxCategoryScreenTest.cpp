/*
 * Drives the tax-category form with mouse clicks and keystrokes, then compares the form's text
 * boxes, the recordset behind them, the company's table and the shared collection gCol税区分. Button
 * 1 adds a row and button 0 saves. A message box service that only records stands in for the real
 * one, so a refusal can be read as text. The fixture opens the form before a test body runs, and
 * tests reach the current row's boxes through row().
 */
#include <QApplication>
#include <QTest>

#include "AccountFixture.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "client/accounts/frm税区分.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/ui/LocalDatabase.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/Belmoro.h"
#include "rows/DR税区分.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

class Prompts : public forms::MessageBoxService {
public:
    // Gives back the request's own default answer, so no box waits for a user while a test runs.
    int show(const forms::MessageBoxRequest& request) override {
        prompts << request.prompt;
        return request.defaultAnswer();
    }
    QStringList prompts;
};

class TaxCategoryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        registerBelmoroRows();
        // Swapped in before the form exists, so prompts raised while it loads are recorded too.
        previous = forms::setMessageBoxService(messages);
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
        screen = std::make_unique<frm税区分>();
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    void TearDown() override {
        // A successful save has already closed the form, so unloading is done only when it is
        // still open.
        if (screen->isLoaded()) screen->unload();
        screen.reset();
        forms::setMessageBoxService(previous);
    }
    void press(int index) {
        QTest::mouseClick(screen->button(index), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Null when the repeater's control is of another type, which is why tests assert on it before
    // use.
    DR税区分* row() { return dynamic_cast<DR税区分*>(screen->rows()->repeatedControl()); }

    LocalDatabase local;
    AccountCompany file;
    std::shared_ptr<Prompts> messages = std::make_shared<Prompts>();
    std::shared_ptr<forms::MessageBoxService> previous;
    std::unique_ptr<frm税区分> screen;
};

TEST_F(TaxCategoryScreen, AnUnnamedRowStopsTheSaveAndANamedOneIsSavedAndListed) {
    const int before = screen->business()->rows()->recordCount();
    ASSERT_GT(before, 0);
    screenshot::save(*screen, QStringLiteral("tax_categories"));
    press(1);
    EXPECT_EQ(screen->business()->rows()->recordCount(), before + 1);
    press(0);
    ASSERT_FALSE(messages->prompts.isEmpty());
    // Only the start is compared; the prompt may go on after the handler's name.
    EXPECT_TRUE(messages->prompts.last().startsWith(u"税区分名が空です | ControlCmdButton1_Click"_qs));
    EXPECT_TRUE(screen->isLoaded());
    ASSERT_NE(row(), nullptr);
    lumeno::SuperTB* name = row()->SuperTB1(1);
    name->setFocus();
    // Keys go to the widget holding the focus, which need not be the SuperTB itself.
    QTest::keyClicks(QApplication::focusWidget(), u"abc"_qs);
    QApplication::processEvents();
    EXPECT_EQ(vb::CStr(screen->business()->rows()->value(u"税区分名"_qs)), u"abc"_qs);
    screenshot::save(*screen, QStringLiteral("tax_categories_added"));
    press(0);
    EXPECT_FALSE(screen->isLoaded());
    // The test typed only the name, so グループ = 1 comes from the added row's defaults.
    EXPECT_EQ(
        vb::CLng(file.scalar(u"SELECT Count(*) FROM T_税区分 WHERE 税区分名 = 'abc' AND グループ = 1"_qs)),
        1);
    // The program's lists know the new category at once.
    bool listed = false;
    for (const vb::Variant& item : *gCol税区分) listed = listed || vb::CStr(item(2)) == u"abc"_qs;
    EXPECT_TRUE(listed);
}

}  // namespace

namespace {

// A text field of a category row takes no more characters than its column holds: the typing stops
// at the field, and nothing reaches the rows that the column would refuse.
TEST_F(TaxCategoryScreen, ATextFieldTakesNoMoreThanItsColumnHolds) {
    press(1);
    ASSERT_NE(row(), nullptr);
    const struct {
        int box;
        const char16_t* field;
        int size;
    } cases[] = {{1, u"税区分名", 50}, {4, u"貸借", 2}};
    // Five characters too many are typed, 55 into the name and 7 into 貸借, and both the box and the
    // recordset must stop at 50 and 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        messages->prompts.clear();
        row()->SuperTB1(c.box)->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QString(c.size + 5, u'x'));
        QApplication::processEvents();
        EXPECT_EQ(messages->prompts, QStringList());
        EXPECT_EQ(row()->SuperTB1(c.box)->Text().size(), c.size);
        EXPECT_EQ(vb::CStr(screen->business()->rows()->value(QString::fromUtf16(c.field))).size(), c.size);
    }
}

}  // namespace
