#pragma once

// The safe-procedure toolkit: result strings, Null-safe conversions, array and collection procedures,
// and the further procedures of the module, one header per theme.
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Compact.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Notice.h"
#include "common/M安全なプロシージャ_Recordsets.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/M安全なプロシージャ_Schema.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
