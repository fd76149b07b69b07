#pragma once

#include <QString>

#include "runtime/vb/Collection.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Variant.h"

// The row library's global object: the client writes the library-wide values (MDRCTKaimo定数)
// through its 22 setters. The collection setters keep the client's collection itself (shared, never
// copied; Nothing empties the slot); no setter checks its value or reports anything.
class CDRCTSetCol {
public:
    // The one instance; every call gets the same.
    static CDRCTSetCol& instance();

    void SetCol税区分(const vb::CollectionPtr& Col);
    void SetCol部門(const vb::CollectionPtr& Col);
    void SetCol主科目(const vb::CollectionPtr& Col);
    void SetCol副科目(const vb::CollectionPtr& Col);
    void SetCol摘要(const vb::CollectionPtr& Col);
    void Set部門設定(bool 設定);
    void SetCol摘要選択(const vb::CollectionPtr& Col);
    void Set免税(bool 設定);
    void SetNotTrap消費税計算(bool NotTrap);
    void Set帳面入力繰越残高(vb::Currency 残高);
    void Set帳面入力残高(vb::Currency 残高);
    void Set帳面入力部門の順番(const vb::Variant& vVal);
    void Set帳面入力主科目の順番(const vb::Variant& vVal);
    void Set帳面入力副科目のコード(const vb::Variant& vVal);
    void Set帳面入力貸借区分(const QString& sVal);
    // The value as a Date (error 13 for a value that is none).
    void Set帳面入力開始日(const vb::Variant& dVal);
    void Set帳面入力AddNew(bool bVal);
    void Set帳面入力暦(int16_t iVal);
    void Setコードの重複検証結果(bool bVal);
    void SetCol税率(const vb::CollectionPtr& Col);
    void Setドル表示(bool bVal);
    void Set多桁モード(bool bVal);

private:
    CDRCTSetCol() = default;
};

// Called after every setter but SetNotTrap消費税計算 (whose value is read only while a line works out
// its tax): rows are made from the values written. The row library drops the rows its repeaters
// keep for drawing through it, since they were made from the old values.
void setRowValuesWritten(void (*handler)());
