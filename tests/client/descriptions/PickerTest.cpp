/*
 * Drives the description picker with mouse and key events and checks the text it hands back and
 * the way it refills its lists. The picker is opened with three candidate lists, numbered 0 for
 * debit, 1 for credit and 2 for all, and sends its result through 摘要結果, which the fixture collects
 * in results. Its registration screen is replaced by a double whose Out event the test raises
 * itself. On that event the picker rebuilds its lists from the global gCol摘要選択, so the global must
 * be filled before the event.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "client/context/M経理定数_Collections.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/descriptions/frm摘要選択.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/ListBox.h"
#include "runtime/vb/Convert.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/TestApp.h"

namespace {

class RegistrationDouble : public I摘要登録画面 {
public:
    void setMyCaption(const QString& c) override { caption = c; }
    void showForm() override { ++shown; }
    QString caption;
    int shown = 0;
};

// An entry of the program's assignment list: 主科目ID, 副科目ID, 摘要番号, Type, 摘要文.
vb::Variant assignment(int main, int sub, int number, int type, const QString& text) {
    return vb::Variant(vb::Array::of(
        {vb::Variant(main), vb::Variant(sub), vb::Variant(number), vb::Variant(type), vb::Variant(text)}));
}

vb::CollectionPtr candidates(std::initializer_list<std::pair<int, QString>> items) {
    auto col = std::make_shared<vb::Collection>();
    // The number is padded to five places, so 5 and 売上 become "    5 売上"; the picker hands back
    // only the part after the number.
    for (const auto& [number, text] : items)
        col->add(vb::Variant(vb::Array::of(
                     {vb::Variant(number), vb::Variant(QStringLiteral("%1 %2").arg(number, 5).arg(text))})),
                 QString::number(number));
    return col;
}

class Picker : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        // The picker owns the screen that this factory makes. The fixture keeps a plain pointer to
        // look at it, which must not be used once the picker has let the screen go.
        picker = std::make_unique<frm摘要選択>([this] {
            auto screen = std::make_unique<RegistrationDouble>();
            registration = screen.get();
            return screen;
        });
        picker->get摘要結果.connect([this](QString& text) { results << text; });
    }
    // The global list is dropped as well, or the next test would start with this one's
    // assignments.
    void TearDown() override {
        if (picker->isLoaded()) picker->unload();
        picker.reset();
        gCol摘要選択.reset();
    }
    void open(const vb::CollectionPtr& debit, const vb::CollectionPtr& credit, const vb::CollectionPtr& all) {
        // The accounts are main 10 with sub-account 0 for debit, and main 20 with an empty
        // sub-account for credit.
        picker->show(debit, credit, all, u"10"_qs, u"0"_qs, u"20"_qs, u""_qs);
        QApplication::setActiveWindow(picker.get());
        // Key events go to the focus widget, so the window has to be active before a test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker.get()));
    }
    void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    void pick(int list, int row) {
        forms::ListBox* box = picker->list(list);
        // The item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // not to the list box itself.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
    }

    LocalDatabase local;
    std::unique_ptr<frm摘要選択> picker;
    RegistrationDouble* registration = nullptr;
    QStringList results;
};

// The debit text comes first, and a credit or general pick adds a space before its own text even
// when nothing precedes it, hence " 値引" for credit alone.
TEST_F(Picker, TheTextHandedBack) {
    struct Case {
        const char* label;
        std::vector<std::pair<int, int>> picks;  // list, row
        QString text;
    };
    const Case cases[] = {
        {"debit and all", {{0, 0}, {2, 1}}, u"売上 仕入"_qs},
        {"only credit", {{1, 0}}, u" 値引"_qs},
        {"nothing", {}, u""_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        results.clear();
        // The same picker object is shown again for each case, since OK unloads the window without
        // destroying the object.
        open(candidates({{5, u"売上"_qs}}), candidates({{7, u"値引"_qs}}),
             candidates({{5, u"売上"_qs}, {6, u"仕入"_qs}}));
        screenshot::save(*picker, QStringLiteral("picker"));
        for (const auto& [list, row] : c.picks) pick(list, row);
        click(picker->button(0));
        // With nothing picked the list still holds one entry, an empty text: the result is sent
        // once and not left out.
        EXPECT_EQ(results, QStringList{c.text});
        EXPECT_FALSE(picker->isLoaded());
    }
}

// A pick made with the keys alone hands the text back once: Down in the debit list, Enter through
// the lists to OK, Enter there.
TEST_F(Picker, AKeyboardPickHandsTheTextBackOnce) {
    open(candidates({{5, u"売上"_qs}}), candidates({{7, u"値引"_qs}}), candidates({{5, u"売上"_qs}}));
    picker->list(0)->setFocus();
    const auto key = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    key(Qt::Key_Down);
    for (int step = 0; step < 3; ++step) key(Qt::Key_Return);
    ASSERT_TRUE(picker->isLoaded());
    // The button is a composite control, so the focus may sit on it or on a widget inside it.
    EXPECT_TRUE(QApplication::focusWidget() == picker->button(0) ||
                picker->button(0)->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Return);
    EXPECT_EQ(results, QStringList{u"売上"_qs});
    EXPECT_FALSE(picker->isLoaded());
}

TEST_F(Picker, AfterRegistrationTheListsFollowThePickersOwnRuleAndEmptyListsAreCleared) {
    open(candidates({{5, u"売上"_qs}}), candidates({{7, u"値引"_qs}}), candidates({{5, u"売上"_qs}}));
    // The factory runs on this click; until then registration is null.
    click(picker->button(2));
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->caption, u"摘要登録(伝票より)"_qs);
    click(picker->button(2));
    EXPECT_EQ(registration->shown, 2);  // the same screen comes to the front
    gCol摘要選択 = std::make_shared<vb::Collection>();
    // Both entries belong to main account 10, under sub-accounts 3 and 0 and with types 2 and 1.
    // The debit list takes both, since neither the type nor the other sub-account shuts an entry
    // out, and puts sub-account 0 first because the picker was opened with it.
    gCol摘要選択->add(assignment(10, 3, 8, 2, u"家賃"_qs));
    gCol摘要選択->add(assignment(10, 0, 9, 1, u"地代"_qs));
    registration->Out.raise();
    QApplication::processEvents();
    ASSERT_EQ(picker->list(0)->listCount(), 2);
    EXPECT_EQ(picker->list(0)->itemText(0), u"    9 地代"_qs);  // the exact sub-account first
    EXPECT_EQ(picker->list(0)->itemText(1), u"    8 家賃"_qs);
    EXPECT_EQ(picker->list(1)->listCount(), 0);  // no assignment for the credit account any more
    EXPECT_EQ(picker->list(2)->listCount(), 2);
}

}  // namespace
