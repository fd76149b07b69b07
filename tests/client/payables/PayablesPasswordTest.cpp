/*
 * Checks how the payables password is set and kept the same in two places: T_パスワード of the payables
 * file and T_会社情報 of the company file. The first fixture seeds both values directly, calls
 * sfSetパスワード, then reads both back and asks sf支払パスワード検証 whether they pair. The second fixture
 * builds on it and drives the same work through the frm支払業務設定 window with typed keys and scripted
 * message boxes. The stored values and the global path must be in place before the window is
 * shown, since its state on opening depends on them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "client/context/M関数_会社.h"
#include "client/context/ui/LocalDatabase.h"
#include "client/payables/M支払パスワード.h"
#include "client/payables/frm支払業務設定.h"
#include "common/PasswordHash.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/TextBox.h"
#include "runtime/jet/Query.h"
#include "runtime/vb/Convert.h"
#include "schema/Schema.h"
#include "tests/support/CompanyFile.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

using payables_password::sfSetパスワード;

// A company file and a payables file beside it, the company naming the payables file.
class PayablesPassword : public ::testing::Test {
protected:
    // Globals outlive a test, so the path and the password are both set anew here. Otherwise a
    // password stored by one test would reach the next.
    void SetUp() override {
        payablesPath = QDir(company.folder()).filePath(QStringLiteral("payables.mdb"));
        orvanta::schema::createDatabase(orvanta::schema::DataFile::Payables, payablesPath);
        payables = jet::Database::open(payablesPath);
        g取引先MDBPath = payablesPath;
        g取引先MDBパスワード.clear();
    }

    // Deleting first leaves exactly one row whatever was there. The value is pasted into the SQL
    // as it is, so it must not contain a single quote.
    void storePayables(const QString& value) {
        payables.execute(QStringLiteral("DELETE FROM T_パスワード"));
        payables.execute(QStringLiteral("INSERT INTO T_パスワード (パスワード) VALUES ('%1')").arg(value));
    }
    void storeCompany(const QString& value) {
        company.execute(QStringLiteral("UPDATE T_会社情報 SET 取引先MDBパスワード = '%1'").arg(value));
    }
    // A missing row reads as "(no row)", which keeps it apart from a row holding an empty
    // password.
    QString payablesValue() {
        jet::Query q = payables.query(QStringLiteral("SELECT パスワード FROM T_パスワード"));
        return q.next() ? vb::CStr(q.value(0)) : QStringLiteral("(no row)");
    }
    int payablesRows() {
        jet::Query q = payables.query(QStringLiteral("SELECT Count(*) FROM T_パスワード"));
        return q.next() ? vb::CInt(q.value(0)) : -1;
    }
    QString companyValue() {
        return vb::CStr(company.scalar(QStringLiteral("SELECT 取引先MDBパスワード FROM T_会社情報")));
    }
    // The returned string carries an error and ok carries the verdict, so files that merely don't
    // match still give an empty string here. Callers get only the verdict.
    bool paired() {
        bool ok = false;
        EXPECT_EQ(sf支払パスワード検証(ok), QString());
        return ok;
    }

    CurrentCompanyFile company;
    QString payablesPath;
    jet::Database payables;
};

TEST_F(PayablesPassword, ANewPasswordIsOneHashInBothFilesAndOpensThePayablesScreens) {
    storePayables(QString());
    storeCompany(QString());
    // The apostrophe would end an SQL text literal early if the entry reached a statement
    // unescaped.
    EXPECT_EQ(sfSetパスワード(QStringLiteral("it's mine"), QStringLiteral("it's mine")), QString());
    const QString stored = payablesValue();
    EXPECT_TRUE(password::isHash(stored)) << "a quote in the password is no SQL";
    EXPECT_EQ(companyValue(), stored);
    EXPECT_EQ(g取引先MDBパスワード, stored);
    EXPECT_TRUE(password::verify(QStringLiteral("it's mine"), stored));
    EXPECT_TRUE(paired());
}

TEST_F(PayablesPassword, EntriesThatDifferAreRefusedAndNothingIsWritten) {
    const QString hash = password::hash(QStringLiteral("abc"));
    storePayables(hash);
    storeCompany(hash);
    struct Case {
        const char* label;
        QString first, second;
    };
    // Each pair differs in one way only. The blank and the letter case show that the entries are
    // compared exactly, without trimming or folding.
    const Case cases[] = {
        {"other text", QStringLiteral("abc"), QStringLiteral("abd")},
        {"a trailing blank", QStringLiteral("abc "), QStringLiteral("abc")},
        {"letter case", QStringLiteral("ABC"), QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sfSetパスワード(c.first, c.second), QStringLiteral("2つのパスワードが異なっています"))
            << c.label;
        EXPECT_EQ(payablesValue(), hash) << c.label;
        EXPECT_EQ(companyValue(), hash) << c.label;
    }
}

// Pairing is the state where the payables file has a password and the company has none yet. The
// first entry stays empty and the second must be the file's own password. A wrong one leaves the
// company's value empty; the right one copies the existing hash to the company instead of making a
// new one.
TEST_F(PayablesPassword, PairingTakesTheFilesPasswordAndKeepsItsHash) {
    const QString hash = password::hash(QStringLiteral("secret"));
    storePayables(hash);
    storeCompany(QString());
    payables_password::Stored stored;
    ASSERT_EQ(payables_password::sfRead(stored), QString());
    EXPECT_TRUE(payables_password::needsPairing(stored));

    EXPECT_EQ(sfSetパスワード(QString(), QStringLiteral("guess")),
              QStringLiteral("支払パスワードが正しくありません"));
    EXPECT_EQ(companyValue(), QString());
    EXPECT_FALSE(paired());

    EXPECT_EQ(sfSetパスワード(QString(), QStringLiteral("secret")), QString());
    EXPECT_EQ(payablesValue(), hash) << "the file keeps its value";
    EXPECT_EQ(companyValue(), hash);
    EXPECT_TRUE(paired());
}

// The old value is text, not a hash, so the entry is matched against that text. Both files must
// end with the same value.
TEST_F(PayablesPassword, AFileWithItsPasswordInClearPairsByThatTextAndBothGetItsHash) {
    storePayables(QStringLiteral("plain"));
    storeCompany(QString());
    EXPECT_EQ(sfSetパスワード(QString(), QStringLiteral("plain")), QString());
    EXPECT_TRUE(password::verify(QStringLiteral("plain"), payablesValue()));
    EXPECT_EQ(companyValue(), payablesValue());
    EXPECT_TRUE(paired());
}

TEST_F(PayablesPassword, AFileWithoutItsRowGetsOne) {
    // With the row gone, an UPDATE alone would change nothing; the count of 1 below shows that a
    // row was inserted.
    payables.execute(QStringLiteral("DELETE FROM T_パスワード"));
    EXPECT_EQ(sfSetパスワード(QStringLiteral("pw"), QStringLiteral("pw")), QString());
    EXPECT_EQ(payablesRows(), 1);
    EXPECT_EQ(companyValue(), payablesValue());
    EXPECT_TRUE(paired());
}

TEST_F(PayablesPassword, WhenTheCompanyRowRefusesTheWriteThePayablesFileGetsItsValueBack) {
    const QString hash = password::hash(QStringLiteral("old"));
    storePayables(hash);
    storeCompany(hash);
    // From here every UPDATE of T_会社情報 fails, so storeCompany() has to run before this. The
    // payables value must then be back at the old hash, or the two files would no longer pair.
    company.db().executeNative(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON T_会社情報 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    const QString result = sfSetパスワード(QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_TRUE(result.startsWith(QStringLiteral("sfSetパスワード\t"))) << result.toStdString();
    EXPECT_EQ(payablesValue(), hash);
    EXPECT_EQ(companyValue(), hash);
    EXPECT_TRUE(paired());
}

TEST_F(PayablesPassword, WhenTheCompanyRefusesAFileThatHadNoRowLosesTheInsertedOneAgain) {
    payables.execute(QStringLiteral("DELETE FROM T_パスワード"));
    company.db().executeNative(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON T_会社情報 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    const QString result = sfSetパスワード(QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_FALSE(result.contains(QStringLiteral(" | "))) << result.toStdString();
    // Putting back the earlier state here means no row at all, not a row with an empty value.
    EXPECT_EQ(payablesRows(), 0);
}

// Adds the window to the two files. testApp() runs before the base SetUp, and open() creates the
// window only after a test has seeded its passwords.
class PayablesPasswordScreen : public PayablesPassword {
protected:
    void SetUp() override {
        testApp();
        PayablesPassword::SetUp();
    }
    // The window goes first, while the message boxes and both files it may use still exist.
    void TearDown() override { screen.reset(); }
    void open() {
        screen = std::make_unique<frm支払業務設定>();
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    // Presses near the left edge at half the height, a point that lies inside the button whatever
    // its height.
    void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    }

    LocalDatabase local;
    InstalledMessages messages;
    std::unique_ptr<frm支払業務設定> screen;
};

TEST_F(PayablesPasswordScreen, PairingLocksTheFirstBoxAndTheFilesPasswordTypedInTheSecondPairs) {
    storePayables(password::hash(QStringLiteral("secret")));
    storeCompany(QString());
    open();
    EXPECT_TRUE(screen->box(0)->isReadOnly());
    EXPECT_EQ(screen->box(0)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(screen->box(1)->echoMode(), QLineEdit::Password);
    // The first box is locked, so the focus must already be on the second, where the file's
    // password is typed.
    EXPECT_TRUE(screen->box(1)->hasFocus());
    QTest::keyClicks(screen->box(1), QStringLiteral("secret"));
    screenshot::save(*screen, QStringLiteral("payables_password_pairing"));
    click(screen->button(0));
    EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("保存終了")});
    // The unique_ptr still owns the closed window, so it can be asked whether it is loaded.
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_TRUE(paired());
}

TEST_F(PayablesPasswordScreen, ANewPasswordTypedTwiceWithEnterOnTheButtonIsStored) {
    storePayables(QString());
    storeCompany(QString());
    open();
    EXPECT_FALSE(screen->box(0)->isReadOnly());
    QTest::keyClicks(screen->box(0), QStringLiteral("pw1"));
    QTest::keyClicks(screen->box(1), QStringLiteral("pw2"));
    screenshot::save(*screen, QStringLiteral("payables_password_new"));
    click(screen->button(0));
    EXPECT_EQ(messages.boxes->prompts, QStringList{QStringLiteral("2つのパスワードが異なっています")});
    EXPECT_TRUE(screen->isLoaded()) << "stays open with the entries as typed";
    EXPECT_EQ(screen->box(1)->text(), QStringLiteral("pw2"));
    // Only the second box is retyped: the first still holds "pw1" after the refusal.
    screen->box(1)->clear();
    QTest::keyClicks(screen->box(1), QStringLiteral("pw1"));
    // Return goes to the button itself, so this covers saving by keyboard where the earlier click
    // covers the mouse.
    screen->button(0)->setFocus();
    QTest::keyClick(screen->button(0), Qt::Key_Return);
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_TRUE(password::verify(QStringLiteral("pw1"), companyValue()));
    EXPECT_TRUE(paired());
}

TEST_F(PayablesPasswordScreen, WithoutAPayablesFileItOffersOneAndClosesOnNo) {
    // A path of blanks only counts as no path.
    g取引先MDBPath = QStringLiteral("  ");
    messages.boxes->answers = {forms::answer::No};
    screen = std::make_unique<frm支払業務設定>();
    // open() is not used here: the window closes itself on No, so waiting for it to become active
    // would fail. The answer is queued beforehand because the question comes up while the window
    // is being shown.
    screen->showForm();
    QApplication::setActiveWindow(screen.get());
    QTest::qWait(50);
    ASSERT_EQ(messages.boxes->prompts.size(), 1);
    EXPECT_TRUE(
        messages.boxes->prompts[0].startsWith(QStringLiteral("支払業務データファイルが設定されていません")));
    EXPECT_FALSE(screen->isLoaded());
}

TEST_F(PayablesPasswordScreen, OnYesTheFileIsMadeBesideTheCompanyAndItsPathStored) {
    // Drops the path set in SetUp, so the window has to offer a new file.
    g取引先MDBPath.clear();
    messages.boxes->answers = {forms::answer::Yes};
    open();
    // The new file takes the company file's base name: company.mdb gives company_支払.mdb in the
    // same folder. Its path must land both in the global and in the company's row.
    const QString made = QDir(company.folder()).filePath(QStringLiteral("company_支払.mdb"));
    EXPECT_EQ(g取引先MDBPath, made);
    EXPECT_TRUE(QFile::exists(made));
    EXPECT_EQ(vb::CStr(company.scalar(QStringLiteral("SELECT 取引先MDBPath FROM T_会社情報"))), made);
    EXPECT_TRUE(screen->isLoaded());
    EXPECT_FALSE(screen->box(0)->isReadOnly()) << "a new file has no password";
    QTest::keyClicks(screen->box(0), QStringLiteral("pw"));
    QTest::keyClicks(screen->box(1), QStringLiteral("pw"));
    QTest::mouseClick(screen->button(0), Qt::LeftButton, {}, QPoint(8, 8));
    // The fixture's payables member still has the file from SetUp open, so payablesValue() would
    // read that one and not the new file. The check therefore goes through paired().
    EXPECT_TRUE(paired());
}

}  // namespace
