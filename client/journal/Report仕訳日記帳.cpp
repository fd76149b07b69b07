/*
 * Lays out the journal of a period as a report and reads its data from the company file. The
 * constructor builds the sections and binds their boxes by column name, while sfRst印刷データ設定 opens a
 * shaped set with the slips as parent rows and their lines as child rows. The two halves meet only
 * through names: the column aliases in kLines and the member name rst仕訳伝票明細 must match what the
 * constructor binds. A caller can take the period's bounds from df月の期間.
 */
#include "client/journal/Report仕訳日記帳.h"

#include <tuple>

#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/journal/Report仕訳検索.h"
#include "common/M安全なプロシージャ_Result.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/report/FieldText.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

// The last place is a 0, so a total of zero still prints as ¥0; 1234567 prints as ¥1,234,567.
const QString kTotalFormat = QStringLiteral("¥#,##0");

// The 28 line columns over the lines, their accounts and departments.
const char* kLines =
    "SELECT T_仕訳伝票明細.ID, T_仕訳伝票明細.順番, T_仕訳伝票明細.日付, T_主科目.主科目の順番 AS "
    "借方主科目の順番, "
    "T_主科目.主科目名 AS 借方主科目名, T_副科目.コード AS 借方副科目のコード, T_副科目.副科目名 AS "
    "借方副科目名, "
    "T_主科目_1.主科目の順番 AS 貸方主科目の順番, T_主科目_1.主科目名 AS 貸方主科目名, T_副科目_1.コード AS "
    "貸方副科目のコード, "
    "T_副科目_1.副科目名 AS 貸方副科目名, T_部門.順番 AS 借方部門の順番, T_部門.名 AS 借方部門名, "
    "T_部門_1.順番 AS 貸方部門の順番, "
    "T_部門_1.名 AS 貸方部門名, T_仕訳伝票明細.摘要, T_仕訳伝票明細.借方入力金額, "
    "T_仕訳伝票明細.借方税抜金額, "
    "T_仕訳伝票明細.借方税込金額, IIf(T_仕訳伝票明細.借方税金額=0,Null,T_仕訳伝票明細.借方税金額) AS "
    "借方の税金額, "
    "T_仕訳伝票明細.貸方入力金額, T_仕訳伝票明細.貸方税抜金額, T_仕訳伝票明細.貸方税込金額, "
    "IIf(T_仕訳伝票明細.貸方税金額=0,Null,T_仕訳伝票明細.貸方税金額) AS 貸方の税金額, "
    "IIf(T_仕訳伝票明細.借方税処理=3,'(','') AS 借方カッコ, IIf(T_仕訳伝票明細.貸方税処理=3,'(','') AS "
    "貸方カッコ, "
    "IIf(T_仕訳伝票明細.借方税処理=3,T_仕訳伝票明細.借方入力金額,T_仕訳伝票明細.借方入力金額+T_仕訳伝票明細."
    "借方税金額) AS 借方金額, "
    "IIf(T_仕訳伝票明細.貸方税処理=3,T_仕訳伝票明細.貸方入力金額,T_仕訳伝票明細.貸方入力金額+T_仕訳伝票明細."
    "貸方税金額) AS 貸方金額 "
    "FROM (T_部門 RIGHT JOIN ((((T_仕訳伝票明細 LEFT JOIN T_主科目 ON T_仕訳伝票明細.借方主科目ID = "
    "T_主科目.主科目ID) "
    "LEFT JOIN T_主科目 AS T_主科目_1 ON T_仕訳伝票明細.貸方主科目ID = T_主科目_1.主科目ID) LEFT JOIN "
    "T_副科目 ON "
    "T_仕訳伝票明細.借方副科目ID = T_副科目.副科目ID) LEFT JOIN T_副科目 AS T_副科目_1 ON "
    "T_仕訳伝票明細.貸方副科目ID = "
    "T_副科目_1.副科目ID) ON T_部門.ID = T_仕訳伝票明細.借方部門ID) LEFT JOIN T_部門 AS T_部門_1 ON "
    "T_仕訳伝票明細.貸方部門ID = "
    "T_部門_1.ID Where (((T_仕訳伝票明細.削除) = 2)) ORDER BY T_仕訳伝票明細.順番";

// Hooked to a text box as its format callback; it swaps the stored code for its name in place, so
// the data set keeps the code.
void toJournalTypeName(report::FieldFormat& field) { field.value = df仕訳タイプ名(field.value); }
void toSlipTypeName(report::FieldFormat& field) { field.value = df伝票タイプ名(field.value); }

}  // namespace

