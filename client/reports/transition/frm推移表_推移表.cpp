// The transition table (T_推移表): its grid, its line chart and the print data of the transition
// table and of the month-stepped trial balance.
#include <QScrollBar>

#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/reports/transition/frm推移表.h"
#include "common/ui/M安全なプロシージャ_Grid.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Chart.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

constexpr uint32_t kRed = 0x000000FFu;
const QString kEmpty = QStringLiteral("RecordSet is Empty");

// The defaults serve the grid and the chart; the print data asks for a static, read-only cursor
// instead. Errors from open are passed on as vb::Error for the caller to handle.
std::shared_ptr<ado::Recordset> openLocal(const QString& sql, ado::CursorType cursor = ado::adOpenKeyset,
                                          ado::LockType lock = ado::adLockOptimistic) {
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(sql, gLocalConnection, cursor, lock);
    return rst;
}

double numberOf(const QString& text) { return text.isEmpty() ? 0 : vb::Val(text); }

}  // namespace

// Opens the table, sets up headings and widths, lets sfShowGrid fill in the rows and then rewrites
// the cells for display. Failure to open, an empty table and an error during the build each end in
// gridFailed, which closes the screen.
void frm推移表::sfSetGrid推移表() {
    std::shared_ptr<ado::Recordset> rst;
    try {
        rst = openLocal(
            QStringLiteral("SELECT T_推移表.* From T_推移表 ORDER BY T_推移表.コード, T_推移表.Type;"));
    } catch (const vb::Error& e) {
        return gridFailed(vb::errorLine(QStringLiteral("sfSetGrid推移表 "), e.number(), e.description()));
    }
    if (rst->bof() && rst->eof()) return gridFailed(QStringLiteral("データがありません"));
    const QString r = vb::trap(QStringLiteral("sfSetGrid推移表 "), [&] {
        grid_->hide();
        grid_->setFixedRows(1);
        grid_->setRedraw(false);
        grid_->setRows(1);
        // 19 columns: three for code, text and type, 15 for the periods (3 to 17) and the total at
        // 18.
        grid_->setCols(19);
        const QString headings[3] = {QStringLiteral("コード"), QStringLiteral("摘要"),
                                     QStringLiteral("Type")};
        const int widths[3] = {720, 2250, 500};
        for (int c = 0; c < 3; ++c) {
            grid_->setTextMatrix(0, c, headings[c]);
            grid_->setColWidth(c, widths[c]);
        }
        for (int i = 0; i < 15; ++i) {
            const QString label = periodLabel(i);
            grid_->setTextMatrix(0, i + 3, label);
            // An unused period keeps its column at width 0 instead of being dropped, so the total
            // stays at column 18 however many periods there are.
            grid_->setColWidth(i + 3, label.isEmpty() ? 0 : 1650);
        }
        grid_->setTextMatrix(0, 18, QStringLiteral("合計金額"));
        grid_->setColWidth(18, 1500);
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->setRedraw(true);
        if (const QString shown = sfShowGrid(grid_, rst, 0); !shown.isEmpty()) forms::msgBox(shown);
        for (int row = 1; row < grid_->rows(); ++row) {
            // Runs after the fill because it changes the cell texts: codes from 10000 up are
            // blanked, and a Type other than 1 reads 累計.
            if (numberOf(grid_->textMatrix(row, 0)) >= 10000) grid_->setTextMatrix(row, 0, QString());
            grid_->setTextMatrix(
                row, 2,
                numberOf(grid_->textMatrix(row, 2)) == 1 ? QStringLiteral("発生") : QStringLiteral("累計"));
            for (int col = 3; col <= 18; ++col) formatAmountCell(row, col);
        }
        showGrid();
        return QString();
    });
    // A grid that could not be built is closed with the error that stopped it.
    if (!r.isEmpty()) gridFailed(r);
}

// The cell's value in the company's amount format (a blank cell stays blank); below zero in red.
void frm推移表::formatAmountCell(int row, int col) {
    const QString text = grid_->textMatrix(row, col);
    if (text.isEmpty()) return;
    const QString formatted = vb::Format(vb::CCur(text), df金額Format());
    grid_->setTextMatrix(row, col, formatted);
    // The sign is tested on the formatted text, so an amount the format rounds to zero is not
    // coloured. Commas are removed because Val stops at them and would read "-1,234" as -1.
    if (vb::Val(QString(formatted).remove(u',')) < 0) {
        // The colour applies to the current cell, so the cell is made current first; showGrid
        // clears that position once the loop is done.
        grid_->setRow(row);
        grid_->setCol(col);
        grid_->setCellForeColor(kRed);
    }
}

