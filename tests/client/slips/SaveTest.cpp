/*
 * Drives a slip through the save pass and checks what is stored: accounts looked up, tax computed
 * and split into net and gross, blank lines dropped, sides balanced, then header and lines written
 * together. Most tests build a slip with the shared fixture, save it and read the tables back by
 * SQL; others call single steps of the pass directly. A refused save returns its message and must
 * leave the tables as they were. Deleting, undoing and numbering are covered too. Two tests swap
 * the global account collections, which have to be put back afterwards because other tests read
 * them.
 */
#include <array>

#include "SlipFixture.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Format.h"

TEST_F(SlipTest, ATransferSlipIsCompletedTaxedCutAndWritten) {
    cb.set入力者ID(5);
    // The amount includes its tax: 1,100 × 10 / 110 = 100, which leaves 1,000 net. The bank side
    // is untaxed and balances on its full 1,100.
    newSlip(3, day(u"2019/10/01"), {{supplies(1100), bank(1100)}});
    ASSERT_EQ(save(), QString());
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), 1);
    EXPECT_EQ(company.scalar(u"SELECT 仕訳タイプ FROM T_仕訳伝票"_qs), 5);
    EXPECT_EQ(company.scalar(u"SELECT 入力者ID FROM T_仕訳伝票"_qs), 5);
    // %1 takes any SQL expression, not only a column name; the date check below passes a whole
    // Format call.
    const QString line = u"SELECT %1 FROM T_仕訳伝票明細"_qs;
    EXPECT_EQ(company.scalar(line.arg(u"借方税金額"_qs)), 100);
    EXPECT_EQ(company.scalar(line.arg(u"借方税抜金額"_qs)), 1000);
    EXPECT_EQ(company.scalar(line.arg(u"借方税込金額"_qs)), 1100);
    EXPECT_EQ(company.scalar(line.arg(u"貸方税金額"_qs)), 0);
    // The month is stored as one number, year × 100 + month.
    EXPECT_EQ(company.scalar(line.arg(u"月度"_qs)), 201910);
    EXPECT_EQ(company.scalar(line.arg(u"伝票タイプ"_qs)), 3);
    EXPECT_EQ(company.scalar(line.arg(u"仕訳タイプ"_qs)), 5);
    // Each side records the account of the opposite side: the debit holds the bank's 4, the credit
    // the supplies' 87.
    EXPECT_EQ(company.scalar(line.arg(u"借方の相手主科目ID"_qs)), 4);
    EXPECT_EQ(company.scalar(line.arg(u"貸方の相手主科目ID"_qs)), 87);
    EXPECT_EQ(company.scalar(line.arg(u"仕訳区切"_qs)), 1);
    EXPECT_EQ(vb::CStr(company.scalar(line.arg(u"Format(日付,'yyyy/mm/dd')"_qs))), u"2019/10/01"_qs);
    // The next blank slip starts from the saved one.
    EXPECT_EQ(cb.m白紙仕訳タイプValue(), 5);
}

TEST_F(SlipTest, TaxUsesTheHeaderDateNotTheClassDate) {
    // The class date and the header date lie on either side of the rate change. At the header's 8
    // %, 1,080 holds 80 of tax; at 10 % it would be cut to 98 and the check would fail.
    cb.set日付(day(u"2019/10/01"));
    newSlip(3, day(u"2019/09/30"), {{supplies(1080), bank(1080)}});
    ASSERT_EQ(save(), QString());
    EXPECT_EQ(company.scalar(u"SELECT 借方税率 FROM T_仕訳伝票明細"_qs), 8);
    EXPECT_EQ(company.scalar(u"SELECT 借方税金額 FROM T_仕訳伝票明細"_qs), 80);
}

