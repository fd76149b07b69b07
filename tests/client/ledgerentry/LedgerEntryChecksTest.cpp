// The checks of 登録: the refusals with their row, nothing saved on any refusal or failure, the
// date limits, the month locks, the account resolution and the tax treatments.
#include "LedgerEntryFixture.h"

namespace {

// A new row: date ("" none), counter department, account and sub-account, debit and credit,
// and the counter account's tax treatment, rate and tax.
struct NewRow {
    QString date = u"2024/06/10"_qs;
    vb::Variant department = 1, account = 500, sub = vb::Variant::null();
    double debit = 1000, credit = 0;
    vb::Variant treatment = 3, tax = 0;
};

class LedgerEntryChecks : public LedgerEntryScreen {
protected:
    // 普通預金 of 本社 (or the account without departments) with the new rows written in.
    frm帳面入力* openWith(const std::vector<NewRow>& added) {
        frm帳面入力* s = openLedger(u"普通預金"_qs, g会社.部門設定 == 1 ? 1 : 0);
        if (!s) return s;
        auto r = rows(*s);
        int n = r->recordCount();
        for (const NewRow& a : added) {
            r->addNew();
            r->setValue(u"順番"_qs, ++n);
            r->setValue(u"既存データ"_qs, 2);
            r->setValue(u"日付"_qs, a.date.isEmpty() ? vb::Variant::null() : vb::CDate(vb::Variant(a.date)));
            r->setValue(u"借方部門の順番"_qs, a.department);
            r->setValue(u"借方主科目の順番"_qs, a.account);
            r->setValue(u"借方副科目のコード"_qs, a.sub);
            r->setValue(u"借方入力金額"_qs, a.debit);
            r->setValue(u"貸方入力金額"_qs, a.credit);
            r->setValue(a.debit > 0 ? u"借方税金額"_qs : u"貸方税金額"_qs, a.tax);
            r->setValue(u"借方税処理"_qs, a.treatment);
            r->setValue(u"借方税区分ID"_qs, 7);
            r->setValue(u"借方税率"_qs, 10);
            r->setValue(u"借方端数計算"_qs, 1);
            r->update();
        }
        return s;
    }
    // 登録 by keys: focus on it, Enter.
    void registerRows(frm帳面入力& s) {
        s.ControlCmdButton1(0)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        enter();
    }
    int slips() { return count(u"SELECT Count(*) FROM T_仕訳伝票"_qs); }
};

const QString kFix = u"データを修正してください。1件も登録はされません。"_qs;

// Each refusal names its row twice and is followed by the second box; nothing is saved and every
// row stays for correction.
TEST_F(LedgerEntryChecks, RefusalsNameTheRowAndSaveNothing) {
    const NewRow ok;
    NewRow noAmount, counterDepartment, creditRow, unknownAccount, before, after, empty, badTax, zeroTax;
    noAmount.debit = 0;
    noAmount.credit = 0;
    noAmount.department = 1;
    counterDepartment.department = 9;
    creditRow = counterDepartment;
    creditRow.debit = 0;
    creditRow.credit = 1000;
    unknownAccount.account = 999;
    before.date = u"2024/03/31"_qs;
    after.date = u"2025/04/01"_qs;
    empty.date.clear();
    badTax.treatment = 5;
    zeroTax.treatment = 0;
    const struct {
        const char* name;
        NewRow third;
        QString refusal;
    } cases[] = {
        {"both amounts 0", noAmount, u"6行目の金額が不正です。 6行目"_qs},
        {"counter department on the credit side", counterDepartment,
         u"貸方 6行目の部門データが不正です。 6行目"_qs},
        {"counter department on the debit side", creditRow, u"借方 6行目の部門データが不正です。 6行目"_qs},
        {"unknown counter account", unknownAccount, u"貸方 6行目の主科目データが不正です。 6行目"_qs},
        {"before the period", before, u"6行目の日付が不正です。 6行目"_qs},
        {"after the period", after, u"6行目の日付が不正です。 6行目"_qs},
        {"no date", empty, u"6行目の日付が不正です。 6行目"_qs},
        {"tax treatment 5", badTax, u"貸方 6行目の税処理データが不正です。 6行目"_qs},
        {"tax treatment 0", zeroTax, u"貸方 6行目の税処理データが不正です。 6行目"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        const int before = slips();
        frm帳面入力* s = openWith({ok, ok, c.third});
        ASSERT_TRUE(s);
        registerRows(*s);
        EXPECT_EQ(prompts(), (std::vector<QString>{c.refusal, kFix}));
        EXPECT_EQ(slips(), before);
        EXPECT_TRUE(s->isLoaded());
        EXPECT_EQ(rows(*s)->recordCount(), 6);
        s->unload();
    }
}

// The first and last day of the period pass, and so do the tax treatments "" and 1 to 4; a
// counter sub-account code 0 saves sub-account ID 0.
TEST_F(LedgerEntryChecks, LimitsThatPass) {
    NewRow first, last, subZero;
    first.date = u"2024/04/01"_qs;
    last.date = u"2025/03/31"_qs;
    subZero.account = 131;
    subZero.sub = 0;
    std::vector<NewRow> added = {first, last, subZero};
    for (const vb::Variant& t : {vb::Variant::null(), vb::Variant(1), vb::Variant(2), vb::Variant(4)}) {
        NewRow r;
        r.treatment = t;
        added.push_back(r);
    }
    const int before = slips();
    const int lastSlip = count(u"SELECT Max(ID) FROM T_仕訳伝票"_qs);
    frm帳面入力* s = openWith(added);
    ASSERT_TRUE(s);
    registerRows(*s);
    EXPECT_TRUE(prompts().empty()) << prompts().front().toStdString();
    EXPECT_EQ(slips(), before + 7);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細 WHERE 貸方主科目ID = 8 AND 貸方副科目ID = 0"_qs),
              1);
    // Each header carries its own line's date and types, also after a slip of another date.
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票 INNER JOIN T_仕訳伝票明細 ON T_仕訳伝票明細.ID = "
                    u"T_仕訳伝票.ID WHERE T_仕訳伝票.ID > %1 AND T_仕訳伝票.日付 = T_仕訳伝票明細.日付 AND "
                    u"T_仕訳伝票.仕訳タイプ = T_仕訳伝票明細.仕訳タイプ AND T_仕訳伝票.伝票タイプ = "
                    u"T_仕訳伝票明細.伝票タイプ"_qs.arg(lastSlip)),
              7);
}

