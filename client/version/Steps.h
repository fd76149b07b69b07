#pragma once

#include <QString>

#include "client/version/IOpenCompany.h"

// The steps of the company-file adaptation, called by sfVersion適合 while FileVersion is below each
// step's version. Each runs in one transaction on the company file: it completes, writes its version
// into カイモ and FileVersion, and returns ""; or it fails, returns its error lines and leaves the
// file and FileVersion as they were. Each tests every table, column and row it adds, so it can run
// again on a file that already holds part of its changes.

// Renumbers the classifications (codes from 20 up move by ten, the equity codes by name), adds the
// classifications 14 and 20, and rebuilds eleven tables from their set-aside copies V0102T_….
QString sfVersion適合_V0103(version::IOpenCompany& company);
// Moves the classification codes of the profit-appropriation lines up by ten; with no lines nothing
// is written and the version stays.
QString sfVersion適合_V0104(version::IOpenCompany& company);
// T_会社情報: 取引先MDBPath, 取引先MDBパスワード, 全銀データPath.
QString sfVersion適合_V0115(version::IOpenCompany& company);
// T_税区分.貸借 accepts the empty text.
QString sfVersion適合_V0119(version::IOpenCompany& company);
// T_税率 with the rate change of 1997-04-01; メモ and 内部仕訳 (2 in every row) of the slips and templates.
QString sfVersion適合_V0128(version::IOpenCompany& company);
// T_会社情報: 円 1, レート 1, 多桁モード 2.
QString sfVersion適合_V0134(version::IOpenCompany& company);
// T_会社情報.法人マイナンバー (empty text), グループ 1 of T_税区分 and T_税率.
QString sfVersion適合_V0135(version::IOpenCompany& company);
