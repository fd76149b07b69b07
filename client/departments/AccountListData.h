#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/vb/Variant.h"

class ChapterRows;

// The print data of the sub-account lists: the main accounts that carry sub-accounts (副科目設定 1),
// each with a chapter of its sub-accounts, read from the open company file by two plain queries
// with every ID bound. `accountIds` limits the main accounts (empty: all of them). Each answers "",
// "RecordSet is Empty" when no main account qualifies, or the error line of the procedure named.

// Company-wide balances of T_主科目 and T_副科目; sub-accounts by 順番, chapter "rst副科目".
QString GetDataShape(const std::vector<vb::Variant>& accountIds, std::shared_ptr<const ChapterRows>& rows);
// One department's rows in use; sub-accounts in use by コード, chapter "rst部門別項目副科目".
QString GetDataShape項目(int32_t department, const std::vector<vb::Variant>& accountIds,
                         std::shared_ptr<const ChapterRows>& rows);
// The balances in use summed over the departments; sub-accounts by コード, chapter
// "rst部門別グループ副科目". No department: "RecordSet is Empty".
QString GetDataShapeグループ(const std::vector<int32_t>& departments,
                             const std::vector<vb::Variant>& accountIds,
                             std::shared_ptr<const ChapterRows>& rows);