Report仕訳日記帳::Report仕訳日記帳() {
    caption = QStringLiteral("仕訳帳");
    // The description box at the right edge ends exactly here: 7654 + 1020 = 8674.
    width = 8674;
    addReportHeader(QStringLiteral("Section1"), 0);
    auto& page = addPageHeader(QStringLiteral("Section2"), 480);
    page.addLabel(QStringLiteral("Label2"), {2381, 0, 3675, 450}, QStringLiteral("仕訳帳"), Alignment::Center)
        .font = report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), 16};
    page.addLabel(QStringLiteral("Label9"), {7654, 0, 510, 240}, QStringLiteral("Page :"));
    page.addLabel(QStringLiteral("Label8"), {8164, 0, 397, 240}, QStringLiteral("%p"), Alignment::Right);
    page.addLabel(QStringLiteral("Label10"), {6690, 227, 1871, 240}, QStringLiteral("%d"), Alignment::Right);
    page.addLine(QStringLiteral("Line5"), 2268, 397, 3912, 0);

    auto& slip = addGroup(QStringLiteral("Section伝票"), 241, QStringLiteral("Section7"), 285);
    slip.header->addLabel(QStringLiteral("Label3"), {1, 1, 465, 240}, QStringLiteral("日付"));
    slip.header->addTextBox(QStringLiteral("Text2"), {453, 1, 1185, 240}, QStringLiteral("日付")).formatText =
        QStringLiteral("yyyy/mm/dd");
    slip.header->addLabel(QStringLiteral("Label1"), {1798, 0, 765, 240}, QStringLiteral("伝票番号"));
    slip.header->addTextBox(QStringLiteral("txtID"), {2617, 1, 1440, 240}, QStringLiteral("ID"));
    slip.header
        ->addTextBox(QStringLiteral("Text仕訳タイプ"), {6571, 0, 915, 240}, QStringLiteral("仕訳タイプ"))
        .format = toJournalTypeName;
    slip.header
        ->addTextBox(QStringLiteral("Text伝票タイプ"), {7597, 0, 915, 240}, QStringLiteral("伝票タイプ"))
        .format = toSlipTypeName;
    // Each tuple gives the left edges of the label, the sum and the rules for one side, then the
    // column to add up. The column name is also appended to the control names, which keeps the
    // debit and credit controls apart, as in Label小計借方金額.
    for (const auto& [label, sum, rule, column] :
         {std::tuple{1361, 2665, 2325, QStringLiteral("借方金額")},
          std::tuple{5103, 6407, 6067, QStringLiteral("貸方金額")}}) {
        slip.footer->addLabel(QStringLiteral("Label小計") + column, {label, 0, 795, 240},
                              QStringLiteral("小　　計"), Alignment::Center);
        // The summed column is the input amount plus tax, except under tax handling 3, where it is
        // the input amount alone. An input of 1,000 with a tax of 100 adds 1,100 to the subtotal;
        // under handling 3 it adds 1,000, and the line shows "(" before the tax.
        slip.footer->addFunction(QStringLiteral("Function小計") + column, {sum, 0, 1020, 285}, column,
                                 kTotalFormat);
        slip.footer->addLine(QStringLiteral("Line小計上") + column, rule, 0, 1530, 0);
        // The lower rule lies at 284, just inside the footer's height of 285.
        slip.footer->addLine(QStringLiteral("Line小計下") + column, rule, 284, 1530, 0);
    }

    // The format is read once, while the report is built, so a later change of the company's
    // setting does not reach an existing report.
    const QString amount = df金額Format();
    auto& line = addDetail(QStringLiteral("Section明細"), 452, QStringLiteral("rst仕訳伝票明細"));
    struct Box {
        const char* name;
        const char* column;
        int left, top, width;
        Alignment alignment;
        bool amount;
    };
    // The boxes form two rows, at top 0 and at about 227. With a height of 225 the second row ends
    // at 227 + 225 = 452, the height of the section, so a taller box or a lower row needs a taller
    // section too.
    const Box boxes[] = {
        {"Text10", "順番", 114, 114, 225, Alignment::Left, false},
        {"Text7", "借方部門の順番", 340, 0, 225, Alignment::Right, false},
        {"Text8", "借方主科目の順番", 624, 0, 450, Alignment::Right, false},
        {"Text9", "借方副科目のコード", 624, 227, 450, Alignment::Right, false},
        {"Text5", "借方主科目名", 1077, 0, 1425, Alignment::Left, false},
        {"Text6", "借方副科目名", 1077, 227, 1425, Alignment::Left, false},
        {"Text借方入力金額", "借方入力金額", 2494, 0, 1260, Alignment::Right, true},
        {"Text1", "借方カッコ", 2495, 226, 225, Alignment::Left, false},
        {"Text借方税金額", "借方の税金額", 2778, 227, 975, Alignment::Right, true},
        {"Text13", "貸方部門の順番", 4025, 0, 225, Alignment::Right, false},
        {"Text14", "貸方主科目の順番", 4309, 0, 450, Alignment::Right, false},
        {"Text15", "貸方副科目のコード", 4309, 227, 450, Alignment::Right, false},
        {"Text11", "貸方主科目名", 4762, 0, 1425, Alignment::Left, false},
        {"Text12", "貸方副科目名", 4762, 227, 1425, Alignment::Left, false},
        {"Text貸方入力金額", "貸方入力金額", 6179, 0, 1260, Alignment::Right, true},
        {"Text16", "貸方カッコ", 6180, 226, 225, Alignment::Left, false},
        {"Text貸方税金額", "貸方の税金額", 6463, 227, 975, Alignment::Right, true},
    };
    for (const Box& b : boxes) {
        auto& box = line.addTextBox(QString::fromUtf8(b.name), {b.left, b.top, b.width, 225},
                                    QString::fromUtf8(b.column), b.alignment);
        if (b.amount) box.formatText = amount;
    }
    line.addTextBox(QStringLiteral("Text17"), {7654, 0, 1020, 390}, QStringLiteral("摘要"));

    addPageFooter(QStringLiteral("Section3"), 120);
    auto& total = addReportFooter(QStringLiteral("Section4"), 272);
    for (const auto& [label, sum, bar, column] : {std::tuple{1361, 2494, 2268, QStringLiteral("借方金額")},
                                                  std::tuple{5103, 6236, 6010, QStringLiteral("貸方金額")}}) {
        total.addLabel(QStringLiteral("Label合計") + column, {label, 0, 795, 240}, QStringLiteral("合　　計"),
                       Alignment::Center);
        // The grand total stands outside the slip group, so its data member names the line level,
        // where the amount columns are.
        total.addFunction(QStringLiteral("Function合計") + column, {sum, 0, 1185, 240}, column, kTotalFormat)
            .dataMember = QStringLiteral("rst仕訳伝票明細");
        total.addShape(QStringLiteral("Shape合計") + column, {bar, 227, 1590, 45}, true);
    }
}

