// The lists a row offers and the picks that come back: searches, descriptions, copies from above.
#include "LedgerEntryFixture.h"
#include "client/context/C検索データタイプ.h"
#include "client/context/ui/frm検索.h"

namespace {

class LedgerEntryPicks : public LedgerEntryScreen {
protected:
    // 普通預金 of 本社 with a new row after its lines, the focus in its department.
    frm帳面入力* openNewRow() {
        frm帳面入力* s = openLedger(u"普通預金"_qs, g会社.部門設定 == 1 ? 1 : 0);
        if (!s) return s;
        for (int i = 0; i < 3; ++i) press(Qt::Key_Down);
        enter();
        return s;
    }
    static QStringList codes(const vb::CollectionPtr& list) {
        QStringList found;
        for (const vb::Variant& e : *list) found << e.objectAs<C検索データタイプ>()->ListNo;
        return found;
    }
    static QStringList texts(const vb::CollectionPtr& list) {
        QStringList found;
        for (const vb::Variant& e : *list) found << vb::CStr(e(1));
        return found;
    }
};

// Space twice in the account field opens the search over the department's accounts; a pick
// writes its code, a cancel changes nothing; either way the focus is back on the field.
TEST_F(LedgerEntryPicks, SearchPickAndCancelReturnToTheField) {
    frm帳面入力* s = openNewRow();
    ASSERT_TRUE(s);
    ASSERT_TRUE(focusOn(*s, 12));
    type(u"1"_qs);
    enter();
    ASSERT_TRUE(focusOn(*s, 13));
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    frm検索* search = s->searchDialog();
    ASSERT_TRUE(search->isVisible());
    EXPECT_TRUE(s->frm検索表示中);
    EXPECT_EQ(search->検索対象(), u"主科目の順番借方"_qs);
    press(Qt::Key_Left);    // from the name to the number box
    press(Qt::Key_Return);  // an empty number lists everything
    press(Qt::Key_Down);
    press(Qt::Key_Return);  // to 選択
    press(Qt::Key_Return);
    QApplication::setActiveWindow(s);  // the window manager hands the activation back
    QApplication::processEvents();
    EXPECT_FALSE(s->frm検索表示中);
    EXPECT_TRUE(focusOn(*s, 13));
    EXPECT_EQ(row(*s).SuperTB1(1)->Text(), u"100"_qs);
    EXPECT_EQ(row(*s).Text1(4)->text(), u"現金"_qs);
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    ASSERT_TRUE(search->isVisible());
    search->close();  // cancelled
    QApplication::setActiveWindow(s);
    QApplication::processEvents();
    EXPECT_FALSE(s->frm検索表示中);
    EXPECT_TRUE(focusOn(*s, 13));
    EXPECT_EQ(row(*s).SuperTB1(1)->Text(), u"100"_qs);
}

// The department search offers nothing without departments; with departments, a row without a
// department offers no accounts, and the sub-accounts are those of the account in the department.
TEST_F(LedgerEntryPicks, SearchListsFollowTheDepartments) {
    CB帳面入力 b;
    vb::CollectionPtr list;
    ASSERT_EQ(b.sfSet主科目検索Col(list, 0), QString());
    EXPECT_EQ(list->count(), 0);
    ASSERT_EQ(b.sfSet副科目検索Col(list, 2, 8), QString());
    EXPECT_EQ(codes(list), (QStringList{u"1"_qs, u"2"_qs}));
    ASSERT_EQ(b.sfSet部門検索Col(list), QString());
    EXPECT_EQ(codes(list), (QStringList{u"1"_qs, u"3"_qs, u"4"_qs}));
    withoutDepartments();
    ASSERT_EQ(b.sfSet部門検索Col(list), QString());
    EXPECT_EQ(list->count(), 0);
    ASSERT_EQ(b.sfSet主科目検索Col(list, 0), QString());
    EXPECT_GT(list->count(), 50);
}

// The description lists: the sub-account's descriptions first, then the account's, each number
// once; a number of two digits shown right-aligned in five places.
TEST_F(LedgerEntryPicks, DescriptionLists) {
    goldco.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (12, '売上代金')"_qs);
    goldco.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (20, '入金')"_qs);
    goldco.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (30, '値引')"_qs);
    goldco.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号) VALUES (8, 0, 12)"_qs);
    goldco.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号) VALUES (8, 1, 30)"_qs);
    goldco.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号) VALUES (8, 0, 30)"_qs);
    goldco.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号) VALUES (67, 0, 20)"_qs);
    reload();
    CB帳面入力 b;
    ASSERT_EQ(b.sf摘要選択Col(u"8"_qs, u"1"_qs, u"8"_qs, u"1"_qs), QString());
    EXPECT_EQ(texts(b.colList借方()), (QStringList{u"   30 値引"_qs, u"   12 売上代金"_qs}));
    EXPECT_EQ(texts(b.colList貸方()), texts(b.colList借方()));
    EXPECT_EQ(texts(b.colList全摘要()),
              (QStringList{u"   12 売上代金"_qs, u"   20 入金"_qs, u"   30 値引"_qs}));
    ASSERT_EQ(b.sf摘要選択Col({}, {}, {}, {}), QString());
    EXPECT_EQ(b.colList借方()->count(), 0);
    EXPECT_EQ(b.colList全摘要()->count(), 3);
}

// 上からコピー: Null rows are passed over, an empty text stops the search, a sub-account code
// comes only from a row of the same account; "+" in the description number copies the text.
TEST_F(LedgerEntryPicks, CopyFromAbove) {
    frm帳面入力* s = openLedger(u"普通預金"_qs, 1);
    ASSERT_TRUE(s);
    auto r = rows(*s);
    const auto set = [&](int n, const QString& column, const vb::Variant& value) {
        for (r->moveFirst(); vb::CLng(r->value(u"順番"_qs)) != n; r->moveNext()) {
        }
        r->setValue(column, value);
        r->update();
    };
    set(1, u"摘要"_qs, u"家賃"_qs);
    set(1, u"借方主科目の順番"_qs, 131);
    set(1, u"借方副科目のコード"_qs, 2);
    set(2, u"借方主科目の順番"_qs, 500);
    r->moveLast();
    CB帳面入力& b = *s->business();
    EXPECT_EQ(b.on上からコピー(10, {}), u"家賃"_qs);
    EXPECT_EQ(b.on上からコピー(2, u"131"_qs), u"2"_qs) << "the Null code of row 2 is passed over";
    EXPECT_EQ(b.on上からコピー(1, {}), u"500"_qs);
    set(2, u"借方副科目のコード"_qs, 1);
    r->moveLast();
    EXPECT_EQ(b.on上からコピー(2, u"131"_qs), QString()) << "row 2 holds another account";
    set(2, u"摘要"_qs, u""_qs);
    r->moveLast();
    EXPECT_EQ(b.on上からコピー(10, {}), QString()) << "an empty text stops";
    r->moveFirst();
    EXPECT_EQ(b.on上からコピー(10, {}), QString()) << "nothing above the first row";
    set(2, u"摘要"_qs, u"振込"_qs);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    enter();
    type(u"1"_qs);
    enter();
    type(u"500"_qs);
    enter();
    enter();
    enter();
    ASSERT_TRUE(focusOn(*s, 17));
    press(Qt::Key_Plus);
    EXPECT_EQ(row(*s).MLTB摘要()->Text(), u"振込"_qs) << "the third row's empty description is passed";
}

}  // namespace
