#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

class IProxy;
namespace ado {
class Recordset;
}

// The line row that shows the current line (the repeater's live row control): the members the
// journal-slip class sets or calls on it.
class I仕訳明細Row {
public:
    virtual ~I仕訳明細Row() = default;
    virtual void set日付(const vb::Variant& date) = 0;
    virtual void set伝票タイプ(int16_t type) = 0;
    virtual void set設定部門順番(int32_t department) = 0;
    virtual void set現金の順番(int32_t order) = 0;
    virtual void set現金の副科目(bool has) = 0;
    virtual void setForm状態(const vb::Variant& state) = 0;
    virtual QString sfSet白紙() = 0;
    virtual QString sfUserControlRefresh() = 0;
    virtual QString sfSetFocus(const vb::Variant& field) = 0;
    virtual QString sfSet部門の順番(int16_t order, const QString& side) = 0;
    virtual QString sfSet主科目の順番(int16_t order, const QString& side) = 0;
    virtual QString sfSet副科目のコード(int16_t code, const QString& side) = 0;
    virtual QString sfSet摘要文(const QString& text) = 0;
    virtual QString sfLocked(bool locked) = 0;
    // Focus handling again for the box used last; the focus colour off every box.
    virtual QString sfGotFocusByNo() = 0;
    virtual QString sfLostFocusALL() = 0;
};

// The search dialog of the host screen (frmKensaku).
class I検索Dialog {
public:
    virtual ~I検索Dialog() = default;
    // NameIME, FocusSet, colList and 検索対象 set, then shown modeless.
    virtual void show(int16_t nameIME, int16_t focusSet, const vb::CollectionPtr& list,
                      const QString& 検索対象) = 0;
};

// The description picker of the host screen (frmTekiyouSentaku).
class I摘要選択Dialog {
public:
    virtual ~I摘要選択Dialog() = default;
    // colList借方, colList貸方, colList全摘要 and the four account IDs set, then shown modeless.
    virtual void show(const vb::CollectionPtr& 借方, const vb::CollectionPtr& 貸方,
                      const vb::CollectionPtr& 全摘要, const QString& 借方主科目ID,
                      const QString& 借方副科目ID, const QString& 貸方主科目ID,
                      const QString& 貸方副科目ID) = 0;
};

// The host screen (the slip screen or the template editor): its state, totals, journal-type list,
// the header control before the lines, its Tag-bound header controls and its two dialogs.
class I仕訳伝票Host {
public:
    virtual ~I仕訳伝票Host() = default;
    virtual int32_t Form状態() const = 0;
    virtual void set仕訳タイプ(int16_t listCode) = 0;
    virtual void set借方合計セット(vb::Currency total) = 0;
    virtual void set貸方合計セット(vb::Currency total) = 0;
    // Both totals at once; a screen that shows their balance shows it once, for the pair.
    virtual void set合計セット(vb::Currency debit, vb::Currency credit) {
        set借方合計セット(debit);
        set貸方合計セット(credit);
    }
    // The header control before the lines: its date (slips only) and the focus.
    virtual void setHeaderDate(const vb::Variant& date) = 0;
    virtual QString focusHeaderControl() = 0;
    // The Tag-bound header controls of the dataset: into the header row, shown from it, emptied.
    virtual QString sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) = 0;
    virtual QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) = 0;
    virtual QString sfSet白紙() = 0;
    // The live row of the current line; nullptr when the repeater has none.
    virtual I仕訳明細Row* currentRow() = 0;
    virtual I検索Dialog& frmKensaku() = 0;
    virtual I摘要選択Dialog& frmTekiyouSentaku() = 0;
    virtual void setFrm検索表示中(bool shown) = 0;
    virtual void setFrm摘要選択表示中(bool shown) = 0;
};
