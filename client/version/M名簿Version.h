#pragma once

#include <QString>

#include "client/version/IOpenCompany.h"

// The payables data file's own layout version, kept in its one-row table ソリマ (column バージョン),
// and its adaptation to payables version 5. Each returns the result string.

// The payables version last read or written (1 ... 5); nothing outside this module reads it.
extern double g名簿FileVersion;

// The entry point, run each time the company row is loaded: nothing for a company without a payables
// file (blank path). Otherwise reads the version (a missing table, column or row and Null count as
// 1), makes the version table complete where it is not, and brings the file to version 5; before it
// changes the file it keeps a compacted copy beside it named with the version it had. A failure of
// the adaptation shows "名簿バージョン適合ミス" through the toolkit's message sink and returns its
// text with a line naming the copy. A file above version 5 is refused with a line naming its version.
QString sfSet名簿FileVersion(version::IOpenCompany& company);

// Makes ソリマ complete in one transaction: the table, its column バージョン (Long, default 0) and
// its row, which then reads 1; sets g名簿FileVersion to 1.
QString sfソリマ作成(version::IOpenCompany& company);

// Runs step 5 while g名簿FileVersion is below 5.
QString sf名簿Version適合(version::IOpenCompany& company);

// In one transaction: T_名簿.手数料持ち額 (Long, default 0) added as the last column when missing, 0
// in every row where it is Null, and the version 5.
QString sf名簿Version適合_V5(version::IOpenCompany& company);
