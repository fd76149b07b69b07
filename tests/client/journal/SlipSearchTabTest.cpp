// The slip search screen walked by Tab and Shift+Tab over its account fields, offscreen.
#include <QApplication>
#include <QTest>

#include "client/journal/JournalScreenFixture.h"
#include "client/journal/frm伝票検索.h"
#include "controls/supertb/SuperTB.h"

namespace {

class SlipSearchTab : public JournalScreenTest {
public:
    std::unique_ptr<frm伝票検索> open() {
        auto form = std::make_unique<frm伝票検索>();
        form->showForm();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        return form;
    }
    static bool hasFocus(QWidget* control) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == control || control->isAncestorOf(f));
    }
    // The key pressed where the keyboard is; the field that has the focus after it, -1 for none.
    static int press(frm伝票検索& form, Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        for (int i = 0; i < 12; ++i)
            if (hasFocus(form.field(i))) return i;
        return -1;
    }
};

// A sub-account field sends the keyboard back to its main account while that is empty; Tab passes
// over it then instead of going round between the account fields for good (Tab from the second
// main account came back to the first one, and the fields after them were out of reach by Tab).
TEST_F(SlipSearchTab, TabPassesOverSubAccountsWithoutTheirMainAccount) {
    auto form = open();
    form->field(2)->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(hasFocus(form->field(2)));
    EXPECT_EQ(press(*form, Qt::Key_Tab), 3);
    EXPECT_EQ(press(*form, Qt::Key_Tab), 6) << "both sub-accounts are passed over";
    EXPECT_EQ(press(*form, Qt::Key_Backtab), 3) << "and so by Shift+Tab";

    // With the first main account the first sub-account is reached, the second stays passed over
    // until its own main account is filled.
    form->field(2)->Text(u"9002"_qs);
    form->field(3)->Text(QString());
    form->field(2)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(press(*form, Qt::Key_Tab), 3);
    EXPECT_EQ(press(*form, Qt::Key_Tab), 4);
    EXPECT_EQ(press(*form, Qt::Key_Tab), 6);
    form->field(3)->Text(u"9002"_qs);
    EXPECT_EQ(press(*form, Qt::Key_Backtab), 5);

    // Emptied again, the main account takes its sub-account out of the walk once more.
    form->field(2)->Text(QString());
    form->field(3)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(press(*form, Qt::Key_Backtab), 2);
}

}  // namespace
