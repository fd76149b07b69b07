#include "Proxy/IProxy.h"
#include "SlipScreenFixture.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/repeater/DataRepeater.h"

namespace {

class SlipTypedWork : public SlipScreen {
protected:
    // A new slip of the type with the cursor in its first line: the day, then Enter through the header.
    frm仕訳伝票* newSlip(int16_t slipType) {
        frm仕訳伝票* screen = open(slipType);
        if (!screen) return nullptr;
        fkey(4);
        type(u"10"_qs);
        for (int i = 0; i < 4; ++i) press(Qt::Key_Return);
        return screen;
    }
};

// A line is left out of the save only when nothing was typed into it: a line with amounts, or with a
// description, but no account is refused with its line's message, and nothing is stored.
TEST_F(SlipTypedWork, ALineWithoutAccountsButTypedIntoIsRefused) {
    const struct {
        const char* name;
        std::vector<const char16_t*> secondLine;
        const char16_t* message;
    } cases[] = {
        {"amounts on two codes that are no account",
         {u"9998", u"500", u"9999", u"500"},
         u"2 行目の借方金額が不正です"},
        {"two codes that are no account", {u"9998", u"", u"9999", u""}, u"2 行目の貸借の科目が空です"},
        {"a description only", {u"", u"", u"", u"", u"", u"メモ"}, u"2 行目の貸借の科目が空です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frm仕訳伝票* s = newSlip(3);
        ASSERT_TRUE(s);
        enter({u"613", u"1000", u"100", u"1000", u"", u"文房具"});
        enter(c.secondLine);
        services.messages.clear();
        fkey(6);
        EXPECT_EQ(lastPrompt(), QString::fromUtf16(c.message));
        EXPECT_EQ(s->Form状態(), 3);
        EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票"_qs), 0);
        EXPECT_EQ(s->business().ProxyHS->rstSub(0)->recordCount(), 2) << "the typed line stays on screen";
        fkey(7);
        s->unload();
    }
}

// Lines nobody typed into are still left out: the slip saves with its one filled line.
TEST_F(SlipTypedWork, ALineNobodyTypedIntoIsLeftOut) {
    frm仕訳伝票* s = newSlip(3);
    ASSERT_TRUE(s);
    enter({u"613", u"1000", u"100", u"1000", u"", u"文房具"});
    fkey(6);
    EXPECT_EQ(lastPrompt(), QString());
    EXPECT_EQ(s->Form状態(), 1);
    EXPECT_EQ(count(u"SELECT Count(*) FROM T_仕訳伝票明細"_qs), 1);
}

}  // namespace
