#pragma once

#include <array>
#include <memory>

#include "rows/EditableRow.h"

namespace lumeno {
class SuperTB;
}

// The line of the tax-category table: ID shown only, eight values typed in input boxes, each
// written back to the line's field as soon as its box reports a change. The row has no checks,
// lists, locking or key handling of its own; its relay exists for the shape of the contract.
class DR税区分 : public EditableRow {
public:
    explicit DR税区分(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("DR税区分"); }

    forms::TextBox* Text1() const { return id_; }
    lumeno::SuperTB* SuperTB1(int index) const { return boxes_.at(size_t(index)); }

private:
    forms::TextBox* id_ = nullptr;
    std::array<lumeno::SuperTB*, 8> boxes_{};
};
