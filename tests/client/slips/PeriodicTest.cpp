/*
 * Checks how template 12 is posted as an ordinary slip for one month, under a key such as "12-4".
 * The fixture opens the slip class as a template editor, writes the template straight into the
 * company's database and loads it. Posting then takes two steps: the target slip is looked up by
 * key, and what was found decides whether the save runs as a new slip or as an edit. Results are
 * read back by SQL, not from the class, so a test that changes the template's lines in the
 * database loads the template again before it posts.
 */
#include <functional>

#include "SlipFixture.h"
#include "common/M安全なプロシージャ_Notice.h"

namespace {

// A template editor's class holding template 12 (順番 1) with the lines given.
class Periodic : public ::testing::Test {
protected:
    void SetUp() override {
        // -1 is True as VB writes it. Both switches are set before the database path is given, and
        // the form follows once the path has been accepted.
        cb.set自動仕訳(-1);
        cb.setAutoNumberIsMyAutoNumber(-1);
        ASSERT_EQ(cb.sfSetDBPath(0, company.path()), QString());
        cb.sfSetTargetForm(&editor);
        // The sink captures this fixture and writes into its messages, so it must not outlive the
        // test.
        setToolkitMessageSink([this](const QString& text) { messages.append(text); });
    }
    // An empty function takes the capturing lambda out of the toolkit before the fixture's members
    // are destroyed.
    void TearDown() override { setToolkitMessageSink({}); }
    // Writes the header and one row for each pair of sides, numbered from 1, then loads the result
    // into cb. It inserts ID 12 outright, so a test calls it once and later changes the rows by
    // SQL.
    void templateWith(std::initializer_list<std::pair<Side, Side>> sides) {
        company.execute(
            u"INSERT INTO T_自動仕訳伝票 (ID, 順番, 伝票タイプ, 仕訳タイプ) VALUES (12, 1, 3, 7)"_qs);
        int order = 1;
        for (const auto& [debit, credit] : sides) {
            company.execute(
                QStringLiteral(
                    "INSERT INTO T_自動仕訳伝票明細 (ID, 順番, 削除, 借方主科目ID, 借方入力金額, "
                    "借方税区分ID, 借方税率, 借方税処理, 借方端数計算, 借方税金額, 貸方主科目ID, "
                    "貸方入力金額, 貸方税区分ID, 貸方税率, 貸方税処理, 貸方端数計算, 貸方税金額) "
                    "VALUES (12, %1, 2, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15)")
                    .arg(order++)
                    .arg(debit.主科目ID)
                    .arg(debit.金額.toString())
                    .arg(debit.税区分ID)
                    .arg(debit.税率)
                    .arg(debit.税処理)
                    .arg(debit.端数計算)
                    .arg(debit.税金額.toString())
                    .arg(credit.主科目ID)
                    .arg(credit.金額.toString())
                    .arg(credit.税区分ID)
                    .arg(credit.税率)
                    .arg(credit.税処理)
                    .arg(credit.端数計算)
                    .arg(credit.税金額.toString()));
        }
        // The rows were written behind the class's back; cb has nothing to post until it has moved
        // to the template with 順番 1.
        int32_t state = 1;
        ASSERT_EQ(cb.sfHSMainTable表示(u"GoToZero"_qs, 1, state), QString());
    }
    // Looks up the slip for the key and saves with the mode that fits: 編集 when one was found, 新規
    // when found came back as 0. A refusal by the lookup is returned as it is and nothing is
    // saved, so callers compare one string whichever step refused.
    QString post(const QString& key, const vb::Variant& date) {
        int16_t found = -1;
        const QString r = cb.sf定時仕訳GetTarget(key, found);
        if (!r.isEmpty()) return r;
        return cb.sf定時仕訳Save(key, found > 0 ? u"編集"_qs : u"新規"_qs, date);
    }
    vb::Variant scalar(const QString& sql) { return company.scalar(sql); }

    // Members are destroyed in reverse order, so cb goes before the editor whose address it was
    // given and before the company whose database it opened.
    SlipCompany company;
    HostDouble editor;
    CB仕訳伝票 cb;
    QStringList messages;
};

}  // namespace

