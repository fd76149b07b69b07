/*
 * Exercises the work on a slip's detail lines: totals, inserting and marking, copying, pickers,
 * description lists, the edit mark, template numbers and field bindings. Tests call cb as the
 * form's controls would and read the effect from lines(), the database or host, which records what
 * cb asked of the form. host.state decides whether some calls act: in state 1 a typed total, a
 * move past the last line and a row's focus have no effect. Settings, departments and descriptions
 * written by SQL need company.reload() before cb is used.
 */
#include "SlipFixture.h"
#include "client/context/C検索データタイプ.h"
#include "common/M安全なプロシージャ_Notice.h"

namespace {

struct Messages {
    Messages() {
        setToolkitMessageSink([this](const QString& text) { texts.append(text); });
    }
    ~Messages() { setToolkitMessageSink({}); }
    QStringList texts;
};

class Lines : public SlipTest {};

}  // namespace

TEST_F(Lines, TotalsFromTheRowRequest) {
    // The second argument is the 税処理: with 1 the tax of 80 comes on top of the 1000, with 3 it is
    // already within the 1080.
    Side typed = supplies(1000, 1);
    typed.税金額 = vb::Currency(80);
    Side included = supplies(1080, 3);
    included.税金額 = vb::Currency(80);
    newSlip(3, day(u"2019/10/01"), {{typed, bank(1)}, {included, bank(2)}, {bank(500), bank(4)}});
    lines()->moveLast();
    lines()->setValue(u"削除"_qs, 1);
    lines()->update();
    lines()->moveFirst();
    // The current line counts with the typed texts; the deleted line not at all.
    host.state = 2;
    // The typed texts replace the stored 1000 and 80 of the current line, and the comma in the
    // amount is accepted. With the 1080 of the second line the total is 3240.
    cb.on借方合計計算実行(u"2,000"_qs, u"160"_qs, u"税別入力"_qs);
    EXPECT_EQ(host.借方合計, vb::Currency(2000 + 160 + 1080));
    // Empty texts count as nothing: the current line's stored credit of 1 drops out, the deleted
    // line's 4 is not counted, and 2 remains.
    cb.on貸方合計計算実行(u""_qs, u""_qs, u""_qs);
    EXPECT_EQ(host.貸方合計, vb::Currency(2));
    host.state = 1;
    // In state 1 the request is ignored, so the 3240 from before still stands.
    cb.on借方合計計算実行(u"5"_qs, u""_qs, u""_qs);
    EXPECT_EQ(host.借方合計, vb::Currency(3240));
    // The stored totals: live lines, tax added for 税処理 1 and 2.
    cb.合計計算実行();
    // This total uses the stored values again: 1000 + 80 for the first line and a bare 1080 for
    // the second, whose tax is not added twice.
    EXPECT_EQ(host.借方合計, vb::Currency(1000 + 80 + 1080));
    // Deleting a line gives the same totals, not the bare amounts.
    lines()->moveFirst();
    ASSERT_EQ(cb.sf行削除(), QString());
    EXPECT_EQ(host.借方合計, vb::Currency(1080));
}

