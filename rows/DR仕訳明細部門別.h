#pragma once

#include <QHash>
#include <array>
#include <memory>

#include "rows/CEvent仕訳明細.h"
#include "rows/EditableRow.h"
#include "runtime/forms/TwipsPlacement.h"

class QAction;
class QFrame;
class QMenu;
class frm電卓;
namespace lumeno {
class SuperTB;
}
namespace pallumo {
class MultiLineTB;
}

// The journal-slip line: one debit/credit line of two text lines (department, main account and
// sub-account codes with their names, tax category, rate, 税処理, 端数計算, 事業区分, amount and tax on
// each side; the description at the right). Every field carries its focus-order number in its Tag;
// the places are kept in twips exactly as laid out. The row lays itself out once for the company
// (departments, tax exemption, wide amounts), looks up typed codes in the library's collections,
// computes each side's tax while the operator types, keeps the cash side of a receipt or payment slip
// equal to the entered side, and reports every changed bound value by name. Whatever needs the slip
// as a whole goes through its relay CEvent仕訳明細.
class DR仕訳明細部門別 : public EditableRow {
public:
    explicit DR仕訳明細部門別(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("DR仕訳明細部門別"); }

    lumeno::SuperTB* SuperTB1(int index) const { return boxes_.at(size_t(index)); }
    forms::TextBox* Text1(int index) const { return cells_.at(size_t(index)); }
    forms::ComboBox* Combo1(int index) const { return pickers_.at(size_t(index)); }
    forms::Label* Label1(int index) const { return holders_.at(size_t(index)); }
    pallumo::MultiLineTB* MLTB摘要() const { return description_; }
    forms::TextBox* txt削除文() const { return banner_; }
    QFrame* Line1() const { return rule_; }
    // The place of a part of the row in twips.
    const forms::TwipsPlacement& placement(const QWidget* part) const;
    const std::shared_ptr<CEvent仕訳明細>& Event処理クラス実体() const { return relay_; }
    // The box a line is entered at: the first code box the slip type leaves to the operator.
    QWidget* entryField() const override;

    // Header properties, pushed by the slip class.
    const vb::Variant& 日付() const { return date_; }
    void 日付(const vb::Variant& value);  // kept only when it is a date
    int16_t 伝票タイプ() const { return slipType_; }
    void 伝票タイプ(int16_t type);  // locks the cash side, never unlocks
    bool 現金の副科目() const { return cashHasSubAccounts_; }
    void 現金の副科目(bool has) { cashHasSubAccounts_ = has; }
    int32_t 現金の順番() const { return cashOrder_; }
    void 現金の順番(int32_t order) { cashOrder_ = order; }
    int32_t 設定部門順番() const { return presetDepartment_; }
    void 設定部門順番(int32_t order) { presetDepartment_ = order; }

    // Picked values written by the slip class: "借方" the debit box, any other side the credit box;
    // the code is looked up as if typed.
    QString sfSet部門の順番(int16_t order, const QString& side);
    QString sfSet主科目の順番(int16_t order, const QString& side);
    QString sfSet副科目のコード(int16_t code, const QString& side);
    // Appends the description.
    QString sfSet摘要文(const QString& text);
    // Empties the boxes and resets the pickers; the department boxes get 設定部門順番 when above 0.
    QString sfSet白紙();

    // Focuses the field whose number is TagNo; the debit tax-cell and business-kind numbers stand for
    // the credit ones when the credit side was left last. A number no field carries does nothing.
    QString sfSetFocus(const vb::Variant& TagNo);
    // The focus preparation again for the box entered last; the focus colour off every box.
    QString sfGotFocusByNo();
    QString sfLostFocusALL();

    // Locks every box, picker, the description and the banner (the cells keep their own locks); the
    // 付箋 menu does nothing while the line is locked.
    QString sfLocked(bool LK) override;
    // Every input box and the description locked exactly when the line is deleted, focus colour off.
    QString sfSuperTBLocked();
    QString sfUndo() { return sfUserControlRefresh(); }
    // Parks the focus on the line-number cell.
    void sfRefresh();

    // The 付箋 menu's items: 0 なし, 1 赤, 2 青, 3 赤と青; the calculator while it is open.
    QAction* mnu付箋(int code) const { return markItems_.at(size_t(code)); }
    QMenu* mnuMyPopup() const { return markMenu_; }
    frm電卓* Calculator() const { return calculator_; }

