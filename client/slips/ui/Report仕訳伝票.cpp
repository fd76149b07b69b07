/*
 * Lays out the printed slip form and prepares the work tables it prints from. The constructor
 * creates the sections and fills them from fixed coordinates, with text boxes bound to columns by
 * name. sf伝票連続印刷データ取得 puts all rows on page 1 and then splits the slips into pages, in one
 * transaction on the local database. sfRst伝票印刷データ設定 opens the two-level recordset whose lines are
 * tied to their slip page by ID and Page. The split has to come before the opening, because the
 * relation reads the Page values it writes.
 */
#include "client/slips/ui/Report仕訳伝票.h"

#include <vector>

#include "client/context/ProgramGlobals.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/jet/Database.h"
#include "runtime/report/Section.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Currency.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

using report::Alignment;

namespace {

// Used both to place lines on pages and to count the fillers. Seven detail sections of height 420
// take 2940 between the group header and footer, so another value changes the height of the
// printed slip.
constexpr int kLinesPerPage = 7;
constexpr int kWidth = 9468;
// The column borders of the heading band, the lines and the totals.
constexpr int kRules[] = {1134, 3742, 5669, 8277};

// The amounts' data format: "#,###,###", so 0 prints nothing and a text such as "******" stays.
void formatAmount(report::FieldFormat& field) {
    // Null is left alone, so a filler line, which is inserted without amounts, stays blank.
    if (!field.value.isNull()) field.value = vb::Format(field.value, QStringLiteral("#,###,###"));
}

// Names the lines prefix1, prefix2 and so on in the order of lefts. The width passed is 0, which
// makes them vertical.
void addRules(report::Section& section, const QString& prefix, int top, int height,
              std::initializer_list<int> lefts) {
    int n = 0;
    for (int left : lefts) section.addLine(prefix + QString::number(++n), left, top, 0, height);
}

// The title, the number box and the stamp boxes share the top 615. The heading band runs from 680
// to 1010 and so ends 15 above the bottom of the section, whose height is 1025.
void buildHeader(report::Section& h) {
    h.addShape(QStringLiteral("Shape題"), {3173, 0, 3000, 567});
    h.addLabel(QStringLiteral("Label題"), {3457, 90, 2490, 397}, QStringLiteral("仕訳伝票"),
               Alignment::Center)
        .font = report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), 14};
    h.addShape(QStringLiteral("Shape見出し"), {0, 0, 840, 615});
    h.addShape(QStringLiteral("Shape番号"), {0, 0, 2430, 615});
    h.addLine(QStringLiteral("Line番号"), 0, 284, 2430, 0);
    h.addLabel(QStringLiteral("Label日付"), {57, 57, 735, 240}, QStringLiteral("日     付"));
    h.addTextBox(QStringLiteral("txt日付"), {964, 57, 1360, 240}, QStringLiteral("日付"), Alignment::Center)
        .formatText = QStringLiteral("yyyy/mm/dd");
    h.addLabel(QStringLiteral("Label伝票番号"), {57, 340, 840, 240}, QStringLiteral("伝票番号"));
    h.addTextBox(QStringLiteral("txtID"), {1078, 340, 1275, 240}, QStringLiteral("ID"), Alignment::Center);
    h.addLabel(QStringLiteral("LabelPage"), {8561, 397, 465, 240}, QStringLiteral("Page"));
    h.addTextBox(QStringLiteral("txtPage"), {9014, 397, 390, 240}, QStringLiteral("Page"), Alignment::Right);
    int n = 0;
    // Each pair holds the left edge of a stamp box and the rule 223 to its right, for example 6291
    // and 6514. The rule cuts off the narrow strip that holds the caption in the first box.
    for (const auto& [box, rule] : {std::pair{6291, 6514}, std::pair{7032, 7255}, std::pair{7763, 7986}}) {
        ++n;
        h.addShape(QStringLiteral("Shape印") + QString::number(n), {box, 0, 738, 567});
        h.addLine(QStringLiteral("Line印") + QString::number(n), rule, 0, 0, 567);
    }
    // 承認印 written downwards, a character a line, small enough for the three to fit the stamp box.
    h.addLabel(QStringLiteral("Label承認印"), {6325, 53, 225, 505}, QStringLiteral("承\n認\n印")).font =
        report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), 5.5};
    h.addShape(QStringLiteral("Shape見出し帯"), {0, 680, kWidth, 330});
    addRules(h, QStringLiteral("Line見出し"), 680, 330, {kRules[0], kRules[1], kRules[2], kRules[3]});
    const std::tuple<int, int, const char16_t*> headings[] = {{113, 915, u"金　　　額"},
                                                              {1814, 1200, u"借　方　科　目"},
                                                              {4195, 1020, u"摘　　　要"},
                                                              {6350, 1185, u"貸　方　科　目"},
                                                              {8448, 915, u"金　　　額"}};
    // The counter starts again, so the heading labels are numbered 1 to 5 independently of the
    // stamp boxes.
    n = 0;
    for (const auto& [left, width, text] : headings)
        h.addLabel(QStringLiteral("Label見出し") + QString::number(++n), {left, 735, width, 225},
                   QString::fromUtf16(text), Alignment::Center)
            .font = report::ReportFont{QStringLiteral("ＭＳ Ｐゴシック"), 8};
}

