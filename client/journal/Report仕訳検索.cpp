/*
 * Lays out the found journal lines by month, slip and line, and opens the shaped set that feeds
 * this layout from the local table T_仕訳データ. A caller first gets the set from sf仕訳検索データ and then
 * hands it to the report as its data source; the aliases in the SHAPE text are the member names
 * that the constructor binds its sections to. The two code-to-name functions serve the callbacks
 * here and those of Report仕訳日記帳.
 */
#include "client/journal/Report仕訳検索.h"

#include "client/context/ProgramGlobals.h"
#include "runtime/ado/Recordset.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using report::Alignment;

namespace {

const QString kTotalFormat = QStringLiteral("¥#,##0");
// There is no 0 place, so short amounts get no padding: 1234567 prints as 1,234,567 and 950 as
// 950.
const QString kAmountFormat = QStringLiteral("#,###,###");

// The slip header's text box calls this as its format callback, and the name takes the place of
// the code in the printed field.
void toJournalTypeName(report::FieldFormat& field) { field.value = df仕訳タイプ名(field.value); }
void toSlipTypeName(report::FieldFormat& field) { field.value = df伝票タイプ名(field.value); }

// One side of a line: department, account and sub-account numbers and names, amount, "(" and tax.
struct SideColumns {
    int left;  // the department number's left edge
    const char* side;
};

}  // namespace

// Several codes share one name: 2, 3, 5 and 6 all give 期中仕訳, while 4 gives 中間決算仕訳. A number
// outside 1 to 7, such as 9, comes back as its own text.
QString df仕訳タイプ名(const vb::Variant& code) {
    // This test keeps values that are not numbers away from CLng below.
    if (code.isNull() || code.isEmpty() || !vb::IsNumeric(code)) return vb::CStr(code);
    switch (vb::CLng(code)) {
        case 1:
            return QStringLiteral("期首仕訳");
        case 2:
        case 3:
        case 5:
        case 6:
            return QStringLiteral("期中仕訳");
        case 4:
            return QStringLiteral("中間決算仕訳");
        case 7:
            return QStringLiteral("決算仕訳");
        default:
            return vb::CStr(code);
    }
}

// Works like df仕訳タイプ名 with the codes 1 to 3; a code of 4 comes back as "4".
QString df伝票タイプ名(const vb::Variant& code) {
    if (code.isNull() || code.isEmpty() || !vb::IsNumeric(code)) return vb::CStr(code);
    switch (vb::CLng(code)) {
        case 1:
            return QStringLiteral("入金伝票");
        case 2:
            return QStringLiteral("出金伝票");
        case 3:
            return QStringLiteral("振替伝票");
        default:
            return vb::CStr(code);
    }
}

