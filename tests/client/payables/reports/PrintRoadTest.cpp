// The transaction screen's 印刷 pressed with the mouse: the document of the mode or the print choice,
// its printer, the state and the lines, the texts each form gets, the date prompts and the 縦位置
// letters, and the refusals that print nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "Proxy/IProxy.h"
#include "Proxy/display/DisplayFormBinding.h"
#include "bench/payablesgen/PayablesGen.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/payables/frm取引.h"
#include "client/payables/reports/M取引印刷.h"
#include "client/payables/reports/Report取引支払.h"
#include "client/payables/reports/Report取引費用.h"
#include "client/payables/reports/Report宛名印刷.h"
#include "client/payables/reports/Report手形耳印刷.h"
#include "client/payables/reports/Report拝送印刷.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/InputBox.h"
#include "runtime/jet/Database.h"
#include "runtime/report/PreviewWindow.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "tests/client/context/ui/LocalDatabase.h"
#include "tests/support/Goldco.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Input boxes answered by script: every request kept, each answered by the next answer (the proposed
// text when none is left).
class ScriptedInputs : public forms::InputBoxService {
public:
    // Keeps the request before answering, so a test can check the prompt and the proposed text
    // even when the press ends in a refusal. Answers are used up from the front: {due date, issue
    // date} serves the first and the second box of one press. An empty QString in the list stands
    // for a cancelled box.
    QString show(const forms::InputBoxRequest& request) override {
        requests.push_back(request);
        return answers.isEmpty() ? request.defaultText : answers.takeFirst();
    }
    std::vector<forms::InputBoxRequest> requests;
    QStringList answers;
};

// Kept at file level because testDefaultPrinter is a plain function without an object to read
// from. The name is read at each call, so a test can change the default printer after the screen
// is open.
QString gDefault;
QString testDefaultPrinter() { return gDefault; }