// A line prints in two rows within its 420: the main values at top 0, and the sub accounts,
// brackets and taxes at top 227. 摘要 is 405 high and takes both rows. The column name serves twice,
// as the bound field and, after "txt", as the box name.
void buildDetail(report::Section& d) {
    struct Box {
        const char* column;
        int left, top, width, height;
        Alignment alignment;
        // Selects the boxes that get formatAmount; the codes and texts are given no format
        // callback.
        bool amount;
    };
    const Box boxes[] = {
        {"借方入力金額", 57, 0, 1080, 240, Alignment::Right, true},
        {"借方カッコ", 0, 227, 225, 180, Alignment::Left, false},
        {"借方の税金額", 283, 227, 855, 180, Alignment::Right, true},
        {"借方部門の順番", 1191, 0, 285, 240, Alignment::Left, false},
        {"借方主科目の順番", 1474, 0, 510, 240, Alignment::Right, false},
        {"借方副科目のコード", 1474, 227, 510, 180, Alignment::Right, false},
        {"借方主科目名", 1984, 0, 1725, 240, Alignment::Left, false},
        {"借方副科目名", 1984, 227, 1725, 180, Alignment::Left, false},
        {"摘要", 3798, 0, 1875, 405, Alignment::Left, false},
        {"貸方部門の順番", 5726, 0, 285, 240, Alignment::Left, false},
        {"貸方主科目の順番", 6009, 0, 510, 240, Alignment::Right, false},
        {"貸方副科目のコード", 6009, 227, 510, 180, Alignment::Right, false},
        {"貸方主科目名", 6520, 0, 1725, 240, Alignment::Left, false},
        {"貸方副科目名", 6520, 227, 1725, 180, Alignment::Left, false},
        {"貸方入力金額", 8334, 0, 1125, 240, Alignment::Right, true},
        {"貸方カッコ", 8334, 227, 225, 180, Alignment::Left, false},
        {"貸方の税金額", 8561, 227, 900, 180, Alignment::Right, true},
    };
    for (const Box& b : boxes) {
        const QString column = QString::fromUtf8(b.column);
        auto& box = d.addTextBox(QStringLiteral("txt") + column, {b.left, b.top, b.width, b.height}, column,
                                 b.alignment);
        if (b.amount) box.format = formatAmount;
    }
    d.addShape(QStringLiteral("Shape明細"), {0, 0, kWidth, 420});
    addRules(d, QStringLiteral("Line明細"), 0, 420, {kRules[0], kRules[1], kRules[2], kRules[3]});
}

void buildFooter(report::Section& f) {
    f.addTextBox(QStringLiteral("txt借方合計"), {0, 57, 1140, 240}, QStringLiteral("借方合計"),
                 Alignment::Right)
        .format = formatAmount;
    // The frame runs from 3741 to 5669, the space between the second and third column border, so
    // addRules below draws just the two outer borders.
    f.addShape(QStringLiteral("Shape合計"), {3741, 0, 1928, 341});
    f.addLabel(QStringLiteral("Label合計"), {3798, 57, 1830, 225}, QStringLiteral("合　　　計"),
               Alignment::Center);
    f.addTextBox(QStringLiteral("txt貸方合計"), {8277, 57, 1191, 240}, QStringLiteral("貸方合計"),
                 Alignment::Right)
        .format = formatAmount;
    f.addShape(QStringLiteral("Shape合計枠"), {0, 0, kWidth, 345});
    addRules(f, QStringLiteral("Line合計"), 0, 345, {kRules[0], kRules[3]});
}

// Raises the VB error for an unset object when there is no local connection, so the caller needs
// no null test. The call stands inside vb::trap, which returns the failure as text.
jet::Database& localDatabase() {
    if (!gLocalConnection) throw vb::Error(vb::err::kObjectNotSet);
    return gLocalConnection->database();
}

struct LineRow {
    double 順番;
    vb::Currency 借方;
    vb::Currency 貸方;
};

