#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include "E2E.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Form.h"

// Master data set up in the run that then uses it: departments registered and a departmental slip
// typed at once, and the cash account given its cash boxes.
namespace e2e {

namespace {

// The controls a widget lies in, innermost first.
QString placeOf(QWidget* widget) {
    QStringList names;
    for (QWidget* w = widget; w && !qobject_cast<forms::Form*>(w); w = w->parentWidget())
        if (forms::Control* c = forms::controlOf(w); c && !c->name().isEmpty())
            names << c->name() + (c->index() >= 0 ? QStringLiteral("(%1)").arg(c->index()) : QString());
    return names.join(u'<');
}

// The rows of a query on the company file, each row's columns joined by "/".
QStringList rowsOf(const QString& file, const char* sql) {
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                columns << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            rows << columns.join(u'/');
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

}  // namespace

class MasterData : public Session {
protected:
    QString companyFile() const {
        const QStringList files =
            QDir(homeFolder() + QStringLiteral("/mdb")).entryList({QStringLiteral("*.mdb")});
        return files.isEmpty() ? QString() : homeFolder() + QStringLiteral("/mdb/") + files.first();
    }
    // 会社情報: 部門設定 あり, 登録.
    void keepDepartments() {
        const QPointer<forms::Form> info = openFromMenu(1, 3);
        ASSERT_NE(info, nullptr) << "会社情報";
        click(byCaption(info, QStringLiteral("あり")));
        click(byCaption(info, QStringLiteral("登録")));
        settle(300);
        expectNoUnexpectedBoxes(QStringLiteral("keeping departments"));
        if (info && info->isVisible()) closeWindow(info);
    }
    // In the open tree editor: the right button on 全て, 登録, then the number and the name in the
    // dialog and its 登録.
    void registerDepartment(forms::Form* tree, const QString& number, const QString& name) {
        auto* view = tree->findChild<QTreeWidget*>();
        ASSERT_NE(view, nullptr);
        QTreeWidgetItem* root = view->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        const auto before = shownForms();
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier,
                          view->visualItemRect(root).center());
        settle();
        QMenu* menu = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
        ASSERT_NE(menu, nullptr) << "the node menu";
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("登録"))
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
        const QPointer<forms::Form> dialog = waitForNewForm(before);
        ASSERT_NE(dialog, nullptr) << "the department dialog";
        click(byName(dialog, QStringLiteral("SuperTB1"), 0));
        type(number);
        click(byName(dialog, QStringLiteral("SuperTB1"), 1));
        type(name);
        click(byCaption(dialog, QStringLiteral("登録")));
        EXPECT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }, 3000)) << "the dialog closes";
    }
};

// 部門設定 あり, 本店 and 支店 registered in the tree and saved; a transfer slip between the two
// departments is typed at once, without a restart: each account shows its name and the slip is
// filed with its departments.
TEST_F(MasterData, DepartmentsRegisteredInTheRunServeTheNextSlip) {
    firstStartToMainMenu();
    keepDepartments();
    forms::Form* tree = openFromMenu(2, 3);
    ASSERT_NE(tree, nullptr) << "部門登録";
    registerDepartment(tree, QStringLiteral("1"), QStringLiteral("本店"));
    registerDepartment(tree, QStringLiteral("2"), QStringLiteral("支店"));
    screenshot(QStringLiteral("departments"), tree);
    click(byCaption(tree, QStringLiteral("保存")));
    settle(300);
    expectNoUnexpectedBoxes(QStringLiteral("saving the departments"));
    EXPECT_EQ(rowsOf(companyFile(), "SELECT 順番, 名 FROM T_部門 ORDER BY 順番"),
              (QStringList{QStringLiteral("1/本店"), QStringLiteral("2/支店")}));

    forms::Form* window = openFromMenu(3, 1);
    ASSERT_NE(window, nullptr) << "振替伝票";
    key(Qt::Key_F4);
    type(QStringLiteral("15"));
    for (int field = 0; field < 4; ++field) key(Qt::Key_Return);
    // Debit 本店 普通預金, credit 支店 売上高, the description.
    const QStringList typed = {"1", "121", "110000", "2", "500", "110000", "", "売上"};
    EXPECT_TRUE(placeOf(focus()).startsWith(QStringLiteral("SuperTB1(0)<")))
        << "the line starts at its department, not " << placeOf(focus()).toStdString();
    // What the line shows as it is typed (the line left behind is drawn as a picture).
    QStringList shown;
    for (const QString& text : typed) {
        type(text);
        key(Qt::Key_Return);
        for (const QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible()) shown << valueOf(w) << captionOf(w);
    }
    screenshot(QStringLiteral("departmental-slip"));
    for (const char16_t* name : {u"本店", u"普通預金", u"支店", u"売上高"})
        EXPECT_TRUE(shown.contains(QString::fromUtf16(name)))
            << "the line shows " << QString::fromUtf16(name).toStdString();
    key(Qt::Key_F6);
    expectNoUnexpectedBoxes(QStringLiteral("the departmental slip"));
    EXPECT_EQ(rowsOf(companyFile(),
                     "SELECT 借方部門ID, 借方主科目ID, 貸方部門ID, 貸方主科目ID FROM T_仕訳伝票明細 WHERE "
                     "借方主科目ID <> 0"),
              QStringList{QStringLiteral("1/4/2/67")});
    EXPECT_TRUE(closeWindow(window));
}

// 勘定科目登録: 現金 edited (編集 F6) and given a cash box as its sub-account, saved (保存 F7) under
// its own name.
TEST_F(MasterData, TheCashAccountIsGivenACashBoxAndSaved) {
    firstStartToMainMenu();
    forms::Form* accounts = openFromMenu(2, 2);
    ASSERT_NE(accounts, nullptr) << "勘定科目登録";
    ASSERT_EQ(valueOf(byName(accounts, QStringLiteral("SuperTB1"), 1)).toStdString(), "現金");
    key(Qt::Key_F6);
    click(byName(accounts, QStringLiteral("ControlSPCheck1"), 0));
    QWidget* name = nullptr;
    for (QWidget* w : accounts->findChildren<QWidget*>())
        if (!name && w->isVisible() && placeOf(w) == QStringLiteral("SuperTB1(1)<DataRepeater1")) name = w;
    ASSERT_NE(name, nullptr) << "the sub-account row's name";
    click(name);
    type(QStringLiteral("金庫"));
    key(Qt::Key_Return);
    screenshot(QStringLiteral("cash-box"), accounts);
    key(Qt::Key_F7);
    expectNoUnexpectedBoxes(QStringLiteral("saving 現金"));
    EXPECT_EQ(valueOf(byName(accounts, QStringLiteral("sbStatus"))).toStdString(), "編集中ではない");
    EXPECT_EQ(rowsOf(companyFile(),
                     "SELECT 主科目名, 副科目設定, (SELECT group_concat(副科目名) FROM T_副科目 WHERE "
                     "T_副科目.主科目ID = T_主科目.主科目ID) FROM T_主科目 WHERE 主科目の順番 = 100"),
              QStringList{QStringLiteral("現金/1/金庫")});
    EXPECT_TRUE(closeWindow(accounts));
    expectNoUnexpectedBoxes(QStringLiteral("closing 勘定科目登録"));
}

}  // namespace e2e