TEST_F(Lines, InsertAppendMoveAndMark) {
    // The department's 順番 is 5 and its ID 35. They differ so that the test can tell the number
    // given to set設定部門 from the ID written to the lines.
    company.execute(
        u"INSERT INTO T_部門 (ID, 順番, 名, グループ, 親の順番) VALUES (35, 5, '総務部', 0, 0)"_qs);
    company.execute(u"UPDATE T_会社情報 SET 部門設定 = 1"_qs);
    company.reload();
    ASSERT_EQ(cb.sfGet現金の順番(), QString());
    newSlip(1, day(u"2019/10/01"), {{bank(1), bank(1)}});
    cb.set設定部門名(u"総務部"_qs);
    cb.set設定部門(5);
    // The new line goes in before the current one and becomes current with 順番 1. It carries the
    // preset department and, on this slip of type 1, the cash account 1 on the debit side.
    ASSERT_EQ(cb.sf行挿入(), QString());
    EXPECT_EQ(lines()->value(u"順番"_qs), 1);
    EXPECT_EQ(lines()->value(u"借方部門ID"_qs), 35);
    EXPECT_EQ(lines()->value(u"借方主科目ID"_qs), 1);
    int16_t count = 0;
    ASSERT_EQ(cb.sf行数(count), QString());
    EXPECT_EQ(count, 2);
    // With two lines, row 1 answers with an empty string and row 2, the last, with Done. The two
    // calls add one line between them, as the count of 4 after one further append shows.
    int16_t row = 1;
    EXPECT_EQ(cb.sf行追加(row), QString());
    row = 2;
    EXPECT_EQ(cb.sf行追加(row), u"Done"_qs);
    // Moving on from the last line while entering appends one with the presets.
    host.state = 3;
    lines()->moveLast();
    cb.on明細MoveNext();
    EXPECT_EQ(lines()->recordCount(), 4);
    EXPECT_EQ(lines()->value(u"順番"_qs), 4);
    EXPECT_EQ(lines()->value(u"貸方部門ID"_qs), 35);
    EXPECT_EQ(lines()->value(u"借方主科目名"_qs), u"現金"_qs);
    // The same move in state 1 appends nothing, so the count stays at 4.
    host.state = 1;
    cb.on明細MoveNext();
    EXPECT_EQ(lines()->recordCount(), 4);
    // Moving up from the first line goes to the header control.
    lines()->moveFirst();
    cb.on明細MovePrevious();
    EXPECT_EQ(host.headerFocused, 1);
    // The mark switches between 2, a live line, and 1, a deleted one. Null becomes 2, just as 1
    // does.
    const std::pair<vb::Variant, int> marks[] = {{2, 1}, {1, 2}, {vb::Variant::null(), 2}};
    for (const auto& [before, after] : marks) {
        lines()->setValue(u"削除"_qs, before);
        lines()->update();
        ASSERT_EQ(cb.sf行削除文(), QString());
        EXPECT_EQ(lines()->value(u"削除"_qs), after);
    }
    EXPECT_EQ(cb.sf行移動(37), u"Done"_qs);
    bool any = false;
    ASSERT_EQ(cb.sfInspect明細入力の有無(any), QString());
    EXPECT_TRUE(any);
}

TEST_F(Lines, NothingEnteredOnABlankSlip) {
    cb.set伝票タイプ(3);
    vb::Variant number;
    ASSERT_EQ(cb.sfSet白紙(number), QString());
    // The flag starts as the opposite of the expected answer, so the call has to write it. The one
    // line that a blank slip holds, with its presets, does not count as entered.
    bool any = true;
    ASSERT_EQ(cb.sfInspect明細入力の有無(any), QString());
    EXPECT_FALSE(any);
}

TEST_F(Lines, CopyFromTheLineAbove) {
    newSlip(3, day(u"2019/10/01"), {{supplies(300), bank(300)}, {supplies(0), Side{}}});
    lines()->moveFirst();
    lines()->setValue(u"摘要"_qs, u"文具"_qs);
    lines()->setValue(u"借方副科目のコード"_qs, 2);
    lines()->update();
    lines()->moveLast();
    // The first argument selects the column to copy: 1 is the main account, given by its 順番 613, 3
    // the amount and 11 the 摘要.
    EXPECT_EQ(cb.on上からコピー(1, {}), u"613"_qs);
    EXPECT_EQ(cb.on上からコピー(3, {}), u"300"_qs);
    EXPECT_EQ(cb.on上からコピー(11, {}), u"文具"_qs);
    // A sub-account code has meaning only under its main account. The 2 is copied when the account
    // passed is the 613 of the line above, and nothing is copied for 121.
    EXPECT_EQ(cb.on上からコピー(2, u"613"_qs), u"2"_qs);
    EXPECT_TRUE(cb.on上からコピー(2, u"121"_qs).isEmpty());
    EXPECT_TRUE(cb.on上からコピー(4, {}).isEmpty());
    // The first line has no line above it, so the copy is empty.
    lines()->moveFirst();
    EXPECT_TRUE(cb.on上からコピー(1, {}).isEmpty());
}

