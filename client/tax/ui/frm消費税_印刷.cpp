// Printing of the output on display: the document's own printer settings, one query over the
// output's work table and its report shown in the report window.
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/tax/ui/Report消費税申告書.h"
#include "client/tax/ui/Report消費税簡易付表5.h"
#include "client/tax/ui/Report消費税計算書.h"
#include "client/tax/ui/Report科目別課税対象額集計表.h"
#include "client/tax/ui/Report課税売上割合計算書.h"
#include "client/tax/ui/frm消費税.h"
#include "client/tax/ui/消費税画面部品.h"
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
const QString k割合 = QStringLiteral("課税売上割合計算書");
const QString k計算書 = QStringLiteral("消費税計算書");
const QString kEmpty = QStringLiteral("RecordSet is Empty");

// The ratio statement as groups of its kinds of sales, each kind's lines in the order written.
const QString k割合Shape = QStringLiteral(
    " SHAPE {SELECT T_課税売上割合計算.何売上, Min(T_課税売上割合計算.順番) AS 最初 From T_課税売上割合計算 "
    "GROUP BY T_課税売上割合計算.何売上 ORDER BY Min(T_課税売上割合計算.順番); }  AS rst課税売上割合計算書 "
    "APPEND ({SELECT T_課税売上割合計算.* FROM T_課税売上割合計算 ORDER BY T_課税売上割合計算.順番; }  AS "
    "rst課税売上割合計算書Sub RELATE '何売上' TO '何売上') AS rst課税売上割合計算書Sub");
// The computation statement as one group per section title, in section order: a title that holds
// several categories is one group, printed once.
const QString k計算書Shape = QStringLiteral(
    " SHAPE {SELECT T_消費税計算書.各タイトル, Min(T_消費税計算書.順番) AS 最初 From T_消費税計算書 "
    "GROUP BY T_消費税計算書.各タイトル ORDER BY Min(T_消費税計算書.順番); }  AS rst消費税計算書 "
    "APPEND ({SELECT T_消費税計算書.* FROM T_消費税計算書 ORDER BY T_消費税計算書.順番; }  AS "
    "rst消費税計算書Sub RELATE '各タイトル' TO '各タイトル') AS rst消費税計算書Sub");

QString 控除方法名() {
    return g会社.控除方法 == 1 ? QStringLiteral("個別対応方法") : QStringLiteral("一括比例配分方法");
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
        return kEmpty;
    });
}

// The parent/child print data of a grouped statement, read once; "RecordSet is Empty" when it has
// no group or its first group no rows.
QString frm消費税::sfRstShape印刷データ設定(const QString& name, const QString& shape,
                                            const QString& chapter) {
    return vb::trap(name, [&] {
        rst印刷_.reset();
        auto parents = std::make_shared<ado::Recordset>();
        parents->open(shape, gLocalConnection);
        if (parents->bof() && parents->eof()) return kEmpty;
        const auto first = parents->value(chapter).objectAs<ado::Recordset>();
        if (!first || (first->bof() && first->eof())) return kEmpty;
        rst印刷_ = parents;
        return QString();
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
    if (表名() == k割合)
        r = sfRstShape印刷データ設定(QStringLiteral("sfRst課税売上割合計算書印刷データ設定 "), k割合Shape,
                                     QStringLiteral("rst課税売上割合計算書Sub"));
    else if (表名() == k計算書)
        r = sfRstShape印刷データ設定(QStringLiteral("sfRst消費税計算書印刷データ設定 "), k計算書Shape,
                                     QStringLiteral("rst消費税計算書Sub"));
    else if (表名() == k申告書)
        r = sfRst印刷データ設定(QStringLiteral("sfRst消費税申告書印刷データ設定 "),
                                QStringLiteral("SELECT * FROM T_消費税申告書 ORDER BY [No];"));
    else if (表名() == k付表5)
        r = sfRst印刷データ設定(QStringLiteral("sfRst消費税簡易付表5印刷データ設定 "),
                                QStringLiteral("SELECT * FROM T_消費税簡易付表5 ORDER BY 順番;"));
    else if (表名() == k科目別)
        r = sfRst印刷データ設定(
            QStringLiteral("sfRst科目別課税対象額集計表印刷データ設定 "),
            QStringLiteral("SELECT * FROM T_消費税対象集計 ORDER BY 主科目の順番, コード;"));
    if (r == kEmpty) {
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
    if (表名() == k割合) {
        auto made = std::make_shared<Report課税売上割合計算書>();
        made->set期間(period);
        made->set説明(説明());
        made->set税率(rateNames(計算_->売上割合行()));
        report_ = made;
    } else if (表名() == k計算書) {
        auto made = std::make_shared<Report消費税計算書>();
        made->set期間(period + QStringLiteral("   控除税額の計算方法 : ") + 控除方法名());
        made->set説明(説明());
        made->set税率(rateNames(計算_->計算書行()));
        report_ = made;
    } else if (表名() == k申告書) {
        auto made = std::make_shared<Report消費税申告書>();
        made->set期間(period);
        made->set制度等(QStringLiteral("採用した課税制度: ") +
                        (申告書簡易_ ? QStringLiteral("簡易課税") : QStringLiteral("原則課税")) +
                        QStringLiteral("     控除税額の計算方法:") + 控除方法名());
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
    applyDocumentSettings(*report_, 印刷設定_);
    report_->refresh();
    report_->show();
}