TEST_F(Periodic, PostedAndPostedAgain) {
    // Mode 1 takes the tax as typed: 1,000 + 77 balances the bank's 1,077. The 77 is deliberately
    // not 8 % of 1,000, so a recomputed tax would show.
    Side typed = supplies(1000, 1);
    typed.税率 = 8, typed.税金額 = vb::Currency(77);
    Side included = supplies(1080, 3);
    included.税率 = 8, included.税金額 = vb::Currency(80);
    // The blank pair comes first, so the two lines that are posted have to move from 2 and 3 to 1
    // and 2.
    templateWith({{Side{}, Side{}}, {typed, bank(1077)}, {included, bank(1080)}});
    ASSERT_EQ(post(u"12-4"_qs, day(u"2019/10/15")), QString());
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
    EXPECT_EQ(scalar(u"SELECT 定時仕訳IDTuki FROM T_仕訳伝票"_qs), u"12-4"_qs);
    EXPECT_EQ(scalar(u"SELECT 定時仕訳印 FROM T_仕訳伝票"_qs), 1);
    // The slip gets the code for October, 5, and not the 7 stored in the template.
    EXPECT_EQ(scalar(u"SELECT 仕訳タイプ FROM T_仕訳伝票"_qs), 5);
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 2);
    // Lines renumbered without the skipped one; the new rate taxes the computed side, the typed tax stays.
    EXPECT_EQ(scalar(u"SELECT 借方税率 FROM T_仕訳伝票明細 WHERE 順番 = 1"_qs), 10);
    EXPECT_EQ(scalar(u"SELECT 借方税金額 FROM T_仕訳伝票明細 WHERE 順番 = 1"_qs), 77);
    // 1,080 with tax included at 10 % holds 1,080 × 10 / 110 = 98.18, cut to 98; the template's
    // own figure at 8 % was 80.
    EXPECT_EQ(scalar(u"SELECT 借方税金額 FROM T_仕訳伝票明細 WHERE 順番 = 2"_qs), 98);
    EXPECT_EQ(scalar(u"SELECT 定時仕訳ID FROM T_仕訳伝票明細 WHERE 順番 = 2"_qs), 12);
    EXPECT_EQ(scalar(u"SELECT 定時仕訳月 FROM T_仕訳伝票明細 WHERE 順番 = 2"_qs), 10);

    // The mark is changed by hand and a template line removed, to tell what a second posting keeps
    // from what it replaces: the mark stays 3, while the lines drop from two to one.
    company.execute(u"UPDATE T_仕訳伝票 SET 定時仕訳印 = 3"_qs);
    company.execute(u"DELETE FROM T_自動仕訳伝票明細 WHERE 順番 = 3"_qs);
    int32_t state = 1;
    // Without loading again, cb would still hold the line just deleted from the table.
    ASSERT_EQ(cb.sfHSMainTable表示(u"GoToZero"_qs, 1, state), QString());
    ASSERT_EQ(post(u"12-4"_qs, day(u"2019/10/20")), QString());
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
    EXPECT_EQ(scalar(u"SELECT 定時仕訳印 FROM T_仕訳伝票"_qs), 3);
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 1);
}

TEST_F(Periodic, LinesWrittenBetweenTheTargetAndThePostingAreCleared) {
    // No slip under the key: the target's lines are cleared when it is looked up, and again for the
    // posting, so that nothing written into them (or a filter set) meanwhile is posted.
    const struct {
        const char* label;
        std::function<void(ado::Recordset&)> meanwhile;
    } cases[] = {
        {"nothing", [](ado::Recordset&) {}},
        // A column of the slip's lines no template field goes into.
        {"a value written",
         [](ado::Recordset& lines) { lines.setValue(u"関連取引データコード"_qs, u"残り"_qs); }},
        {"a line added",
         [](ado::Recordset& lines) {
             lines.addNew();
             lines.setValue(u"借方入力金額"_qs, 5);
             lines.update();
         }},
        {"a filter set", [](ado::Recordset& lines) { lines.setFilter(u"順番 = 2"_qs); }},
    };
    templateWith({{bank(100), bank(100)}});
    // Each case posts to a month of its own, 4 to 7, so the lookup finds no slip and the save runs
    // as new.
    int month = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString key = u"12-"_qs + QString::number(month);
        int16_t found = -1;
        ASSERT_EQ(cb.sf定時仕訳GetTarget(key, found), QString());
        ASSERT_EQ(found, 0);
        // Tampers with the very recordset the save is about to fill, between the two steps that
        // post() normally runs back to back.
        c.meanwhile(*cb.ProxyTarget->rstSub(0));
        ASSERT_EQ(cb.sf定時仕訳Save(key, u"新規"_qs, vb::CDate(QStringLiteral("2019/%1/10").arg(month))),
                  QString());
        const QString slip = u" WHERE 定時仕訳ID = 12 AND 定時仕訳月 = "_qs + QString::number(month);
        // One line proves that the added line with 5 is gone, and also that the filter 順番 = 2 did
        // not hide the posted line, whose number is 1.
        EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs + slip), 1);
        EXPECT_EQ(scalar(u"SELECT Nz(関連取引データコード, '') FROM T_仕訳伝票明細"_qs + slip), u""_qs);
        EXPECT_EQ(scalar(u"SELECT 借方入力金額 FROM T_仕訳伝票明細"_qs + slip), 100);
        ++month;
    }
}