TEST_F(Lines, PickersAndPickedValues) {
    cb.on主科目検索実行(u"貸方"_qs, 0);
    EXPECT_EQ(host.search.検索対象, u"主科目の順番貸方"_qs);
    EXPECT_EQ(host.search.nameIME, 4);
    EXPECT_EQ(host.search.focusSet, 2);
    EXPECT_TRUE(host.検索表示中);
    ASSERT_TRUE(host.search.list && host.search.list->count() > 10);
    const auto first = (*host.search.list->begin()).objectAs<C検索データタイプ>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ListName, u"現金"_qs);
    cb.on副科目検索実行(u"貸方"_qs, 0, 4);
    EXPECT_EQ(host.search.検索対象, u"副科目のコード貸方"_qs);
    // An ID goes in and the 順番 comes out: account 87 reaches the row as 613 with its side in
    // front. The unknown ID 99999 is no error but hands over nothing; picked is cleared before it
    // so that the old value cannot hide a wrong pick.
    ASSERT_EQ(cb.sfSet主科目の順番(87, u"借方"_qs), QString());
    EXPECT_EQ(host.row.picked, u"借方613"_qs);
    host.row.picked.clear();
    ASSERT_EQ(cb.sfSet主科目の順番(99999, u"借方"_qs), QString());
    EXPECT_TRUE(host.row.picked.isEmpty());
}

TEST_F(Lines, DescriptionLists) {
    company.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (5, '文具代')"_qs);
    company.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (6, 'コピー用紙')"_qs);
    company.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (7, '返品')"_qs);
    company.execute(u"INSERT INTO T_摘要 (摘要番号, 摘要文) VALUES (8, '振込')"_qs);
    company.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (12, 0, 5, 1)"_qs);
    company.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (12, 3, 6, 3)"_qs);
    company.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (12, 0, 7, 2)"_qs);
    company.execute(u"INSERT INTO T_摘要登録 (主科目ID, 副科目ID, 摘要番号, Type) VALUES (20, 0, 8, 3)"_qs);
    company.reload();
    // The arguments are main and sub-account of the debit, then of the credit. Account 12 with
    // sub-account 0 finds number 5 alone: 6 is registered for sub-account 3, 7 has the credit's
    // Type 2, and 8 belongs to account 20. The list of all descriptions still holds the four.
    ASSERT_EQ(cb.sf摘要選択Col(u"12"_qs, u"0"_qs, u""_qs, u""_qs), QString());
    EXPECT_EQ(cb.col借方摘要()->count(), 1);
    EXPECT_EQ(cb.col貸方摘要()->count(), 0);
    EXPECT_EQ(cb.col全摘要()->count(), 4);
    EXPECT_EQ(vb::CStr(cb.col借方摘要()->item(u"5"_qs)(1)), u"    5 文具代"_qs);
    // Sub-account 3 keeps what is registered under 0 and adds its own, giving 5 and 6. Type 3
    // therefore counts on the debit side as well.
    ASSERT_EQ(cb.sf摘要選択Col(u"12"_qs, u"3"_qs, u""_qs, u""_qs), QString());
    EXPECT_EQ(cb.col借方摘要()->count(), 2);
    cb.on摘要選択実行(u"12"_qs, u"3"_qs, u""_qs, u""_qs);
    EXPECT_EQ(host.picker.shown, 1);
    EXPECT_EQ(host.picker.借方->count(), 2);
    EXPECT_TRUE(host.摘要選択表示中);
    // The typed text is read as a number, so 0006 finds description 6. An unknown number such as
    // 99 leaves the row's text alone.
    cb.on摘要直接選択実行(u"0006"_qs);
    EXPECT_EQ(host.row.摘要, u"コピー用紙"_qs);
    host.row.摘要.clear();
    cb.on摘要直接選択実行(u"99"_qs);
    EXPECT_TRUE(host.row.摘要.isEmpty());
}

