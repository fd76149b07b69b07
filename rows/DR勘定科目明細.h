#pragma once

#include <array>
#include <memory>

#include "rows/CEvent勘定科目明細.h"
#include "rows/EditableRow.h"

namespace ado {
class Recordset;
}
namespace lumeno {
class SuperTB;
}

// The line of the sub-account list: 順番 (shown only), コード and 副科目名 typed, and five coded
// values chosen from hidden lists: the debit and credit tax categories (from the recordset the host
// hands to sfSetRstCombo), 税処理, 端数計算 and 事業区分 (fixed lists). Before a leaving key the
// code is checked against the other lines (the host answers the relay's duplicate question) and
// the name against the reserved word and the forbidden characters; the move to the next line is
// refused while one of the seven fields is empty.
class DR勘定科目明細 : public EditableRow {
public:
    explicit DR勘定科目明細(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("DR勘定科目明細"); }

    // Keeps the tax-category recordset and fills the five lists from it and the fixed items.
    QString sfSetRstCombo(const std::shared_ptr<ado::Recordset>& rst);

    CEvent勘定科目明細& relay() const { return *relay_; }
    lumeno::SuperTB* SuperTB1(int index) const { return boxes_.at(size_t(index)); }
    forms::TextBox* Text1(int index) const { return texts_.at(size_t(index)); }
    forms::Label* Label1(int index) const { return codes_.at(size_t(index)); }
    forms::ComboBox* Combo1(int index) const { return lists_.at(size_t(index)); }

protected:
    bool allowsMove(const QString& Move) override;

private:
    DR勘定科目明細(std::shared_ptr<CEvent勘定科目明細> relay, QWidget* parent);
    void build();
    void addProperties();
    void connectBoxes();
    void connectLists();
    HiddenList hidden(int index) const {
        return {texts_[size_t(index) + 1], codes_[size_t(index)], lists_[size_t(index)]};
    }

    void setCode(int index, const QString& value);
    void codeChanged(int index);
    void textChanged(int index);
    void textFocused(int index);
    void listLeft(int index);
    void listKey(int index, int16_t& keyCode, int16_t shift);
    void chooseTaxCategory(int index);

    void codeOut(int16_t& keyCode, int16_t shift);
    void nameOut(int16_t& keyCode, int16_t shift);
    bool codeAccepted();
    bool nameAccepted();

    std::shared_ptr<CEvent勘定科目明細> relay_;
    std::shared_ptr<ado::Recordset> taxCategories_;
    std::array<lumeno::SuperTB*, 2> boxes_{};
    std::array<forms::TextBox*, 6> texts_{};
    std::array<forms::Label*, 5> codes_{};
    std::array<forms::ComboBox*, 5> lists_{};
    bool checkingCode_ = false;
};
