/*
 * Drives the data source dialog with clicks and keys against a real company file, and checks what
 * lands in the global data source record. The cases cover a file that opens and leads on to the
 * main menu's login, the server kind being refused, and a file that cannot be opened. Message
 * answers are queued in the fixture's services before the click that raises the message, and the
 * messages are read back from there.
 */
#include <QPushButton>

#include "FrameFixture.h"
#include "client/shell/frmデータソースの指定.h"
#include "runtime/forms/OptionButton.h"
#include "runtime/forms/TextBox.h"
#include "support/widgets/Screenshot.h"

class DataSourceDialog : public FrameTest {
protected:
    // The caller name and the flag are set before the form is shown; the name also ends up in the
    // caption, カイモ giving カイモの指定.
    void open() {
        dialog = new frmデータソースの指定;
        dialog->setデータソース名(QStringLiteral("カイモ"));
        dialog->setカイモコール(true);
        dialog->showForm();
        dialog->activateWindow();
        QApplication::processEvents();
    }
    // The ASSERT leaves only this helper when the button is missing; the calling test would carry
    // on after the recorded failure.
    void click(const char16_t* name) {
        QPushButton* button = dialog->button(QString::fromUtf16(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    frmデータソースの指定* dialog = nullptr;
};

TEST_F(DataSourceDialog, ADataFilePathIsStoredAndTheMainMenuStartsOnIt) {
    TestCompany company(folder, QStringLiteral("other.mdb"));
    company.addOperator(1, QStringLiteral("a"), QString(), 1, 1, 1);
    // Only the path is given for this second database. Its connection string must come out of the
    // dialog's completion, as the provider prefix followed by /sales.mdb.
    gDataBase.M_MDB_Dir_Navelo = QStringLiteral("/sales.mdb");
    gDataBase.M_MDBorSQL_Trivan = 1;  // a server kind without a server: its string stays as it was
    gDataBase.M_ConnectionString_Trivan = QStringLiteral("unchanged");
    ASSERT_EQ(local_settings_open(folder), QString());
    open();
    EXPECT_EQ(dialog->caption(), QStringLiteral("カイモの指定"));
    QTest::mouseClick(dialog->option(0), Qt::LeftButton);
    click(u"cmd次へ");
    ASSERT_EQ(dialog->pageShown(), 1);
    dialog->fileNameBox()->setFocus();
    QTest::keyClicks(dialog->fileNameBox(), company.path);
    const QImage picture = screenshot::save(*dialog, QStringLiteral("data_source_file"));
    EXPECT_FALSE(picture.isNull()) << dialog->widthTwips() << "x" << dialog->heightTwips();
    click(u"cmdMDB完了");
    QApplication::processEvents();
    EXPECT_EQ(gDataBase.M_MDBorSQL_Kaimo, 0);
    EXPECT_EQ(gDataBase.M_ConnectionString_Kaimo,
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + company.path);
    EXPECT_EQ(gDataBase.M_ConnectionString_Navelo,
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/sales.mdb"));
    EXPECT_EQ(gDataBase.M_ConnectionString_Trivan, QStringLiteral("unchanged"));
    ASSERT_NE(menu(), nullptr);
    EXPECT_NE(menu()->loginDialog(), nullptr);
}

TEST_F(DataSourceDialog, TheServerKindIsRefusedWithAMessageAndNothingIsStored) {
    gDataBase.M_SQL_Password_Kaimo.clear();
    // A full copy taken before the dialog opens, so the checks below compare with whatever the
    // fixture had set rather than with fixed values.
    const DataBaseData before = gDataBase;
    open();
    // Cleared after opening, so that the single message counted below can only come from the
    // refused step.
    services.messages.clear();
    QTest::mouseClick(dialog->option(1), Qt::LeftButton);
    click(u"cmd次へ");
    EXPECT_EQ(dialog->pageShown(), 0);
    ASSERT_EQ(services.prompts().size(), 1u);
    EXPECT_TRUE(services.prompts()[0].contains(QStringLiteral("SQLサーバーは使用できません")));
    EXPECT_EQ(gDataBase.M_MDBorSQL_Kaimo, before.M_MDBorSQL_Kaimo);
    EXPECT_EQ(gDataBase.M_ConnectionString_Kaimo, before.M_ConnectionString_Kaimo);
    dialog->unload();
}

TEST_F(DataSourceDialog, AFileThatDoesNotOpenKeepsTheDialogButThereIsAlwaysAWayOut) {
    gConnectOK = QStringLiteral("OK");  // a data file opened earlier in this run
    open();
    services.messages.clear();
    // With No as the answer, the failed open must leave the dialog loaded and back on page 0, from
    // where the cancel button below can be reached.
    services.answers = {forms::answer::No};
    click(u"cmd次へ");
    dialog->fileNameBox()->setText(folder + QStringLiteral("/gone.mdb"));
    click(u"cmdMDB完了");
    EXPECT_TRUE(dialog->isLoaded()) << "the data source must open";
    EXPECT_EQ(dialog->pageShown(), 0);
    // The same dialog is now cancelled with Yes, which has to unload it and hide the frame as
    // well, even though gConnectOK says a file was opened before.
    services.answers = {forms::answer::Yes};
    click(u"cmdキャンセル1");
    QApplication::processEvents();
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_FALSE(frame->isVisible()) << "the operator chose to end the program";
}