TEST_F(Lines, EditMark) {
    newSlip(3, day(u"2019/10/01"), {{bank(10), bank(10)}});
    QString mode = u"新規"_qs;
    ASSERT_EQ(cb.sfDatasetSave(mode), QString());
    const vb::Variant id = company.scalar(u"SELECT ID FROM T_仕訳伝票"_qs);
    company.execute(u"UPDATE T_仕訳伝票 SET 編集中 = Null"_qs);
    EXPECT_TRUE(cb.sf編集前処理(id));  // a mark never taken is free
    EXPECT_EQ(company.scalar(u"SELECT 編集中 FROM T_仕訳伝票"_qs), 1);
    EXPECT_EQ(lines()->value(u"仕訳区切"_qs), 2);
    // Taking the mark succeeds once. Until sf編集後処理 gives it back a further attempt is refused, so
    // each successful sf編集前処理 needs its counterpart.
    EXPECT_FALSE(cb.sf編集前処理(id));  // held elsewhere
    EXPECT_TRUE(cb.sf編集後処理(id));
    EXPECT_TRUE(cb.sf編集前処理(id));
    // Without a slip of that ID there is nothing to mark or release, and both calls return false.
    EXPECT_FALSE(cb.sf編集前処理(999));
    EXPECT_FALSE(cb.sf編集後処理(999));
}

TEST_F(Lines, SlipCountAndTemplateNumbers) {
    ASSERT_EQ(cb.dfInspect_仕訳伝票数(), QString());
    EXPECT_EQ(g仕訳伝票数, 0);
    newSlip(3, day(u"2019/10/01"), {{bank(10), bank(10)}});
    QString mode = u"新規"_qs;
    ASSERT_EQ(cb.sfDatasetSave(mode), QString());
    ASSERT_EQ(cb.dfInspect_仕訳伝票数(), QString());
    EXPECT_EQ(g仕訳伝票数, 1);
    EXPECT_TRUE(cb.dfInspect番号(3, 1));
    company.execute(u"INSERT INTO T_自動仕訳伝票 (ID, 順番) VALUES (1, 3)"_qs);
    company.execute(u"INSERT INTO T_自動仕訳伝票 (ID, 順番) VALUES (2, 12)"_qs);
    ASSERT_EQ(cb.sfSet番号Rst(), QString());
    // Number 3 is held by template 1, the one passed as second argument, so it may keep it. Number
    // 12 belongs to template 2 and is refused, even written as 12.0, because the comparison is
    // numeric. Number 4 is free.
    EXPECT_TRUE(cb.dfInspect番号(3, 1));
    EXPECT_FALSE(cb.dfInspect番号(u"12.0"_qs, 1));
    EXPECT_TRUE(cb.dfInspect番号(4, 1));
}

TEST_F(Lines, RowBindingsAndFocusByState) {
    // Switching departments on adds six bindings, 37 to 43, and moves later ones: index 2 goes
    // from 借方事業区分 to 借方部門ID. An index is thus valid for one setting only.
    const auto without = CB仕訳伝票::df明細Bindings();
    EXPECT_EQ(without.size(), 37u);
    EXPECT_EQ(without[2].name, u"借方事業区分"_qs);
    company.execute(u"UPDATE T_会社情報 SET 部門設定 = 1"_qs);
    company.reload();
    const auto with = CB仕訳伝票::df明細Bindings();
    ASSERT_EQ(with.size(), 43u);
    EXPECT_EQ(with[2].name, u"借方部門ID"_qs);
    EXPECT_EQ(with[23].name, u"借方入力金額"_qs);
    EXPECT_EQ(with[23].format, 明細Binding::Format::金額);
    EXPECT_EQ(with[42].name, u"仕訳区切"_qs);
    cb.onRepeatedControlLoaded();
    EXPECT_FALSE(host.row.locked);
    host.state = 1;
    cb.onRepeaterFocus();
    cb.onRepeaterLostFocus();
    EXPECT_EQ(host.row.gotFocus + host.row.lostFocus, 0);
    host.state = 2;
    cb.onRepeaterFocus();
    cb.onRepeaterLostFocus();
    EXPECT_EQ(host.row.gotFocus, 1);
    EXPECT_EQ(host.row.lostFocus, 1);
}
