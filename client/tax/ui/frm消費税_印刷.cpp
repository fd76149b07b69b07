// Printing of the output on display: the document's own printer settings, one query over the
// output's work table and its report shown in the report window.
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/tax/ui/Report消費税申告書.h"
#include "client/tax/ui/Report消費税簡易付表5.h"
#include "client/tax/ui/Report科目別課税対象額集計表.h"
#include "client/tax/ui/frm消費税.h"
#include "controls/hizuke/ControlHizuke.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/report/PrinterSetup.h"
#include "runtime/vb/Error.h"

namespace {

const QString k申告書 = QStringLiteral("消費税申告書");
const QString k付表5 = QStringLiteral("控除対象仕入税額の計算書");
const QString k科目別 = QStringLiteral("科目別課税対象額集計表");

report::PrinterSetup jobSetup(const プリンタ設定DataType& s) {
    return report::PrinterSetup{s.プリンタ名,  s.サイズ,       s.印刷の向き,     s.給紙方法,
                                s.Topマージン, s.Leftマージン, s.Bottomマージン, s.Rightマージン};
}

}  // namespace

// The rows of the output's work table in print order, read once; "RecordSet is Empty" for none.
QString frm消費税::sfRst印刷データ設定(const QString& name, const QString& sql) {
    return vb::trap(name, [&] {
        rst印刷_ = std::make_shared<ado::Recordset>();
        rst印刷_->open(sql, gLocalConnection, ado::adOpenStatic, ado::adLockReadOnly);
        if (!rst印刷_->eof()) return QString();
        rst印刷_->close();
        rst印刷_.reset();
        return QStringLiteral("RecordSet is Empty");
    });
}

// Before the condition: the printer settings of "印刷" + the output's name and its print data.
// False ends the command.
bool frm消費税::preparePrint() {
    QString r = sfGetFrontEndプリンタ設定(QStringLiteral("印刷") + 表名(), 印刷設定_);
    if (r.isEmpty() && 印刷設定_.プリンタ名.isEmpty()) r = report::kNoPrinterText;
    if (!r.isEmpty()) {
        forms::msgBox(r, forms::mb::OKOnly);
        return false;
    }
    rst印刷_.reset();
    // Nothing shown yet: the condition check that follows answers.
    if (!表名().isEmpty() && 表名() != k申告書 && 表名() != k付表5 && 表名() != k科目別) {
        forms::msgBox(QStringLiteral("「") + 表名() + QStringLiteral("」の印刷はまだ用意されていません。"),
                      forms::mb::OKOnly);
        return false;
    }
    if (表名() == k申告書)
        r = sfRst印刷データ設定(QStringLiteral("sfRst消費税申告書印刷データ設定 "),
                                QStringLiteral("SELECT * FROM T_消費税申告書 ORDER BY [No];"));
    else if (表名() == k付表5)
        r = sfRst印刷データ設定(QStringLiteral("sfRst消費税簡易付表5印刷データ設定 "),
                                QStringLiteral("SELECT * FROM T_消費税簡易付表5 ORDER BY 順番;"));
    else if (表名() == k科目別)
        r = sfRst印刷データ設定(
            QStringLiteral("sfRst科目別課税対象額集計表印刷データ設定 "),
            QStringLiteral("SELECT * FROM T_消費税対象集計 ORDER BY 主科目の順番, コード;"));
    if (r == QStringLiteral("RecordSet is Empty")) {
        forms::msgBox(QStringLiteral("データがありません"), forms::mb::OKOnly);
        return false;
    }
    if (!r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    return true;
}

// The report of the output on display over its print data, shown in the report window; nothing
// when no print data was read.
void frm消費税::showReport(const 消費税条件& condition) {
    if (!rst印刷_) return;
    const QString period = QStringLiteral("自 ") + condition.from.toString(QStringLiteral("yyyy/MM/dd")) +
                           QStringLiteral("  至 ") + condition.to.toString(QStringLiteral("yyyy/MM/dd"));
    if (表名() == k申告書) {
        auto made = std::make_shared<Report消費税申告書>();
        made->set期間(period);
        made->set制度等(
            QStringLiteral("採用した課税制度: ") +
            (g会社.税計算方法 == 1 ? QStringLiteral("原則課税") : QStringLiteral("簡易課税")) +
            QStringLiteral("     控除税額の計算方法:") +
            (g会社.控除方法 == 1 ? QStringLiteral("個別対応方法") : QStringLiteral("一括比例配分方法")));
        report_ = made;
    } else if (表名() == k科目別) {
        // The layout of the last build, whatever the check box shows now.
        if (計算_->m副科目別集計()) {
            auto made = std::make_shared<Report科目別課税対象額集計表副>();
            made->set期間(period);
            report_ = made;
        } else {
            auto made = std::make_shared<Report科目別課税対象額集計表主>();
            made->set期間(period);
            report_ = made;
        }
    } else {
        auto made = std::make_shared<Report消費税簡易付表5>();
        made->set期間(QStringLiteral("自 ") + date(0)->MyDate() + QStringLiteral("  至 ") +
                      date(1)->MyDate());
        report_ = made;
    }
    report_->setDataSource(*rst印刷_);
    report_->setPrinterSetup(jobSetup(印刷設定_));
    report_->topMargin = 印刷設定_.Topマージン;
    report_->leftMargin = 印刷設定_.Leftマージン;
    report_->bottomMargin = 印刷設定_.Bottomマージン;
    report_->rightMargin = 印刷設定_.Rightマージン;
    report_->refresh();
    report_->show();
}
