#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <array>
#include <cstdint>

#include "runtime/vb/Variant.h"

namespace forms {
class ComboBox;
class Control;
class Form;
class Label;
class TextBox;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}

// What the two opening-balance screens share: the command bar, its masks and F-keys, the lists of
// "使用" (1) and "不使用" (2), the grid column that shows a stored flag as that list's text, the
// totals and their difference, and the rights of the operator who edits.

using BalanceCommandBar = std::array<garvent::ControlCmdButton*, 13>;

// The buttons 0 to 10 in `left` and 12 in `right` at their design places, captioned << < > >> and
// the given captions (index 4 to 10; empty for none); no button 11.
BalanceCommandBar buildBalanceCommandBar(QWidget* left, QWidget* right,
                                         const std::array<const char16_t*, 7>& captions);
// Position p of the trimmed mask enables button p - 1 when it is "1" and disables it otherwise;
// position 12 has no button. A shorter mask leaves the other buttons as they were.
void applyButtonMask(const BalanceCommandBar& buttons, const QString& mask);
// The button of an F-key (F1-F11 buttons 0-10, F12 button 12), or -1 for any other key.
int buttonOfKey(int16_t keyCode);

// Fills the list with "使用" (item data 1) and "不使用" (2).
void fillUseList(forms::ComboBox* list);

// Shows a stored flag as the text of the list entry whose item data equals it; a value without
// such an entry is shown as it is stored.
class UseColumnFormat : public QStyledItemDelegate {
public:
    UseColumnFormat(const forms::ComboBox& list, QObject* parent)
        : QStyledItemDelegate(parent), list_(list) {}
    QString displayText(const QVariant& value, const QLocale& locale) const override;

private:
    const forms::ComboBox& list_;
};

// The amount a box shows ("1,234", "-5.50"): its number without the grouping commas; 0 for none.
double amountOf(const QString& text);

// Totals shown as text boxes and a sign: ">" and the debit's lead, "<" and the credit's lead, or
// "=" and "0" (not formatted) when they are equal.
struct TotalsView {
    forms::TextBox* debit = nullptr;
    forms::TextBox* credit = nullptr;
    forms::TextBox* difference = nullptr;
    forms::Label* sign = nullptr;
    void show(double debitTotal, double creditTotal) const;
};

// Whether the operator may change balances: a right to enter or to administer.
inline bool mayEditBalances(int16_t 権限入力, int16_t 権限管理) { return 権限入力 != 0 || 権限管理 != 0; }
inline const QString k権限がありません = QStringLiteral("権限がありません");
