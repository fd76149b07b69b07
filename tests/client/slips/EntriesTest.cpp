/*
 * Checks how sfInspect_諸口 cuts a slip's lines into entries and gives each line its group number,
 * end mark, counts and partner accounts. An entry closes at the line where debits and credits
 * balance, or at the slip's last line; the closing line has 仕訳区切 1, those before it 2. The first
 * tests build lines with newSlip, code them with run() and read them with at(), while rows()
 * serves to compare the two overloads. The later tests go through save() and read the codes back
 * from the table.
 */
#include "SlipFixture.h"

namespace {

class Entries : public SlipTest {
protected:
    // The fields 諸口 writes, of the line with that 順番.
    vb::Variant at(int order, const QString& field) {
        // The clone has its own position, so a test can look up a field without moving the current
        // record of lines(). When no line has that number the result is missing, which differs
        // from the Null of an empty field.
        auto clone = lines()->clone();
        for (clone->moveFirst(); !clone->eof(); clone->moveNext())
            if (clone->value(u"順番"_qs) == order) return clone->value(field);
        return vb::Variant::missing();
    }
    void run() { ASSERT_EQ(cb.sfInspect_諸口(lines()), QString()); }
    // Every line's values by field position, in 順番 order.
    std::vector<std::vector<vb::Variant>> rows() {
        auto clone = lines()->clone();
        // The sort is set on the clone, so the order that lines() itself has stays as the test
        // left it.
        clone->setSort(u"順番"_qs);
        std::vector<std::vector<vb::Variant>> all;
        for (clone->moveFirst(); !clone->eof(); clone->moveNext()) {
            std::vector<vb::Variant>& row = all.emplace_back();
            // Value f of a row belongs to field f of the recordset. The overload for rows of
            // values depends on this, as it gets lines()->fields() to find its columns.
            for (int f = 0; f < clone->fields().count(); ++f) row.push_back(clone->value(f));
        }
        return all;
    }
};

}  // namespace

TEST_F(Entries, OneToOne) {
    Side sub = bank(1000);
    newSlip(3, day(u"2019/10/01"), {{supplies(1000), sub}});
    lines()->setValue(u"借方の相手副科目ID"_qs, 77);  // stale from an earlier save
    lines()->update();
    run();
    EXPECT_EQ(at(1, u"グループ順番"_qs), 1);
    for (const char16_t* f : {u"借方N税抜", u"借方N税込", u"貸方N税込"})
        EXPECT_EQ(at(1, QString::fromUtf16(f)), 1);
    // Each side names the account of the other: the debit gets 4, the bank on the credit side, and
    // the credit gets 87, the supplies.
    EXPECT_EQ(at(1, u"借方の相手主科目ID"_qs), 4);
    // The coding overwrites what it finds instead of filling empty fields only, so the 77 set
    // above gives way to 0.
    EXPECT_EQ(at(1, u"借方の相手副科目ID"_qs), 0);
    EXPECT_EQ(at(1, u"貸方の相手主科目ID"_qs), 87);
    EXPECT_EQ(at(1, u"仕訳区切"_qs), 1);
}

TEST_F(Entries, CompoundEntryAgainstOneLine) {
    Side a = supplies(600), c = sales(400), b = bank(1000);
    newSlip(3, day(u"2019/10/01"), {{a, Side{}}, {c, Side{}}, {Side{}, b}});
    run();
    for (int n : {1, 2, 3}) EXPECT_EQ(at(n, u"グループ順番"_qs), 1) << n;
    EXPECT_EQ(at(1, u"借方N税込"_qs), 2);
    EXPECT_EQ(at(2, u"借方の相手主科目ID"_qs), 4);
    EXPECT_EQ(at(3, u"貸方N税込"_qs), 3);
    // Two debit lines stand against this credit, so it has no single partner and gets -1 for
    // account and department alike. Each debit line faces one credit and can name account 4.
    EXPECT_EQ(at(3, u"貸方の相手主科目ID"_qs), -1);
    EXPECT_EQ(at(3, u"貸方の相手部門ID"_qs), -1);
    // The side without an amount has a Null count and partner 0. A partner of 0 thus means none,
    // and -1 means several.
    EXPECT_TRUE(at(1, u"貸方N税込"_qs).isNull());
    EXPECT_EQ(at(1, u"貸方の相手主科目ID"_qs), 0);
    EXPECT_EQ(at(1, u"仕訳区切"_qs), 2);
    EXPECT_EQ(at(3, u"仕訳区切"_qs), 1);
}

TEST_F(Entries, TaxEnteredApartCountsTwoPostings) {
    Side typed = supplies(1000, 1);
    typed.税金額 = vb::Currency(100);
    newSlip(3, day(u"2019/10/01"), {{typed, bank(1100)}});
    run();
    // The typed tax takes part in the balance: 1000 + 100 meets the bank's 1100, so the entry
    // closes on its only line.
    EXPECT_EQ(at(1, u"仕訳区切"_qs), 1);
    // 税抜 counts the amount and its tax as two postings, 税込 counts them as one.
    EXPECT_EQ(at(1, u"借方N税抜"_qs), 2);
    EXPECT_EQ(at(1, u"借方N税込"_qs), 1);
}

