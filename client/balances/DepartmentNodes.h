#pragma once

#include <cstdint>
#include <vector>

#include "runtime/vb/Collection.h"

// The departments a node of a department tree stands for, from the list of departments
// (C部門データタイプ): for a group or the company (順番 0) every department below it, depth first, a
// group met twice (placed below itself) walked once; for a department the department alone.
std::vector<int32_t> departmentsOfNode(const vb::Collection& 部門一覧, int32_t 順番, bool group);