// Every line of a slip takes its own slip's date, month, slip type and journal type, also when
// slips of other dates and types were saved before it.
TEST_F(SlipTest, EveryLineTakesItsOwnSlipsDateAndTypes) {
    struct Case {
        const char16_t* date;
        int16_t slipType;
        int month, journalType;
    };
    // The second and fourth cases share a date but differ in slip type, and the dates in between
    // go forward and back, so a value left over from an earlier save would show in some line.
    const Case cases[] = {{u"2019/06/30", 1, 201906, 2},
                          {u"2019/10/01", 2, 201910, 5},
                          {u"2020/01/01", 3, 202001, 6},
                          {u"2019/10/01", 3, 201910, 5}};
    for (const Case& c : cases) {
        const QString date = QString::fromUtf16(c.date);
        newSlip(c.slipType, day(c.date),
                {{bank(500), bank(500)}, {bank(700), bank(700)}, {bank(900), bank(900)}});
        ASSERT_EQ(save(), QString()) << date.toStdString();
        // The ID is read from the header after the save, so the count below looks at this slip
        // alone while the earlier ones stay in the table.
        const int id = vb::CLng(cb.ProxyHS->rstHeader()->value(u"ID"_qs));
        // All the conditions sit in one WHERE, so a line with a single wrong value drops out and
        // the count falls below 3.
        EXPECT_EQ(company.scalar(
                      u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE ID = %1 AND 月度 = %2 AND 伝票タイプ = %3 "
                      u"AND 仕訳タイプ = %4 AND Format(日付,'yyyy/mm/dd') = '%5'"_qs.arg(id)
                          .arg(c.month)
                          .arg(c.slipType)
                          .arg(c.journalType)
                          .arg(date)),
                  3)
            << date.toStdString();
    }
}

TEST_F(SlipTest, QuarterCodesOfAnAprilYear) {
    // The dates stand at the edges of quarters: June 30 still gives 2 and July 1 gives 3. The
    // codes are not consecutive, since October gives 5 and January 6.
    const std::pair<const char16_t*, int> cases[] = {
        {u"2019/06/30", 2}, {u"2019/07/01", 3}, {u"2019/10/01", 5}, {u"2020/01/01", 6}};
    for (const auto& [date, code] : cases) {
        newSlip(3, day(date), {{bank(500), bank(500)}});
        ASSERT_EQ(save(), QString()) << QString::fromUtf16(date).toStdString();
        EXPECT_EQ(cb.ProxyHS->rstHeader()->value(u"仕訳タイプ"_qs), code)
            << QString::fromUtf16(date).toStdString();
    }
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), 4);
}

TEST_F(SlipTest, RefusalsNameLineAndSideAndWriteNothing) {
    // The ID and the order are both set to a number that no account has, so the side cannot be
    // found by either.
    Side unknown = bank(100);
    unknown.主科目ID = 9999, unknown.主科目の順番 = 9999;
    // An amount with no account is not a blank side, even when it is negative, so it is refused
    // and not dropped.
    Side amountOnly;
    amountOnly.金額 = vb::Currency(-100);
    Side badRounding = supplies(1100, 3, 9);
    Side badMode = bank(100);
    badMode.税処理 = 5;
    struct Case {
        const char* what;
        std::vector<std::pair<Side, Side>> sides;
        QString message;
    };
    // Each case breaks one rule. The unknown account sits on the credit of the third line, so the
    // message has to get both the line number and the side right.
    const Case cases[] = {
        {"unknown account",
         {{bank(100), bank(100)}, {bank(100), bank(100)}, {bank(100), unknown}},
         u"3 行目の貸方主科目がが不正です"_qs},
        {"negative amount without account", {{amountOnly, bank(-100)}}, u"1 行目の借方金額が不正です"_qs},
        {"only line blank", {{Side{}, Side{}}}, u"1 行目の貸借の科目が空です"_qs},
        {"unbalanced", {{bank(100), bank(90)}}, u"貸借金額が不正です"_qs},
        {"unknown rounding on a taxed side",
         {{badRounding, bank(1100)}},
         u"1 行目の借方端数計算が不正です"_qs},
    };
    for (const Case& c : cases) {
        newSlip(3, day(u"2019/10/01"), c.sides);
        EXPECT_EQ(save(), c.message) << c.what;
        EXPECT_EQ(count(u"T_仕訳伝票"_qs), 0) << c.what;
        EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 0) << c.what;
    }
    newSlip(3, day(u"2019/10/01"), {{badMode, badMode}});
    // The message is searched for and not compared whole, because other text may stand around it.
    EXPECT_TRUE(save().contains(u"税処理値が不正です"_qs));
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), 0);
}

