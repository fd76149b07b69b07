#pragma once

#include <QHash>
#include <array>
#include <memory>

#include "rows/CEvent仕訳明細.h"
#include "rows/EditableRow.h"
#include "runtime/forms/TwipsPlacement.h"

class QFrame;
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
    DR仕訳明細部門別();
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

    // The department, main account and sub-account of one side fit together and exist: RetVal 0, or
    // 1, 2, 3 for the first faulty field (department, main account, sub-account); RetVal True on
    // entry skips the check. A main account without sub-accounts takes the sub-account box out of
    // the navigation (Tag "-22" / "-27"); every call first puts it back.
    QString sfInspect_SuperTB1借方(vb::Variant& RetVal);
    QString sfInspect_SuperTB1貸方(vb::Variant& RetVal);

protected:
    // "MoveNext" needs the main account the slip type leaves to the operator.
    bool allowsMove(const QString& Move) override;

private:
    struct Side;
    explicit DR仕訳明細部門別(const std::shared_ptr<CEvent仕訳明細>& relay);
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
    void boxKeyDown(int index, int16_t& keyCode);
    QString rateInForce(const vb::Variant& rate, const vb::Variant& name) const;
    // The tax of one side for a pending edit of it; true when a new tax text was written.
    bool sideTax(const Side& s);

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
    int16_t keyIndex_ = -1;
    int16_t lastSide_ = 0;
    int16_t lastFocus_ = 0;  // the box entered last  // 0 debit, 1 credit: the side of the box left last //
                             // the box whose edit asks for the side's tax
};
