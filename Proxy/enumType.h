#pragma once

#include <cstdint>

// What a proxy holds: a header with its detail tables, one record, all rows, or (declared only) a
// header with several detail kinds.
enum enumType : int16_t { enumHS = 1, enumOne = 2, enumAll = 3, enumHsS = 4 };