// A locked month refuses its rows with the slip screen's message.
TEST_F(LedgerEntryChecks, LockedMonthIsRefused) {
    locks[6] = 1;
    const int before = slips();
    frm帳面入力* s = openWith({NewRow{}});
    ASSERT_TRUE(s);
    registerRows(*s);
    EXPECT_EQ(prompts(), (std::vector<QString>{u"この月は、ロックされています 4行目"_qs, kFix}));
    EXPECT_EQ(slips(), before);
}

// 登録 checks the rows as they are when it runs, whatever the check before it found: a row changed
// after the check (its edit not yet saved, or a row added) and a month locked since are refused,
// and nothing is saved.
TEST_F(LedgerEntryChecks, RegistrationSeesChangesSinceTheCheck) {
    NewRow blank;  // a new row that does not count: no account, no amounts
    blank.department = vb::Variant::null();
    blank.account = vb::Variant::null();
    blank.debit = 0;
    const struct {
        const char* name;
        std::function<void(ado::Recordset&)> change;
        QString refusal;
    } cases[] = {
        {"the blank row given an unknown account, not saved",
         [](ado::Recordset& r) {
             r.moveLast();
             r.setValue(u"借方部門の順番"_qs, 1);
             r.setValue(u"借方主科目の順番"_qs, 999);
             r.setValue(u"借方入力金額"_qs, 1000);
         },
         u"貸方 5行目の主科目データが不正です。 5行目"_qs},
        {"a row added with no amount",
         [](ado::Recordset& r) {
             const int n = r.recordCount();
             r.addNew();
             r.setValue(u"順番"_qs, n + 1);
             r.setValue(u"既存データ"_qs, 2);
             r.setValue(u"日付"_qs, vb::CDate(vb::Variant(u"2024/06/10"_qs)));
             r.setValue(u"借方主科目の順番"_qs, 500);
             r.update();
         },
         u"6行目の金額が不正です。 6行目"_qs},
        {"the month locked", [this](ado::Recordset&) { locks[6] = 1; },
         u"この月は、ロックされています 4行目"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        locks = {};
        const int before = slips();
        frm帳面入力* s = openWith({NewRow{}, blank});
        ASSERT_TRUE(s);
        ASSERT_EQ(s->business()->sf仕訳データ検証(), QString());
        c.change(*rows(*s));
        EXPECT_EQ(s->business()->sf仕訳データ登録(), c.refusal);
        EXPECT_EQ(s->business()->sf仕訳データ検証(), c.refusal);
        EXPECT_EQ(slips(), before);
        s->unload();
    }
}

// An account in use only for another department is refused for this one.
TEST_F(LedgerEntryChecks, AccountOfAnotherDepartmentIsRefused) {
    goldco.execute(u"DELETE FROM T_主科目残高 WHERE 部門ID = 2 AND 主科目ID = 67"_qs);
    reload();
    NewRow east;
    east.department = 3;
    frm帳面入力* s = openWith({east});
    ASSERT_TRUE(s);
    registerRows(*s);
    EXPECT_EQ(prompts(), (std::vector<QString>{u"貸方 4行目の主科目データが不正です。 4行目"_qs, kFix}));
}

// The counter side keeps the row's amount and tax: 税込 1100 with tax 100 and 税別 1000 with tax
// 100 both give 1100 with tax and 1000 without. Each row's sums are its own, also where it differs
// from the row before in its tax treatment or its tax alone.
TEST_F(LedgerEntryChecks, TaxIncludedAndExcludedAmounts) {
    struct Case {
        double amount, tax;
        int treatment;
        double gross, net;
    };
    const std::vector<Case> cases = {{1100, 100, 3, 1100, 1000},
                                     {1000, 100, 2, 1100, 1000},
                                     {1000, 100, 3, 1000, 900},
                                     {1000, 80, 3, 1000, 920}};
    std::vector<NewRow> added;
    for (const Case& c : cases) {
        NewRow row;
        row.debit = c.amount;
        row.tax = c.tax;
        row.treatment = c.treatment;
        added.push_back(row);
    }
    frm帳面入力* s = openWith(added);
    ASSERT_TRUE(s);
    registerRows(*s);
    ASSERT_TRUE(prompts().empty()) << prompts().front().toStdString();
    for (size_t k = 0; k < cases.size(); ++k) {
        const QString where = u" FROM T_仕訳伝票明細 WHERE ID = (SELECT Max(ID) - %1 FROM T_仕訳伝票)"_qs.arg(
            int(cases.size() - 1 - k));
        EXPECT_EQ(vb::CDbl(goldco.scalar(u"SELECT 貸方税込金額"_qs + where)), cases[k].gross) << k;
        EXPECT_EQ(vb::CDbl(goldco.scalar(u"SELECT 貸方税抜金額"_qs + where)), cases[k].net) << k;
        EXPECT_EQ(vb::CDbl(goldco.scalar(u"SELECT 貸方税金額"_qs + where)), cases[k].tax) << k;
    }
}

// A slip that cannot be written leaves the books as they were: the slips before it are not kept,
// and the screen stays open with every row.
TEST_F(LedgerEntryChecks, AFailedSaveKeepsNothing) {
    goldco.db().executeNative(
        u"CREATE TRIGGER refuse BEFORE INSERT ON T_仕訳伝票明細 WHEN NEW.借方入力金額 = 777 BEGIN SELECT "
        u"RAISE(ABORT, 'refused'); END"_qs);
    NewRow refused;
    refused.debit = 777;
    const int before = slips();
    frm帳面入力* s = openWith({NewRow{}, refused, NewRow{}});
    ASSERT_TRUE(s);
    registerRows(*s);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_TRUE(prompts().front().contains(u"sf仕訳SaveRecords の呼び出しでエラー"_qs))
        << prompts().front().toStdString();
    EXPECT_EQ(slips(), before);
    EXPECT_TRUE(s->isLoaded());
    EXPECT_EQ(rows(*s)->recordCount(), 6);
}

// キャンセル and the close box save nothing.
TEST_F(LedgerEntryChecks, CancelAndCloseSaveNothing) {
    const int before = slips();
    frm帳面入力* s = openWith({NewRow{}});
    ASSERT_TRUE(s);
    s->ControlCmdButton1(2)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    enter();
    EXPECT_FALSE(gfrm帳面入力 && gfrm帳面入力->isLoaded());
    s = openWith({NewRow{}});
    ASSERT_TRUE(s);
    s->close();
    QApplication::processEvents();
    EXPECT_FALSE(gfrm帳面入力 && gfrm帳面入力->isLoaded());
    EXPECT_EQ(slips(), before);
}

// An account the master lists do not know closes the screen with the header's message.
TEST_F(LedgerEntryChecks, InconsistentLedgerClosesTheScreen) {
    const struct {
        int department, main;
        vb::Variant sub;
        QString message;
    } cases[] = {
        {9, 121, vb::Variant::null(), u"部門設定ミス in FormControlInit"_qs},
        {1, 9999, vb::Variant::null(), u"主科目設定ミス in FormControlInit"_qs},
        {3, 131, vb::Variant(9), u"副科目設定ミス in FormControlInit"_qs},
    };
    for (const auto& c : cases) {
        services.messages.clear();
        帳面入力の帳面 l;
        l.部門の順番 = c.department;
        l.主科目の順番 = c.main;
        l.副科目のコード = c.sub;
        l.開始日 = vb::Variant::date(QDate(2024, 4, 1));
        open帳面入力(l, op());
        QApplication::processEvents();
        EXPECT_EQ(prompts(), std::vector<QString>{c.message});
        EXPECT_FALSE(gfrm帳面入力 && gfrm帳面入力->isLoaded());
    }
}

}  // namespace
