/*
 * Shows T_推移表of試算表 on the transition screen as a grid, a selectable list and a line chart, and
 * creates the matching report. Grid, list and chart read the rows through one query with a fixed
 * sort order. The list remembers its query text, and the chart reopens it and pairs list entries
 * with records purely by position. Filling the list therefore comes before drawing the chart.
 */
#include "client/reports/試算表の推移表表示.h"

#include <QScrollBar>

#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/reports/Report推移表試算表.h"
#include "client/reports/transition/frm推移表.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Grid.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Chart.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Array.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// The colour values hold red in the lowest byte and blue in the third, the reverse of the usual
// RRGGBB notation.
constexpr uint32_t kRed = 0x000000FFu;
constexpr uint32_t kGreen = 0x0000FF00u;
constexpr uint32_t kBlue = 0x00FF0000u;
// Compared with the trimmed sub-account name, so the two inner spaces must match the text in the
// table exactly.
const QString kSubtotal = QStringLiteral("小  計");

std::shared_ptr<ado::Recordset> openLocal(const QString& sql) {
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(sql, gLocalConnection, ado::adOpenKeyset, ado::adLockOptimistic);
    return rst;
}

QString text(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

// A procedure's own failure line with an empty prefix.
QString failure(const QString& name) {
    const vb::Error e = vb::currentError();
    return dfSemCreate(name, e.number(), e.description(), QString());
}

// Colours the cells of a grid row from `from` to `to` (both included).
void colourRow(forms::FlexGrid& grid, int row, int from, int to, uint32_t colour) {
    for (int col = from; col <= to; ++col) {
        // Hidden columns are skipped. Colouring works through the grid's current cell, so the
        // caller's row and column selection is lost.
        if (grid.colWidth(col) == 0) continue;
        grid.setRow(row);
        grid.setCol(col);
        grid.setCellForeColor(colour);
    }
}

}  // namespace

// Takes every row of Type 2, and rows of Type 1 only where 副科目表示 is 1. A change of the sort order
// must reach the list and the chart together, since they match rows by position.
QString C試算表の推移表表示::query() {
    return QStringLiteral(
        "SELECT T_推移表of試算表.* From T_推移表of試算表 WHERE (((T_推移表of試算表.Type)=2)) OR "
        "(((T_推移表of試算表.Type)=1) AND ((T_推移表of試算表.副科目表示)=1)) ORDER BY "
        "T_推移表of試算表.部門の順番, "
        "T_推移表of試算表.集計No, T_推移表of試算表.部番号, T_推移表of試算表.科目分類, "
        "T_推移表of試算表.小科目分類, "
        "T_推移表of試算表.主科目の順番, T_推移表of試算表.Type, T_推移表of試算表.副科目のコード, "
        "T_推移表of試算表.貸借区分;");
}

void C試算表の推移表表示::sfSetGrid試算表の推移表(frm推移表& screen) {
    forms::FlexGrid& grid = *screen.grid();
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        const auto rst = openLocal(query());
        const bool departments = screen.部門フラグ();
        // All column positions derive from this one. Without departments the periods start at 3
        // and the last column is 18, giving 19 columns; with departments they are 4 and 19, giving
        // 20.
        const int first = departments ? 1 : 0;  // the code column
        const int periods = first + 3, last = periods + 15;
        grid.hide();
        grid.setFixedRows(1);
        grid.setRedraw(false);
        grid.setRows(1);
        grid.setCols(last + 1);
        grid.setRow(0);
        grid.setCol(0);
        if (departments) {
            grid.setTextMatrix(0, 0, QStringLiteral("部門名"));
            grid.setColWidth(0, 1000);
        }
        const QString headings[3] = {QStringLiteral("主科目の順番"), QStringLiteral("主科目名"),
                                     QStringLiteral("副科目名")};
        const int widths[3] = {500, 2250, 2250};
        for (int c = 0; c < 3; ++c) {
            grid.setTextMatrix(0, first + c, headings[c]);
            grid.setColWidth(first + c, widths[c]);
        }
        for (int i = 0; i < 15; ++i) {
            const QString label = screen.periodLabel(i);
            grid.setTextMatrix(0, periods + i, label);
            // A period without a label keeps its column at width 0, so the positions of the
            // following columns do not depend on how many periods are in use.
            grid.setColWidth(periods + i, label.isEmpty() ? 0 : departments ? 1500 : 1800);
        }
        grid.setTextMatrix(0, last, QStringLiteral("貸借区分"));
        grid.setColWidth(last, 0);
        grid.setRow(0);
        grid.setCol(0);
        grid.setRedraw(true);
        // A message from filling the grid is shown, and formatting goes on with the rows that are
        // there.
        if (const QString shown = sfShowGrid(&grid, rst, 0); !shown.isEmpty()) forms::msgBox(shown);
        const QString format = df金額Format();
        for (int row = 1; row < grid.rows(); ++row) {
            const QString code = grid.textMatrix(row, first);
            // Codes from 10000 upwards mark total rows: 10000 is removed from view and its row
            // turned blue, while 9999 stays visible.
            if (!code.isEmpty() && vb::Val(code) >= 10000) {
                grid.setTextMatrix(row, first, QString());
                colourRow(grid, row, first + 1, last, kBlue);
            }
            const QString sub = grid.textMatrix(row, first + 2).trimmed();
            // The colours are applied in a fixed order, and the later one wins: green replaces
            // blue on a sub-account row, and red then replaces either on a single negative amount.
            if (!sub.isEmpty() && sub != kSubtotal) colourRow(grid, row, 0, last, kGreen);
            for (int col = periods; col < last; ++col) {
                const QString cell = grid.textMatrix(row, col);
                // Empty cells are passed over before the currency conversion, so they stay empty
                // instead of being formatted as amounts.
                if (cell.isEmpty()) continue;
                const vb::Variant amount = vb::CCur(cell);
                grid.setTextMatrix(row, col, vb::Format(amount, format));
                if (vb::CDbl(amount) < 0) colourRow(grid, row, col, col, kRed);
            }
            // Tested last, because the marker sits in the hidden last column and is erased along
            // with the rest. Column 0 keeps its text.
            if (grid.textMatrix(row, last) == QStringLiteral("空白"))
                for (int col = 1; col <= last; ++col) grid.setTextMatrix(row, col, QString());
        }
        // Drops the current cell that colouring left somewhere in the grid.
        grid.setCurrentCell(-1, -1);
        grid.scrollToTop();
        grid.horizontalScrollBar()->setValue(0);
        grid.show();
        forms::setMousePointer(forms::pointer::Default);
    } catch (...) {
        // The failure may come while the grid is hidden or its redraw is off, so pointer, redraw
        // and visibility are all restored before the message appears.
        forms::setMousePointer(forms::pointer::Default);
        grid.setRedraw(true);
        grid.show();
        forms::msgBox(vb::currentError().description());
    }
}

