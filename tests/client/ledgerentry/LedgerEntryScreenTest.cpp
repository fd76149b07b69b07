// The ledger-entry screen driven by keys, on the golden company and a copy without departments.
#include "LedgerEntryFixture.h"

namespace {

TEST_F(LedgerEntryScreen, OpensOnTheLedgerOfADepartment) {
    frm帳面入力* s = openLedger(u"普通預金"_qs, 1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Label科目名()->text(), u"本社/普通預金"_qs);
    const auto r = rows(*s);
    EXPECT_EQ(r->recordCount(), 3);
    screenshot::save(*s, u"ledger_entry_opened"_qs);
    EXPECT_TRUE(focusOn(*s, 11));
    EXPECT_TRUE(prompts().empty());
}

}  // namespace
