// The year-end and maintenance screens offscreen, driven by real clicks and keys, each state
// rendered to a PNG under the build folder.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "client/yearend/Mデータ保守.h"
#include "client/yearend/M次年度データベース.h"
#include "client/yearend/ui/frmバックアップ.h"
#include "client/yearend/ui/frm初期化.h"
#include "client/yearend/ui/frm年度繰越処理.h"
#include "client/yearend/ui/frm最適化.h"
#include "client/yearend/ui/frm残高を繰越す.h"
#include "controls/hizuke/ControlHizuke.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "tests/client/context/ui/LocalDatabase.h"
#include "tests/client/yearend/YearEndFixture.h"
#include "tests/support/widgets/Screenshot.h"
#include "tests/support/widgets/ScriptedMessages.h"
#include "tests/support/widgets/TestApp.h"

namespace {

// Scripted boxes that also note, for each box, whether any other screen was shown when it came.
class BoxesSeeingScreens : public ScriptedMessages {
public:
    explicit BoxesSeeingScreens(std::function<bool()> othersShown) : othersShown_(std::move(othersShown)) {}
    int show(const forms::MessageBoxRequest& request) override {
        othersShownAtBox << othersShown_();
        return ScriptedMessages::show(request);
    }
    QList<bool> othersShownAtBox;

private:
    std::function<bool()> othersShown_;
};

class ScreensTest : public YearEndTest {
public:
    void SetUp() override {
        testApp();
        YearEndTest::SetUp();
        LocalDatabase::reopenSettings();
        area = new QMdiArea;
        area->resize(1000, 700);
        forms::setMdiWorkspace(area);
        area->show();
        for (const char16_t* caption : {u"伝票検索", u"伝票検索"}) {
            auto* other = new forms::Form;
            other->setCaption(QString::fromUtf16(caption));
            other->setMdiChild(true);
            other->setDestroyOnUnload(true);
            other->showForm();
            others.push_back(other);
        }
    }
    void TearDown() override {
        for (forms::Form* f : forms::loadedForms()) f->unload();
        QApplication::processEvents();
        forms::setMdiWorkspace(nullptr);
        delete area;
        gRstForm位置.reset();
        gRstFormControl値.reset();
        YearEndTest::TearDown();
    }
    template <class Screen>
    Screen* show(Screen* screen) {
        screen->setMdiChild(true);
        screen->setDestroyOnUnload(true);
        screen->showForm();
        QApplication::processEvents();
        return screen;
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
    }
    bool othersVisible() const {
        for (const QPointer<forms::Form>& f : others)
            if (!f || !f->subWindow() || !f->subWindow()->isVisible()) return false;
        return true;
    }
    bool anyOtherVisible() const {
        for (const QPointer<forms::Form>& f : others)
            if (f && f->subWindow() && f->subWindow()->isVisible()) return true;
        return false;
    }
    // Boxes from here on note what the other screens showed as each came.
    std::shared_ptr<BoxesSeeingScreens> seeBoxes() {
        auto seeing = std::make_shared<BoxesSeeingScreens>([this] { return anyOtherVisible(); });
        boxes.boxes = seeing;
        forms::setMessageBoxService(seeing);
        return seeing;
    }
    // Replaces the text of the 決算期 box key by key.
    static void typeTerm(frm年度繰越処理& screen, const QString& text) {
        QLineEdit* box = screen.term()->Text1();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        for (int n = int(box->text().size()); n > 0; --n) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    int registryRows() { return vb::CLng(localValue(u"SELECT Count(*) FROM T_Brelmar_KaimoDataBase"_qs)); }

    InstalledMessages boxes;
    QMdiArea* area = nullptr;
    std::vector<QPointer<forms::Form>> others;
};

// 実行 hides the other screens (two of the same caption among them) while it works; a second press
// meanwhile starts nothing; on success the message comes while they are still hidden, then the screens
// come back and the screen closes.
TEST_F(ScreensTest, YearEndRunsOnceAndBringsTheWindowsBack) {
    makeTemplate();
    const std::shared_ptr<BoxesSeeingScreens> seeing = seeBoxes();
    QPointer<frm年度繰越処理> screen = show(new frm年度繰越処理(programDir.path()));
    EXPECT_EQ(screen->term()->Text(), u"8"_qs);
    screenshot::save(*screen, u"yearend_idle"_qs);
    typeTerm(*screen, u"12"_qs);
    bool hiddenMeanwhile = false;
    // The first hide yields: press 実行 again; the second: look at the screens.
    QTimer::singleShot(0, screen, [&] {
        QTest::mouseClick(screen->button(1), Qt::LeftButton);
        QTimer::singleShot(0, screen, [&] {
            hiddenMeanwhile = !others[0]->subWindow()->isVisible() && !others[1]->subWindow()->isVisible();
        });
    });
    click(screen->button(1));
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_EQ(boxes.boxes->prompts, QStringList{u"新年度のデータベースが作成されました"_qs});
    EXPECT_EQ(seeing->othersShownAtBox, QList<bool>{false});
    EXPECT_EQ(registryRows(), 2);
    EXPECT_EQ(vb::CLng(localValue(u"SELECT 決算期 FROM T_Brelmar_KaimoDataBase WHERE DataBaseNo = 2"_qs)),
              12);
    QApplication::processEvents();
    EXPECT_TRUE(!screen || !screen->isLoaded());
    EXPECT_TRUE(othersVisible());
}

// After a run the screen names the new file in its box of two lines until the message is answered.
// A path that takes both lines (a company folder deeper than the test's) shows every character, the
// underscores of its second line included: the line of the font standing in for the system face is
// taller than half the box.
TEST_F(ScreensTest, YearEndShowsTheNewFilesWholePath) {
    makeTemplate();
    QPointer<frm年度繰越処理> screen = show(new frm年度繰越処理(programDir.path()));
    auto* label = screen->findChild<forms::Label*>(u"Labelファイル"_qs);
    ASSERT_NE(label, nullptr);
    QString made;
    const auto seeing = std::make_shared<BoxesSeeingScreens>([&] {
        made = label->text();
        return false;
    });
    boxes.boxes = seeing;
    forms::setMessageBoxService(seeing);
    click(screen->button(1));
    ASSERT_EQ(seeing->prompts, QStringList{u"新年度のデータベースが作成されました"_qs});
    EXPECT_TRUE(made.endsWith(u"_8.mdb"_qs)) << qPrintable(made);

    screen = show(new frm年度繰越処理(programDir.path()));
    label = screen->findChild<forms::Label*>(u"Labelファイル"_qs);
    const QString path = u"/home/keiri/会計データ/mdb/Brelmar_Kaimo_No2_GenCo_2.mdb"_qs;
    label->setText(path);
    QApplication::processEvents();
    const QFontMetrics metrics(label->font());
    ASSERT_GT(metrics.horizontalAdvance(path), label->contentsRect().width()) << "a path of two lines";
    screenshot::save(*screen, u"yearend_path"_qs);
    // The ink of the underscores: the label with them less the label with blanks in their place, in
    // the screen's box and in one twice as high, where nothing is cut.
    const auto ink = [](forms::Label& l) {
        const QImage picture = l.grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        int64_t sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) sum += 255 - qGray(picture.pixel(x, y));
        return sum;
    };
    const auto underscores = [&](forms::Label& l) {
        l.setText(path);
        const int64_t with = ink(l);
        l.setText(QString(path).replace(u'_', u' '));
        return with - ink(l);
    };
    forms::Label tall;
    tall.setFont(label->font());
    tall.setWordWrap(true);
    tall.setAlignment(label->alignment());
    tall.resize(label->width(), 2 * label->height());
    EXPECT_GT(double(underscores(*label)), 0.9 * double(underscores(tall)))
        << "the underscores are drawn whole";
}

// A company name of 62 characters makes a path of three lines and more: the run shows it whole in
// the box, from its first line to its last (".mdb" after "_8"), nothing under the caption above it
// or the progress bar below it.
TEST_F(ScreensTest, YearEndShowsANewPathOfThreeLinesWhole) {
    makeTemplate();
    const QString name = QString(u"東西南北総合商事株式会社"_qs).repeated(5) + u"本店"_qs;
    ASSERT_EQ(name.size(), 62);
    company.execute(QStringLiteral("UPDATE T_会社情報 SET 会社名 = '%1'").arg(name));
    ASSERT_NO_FATAL_FAILURE(open());
    QPointer<frm年度繰越処理> screen = show(new frm年度繰越処理(programDir.path()));
    auto* label = screen->findChild<forms::Label*>(u"Labelファイル"_qs);
    ASSERT_NE(label, nullptr);
    QString made;
    int64_t shown = 0, whole = 0;
    int lines = 0;
    const auto seeing = std::make_shared<BoxesSeeingScreens>([&] {
        made = label->text();
        screenshot::save(*screen, u"yearend_path_three_lines"_qs);
        shown = screenshot::inkOf(*label);
        // The same text in a label as wide and high enough for every line at the font's own line.
        forms::Label tall;
        tall.setFont(label->font());
        tall.setWordWrap(true);
        tall.setAlignment(label->alignment());
        tall.setText(made);
        tall.resize(label->width(), 10 * label->height());
        whole = screenshot::inkOf(tall);
        lines = QFontMetrics(label->font())
                    .boundingRect(QRect(0, 0, label->contentsRect().width(), 10000), Qt::TextWordWrap, made)
                    .height() /
                QFontMetrics(label->font()).lineSpacing();
        return false;
    });
    boxes.boxes = seeing;
    forms::setMessageBoxService(seeing);
    click(screen->button(1));
    ASSERT_EQ(seeing->prompts, QStringList{u"新年度のデータベースが作成されました"_qs});
    EXPECT_TRUE(made.endsWith(name + u"_8.mdb"_qs)) << qPrintable(made);
    EXPECT_GE(lines, 3) << qPrintable(made);
    EXPECT_GT(double(shown), 0.97 * double(whole)) << "every line drawn whole";
    const QWidget* caption = screen->findChild<forms::Label*>(u"Label4"_qs);
    const QWidget* bar = screen->findChild<QProgressBar*>();
    ASSERT_TRUE(caption && bar);
    EXPECT_LE(caption->geometry().bottom(), label->geometry().top());
    EXPECT_LE(label->geometry().bottom(), bar->geometry().top());
}

// The next period is shown, bounded to itself, in the company's date form; the option switches both
// dates between western and era years.
TEST_F(ScreensTest, YearEndShowsTheNextPeriodInTheChosenForm) {
    const struct {
        int16_t companyFormat;
        int16_t option;
        int32_t reki;
        int32_t rekiAfterRight;
        const char16_t* picture;
    } cases[] = {{1, 1, 0, 1, u"yearend_era"}, {2, 2, 1, 0, u"yearend_western"}, {0, 2, 1, 0, nullptr}};
    for (const auto& c : cases) {
        g会社.日付の書式 = c.companyFormat;
        QPointer<frm年度繰越処理> screen = show(new frm年度繰越処理(programDir.path()));
        EXPECT_EQ(screen->dateFormatOption()->Value(), c.option) << c.companyFormat;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(screen->date(i)->Reki(), c.reki) << c.companyFormat;
            EXPECT_EQ(screen->date(i)->Min(), screen->date(0)->MyDate());
            EXPECT_EQ(screen->date(i)->Max(), screen->date(1)->MyDate());
        }
        screen->dateFormatOption()->setFocus();
        QTest::keyClick(screen->dateFormatOption(), Qt::Key_Right);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(screen->date(i)->Reki(), c.rekiAfterRight) << c.companyFormat;
        EXPECT_EQ(screen->taxOption()->Value(), 1);
        if (c.picture) screenshot::save(*screen, QString::fromUtf16(c.picture));
        click(screen->button(2));
    }
}