// A refusal names the line by its place in 順番 order, whatever order the lines were entered in.
TEST_F(SlipTest, RefusalsCountTheLinesIn順番Order) {
    Side unknown = bank(100);
    unknown.主科目ID = 9999, unknown.主科目の順番 = 9999;
    struct Case {
        const char* what;
        std::array<int, 3> orders;  // of the lines as entered; the first has the unknown account
        QString message;
    };
    const Case cases[] = {
        {"in order", {1, 2, 3}, u"1 行目の貸方主科目がが不正です"_qs},
        {"entered first, numbered last", {3, 1, 2}, u"3 行目の貸方主科目がが不正です"_qs},
        {"two lines of one number", {2, 2, 1}, u"2 行目の貸方主科目がが不正です"_qs},
        {"one line out of order before lines in order", {2, 1, 3}, u"2 行目の貸方主科目がが不正です"_qs},
    };
    for (const Case& c : cases) {
        newSlip(3, day(u"2019/10/01"),
                {{bank(100), unknown}, {bank(100), bank(100)}, {bank(100), bank(100)}});
        // A clone shares the rows but has its own position, so renumbering does not move the
        // class's recordset.
        const auto entered = lines()->clone();
        entered->moveFirst();
        for (const int order : c.orders) {
            entered->setValue(u"順番"_qs, order);
            entered->update();
            entered->moveNext();
        }
        EXPECT_EQ(save(), c.message) << c.what;
        EXPECT_EQ(count(u"T_仕訳伝票"_qs), 0) << c.what;
    }
}

TEST_F(SlipTest, SplitByTaxMode) {
    struct Case {
        int16_t mode;
        int amount, tax, net, gross;
    };
    // The same tax of 800 lands differently by mode. In mode 3 the amount is the gross and the net
    // is 10,800 − 800 = 10,000. In modes 2 and 1 the amount is the net and the gross is 10,000 +
    // 800. In mode 0 the tax is left out and both equal the amount.
    const Case cases[] = {{3, 10800, 800, 10000, 10800},
                          {2, 10000, 800, 10000, 10800},
                          {1, 10000, 800, 10000, 10800},
                          {0, 10000, 800, 10000, 10000}};
    for (const Case& c : cases) {
        // Neither output is ever expected to be 7, so a mode that forgot to set one would be
        // caught.
        vb::Currency net(7), gross(7);
        EXPECT_EQ(cb.sfInspect_Set消費税(c.mode, c.amount, net, gross, c.tax), QString());
        EXPECT_EQ(net, vb::Currency(c.net)) << c.mode;
        EXPECT_EQ(gross, vb::Currency(c.gross)) << c.mode;
    }
    // Two different starting values show that an unknown mode changes neither output and does not
    // swap them.
    vb::Currency net(7), gross(9);
    EXPECT_EQ(cb.sfInspect_Set消費税(5, 100, net, gross, 8), u"税処理値が不正です"_qs);
    EXPECT_EQ(net, vb::Currency(7));
    EXPECT_EQ(gross, vb::Currency(9));
}

TEST_F(SlipTest, TypedTaxIsKeptAndBlankLinesGo) {
    Side typed = supplies(1000, 1);
    // Computed at 10 %, the tax on 1,000 would be 100; 123 can only come from the typed value. The
    // credit of 1,123 balances the amount plus that tax.
    typed.税金額 = vb::Currency(123);
    newSlip(3, day(u"2019/10/01"), {{typed, bank(1123)}, {Side{}, Side{}}, {Side{}, Side{}}});
    ASSERT_EQ(save(), QString());
    EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 1);
    EXPECT_EQ(company.scalar(u"SELECT 順番 FROM T_仕訳伝票明細"_qs), 1);
    EXPECT_EQ(company.scalar(u"SELECT 借方税金額 FROM T_仕訳伝票明細"_qs), 123);
    EXPECT_EQ(company.scalar(u"SELECT 借方税込金額 FROM T_仕訳伝票明細"_qs), 1123);
}

