#include <QDialog>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "FrameFixture.h"
#include "client/company/frm会社選択.h"
#include "client/shell/frmメモ.h"
#include "common/PasswordHash.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "support/widgets/Screenshot.h"

// The program's own company screens (no doubles) on a program folder made fresh for the test.
class CompanyChoice : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        setCompanyScreens(nullptr);
    }
    frm会社選択* choiceScreen() const {
        QApplication::processEvents();
        for (QMdiSubWindow* sub : frame->workspace()->subWindowList())
            if (auto* screen = dynamic_cast<frm会社選択*>(sub->widget()); screen && screen->isVisible())
                return screen;
        return nullptr;
    }
    // Answers the name-and-password prompt that the next click opens: the password typed, OK clicked.
    void answerPromptWith(const QString& password) {
        QTimer::singleShot(0, [this, password] {
            auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(prompt, nullptr);
            promptName = prompt->findChild<QLineEdit*>(QStringLiteral("名前"))->text();
            auto* box = prompt->findChild<QLineEdit*>(QStringLiteral("パスワード"));
            QTest::keyClicks(box, password);
            QTest::mouseClick(prompt->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
    }
    void click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    void typeInto(QWidget* box, const QString& text) {
        box->setFocus();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        // Japanese text arrives as the input method commits it; the rest as keys.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        if (text.toLatin1() == text.toUtf8())
            QTest::keyClicks(focused, text);
        else
            QApplication::sendEvent(focused, &commit);
    }
    QString companyLabel() const {
        return menu()->findChild<forms::Label*>(QStringLiteral("Label会社名"))->text();
    }
    // Answers the name-and-password prompts that the next click opens, one answer each in turn: the
    // name typed into the name box when the answer has one, then the password, OK clicked. What
    // each name box held then is kept in promptNames; the first prompt answered is pictured under
    // promptPicture when that is set.
    struct PromptAnswer {
        QString password;
        QString name;
    };
    void answerPrompts(std::vector<PromptAnswer> answers) {
        promptAnswers = std::move(answers);
        promptNames.clear();
        answerNextPrompt(100);
    }
    void answerNextPrompt(int tries) {
        QTimer::singleShot(0, [this, tries] {
            auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!prompt) {
                ASSERT_GT(tries, 0) << "no prompt came";
                answerNextPrompt(tries - 1);
                return;
            }
            const PromptAnswer answer = promptAnswers.front();
            promptAnswers.erase(promptAnswers.begin());
            auto* nameBox = prompt->findChild<QLineEdit*>(QStringLiteral("名前"));
            if (!answer.name.isEmpty()) {
                QTest::mouseClick(nameBox, Qt::LeftButton);
                QTest::keyClick(nameBox, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(nameBox, answer.name);
            }
            promptNames.push_back(nameBox->text());
            QTest::keyClicks(prompt->findChild<QLineEdit*>(QStringLiteral("パスワード")), answer.password);
            if (!promptPicture.isEmpty()) screenshot::save(*prompt, std::exchange(promptPicture, QString()));
            QTest::mouseClick(prompt->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            if (!promptAnswers.empty()) answerNextPrompt(100);
        });
    }
    // The first run up to the company list: the frame's login as kanri and the wizard's first company
    // (テスト商事, with kanri and Pass1 as its administrator), made and listed.
    frm会社選択* firstCompanyListed() {
        frame->MDIForm_Load();
        logInByKeyboard(QStringLiteral("kanri"), QString());
        frm会社選択* screen = choiceScreen();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        click(screen->button(1));
        typeInto(screen->wizardBox(0), QStringLiteral("テスト商事"));
        answerPromptWith(QStringLiteral("Pass1"));
        click(screen->button(1));
        click(screen->button(1));
        EXPECT_EQ(screen->新規作成状態(), 0);
        return screen;
    }
    // The first run's way to the main menu: the first company listed, 選択 and the company's own login.
    void toMainMenuOfANewCompany() {
        frm会社選択* const screen = firstCompanyListed();
        ASSERT_NE(screen, nullptr);
        answerPromptWith(QStringLiteral("Pass1"));
        click(screen->button(0));
        logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
        ASSERT_TRUE(menu() && menu()->isVisible());
        services.messages.clear();
    }
    // A new company with a second operator, tanto (Pass2, no administration right), beside kanri, and
    // its company choice opened from the main menu.
    frm会社選択* choiceWithASecondOperator() {
        toMainMenuOfANewCompany();
        companyExecute(
            QStringLiteral("INSERT INTO T_社員 (ID, 順番, 氏名, パスワード, 権限入力, 権限資料, 権限管理, "
                           "削除) VALUES (2, 2, 'tanto', '%1', 1, 0, 0, 2);")
                .arg(password::hash(QStringLiteral("Pass2"))));
        return chooseFromTheMainMenu();
    }
    // The main menu's 会社選択 (F1 of page 1), as the operator presses it.
    frm会社選択* chooseFromTheMainMenu() {
        menu()->operatorBox()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        return choiceScreen();
    }
    void companyExecute(const QString& sql) { jet::Database::open(gDataBase.M_MDB_Dir_Kaimo).execute(sql); }

    QString promptName;
    std::vector<PromptAnswer> promptAnswers;
    std::vector<QString> promptNames;
    QString promptPicture;
};

TEST_F(CompanyChoice, ANewUsersPathThroughTheWizardToTheMainMenuAndBackAfterARestart) {
    frame->MDIForm_Load();
    ASSERT_NE(frame->ownLogin(), nullptr) << "an empty registry opens the frame's own login";
    logInByKeyboard(QStringLiteral("kanri"), QString());
    frm会社選択* screen = choiceScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->新規作成状態(), 1) << "no company yet: the wizard starts by itself";
    EXPECT_TRUE(gLoginCancel);

    click(screen->button(1));  // 次へ: a new database
    ASSERT_EQ(screen->新規作成状態(), 3);
    typeInto(screen->wizardBox(0), QStringLiteral("テスト商事"));
    typeInto(screen->wizardBox(1), QStringLiteral("5"));
    screenshot::save(*frame, QStringLiteral("choice_wizard"));
    answerPromptWith(QStringLiteral("Pass1"));
    click(screen->button(1));  // 実行
    EXPECT_EQ(promptName, QStringLiteral("kanri")) << "the prompt starts with the operator logged in";
    ASSERT_EQ(screen->新規作成状態(), 4)
        << (services.messages.empty() ? QString() : services.messages.back().prompt).toStdString();
    EXPECT_TRUE(QFile::exists(screen->newFileLabel()->text()));
    click(screen->button(1));  // 完了: the list with the new company
    ASSERT_EQ(screen->新規作成状態(), 0);
    EXPECT_FALSE(gLoginCancel);
    ASSERT_EQ(screen->list()->recordCount(), 1);

    answerPromptWith(QStringLiteral("Pass1"));
    click(screen->button(0));  // 選択
    QApplication::processEvents();
    EXPECT_EQ(choiceScreen(), nullptr);
    ASSERT_NE(menu(), nullptr);
    ASSERT_NE(menu()->loginDialog(), nullptr) << "the new company's login follows";
    logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(menu()->入力者権限管理(), 1) << "the wizard's operator administers the company";
    EXPECT_EQ(companyLabel(), QStringLiteral("テスト商事  第5期"));
    screenshot::save(*frame, QStringLiteral("choice_main_menu"));

    endRun();
    newRun();
    frame->MDIForm_Load();
    ASSERT_NE(menu(), nullptr);
    logInByKeyboard(QStringLiteral("kanri"), QStringLiteral("Pass1"));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(companyLabel(), QStringLiteral("テスト商事  第5期"));
}

TEST_F(CompanyChoice, AWrongPasswordOpensNothing) {
    frm会社選択* const screen = firstCompanyListed();
    ASSERT_NE(screen, nullptr);
    services.messages.clear();
    services.answers = {forms::answer::OK, forms::answer::No};  // 認証がとれません, ログインを表示しますか
    answerPromptWith(QStringLiteral("wrong"));
    click(screen->button(0));
    EXPECT_EQ(services.prompts(), (std::vector<QString>{QStringLiteral("認証がとれません"),
                                                        QStringLiteral("ログインを表示しますか")}));
    EXPECT_EQ(choiceScreen(), screen);
    EXPECT_TRUE(gConnectOK.isEmpty());
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(CompanyChoice, CancelWithNoCompanyEndsTheProgram) {
    frame->MDIForm_Load();
    logInByKeyboard(QStringLiteral("kanri"), QString());
    frm会社選択* screen = choiceScreen();
    ASSERT_NE(screen, nullptr);
    click(screen->button(3));
    QTest::qWait(50);
    EXPECT_FALSE(frame->isVisible());
}

// The company in use chosen again: its login carries over without a new one, and the memo opens
// all the same when the company asks for it.
TEST_F(CompanyChoice, OpeningACompanyShowsItsMemoWhenItsFlagIsSet) {
    toMainMenuOfANewCompany();
    const struct {
        int flag;
        bool shown;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        companyExecute(
            QStringLiteral("UPDATE T_会社情報 SET メモ = '月末に請求書', メモ表示 = %1;").arg(c.flag));
        frm会社選択* screen = chooseFromTheMainMenu();
        ASSERT_NE(screen, nullptr) << c.flag;
        answerPromptWith(QStringLiteral("Pass1"));
        click(screen->button(0));
        ASSERT_TRUE(menu() && menu()->isVisible()) << c.flag;
        frmメモ* memo = openMemo();
        EXPECT_EQ(memo && memo->isVisible(), c.shown) << c.flag;
        if (c.shown && memo) {
            EXPECT_EQ(memo->memoBox()->toPlainText(), QStringLiteral("月末に請求書"));
            screenshot::save(*frame, QStringLiteral("choice_memo"));
            memo->unload();
        }
    }
    EXPECT_TRUE(services.messages.empty()) << services.messages.front().prompt.toStdString();
}

// The prompt checks the operator logged in: another operator's name cannot be typed into it, so
// that operator's password opens nothing under the session's operator and rights.
TEST_F(CompanyChoice, ThePromptChecksTheOperatorLoggedIn) {
    frm会社選択* const screen = choiceWithASecondOperator();
    ASSERT_NE(screen, nullptr);
    services.answers = {forms::answer::OK, forms::answer::No};  // 認証がとれません, ログインを表示しますか
    promptPicture = QStringLiteral("choice_prompt_other_name_typed");
    answerPrompts({{QStringLiteral("Pass2"), QStringLiteral("tanto")}});
    click(screen->button(0));
    EXPECT_EQ(promptNames, std::vector<QString>{QStringLiteral("kanri")})
        << "the name shown cannot be changed";
    EXPECT_EQ(services.prompts(), (std::vector<QString>{QStringLiteral("認証がとれません"),
                                                        QStringLiteral("ログインを表示しますか")}));
    ASSERT_EQ(choiceScreen(), screen) << "nothing opened";
    EXPECT_EQ(g入力者名, QStringLiteral("kanri"));

    services.messages.clear();
    answerPrompts({{QStringLiteral("Pass1"), QString()}});
    click(screen->button(0));
    EXPECT_EQ(choiceScreen(), nullptr);
    ASSERT_TRUE(menu() && menu()->isVisible());
    EXPECT_EQ(menu()->氏名(), QStringLiteral("kanri"));
    EXPECT_EQ(menu()->入力者権限管理(), 1);
    EXPECT_TRUE(services.messages.empty());
}

// The login offered after a refused check takes another operator: that operator then works under
// the rights of its own login, never under those of the operator logged in before.
TEST_F(CompanyChoice, TheLoginOfferedAfterARefusalMakesTheOtherOperatorTheSessions) {
    frm会社選択* const screen = choiceWithASecondOperator();
    ASSERT_NE(screen, nullptr);
    services.answers = {forms::answer::OK, forms::answer::Yes};  // 認証がとれません, ログインを表示しますか
    answerPrompts({{QStringLiteral("wrong"), QString()}, {QStringLiteral("Pass2"), QStringLiteral("tanto")}});
    click(screen->button(0));
    EXPECT_EQ(promptNames, (std::vector<QString>{QStringLiteral("kanri"), QStringLiteral("tanto")}))
        << "the new login takes a name";
    EXPECT_EQ(g入力者名, QStringLiteral("tanto"));
    ASSERT_EQ(choiceScreen(), screen);

    click(screen->button(0));  // 選択 again, under the new login
    EXPECT_EQ(choiceScreen(), nullptr);
    ASSERT_NE(menu(), nullptr);
    ASSERT_NE(menu()->loginDialog(), nullptr) << "kanri's rights do not carry over to tanto";
    logInByKeyboard(QStringLiteral("tanto"), QStringLiteral("Pass2"));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(menu()->氏名(), QStringLiteral("tanto"));
    EXPECT_EQ(menu()->入力者権限管理(), 0);
}
