#include <QMenu>

#include "Proxy/IProxy.h"
#include "SlipScreenFixture.h"
#include "runtime/ado/Connection.h"
#include "runtime/forms/CommonDialogs.h"

namespace {

// The window of found slips: the IDs of T_仕訳ID one by one.
class FoundSlips : public SlipScreen {
protected:
    void addSlip(const QString& date) {
        file.execute(
            u"INSERT INTO T_仕訳伝票 (伝票タイプ, 仕訳タイプ, 日付, 入力者ID, 削除, 変更ロック, 編集中) "
            "VALUES (3, 8, #%1#, 1, 2, 2, 2)"_qs.arg(date));
        const int32_t id = count(u"SELECT Max(ID) FROM T_仕訳伝票"_qs);
        file.execute(
            u"INSERT INTO T_仕訳伝票明細 (ID, 順番, 日付, 伝票タイプ, 仕訳タイプ, 削除, 借方主科目ID, "
            "借方入力金額, 借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, 貸方税処理, 貸方端数計算) "
            "VALUES (%1, 1, #%2#, 3, 8, 2, 87, 500, 3, 1, 4, 500, 3, 1)"_qs.arg(id)
                .arg(date));
    }
    void found(std::initializer_list<int> ids) {
        gLocalConnection->execute(u"DELETE FROM T_仕訳ID"_qs);
        for (int id : ids) gLocalConnection->execute(u"INSERT INTO T_仕訳ID (ID) VALUES (%1)"_qs.arg(id));
    }
    frm仕訳伝票* openFound() {
        window = new frm仕訳伝票(op());
        window->setDestroyOnUnload(true);
        window->MyCaption(u"連続検索中(無部門)"_qs);
        window->連続検索に使用 = true;
        window->showForm();
        if (window) QApplication::setActiveWindow(window);
        QApplication::processEvents();
        if (window && window->isLoaded()) window->setFocus();
        return window;
    }
    void TearDown() override {
        if (window && window->isLoaded()) window->unload();
        SlipScreen::TearDown();
    }
    QPointer<frm仕訳伝票> window;
};

TEST_F(FoundSlips, StepsThroughTheFoundSlipsAndClosesWithTheLast) {
    addSlip(u"2019/05/01"_qs);
    addSlip(u"2019/05/02"_qs);
    addSlip(u"2019/05/03"_qs);
    found({3, 1});
    frm仕訳伝票* s = openFound();
    EXPECT_EQ(s->Text1()->text(), u"3"_qs);
    EXPECT_EQ(enabledButtons(*s), u"1111010011001"_qs) << "the search set: no 新規";
    fkey(2);
    EXPECT_EQ(s->Text1()->text(), u"1"_qs);
    fkey(2);
    EXPECT_EQ(lastPrompt(), u"次のデータはありません"_qs);
    EXPECT_EQ(s->Text1()->text(), u"1"_qs);
    fkey(1);
    EXPECT_EQ(s->Text1()->text(), u"3"_qs);
    // Deleting the found slips: the neighbour is shown, and the last one gone closes the window.
    services.answers = {forms::answer::Yes, forms::answer::Yes};
    fkey(8);
    EXPECT_EQ(s->Text1()->text(), u"1"_qs);
    fkey(8);
    EXPECT_EQ(lastPrompt(), u"データはありません"_qs);
    EXPECT_FALSE(window && window->isLoaded());
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
}

// Past either end of the found slips the key says so each time it is pressed: its message box, which
// takes the window's activation, leaves the focus where the command leaves it.
TEST_F(FoundSlips, PastTheEndsTheKeySaysSoAgainAtEveryPress) {
    addSlip(u"2019/05/01"_qs);
    addSlip(u"2019/05/02"_qs);
    found({1, 2});
    frm仕訳伝票* s = openFound();
    boxesTakeTheActivation();
    const auto twice = [&](int key) {
        for (int press = 0; press < 2; ++press) {
            fkey(key);
            windowBack(s);
        }
    };
    twice(1);
    EXPECT_EQ(s->Text1()->text(), u"1"_qs);
    fkey(2);
    twice(2);
    EXPECT_EQ(s->Text1()->text(), u"2"_qs);
    const QString before = u"前のデータはありません"_qs, after = u"次のデータはありません"_qs;
    EXPECT_EQ(services.prompts(), (std::vector<QString>{before, before, after, after}));
    EXPECT_EQ(QApplication::focusWidget(), s->findChild<QWidget*>(u"Picture1"_qs));
}

TEST_F(FoundSlips, AnEmptyListClosesTheWindowWithoutAMessage) {
    addSlip(u"2019/05/01"_qs);
    found({});
    openFound();
    EXPECT_FALSE(window && window->isLoaded());
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace

namespace {

class ColourDouble : public forms::ColorDialogService {
public:
    bool choose(uint32_t& color) override {
        offered = color;
        color = 0x000000FFu;
        return true;
    }
    uint32_t offered = 0;
};

TEST_F(SlipScreen, TheColourChosenIsTheWindows) {
    frm仕訳伝票* s = open(3);
    auto colours = std::make_shared<ColourDouble>();
    auto previous = forms::setColorDialogService(colours);
    const uint32_t before = s->backColor();
    ASSERT_TRUE(s->mnuMyPopup());
    s->mnuMyPopup()->actions().value(0)->trigger();
    forms::setColorDialogService(previous);
    EXPECT_EQ(colours->offered, before);
    EXPECT_EQ(s->backColor(), 0x000000FFu);
}

// The colour shows on the form, the number label, the lines, Picture1 and the frames, and the next
// window with the same caption opens in it.
TEST_F(SlipScreen, TheChosenColourCoversTheFramesAndComesBackAtTheNextOpening) {
    auto colours = std::make_shared<ColourDouble>();
    auto previous = forms::setColorDialogService(colours);
    frm仕訳伝票* s = open(3);
    s->mnuMyPopup()->actions().value(0)->trigger();
    forms::setColorDialogService(previous);
    const QString caption = s->caption();
    s->unload();
    QApplication::processEvents();
    s = open(3);
    ASSERT_EQ(s->caption(), caption);
    EXPECT_EQ(s->backColor(), 0x000000FFu);
    s->resize(990, 500);  // the offscreen screen is narrower than the window
    const QImage shot = screenshot::save(*s, u"slip_colour"_qs);
    const QColor red(255, 0, 0);
    for (const char16_t* name : {u"Label伝票番号", u"Picture1", u"Frame2", u"Frame3", u"Frame4", u"Frame5"}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        auto* part = s->findChild<QWidget*>(QString::fromUtf16(name));
        ASSERT_TRUE(part);
        // The bottom left corner: below the buttons of a bar, below the text of the label.
        EXPECT_EQ(shot.pixelColor(part->mapTo(s, QPoint(1, part->height() - 2))), red);
    }
    auto* lines = s->findChild<QWidget*>(u"DataRepeater1"_qs);
    ASSERT_TRUE(lines);
    // Below the last row the lines' area shows the window's colour.
    EXPECT_EQ(shot.pixelColor(lines->mapTo(s, QPoint(lines->width() / 2, lines->height() - 30))), red);
}

}  // namespace
