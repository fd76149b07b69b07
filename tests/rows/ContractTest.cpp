/*
 * Checks what a detail row and its host expect of each other: which words the relay turns into
 * requests, how locking and open lists affect the keyboard, and what happens when the host holds
 * no relay. The Contract cases load a few records through RowHost and act on the live row, the one
 * editing the current record. Requests reach the events list, while position() and field() tell
 * whether the record set moved or changed.
 */
#include <QAbstractItemView>
#include <QApplication>

#include "RowHost.h"
#include "controls/supertb/SuperTB.h"
#include "rows/CEvent勘定科目明細.h"
#include "rows/DR勘定科目明細.h"
#include "rows/DR税区分.h"
#include "rows/settings/CDRCTSetCol.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"

namespace {

// The match is exact and depends on case: "movenext" raises nothing although "MoveNext" does, and
// the unlisted "MoveFirst" is passed over without an error.
TEST(Relay, OnlyTheFourMoveWordsRaiseTheirRequests) {
    const struct {
        const char16_t* word;
        const char16_t* raised;
    } cases[] = {{u"MovePrevious", u"明細MovePrevious"},
                 {u"MoveNext", u"明細MoveNext"},
                 {u"上に行移動", u"明細上に行移動"},
                 {u"下に行移動", u"明細下に行移動"},
                 {u"movenext", u""},
                 {u"", u""},
                 {u"MoveFirst", u""}};
    for (const auto& c : cases) {
        CEvent勘定科目明細 relay;
        QStringList raised;
        // Each signal notes its own name, so a request raised by the wrong word, or raised twice,
        // shows up in the list.
        relay.明細MovePrevious.connect([&] { raised << QStringLiteral("明細MovePrevious"); });
        relay.明細MoveNext.connect([&] { raised << QStringLiteral("明細MoveNext"); });
        relay.明細上に行移動.connect([&] { raised << QStringLiteral("明細上に行移動"); });
        relay.明細下に行移動.connect([&] { raised << QStringLiteral("明細下に行移動"); });
        relay.FireControlCange(QString::fromUtf16(c.word), QStringLiteral("100"), QString(), QString());
        const QString expected = QString::fromUtf16(c.raised);
        // An empty expectation must become an empty list; a list holding one empty string would
        // not compare equal to it.
        EXPECT_EQ(raised, expected.isEmpty() ? QStringList() : QStringList{expected})
            << QString::fromUtf16(c.word).toStdString();
    }
}

class Contract : public RowHost {
protected:
    void loadSubAccounts() {
        // Set before load(), so that the hook is in place when the row is created.
        onLoaded = [this] {
            auto& row = live<DR勘定科目明細>();
            row.sfSetRstCombo(nullptr);
            // The handler gives its answer through the shared CDRCTSetCol instance and leaves its
            // two reference arguments alone.
            row.relay().コードの重複検証.connect(
                [](int32_t&, int16_t&) { CDRCTSetCol::instance().Setコードの重複検証結果(true); });
        };
        load(QStringLiteral("Belmoro.DR勘定科目明細"),
             {{QStringLiteral("順番"), ado::adInteger, {}},
              {QStringLiteral("コード"), ado::adInteger, {}},
              {QStringLiteral("副科目名"), ado::adVarWChar, {}},
              {QStringLiteral("税処理"), ado::adInteger, {}}},
             {{1, 10, vb::Variant(QStringLiteral("現金")), 1},
              {2, 11, vb::Variant(QStringLiteral("小口")), 2}});
    }
};

TEST_F(Contract, ALockedRowOpensNoList) {
    loadSubAccounts();
    auto& row = live<DR勘定科目明細>();
    forms::Control::Args args{true};
    EXPECT_EQ(vb::CStr(row.callMember(QStringLiteral("sfLocked"), args)), QString());
    EXPECT_TRUE(row.SuperTB1(0)->Locked());
    EXPECT_TRUE(row.Combo1(2)->locked());
    // Focus on this text box normally brings up Combo1(2) and passes to it, as the second half of
    // the case shows. In a locked row the list stays hidden and the focus stays here.
    row.Text1(3)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(row.Combo1(2)->isVisible());
    EXPECT_EQ(focused(), row.Text1(3));

    args = {false};
    row.callMember(QStringLiteral("sfLocked"), args);
    EXPECT_TRUE(row.Text1(3)->isReadOnly());  // plain text boxes are left as they are
    // The focus has to leave first: setFocus() on a widget that already has it sends no focus
    // event, and the list would not appear.
    outside->setFocus();
    row.Text1(3)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(row.Combo1(2)->isVisible());
    EXPECT_EQ(focused(), row.Combo1(2));
}

TEST_F(Contract, UpAndDownInsideADroppedDownListStayInTheList) {
    loadSubAccounts();
    // On the second record an Up that escaped from the list would have a previous line to go to,
    // and the case would notice.
    rs->moveNext();
    auto& row = live<DR勘定科目明細>();
    row.Text1(3)->setFocus();
    QCoreApplication::processEvents();
    forms::ComboBox* list = row.Combo1(2);
    ASSERT_EQ(focused(), list);
    key(list, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list->view()->isVisible());
    // While the list is dropped down, its view takes the keys, so they are sent there and not to
    // the combo box.
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Up);
    QTest::keyClick(list->view(), Qt::Key_Down);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(position(), 2);
    QTest::keyClick(list->view(), Qt::Key_Up);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->listIndex(), 1);  // moved within the list: down, up, down, up

    // Closed again, Up asks for the previous line.
    key(list, Qt::Key_Up);
    EXPECT_EQ(events, QStringList{QStringLiteral("MovePrevious")});
    EXPECT_EQ(position(), 1);
}

TEST_F(Contract, AHostThatHoldsNoRelayGetsNothingWhileTheRowStillEditsItsLine) {
    // The last argument, false, loads the row into a host without the relay. There are two
    // records, so Down would have a line to go to.
    load(QStringLiteral("Belmoro.DR税区分"),
         {{QStringLiteral("ID"), ado::adInteger, QStringLiteral("######0")},
          {QStringLiteral("税区分名"), ado::adVarWChar, {}}},
         {{1, vb::Variant(QStringLiteral("課税売上"))}, {2, vb::Variant(QStringLiteral("課税仕入"))}}, false);
    auto& row = live<DR税区分>();
    QLineEdit* name = row.SuperTB1(1)->Text1();
    type(name, QStringLiteral("非課税"));
    key(name, Qt::Key_Down);
    key(name, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(position(), 1);
    // The typed text reaches the record through the row itself; storing it doesn't depend on the
    // relay.
    EXPECT_EQ(field(QStringLiteral("税区分名")), QStringLiteral("非課税"));
    EXPECT_TRUE(events.isEmpty());
}

}  // namespace
