// The slip window made ahead while the program is idle opens as a window made at the opening does.
#include "SlipScreenFixture.h"
#include "rows/DR仕訳明細部門別.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

// What a person meets in an opened window: its picture, its caption, the field with the focus and
// the order Tab goes through its fields.
struct Opened {
    QImage picture;
    QString caption;
    QString focus;
    QStringList tabOrder;
};

QString nameOf(const QWidget* w) {
    QStringList path;
    for (; w && !w->isWindow(); w = w->parentWidget())
        path.prepend(QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName());
    return path.join(u'/');
}

Opened opened(frm仕訳伝票& window, const QString& shot) {
    Opened o;
    o.picture = screenshot::save(window, shot);
    o.caption = window.caption();
    o.focus = nameOf(QApplication::focusWidget());
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain())
        if (window.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window) &&
            w->isEnabled())
            o.tabOrder << nameOf(w);
    return o;
}

class SlipMadeAhead : public SlipScreen {
protected:
    void SetUp() override {
        SlipScreen::SetUp();
        forms::dropFormsMadeAhead();
        file.execute(
            u"INSERT INTO T_仕訳伝票 (ID, 伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 変更ロック, 編集中) "
            "VALUES (1, 3, 8, #2019/05/01#, 1, 2, 2, 2)"_qs);
        file.execute(
            u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
            "借方入力金額, 借方税区分ID, 借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, "
            "貸方税処理, 貸方端数計算, 摘要) VALUES (1, 1, #2019/05/01#, 3, 8, 2, 87, 1000, 1, 3, 1, 4, "
            "1000, 3, 1, '文房具')"_qs);
    }
    void TearDown() override {
        SlipScreen::TearDown();
        forms::dropFormsMadeAhead();
    }
};

TEST_F(SlipMadeAhead, AWindowMadeAheadOpensAsOneMadeAtTheOpeningAndAgainAfterItsClose) {
    frm仕訳伝票* first = open(3);
    ASSERT_TRUE(first);
    EXPECT_EQ(windowMadeAhead(), nullptr) << "nothing is made ahead while the opening goes on";
    const Opened atTheOpening = opened(*first, u"slip_made_at_the_opening"_qs);
    closeAndIdle(first);
    for (int opening = 1; opening <= 2; ++opening) {
        frm仕訳伝票* ahead = windowMadeAhead();
        ASSERT_TRUE(ahead) << "a window was made ahead after opening " << opening;
        EXPECT_FALSE(ahead->isVisible());
        frm仕訳伝票* window = open(3);
        ASSERT_EQ(window, ahead) << "the opening takes the window made ahead";
        const Opened made = opened(*window, u"slip_made_ahead_"_qs + QString::number(opening));
        EXPECT_EQ(made.caption, atTheOpening.caption);
        EXPECT_EQ(made.focus, atTheOpening.focus);
        EXPECT_EQ(made.tabOrder, atTheOpening.tabOrder);
        ASSERT_EQ(made.picture.size(), atTheOpening.picture.size());
        EXPECT_TRUE(made.picture == atTheOpening.picture) << "the window looks as one made at the opening";
        EXPECT_EQ(window->Form状態(), 1);
        EXPECT_EQ(window->Text1()->text(), u"1"_qs);
        closeAndIdle(window);
    }
}

// The operator of each opening is the window's: a window made ahead, made without one, opens for the
// operator of its opening, whose rights its commands follow.
TEST_F(SlipMadeAhead, AWindowMadeAheadWorksForTheOperatorOfItsOpening) {
    closeAndIdle(open(3, op(0, 0)));
    ASSERT_TRUE(windowMadeAhead());
    frm仕訳伝票* window = open(3, op(1, 0));
    ASSERT_TRUE(window);
    fkey(4);
    EXPECT_EQ(window->Form状態(), 3) << "新規 with the input right: " << lastPrompt().toStdString();
}

// The first opening after the program has started takes a window made ahead at the start.
TEST_F(SlipMadeAhead, TheFirstOpeningTakesTheWindowMadeAheadAtTheStart) {
    makeSlipWindowAhead();
    EXPECT_EQ(windowMadeAhead(), nullptr) << "made once the program is idle";
    QTest::qWait(forms::kFormAheadDelayMs * 3);
    frm仕訳伝票* ahead = windowMadeAhead();
    ASSERT_TRUE(ahead);
    EXPECT_EQ(open(3), ahead);
    EXPECT_EQ(ahead->Text1()->text(), u"1"_qs);
}

}  // namespace
