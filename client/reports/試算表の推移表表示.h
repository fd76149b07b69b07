#pragma once

#include <QString>
#include <memory>

#include "client/reports/transition/I試算表の推移表.h"

// The month-stepped trial balance on the transition screen: the grid of T_推移表of試算表 (20 columns
// with departments, 19 without; total rows blue without code, sub-account rows green, negative
// amounts red, spacer rows blank), the list of its rows and the line chart of the chosen ones in
// thousands. Nothing here writes to the table.
class C試算表の推移表表示 : public I試算表の推移表 {
public:
    // The one query of the grid, the list and the print data.
    static QString query();

    void sfSetGrid試算表の推移表(frm推移表& screen) override;
    QString sfListデータ設定_試算表の推移表(frm推移表& screen) override;
    QString sfグラフデータ設定_FromList(frm推移表& screen) override;
    std::shared_ptr<report::Report> newReport(int periods, const QString& 税,
                                              const vb::Variant& 月の推移) override;

private:
    QString listQuery_;
};
