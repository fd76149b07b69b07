/*
 * Drives the template editor by F-keys and checks what it shows in each state: which buttons are
 * enabled, their captions, the status line and the balance text. Each test fills the company file
 * first, since the editor reads the file when it opens, then opens the form in ordinary or
 * periodic mode. The form lives behind a global pointer per mode, so a test that opens it again
 * must first unload it, delete it and clear that pointer. Unloading works only after editing has
 * ended.
 */
#include "TemplateFixture.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"

// The editor's masks, captions, status texts, close guard and balance text.
class TemplateEditorStates : public Templates {
protected:
    frm自動仕訳伝票* openEditor(bool periodic) {
        frm自動仕訳伝票* e = periodic ? open定時仕訳(op()) : open自動仕訳伝票(op());
        if (e) activate(e);
        return e;
    }
    // Position i of the string is cmdButton(i), counted from 0, and matches F-key i:
    // "0000100000001" means that only button 4 (F4) and button 12 are enabled.
    static QString mask(const frm自動仕訳伝票& e) {
        QString m;
        for (int i = 0; i < 13; ++i) m += e.cmdButton(i)->isEnabled() ? u'1' : u'0';
        return m;
    }
};

TEST_F(TemplateEditorStates, MasksAndCaptionsByStateAndMode) {
    // The third argument 1 marks the template as periodic, so it is there to show in both modes.
    addTemplate(10, u"売上"_qs, 1, {{87, 4, 1000}});
    const struct {
        bool periodic;
        int keys[2];  // F-keys pressed from state 1 (0: none)
        int32_t state;
        const char* mask;
        const char* status;
    } cases[] = {
        {false, {0, 0}, 1, "1111110011001", "編集中ではない"},
        // While editing, button 4 (事業区分) is disabled unless the simplified tax method is used.
        {false, {5, 0}, 2, "1111001111110", "編集中"},
        {false, {4, 0}, 3, "0000001111100", "新規レコードの追加中"},
        {true, {0, 0}, 1, "1111110011011", "編集中ではない"},
        {true, {5, 0}, 2, "1111001111110", "編集中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.periodic).arg(c.state).toStdString());
        // The answer is for the question about clearing the month's flags, which belongs to
        // periodic mode.
        services.answers = {forms::answer::No};
        frm自動仕訳伝票* e = openEditor(c.periodic);
        ASSERT_TRUE(e);
        for (int key : c.keys)
            if (key) fkey(key);
        EXPECT_EQ(e->Form状態(), c.state);
        EXPECT_EQ(mask(*e).toStdString(), c.mask);
        EXPECT_EQ(e->sbStatus()->text(), QString::fromUtf8(c.status));
        if (c.state == 2 || c.state == 3) {
            EXPECT_EQ(e->cmdButton(1)->Caption(), u"\u3000税\u3000区分"_qs);
            EXPECT_FALSE(e->cmdButton(4)->isEnabled()) << "事業区分 only with the simplified method";
            // Cleared so that lastPrompt() can only be the refusal raised by the unload below.
            services.messages.clear();
            e->unload();
            EXPECT_TRUE(e->isLoaded()) << "closing is refused while editing";
            EXPECT_EQ(lastPrompt(), c.state == 2 ? u"カレントレコードの編集作業を終了してください。"_qs
                                                 : u"カレントレコードの追加作業を終了してください。"_qs);
            // F7 abandons the edit or the new record. Without it the unload below would be refused
            // as well, and the form would be deleted while still loaded.
            fkey(7);
        } else {
            EXPECT_EQ(e->cmdButton(1)->Caption(), u"<"_qs);
        }
        e->unload();
        // The same condition as in openEditor picks the pointer, so the next case gets a new form.
        delete (c.periodic ? gfrm定時仕訳 : gfrm自動仕訳伝票).data();
        (c.periodic ? gfrm定時仕訳 : gfrm自動仕訳伝票) = nullptr;
    }
}

TEST_F(TemplateEditorStates, NoTemplateLeavesOnlyNewAndClose) {
    frm自動仕訳伝票* e = openEditor(false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Form状態(), 6);
    EXPECT_EQ(mask(*e).toStdString(), "0000100000001");
    EXPECT_EQ(e->sbStatus()->text(), u"新規ボタンを押してください"_qs);
    EXPECT_EQ(e->Label貸借差額()->text(), u"貸借合計一致\u3000OK"_qs) << "two empty totals";
    e->unload();
    delete gfrm自動仕訳伝票.data();
    gfrm自動仕訳伝票 = nullptr;
    services.answers = {forms::answer::No};
    e = openEditor(true);
    ASSERT_TRUE(e);
    EXPECT_EQ(mask(*e).toStdString(), "0000000000001") << "periodic mode: only 終了";
}

// The first template of a company: 新規 on the empty editor opens a new template, and 中止 goes back.
TEST_F(TemplateEditorStates, NewOnTheEmptyEditor) {
    frm自動仕訳伝票* e = openEditor(false);
    ASSERT_TRUE(e);
    services.messages.clear();
    fkey(4);
    EXPECT_TRUE(services.messages.empty()) << lastPrompt().toStdString();
    EXPECT_EQ(e->Form状態(), 3);
    EXPECT_EQ(mask(*e).toStdString(), "0000001111100");
    fkey(7);
    EXPECT_EQ(e->Form状態(), 6);
    EXPECT_EQ(mask(*e).toStdString(), "0000100000001");
}

TEST_F(TemplateEditorStates, TheBalanceText) {
    addTemplate(10, u"売上"_qs, 1, {{87, 4, 1000}});
    // Only the debit side changes: 1500 against a credit of 1000 leaves the 500 of the text.
    file.execute(u"UPDATE T_自動仕訳伝票明細 SET 借方入力金額 = 1500"_qs);
    frm自動仕訳伝票* e = openEditor(false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->txt借方合計()->text(), u"1,500"_qs);
    EXPECT_EQ(e->Label貸借差額()->text(), u"貸借合計が不一致\u3000500 円借方が多いです。"_qs);
    const QImage picture = screenshot::save(*e, u"template_editor_unbalanced"_qs);
    const QRect label = screenshot::areaOf(*e->Label貸借差額(), *e);
    // Thin strokes cover little of the label, so a small share of red is enough.
    EXPECT_GT(screenshot::share(picture, label, QColor(255, 0, 0), 40), 0.005) << "red text";
}

// Button 4 has two roles: 新規 while browsing and 事業区分 while editing. F5 switches the caption and F7
// switches it back. Here 税計算方法 = 2 is what enables it during the edit.
TEST_F(TemplateEditorStates, BusinessKindButtonWithTheSimplifiedMethod) {
    addTemplate(10, u"売上"_qs, 1, {{87, 4, 1000}});
    file.execute(u"UPDATE T_会社情報 SET 税計算方法 = 2"_qs);
    reload();
    frm自動仕訳伝票* e = openEditor(false);
    ASSERT_TRUE(e);
    fkey(5);
    EXPECT_EQ(e->cmdButton(4)->Caption(), u"事業区分"_qs);
    EXPECT_TRUE(e->cmdButton(4)->isEnabled());
    fkey(7);
    EXPECT_EQ(e->cmdButton(4)->Caption(), u"新規"_qs);
}
