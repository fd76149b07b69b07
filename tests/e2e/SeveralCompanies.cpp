/*
 * Checks that a setting made in one company's 会社情報 window is neither lost nor passed on when
 * another company is opened in the same run. The case sets 終了時に最適化 for the first company,
 * registers a renamed copy of its file as the second, reads the setting there, then goes back and
 * reads it again. Each reading opens the window afresh and closes it, so what is compared is what
 * the user would see.
 */
#include <QDir>

#include "CompanyChoiceCase.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/forms/Form.h"
#include "runtime/jet/Compaction.h"
#include "runtime/jet/Database.h"

// Settings kept per company while the user goes from one company to another in one run.
namespace e2e {

namespace {

const QString kSecondName = QStringLiteral("二番商事");

// A second company: a copy of the first one's file under another name.
QString copyOfFirstCompany() {
    // The list comes sorted by name and its first file is taken; with no file the path returned is
    // empty.
    const QStringList files =
        QDir(homeFolder() + QStringLiteral("/mdb")).entryList({QStringLiteral("*.mdb")});
    if (files.isEmpty()) return {};
    const QString folder = QDir(homeFolder()).filePath(QStringLiteral("second"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(kSecondName + QStringLiteral(".mdb"));
    jet::compactDatabase(homeFolder() + QStringLiteral("/mdb/") + files.first(), path);
    jet::Database second = jet::Database::open(path);
    // The choice is made by company name, so the copy needs a name of its own.
    second.execute(QStringLiteral("UPDATE T_会社情報 SET 会社名 = '%1';").arg(kSecondName));
    return path;
}

}  // namespace

class SeveralCompanies : public CompanyChoiceCase {
protected:
    // 会社情報's 終了時に最適化: 1 する, 2 しない.
    int16_t compactionShown() {
        forms::Form* information = openFromMenu(1, 3);
        // 0 means the window or the control was not found; being neither 1 nor 2, it fails the
        // case's comparison.
        if (!information) return 0;
        auto* option = static_cast<ravisco::ControlSPOption*>(
            byName(information, QStringLiteral("ControlSPOption1"), 4));
        const int16_t shown = option ? option->Value() : 0;
        closeWindow(information);
        return shown;
    }
    void switchTo(const QString& name) {
        bringMenuForward();
        forms::Form* choice = openFromMenu(1, 1);
        // A failure here returns from this helper only, and the calling case goes on.
        ASSERT_NE(choice, nullptr) << "会社選択";
        open(choice, name);
        enterCompany();
    }
};

// 終了時に最適化 chosen for the first company stays its own after another company was open in between.
TEST_F(SeveralCompanies, TheCompactionChoiceOfACompanyIsKeptAcrossAnotherCompany) {
    firstStartToMainMenu();
    expectNoUnexpectedBoxes(QStringLiteral("the first start"));
    forms::Form* information = openFromMenu(1, 3);
    ASSERT_NE(information, nullptr) << "会社情報";
    auto* option =
        static_cast<ravisco::ControlSPOption*>(byName(information, QStringLiteral("ControlSPOption1"), 4));
    ASSERT_NE(option, nullptr);
    // Labels count from 0 and values from 1, so Label1(0) gives the value 1.
    click(option->Label1(0));
    EXPECT_EQ(option->Value(), 1) << "する";
    click(byCaption(information, QStringLiteral("登録")));
    ASSERT_TRUE(waitForMenu());

    // The copy is made after する was registered, yet the second company must show 2: the choice
    // must not travel with the file's contents.
    registerFile(copyOfFirstCompany());
    forms::Form* choice = shownChoice();
    ASSERT_NE(choice, nullptr);
    open(choice, kSecondName);
    enterCompany();
    // The label goes on after the name, so only its first four characters are compared with 二番商事.
    EXPECT_EQ(valueOf(byName(menu(), QStringLiteral("Label会社名"))).left(kSecondName.size()), kSecondName);
    EXPECT_EQ(compactionShown(), 2) << "the second company's own しない";
    switchTo(company.name);
    EXPECT_EQ(compactionShown(), 1) << "the first company's する, chosen before the second was open";
    expectNoUnexpectedBoxes(QStringLiteral("going between the companies"));
}

}  // namespace e2e