void frm推移表::showGrid() {
    grid_->setCurrentCell(-1, -1);
    grid_->scrollToTop();
    grid_->horizontalScrollBar()->setValue(0);
    grid_->show();
}

// Queries one row per account for the chosen type and hands it to the chart as a series over the
// periods. Option 1 selects Type 1, any other value Type 2; check value 2 leaves out code 10000.
QString frm推移表::sfグラフデータ設定() {
    return vb::trap(QStringLiteral("sfグラフデータ設定 "), [&] {
        QString sql = QStringLiteral(
            "SELECT IIf([コード]=10000,'',CStr([コード])) AS 番号, T_推移表.摘要, "
            "IIf([Type]=1,'発生','累計') AS タイプ ");
        const int periods = periodCount();
        for (int i = 0; i < periods; ++i) sql += QStringLiteral(", T_推移表.[%1] ").arg(periodLabel(i));
        sql += QStringLiteral(", T_推移表.合計金額 From T_推移表 ");
        sql += option_->Value() == 1 ? QStringLiteral(" WHERE T_推移表.Type=1 ")
                                     : QStringLiteral(" WHERE T_推移表.Type=2 ");
        if (check_->Value() == 2) sql += QStringLiteral(" and T_推移表.コード <> 10000 ");
        sql += QStringLiteral(" ORDER BY T_推移表.コード, T_推移表.Type;");
        auto rst = openLocal(sql);
        const int records = rst->recordCount();
        // First index is the period, second the series, with column 0 kept for the period labels.
        // 12 periods and 5 records give 0 to 11 by 0 to 5, so recordCount must match the rows
        // walked below.
        vb::Array data({{0, periods - 1}, {0, records}});
        for (int j = 0; j < periods; ++j) data(j, 0) = periodLabel(j);
        QStringList series;
        for (int k = 1; !rst->eof(); ++k, rst->moveNext()) {
            for (int i = 0; i < periods; ++i) {
                const vb::Variant v = rst->value(periodLabel(i));
                // Amounts are scaled to thousands to match the footnote: 1,250,000 becomes 1250.
                // Null stays null and is not drawn as a zero amount.
                data(i, k) = v.isNull() ? vb::Variant::null() : vb::Variant(vb::CDbl(v) / 1000);
            }
            series << vb::CStr(rst->value(QStringLiteral("摘要"))) + u' ' +
                          vb::CStr(rst->value(QStringLiteral("タイプ")));
        }
        chart_->setChartData(data);
        chart_->setFootnoteText(QStringLiteral("単位 千円"));
        chart_->setColumnCount(records);
        // Chart columns count from 1, the list of names from 0.
        for (int k = 1; k <= records; ++k) chart_->setColumnLabel(k, series[k - 1]);
        chart_->setShowLegend(true);
        chart_->setMinorDivision(0);
        chart_->refresh();
        return QString();
    });
}

QString frm推移表::sfRst推移表印刷データ設定() {
    return vb::trap(QStringLiteral("sfRst推移表印刷データ設定 "), [&] {
        const QString sql =
            タイトル() == QStringLiteral("試算表の推移表")
                ? QStringLiteral(
                      "SELECT T_推移表of試算表.* From T_推移表of試算表 WHERE (((T_推移表of試算表.Type)=2)) "
                      "OR "
                      "(((T_推移表of試算表.Type)=1) AND ((T_推移表of試算表.副科目表示)=1)) ORDER BY "
                      "T_推移表of試算表.部門の順番, T_推移表of試算表.集計No, T_推移表of試算表.部番号, "
                      "T_推移表of試算表.科目分類, T_推移表of試算表.小科目分類, "
                      "T_推移表of試算表.主科目の順番, "
                      "T_推移表of試算表.Type, T_推移表of試算表.副科目のコード, T_推移表of試算表.貸借区分;")
                : QStringLiteral(
                      "SELECT T_推移表.* From T_推移表 ORDER BY T_推移表.[コード], T_推移表.[Type];");
        // One query: the table was written before the screen was shown, so asking again finds nothing new.
        rst印刷_ = openLocal(sql, ado::adOpenStatic, ado::adLockReadOnly);
        // An empty result is closed and reported as kEmpty, which preparePrint turns into the
        // no-data message. Otherwise the recordset stays open in rst印刷_, because the report reads
        // from it afterwards.
        if (rst印刷_->eof()) {
            rst印刷_->close();
            return kEmpty;
        }
        return QString();
    });
}
