#pragma once

#include <QString>
#include <functional>

class IProxy;

// The end of both balance classes' saves, once the proxy knows its key names: the numbering fields
// (主科目ID of the header, 副科目ID of the sub-account rows), the screen's values written into the
// header row (when a screen is attached), then the header with its sub-account rows — the header
// alone for an account without sub-accounts (SubData 2). Failures chain under the caller's name.
QString saveBalanceAccount(IProxy& proxy, const QString& name,
                           const std::function<QString(IProxy&)>& writeScreen, const QString& headerTable,
                           const QString& subTable, const QString& 命令, int16_t SubData);