// A failed run shows its message and stays with the other screens still hidden, ready for another
// try; キャンセル closes and brings back what the first try hid, after a second failed try too. A
// 決算期 left empty or 0 is refused as the run's conditions are, with the screen's own words.
TEST_F(ScreensTest, YearEndFailureAndCancel) {
    QPointer<frm年度繰越処理> screen = show(new frm年度繰越処理(programDir.path()));
    typeTerm(*screen, u"x"_qs);  // a number box takes no letter
    EXPECT_EQ(screen->term()->Text(), QString());
    click(screen->button(1));
    ASSERT_EQ(boxes.boxes->prompts.size(), 1);
    EXPECT_EQ(boxes.boxes->prompts[0], u"条件設定に不備があります"_qs);
    EXPECT_TRUE(screen->isLoaded());
    EXPECT_FALSE(anyOtherVisible());
    EXPECT_EQ(registryRows(), 1);
    screenshot::save(*screen, u"yearend_failed"_qs);
    typeTerm(*screen, u"0"_qs);
    click(screen->button(1));
    ASSERT_EQ(boxes.boxes->prompts.size(), 2);
    EXPECT_EQ(boxes.boxes->prompts[1], u"条件設定に不備があります"_qs);
    EXPECT_EQ(registryRows(), 1);
    EXPECT_FALSE(anyOtherVisible());
    click(screen->button(2));
    EXPECT_TRUE(!screen || !screen->isLoaded());
    EXPECT_TRUE(othersVisible());
}

