/*
 * Raises the display rows' requests directly as events, with no guard around them.
 */
#include "rows/CEvent仕訳検索明細.h"

void CEvent仕訳検索明細::明細クリック(int32_t ID, int16_t DType) { 伝票表示.raise(ID, DType); }

void CEvent仕訳検索明細::CSPC_Change(int16_t 値, const vb::Variant& 借方金額, const vb::Variant& 貸方金額) {
    // The event takes changeable references, so handlers get copies and the caller's amounts stay
    // untouched.
    vb::Variant debit = 借方金額;
    vb::Variant credit = 貸方金額;
    チェッククリック.raise(値, debit, credit);
}