TEST_F(Entries, BlankAndDeletedLines) {
    newSlip(3, day(u"2019/10/01"),
            {{bank(10), bank(10)},
             {Side{}, Side{}},
             {bank(50), Side{}},
             {bank(20), bank(20)},
             {Side{}, bank(50)}});
    // The third line is marked deleted: it takes no part, and the fifth line stays without partner.
    auto clone = lines()->clone();
    for (clone->moveFirst(); !clone->eof(); clone->moveNext())
        if (clone->value(u"順番"_qs) == 3) clone->setValue(u"削除"_qs, 1), clone->update();
    // The caller's recordset is sorted downwards and left on its second row, 順番 4. The coding must
    // work in 順番 order all the same and leave that record current.
    lines()->setSort(u"順番 DESC"_qs);
    lines()->moveFirst();
    lines()->moveNext();
    const vb::Variant caller = lines()->value(u"順番"_qs);
    run();
    EXPECT_EQ(lines()->value(u"順番"_qs), caller);
    EXPECT_EQ(at(2, u"グループ順番"_qs), 2);
    EXPECT_EQ(at(2, u"仕訳区切"_qs), 1);
    EXPECT_EQ(at(2, u"借方の相手主科目ID"_qs), 0);
    EXPECT_TRUE(at(3, u"借方N税込"_qs).isNull());
    EXPECT_EQ(at(5, u"貸方N税込"_qs), 3);
    EXPECT_EQ(at(5, u"仕訳区切"_qs), 1);
}

// Lines held as rows of values are coded as the same lines in a recordset: every value the same, of
// the same type.
TEST_F(Entries, RowsOfValuesAreCodedAsTheRecordset) {
    Side typed = supplies(1000, 1);
    typed.税金額 = vb::Currency(100);
    const std::vector<std::vector<std::pair<Side, Side>>> slips = {
        {{supplies(1000), bank(1000)}},
        {{supplies(600), Side{}}, {sales(400), Side{}}, {Side{}, bank(1000)}},
        {{typed, bank(1100)}, {bank(10), Side{}}},
        {{bank(10), bank(10)},
         {Side{}, Side{}},
         {bank(50), Side{}},
         {bank(20), bank(20)},
         {Side{}, bank(50)}},
    };
    for (size_t n = 0; n < slips.size(); ++n) {
        const std::vector<std::pair<Side, Side>>& slip = slips[n];
        // The default case reads five lines, so a slip of any size other than 1, 2, 3 or 5 needs a
        // case of its own.
        switch (slip.size()) {  // newSlip takes its lines as a braced list
            case 1:
                newSlip(3, day(u"2019/10/01"), {slip[0]});
                break;
            case 2:
                newSlip(3, day(u"2019/10/01"), {slip[0], slip[1]});
                break;
            case 3:
                newSlip(3, day(u"2019/10/01"), {slip[0], slip[1], slip[2]});
                break;
            default:
                newSlip(3, day(u"2019/10/01"), {slip[0], slip[1], slip[2], slip[3], slip[4]});
        }
        // Taken before run(), so held starts from the same uncoded values as the recordset and is
        // coded in place by the static overload. Both snapshots come in 順番 order, which lets r
        // mean the same line in each.
        std::vector<std::vector<vb::Variant>> held = rows();
        ASSERT_EQ(CB仕訳伝票::sfInspect_諸口(held, lines()->fields()), QString()) << n;
        run();
        const std::vector<std::vector<vb::Variant>> coded = rows();
        ASSERT_EQ(held.size(), coded.size()) << n;
        for (size_t r = 0; r < coded.size(); ++r)
            for (size_t f = 0; f < coded[r].size(); ++f)
                EXPECT_TRUE(held[r][f].identical(coded[r][f]))
                    << "slip " << n << " line " << r << " field "
                    << lines()->fields()[int(f)].name().toStdString();
    }
}