Report仕訳検索::Report仕訳検索() {
    caption = QStringLiteral("仕訳帳");
    width = 9195;

    auto& page = addPageHeader(QStringLiteral("Section2"), 570);
    auto& title = page.addLabel(QStringLiteral("Label7"), {2438, 57, 3675, 450}, QStringLiteral("仕訳帳"),
                                Alignment::Center);
    title.font = report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), 16};
    page.addLabel(QStringLiteral("Label9"), {7711, 57, 510, 240}, QStringLiteral("Page :"));
    page.addLabel(QStringLiteral("Label8"), {8221, 57, 397, 240}, QStringLiteral("%p"), Alignment::Right);
    page.addLabel(QStringLiteral("Label10"), {6747, 284, 1871, 240}, QStringLiteral("%d"), Alignment::Right);
    page.addLine(QStringLiteral("Line5"), 2325, 454, 3912, 0);

    // The month group names no data member, unlike the slip group and the detail below it, which
    // name their levels of the set.
    auto& month = addGroup(QStringLiteral("Section8"), 480, QStringLiteral("Section9"), 329);
    // The printed figure is the calendar month of the slip date. The value that ties slips to
    // their month is 月度, which is bound to a hidden box in this header.
    month.header->addTextBox(QStringLiteral("txt月"), {113, 57, 454, 340}, QStringLiteral("月"),
                             Alignment::Right);
    month.header->addLabel(QStringLiteral("Label月度"), {624, 57, 793, 340}, QStringLiteral("月度"));
    month.header->addTextBox(QStringLiteral("txt月度"), {7937, 57, 465, 240}, QStringLiteral("月度"))
        .visible = false;
    // The break follows the footer, so the month's total stays on the page with its last slips.
    month.footer->forcePageBreak = report::PageBreak::After;
    // The tuples hold the left edges of label, sum and bar for the debit and the credit side, then
    // the column that is summed.
    for (const auto& [label, sum, bar, column] : {std::tuple{1418, 2551, 2325, QStringLiteral("借方金額")},
                                                  std::tuple{5160, 6293, 6067, QStringLiteral("貸方金額")}}) {
        month.footer->addLabel(QStringLiteral("Label月計") + column, {label, 0, 795, 240},
                               QStringLiteral("月　　計"), Alignment::Center);
        // Lines lie two levels below the month, under the slips, so the sum has to name the line
        // level as its data member.
        month.footer
            ->addFunction(QStringLiteral("Function月計") + column, {sum, 0, 1185, 240}, column, kTotalFormat)
            .dataMember = QStringLiteral("rst仕訳明細");
        month.footer->addShape(QStringLiteral("Shape月計") + column, {bar, 227, 1590, 45}, true);
    }

    // The slip group is bound to the middle level of the set, which has one row for each slip.
    auto& slip = addGroup(QStringLiteral("Section伝票"), 240, QStringLiteral("Section7"), 510,
                          QStringLiteral("rst仕訳GrID"));
    slip.header->addLabel(QStringLiteral("Label1"), {0, 0, 420, 240}, QStringLiteral("日付:"));
    slip.header->addTextBox(QStringLiteral("txt日付"), {454, 0, 963, 240}, QStringLiteral("日付"))
        .formatText = QStringLiteral("yyyy/mm/dd");
    slip.header->addLabel(QStringLiteral("Label12"), {1531, 0, 765, 240}, QStringLiteral("伝票番号"));
    slip.header->addTextBox(QStringLiteral("Text3"), {2324, 0, 454, 240}, QStringLiteral("ID"));
    slip.header
        ->addTextBox(QStringLiteral("txt仕訳タイプ"), {5329, 0, 1080, 240}, QStringLiteral("仕訳タイプ"))
        .format = toJournalTypeName;
    slip.header
        ->addTextBox(QStringLiteral("txt伝票タイプ"), {6463, 0, 1020, 240}, QStringLiteral("伝票タイプ"))
        .format = toSlipTypeName;
    slip.header->addTextBox(QStringLiteral("Text2"), {7994, 0, 465, 240}, QStringLiteral("月度")).visible =
        false;
    for (const auto& [label, sum, rule, column] :
         {std::tuple{1474, 2665, 2381, QStringLiteral("借方金額")},
          std::tuple{5160, 6464, 6123, QStringLiteral("貸方金額")}}) {
        slip.footer->addLabel(QStringLiteral("Label小計") + column, {label, 57, 795, 240},
                              QStringLiteral("小　　計"), Alignment::Center);
        // The subtotal adds 借方金額 or 貸方金額, whereas the lines print the input amount with the tax on
        // the row below it, so the printed input amounts need not add up to it.
        slip.footer->addFunction(QStringLiteral("Function小計") + column, {sum, 57, 1020, 285}, column,
                                 kTotalFormat);
        slip.footer->addLine(QStringLiteral("Line小計") + column, rule, 0, 1530, 0);
    }

    auto& line = addDetail(QStringLiteral("Section明細"), 540, QStringLiteral("rst仕訳明細"));
    line.addTextBox(QStringLiteral("txt順番"), {57, 283, 283, 225}, QStringLiteral("順番"));
    struct Box {
        const char* name;
        const char* column;
        int left, top, width;
        Alignment alignment;
        bool amount;
    };
    // The two rows of a line start at 57 and at about 283. The lower one ends at 284 + 225 = 509,
    // within the section's height of 540.
    const Box boxes[] = {
        {"txt借方部門の順番", "借方部門の順番", 397, 57, 340, Alignment::Left, false},
        {"Text8", "借方主科目の順番", 681, 57, 450, Alignment::Right, false},
        {"Text9", "借方副科目のコード", 681, 284, 450, Alignment::Right, false},
        {"txt借方主科目名", "借方主科目名", 1134, 57, 1417, Alignment::Left, false},
        {"txt借方副科目名", "借方副科目名", 1134, 283, 1410, Alignment::Left, false},
        {"txt借方入力金額", "借方入力金額", 2608, 57, 1100, Alignment::Right, true},
        {"Text4", "借方カッコ", 2552, 283, 225, Alignment::Left, false},
        {"txt借方の税金額", "借方の税金額", 2778, 283, 915, Alignment::Right, true},
        {"Text13", "貸方部門の順番", 4082, 57, 225, Alignment::Right, false},
        {"Text14", "貸方主科目の順番", 4366, 57, 450, Alignment::Right, false},
        {"Text15", "貸方副科目のコード", 4366, 284, 450, Alignment::Right, false},
        {"Text11", "貸方主科目名", 4819, 57, 1425, Alignment::Left, false},
        {"Text12", "貸方副科目名", 4819, 284, 1425, Alignment::Left, false},
        {"txt貸方入力金額", "貸方入力金額", 6236, 57, 1260, Alignment::Right, true},
        {"Text16", "貸方カッコ", 6237, 283, 225, Alignment::Left, false},
        {"txt貸方の税金額", "貸方の税金額", 6520, 284, 975, Alignment::Right, true},
    };
    // Boxes without the amount flag get no format text; numbers such as the account order are thus
    // not printed with thousands separators.
    for (const Box& b : boxes) {
        auto& box = line.addTextBox(QString::fromUtf8(b.name), {b.left, b.top, b.width, 225},
                                    QString::fromUtf8(b.column), b.alignment);
        if (b.amount) box.formatText = kAmountFormat;
    }
    // With a height of 390 from top 57, the description spans both rows of the line.
    line.addTextBox(QStringLiteral("Text17"), {7711, 57, 1417, 390}, QStringLiteral("摘要"));
    line.addTextBox(QStringLiteral("txtID"), {8164, 57, 345, 225}, QStringLiteral("ID")).visible = false;

    addPageFooter(QStringLiteral("Section3"), 0);
}

