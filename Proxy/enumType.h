#pragma once

#include "Server/ServerTypes.h"

// What a proxy holds: a header with its detail tables, one record, all rows, or (declared only) a
// header with several detail kinds. The proxy hands it to the server unchanged.
using enumType = enumProxyType;
