#pragma once

#include <array>
#include <memory>

#include "rows/EditableRow.h"

namespace lumeno {
class SuperTB;
}

// The line of the opening-balance screens: 順番, コード and 副科目名 shown only, the opening
// balance typed, and whether the account is in use chosen from a drop-down of "使用" (1) and
// "不使用" (2) that opens over the in-use text box. Up and Down keep the operator in the same
// column of the previous or next line, Enter goes from the amount to the in-use field and from
// there to the amount of the next line. Leaving the row moves the current record away and back, so
// the repeater passes through a record change each time; Up in the first row is remembered so that
// leaving afterwards moves nothing.
class DR残高の登録明細 : public EditableRow {
public:
    explicit DR残高の登録明細(QWidget* parent = nullptr);
    ~DR残高の登録明細() override;
    QString typeName() const override { return QStringLiteral("DR残高の登録明細"); }

    CEvent残高の登録明細& relay() const { return *relay_; }
    forms::Label* Label1(int index) const { return labels_.at(size_t(index)); }
    lumeno::SuperTB* SuperTB1() const { return amount_; }
    forms::TextBox* Text1() const { return inUse_; }
    forms::ComboBox* Combo1() const { return list_; }
    QWidget* Picture1() const { return parking_; }

private:
    DR残高の登録明細(std::shared_ptr<CEvent残高の登録明細> relay, QWidget* parent);
    void build();
    void addProperties();
    void connectParts();

    bool isFirstRow() const;
    void enabledChanged();
    void inUseFocused();
    void listLeft();
    void listKey(int16_t& keyCode, int16_t shift);
    void amountOut(int16_t& keyCode, int16_t shift);
    void listUp();
    void listDown(QWidget* target);
    void amountUp();
    void amountDown();
    void focus(QWidget* widget);
    void focusChanged(QWidget* old, QWidget* now);
    bool contains(const QWidget* widget) const;
    void rowLeft();

    std::shared_ptr<CEvent残高の登録明細> relay_;
    std::array<forms::Label*, 4> labels_{};
    lumeno::SuperTB* amount_ = nullptr;
    forms::TextBox* inUse_ = nullptr;
    forms::ComboBox* list_ = nullptr;
    QWidget* parking_ = nullptr;
    bool firstRowUp_ = false;
};
