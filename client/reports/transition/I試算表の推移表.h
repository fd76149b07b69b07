#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "runtime/vb/Variant.h"

class frm推移表;
namespace report {
class Report;
}

// What the transition screen asks of the month-stepped trial balance when it shows that kind
// ("試算表の推移表"): its grid, the list of rows to chart and the chart drawn from the chosen rows,
// and its three report layouts. The month-stepped trial balance provides it; until it is installed
// the screen shows that kind with an empty grid and no chart or layouts.
class I試算表の推移表 {
public:
    virtual ~I試算表の推移表() = default;
    // Fills the screen's grid from T_推移表of試算表 (closing the screen when the table is empty).
    virtual void sfSetGrid試算表の推移表(frm推移表& screen) = 0;
    // Fills the screen's list with the rows that can be charted. Result string.
    virtual QString sfListデータ設定_試算表の推移表(frm推移表& screen) = 0;
    // Charts the rows chosen in the list: "No Selected" when none is chosen. Result string.
    virtual QString sfグラフデータ設定_FromList(frm推移表& screen) = 0;
    // A new report of the layout with that many period columns (12, 14 or 15), given its tax label
    // and period table.
    virtual std::shared_ptr<report::Report> newReport(int periods, const QString& 税,
                                                      const vb::Variant& 月の推移) = 0;
};

// The month-stepped trial balance installs its maker here; each screen of that kind takes a new one.
void set試算表の推移表(std::function<std::unique_ptr<I試算表の推移表>()> maker);
std::unique_ptr<I試算表の推移表> new試算表の推移表();