TEST_F(SlipTest, TheSameTaxWithTheSettingsSpellingOfTheNames) {
    // The tax in 1,000 is 1,000 × 10 / 110 = 90.9, which is 91 rounded up and would be 90 if cut.
    Side s = supplies(1000, 3, 3);
    newSlip(3, day(u"2019/10/01"), {{s, bank(1000)}});
    // The names are replaced after the slip has been filled, so the save meets these spellings in
    // place of the ones the fixture wrote.
    lines()->setValue(u"借方税処理名"_qs, u"税抜入力"_qs);
    lines()->setValue(u"借方端数計算名"_qs, u"切り上げ"_qs);
    lines()->update();
    ASSERT_EQ(save(), QString());
    EXPECT_EQ(company.scalar(u"SELECT 借方税金額 FROM T_仕訳伝票明細"_qs), 91);
}

TEST_F(SlipTest, BlankSlipNumberAndSavedID) {
    vb::Variant number;
    cb.set伝票タイプ(3);
    ASSERT_EQ(cb.sfSet白紙(number), QString());
    // An empty table gives 1; afterwards the number is the highest ID plus one, so 41 gives 42.
    EXPECT_EQ(number, 1);
    company.execute(
        u"INSERT INTO T_仕訳伝票 (ID, 日付, 仕訳タイプ, 削除, 伝票タイプ) VALUES (41, #2019/05/01#, 2, 2, 3)"_qs);
    ASSERT_EQ(cb.sfSet白紙(number), QString());
    EXPECT_EQ(number, 42);
    newSlip(3, day(u"2019/10/01"), {{bank(10), bank(10)}});
    ASSERT_EQ(save(), QString());
    // Asking for a blank slip only proposes a number and reserves nothing: 42 was offered above
    // and is still the ID the next saved slip takes.
    EXPECT_EQ(company.scalar(u"SELECT Max(ID) FROM T_仕訳伝票"_qs), 42);
}

TEST_F(SlipTest, DeleteTakesHeaderAndLinesTogether) {
    newSlip(3, day(u"2019/10/01"), {{bank(10), bank(10)}, {bank(20), bank(20)}});
    ASSERT_EQ(save(), QString());
    const vb::Variant id = company.scalar(u"SELECT ID FROM T_仕訳伝票"_qs);
    EXPECT_EQ(cb.sfDatasetDelete(id), QString());
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), 0);
    EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 0);
    // Deleting an ID that does not exist is no error.
    EXPECT_EQ(cb.sfDatasetDelete(999), QString());
}

TEST_F(SlipTest, UndoBringsBackTheLoadedSlip) {
    newSlip(3, day(u"2019/10/01"), {{bank(10), bank(10)}});
    ASSERT_EQ(save(), QString());
    lines()->setValue(u"借方入力金額"_qs, 99);
    // The edit is committed to the recordset but not saved, so the undo has to bring 10 back from
    // the stored slip.
    lines()->update();
    ASSERT_EQ(cb.sfDatasetUndo(), QString());
    EXPECT_EQ(lines()->value(u"借方入力金額"_qs), 10);
    EXPECT_EQ(host.row.refreshed, 1);
}