// All three levels read the same table, which holds one row per journal line. Grouping folds the
// lines into slips and months: a slip with three lines gives one row in rst仕訳GrID and three in
// rst仕訳明細. Slips hang on their month by 月度, lines on their slip by ID.
QString Report仕訳検索::sf仕訳検索データ(std::shared_ptr<ado::Recordset>& rst) {
    return vb::trap(QStringLiteral("sf仕訳検索データ "), [&] {
        auto months = std::make_shared<ado::Recordset>();
        months->open(
            QStringLiteral(
                " SHAPE {SELECT T_仕訳データ.月度, Month([日付]) AS 月 From T_仕訳データ GROUP BY "
                "T_仕訳データ.月度, "
                "Month([日付]); }  AS rst仕訳 APPEND (( SHAPE {SELECT T_仕訳データ.ID, T_仕訳データ.月度, "
                "T_仕訳データ.日付, T_仕訳データ.仕訳タイプ, T_仕訳データ.伝票タイプ From T_仕訳データ GROUP "
                "BY "
                "T_仕訳データ.ID, T_仕訳データ.月度, T_仕訳データ.日付, T_仕訳データ.仕訳タイプ, "
                "T_仕訳データ.伝票タイプ; }  "
                "AS rst仕訳GrID APPEND ({SELECT * FROM `T_仕訳データ`}  AS rst仕訳明細 RELATE 'ID' TO 'ID') "
                "AS "
                "rst仕訳明細) AS rst仕訳GrID RELATE '月度' TO '月度') AS rst仕訳GrID"),
            gLocalConnection);
        // The outermost level has no rows exactly when the table is empty, so testing it is
        // enough.
        if (months->bof() && months->eof()) return QStringLiteral("RecordSet is Empty");
        // The caller's pointer changes only on success.
        rst = months;
        return QString();
    });
}
