#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "runtime/vb/Variant.h"

class IProxy;
namespace ado {
class Recordset;
}
namespace forms {
class ListControl;
}

// The description registration screen as its business class sees it: the Tag-bound controls of
// the dataset T_摘要 and the numbers of the description and assignment sets it reads itself.
class I摘要登録Host {
public:
    virtual ~I摘要登録Host() = default;
    virtual void setRst全摘要No(int16_t number) = 0;
    virtual void setRst全摘要登録No(int16_t number) = 0;
    virtual QString sfSetDataToFieldFromControl(IProxy& proxy, const QString& dataset) = 0;
    virtual QString sfDatasetShow(const std::shared_ptr<ado::Recordset>& header, const QString& dataset) = 0;
};

// Descriptions (T_摘要) and their assignments to accounts (T_摘要登録): the main accounts,
// sub-accounts, descriptions and assignments in memory, one description shown and saved, an
// assignment saved or deleted, a description deleted with its assignments in one transaction.
// Whether a save inserts or updates is decided from the file, never from the lists in memory.
class CB摘要登録 {
public:
    CB摘要登録();
    ~CB摘要登録();
    CB摘要登録(const CB摘要登録&) = delete;
    CB摘要登録& operator=(const CB摘要登録&) = delete;

    static constexpr int32_t k最大番号 = 9999;

    std::shared_ptr<IProxy> ProxyOne摘要;
    std::shared_ptr<IProxy> ProxyAll;
    int32_t データ件数() const { return mデータ件数; }
    // The ProxyAll detail numbers: 0 main accounts, 1 sub-accounts, 2 descriptions, 3 assignments.
    int16_t rstNo(int index) const { return mRstNo[index]; }

    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    void setHost(I摘要登録Host* host) { mHost = host; }
    QString sfSetRstList();
    // "" shown, "Recordset is Empty" when there is no description of that number.
    QString sf摘要表示(const vb::Variant& 摘要番号);
    // The number a new description is offered: the largest stored + 1 (1 on an empty table);
    // 0 when that would pass 9999 or the table cannot be read.
    int32_t df次の摘要番号();
    // Saves the description on screen: inserted when the file has no row of its number, else
    // updated. A number outside 1 to 9999 is refused.
    QString sfDatasetSaveOne摘要();
    // Inserts the assignment, or changes only its Type when the file has it already.
    QString sfDatasetSave摘要登録(int32_t 主科目ID, int32_t 副科目ID, int16_t Type, int32_t 摘要番号);
    QString sfDatasetDelete摘要登録(int32_t 主科目ID, const vb::Variant& 副科目ID, int32_t 摘要番号);
    QString sfDatasetDelete(int32_t 摘要番号);
    QString sfSetList(forms::ListControl& mainList, forms::ListControl& subList);
    QString sfSetList_Sub(int32_t 主科目ID, forms::ListControl& list);
    // Fills the drop-down with every description of the file, by number.
    QString sfSetCombo(forms::ListControl& combo);

private:
    QString runTransaction(const QString& name, const QStringList& statements, const int steps[3]);
    int32_t countOf(const QString& sql);

    I摘要登録Host* mHost = nullptr;
    int32_t mデータ件数 = 0;
    int16_t mRstNo[4] = {0, 0, 0, 0};
    bool mRstList作成済 = false;
    bool m摘要表示作成済 = false;
};
