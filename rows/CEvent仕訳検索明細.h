#pragma once

#include <cstdint>

#include "runtime/vb/Event.h"
#include "runtime/vb/Object.h"
#include "runtime/vb/Variant.h"

// The relay of the two display rows (journal search and ledger inquiry): it holds nothing and
// raises each request at once, before the call returns.
class CEvent仕訳検索明細 : public vb::Object {
public:
    QString typeName() const override { return QStringLiteral("CEvent仕訳検索明細"); }

    // Raises 伝票表示: the operator asks to see slip ID of slip type DType.
    void 明細クリック(int32_t ID, int16_t DType);
    // Raises チェッククリック: the operator ticked (1) or unticked (2) a ledger line.
    void CSPC_Change(int16_t 値, const vb::Variant& 借方金額, const vb::Variant& 貸方金額);

    vb::Event<int32_t&, int16_t&> 伝票表示;
    vb::Event<int16_t&, vb::Variant&, vb::Variant&> チェッククリック;
};