TEST_F(SlipTest, TemplateNumberTakenTwice) {
    // A second object is needed because the fixture's cb works on ordinary slips; this one is
    // switched to templates before its path is set.
    CB仕訳伝票 templates;
    templates.set自動仕訳(-1);
    templates.setAutoNumberIsMyAutoNumber(-1);
    ASSERT_EQ(templates.sfSetDBPath(0, company.path()), QString());
    ASSERT_NE(templates.ProxyTarget, nullptr);
    HostDouble editor;
    templates.sfSetTargetForm(&editor);
    int32_t state = 1;
    // Moving to the last template of an empty table reports the empty recordset as a message. That
    // is expected here and does not keep the object from starting a blank template.
    ASSERT_EQ(templates.sfHSMainTable表示(u"最後"_qs, vb::Variant(), state), u"Recordset is Empty"_qs);
    for (int attempt = 0; attempt < 2; ++attempt) {
        vb::Variant number;
        templates.set伝票タイプ(3);
        ASSERT_EQ(templates.sfSet白紙(number), QString());
        // The template's header values come from the editor's controls. Both rounds offer 順番 1, so
        // the first is saved and the second is refused as a duplicate.
        editor.controls = {{u"順番"_qs, 1}, {u"変換後仕訳タイプ"_qs, 8}, {u"削除"_qs, 2}};
        writeSide(templates.ProxyHS->rstSub(0), u"借方"_qs, bank(10));
        writeSide(templates.ProxyHS->rstSub(0), u"貸方"_qs, bank(10));
        // Set afresh in each round, so that the second save is asked for as a new template too.
        QString mode = u"新規"_qs;
        EXPECT_EQ(templates.sfDatasetSave(mode), attempt == 0 ? QString() : u"仕訳番号が重複しています"_qs);
    }
    EXPECT_EQ(count(u"T_自動仕訳伝票"_qs), 1);
}

TEST_F(SlipTest, AFailedLineDeletionKeepsTheHeader) {
    newSlip(3, day(u"2019/10/01"), {{bank(10), bank(10)}});
    ASSERT_EQ(save(), QString());
    const vb::Variant id = company.scalar(u"SELECT ID FROM T_仕訳伝票"_qs);
    // The trigger refuses the deletion of lines only. The header could be deleted on its own, so
    // its survival shows that the two deletions stand or fall together.
    company.executeNative(
        u"CREATE TRIGGER refuse BEFORE DELETE ON T_仕訳伝票明細 BEGIN SELECT RAISE(ABORT, 'no'); END"_qs);
    const QString failure = cb.sfDatasetDelete(id);
    EXPECT_TRUE(failure.contains(u"Proxy.sfExecuteTrans の呼び出しでエラー"_qs)) << failure.toStdString();
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), 1);
    EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 1);
}

// A side's account is found by its order (with the department's order before it, when the line has
// one) and, for an account that keeps sub-accounts, by its order and the sub-account's code, each
// written with four digits as Format's "0000" writes it, whatever the kind of number it is held as.
TEST_F(SlipTest, ASidesAccountsAreFoundByTheirCodesWrittenWithFourDigits) {
    // Holds the global collections and the department setting, and puts them back in its
    // destructor. This also works when an ASSERT leaves the test early, so later tests do not see
    // the collections made here.
    struct Kept {
        vb::CollectionPtr main = gCol主科目, mainByDept = gCol主科目残高, sub = gCol副科目,
                          subByDept = gCol副科目残高;
        int16_t departments = g会社.部門設定;
        ~Kept() {
            gCol主科目 = main, gCol主科目残高 = mainByDept, gCol副科目 = sub, gCol副科目残高 = subByDept;
            g会社.部門設定 = departments;
        }
    } kept;
    g会社.部門設定 = 0;
    // The last of the five elements marks an account that keeps sub-accounts; with 1 there, the
    // sub-account's key is looked up as well.
    const vb::Variant keepsSubs = vb::Array::of({0, 0, 0, 0, 1});
    const auto format = [](const vb::Variant& v) { return vb::Format(v, u"0000"_qs); };
    // The list mixes number types, text and Null, and has values longer than four digits: 7 is
    // written 0007, 10000 keeps its five digits, and Null counts as 0.
    const std::vector<vb::Variant> codes = {
        int16_t(0),    int16_t(7),     int32_t(12),     uint8_t(255),       int16_t(999),
        int32_t(9999), int32_t(10000), int32_t(123456), int16_t(-3),        5.0,
        7.5,           u"12"_qs,       vb::Currency(3), vb::Variant::null()};
    for (const vb::Variant& order : codes)
        for (const vb::Variant& deptOrder : {vb::Variant(0), vb::Variant(int16_t(2))}) {
            const vb::Variant subCode = order;
            // A department order of 0 means none and adds nothing to the key. With order 7 in
            // department 2 the main key is 20007 and the sub-account key 200070007; without a
            // department the sub-account key is 00070007.
            const QString dept = vb::CStr(deptOrder) == u"0" ? QString() : vb::CStr(deptOrder);
            const QString mainKey = dept + format(dfNullToZero(order));
            const QString subKey = dept + format(dfNullToZero(order)) + format(dfNullToZero(subCode));
            auto accounts = std::make_shared<vb::Collection>();
            accounts->add(keepsSubs, mainKey);
            auto subAccounts = std::make_shared<vb::Collection>();
            subAccounts->add(vb::Array::of({1}), subKey);
            // All four are emptied first, so a lookup in the wrong pair cannot succeed on
            // collections left from the round before.
            gCol主科目残高 = gCol副科目残高 = nullptr;
            gCol主科目 = gCol副科目 = nullptr;
            if (dept.isEmpty()) {
                // Without a department the account's key is its order as plain text.
                auto plain = std::make_shared<vb::Collection>();
                plain->add(keepsSubs, vb::CStr(dfNullToZero(order)));
                gCol主科目 = plain, gCol副科目 = subAccounts;
            } else {
                gCol主科目残高 = accounts, gCol副科目残高 = subAccounts;
            }
            // The IDs stay the same through all rounds, so what is found depends on the orders and
            // codes alone.
            vb::Variant deptID = 0, mainID = 5, subID = 6, amount = 100;
            // Starts at a value that is neither answer, so the 0 below must have been written by
            // the call.
            int16_t code = -1;
            ASSERT_EQ(cb.sfInspect_保存Sub(deptID, mainID, subID, amount, deptOrder, order, subCode, code),
                      QString());
            EXPECT_EQ(code, 0) << vb::CStr(dfNullToZero(order)).toStdString() << " in department "
                               << dept.toStdString();
            // A key of other digits is not found.
            subAccounts->remove(1);
            subAccounts->add(vb::Array::of({1}), subKey + u"0"_qs);
            ASSERT_EQ(cb.sfInspect_保存Sub(deptID, mainID, subID, amount, deptOrder, order, subCode, code),
                      QString());
            // The main account is still listed, so 3 is the answer for a missing sub-account; the
            // call itself still returns no message.
            EXPECT_EQ(code, 3) << vb::CStr(dfNullToZero(order)).toStdString();
        }
}