TEST_F(Periodic, NegativeSidesAreCopiedAndEmptyTemplatesRefused) {
    templateWith({{bank(-500), bank(-500)}});
    ASSERT_EQ(post(u"12-5"_qs, day(u"2019/05/10")), QString());
    EXPECT_EQ(scalar(u"SELECT 借方入力金額 FROM T_仕訳伝票明細"_qs), -500);
    EXPECT_EQ(scalar(u"SELECT 仕訳タイプ FROM T_仕訳伝票"_qs), 2);
    // With both amounts 0 the template's only line no longer counts as an entry, so nothing is
    // left to post.
    company.execute(u"UPDATE T_自動仕訳伝票明細 SET 借方入力金額 = 0, 貸方入力金額 = 0"_qs);
    int32_t state = 1;
    ASSERT_EQ(cb.sfHSMainTable表示(u"GoToZero"_qs, 1, state), QString());
    EXPECT_EQ(post(u"12-6"_qs, day(u"2019/06/10")), u"有効な仕訳がありません"_qs) << "a refusal";
    EXPECT_TRUE(messages.isEmpty()) << "the caller shows it, once";
    // The one slip is the one posted for May; the refused June posting added none.
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
}

TEST_F(Periodic, ASlipMarkedElsewhereIsNotOverwritten) {
    templateWith({{bank(100), bank(100)}});
    ASSERT_EQ(post(u"12-4"_qs, day(u"2019/04/10")), QString());
    company.execute(u"UPDATE T_仕訳伝票 SET 編集中 = 1"_qs);
    EXPECT_EQ(post(u"12-4"_qs, day(u"2019/04/11")), u"他で編集中です"_qs);
    // The date tells the two postings apart: the 10th is still stored, so the refused posting of
    // the 11th left the header alone.
    EXPECT_EQ(vb::CStr(scalar(u"SELECT Format(日付,'yyyy/mm/dd') FROM T_仕訳伝票"_qs)), u"2019/04/10"_qs);
}

TEST_F(Periodic, ALockedMonthIsRefused) {
    templateWith({{bank(100), bank(100)}});
    // The columns of the lock table are named by month number, hence the brackets. Only April is
    // locked, and May must still go through.
    company.execute(u"UPDATE T_月ロック SET [4] = 1"_qs);
    EXPECT_EQ(post(u"12-4"_qs, day(u"2019/04/10")), u"この月は、ロックされています"_qs);
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
    EXPECT_EQ(post(u"12-5"_qs, day(u"2019/05/10")), QString());
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
}

TEST_F(Periodic, ASlipMarkedDeletedIsLiveAgainWhenPostedOver) {
    templateWith({{bank(100), bank(100)}});
    ASSERT_EQ(post(u"12-4"_qs, day(u"2019/04/10")), QString());
    company.execute(u"UPDATE T_仕訳伝票 SET 削除 = 1"_qs);
    ASSERT_EQ(post(u"12-4"_qs, day(u"2019/04/11")), QString());
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 1);
    // 2 is the value for a live slip, as in the template rows above; the slip is revived in place,
    // so the count stays 1.
    EXPECT_EQ(scalar(u"SELECT 削除 FROM T_仕訳伝票"_qs), 2);
}