// The title-bar close pressed while a run works waits for it; the screens come back either way.
TEST_F(ScreensTest, YearEndTitleBarCloseDuringARun) {
    QPointer<frm年度繰越処理> screen = show(new frm年度繰越処理(programDir.path()));
    QTimer::singleShot(0, screen, [&] { screen->subWindow()->close(); });
    click(screen->button(1));
    EXPECT_EQ(registryRows(), 2);
    EXPECT_TRUE(othersVisible());
    if (screen && screen->isLoaded()) screen->subWindow()->close();
    QApplication::processEvents();
    EXPECT_TRUE(othersVisible());
}

// A file the check refuses is told with the other screens shown; a carry hides them until its
// closing message has been answered.
TEST_F(ScreensTest, CarryChecksThenCarries) {
    const std::shared_ptr<BoxesSeeingScreens> seeing = seeBoxes();
    yearend::NextYearResult made;
    ASSERT_EQ(yearend::sf年度繰越処理({programDir.path(), u"8"_qs}, 1, made), QString());
    QPointer<frm残高を繰越す> screen = show(new frm残高を繰越す);
    screen->fileName()->setFocus();
    QTest::keyClicks(screen->fileName(), company.folder() + u"/nothing.mdb"_qs);  // an ASCII path
    click(screen->runButton());
    EXPECT_EQ(boxes.boxes->prompts, QStringList{u"選択したファイルは登録されていません"_qs});
    screenshot::save(*screen, u"carry_refused"_qs);
    screen->fileName()->setText(made.path);  // the company name in it cannot be typed key by key
    click(screen->resetBox());
    EXPECT_EQ(screen->resetBox()->Value(), 1);
    screenshot::save(*screen, u"carry_ready"_qs);
    click(screen->runButton());
    EXPECT_EQ(boxes.boxes->prompts.last(), u"繰り越し終了"_qs);
    EXPECT_EQ(seeing->othersShownAtBox, (QList<bool>{true, false}));
    QApplication::processEvents();
    EXPECT_TRUE(!screen || !screen->isLoaded());
    EXPECT_TRUE(othersVisible());
}