// The save pass checks every line's accounts by that line's own order, sub-account code and
// department order: lines that share some of them and differ in another get their own answers.
TEST_F(SlipTest, EachLinesAccountsAreCheckedByItsOwnCodes) {
    struct Kept {
        vb::CollectionPtr main = gCol主科目, mainByDept = gCol主科目残高, sub = gCol副科目,
                          subByDept = gCol副科目残高;
        ~Kept() {
            gCol主科目 = main, gCol主科目残高 = mainByDept, gCol副科目 = sub, gCol副科目残高 = subByDept;
        }
    } kept;
    // 121 (普通預金) keeps no sub-accounts, 700 keeps them and lists only code 1; by department,
    // 121 is listed in department 1 only.
    auto mains = std::make_shared<vb::Collection>();
    mains->add(vb::Array::of({0, 0, 0, 0, 0}), u"121"_qs);
    mains->add(vb::Array::of({0, 0, 0, 0, 1}), u"700"_qs);
    auto subs = std::make_shared<vb::Collection>();
    // The key is the account's 0700 followed by the sub-account's 0001.
    subs->add(vb::Array::of({1}), u"07000001"_qs);
    auto mainsByDept = std::make_shared<vb::Collection>();
    // Department 1 followed by 0121. The plain collection has the key 121 without padding.
    mainsByDept->add(vb::Array::of({0, 0, 0, 0, 0}), u"10121"_qs);
    gCol主科目 = mains, gCol副科目 = subs, gCol主科目残高 = mainsByDept;
    // Left empty: the only account listed by department keeps no sub-accounts.
    gCol副科目残高 = std::make_shared<vb::Collection>();
    // A debit of 100 on 121 against the same credit; the debit's main order, sub-account code (0 for
    // none) and department order.
    struct Debit {
        int order, subCode, deptOrder;
    };
    struct Case {
        const char* what;
        std::vector<Debit> debits;
        QString message;
    };
    // Lines are paired so that an answer remembered under too short a key would be wrong for one
    // of them. For example, 700 with code 1 is listed and 700 with code 2 is not, and 121 is found
    // as 10121 but not as 20121. Pairs also come in reverse order, so neither a remembered success
    // nor a remembered refusal may carry over.
    const Case cases[] = {
        {"one account twice", {{700, 1, 0}, {700, 1, 0}}, QString()},
        {"a sub-account not listed after one listed",
         {{700, 1, 0}, {700, 2, 0}},
         u"2 行目の借方副科目が不正です"_qs},
        {"a sub-account listed after one not listed",
         {{700, 2, 0}, {700, 1, 0}},
         u"1 行目の借方副科目が不正です"_qs},
        {"an account without sub-accounts, then with",
         {{121, 0, 0}, {700, 0, 0}},
         u"2 行目の借方副科目が不正です"_qs},
        {"listed in one department, not in the other",
         {{121, 0, 1}, {121, 0, 2}},
         u"2 行目の借方主科目がが不正です"_qs},
        {"listed in department 1 and without a department",
         {{121, 0, 1}, {121, 0, 0}, {121, 0, 1}},
         QString()},
        {"not listed in a department, listed without one",
         {{121, 0, 0}, {121, 0, 3}},
         u"2 行目の借方主科目がが不正です"_qs},
    };
    for (const Case& c : cases) {
        newSlip(3, day(u"2019/10/01"), std::vector(c.debits.size(), std::pair(bank(100), bank(100))),
                [&](size_t line) {
                    // Runs for each line as the slip is built and replaces the debit codes that
                    // bank(100) gave it; the credit stays valid, so only the debit can be refused.
                    const Debit& d = c.debits[line];
                    lines()->setValue(u"借方主科目の順番"_qs, d.order);
                    lines()->setValue(u"借方副科目ID"_qs, d.subCode == 0 ? 0 : 50 + d.subCode);
                    lines()->setValue(u"借方副科目のコード"_qs, d.subCode);
                    lines()->setValue(u"借方部門の順番"_qs, d.deptOrder);
                });
        EXPECT_EQ(save(), c.message) << c.what;
        EXPECT_EQ(count(u"T_仕訳伝票"_qs), c.message.isEmpty() ? 1 : 0) << c.what;
        // The tables are emptied so that the next count sees its own case only.
        company.execute(u"DELETE FROM T_仕訳伝票"_qs);
        company.execute(u"DELETE FROM T_仕訳伝票明細"_qs);
    }
}