// The order by 順番 matters: paginate takes the first and last 順番 of each block of seven as the
// bounds of an UPDATE. A null amount counts as zero in the totals.
std::vector<LineRow> slipLines(jet::Database& db, const QString& id) {
    std::vector<LineRow> lines;
    jet::Query q = db.query(QStringLiteral("SELECT T_印刷仕訳伝票明細.順番, T_印刷仕訳伝票明細.借方税込金額, "
                                           "T_印刷仕訳伝票明細.貸方税込金額 From T_印刷仕訳伝票明細 "
                                           "Where (((T_印刷仕訳伝票明細.ID) = %1)) "
                                           "ORDER BY T_印刷仕訳伝票明細.順番;")
                                .arg(id));
    while (q.next()) {
        const vb::Variant debit = q.value(1), credit = q.value(2);
        lines.push_back({vb::CDbl(q.value(0)), debit.isNull() ? vb::Currency() : vb::CCur(debit),
                         credit.isNull() ? vb::Currency() : vb::CCur(credit)});
    }
    return lines;
}

// Seventeen significant digits bring a double back exactly, so the bounds written into the
// statement equal the 順番 that was read. The default of six digits would round longer values and
// could miss a line.
QString number(double value) { return QString::number(value, 'g', 17); }

// One slip: pages past the first for its lines beyond seven, fillers to a whole page, totals on the
// last page. A slip without lines keeps its single page and "******".
void paginate(jet::Database& db, const QString& id) {
    const std::vector<LineRow> lines = slipLines(db, id);
    if (lines.empty()) return;
    vb::Currency debit, credit;
    for (const LineRow& line : lines) {
        debit += line.借方;
        credit += line.貸方;
    }
    const int n = int(lines.size());
    // Rounds up: 7 lines give 13 / 7 = 1 page, 8 lines give 14 / 7 = 2, and 15 lines give 21 / 7 =
    // 3.
    const int pages = (n + kLinesPerPage - 1) / kLinesPerPage;
    // Starts at page 2, since the caller has already put all lines and headers on page 1.
    for (int p = 2; p <= pages; ++p) {
        // With 10 lines and p = 2, first comes from lines[7] and last from lines[min(10, 14) - 1]
        // = lines[9], that is the eighth to the tenth line.
        const double first = lines[size_t((p - 1) * kLinesPerPage)].順番;
        const double last = lines[size_t(std::min(n, p * kLinesPerPage) - 1)].順番;
        // Moves the block by its inclusive range of 順番, so it relies on 順番 being distinct within
        // the slip. arg(p) fills %1 first; the call with three strings then fills %2 to %4 in one
        // pass.
        db.execute(QStringLiteral("UPDATE T_印刷仕訳伝票明細 SET T_印刷仕訳伝票明細.Page = %1 WHERE "
                                  "T_印刷仕訳伝票明細.ID = %2 AND T_印刷仕訳伝票明細.順番 >= %3 AND "
                                  "T_印刷仕訳伝票明細.順番 <= %4;")
                       .arg(p)
                       .arg(id, number(first), number(last)));
        // The new header is a copy of the slip's row at Page 1. Its totals start as "******", and
        // the last UPDATE below replaces them for the last page.
        db.execute(
            QStringLiteral("INSERT INTO T_印刷仕訳伝票 ( ID, 伝票タイプ, 仕訳タイプ, 日付, Page, 借方合計, "
                           "貸方合計 ) SELECT ID, 伝票タイプ, 仕訳タイプ, 日付, %1, '******', '******' "
                           "FROM T_印刷仕訳伝票 WHERE ID = %2 AND Page = 1;")
                .arg(p)
                .arg(id));
    }
    // With 10 lines on 2 pages k runs from 11 to 14, which adds four fillers to page 2. They sort
    // behind the real lines as long as those are numbered up to n.
    for (int k = n + 1; k <= pages * kLinesPerPage; ++k)
        db.execute(QStringLiteral("INSERT INTO T_印刷仕訳伝票明細 ( ID, 順番, Page ) VALUES (%1, %2, %3);")
                       .arg(id)
                       .arg(k)
                       .arg(pages));
    // For a slip of one page this hits the original row. The totals are written as text because
    // the same columns also hold "******".
    db.execute(
        QStringLiteral("UPDATE T_印刷仕訳伝票 SET T_印刷仕訳伝票.借方合計 = '%1', T_印刷仕訳伝票.貸方合計 = "
                       "'%2' WHERE (((T_印刷仕訳伝票.ID)=%3) AND ((T_印刷仕訳伝票.Page)=%4));")
            .arg(vb::CStr(debit), vb::CStr(credit), id)
            .arg(pages));
}

}  // namespace

