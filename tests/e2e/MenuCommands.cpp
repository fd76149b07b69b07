#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "E2E.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmMain.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/MessageBox.h"

// Every command of the main menu's seven pages, reached by its keys on a fresh company: the window it
// shows lies inside the workspace with every control whole and in reach, has done its first display
// (the values in the table), no box but the ones the table names; then it is closed.
namespace e2e {

namespace {

// What a window shows once its first display is done: the value of a control, with the company's
// facts written as {会社名}, {管理者}, {期首}, {期末}, {翌期首}, {翌期末}.
struct Shows {
    const char16_t* control;
    int index;
    const char16_t* value;
};

// A box the command shows: a part of its text, and the button its user presses (0: the default); a
// box with a button caption is shown as Qt's own box and that button clicked.
struct Asks {
    const char16_t* part;
    int answer = 0;
    const char16_t* button = nullptr;
};

// A button of a window and the form of the further window it opens.
struct Opens {
    const char16_t* button;
    const char16_t* form;
};

struct Command {
    int page;  // 1-7
    int key;   // F1-F7; 0 for メモ, which is clicked
    const char16_t* caption;
    const char16_t* form;  // the form shown; nullptr when the command only tells something
    std::vector<Asks> boxes;
    std::vector<Shows> ready;
    // Further windows, each opened by a button of the window before it.
    std::vector<Opens> then = {};
};

// A fresh company has no slips: the slip windows show the period's first day, and their first display
// writes "編集中ではない" whatever the state.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {1, 1, u"会社選択", u"frm会社選択", {}, {}},
        {1, 2, u"接続", u"frmデータソースの指定", {}, {}},
        {1,
         3,
         u"会社情報",
         u"frm会社情報",
         {},
         {{u"SuperTB1", 0, u"{会社名}"},
          {u"ControlHizuke1", 0, u"{期首}"},
          {u"ControlHizuke1", 1, u"{期末}"}},
         {{u"消費税", u"frm消費税基本登録"}, {u"税区分表", u"frm税区分"}}},
        {2,
         1,
         u"オペレータ",
         u"frmオペレータ",
         {},
         {{u"SuperTB1", 1, u"{管理者}"}, {u"sbStatus", -1, u"編集中ではない"}}},
        {2,
         2,
         u"勘定科目登録",
         u"frm勘定科目の登録",
         {},
         {{u"SuperTB1", 0, u"100"}, {u"SuperTB1", 1, u"現金"}}},
        {2, 3, u"部門登録", nullptr, {{u"部門は利用しないという設定です"}}, {}},
        {2, 4, u"グループ登録", nullptr, {{u"部門が登録できないとグループも登録できません"}}, {}},
        {2, 5, u"残高登録", u"frm残高の登録無部門", {}, {{u"LabelData", 0, u"現金"}}},
        {2, 6, u"摘要登録", u"Frm摘要登録", {}, {}},
        {2, 7, u"自動仕訳登録", u"frm自動仕訳登録", {}, {}},
        {3,
         1,
         u"振替伝票",
         u"frm仕訳伝票",
         {},
         {{u"ControlHizuke1", -1, u"{期首}"}, {u"sbStatus", -1, u"編集中ではない"}}},
        {3,
         2,
         u"入金伝票",
         u"frm仕訳伝票",
         {},
         {{u"ControlHizuke1", -1, u"{期首}"}, {u"sbStatus", -1, u"編集中ではない"}}},
        {3,
         3,
         u"出金伝票",
         u"frm仕訳伝票",
         {},
         {{u"ControlHizuke1", -1, u"{期首}"}, {u"sbStatus", -1, u"編集中ではない"}}},
        {3,
         4,
         u"定時仕訳",
         u"frm自動仕訳伝票",
         {{u"今月の処理をクリアーしますか", 0, u"いいえ"}},
         {{u"sbStatus", -1, u"新規ボタンを押してください"}}},
        {3, 5, u"定時仕訳一覧表", nullptr, {{u"データがありません"}}, {}},
        {3,
         6,
         u"伝票検索",
         u"frm伝票検索",
         {},
         {{u"ControlHizuke1", 0, u"{期首}"}, {u"ControlHizuke1", 1, u"{期末}"}}},
        {4, 1, u"仕訳帳印刷", u"frm仕訳帳印刷", {}, {}},
        {4,
         2,
         u"帳面",
         u"frm帳面問い合わせ",
         {},
         {{u"ControlHizuke1", 0, u"{期首}"}, {u"ControlHizuke1", 1, u"{期末}"}}},
        {4,
         3,
         u"帳面印刷",
         u"frm帳面印刷",
         {},
         {{u"ControlHizuke1", 0, u"{期首}"}, {u"ControlHizuke1", 1, u"{期末}"}}},
        {4,
         4,
         u"試算表",
         u"frm試算表問い合わせ",
         {},
         {{u"ControlHizuke1", 0, u"{期首}"}, {u"ControlHizuke1", 1, u"{期末}"}}},
        {4, 5, u"決算書", u"frm決算書問い合わせ", {}, {}},
        {4,
         6,
         u"消費税",
         u"frm消費税",
         {},
         {{u"ControlHizuke1", 0, u"{期首}"}, {u"ControlHizuke1", 1, u"{期末}"}}},
        {4, 7, u"消費税V2", u"frm消費税2", {}, {}},
        {5, 1, u"推移表", u"frm問い合わせ", {}, {{u"Labelキャプション", -1, u"推移表問い合わせ"}}},
        {5,
         2,
         u"相手科目集計",
         u"frm問い合わせ",
         {},
         {{u"Labelキャプション", -1, u"相手科目集計"},
          {u"ControlHizuke1", 0, u"{期首}"},
          {u"ControlHizuke1", 1, u"{期末}"}}},
        {5,
         3,
         u"預金推移表",
         u"frm預金推移表",
         {},
         {{u"ControlHizuke1", 0, u"{期首}"}, {u"ControlHizuke1", 1, u"{期末}"}}},
        {5,
         4,
         u"資料せん",
         u"frm資料せん",
         {},
         {{u"ControlHizuke1", 0, u"{期首}"}, {u"ControlHizuke1", 1, u"{期末}"}}},
        // Before 支払設定 has made the payables file, the payables commands say so.
        {6, 1, u"支払方法", nullptr, {{u"支払設定"}}, {}},
        {6, 2, u"取引先登録", nullptr, {{u"支払設定"}}, {}},
        {6, 3, u"費用登録", nullptr, {{u"支払設定"}}, {}},
        {6, 4, u"支払登録", nullptr, {{u"支払設定"}}, {}},
        {6, 5, u"費用事前登録", nullptr, {{u"支払設定"}}, {}},
        {6, 6, u"支払事前登録", nullptr, {{u"支払設定"}}, {}},
        {6,
         7,
         u"支払設定",
         u"frm支払業務設定",
         {{u"支払業務データファイルが設定されていません。会社のデータファイルと同じフォルダに作成しますか。",
           forms::answer::Yes}},
         {}},
        {7, 1, u"初期化", u"frm初期化", {}, {}},
        {7, 2, u"データ読込", u"frmデータ読込", {}, {}},
        {7,
         3,
         u"年度繰越処理",
         u"frm年度繰越処理",
         {},
         {{u"SuperTB1", -1, u"2"}, {u"ControlHizuke1", 0, u"{翌期首}"}, {u"ControlHizuke1", 1, u"{翌期末}"}}},
        {7, 4, u"残高を繰越す", u"frm残高を繰越す", {}, {}},
        {7, 5, u"データベースの最適化", u"frm最適化", {}, {}},
        {7, 6, u"変更ロック", u"frm変更ロック", {}, {}},
        {7, 7, u"バックアップ", u"frmバックアップ", {}, {}},
        {1, 0, u"メモ", u"frmメモ", {}, {}},
    };
    return table;
}

}  // namespace

