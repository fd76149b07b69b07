/*
 * Passes what the client sets on to the library-wide variables of MDRCTKaimo定数 and tells a
 * registered handler that they changed. The setters except SetNotTrap消費税計算 go through write, which
 * stores and then notifies. The object holds no data, so the state lives in those globals and in
 * g_written.
 */
#include "rows/settings/CDRCTSetCol.h"

#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/vb/Convert.h"

namespace {

// One handler at most: a later registration replaces the earlier one, and null, the starting
// value, turns the calls off.
void (*g_written)() = nullptr;

template <typename Slot, typename Value>
void write(Slot& slot, const Value& value) {
    slot = value;
    // Runs after the assignment, so a handler that reads the variable finds the new value. An
    // unchanged value notifies too.
    if (g_written) g_written();
}

}  // namespace

void setRowValuesWritten(void (*handler)()) { g_written = handler; }

CDRCTSetCol& CDRCTSetCol::instance() {
    static CDRCTSetCol global;
    return global;
}

void CDRCTSetCol::SetCol税区分(const vb::CollectionPtr& Col) { write(gDRCol税区分, Col); }
void CDRCTSetCol::SetCol部門(const vb::CollectionPtr& Col) { write(gDRCol部門, Col); }
void CDRCTSetCol::SetCol主科目(const vb::CollectionPtr& Col) { write(gDRCol主科目, Col); }
void CDRCTSetCol::SetCol副科目(const vb::CollectionPtr& Col) { write(gDRCol副科目, Col); }
void CDRCTSetCol::SetCol摘要(const vb::CollectionPtr& Col) { write(gDRCol摘要, Col); }
void CDRCTSetCol::Set部門設定(bool 設定) { write(gDR部門設定, 設定); }
void CDRCTSetCol::SetCol摘要選択(const vb::CollectionPtr& Col) { write(gDRCol摘要選択, Col); }
void CDRCTSetCol::Set免税(bool 設定) { write(gDR免税, 設定); }
// Read only while a line works out its tax, never when a row is made.
void CDRCTSetCol::SetNotTrap消費税計算(bool NotTrap) { gDRNotTrap消費税計算 = NotTrap; }
void CDRCTSetCol::Set帳面入力繰越残高(vb::Currency 残高) { write(gDR帳面入力繰越残高, 残高); }
void CDRCTSetCol::Set帳面入力残高(vb::Currency 残高) { write(gDR帳面入力残高, 残高); }
void CDRCTSetCol::Set帳面入力部門の順番(const vb::Variant& vVal) { write(gDR帳面入力部門の順番, vVal); }
void CDRCTSetCol::Set帳面入力主科目の順番(const vb::Variant& vVal) { write(gDR帳面入力主科目の順番, vVal); }
void CDRCTSetCol::Set帳面入力副科目のコード(const vb::Variant& vVal) {
    write(gDR帳面入力副科目のコード, vVal);
}
void CDRCTSetCol::Set帳面入力貸借区分(const QString& sVal) { write(gDR帳面入力貸借区分, sVal); }
// CDate runs before write is entered, so a value that is no date raises with the old date kept and
// no notification.
void CDRCTSetCol::Set帳面入力開始日(const vb::Variant& dVal) { write(gDR帳面入力開始日, vb::CDate(dVal)); }
void CDRCTSetCol::Set帳面入力AddNew(bool bVal) { write(gDR帳面入力AddNew, bVal); }
void CDRCTSetCol::Set帳面入力暦(int16_t iVal) { write(gDR帳面入力暦, iVal); }
void CDRCTSetCol::Setコードの重複検証結果(bool bVal) { write(gDRコードの重複検証結果, bVal); }
void CDRCTSetCol::SetCol税率(const vb::CollectionPtr& Col) { write(gDRCol税率, Col); }
void CDRCTSetCol::Setドル表示(bool bVal) { write(gDRドル表示, bVal); }
void CDRCTSetCol::Set多桁モード(bool bVal) { write(gDR多桁モード, bVal); }
