#pragma once

#include "RowHost.h"
#include "rows/DR帳面入力.h"

namespace lumeno {
class SuperTB;
}

// The ledger-entry line DR帳面入力 hosted as the ledger-entry screen hosts it: a repeater over an
// in-memory T_帳面入力, every column bound to the same-named property with the screen's formats
// (the department columns only for a company with departments), and a subscriber to the line's
// relay that answers as the screen does: MoveNext moves on and appends a line past the last one,
// MovePrevious moves back, a copy request gets `copyAnswer`, description number "12" is answered
// with "売上代金". What the host received is recorded in `events`.
class LedgerEntryRow : public RowHost {
protected:
    struct Company {
        bool departments = true;
        bool exempt = false;
        bool dollars = false;
    };
    // One line: 既存データ, 日付 (text, "" for none), 借方主科目の順番, 借方入力金額, 摘要.
    struct Line {
        const char16_t* existing = u"2";
        const char16_t* date = u"2024/04/01";
        const char16_t* mainAccount = u"";
        const char16_t* debit = u"";
        const char16_t* description = u"";
    };

    void TearDown() override;

    // The company's lists: departments 1 本社 (ID 101) and 2 支店 (102); main accounts 5 仕入高 (ID
    // 501, with sub-accounts, 課税仕入 8 %, 税込自動, 切捨, business kind 3), 7 支払手数料 (702, no
    // sub-accounts, 対象外), 8 旧仕入 (803, 課税仕入旧税), 9 過去仕入 (904, 課税仕入過去, its own rate
    // 3) and 6 null科目 (605, a deleted tax category: Null category elements); sub-account 1 of 5,
    // 仕入A (9001, 課税仕入10 10 %, 税別自動, 四捨五入, kind 6). With departments every account is
    // listed under department 1. Rates of group 1: 2014/04/01 8 % (old 5 %), 2019/10/01 10 % (old 8 %).
    static void setCompany(const Company& company);
    void open(const Company& company, const std::vector<Line>& lines, int current = 1);

    DR帳面入力& row() const { return live<DR帳面入力>(); }
    QLineEdit* box(int index) const;
    QString text(int index) const;
    QString cell(int index) const;
    QString holder(int index) const;
    // True when the part or one of its inner widgets has the focus.
    bool hasFocus(QWidget* part) const;
    void typeInto(int index, const QString& value) { type(box(index), value); }
    // A key to whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        RowHost::key(focused(), key, modifiers);
    }

    QString copyAnswer;
};