class MenuCommands : public Session, public ::testing::WithParamInterface<int> {
protected:
    QString fill(const QString& text) const {
        const auto date = [](const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); };
        QString filled = text;
        filled.replace(QStringLiteral("{会社名}"), company.name);
        filled.replace(QStringLiteral("{管理者}"), company.admin);
        filled.replace(QStringLiteral("{期首}"), date(company.periodStart));
        filled.replace(QStringLiteral("{期末}"), date(company.periodEnd()));
        filled.replace(QStringLiteral("{翌期首}"), date(company.periodEnd().addDays(1)));
        filled.replace(QStringLiteral("{翌期末}"), date(company.periodEnd().addYears(1)));
        return filled;
    }

    // The command by its keys (メモ by a click), the boxes it shows answered as the table says.
    forms::Form* open(const Command& c) {
        for (const Asks& a : c.boxes) {
            if (a.button)
                answerRealBox(QString::fromUtf16(a.part), QString::fromUtf16(a.button));
            else
                services->expect(QString::fromUtf16(a.part), a.answer);
        }
        if (c.key > 0) return openFromMenu(c.page, c.key, c.form ? 2500 : 800);
        const auto before = shownForms();
        click(byCaption(menu(), QString::fromUtf16(c.caption)));
        return waitForNewForm(before, 2500);
    }

    // What keeps the window from being ready for its user.
    QStringList notReady(const Command& c, forms::Form& form) {
        QStringList problems = wholenessProblems(form);
        if (form.name() != QString::fromUtf16(c.form))
            problems << QStringLiteral("shows %1 instead of %2").arg(form.name(), QString::fromUtf16(c.form));
        if (QMdiSubWindow* sub = form.subWindow(); sub && workspace()->activeSubWindow() != sub)
            problems << QStringLiteral("not the active window");
        // Every screen the menu opens works inside the frame's workspace.
        if (!form.subWindow()) problems << QStringLiteral("a window of its own, outside the workspace");
        // Typing goes somewhere: a control of the window holds the keyboard.
        if (!waitFor([&] { return form.isAncestorOf(QApplication::focusWidget()); }, 1000))
            problems << QStringLiteral("no control holds the keyboard");
        for (const Shows& s : c.ready) {
            const QString name = QString::fromUtf16(s.control);
            const QWidget* control = byName(&form, name, s.index);
            const QString expected = fill(QString::fromUtf16(s.value));
            if (!control)
                problems << name + QStringLiteral(" missing");
            else if (valueOf(control) != expected)
                problems << QStringLiteral("%1(%2) shows \"%3\" instead of \"%4\"")
                                .arg(name)
                                .arg(s.index)
                                .arg(valueOf(control), expected);
        }
        return problems;
    }

    // The further windows of the command, each from the one before, pictured and checked whole; then
    // closed, the last first.
    void openFurther(const Command& c, forms::Form& form, bool eraDates) {
        std::vector<forms::Form*> opened;
        forms::Form* from = &form;
        QString path = QString::fromUtf16(c.caption);
        for (const Opens& step : c.then) {
            const QString button = QString::fromUtf16(step.button);
            const auto before = shownForms();
            click(byCaption(from, button));
            forms::Form* further = waitForNewForm(before, 2500);
            EXPECT_TRUE(further && further->name() == QString::fromUtf16(step.form))
                << path.toStdString() << " " << button.toStdString() << " opens "
                << QString::fromUtf16(step.form).toStdString();
            path += u'-' + button;
            expectNoUnexpectedBoxes(path);
            if (!further) break;
            screenshot(QStringLiteral("%1-F%2-%3").arg(c.page).arg(c.key).arg(path), further);
            QStringList problems = wholenessProblems(*further);
            if (eraDates) problems += dateRowProblems(*further);
            EXPECT_TRUE(problems.isEmpty())
                << path.toStdString() << ": " << problems.join(QStringLiteral("; ")).toStdString();
            opened.push_back(further);
            from = further;
        }
        for (auto window = opened.rbegin(); window != opened.rend(); ++window)
            EXPECT_TRUE(closeWindow(*window)) << QString::fromUtf16(c.caption).toStdString() << " "
                                              << (*window)->name().toStdString() << " closed";
    }

    // The boxes met: those the table names, none reporting a fault; no other.
    void checkBoxes(const Command& c) {
        for (const Box& box : services->takeBoxes())
            EXPECT_FALSE(isErrorBox(box.prompt)) << "a box reports a fault: " << box.prompt.toStdString();
        const QStringList unmet = services->takeUnmet();
        EXPECT_TRUE(unmet.isEmpty()) << "boxes that did not come: "
                                     << unmet.join(QStringLiteral(" / ")).toStdString();
        expectNoUnexpectedBoxes(QString::fromUtf16(c.caption));
    }

    void everyCommandOfThePage(const QString& shot, bool eraDates) {
        for (const Command& c : commands()) {
            if (c.page != GetParam()) continue;
            const QString caption = QString::fromUtf16(c.caption);
            SCOPED_TRACE(caption.toStdString());
            forms::Form* form = open(c);
            checkBoxes(c);
            if (!c.form) {
                EXPECT_EQ(form, nullptr) << "no window";
                if (form) closeWindow(form);
                continue;
            }
            if (!form) {
                ADD_FAILURE() << "no window shown";
                continue;
            }
            screenshot(shot + QStringLiteral("%1-F%2-%3").arg(c.page).arg(c.key).arg(caption));
            QStringList problems = notReady(c, *form);
            if (eraDates) problems += dateRowProblems(*form);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
            openFurther(c, *form, eraDates);
            // The company choice and the data-source dialog replace the main menu, which comes back once
            // they are left.
            if (c.page == 1 && c.key >= 1 && c.key <= 2) {
                click(byCaption(form, QStringLiteral("キャンセル")));
                EXPECT_TRUE(waitForMenu()) << "the main menu comes back";
            } else {
                EXPECT_TRUE(closeWindow(form)) << "closed";
            }
            checkBoxes(c);
        }
    }
};

TEST_P(MenuCommands, EveryCommandOfThePageOpensItsWindowWholeAndReady) {
    firstStartToMainMenu();
    expectNoUnexpectedBoxes(QStringLiteral("first start"));
    everyCommandOfThePage(QString(), false);
}

// With era dates every date control shows its era row whole and uncovered.
TEST_P(MenuCommands, EveryCommandOfThePageIsWholeWithEraDates) {
    firstStartToMainMenu();
    expectNoUnexpectedBoxes(QStringLiteral("first start"));
    chooseEraDates();
    everyCommandOfThePage(QStringLiteral("era-"), true);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuCommands, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& page) {
                             return "Page" + std::to_string(page.param);
                         });

}  // namespace e2e
