/*
 * Shared steps for end-to-end cases that switch companies through the 会社選択 form. A case gets the
 * form from waitForChoice, picks a company and confirms it with open, then calls enterCompany to
 * get past a possible login to the main menu. registerFile instead starts from the main menu and
 * leaves the form open on its list, ready for open.
 */
#pragma once

#include <QAbstractItemModel>
#include <QTest>

#include "E2E.h"
#include "client/shell/frmLogin.h"
#include "client/shell/frmMain.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Forms.h"
#include "runtime/forms/Label.h"

namespace e2e {

// The company choice shown, or nullptr.
inline forms::Form* shownChoice() {
    // A form can be loaded without being shown, so the name alone isn't enough.
    for (forms::Form* form : forms::loadedForms())
        if (form->name() == QStringLiteral("frm会社選択") && form->isVisible()) return form;
    return nullptr;
}

// Cases that go from one company to another through 会社選択.
class CompanyChoiceCase : public Session {
protected:
    forms::Form* waitForChoice() {
        // The outcome of the wait is not kept: after a timeout the function returns nullptr, which
        // the caller has to check.
        waitFor([] { return shownChoice() != nullptr; });
        return shownChoice();
    }
    // A click on the list row of the company.
    void chooseRow(forms::Form* choice, const QString& name) {
        auto* grid = static_cast<forms::DataGrid*>(byName(choice, QStringLiteral("DataGrid会社リスト")));
        ASSERT_NE(grid, nullptr);
        QAbstractItemModel* model = grid->model();
        // The first visible cell whose text equals the name wins. Hidden columns are skipped
        // because they offer no cell to click.
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && model->index(r, c).data().toString() == name) {
                    // visualRect gives viewport coordinates, so the click goes to the viewport and
                    // not to the grid.
                    const QRect cell = grid->visualRect(model->index(r, c));
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                    return;
                }
        FAIL() << "no row of " << name.toStdString();
    }
    // The company chosen and 選択 with the operator's password.
    void open(forms::Form* choice, const QString& name) {
        chooseRow(choice, name);
        // Announced before the click, because the click is what brings up the prompt.
        expectCredentialsPrompt(company.password);
        click(byCaption(choice, QStringLiteral("選択")));
    }
    // The opened company's main menu, through its login when the company asks for one.
    void enterCompany() {
        // The menu and its login dialog may not exist yet while the companies change, so each
        // pointer is tested on every poll.
        const auto loginShown = [this] {
            return menu() && menu()->loginDialog() && menu()->loginDialog()->isVisible();
        };
        // Either window ends the wait, since a company without a login goes straight to its menu.
        ASSERT_TRUE(waitFor([&] { return loginShown() || (menu() && menu()->isVisible()); }))
            << "another company opens";
        if (loginShown()) {
            click(menu()->loginDialog()->passwordBox());
            type(company.password);
            key(Qt::Key_Return);
        }
        ASSERT_TRUE(waitForMenu()) << "the main menu of the other company";
    }
    // The company file registered through 会社選択 → 新規作成 → リスト(参照)のみ.
    void registerFile(const QString& path) {
        forms::Form* choice = openFromMenu(1, 1);
        ASSERT_NE(choice, nullptr) << "会社選択";
        click(byCaption(choice, QStringLiteral("新規作成")));
        auto* what =
            static_cast<ravisco::ControlSPOption*>(byName(choice, QStringLiteral("ControlSPOption1")));
        ASSERT_NE(what, nullptr);
        QTest::mouseClick(what->Label1(1), Qt::LeftButton);
        click(byCaption(choice, QStringLiteral("次へ")));
        // The click puts the cursor in the file name box, where the typed path has to go.
        click(byName(choice, QStringLiteral("txtMdbFileName")));
        type(path);
        expectCredentialsPrompt(company.password);
        click(byCaption(choice, QStringLiteral("実行")));
        // The 新規作成 button can be found again only once the form is back on its list, so it marks
        // the end of the registration.
        ASSERT_TRUE(waitFor([&] { return byCaption(choice, QStringLiteral("新規作成")) != nullptr; }))
            << "the list is back with the registered file";
    }
};

}  // namespace e2e