// The detail's data name is also the chapter name in the SHAPE statement of sfRst伝票印刷データ設定, so the
// two must stay alike. A slip page takes 1025 + 7 * 420 + 1350 = 5315; the footer's content ends
// at 345, and the rest is space before the next slip.
Report仕訳伝票::Report仕訳伝票() {
    caption = QStringLiteral("仕訳伝票");
    width = kWidth;
    addPageHeader(QStringLiteral("Section2"), 0);
    auto& page = addGroup(QStringLiteral("Section6"), 1025, QStringLiteral("Section7"), 1350);
    buildHeader(*page.header);
    buildFooter(*page.footer);
    buildDetail(addDetail(QStringLiteral("Section1"), 420, QStringLiteral("rst伝票印刷明細")));
    addPageFooter(QStringLiteral("Section3"), 0);
}

void Report仕訳伝票::Page1(bool onePerSheet) {
    // False changes nothing: it does not take back a break set by an earlier call.
    if (onePerSheet) groups().front().footer->forcePageBreak = report::PageBreak::After;
}

QString sf伝票連続印刷データ取得() {
    return vb::trap(QStringLiteral("sf伝票連続印刷データ取得 "), [&] {
        jet::Database& db = localDatabase();
        jet::Transaction tx(db);
        // paginate moves only the lines past the seventh and copies the header it finds at Page 1,
        // so both tables must be on page 1 before it runs.
        db.execute(
            QStringLiteral("UPDATE T_印刷仕訳伝票 SET T_印刷仕訳伝票.Page = 1, T_印刷仕訳伝票.借方合計 = "
                           "'******', T_印刷仕訳伝票.貸方合計 = '******';"));
        db.execute(QStringLiteral("UPDATE T_印刷仕訳伝票明細 SET T_印刷仕訳伝票明細.Page = 1;"));
        std::vector<QString> ids;
        // The IDs are read out completely first, because paginate inserts rows into this same
        // table and an open query could meet them.
        for (jet::Query q = db.query(QStringLiteral("SELECT T_印刷仕訳伝票.ID FROM T_印刷仕訳伝票;"));
             q.next();)
            ids.push_back(vb::CStr(q.value(0)));
        for (const QString& id : ids)
            if (!id.isEmpty()) paginate(db, id);
        // Reached only when all slips were split; an error on the way leaves the block before the
        // commit.
        tx.commit();
        return QString();
    });
}

// Both outputs are replaced on entry, the first with a new recordset and the second with null. An
// empty result is therefore no proof of an open recordset: with a data source other than 0 it
// comes back with the first one unopened.
QString sfRst伝票印刷データ設定(std::shared_ptr<ado::Recordset>& rst伝票印刷,
                                std::shared_ptr<ado::Recordset>& rst伝票印刷明細) {
    return vb::trap(QStringLiteral("sfRst伝票印刷データ設定 "), [&] {
        rst伝票印刷 = std::make_shared<ado::Recordset>();
        rst伝票印刷明細.reset();
        // Only a local Jet file holds the work tables; another data source prints nothing.
        if (gDataBase.M_MDBorSQL_Kaimo != 0) return QString();
        rst伝票印刷->open(
            QStringLiteral(
                " SHAPE {SELECT T_印刷仕訳伝票.* From T_印刷仕訳伝票 ORDER BY T_印刷仕訳伝票.ID, "
                "T_印刷仕訳伝票.Page;}  AS rst伝票印刷 APPEND ({SELECT T_印刷仕訳伝票明細.* From "
                "T_印刷仕訳伝票明細 ORDER BY T_印刷仕訳伝票明細.ID, T_印刷仕訳伝票明細.順番; }  AS "
                "rst伝票印刷明細 RELATE 'ID' TO 'ID','Page' TO 'Page') AS rst伝票印刷明細"),
            gLocalConnection);
        // BOF and EOF both true is ADO's sign of a recordset without records.
        if (rst伝票印刷->bof() && rst伝票印刷->eof()) return QStringLiteral("RecordSet is Empty");
        // The chapter column gives the lines of the current record, here the first slip page. Only
        // that page is tested for lines.
        rst伝票印刷明細 = rst伝票印刷->value(QStringLiteral("rst伝票印刷明細")).objectAs<ado::Recordset>();
        if (!rst伝票印刷明細 || (rst伝票印刷明細->bof() && rst伝票印刷明細->eof()))
            return QStringLiteral("RecordSet is Empty");
        return QString();
    });
}
