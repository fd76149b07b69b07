// The sub-account summary's print data and its outputs.
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/reports/Report副科目集計表2.h"
#include "client/reports/ResultPrint.h"
#include "client/reports/frm副科目集計表.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Error.h"

namespace {
// Feeds one report from a two-level query. preparePrint reads the document's printer settings,
// then runs the query into print_, and returns false after telling the user when either step gives
// nothing usable. output passes that recordset and the heading texts to a new report. It
// dereferences print_, so it may follow only a preparePrint that returned true.
const QString kEmpty = QStringLiteral("RecordSet is Empty");
}  // namespace

// Every department of the table, one reading on the program's own connection to the local database.
QString frm副科目集計表::sfRst副科目集計表印刷データ設定() {
    return vb::trap(QStringLiteral("sfRst副科目集計表印刷データ設定 "), [&]() -> QString {
        // Dropped before the query, so an error or an empty table leaves print_ null instead of
        // holding an earlier run's rows.
        print_.reset();
        auto rst = std::make_shared<ado::Recordset>();
        // Parent and child both turn a Null department into 0, so company-wide rows meet under one
        // RELATE key. The parent groups only main accounts below 10000; child rows from 10000
        // upward still come through, with 主コード blank.
        rst->open(
            QStringLiteral(
                " SHAPE {SELECT IIf(IsNull([部門の順番]),0,[部門の順番]) AS 部門, '【' & "
                "IIf(IsNull([部門名]),'全社',[部門名]) & '】' AS 部門の名 From T_副科目集計表 Where "
                "(((T_副科目集計表.主科目の順番) < 10000)) GROUP BY "
                "IIf(IsNull([部門の順番]),0,[部門の順番]), '【' & "
                "IIf(IsNull([部門名]),'全社',[部門名]) & '】'; }  AS rst副科目集計表 APPEND ({SELECT "
                "IIf(Val([T_副科目集計表].[主科目の順番])>=10000,'',[T_副科目集計表].[主科目の順番]) AS "
                "主コード, "
                "T_副科目集計表.主科目名, Right([副科目のコード],4) AS 副コード, T_副科目集計表.副科目名, "
                "T_副科目集計表.前月残高, T_副科目集計表.借方, T_副科目集計表.貸方, T_副科目集計表.当月残高, "
                "T_副科目集計表.残高, IIf(IsNull([部門の順番]),0,[部門の順番]) AS 部門, "
                "T_副科目集計表.主科目の順番 "
                "FROM T_副科目集計表 LEFT JOIN T_科目分類 ON T_副科目集計表.小科目分類 = "
                "T_科目分類.小科目分類 "
                "ORDER BY T_副科目集計表.主科目の順番, T_副科目集計表.Type, T_副科目集計表.副科目のコード, "
                "T_副科目集計表.貸借区分; }  AS rst副科目集計表sub RELATE '部門' TO '部門') AS "
                "rst副科目集計表sub"),
            gLocalConnection);
        if (rst->bof() && rst->eof()) return kEmpty;
        print_ = rst;
        return QString();
    });
}

bool frm副科目集計表::preparePrint() {
    if (const QString r = readDocumentPrinter(QStringLiteral("副科目集計表印刷"), printer_); !r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return false;
    }
    const QString r = sfRst副科目集計表印刷データ設定();
    // Tested before the general error branch, which would otherwise report an empty table as a
    // failure.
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

void frm副科目集計表::output(bool preview) {
    auto report = std::make_shared<Report副科目集計表2>();
    report->set会社名(g会社.会社名);
    report->set期間(period_->text());
    report->set税(tax_->text());
    report->set部門名(title_->text().isEmpty() ? QStringLiteral("全社") : title_->text());
    // Shared ownership keeps a previewed report alive after this method returns.
    report_ = report;
    if (const QString r = outputReport(*report, *print_, printer_, preview); !r.isEmpty())
        forms::msgBox(r, forms::mb::OKOnly);
}
