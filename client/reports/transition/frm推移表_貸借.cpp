// The debit and credit transition (T_推移表貸借): its grid, which numbers the rows in display order,
// and its print data.
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/reports/transition/frm推移表.h"
#include "common/ui/M安全なプロシージャ_Grid.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Error.h"

// Writes the display order into the table first and fills the grid from the same recordset
// afterwards, so table and screen agree. Failures end in gridFailed; an empty string from the
// trapped block means success.
void frm推移表::sfSetGrid推移表貸借() {
    // Only the text is stored here. Sorting by NO becomes meaningful once the loop below has
    // numbered the rows, so the print data has to be opened after this method has run.
    strSQL_ = QStringLiteral("SELECT T_推移表貸借.* From T_推移表貸借 ORDER BY T_推移表貸借.NO;");
    // 年月 is the second key in both modes, which keeps the periods of one account on consecutive
    // rows. The blanking of repeated names further down relies on that.
    const QString order = fuku() ? QStringLiteral("ORDER BY T_推移表貸借.副科目のコード, T_推移表貸借.年月;")
                                 : QStringLiteral("ORDER BY T_推移表貸借.主科目の順番, T_推移表貸借.年月;");
    auto rst = std::make_shared<ado::Recordset>();
    try {
        rst->open(QStringLiteral("SELECT T_推移表貸借.* From T_推移表貸借 ") + order, gLocalConnection,
                  ado::adOpenKeyset, ado::adLockOptimistic);
    } catch (const vb::Error& e) {
        return gridFailed(vb::errorLine(QStringLiteral("sfSetGrid推移表貸借 "), e.number(), e.description()));
    }
    // Both flags are set together only for an empty recordset. Leaving here keeps moveFirst and
    // the grid setup from running without rows.
    if (rst->bof() && rst->eof()) return gridFailed(QStringLiteral("データがありません"));
    const QString r = vb::trap(QStringLiteral("sfSetGrid推移表貸借 "), [&] {
        // The display order becomes the table's NO, which the print data and the export follow.
        for (int32_t number = 1; !rst->eof(); ++number, rst->moveNext()) {
            rst->setValue(QStringLiteral("NO"), number);
            rst->update();
        }
        // The numbering loop leaves the cursor past the last row, so it goes back before
        // sfShowGrid receives the recordset.
        rst->moveFirst();
        grid_->hide();
        grid_->setFixedRows(1);
        grid_->setRedraw(false);
        grid_->setRows(1);
        grid_->setCols(9);
        struct Column {
            const char16_t* heading;
            int width;
        };
        // Without sub-accounts their two columns get width 0 instead of being left out, so the
        // amounts stay in columns 5 to 8 in both modes.
        const int subWidth = fuku() ? 1000 : 0;
        const Column columns[9] = {{u"年月", 1500},
                                   {u"主科目の順番", 1000},
                                   {u"主科目名", 2000},
                                   {u"副科目のコード", subWidth},
                                   {u"副科目名", fuku() ? 2000 : 0},
                                   {u"前月残高", 1700},
                                   {u"借方金額", 1700},
                                   {u"貸方金額", 1700},
                                   {u"当月残高", 1700}};
        for (int c = 0; c < 9; ++c) {
            grid_->setTextMatrix(0, c, QString::fromUtf16(columns[c].heading));
            grid_->setColWidth(c, columns[c].width);
        }
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->setRedraw(true);
        if (const QString shown = sfShowGrid(grid_, rst, 0); !shown.isEmpty()) forms::msgBox(shown);
        // Until the rows are filled, these two headings carry the table's field names; the shorter
        // captions replace them only afterwards.
        grid_->setTextMatrix(0, 1, QStringLiteral("番号"));
        grid_->setTextMatrix(0, 3, QStringLiteral("コード"));
        const QString first = periodLabel(0);
        for (int row = 1; row < grid_->rows(); ++row) {
            // Only the row of the first period keeps the account columns, so a name shows once
            // above its later periods.
            if (grid_->textMatrix(row, 0) != first)
                for (int col = 1; col <= 4; ++col) grid_->setTextMatrix(row, col, QString());
            for (int col = 5; col <= 8; ++col) formatAmountCell(row, col);
        }
        showGrid();
        return QString();
    });
    if (!r.isEmpty()) gridFailed(r);
}

// The rows in NO order, as the grid numbered them. The account names stay on every row of the
// table: the report leaves them blank on an account's later periods.
QString frm推移表::sfRst推移表貸借印刷データ設定() {
    return vb::trap(QStringLiteral("sfRst推移表貸借印刷データ設定 "), [&] {
        rst印刷_ = std::make_shared<ado::Recordset>();
        rst印刷_->open(strSQL(), gLocalConnection, ado::adOpenStatic, ado::adLockReadOnly);
        // An empty result is closed at once and reported as text; otherwise rst印刷_ stays open, on
        // its first row, for the report.
        if (rst印刷_->eof()) {
            rst印刷_->close();
            return QStringLiteral("RecordSet is Empty");
        }
        return QString();
    });
}