// One side's tax at the class's date: (flag, rate, tax), the flag 1 when the rate and the tax are to
// be stored: a rate that is not Null and either stands for no rate or gives a rate in force above 0,
// never under 税別入力; a side to be taxed with an unknown code is refused.
TEST_F(SlipTest, OneSidesTaxAtTheClassDate) {
    // This step takes no date of its own, so the class date decides the rate, unlike the save
    // pass, which goes by the header's date.
    cb.set日付(day(u"2019/10/01"));
    struct Case {
        vb::Variant rate;
        const char16_t* category;
        int16_t mode, rounding;
        const char16_t* expected;  // flag|rate|tax, or the refusal's error line up to its number
    };
    const Case cases[] = {
        {10, u"課税売上対応仕入", 3, 1, u"1|10|100"},
        {8.0f, u"課税売上対応仕入", 3, 1, u"1|10|100"},  // the rate in force at the date
        {8.0f, u"課税売上対応仕入(旧税)", 3, 1, u"1|8|81"},
        {0, u"課税売上対応仕入", 3, 1, u"1|0|0"},
        {vb::Variant(), u"課税売上対応仕入", 3, 1, u"1|0|0"},
        {u"0"_qs, u"課税売上対応仕入", 3, 1, u"1|0|0"},
        {vb::Variant::null(), u"課税売上対応仕入", 3, 1, u"0|0|0"},
        {10, u"課税売上対応仕入", 1, 1, u"0|10|0"},  // 税別入力: never stored
        {-5, u"過去の税", 3, 1, u"0|-5|0"},          // a given rate below 0
        {10, u"課税売上対応仕入", 3, 9, u"sf消費税再計算\t-1"},
    };
    for (const Case& c : cases) {
        const vb::Variant r =
            cb.sf消費税再計算(1100, c.rate, QString::fromUtf16(c.category), c.mode, c.rounding);
        // An array means success and is joined as flag|rate|tax. A refusal comes back as text, of
        // which the first 11 characters are the name, a tab and -1, exactly the expected string.
        const QString got = r.isArray() ? vb::CStr(r(0)) + u"|"_qs + vb::CStr(r(1)) + u"|"_qs + vb::CStr(r(2))
                                        : vb::CStr(r).left(11);
        // The type name is printed because 0, an empty value and the text "0" all expect the same
        // result and could not be told apart otherwise.
        EXPECT_EQ(got, QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.category).toStdString() << " " << vb::TypeName(c.rate).toStdString();
    }
}

