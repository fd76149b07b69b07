#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class IProxy;
namespace ado {
class Recordset;
}

// The tax-category table T_税区分 as one list in code order, deleted rows included: load, append,
// remove, and save of the whole list in one transaction (rows without ID get the largest + 1).
// A row that accounts, sub-accounts, slip or template lines still refer to is not removed from the
// file: the save refuses the list.
class CB税区分 {
public:
    CB税区分();
    ~CB税区分();
    CB税区分(const CB税区分&) = delete;
    CB税区分& operator=(const CB税区分&) = delete;

    std::shared_ptr<ado::Recordset> rows() const;

    QString sfSetDBPath(int16_t mdbOrSql, const QString& path);
    // "" with rows, "Recordset is Empty" without.
    QString sfLoad税区分();
    QString sf行追加();
    QString sf行削除();
    // "税区分名が空です", a refusal naming a category still in use, "保存できません", or a failure.
    QString sfSave税区分();

private:
    QString sfInspect_保存(int16_t& flag);
    // The first stored category missing from the list that something still refers to: its name.
    QString removedInUse();
    void keepLoadedIds();

    std::shared_ptr<IProxy> proxy_;
    bool created_ = false;
    std::vector<std::pair<int32_t, QString>> loaded_;  // ID and name of every row as loaded
};
