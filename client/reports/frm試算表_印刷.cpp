// The trial-balance window's print data and its outputs.
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/reports/Report試算表.h"
#include "client/reports/ResultPrint.h"
#include "client/reports/frm試算表.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Error.h"

namespace {

// Returned in place of an error text; preparePrint compares with it to tell an empty table from a
// failure.
const QString kEmpty = QStringLiteral("RecordSet is Empty");
// The same ranges as the three grids: 集計No 1 gives 1, 5 gives 2 and 8 gives 3.
const QString kStatementNo = QStringLiteral("IIf([T_試算表].[集計No]<=1,1,IIf([T_試算表].[集計No]>=8,3,2))");
// Company-wide rows have no department, and Null would match nothing in the RELATE clauses; 0
// gives the levels a common key.
const QString kDepartment = QStringLiteral("IIf(IsNull([部門の順番]),0,[部門の順番])");

// Builds three nested levels: departments, their statements, and the lines, tied by 部門 and then by
// 表No with 部門. The outer level looks only at numbers below 10000, so a department with nothing but
// subtotal rows does not appear.
QString printCommand(bool subAccounts) {
    const QString statementName = QStringLiteral(
        "IIf([T_試算表].[集計No]<=1,'貸借対照表',IIf([T_試算表].[集計No]>=8,'製造原価報告書','損益計算書'))");
    const QString departmentName = QStringLiteral("'【' & IIf(IsNull([部門名]),'全社',[部門名]) & '】'");
    // Each literal is filled by its own arg call, so a marker changes meaning between them: %2 is
    // the department name in the first and the statement number in the second, and %1 in the last
    // is the statement number, not the department.
    return QStringLiteral(
               "SHAPE {SELECT %1 AS 部門, %2 AS 部門の名 From T_試算表 Where (((T_試算表.主科目の順番) < "
               "10000)) "
               "GROUP BY %1, %2; }  AS rst試算表 APPEND (( SHAPE {SELECT %1 AS 部門, %3 AS 表No, %4 AS 表名 "
               "FROM T_試算表 LEFT JOIN T_科目分類 ON T_試算表.小科目分類 = T_科目分類.小科目分類 ")
               .arg(kDepartment, departmentName, kStatementNo, statementName) +
           (g会社.業種区分 == 2 ? QStringLiteral(" WHERE (((T_科目分類.集計No)<8)) ") : QString()) +
           QStringLiteral(
               "GROUP BY %1, %2, %3 ORDER BY %2; }  AS rst試算表sub1 APPEND ({ "
               "SELECT IIf(Val([T_試算表].[主科目の順番])>=10000,'',[T_試算表].[主科目の順番]) AS コード, "
               "T_試算表.主科目名, T_試算表.副科目名, T_試算表.前月残高, T_試算表.借方, T_試算表.貸方, "
               "T_試算表.当月残高, T_試算表.残高, %2 AS 表No, %1 AS 部門, T_試算表.主科目の順番 "
               "FROM T_試算表 LEFT JOIN T_科目分類 ON T_試算表.小科目分類 = T_科目分類.小科目分類 ")
               .arg(kDepartment, kStatementNo, statementName) +
           (subAccounts ? QStringLiteral("Where (((T_試算表.Type) = 2)) Or (((T_試算表.Type) = 1) And "
                                         "((T_試算表.副科目表示) = 1)) ")
                        : QStringLiteral("Where (((T_試算表.Type) = 2)) ")) +
           QStringLiteral(
               "ORDER BY %1, T_試算表.集計No, T_試算表.部番号, T_試算表.科目分類, T_試算表.小科目分類, "
               "T_試算表.主科目の順番, T_試算表.Type, T_試算表.副科目のコード, T_試算表.貸借区分; "
               "}  AS rst試算表sub2 RELATE '表No' TO '表No','部門' TO '部門') AS rst試算表sub2) AS "
               "rst試算表sub1 RELATE '部門' TO '部門') AS rst試算表sub1")
               .arg(kStatementNo);
}

}  // namespace

// One reading on the program's own connection to the local database, which has written the table
// already: what it reads is what the grids show.
QString frm試算表::sfRst試算表印刷データ設定() {
    return vb::trap(QStringLiteral("sfRst試算表印刷データ設定 "), [&]() -> QString {
        // Dropped first, so a failed or empty reading leaves no earlier data behind for printing.
        print_.reset();
        auto rst = std::make_shared<ado::Recordset>();
        rst->open(printCommand(副科目印刷しない_ != 1), gLocalConnection);
        if (rst->bof() && rst->eof()) return kEmpty;
        // The statements of the first department; without any, there is nothing to print even
        // though the outer level has a row.
        const auto statements = rst->value(QStringLiteral("rst試算表Sub1")).objectAs<ado::Recordset>();
        if (!statements || (statements->bof() && statements->eof())) return kEmpty;
        print_ = rst;
        return QString();
    });
}

// Fills printer_ and print_, which output() uses without checking, so output() may run only after
// this has returned true.
bool frm試算表::preparePrint() {
    if (const QString r = readDocumentPrinter(QStringLiteral("試算表印刷"), printer_); !r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return false;
    }
    const QString r = sfRst試算表印刷データ設定();
    if (r == kEmpty) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return false;
    }
    if (!r.isEmpty()) {
        forms::msgBox(r + QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
        return false;
    }
    return true;
}

void frm試算表::output(bool preview) {
    // Follows the same flag as the query in sfRst試算表印刷データ設定, so the layout without sub-accounts
    // meets data without them.
    std::shared_ptr<Report試算表> report = 副科目印刷しない_ == 1 ? std::make_shared<Report試算表副科目なし>()
                                                                  : std::make_shared<Report試算表>();
    report->set会社名(g会社.会社名);
    // Period and tax text are taken from the window's labels, so the paper says what the screen
    // says.
    report->set期間(period_->text());
    report->set税(tax_->text());
    // Held in the member so that the report outlives this call; the next output replaces it.
    report_ = report;
    if (const QString r = outputReport(*report, *print_, printer_, preview); !r.isEmpty())
        forms::msgBox(r, forms::mb::OKOnly);
}