// Both bounds are counted from the start of the year and not from the previous month's result, so
// neighbouring months leave no gap and no overlap. With a start of 2023/04/01 and i = 1, from is
// 2023/05/01 and to is 2023/06/01 less one day, 2023/05/31. One unit of a date's number is one
// day.
void Report仕訳日記帳::df月の期間(const vb::Variant& start, int i, vb::Variant& from, vb::Variant& to) {
    from = vb::DateAdd(QStringLiteral("m"), i, start);
    to = vb::Variant::date(vb::CDbl(vb::DateAdd(QStringLiteral("m"), i + 1, start)) - 1);
}

// Returns an empty text on success and otherwise the text that says why there is no set to show.
QString Report仕訳日記帳::sfRst印刷データ設定(const vb::Variant& from, const vb::Variant& to,
                                              std::shared_ptr<ado::Recordset>& rst) {
    const QString name = QStringLiteral("sfRst印刷データ設定 ");
    return vb::trap(name, [&] {
        // The connection below uses the Jet provider, and the queries use Jet's # dates and IIf,
        // so company data of another kind is turned away before anything is opened.
        if (gDataBase.M_MDBorSQL_Kaimo != 0)
            return dfSemCreate(name, -1, QStringLiteral("会計データがデータファイルではありません"), {});
        auto connection = std::make_shared<ado::Connection>();
        connection->open(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gDataBase.M_MDB_Dir_Kaimo, {},
            gDBPassword);
        // With the year first, a date between # marks cannot be read with its day and month
        // swapped.
        const QString ymd = QStringLiteral("yyyy/mm/dd");
        auto slips = std::make_shared<ado::Recordset>();
        // The line query is put in whole and has no period of its own; the relation on ID picks
        // the lines of the slips that the outer query found. Between takes in both bounds, so
        // slips dated on the last day belong to the period. The outer joins in kLines keep lines
        // that have no department or sub-account.
        slips->open(QStringLiteral(" SHAPE {SELECT T_仕訳伝票.* From T_仕訳伝票 WHERE (((T_仕訳伝票.削除)=2) "
                                   "AND ((T_仕訳伝票.日付) "
                                   "Between #%1# And #%2#)) ORDER BY T_仕訳伝票.日付, T_仕訳伝票.ID; }  AS "
                                   "rst仕訳伝票 APPEND ({%3;}  "
                                   "AS rst仕訳伝票明細 RELATE 'ID' TO 'ID') AS rst仕訳伝票明細")
                        .arg(vb::Format(from, ymd), vb::Format(to, ymd), QString::fromUtf8(kLines)),
                    connection);
        // A set that stands at its beginning and its end at once has no rows.
        if (slips->bof() && slips->eof()) return QStringLiteral("RecordSet is Empty");
        // The caller's pointer is replaced only here, so after an error or an empty result it
        // still holds what it held before.
        rst = slips;
        return QString();
    });
}