TEST_F(ScreensTest, ClearingAsksAndRefuses) {
    QPointer<frm初期化> screen = show(new frm初期化);
    screenshot::save(*screen, u"clearing"_qs);
    const double slips = number(company.path(), u"SELECT Count(*) FROM T_仕訳伝票"_qs);
    click(screen->button(0));
    EXPECT_EQ(boxes.boxes->prompts, QStringList{u"処理終了"_qs});

    boxes.boxes->prompts.clear();
    click(screen->box(0));
    boxes.boxes->answers = {forms::answer::No};
    click(screen->button(0));
    ASSERT_EQ(boxes.boxes->prompts.size(), 1);
    EXPECT_EQ(boxes.boxes->prompts[0], u" 東西　商事  第7期の仕訳伝票をすべて削除します。よろしいですか"_qs);
    EXPECT_EQ(number(company.path(), u"SELECT Count(*) FROM T_仕訳伝票"_qs), slips);

    auto* slipScreen = new forms::Form;
    slipScreen->setCaption(u"振替伝票　入力(部門)"_qs);
    slipScreen->setMdiChild(true);
    slipScreen->setDestroyOnUnload(true);
    slipScreen->showForm();
    slipScreen->subWindow()->hide();
    boxes.boxes->prompts.clear();
    click(screen->button(0));
    EXPECT_EQ(boxes.boxes->prompts, QStringList{u"振替伝票を閉じてください"_qs});
    slipScreen->unload();
    QApplication::processEvents();

    boxes.boxes->prompts.clear();
    boxes.boxes->answers = {forms::answer::Yes};
    click(screen->button(0));
    EXPECT_EQ(boxes.boxes->prompts.last(), u"処理終了"_qs);
    EXPECT_EQ(number(company.path(), u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
    EXPECT_EQ(screen->box(0)->Value(), 2);
}

TEST_F(ScreensTest, BackupAsksAndStoresOnlyACopy) {
    QPointer<frmバックアップ> screen = show(new frmバックアップ);
    EXPECT_EQ(screen->fileName()->text(), u"/old/copy.mdb"_qs);
    const QImage picture = screenshot::save(*screen, u"backup"_qs);  // sized at its first activation
    EXPECT_FALSE(picture.isNull()) << screen->widthTwips() << "x" << screen->heightTwips();
    screen->fileName()->setFocus();
    screen->fileName()->clear();
    click(screen->button(0));
    EXPECT_EQ(boxes.boxes->prompts, QStringList{u"ファイルの指定がありません"_qs});

    const QString upper = company.folder() + u"/x.MDB"_qs;
    QTest::keyClicks(screen->fileName(), upper);
    boxes.boxes->prompts.clear();
    boxes.boxes->answers = {forms::answer::No};
    click(screen->button(0));
    EXPECT_EQ(boxes.boxes->prompts, QStringList{u"拡張子は、mdbを推奨しますが、このままでよいですか"_qs});
    EXPECT_FALSE(QFileInfo::exists(upper));
    EXPECT_EQ(yearend::backupPath(1), u"/old/copy.mdb"_qs);
    EXPECT_TRUE(screen->isLoaded());

    const QString existing = company.folder() + u"/b.mdb"_qs;
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    screen->fileName()->clear();
    QTest::keyClicks(screen->fileName(), existing);
    boxes.boxes->prompts.clear();
    boxes.boxes->answers = {forms::answer::No};
    click(screen->button(0));
    EXPECT_EQ(boxes.boxes->prompts, QStringList{existing + u" は既にあります。置き換えますか"_qs});
    EXPECT_EQ(QFileInfo(existing).size(), 0);
    boxes.boxes->answers = {forms::answer::Yes};
    click(screen->button(0));
    EXPECT_GT(QFileInfo(existing).size(), 0);
    EXPECT_EQ(yearend::backupPath(1), existing);
    QApplication::processEvents();
    EXPECT_TRUE(!screen || !screen->isLoaded());
}

// A path the backup cannot use (a name longer than the file system takes) is refused in the system's
// words before any question, and nothing is written; a NUL pasted into the name never reaches it.
TEST_F(ScreensTest, BackupRefusesAPathItCannotUse) {
    QPointer<frmバックアップ> screen = show(new frmバックアップ);
    const QStringList files = filesInFolder();
    screen->fileName()->setFocus();
    QApplication::clipboard()->setText(u"/copy.mdb"_qs + QChar(0) + u".txt"_qs);
    QTest::keyClick(screen->fileName(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(screen->fileName()->text().contains(QChar(0)));
    const struct {
        QString path;
        QString refusal;
    } cases[] = {
        {company.folder() + u'/' + QString(86, u'東') + u".mdb"_qs,
         u"ファイル名が長すぎます（231バイトまで）"_qs},
    };
    for (const auto& c : cases) {
        screen->fileName()->setFocus();
        QTest::keyClick(screen->fileName(), Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(c.path);
        QTest::keyClick(screen->fileName(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(screen->fileName()->text(), c.path);
        boxes.boxes->prompts.clear();
        click(screen->button(0));
        EXPECT_EQ(boxes.boxes->prompts, QStringList{c.refusal});
        EXPECT_EQ(filesInFolder(), files);
        EXPECT_EQ(yearend::backupPath(1), u"/old/copy.mdb"_qs);
        EXPECT_TRUE(screen->isLoaded());
    }
}

TEST_F(ScreensTest, CompactionRefusesAFileInUseAndAMissingPath) {
    QPointer<frm最適化> screen = show(new frm最適化);
    screenshot::save(*screen, u"compaction"_qs);
    boxes.boxes->answers = {forms::answer::Yes};
    click(screen->runButton());
    ASSERT_EQ(boxes.boxes->prompts.size(), 2);
    EXPECT_TRUE(boxes.boxes->prompts[1].contains(u"3045"_qs)) << qPrintable(boxes.boxes->prompts[1]);
    g取引先MDBPath.clear();
    // The user's click into the window activates it before the choice is made.
    click(screen->choice());
    screen->choice()->Value(2);
    boxes.boxes->prompts.clear();
    boxes.boxes->answers = {forms::answer::Yes};
    click(screen->runButton());
    EXPECT_EQ(boxes.boxes->prompts.last(), u"パスエラー"_qs);
}

}  // namespace
