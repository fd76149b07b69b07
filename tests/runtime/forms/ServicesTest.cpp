#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include "runtime/forms/Clipboard.h"
#include "runtime/forms/MousePointer.h"
#include "tests/support/widgets/ScriptedServices.h"
#include "tests/support/widgets/TestApp.h"

namespace {

TEST(ScriptedServices, RecordsMessageBoxesAndAnswersThem) {
    testApp();
    forms::ScriptedServices scripted;
    // One answer for three boxes: the first box uses it up, and the later ones get the answer of
    // their default button.
    scripted.answers.push_back(forms::answer::No);
    const int first = forms::msgBox(QStringLiteral("保存しますか"), forms::mb::YesNo + forms::mb::Question,
                                    QStringLiteral("ご確認下さい"));
    // DefaultButton2 picks the second of Yes, No and Cancel, hence No.
    const int second =
        forms::msgBox(QStringLiteral("削除しますか"), forms::mb::YesNoCancel + forms::mb::DefaultButton2);
    const int third = forms::msgBox(QStringLiteral("終了"));
    EXPECT_EQ(first, forms::answer::No);
    EXPECT_EQ(second, forms::answer::No);  // the default button's answer
    EXPECT_EQ(third, forms::answer::OK);
    ASSERT_EQ(scripted.messages.size(), 3u);
    EXPECT_EQ(scripted.messages[0].title, QStringLiteral("ご確認下さい"));
    EXPECT_EQ(scripted.messages[0].icon(), forms::mb::Question);
    EXPECT_EQ(scripted.messages[0].buttonSet(), forms::mb::YesNo);
    EXPECT_EQ(scripted.messages[1].title, forms::programTitle());
    EXPECT_EQ(scripted.prompts()[2], QStringLiteral("終了"));
}

TEST(ScriptedServices, InputFileAndClipboard) {
    testApp();
    forms::ScriptedServices scripted;
    scripted.inputAnswers.push_back(QStringLiteral("42"));
    EXPECT_EQ(forms::inputBox(QStringLiteral("番号"), QStringLiteral("入力"), QStringLiteral("1")),
              QStringLiteral("42"));
    // The queue is empty after "42", so the box answers with its own default text, "7".
    EXPECT_EQ(forms::inputBox(QStringLiteral("番号"), {}, QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_TRUE(forms::chooseFile(
                    {.kind = forms::FileDialogRequest::Kind::Folder, .title = QStringLiteral("フォルダ")})
                    .isEmpty());
    ASSERT_EQ(scripted.fileDialogs.size(), 1u);
    EXPECT_EQ(scripted.fileDialogs[0].title, QStringLiteral("フォルダ"));
    forms::clipboard().setText(QStringLiteral("1,234"));
    EXPECT_EQ(scripted.clipboardText, QStringLiteral("1,234"));
    forms::clipboard().clear();
    EXPECT_EQ(scripted.clipboardClears, 1);
}

TEST(ScriptedServices, RestoresThePreviousServicesWhenDone) {
    testApp();
    forms::ScriptedServices outer;
    {
        // The inner object must end before the outer one, because its end puts the outer one back
        // in charge.
        forms::ScriptedServices inner;
        forms::msgBox(QStringLiteral("inner"));
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    forms::msgBox(QStringLiteral("outer"));
    EXPECT_EQ(outer.messages.size(), 1u);
}

TEST(MousePointer, OneHourglassNotAStack) {
    testApp();
    forms::setMousePointer(forms::pointer::Hourglass);
    // Qt stacks override cursors, so if this second call pushed another one, the single return to
    // Default below would leave an hourglass showing.
    forms::setMousePointer(forms::pointer::Hourglass);
    EXPECT_EQ(forms::mousePointer(), forms::pointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    forms::setMousePointer(forms::pointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(forms::mousePointer(), forms::pointer::Default);
}

}  // namespace

namespace {

// The system's own box is wide enough to show its title whole, however short its prompt.
TEST(MessageBox, TheBoxIsWideEnoughForItsTitle) {
    testApp();
    const QString title = QStringLiteral("振替伝票　入力(部門)　貸借のチェック");
    int width = 0;
    // Queued before msgBox is called, since that call does not return until the box closes; the
    // box's own event loop runs this lambda, which measures it and then presses Return.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        width = box->width();
        QTest::keyClick(box, Qt::Key_Return);
    });
    forms::msgBox(QStringLiteral("不正です"), forms::mb::OKOnly, title);
    // The title bar holds the window icon and three buttons beside the title: about 100 pixels.
    EXPECT_GE(width,
              QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title) + 100);
}

}  // namespace
