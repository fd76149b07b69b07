/*
 * Resolves a tree node to 部門ID values by scanning the flat department list. Parent links refer to
 * 部門の順番, not to 部門ID, so the walk follows one and collects the other.
 */
#include "client/balances/DepartmentNodes.h"

#include <set>

#include "client/shell/MasterLists.h"

namespace {

void collectDepartments(const vb::Collection& 部門一覧, int32_t 順番, std::set<int32_t>& seen,
                        std::vector<int32_t>& departments) {
    // Without this stop, groups that are each other's parent would recurse without end.
    if (!seen.insert(順番).second) return;
    for (const vb::Variant& item : 部門一覧) {
        const auto entry = item.objectAs<C部門データタイプ>();
        // An entry with 順番 0 would stand for the root itself and is not collected.
        if (!entry || entry->親部門の順番 != 順番 || entry->部門の順番 == 0) continue;
        if (entry->グループ == 1)
            collectDepartments(部門一覧, entry->部門の順番, seen, departments);
        else
            departments.push_back(entry->部門ID);
    }
}

}  // namespace

std::vector<int32_t> departmentsOfNode(const vb::Collection& 部門一覧, int32_t 順番, bool group) {
    std::vector<int32_t> departments;
    if (group) {
        std::set<int32_t> seen;
        collectDepartments(部門一覧, 順番, seen, departments);
        return departments;
    }
    for (const vb::Variant& item : 部門一覧) {
        const auto entry = item.objectAs<C部門データタイプ>();
        if (entry && entry->部門の順番 == 順番 && entry->グループ != 1) {
            departments.push_back(entry->部門ID);
            break;
        }
    }
    return departments;
}