    // The department, main account and sub-account of one side fit together and exist: RetVal 0, or
    // 1, 2, 3 for the first faulty field (department, main account, sub-account); RetVal True on
    // entry skips the check. A main account without sub-accounts takes the sub-account box out of
    // the navigation (Tag "-22" / "-27"); every call first puts it back.
    QString sfInspect_SuperTB1借方(vb::Variant& RetVal);
    QString sfInspect_SuperTB1貸方(vb::Variant& RetVal);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // "MoveNext" needs the main account the slip type leaves to the operator.
    bool allowsMove(const QString& Move) override;

private:
    // The boxes, holders and cells of one side of the line, and the elements of an account entry that
    // carry the side's tax category.
    struct Side {
        QString name;                                                            // "借方" or "貸方"
        int department, mainAccount, subAccount, amount, tax;                    // SuperTB1
        int departmentID, mainID, subID, categoryID, treatment, rounding, kind;  // Label1
        int departmentName, mainName, subName, categoryName, rate, treatmentName, roundingName,
            mark;                       // Text1
        int mainCategory, subCategory;  // first of (ID, name, rate) in the account and sub-account entries
        int16_t firstKey;               // キー入力Index of its main account; +1 sub-account, +2 amount
        int16_t cashSlip;               // the slip type on which this side is the cash side
    };
    DR仕訳明細部門別(const std::shared_ptr<CEvent仕訳明細>& relay, QWidget* parent);
    static const Side& side(int which);  // 0 debit, 1 credit

    lumeno::SuperTB* makeBox(int index, const QString& tag, float left, float top, float width);
    void place(QWidget* part, float left, float top, float width, float height);
    void shift(QWidget* part, float dLeft, float dWidth = 0);
    void buildParts();
    void bindProperties();
    void startUp();
    QString Control_Set振替伝票();
    void wideAmounts();
    QString sfInitCombo();

    // The change handling of the boxes and holders.
    void boxChanged(int index);
    void departmentChanged(const Side& s);
    void mainAccountChanged(const Side& s);
    void subAccountChanged(const Side& s);
    void amountChanged(const Side& s, bool amountBox);
    void clearAccount(const Side& s, bool withCode);
    void setHolder(int index, const QString& value);
    void holderChanged(int index);
    void setCode(int box, const QString& value);
    bool& setFlag(int box);
    // The pickers, the calculator, the 付箋 menu and the text cells' keys.
    void buildMenu();
    void connectPickers();
    void fillAccountList(int box);
    void openPicker(int picker, QWidget* over, const vb::Variant& data, bool firstWhenNone);
    void boxSpace(int index);
    void pickerGotFocus(int index);
    void pickerKeyDown(int index, int16_t& keyCode, int16_t shift);
    void pickerKeyPress(int index, int16_t keyAscii);
    void pickerLostFocus(int index);
    void applyPicked(int index);
    void cellKeyDown(int index, int16_t& keyCode);
    void openCalculator(int index);
    void calculatorOut(const QString& shown);
    void showMarkMenu(const QPoint& at);
    void lowerSetFlags();
    void boxGotFocus(int index);
    // Leaving a box: the side totals after an amount or tax, the typed description number.
    void boxLostFocus(int index);
    // "+": the other side's amount in an amount box, else the same field of the line above.
    void boxPlus(int index, int16_t& keyAscii);
    QString inspectSide(const Side& s, vb::Variant& RetVal);
    // The leaving keys of a box: side checks, then the move of the slip type's table.
    void boxOut(int index, int16_t& keyCode, int16_t shift);
    // The move of the table for the box and key: a box number, or -1 generic, -2 previous line, -3
    // next line, -4 unlock and focus the tax box after the amount.
    int moveFor(int index, int16_t keyCode) const;
    void descriptionOut(int16_t& keyCode, int16_t shift);
    bool gate(const QString& Move);
    void focusBox(int index);
    bool namesNoDepartment(const Side& s) const;
    void backToDepartment(const Side& s);
    void boxKeyDown(int index, int16_t& keyCode);
    QString rateInForce(const vb::Variant& rate, const vb::Variant& name) const;
    // The tax of one side for a pending edit of it, written into the side's tax box.
    void sideTax(const Side& s);
    // A code as four digits for the account keys; the line counts an empty code as 0 ("0000").
    static QString codeKey(const QString& code);

    std::shared_ptr<CEvent仕訳明細> relay_;
    std::array<lumeno::SuperTB*, 11> boxes_{};
    std::array<forms::TextBox*, 21> cells_{};
    std::array<forms::ComboBox*, 14> pickers_{};
    std::array<forms::Label*, 17> holders_{};
    pallumo::MultiLineTB* description_ = nullptr;
    forms::TextBox* banner_ = nullptr;
    QFrame* rule_ = nullptr;
    QWidget* shape_ = nullptr;
    QHash<const QWidget*, forms::TwipsPlacement> places_;

    vb::Variant date_;
    int16_t slipType_ = 0;
    bool cashHasSubAccounts_ = false;
    int32_t cashOrder_ = 0;
    int32_t presetDepartment_ = 0;
    std::array<bool, 6> setFlags_{};  // boxes 0, 1, 2, 5, 6, 7
    int16_t keyIndex_ = -1;           // the box whose edit asks for the side's tax
    int16_t lastSide_ = 0;            // 0 debit, 1 credit: the side of the field left last
    int16_t lastFocus_ = 0;           // the box entered last
    int entryBox_ = 0;                // the box of tab position 0
    bool lockedAll_ = false;          // ロック中: the last value given to sfLocked
    int16_t calculatorTarget_ = 3;    // 電卓対象Index: the amount box the calculator edits
    frm電卓* calculator_ = nullptr;   // while it is shown
    QMenu* markMenu_ = nullptr;
    std::array<QAction*, 4> markItems_{};
};
