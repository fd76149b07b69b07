#pragma once

#include "Proxy/IProxy.h"
#include "client/context/M経理定数_自動仕訳.h"
#include "client/slips/screen/SlipScreenFixture.h"
#include "client/templates/frm自動仕訳伝票.h"
#include "client/templates/frm自動仕訳実行.h"
#include "client/templates/frm自動仕訳登録.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ListBox.h"

// One line of a template: debit and credit main account (0 for none) and the amount of each side
// that has an account.
struct TemplateLine {
    int debit;
    int credit;
    int amount;
};

// The slip screens' company (fiscal year 2019/04/01 to 2020/03/31) with templates written straight
// into its file; the template screens and slip windows opened as the main menu opens them. Cash is
// main account 1.
class Templates : public SlipScreen {
protected:
    void TearDown() override {
        for (QPointer<frm自動仕訳伝票>* editor : {&gfrm自動仕訳伝票, &gfrm定時仕訳}) {
            if (*editor && (*editor)->isLoaded()) {
                (*editor)->cmdButton_Click(7);
                (*editor)->unload();
            }
            delete editor->data();
        }
        if (gfrm自動仕訳登録) {
            gfrm自動仕訳登録->unload();
            delete gfrm自動仕訳登録.data();
        }
        SlipScreen::TearDown();
        gRst自動仕訳明細.reset();
        Proxy自動仕訳実行用.reset();
    }
    // Template `number` (ID number + 100) with its lines; periodic 1 or 2.
    void addTemplate(int number, const QString& comment, int periodic,
                     std::initializer_list<TemplateLine> lines, int day = 1) {
        const int id = number + 100;
        file.execute(
            u"INSERT INTO T_自動仕訳伝票 (ID, 順番, 日, コメント, 今月の処理, 定時仕訳, 伝票タイプ, "
            "仕訳タイプ, 削除, 編集中) VALUES (%1, %2, %3, '%4', 2, %5, 3, 0, 2, 2)"_qs.arg(id)
                .arg(number)
                .arg(day)
                .arg(comment)
                .arg(periodic));
        int n = 0;
        for (const TemplateLine& l : lines) {
            ++n;
            file.execute(
                u"INSERT INTO T_自動仕訳伝票明細 (ID, 順番, 伝票タイプ, 削除, 借方主科目ID, 借方入力金額, "
                "借方税処理, 借方端数計算, 貸方主科目ID, 貸方入力金額, 貸方税処理, 貸方端数計算, 摘要) "
                "VALUES (%1, %2, 3, 2, %3, %4, 3, 1, %5, %6, 3, 1, '%7-%2')"_qs.arg(id)
                    .arg(n)
                    .arg(l.debit ? QString::number(l.debit) : u"Null"_qs)
                    .arg(l.debit ? l.amount : 0)
                    .arg(l.credit ? QString::number(l.credit) : u"Null"_qs)
                    .arg(l.credit ? l.amount : 0)
                    .arg(comment));
        }
    }
    // A: every debit cash or empty; B: one debit not cash; C: cash debits but not periodic;
    // D: cash on the credit side only.
    void addFourTemplates() {
        addTemplate(10, u"売上"_qs, 1, {{1, 4, 1000}, {1, 0, 50}, {0, 87, 50}});
        addTemplate(11, u"仮払"_qs, 1, {{1, 4, 1000}, {87, 4, 100}});
        addTemplate(12, u"家賃"_qs, 2, {{1, 4, 3000}});
        addTemplate(13, u"支払"_qs, 1, {{87, 1, 2000}});
    }
    static void activate(QWidget* window) {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QApplication::processEvents();
    }
    static QStringList entries(forms::ListBox* list) {
        QStringList texts;
        for (int i = 0; i < list->listCount(); ++i) texts << list->itemText(i);
        return texts;
    }
};
