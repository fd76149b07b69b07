#include "rows/settings/CDRCTSetCol.h"

#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/vb/Convert.h"

CDRCTSetCol& CDRCTSetCol::instance() {
    static CDRCTSetCol global;
    return global;
}

void CDRCTSetCol::SetCol税区分(const vb::CollectionPtr& Col) { gDRCol税区分 = Col; }
void CDRCTSetCol::SetCol部門(const vb::CollectionPtr& Col) { gDRCol部門 = Col; }
void CDRCTSetCol::SetCol主科目(const vb::CollectionPtr& Col) { gDRCol主科目 = Col; }
void CDRCTSetCol::SetCol副科目(const vb::CollectionPtr& Col) { gDRCol副科目 = Col; }
void CDRCTSetCol::SetCol摘要(const vb::CollectionPtr& Col) { gDRCol摘要 = Col; }
void CDRCTSetCol::Set部門設定(bool 設定) { gDR部門設定 = 設定; }
void CDRCTSetCol::SetCol摘要選択(const vb::CollectionPtr& Col) { gDRCol摘要選択 = Col; }
void CDRCTSetCol::Set免税(bool 設定) { gDR免税 = 設定; }
void CDRCTSetCol::SetNotTrap消費税計算(bool NotTrap) { gDRNotTrap消費税計算 = NotTrap; }
void CDRCTSetCol::Set帳面入力繰越残高(vb::Currency 残高) { gDR帳面入力繰越残高 = 残高; }
void CDRCTSetCol::Set帳面入力残高(vb::Currency 残高) { gDR帳面入力残高 = 残高; }
void CDRCTSetCol::Set帳面入力部門の順番(const vb::Variant& vVal) { gDR帳面入力部門の順番 = vVal; }
void CDRCTSetCol::Set帳面入力主科目の順番(const vb::Variant& vVal) { gDR帳面入力主科目の順番 = vVal; }
void CDRCTSetCol::Set帳面入力副科目のコード(const vb::Variant& vVal) { gDR帳面入力副科目のコード = vVal; }
void CDRCTSetCol::Set帳面入力貸借区分(const QString& sVal) { gDR帳面入力貸借区分 = sVal; }
void CDRCTSetCol::Set帳面入力開始日(const vb::Variant& dVal) { gDR帳面入力開始日 = vb::CDate(dVal); }
void CDRCTSetCol::Set帳面入力AddNew(bool bVal) { gDR帳面入力AddNew = bVal; }
void CDRCTSetCol::Set帳面入力暦(int16_t iVal) { gDR帳面入力暦 = iVal; }
void CDRCTSetCol::Setコードの重複検証結果(bool bVal) { gDRコードの重複検証結果 = bVal; }
void CDRCTSetCol::SetCol税率(const vb::CollectionPtr& Col) { gDRCol税率 = Col; }
void CDRCTSetCol::Setドル表示(bool bVal) { gDRドル表示 = bVal; }
void CDRCTSetCol::Set多桁モード(bool bVal) { gDR多桁モード = bVal; }