TEST_F(Periodic, TheSlipAndTheTemplatesFlagAreWrittenTogether) {
    const struct {
        const char* label;
        const char16_t* refusingTrigger;  // nullptr: nothing refused
        bool postedBefore;
    } cases[] = {
        {"both written", nullptr, false},
        {"the flag refused", u"BEFORE UPDATE ON T_自動仕訳伝票", false},
        {"the slip's lines refused", u"BEFORE INSERT ON T_仕訳伝票明細", false},
        {"the header refused", u"BEFORE INSERT ON T_仕訳伝票", false},
        {"the flag refused over a posted slip", u"BEFORE UPDATE ON T_自動仕訳伝票", true},
        {"the header refused over a posted slip", u"BEFORE UPDATE ON T_仕訳伝票", true},
    };
    templateWith({{bank(100), bank(100)}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        company.execute(u"DELETE FROM T_仕訳伝票"_qs);
        company.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
        if (c.postedBefore) {
            // This posting ticks the template's flag as well, which is why the flag is set back
            // only after it.
            ASSERT_EQ(post(u"12-4"_qs, day(u"2019/04/10")), QString());
        }
        // The reset has to come before the trigger is created, because a trigger on updates of the
        // template would refuse this statement too.
        company.execute(u"UPDATE T_自動仕訳伝票 SET 今月の処理 = 2"_qs);
        if (c.refusingTrigger)
            company.executeNative(u"CREATE TRIGGER refuse "_qs + QString::fromUtf16(c.refusingTrigger) +
                                  u" BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs);
        const QString r = post(u"12-4"_qs, day(u"2019/04/20"));
        // Max over no rows gives Null, which stands for "no slip" and becomes an empty string
        // below.
        const vb::Variant latest = scalar(u"SELECT Format(Max(日付),'yyyy/mm/dd') FROM T_仕訳伝票"_qs);
        const QString posted = latest.isNull() ? QString() : vb::CStr(latest);
        if (!c.refusingTrigger) {
            EXPECT_EQ(r, QString());
            EXPECT_EQ(posted, u"2019/04/20"_qs);
            EXPECT_EQ(scalar(u"SELECT 今月の処理 FROM T_自動仕訳伝票"_qs), 1);
            continue;
        }
        // The trigger is dropped before the checks so that the posting at the end of the round,
        // and the next case, run without it.
        company.executeNative(u"DROP TRIGGER refuse"_qs);
        EXPECT_TRUE(r.contains(u"refused"_qs)) << r.toStdString();
        EXPECT_EQ(posted, c.postedBefore ? u"2019/04/10"_qs : QString()) << "the slip as it was";
        // A slip posted earlier must get its old line back even if the save had already removed
        // it.
        EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), c.postedBefore ? 1 : 0);
        EXPECT_EQ(scalar(u"SELECT 今月の処理 FROM T_自動仕訳伝票"_qs), 2) << "the flag unticked";
        // The unit is over: the next posting writes both.
        EXPECT_EQ(post(u"12-4"_qs, day(u"2019/04/21")), QString());
        EXPECT_EQ(scalar(u"SELECT 今月の処理 FROM T_自動仕訳伝票"_qs), 1);
    }
}

TEST_F(Periodic, ATemplateUnbalancedAtThePostingDatesRateIsRefused) {
    // 1,000 plus 8 % tax computed on top against 1,080: balanced until the rate moves to 10 %.
    Side exclusive = supplies(1000, 2);
    exclusive.税率 = 8, exclusive.税金額 = vb::Currency(80);
    templateWith({{exclusive, bank(1080)}});
    company.execute(u"UPDATE T_自動仕訳伝票 SET 今月の処理 = 2"_qs);
    // At 10 % the debit becomes 1,000 + 100 = 1,100 against 1,080. The refusal must leave the flag
    // at 2 along with both slip tables empty.
    EXPECT_EQ(post(u"12-10"_qs, day(u"2019/10/10")), u"貸借金額が不正です"_qs);
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
    EXPECT_EQ(scalar(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 0);
    EXPECT_EQ(scalar(u"SELECT 今月の処理 FROM T_自動仕訳伝票"_qs), 2);
    EXPECT_EQ(post(u"12-9"_qs, day(u"2019/09/10")), QString()) << "the old rate still balances";
    // The template was not loaded again after the refusal, so 80 also shows that the 10 % tax of
    // the failed attempt did not stick.
    EXPECT_EQ(scalar(u"SELECT 借方税金額 FROM T_仕訳伝票明細"_qs), 80);
}
