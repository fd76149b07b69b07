#include <QApplication>

#include "E2E.h"
#include "client/shell/MDIMain_Kaimo.h"
#include "client/shell/frmLogin.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"

namespace e2e {

namespace {

forms::Form* shownForm(const QString& name) {
    for (forms::Form* form : forms::loadedForms())
        if (form->name() == name && form->isVisible()) return form;
    return nullptr;
}

// Whether the keyboard is in the control or one of its parts.
bool within(const QWidget* control) {
    const QWidget* focused = QApplication::focusWidget();
    return control && focused && (focused == control || control->isAncestorOf(focused));
}

}  // namespace

class CompanyWizard : public Session {};

// The company step of the wizard is walked from the keyboard: Enter and the arrows by the input order
// 科目体系 → 会社名 → 会計開始日 → 決算期, and Tab in the same order.
TEST_F(CompanyWizard, EnterTheArrowsAndTabWalkTheCompanyStepInItsOrder) {
    startProgram();
    ASSERT_TRUE(waitFor([this] { return frame().ownLogin() && frame().ownLogin()->isVisible(); }));
    click(frame().ownLogin()->nameBox());
    type(company.admin);
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([] { return shownForm(QStringLiteral("frm会社選択")) != nullptr; }));
    forms::Form* choice = shownForm(QStringLiteral("frm会社選択"));
    click(byCaption(choice, QStringLiteral("次へ")));
    QWidget* kinds = byName(choice, QStringLiteral("ControlSPOption2"));
    QWidget* name = byName(choice, QStringLiteral("SuperTB1"), 0);
    QWidget* date = byName(choice, QStringLiteral("ControlHizuke1"));
    QWidget* period = byName(choice, QStringLiteral("SuperTB1"), 1);
    ASSERT_TRUE(kinds && name && date && period);
    ASSERT_TRUE(within(kinds)) << "the step opens on 勘定科目体系";
    const auto part = [&](const char16_t* which) { return byName(date, QString::fromUtf16(which)); };

    const struct {
        const char* what;
        int key;
        QWidget* from;
        QWidget* to;
    } walk[] = {
        {"Down leaves 勘定科目体系 for 会社名", Qt::Key_Down, kinds, name},
        {"Enter: 会社名 → 会計開始日", Qt::Key_Return, name, date},
        {"Enter: 会計開始日 → 決算期", Qt::Key_Return, date, period},
        {"Up: 決算期 → 会計開始日", Qt::Key_Up, period, date},
    };
    for (const auto& step : walk) {
        ASSERT_TRUE(within(step.from)) << step.what << ": the keyboard is not where the walk left it";
        key(step.key);
        settle();
        EXPECT_TRUE(within(step.to)) << step.what;
    }

    click(name);
    // The date's one tab stop is its day box; from 決算期 Tab goes on to the step's command 実行 and
    // round the window to 勘定科目体系 (選択 and 削除 are not enabled in the step).
    const QWidget* tabbed[] = {part(u"日"),
                               period,
                               byCaption(choice, QStringLiteral("実行")),
                               byCaption(choice, QStringLiteral("キャンセル")),
                               kinds,
                               name};
    for (const QWidget* next : tabbed) {
        key(Qt::Key_Tab);
        settle();
        EXPECT_TRUE(within(next)) << "Tab reaches " << captionOf(next).toStdString() << " in its turn";
    }
    screenshot(QStringLiteral("wizard-walked"));
    expectNoUnexpectedBoxes(QStringLiteral("the walk"));
}

}  // namespace e2e