// A saved slip's entries are cut in 順番 order over the lines kept: entered out of order, with a blank
// line among them that the save removes.
TEST_F(Entries, ASavedSlipIsCodedIn順番OrderWithoutItsBlankLines) {
    Side a = supplies(600), c = sales(400), b = bank(1000);
    newSlip(3, day(u"2019/10/01"), {{Side{}, b}, {Side{}, Side{}}, {a, Side{}}, {c, Side{}}});
    const auto entered = lines()->clone();
    entered->moveFirst();
    // The lines are numbered 4, 2, 1, 3 as entered. By number they read debit 600, blank, debit
    // 400, credit 1000.
    for (const int order : {4, 2, 1, 3}) {
        entered->setValue(u"順番"_qs, order);
        entered->update();
        entered->moveNext();
    }
    ASSERT_EQ(save(), QString());
    const QString line = u"SELECT %1 FROM T_仕訳伝票明細 WHERE %2 = %3"_qs;
    EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 3);
    EXPECT_EQ(company.scalar(u"SELECT Max(グループ順番) FROM T_仕訳伝票明細"_qs), 1);
    // Rows are looked up by account, so the check does not depend on the numbers they have after
    // the save. The credit closes the entry only if it is coded last; in the order of entry the
    // debit of 400 would have closed it.
    EXPECT_EQ(company.scalar(line.arg(u"仕訳区切"_qs, u"貸方主科目ID"_qs, u"4"_qs)), 1);
    EXPECT_EQ(company.scalar(line.arg(u"貸方の相手主科目ID"_qs, u"貸方主科目ID"_qs, u"4"_qs)), -1);
    EXPECT_EQ(
        company.scalar(line.arg(u"Max(仕訳区切)"_qs, u"借方主科目ID"_qs, u"87 OR 借方主科目ID = 67"_qs)), 2);
}

TEST_F(Entries, ASavedSlipsLinesAreCodedEachInItsOwnRowAgainAtEverySave) {
    newSlip(
        3, day(u"2019/10/01"),
        {{supplies(600), Side{}}, {sales(400), Side{}}, {Side{}, bank(1000)}, {supplies(200), bank(200)}});
    ASSERT_EQ(save(), QString());
    const QString line = u"SELECT %1 FROM T_仕訳伝票明細 WHERE 順番 = %2"_qs;
    auto stored = [&](const QString& field, int order) { return company.scalar(line.arg(field).arg(order)); };
    const std::vector<std::pair<QString, std::vector<int>>> first = {
        {u"グループ順番"_qs, {1, 1, 1, 2}},
        {u"仕訳区切"_qs, {2, 2, 1, 1}},
        {u"借方の相手主科目ID"_qs, {4, 4, 0, 4}},
        {u"貸方の相手主科目ID"_qs, {0, 0, -1, 87}}};
    for (const auto& [field, values] : first)
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(stored(field, n), values[size_t(n - 1)]) << field.toStdString() << " " << n;
    // One entry of the four lines: the last two lines' codes change, the first two's do not.
    const auto edited = lines()->clone();
    for (edited->moveFirst(); !edited->eof(); edited->moveNext()) {
        const int order = vb::CLng(edited->value(u"順番"_qs));
        if (order < 3) continue;
        edited->setValue(u"貸方入力金額"_qs, order == 3 ? 800 : 400);
        edited->update();
    }
    ASSERT_EQ(save(u"編集"_qs), QString());
    const std::vector<std::pair<QString, std::vector<int>>> second = {
        {u"グループ順番"_qs, {1, 1, 1, 1}},
        {u"仕訳区切"_qs, {2, 2, 2, 1}},
        {u"借方の相手主科目ID"_qs, {-1, -1, 0, -1}},
        {u"貸方の相手主科目ID"_qs, {0, 0, -1, -1}}};
    for (const auto& [field, values] : second)
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(stored(field, n), values[size_t(n - 1)]) << field.toStdString() << " " << n;
}

// A slip saved again with a blank line numbered first, the other lines holding all the pass and the
// coding write: the blank line goes and the lines kept are coded as before.
TEST_F(Entries, ASlipSavedAgainWithABlankFirstLineKeepsItsCodes) {
    newSlip(3, day(u"2019/10/01"), {{supplies(600), Side{}}, {sales(400), Side{}}, {Side{}, bank(1000)}});
    ASSERT_EQ(save(), QString());
    // The new line is last in the recordset but first by its number 0. With 削除 at 2 it is not
    // marked deleted, so the save has to drop it for being blank.
    cb.ProxyHS->sf明細AddNewLast(0);
    lines()->setValue(u"順番"_qs, 0);
    lines()->setValue(u"削除"_qs, 2);
    lines()->update();
    ASSERT_EQ(save(u"編集"_qs), QString());
    EXPECT_EQ(count(u"T_仕訳伝票明細"_qs), 3);
    const QString line = u"SELECT %1 FROM T_仕訳伝票明細 WHERE 順番 = %2"_qs;
    const std::pair<QString, std::vector<int>> stored[] = {{u"グループ順番"_qs, {1, 1, 1}},
                                                           {u"仕訳区切"_qs, {2, 2, 1}},
                                                           {u"借方の相手主科目ID"_qs, {4, 4, 0}},
                                                           {u"貸方の相手主科目ID"_qs, {0, 0, -1}}};
    for (const auto& [field, values] : stored)
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(company.scalar(line.arg(field).arg(n)), values[size_t(n - 1)])
                << field.toStdString() << " " << n;
}
