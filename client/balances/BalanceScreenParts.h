#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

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
namespace ado {
class Recordset;
}
namespace lumeno {
class SuperTB;
}
namespace repeater {
class DataRepeater;
}

// What the two opening-balance screens share: the command bar, its masks and F-keys, the lists of
// "使用" (1) and "不使用" (2), the grid column that shows a stored flag as that list's text, the
// totals and their difference, and the rights of the operator who edits.

using BalanceCommandBar = std::array<garvent::ControlCmdButton*, 13>;

// The frames Frame2 (left, top) and Frame4 beside it holding the buttons 0 to 10 and 12 at their
// design places, captioned << < > >> and the given captions (index 4 to 10; empty for none), each
// click handed to `clicked` with the button's index; no button 11.
BalanceCommandBar buildBalanceCommandBar(QWidget* form, int left, int top,
                                         const std::array<const char16_t*, 7>& captions,
                                         const std::function<void(int)>& clicked);
// The status bar sbStatus at its place (twips).
forms::Label* buildStatusBar(forms::Form* form, int top, int width, int height);
// Position p of the trimmed mask enables button p - 1 when it is "1" and disables it otherwise;
// position 12 has no button. A shorter mask leaves the other buttons as they were.
void applyButtonMask(const BalanceCommandBar& buttons, const QString& mask);
// The button of an F-key (F1-F11 buttons 0-10, F12 button 12), or -1 for any other key.
int buttonOfKey(int16_t keyCode);

// The button an F-key presses: its index, with the key consumed; -1 for any other key, and -1 with
// the key consumed when the button cannot act (none, disabled, or 終了 while a command runs).
int pressedButton(const BalanceCommandBar& buttons, int16_t& keyCode, bool running);

// A label with the text at its place (twips).
forms::Label* placedLabel(QWidget* parent, const QString& text, int left, int top, int width, int height);
// A read-only total box, right-aligned and without focus, 1455 by 270 twips.
forms::TextBox* totalBox(QWidget* parent, const QString& name, int left, int top);
// The hidden LabelData labels the screen binds the account to; 0 (the account name, at nameLeft) and
// 3 (the balance, at balanceLeft, right-aligned) shown in grey boxes at `top`.
void buildDataLabels(QWidget* parent, std::span<forms::Label*> labels, int nameLeft, int balanceLeft,
                     int top);
// The account's balance box SuperTB1 (tab 11), with the caption "期首残高" before it.
lumeno::SuperTB* buildBalanceBox(QWidget* parent, int captionLeft, int left, int top);
// The account's use list Combo1 (tab 19).
forms::ComboBox* buildUseList(QWidget* parent, int left, int top);
// The hidden list ComboGrid使用 whose texts the grids' use column shows.
forms::ComboBox* buildGridUseList(QWidget* parent, int left);

// The item data of the list's chosen entry; 0 for none.
int32_t selectedUse(const forms::ComboBox& list);

// Binds a sub-account row's fields to the rows' columns.
void bindBalanceRows(repeater::DataRepeater& rows);
// Locks or opens the current sub-account row and hands it the screen's state.
void lockBalanceRow(repeater::DataRepeater& rows, bool lock, int32_t state);
// Makes the account of the order number the list's current row, with `moving` set meanwhile; an
// account the list does not hold leaves the list where it is.
void showAccountInList(const std::shared_ptr<ado::Recordset>& list, int32_t 順番, bool& moving);

// Shows a failure in an exclamation box with the title; false (nothing shown) for an empty result.
bool warnOf(const QString& result, const QString& title);
// Refuses closing while editing (state 2) with a message; true when refused.
bool refuseCloseWhileEditing(int32_t state);
// Remembers the screen's place; a failure is shown.
void saveScreenPlace(const forms::Form& form);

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
// The amount of a box as an amount is shown ("1,234"); "" for an empty box.
QString shownAmount(const QString& text);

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
