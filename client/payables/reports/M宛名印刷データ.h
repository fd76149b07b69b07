#pragma once

#include <QString>
#include <memory>

namespace ado {
class Recordset;
}

// The address-label rows of a payment: one row of T_宛名印刷作業テーブル (local database) per line
// shown in `lines`, from the line's supplier in T_名簿 of the payables file, read for all lines by
// one query with bound numbers. The honorific of the supplier's 敬称ID (1 " 御中", 2 " 様", else
// " 行") goes onto the department when there is one, else onto the second name line when there is
// one, else onto the name. Every line is checked before the table is touched: a line without
// supplier, or whose supplier is no longer in T_名簿, is named in the failure and the table keeps its
// rows; otherwise the table is emptied and refilled in one transaction. On success `labels` holds all
// its rows by 順番, forward only and read-only. Result string.
QString sfRst宛名印刷データ設定(const ado::Recordset& lines, std::shared_ptr<ado::Recordset>& labels);
