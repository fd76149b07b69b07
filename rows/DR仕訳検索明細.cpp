/*
 * Fills a read-only journal line from one table, where an entry ties a property name to a label
 * number, a place, an alignment and a colour. The constructor hands the entries to addLabel one by
 * one, so a field is added or moved by editing the table alone.
 */
#include "rows/DR仕訳検索明細.h"

#include "rows/RowParts.h"

DR仕訳検索明細::DR仕訳検索明細(QWidget* parent) : LabelRow(12045, 495, 12, parent) {
    // The credit columns repeat the debit columns 4200 twips further right: 1320 becomes 5520,
    // 2280 becomes 6480 and 4320 becomes 8520. Moving a column on one side needs the same move on
    // the other to keep them alike.
    constexpr uint32_t T = rowparts::kWindowText;
    // Property, label, left, top, width, height, alignment, text colour; in the interface's order.
    const LabelPlace places[] = {
        {u"ID", 0, 0, kLower, 1095, kLine, 0, T},
        {u"日付", 18, 0, kUpper, 1095, kLine, 1, T},
        {u"付箋赤", 25, 1080, kUpper, 255, kLine, 0, kRed},
        {u"付箋青", 26, 1080, kLower, 255, kLine, 0, kBlue},
        {u"借方部門の順番", 1, 1320, kUpper, 495, kLine, 0, T},
        {u"借方部門名", 23, 1320, kLower, 495, kLine, 0, T},
        {u"借方主科目の順番", 2, 1800, kUpper, 495, kLine, 0, T},
        {u"借方主科目名", 3, 2280, kUpper, 1695, kLine, 0, T},
        {u"借方副科目のコード", 4, 1800, kLower, 495, kLine, 0, T},
        {u"借方副科目名", 5, 2280, kLower, 1695, kLine, 0, T},
        {u"借方税区分コード", 19, 3960, kUpper, 255, kLine, 0, T},
        {u"借方事業区分", 20, 3960, kLower, 255, kLine, 0, T},
        {u"借方入力金額", 6, 4200, kUpper, 1215, kLine, 1, T},
        {u"借方カッコ", 7, 4200, kLower, 135, kLine, 0, T},
        {u"借方の税金額", 8, 4320, kLower, 1095, kLine, 1, T},
        {u"貸方部門の順番", 9, 5520, kUpper, 495, kLine, 0, T},
        {u"貸方部門名", 24, 5520, kLower, 495, kLine, 0, T},
        {u"貸方主科目の順番", 10, 6000, kUpper, 495, kLine, 0, T},
        {u"貸方主科目名", 12, 6480, kUpper, 1695, kLine, 0, T},
        {u"貸方副科目のコード", 11, 6000, kLower, 495, kLine, 0, T},
        {u"貸方副科目名", 13, 6480, kLower, 1695, kLine, 0, T},
        {u"貸方税区分コード", 28, 8160, kUpper, 255, kLine, 0, T},
        {u"貸方事業区分", 27, 8160, kLower, 255, kLine, 0, T},
        {u"貸方入力金額", 14, 8400, kUpper, 1215, kLine, 1, T},
        {u"貸方カッコ", 15, 8400, kLower, 135, kLine, 0, T},
        {u"貸方の税金額", 16, 8520, kLower, 1095, kLine, 1, T},
        {u"摘要", 17, 9600, kUpper, 2415, kBoth, 0, T},
        {u"伝票タイプ", 21, 12240, kUpper, 135, kLine, 1, T},
    };
    // The label number is not the table position: 日付 stands second but has number 18.
    for (const LabelPlace& place : places) addLabel(place);
}