// Goldco and a payablesgen file; payment 10, the last by date, dated 2023/10/31 with three lines, the
// second line's supplier name emptied; expense 10 dated 2024/04/30 and its ID made 12. The screen's
// 印刷 runs print取引 as the main menu sets it up.
class PrintRoad : public ::testing::Test {
protected:
    // The records are edited by SQL before the screen exists, so whatever the screen loads is
    // already in its final form. TearDown also runs when an ASSERT here stops the setup early,
    // which is why it tests its pointers for null.
    void SetUp() override {
        testApp();
        installProxyFormBinding();
        company.makeCurrent();
        ASSERT_EQ(sfSetUDT(), QString());
        ASSERT_EQ(sfSetCol(), QString());
        const QString path = QDir(company.folder()).filePath(u"payables.mdb"_qs);
        generatePayables(path, PayablesSize{20, 4, 10, 3, 3}, 7);
        db = jet::Database::open(path);
        // The other records earlier, so that the renumbering by date keeps these two last.
        db.execute(u"UPDATE T_支払 SET 日付 = #2023/01/01# WHERE 順番 <> 10"_qs);
        db.execute(u"UPDATE T_費用 SET 日付 = #2024/01/01# WHERE 順番 <> 10"_qs);
        db.execute(u"UPDATE T_支払 SET 日付 = #2023/10/31#, メモ = '十月分' WHERE 順番 = 10"_qs);
        // This makes the lines on the screen and the lines on paper differ: three stay in the
        // record, two have a supplier name and get printed.
        db.execute(u"UPDATE T_支払明細 SET 取引先名 = '' WHERE 支払ID = 10 AND 順番 = 2"_qs);
        // The record keeps 順番 10 but gets ID 12, so a heading showing the order instead of the ID
        // would be noticed.
        db.execute(u"UPDATE T_費用 SET 日付 = #2024/04/30#, 費用ID = 12 WHERE 順番 = 10"_qs);
        // The lines refer to the expense by its ID and have to follow it from 10 to 12; left
        // behind, they would no longer belong to the expense on the screen.
        db.execute(u"UPDATE T_費用明細 SET 費用ID = 12 WHERE 費用ID = 10"_qs);
        g取引先MDBPath = path;
        // The input service and the printer source are global, so the previous ones are kept here
        // and put back in TearDown.
        previousInputs = forms::setInputBoxService(inputs);
        previousDefault = setDefaultPrinterSource(testDefaultPrinter);
        // Empty means no default printer; a name set by an earlier test must not carry over.
        gDefault.clear();
    }
    void TearDown() override {
        if (shown && shown->previewWindow()) shown->previewWindow()->close();
        if (screen && screen->isLoaded()) {
            // A test that stops early can leave the screen in state 2, 3 or 6, so it returns to 1,
            // the state open() starts from, before it is unloaded.
            screen->setForm状態(1);
            screen->unload();
        }
        forms::setInputBoxService(previousInputs);
        setDefaultPrinterSource(previousDefault);
    }
    // Opens the screen in the mode named by its caption, 支払 or 費用. The caption and the print
    // command are set before the form is shown. The function returns void because the ASSERT
    // macros need that.
    void open(const QString& mode) {
        screen = std::make_unique<frm取引>();
        screen->setキャプション(mode);
        // As the main menu hands the screen its print command.
        screen->setPrintCommand([this] { shown = print取引(*screen); });
        screen->showForm();
        QApplication::setActiveWindow(screen.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        ASSERT_EQ(screen->Form状態(), 1);
    }
    // The print choice of that item data (the list holds them in the order 1 to 5).
    void choose(int item) { screen->printChoice()->setCurrentIndex(item - 1); }
    // Presses 印刷 with the mouse; the report shown, if any.
    std::shared_ptr<report::Report> press() {
        // Cleared first, so that a refused print gives null and not the report of the press
        // before.
        shown.reset();
        // The print command stores its report in shown while the click is handled, so the result
        // can be read on the next line.
        QTest::mouseClick(screen->toolbarButton(3), Qt::LeftButton, {}, QPoint(5, 5));
        return shown;
    }
    // With a single message the result is that message itself, without a separator, so it can be
    // compared directly.
    QString prompts() const { return messages.boxes->prompts.join(u'|'); }
    // For tables of the local database such as T_印刷の設定; the payables records are reached through
    // db.
    void localExecute(const QString& sql) { gLocalConnection->database().execute(sql); }
    // Counts the lines the screen itself holds, which shows whether printing has taken any away
    // from it.
    int shownLines() { return screen->transactions().Proxy().rstSub(0)->recordCount(); }

    // Members are destroyed from the last to the first, so the report and the screen go before the
    // database objects declared above them.
    LocalDatabase local;
    Goldco company;
    jet::Database db;
    InstalledMessages messages;
    std::shared_ptr<ScriptedInputs> inputs = std::make_shared<ScriptedInputs>();
    std::shared_ptr<forms::InputBoxService> previousInputs;
    DefaultPrinterName previousDefault = nullptr;
    std::unique_ptr<frm取引> screen;
    std::shared_ptr<report::Report> shown;
};

// No print choice is made here: in 費用 mode the document follows from the mode. The left margin is
// changed in the settings before the press, and the report has to carry the new value. All three
// lines have names, so all are printed.
TEST_F(PrintRoad, ExpenseSheetWithItsHeadingAndMargins) {
    localExecute(u"UPDATE T_印刷の設定 SET Leftマージン = 1134 WHERE 文書名 = '取引費用印刷'"_qs);
    open(u"費用"_qs);
    auto sheet = std::dynamic_pointer_cast<Report取引費用>(press());
    ASSERT_NE(sheet, nullptr) << prompts().toStdString();
    EXPECT_EQ(sheet->日付(), u"IDNo : 12    登録日 :2024/04/30"_qs);
    EXPECT_EQ(sheet->leftMargin, 1134);
    EXPECT_EQ(sheet->topMargin, 720);
    EXPECT_EQ(sheet->dataSource()->rowCount(), 3);
    EXPECT_TRUE(sheet->previewWindow());
    EXPECT_TRUE(prompts().isEmpty()) << prompts().toStdString();
}

TEST_F(PrintRoad, PaymentSheetLeavesTheLineWithoutNameOnTheScreen) {
    open(u"支払"_qs);
    choose(1);
    auto sheet = std::dynamic_pointer_cast<Report取引支払>(press());
    ASSERT_NE(sheet, nullptr) << prompts().toStdString();
    EXPECT_EQ(sheet->日付(),
              u"IDNo : 10    支払日 : 2023/10/31        支払方法 : "_qs + screen->methodCombo()->text());
    // Without this check an empty method would let the heading comparison above pass while showing
    // nothing.
    EXPECT_FALSE(screen->methodCombo()->text().isEmpty());
    EXPECT_EQ(sheet->会社名(), g会社.会社名);
    EXPECT_EQ(sheet->備考(), u"十月分"_qs);
    EXPECT_EQ(sheet->dataSource()->rowCount(), 2);
    // The record keeps its three lines, and a save stores them all.
    EXPECT_EQ(shownLines(), 3);
    EXPECT_EQ(screen->件数(), 3);
    const QImage picture = screenshot::save(*sheet->previewWindow(), u"payables_print_preview"_qs);
    EXPECT_FALSE(picture.isNull());
}

// Each letter in field 7 moves one item: A100 puts the supplier name at 100, B200 the day at 200
// and D50 the code at 50. C is left out, so 年2 stays at the form's own top. Both forms are printed
// from the same screen, and the letters stay in the field for the second round.
TEST_F(PrintRoad, NotesAskTheDatesAndMoveByTheirLetters) {
    open(u"支払"_qs);
    choose(2);
    screen->field(7)->Text(u"A100B200D50"_qs);
    const struct {
        // The value for check(1): 1 gives the wide form with the stub, 2 the narrow one without
        // it. The narrow case has -1 as codeTop, which skips the checks on the stub's controls.
        int16_t stub;
        int codeTop;  // txtコード on the stub form
    } cases[] = {{1, 50}, {2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stub);
        screen->check(1)->Value(c.stub);
        // Both rounds share one service; cleared, entries 0 and 1 are the boxes of this press.
        inputs->requests.clear();
        inputs->answers = {u"2024/9/30"_qs, u"2023/10/31"_qs};
        auto note = std::dynamic_pointer_cast<Report手形共通>(press());
        ASSERT_NE(note, nullptr) << prompts().toStdString();
        EXPECT_EQ(note->width, c.stub == 1 ? 15224 : 9215);
        ASSERT_EQ(inputs->requests.size(), 2u);
        EXPECT_EQ(inputs->requests[0].prompt, u"支払期日"_qs);
        // The proposed due date is a month end: four months after 2023/10/31 there is no 31st, and
        // February 2024 ends on the 29th.
        EXPECT_EQ(inputs->requests[0].defaultText, u"2024/02/29"_qs);
        EXPECT_EQ(inputs->requests[1].prompt, u"振出日"_qs);
        EXPECT_EQ(inputs->requests[1].defaultText, u"2023/10/31"_qs);
        EXPECT_EQ(note->支払期日(), u"2024/9/30"_qs);
        report::Section& band = note->section(u"Section詳細"_qs);
        EXPECT_EQ(band.control(u"txt印刷取引先名"_qs).rect.top, 100);
        EXPECT_EQ(band.control(u"Label日1"_qs).rect.top, 200);
        // The day comes from the answer 2024/9/30; the proposed date would have given 29.
        EXPECT_EQ(band.control(u"Label日1"_qs).caption, u"30"_qs);
        EXPECT_EQ(band.control(u"Label年2"_qs).rect.top, c.stub == 1 ? 1871 : 1474);  // C not given
        if (c.codeTop >= 0) {
            EXPECT_EQ(band.control(u"txtコード"_qs).rect.top, c.codeTop);
            EXPECT_EQ(band.control(u"txt印刷取引先名2"_qs).rect.top, 340);
            EXPECT_EQ(band.control(u"Label支払期日"_qs).caption, u"2024/9/30"_qs);
        }
        EXPECT_EQ(note->pageCount(), 2);  // one a line with a supplier name
        note->previewWindow()->close();
    }
}

// Every case must give no report and exactly one message. The cases run on one screen, so each
// sets the choice, the letters, the stub and the answers anew.
TEST_F(PrintRoad, RefusalsPrintNothing) {
    open(u"支払"_qs);
    struct Case {
        const char* name;
        int choice;
        QString tops;
        int16_t stub;
        QStringList answers;
        QString orientationSql;
        QString message;  // the start of the one message
    };
    // 2024/2/30 is refused as a day that does not exist, and C1500 because it is above the limit
    // of 1474. The portrait case needs the stub: its 15224 twips exceed the printable 10466, while
    // the 9215 of the form without stub would fit. That case comes last because its change to the
    // settings stays in force.
    const Case cases[] = {
        {"not a date", 2, QString(), 2, {u"2024/2/30"_qs}, QString(), u"日付を入力して下さい"_qs},
        {"cancelled issue date",
         3,
         QString(),
         2,
         {u"2024/9/30"_qs, QString()},
         QString(),
         u"日付を入力して下さい"_qs},
        {"below the band",
         2,
         u"A100C1500"_qs,
         2,
         {},
         QString(),
         u"縦位置のC(1500)が手形の枠を超えています。Cは0から1474までにして下さい"_qs},
        {"stub below", 2, u"H3300"_qs, 1, {}, QString(), u"縦位置のH(3300)"_qs},
        {"stub on portrait",
         2,
         QString(),
         1,
         {u"2024/9/30"_qs, u"2023/10/31"_qs},
         u"UPDATE T_印刷の設定 SET 印刷の向き = 1 WHERE 文書名 = '手形印刷'"_qs,
         u"帳票の幅(15224 twips)が用紙の印刷できる幅(10466 twips)を超えています。"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.orientationSql.isEmpty()) localExecute(c.orientationSql);
        choose(c.choice);
        screen->field(7)->Text(c.tops);
        screen->check(1)->Value(c.stub);
        // Replaces the whole list, so answers left unused by one case cannot slip into the next.
        inputs->answers = c.answers;
        messages.boxes->prompts.clear();
        EXPECT_EQ(press(), nullptr);
        ASSERT_EQ(messages.boxes->prompts.size(), 1) << prompts().toStdString();
        EXPECT_TRUE(messages.boxes->prompts[0].startsWith(c.message)) << prompts().toStdString();
    }
    // Outside state 1 nothing at all; the lines stay.
    for (int32_t state : {2, 3, 6}) {
        // Here the refusal is silent: no message and no date box, unlike the cases above.
        screen->setForm状態(state);
        messages.boxes->prompts.clear();
        inputs->requests.clear();
        choose(1);
        EXPECT_EQ(press(), nullptr) << state;
        EXPECT_TRUE(messages.boxes->prompts.isEmpty()) << prompts().toStdString();
        EXPECT_TRUE(inputs->requests.empty());
    }
    screen->setForm状態(1);
    EXPECT_EQ(shownLines(), 3);
}

TEST_F(PrintRoad, ADocumentWithoutPrinterTakesTheDefaultPrinterOrNone) {
    // Without its settings row the document has no printer of its own, and the choice falls to the
    // default printer.
    localExecute(u"DELETE FROM T_印刷の設定 WHERE 文書名 = '受領証印刷'"_qs);
    open(u"支払"_qs);
    choose(4);
    screen->setForm状態(2);  // refused before the state is looked at
    EXPECT_EQ(press(), nullptr);
    EXPECT_EQ(prompts(), u"プリンターがありません"_qs);
    screen->setForm状態(1);
    // The same screen now finds a printer: the press prints, but first tells the user which
    // printer stands in.
    gDefault = u"事務所のプリンター"_qs;
    messages.boxes->prompts.clear();
    auto receipts = press();
    ASSERT_NE(receipts, nullptr) << prompts().toStdString();
    EXPECT_EQ(
        prompts(),
        u"「受領証印刷」のプリンターが設定されていないため、通常使うプリンター(事務所のプリンター)で印刷します"_qs);
    EXPECT_EQ(receipts->printerSetup().プリンタ名, u"事務所のプリンター"_qs);
}

// Labels and letter both take their text from outside the lines: the postal mark from check(0),
// the letter's wording from T_拝送文面. The nameless line gets no label, which leaves two pages.
TEST_F(PrintRoad, LabelsAndLetterFromTheScreen) {
    db.execute(u"UPDATE T_拝送文面 SET 拝送文面 = '拝啓　お手形をお送りします。' WHERE 順番 = 1"_qs);
    open(u"支払"_qs);
    choose(5);
    for (const auto& [check, mark] :
         {std::pair{int16_t(1), u"簡易書留"}, std::pair{int16_t(2), u"　書留　"}}) {
        screen->check(0)->Value(check);
        auto labels = std::dynamic_pointer_cast<Report宛名印刷>(press());
        ASSERT_NE(labels, nullptr) << prompts().toStdString();
        EXPECT_EQ(labels->書留(), QString::fromUtf16(mark));
        EXPECT_EQ(labels->dataSource()->rowCount(), 2);
        EXPECT_EQ(labels->pageCount(), 2);
        labels->previewWindow()->close();
    }
    choose(3);
    // The issue date differs from the payment date 2023/10/31, so the letter shows that it took
    // the answer and not the proposal.
    inputs->answers = {u"2024/9/30"_qs, u"2023/11/1"_qs};
    auto letter = std::dynamic_pointer_cast<Report拝送印刷>(press());
    ASSERT_NE(letter, nullptr) << prompts().toStdString();
    EXPECT_EQ(letter->文面(), u"拝啓　お手形をお送りします。"_qs);
    EXPECT_EQ(letter->振出日(), u"2023/11/1"_qs);
    // Checks the label that is printed, not just the value the report holds.
    EXPECT_EQ(letter->section(u"Section詳細"_qs).control(u"Label文面"_qs).caption, letter->文面());
}

}  // namespace