QString C試算表の推移表表示::sfListデータ設定_試算表の推移表(frm推移表& screen) {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        forms::ListBox& list = *screen.list();
        list.clear();
        // Kept so that the chart can reopen the same rows in the same order as the list entries.
        listQuery_ = query();
        for (const auto rst = openLocal(listQuery_); !rst->eof(); rst->moveNext()) {
            const vb::Variant code = rst->value(QStringLiteral("主科目の順番"));
            list.addItem(text(rst->value(QStringLiteral("部門名"))) + QStringLiteral(" | ") +
                         vb::Format(code.isNull() ? vb::Variant(0) : code, u"#####"_qs) +
                         text(rst->value(QStringLiteral("主科目名"))) +
                         text(rst->value(QStringLiteral("副科目名"))));
        }
        forms::setMousePointer(forms::pointer::Default);
        return QString();
    } catch (...) {
        forms::setMousePointer(forms::pointer::Default);
        return failure(QStringLiteral("sfListデータ設定_試算表の推移表 "));
    }
}

QString C試算表の推移表表示::sfグラフデータ設定_FromList(frm推移表& screen) {
    try {
        // Falls back to the standard query when the list has not been filled by this object.
        const auto rst = openLocal(listQuery_.isEmpty() ? query() : listQuery_);
        // No rows counts as success and leaves the chart as it is, whereas rows without a
        // selection return a message.
        if (rst->eof()) return QString();
        const int periods = screen.periodCount();
        const forms::ListBox& list = *screen.list();
        int chosen = 0;
        for (int i = 0; i < list.count(); ++i) chosen += list.item(i)->isSelected() ? 1 : 0;
        if (chosen == 0) return QStringLiteral("No Selected");
        // Column 0 holds the period labels and each chosen row gets a column after it. Twelve
        // periods and two chosen rows give bounds 0 to 11 and 0 to 2.
        vb::Array data({{0, periods - 1}, {0, chosen}});
        for (int p = 0; p < periods; ++p) data(p, 0) = screen.periodLabel(p);
        QStringList series;
        // The recordset advances in the loop header, so a skipped entry still moves it on and
        // entry i stays paired with record i.
        for (int i = 0; i < list.count() && !rst->eof(); ++i, rst->moveNext()) {
            if (!list.item(i)->isSelected()) continue;
            const int column = int(series.size()) + 1;
            for (int p = 0; p < periods; ++p) {
                const vb::Variant v = rst->value(screen.periodLabel(p));
                // The period label doubles as the field name. Null stays Null instead of becoming
                // a zero point; other amounts are divided by 1000, so 1,250,000 is plotted as
                // 1250.
                data(p, column) = v.isNull() ? vb::Variant::null() : vb::Variant(vb::CDbl(v) / 1000);
            }
            series << text(rst->value(QStringLiteral("部門名"))) + u' ' +
                          text(rst->value(QStringLiteral("主科目名"))) +
                          text(rst->value(QStringLiteral("副科目名")));
        }
        forms::Chart& chart = *screen.chart();
        chart.setChartData(data);
        chart.setFootnoteText(QStringLiteral("単位 千円"));
        chart.setColumnCount(int(series.size()));
        // Chart columns count from 1, the series names from 0.
        for (int j = 1; j <= series.size(); ++j) chart.setColumnLabel(j, series[j - 1]);
        chart.setShowLegend(true);
        chart.refresh();
        return QString();
    } catch (...) {
        return failure(QStringLiteral("sfグラフデータ設定_FromList "));
    }
}

std::shared_ptr<report::Report> C試算表の推移表表示::newReport(int periods, const QString& 税,
                                                               const vb::Variant& 月の推移) {
    auto made = newReport推移表試算表(periods);
    made->set税(税);
    made->set月の推移(月の推移);
    return made;
}