// The balance of the lines weighs the tax the pass has just computed for a side whose tax comes on
// top of its amount.
TEST_F(SlipTest, TheBalanceWeighsTheTaxThePassComputes) {
    struct Case {
        const char* what;
        vb::Currency credit;
        QString message;
    };
    const Case cases[] = {{"against the amount with its tax", 1100, QString()},
                          {"against the amount alone", 1000, u"貸借金額が不正です"_qs}};
    for (const Case& c : cases) {
        // In mode 2 the tax comes on top: 1,000 + 100 = 1,100, so a credit of 1,100 balances and
        // one of 1,000 does not.
        newSlip(3, day(u"2019/10/01"), {{supplies(1000, 2), bank(c.credit)}});
        EXPECT_EQ(save(), c.message) << c.what;
        // Read from the class's own lines, since the refused case has no stored row. The tax is
        // filled in even then, because the pass computes it before it weighs the balance.
        EXPECT_EQ(lines()->value(u"借方税金額"_qs), vb::Currency(100)) << c.what;
        EXPECT_EQ(lines()->value(u"借方税込金額"_qs), vb::Currency(1100)) << c.what;
    }
    // The second case was refused, so the one slip is that of the first.
    EXPECT_EQ(count(u"T_仕訳伝票"_qs), 1);
    EXPECT_EQ(company.scalar(u"SELECT 借方税込金額 FROM T_仕訳伝票明細"_qs), 1100);
}

// A slip saved again with one line edited: that line takes the tax, net and gross of its new amount,
// the other line keeps what it had.
TEST_F(SlipTest, ASlipSavedAgainTakesTheTaxOfItsEditedLine) {
    newSlip(3, day(u"2019/10/01"), {{supplies(1100), bank(1100)}, {supplies(550), bank(550)}});
    ASSERT_EQ(save(), QString());
    const auto edited = lines()->clone();
    // The walk uses a clone, which leaves the position of the class's own lines alone. The
    // continue still reaches moveNext, so the skipped line does not stall the loop.
    for (edited->moveFirst(); !edited->eof(); edited->moveNext()) {
        if (edited->value(u"順番"_qs) != 2) continue;
        edited->setValue(u"借方入力金額"_qs, 2200);
        // Both sides are changed, or the slip would be refused as unbalanced.
        edited->setValue(u"貸方入力金額"_qs, 2200);
        edited->update();
    }
    ASSERT_EQ(save(u"編集"_qs), QString());
    const QString line = u"SELECT %1 FROM T_仕訳伝票明細 WHERE 順番 = %2"_qs;
    const std::pair<const char16_t*, std::array<int, 2>> stored[] = {{u"借方税金額", {100, 200}},
                                                                     {u"借方税抜金額", {1000, 2000}},
                                                                     {u"借方税込金額", {1100, 2200}},
                                                                     {u"貸方税抜金額", {1100, 2200}},
                                                                     {u"貸方税込金額", {1100, 2200}}};
    for (const auto& [field, values] : stored)
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(company.scalar(line.arg(QString::fromUtf16(field)).arg(n)), values[size_t(n - 1)])
                << QString::fromUtf16(field).toStdString() << " " << n;
    // Saving as an edit replaces the stored lines and does not add to them.
    EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 2);
}
