/*
 * Shows which periodic journal templates have been posted in which fiscal month, as a grid of
 * marks. A build reads the slips from the company database, folds them into one row per template,
 * stores the rows in a local work table and reads that table back into the grid. The first
 * activation builds and sorts the chart, and the refresh button builds it again. Zero-width
 * columns carry the slip IDs beside the visible marks, so a sort moves them along and a
 * double-click can go from a mark to its slip. The work table, the grid and the double-click share
 * one column order, which has to change in all three together.
 */
#include "client/templates/frm定時仕訳表.h"

#include <QHeaderView>
#include <QMap>
#include <algorithm>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_SqlLiteral.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Fields.h"
#include "runtime/ado/Recordset.h"
#include "runtime/ado/Transaction.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/DateFunctions.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

QPointer<frm定時仕訳表> gfrm定時仕訳表;

namespace {

// Three leading columns (ID, number, comment), twelve marks and twelve slip IDs: 3 + 12 + 12 = 27.
constexpr int kColumns = 27;
// Doubles as a result code: rebuild compares the outcome with this text to tell an empty chart
// from an error.
const QString kNoData = u"データがありません"_qs;
// Indexed by the stored mark less one, so mark 1 shows as ○ and mark 6 as ★.
const char16_t* const kMarks[6] = {u"○", u"●", u"□", u"■", u"☆", u"★"};

// The calendar month i months after the start of the fiscal period.
int monthAfterStart(int i) { return vb::Month(vb::CDbl(vb::DateAdd(u"m"_qs, i, g会社.会計期間開始日))); }

// One row of the work table: the template and, per fiscal month, the mark and the slip's ID.
struct ChartRow {
    qint64 templateID = 0;
    vb::Variant number, comment;
    // Both arrays are indexed by the fiscal month less one, so marks[2] and slips[2] describe the
    // same slip of the third month.
    std::array<vb::Variant, 12> marks, slips;
};

// Names both the fields of T_定時仕訳表 and the grid's first headings, which is what lets showWorkTable
// match the two. Columns 3 to 14 are the marks and 15 to 26 the slip IDs: column 5 is 第3月 and
// column 17, twelve further on, is 第3月伝票ID.
QString columnName(int col) {
    if (col == 0) return u"定時仕訳ID"_qs;
    if (col == 1) return u"順番"_qs;
    if (col == 2) return u"コメント"_qs;
    return col <= 14 ? u"第%1月"_qs.arg(col - 2) : u"第%1月伝票ID"_qs.arg(col - 14);
}

// The calendar months of the fiscal period from its first, the thirteenth being the first again;
// none when the period has no valid start.
std::vector<int> fiscalMonths() {
    // An error in the date arithmetic drops the months gathered so far and gives the empty list,
    // with which fiscalMonthOf answers 0 for any key.
    return vb::trapValue(std::vector<int>{}, [] {
        std::vector<int> months;
        for (int i = 0; i <= 12; ++i) months.push_back(monthAfterStart(i));
        return months;
    });
}

// The fiscal month (1-12) of the month after the dash of a key "ID-month"; 0 for a key without one
// or a month not among the months given.
int16_t fiscalMonthOf(const vb::Variant& key, const std::vector<int>& months) {
    // With a period starting in April the months are 4, 5, 6 and so on, so the key "15-6" gives 6
    // after the dash, which is found at index 2 and returned as fiscal month 3.
    return vb::trapValue(int16_t(0), [&] {
        const QString text = dfNullToStr(key);
        const int dash = text.indexOf(u'-');
        if (text.isEmpty() || dash < 0) return int16_t(0);
        const double month = vb::Val(text.mid(dash + 1));
        // The first match wins. The thirteenth month repeats the first and is therefore found at
        // index 0, which keeps the result within 1 to 12 and inside the arrays of ChartRow.
        for (size_t i = 0; i < months.size(); ++i)
            if (months[i] == month) return int16_t(i + 1);
        return int16_t(0);
    });
}

// The work table's rows shown under the headings of the same names, a Null left blank. The cells
// are written in place; the grid's current cell ends on the last cell written, and its Row on the
// headings, as a copy moving from cell to cell leaves them.
void showWorkTable(forms::FlexGrid& grid, ado::Recordset& work) {
    grid.setRedraw(false);
    // One row more than the records, for the heading in row 0.
    grid.setRows(work.recordCount() + 1);
    grid.setRow(0);
    grid.setCol(grid.cols() - 1);
    const ado::Fields& fields = work.fields();
    // The grid column of each field is looked up once by heading, with -1 for a field that has
    // none. This needs the headings to be the field names still, so it must run before
    // sfSetMSFlexGrid replaces them with calendar months.
    std::vector<int> columnOf;
    for (int f = 0; f < fields.count(); ++f) {
        int at = -1;
        for (int c = 0; c < kColumns && at < 0; ++c)
            if (grid.textMatrix(0, c) == fields.item(f).name()) at = c;
        columnOf.push_back(at);
    }
    int lastRow = 0, lastCol = -1;
    int row = 0;
    for (work.moveFirst(); !work.eof(); work.moveNext()) {
        ++row;
        for (int f = 0; f < fields.count(); ++f) {
            if (columnOf[size_t(f)] < 0) continue;
            const vb::Variant value = fields.item(f).value();
            if (value.isNull()) continue;
            grid.setTextMatrix(row, columnOf[size_t(f)], vb::CStr(value));
            lastRow = row;
            lastCol = columnOf[size_t(f)];
        }
    }
    if (lastRow > 0) {
        grid.setRow(lastRow);
        grid.setCol(lastCol);
    }
    grid.setRow(0);
    grid.setRedraw(true);
}

// A Null has to go into the statement as the bare keyword; other values are turned into literals
// by dfSQLValue.
QString literal(const vb::Variant& value) { return value.isNull() ? u"Null"_qs : dfSQLValue(value); }

// The work table emptied and filled with the rows in one transaction of the local database.
void writeWorkTable(const std::vector<ChartRow>& rows) {
    ado::Transaction transaction(*gLocalConnection);
    gLocalConnection->execute(u"DELETE T_定時仕訳表.* FROM T_定時仕訳表;"_qs);
    QStringList names;
    for (int c = 0; c < kColumns; ++c) names << columnName(c);
    const QString head = u"INSERT INTO T_定時仕訳表 ("_qs + names.join(u", "_qs) + u") VALUES ("_qs;
    for (const ChartRow& row : rows) {
        // The values are listed without names, so their order must be that of columnName: ID,
        // number, comment, twelve marks, twelve slip IDs.
        QStringList values{QString::number(row.templateID), literal(row.number), literal(row.comment)};
        for (const vb::Variant& mark : row.marks) values << literal(mark);
        for (const vb::Variant& slip : row.slips) values << literal(slip);
        gLocalConnection->execute(head + values.join(u", "_qs) + u");"_qs);
    }
    // Reached only when the delete and the inserts have gone through without an error.
    transaction.commit();
}

}  // namespace

frm定時仕訳表* open定時仕訳表(frm定時仕訳表::SlipOpener openSlip) {
    // The pointer turns null when the unloaded form is destroyed, and a new chart is made then.
    // While a chart is open it is brought up again with the callback it already has, and the one
    // passed in is not used.
    if (!gfrm定時仕訳表) {
        gfrm定時仕訳表 = new frm定時仕訳表(std::move(openSlip));
        gfrm定時仕訳表->setDestroyOnUnload(true);
    }
    gfrm定時仕訳表->showForm();
    return gfrm定時仕訳表;
}

frm定時仕訳表::frm定時仕訳表(SlipOpener openSlip, QWidget* parent)
    : forms::Form(parent), openSlip_(std::move(openSlip)) {
    setName(u"frm定時仕訳表"_qs);
    setCaption(u"定時仕訳表"_qs);
    setMdiChild(true);
    build();
}

frm定時仕訳表::~frm定時仕訳表() = default;

void frm定時仕訳表::build() {
    label_ = new forms::Label(this);
    label_->setName(u"Label1"_qs);
    label_->setText(u"定時仕訳表"_qs);
    placeTwips(label_, 240, 180, 1800, 375);
    order_ = new ravisco::ControlSPOption(this);
    order_->setName(u"ControlSPOption1"_qs);
    forms::PropertyBag bag;
    bag.write(u"Caption"_qs, QString());
    const char16_t* options[2] = {u"番号順", u"コメント順"};
    for (int n = 1; n <= ravisco::ControlSPOption::kOptions; ++n) {
        // Two of the control's options are used. The rest are hidden and get an empty caption, as
        // the array holds no text for them.
        const bool shown = n <= 2;
        bag.write(u"OP%1Caption"_qs.arg(n), shown ? QString::fromUtf16(options[n - 1]) : QString());
        bag.write(u"OP%1Visible"_qs.arg(n), shown);
        bag.write(u"OP%1Top"_qs.arg(n), int16_t(180));
        bag.write(u"OP%1Left"_qs.arg(n), int16_t(60 + 960 * (n - 1)));
        bag.write(u"OP%1LabelWidth"_qs.arg(n), int16_t(n == 1 ? 720 : 1100));
    }
    order_->ReadProperties(bag);
    // Set before Change is connected: applyOrder reads the grid, which is created further down.
    order_->Value(1);
    order_->setTabIndex(0);
    placeTwips(order_, 2400, 0, 2415, 615);
    order_->Change.connect([this] { applyOrder(); });
    const char16_t* captions[2] = {u"再表示", u"閉じる"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(u"ControlCmdButton1"_qs);
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(2 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, 7440 + 1800 * i, 60, 1695, 495);
        buttons_[size_t(i)] = button;
    }
    // A refresh that finds nothing to show closes the form, just as the first build does.
    buttons_[0]->Click.connect([this] {
        if (!rebuild()) unload(forms::unloadmode::Code);
    });
    buttons_[1]->Click.connect([this] { unload(forms::unloadmode::Code); });
    grid_ = new forms::FlexGrid(this);
    grid_->setName(u"MSFlexGrid1"_qs);
    grid_->setTabIndex(1);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The month columns are narrower than a heading's usual least width: the widths given hold.
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    placeTwips(grid_, 120, 720, 11040, 5760);
    // The clicked cell's position is ignored, because the handler works from the grid's current
    // cell.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { MSFlexGrid1_DblClick(); });
    applyTabOrder();
}

void frm定時仕訳表::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(7110);
    setWidth(11400);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) forms::msgBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
    forms::setMousePointer(forms::pointer::Default);
}

void frm定時仕訳表::formActivate() {
    if (activated_) return;
    // Set before the build, so an activation that arrives while rebuild has a message box open
    // returns at once and does not start a second build.
    activated_ = true;
    if (!rebuild()) {
        unload(forms::unloadmode::Code);
        return;
    }
    applyOrder();
}

// The chart built again; false (after the message) when there is nothing to show or it failed. A
// company without posted periodic slips is told so plainly: that is no failure.
bool frm定時仕訳表::rebuild() {
    const QString r = sfSetMSFlexGrid();
    if (r.isEmpty()) return true;
    if (r == kNoData)
        forms::msgBox(kNoData, forms::mb::OKOnly);
    else
        forms::msgBox(r + u" | Form_Load SetMSFlexGrid の呼び出しでエラー"_qs,
                      forms::mb::OKOnly | forms::mb::Exclamation);
    return false;
}

// The position is stored on the way out. A failure is reported but leaves the cancel argument
// untouched, so the form still closes.
void frm定時仕訳表::formUnload(int16_t&) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + u" | Form_Unload sfSaveForm位置の呼び出しでエラー"_qs,
                      forms::mb::OKOnly | forms::mb::Exclamation);
}

int16_t frm定時仕訳表::df会計月番号(const vb::Variant& key) { return fiscalMonthOf(key, fiscalMonths()); }

// Reads the live marked slips of existing templates in one query, puts them into rows per template
// in memory (a later slip of a template and month replaces an earlier one), writes the work table
// once and shows it.
QString frm定時仕訳表::sfSetMSFlexGrid() {
    const QString name = u"sfSetMSFlexGrid "_qs;
    return vb::trap(name, [&]() -> QString {
        vb::CollectionPtr slips;
        // Val takes the leading number of the key, so "15-6" joins to template 15. The inner join
        // drops slips whose template no longer exists, and the order by slip ID makes the highest
        // ID the last one seen for a month.
        const QString r = sfCreateCollectionBySQL(
            u"SELECT クエリ.*, T_自動仕訳伝票.順番, T_自動仕訳伝票.コメント FROM T_自動仕訳伝票 INNER JOIN ( "
            "SELECT Val([定時仕訳IDTuki]) AS 定時仕訳ID, T_仕訳伝票.定時仕訳IDTuki, T_仕訳伝票.定時仕訳印, "
            "T_仕訳伝票.ID "
            "From T_仕訳伝票 Where (((T_仕訳伝票.定時仕訳印) >= 1)) "
            "And (T_仕訳伝票.削除 Is Null Or T_仕訳伝票.削除 <> 1) "
            ") as クエリ ON T_自動仕訳伝票.ID = クエリ.定時仕訳ID ORDER BY クエリ.ID;"_qs,
            gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, QString(), slips, gDBPassword);
        if (!r.isEmpty()) return chainError(r, name, -1, u"sfCreateCollectionBySQL Err"_qs);
        if (!slips || slips->count() == 0) {
            // The work table is emptied here too, so it does not keep the rows of an earlier
            // build.
            writeWorkTable({});
            return kNoData;
        }
        std::vector<ChartRow> rows;
        QMap<qint64, size_t> byTemplate;
        const std::vector<int> months = fiscalMonths();
        for (const vb::Variant& slip : *slips) {
            const int16_t n = fiscalMonthOf(slip(1), months);
            // A slip outside the fiscal period's months has no column. It is skipped before a row
            // is made, so a template with only such slips does not appear.
            if (n == 0) continue;
            const qint64 id = qint64(vb::Val(vb::CStr(slip(0))));
            // The map gives the template's index in rows, not a pointer, because push_back may
            // move the elements.
            auto at = byTemplate.find(id);
            if (at == byTemplate.end()) {
                at = byTemplate.insert(id, rows.size());
                ChartRow row;
                row.templateID = id;
                row.number = slip(4);
                row.comment = slip(5);
                rows.push_back(row);
            }
            // The fields follow the query: 0 template ID, 1 key, 2 mark, 3 slip ID, 4 number, 5
            // comment.
            rows[*at].marks[size_t(n - 1)] = slip(2);
            rows[*at].slips[size_t(n - 1)] = slip(3);
        }
        writeWorkTable(rows);
        auto work = std::make_shared<ado::Recordset>();
        // A keyset cursor can report its record count, which decides below whether rows are shown
        // and how many the grid gets.
        work->open(vb::Variant(u"SELECT T_定時仕訳表.* FROM T_定時仕訳表;"_qs), gLocalConnection,
                   ado::adOpenKeyset, ado::adLockOptimistic);
        grid_->hide();
        grid_->setRedraw(false);
        grid_->setFixedRows(1);
        grid_->setRows(1);
        grid_->setCols(kColumns);
        grid_->clearTexts();
        for (int c = 0; c < kColumns; ++c) {
            grid_->setTextMatrix(0, c, columnName(c));
            // The template ID and the slip IDs get width 0: out of sight, yet still readable as
            // cell text.
            grid_->setColWidth(c, c == 0 || c >= 15 ? 0 : c == 1 ? 550 : c == 2 ? 4000 : 500);
        }
        grid_->setColAlignment(1, forms::FlexGrid::AlignRight);
        for (int c = 3; c <= 14; ++c) grid_->setColAlignment(c, forms::FlexGrid::AlignCenter);
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->setRedraw(true);
        if (work->recordCount() > 0) {
            try {
                showWorkTable(*grid_, *work);
            } catch (const vb::Error& e) {
                // A copying error is shown but not returned, so the rows written so far still get
                // their marks and the grid comes back into view.
                forms::msgBox(dfSemCreate(u"showWorkTable "_qs, e.number(), e.description(), QString()));
            }
        }
        for (int row = 1; row < grid_->rows(); ++row)
            for (int c = 3; c <= 14; ++c) {
                const QString text = grid_->textMatrix(row, c);
                if (text.isEmpty()) continue;
                // The stored number becomes its symbol, 2 giving ●. A number outside 1 to 6
                // becomes blank, and a blank cell does not open a slip.
                const int mark = int(vb::Val(text));
                grid_->setTextMatrix(
                    row, c, mark >= 1 && mark <= 6 ? QString::fromUtf16(kMarks[mark - 1]) : QString());
            }
        // From here on the mark columns are headed by calendar months; with an April start, column
        // 3 reads 4月.
        for (int i = 0; i < 12; ++i)
            grid_->setTextMatrix(0, 3 + i, QString::number(monthAfterStart(i)) + u"月"_qs);
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->setRedraw(true);
        grid_->show();
        if (rows.empty()) return kNoData;
        return QString();
    });
}

// 番号順 sorts the rows by number ascending, コメント順 by comment descending (numbers compared as
// numbers, other texts as texts).
void frm定時仕訳表::applyOrder() {
    const bool byNumber = order_->Value() == 1;
    const int col = byNumber ? 1 : 2;
    // The cells are copied out, sorted and written back as whole rows, so the hidden IDs stay with
    // their marks.
    std::vector<std::vector<QString>> rows;
    for (int row = 1; row < grid_->rows(); ++row) {
        std::vector<QString> cells;
        for (int c = 0; c < kColumns; ++c) cells.push_back(grid_->textMatrix(row, c));
        rows.push_back(std::move(cells));
    }
    const auto less = [col](const std::vector<QString>& a, const std::vector<QString>& b) {
        bool numberA = false, numberB = false;
        const double x = a[size_t(col)].toDouble(&numberA), y = b[size_t(col)].toDouble(&numberB);
        // Compared as numbers, 9 comes before 10; as text it would come after.
        if (numberA && numberB) return x < y;
        return a[size_t(col)] < b[size_t(col)];
    };
    // Descending order swaps the arguments instead of negating the result, since a negated test
    // would be true for equal rows and break the sort's ordering rule. The stable sort keeps equal
    // rows in their former order.
    if (byNumber)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&less](const auto& a, const auto& b) { return less(b, a); });
    grid_->setRedraw(false);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c) grid_->setTextMatrix(int(r) + 1, c, rows[r][size_t(c)]);
    grid_->setCol(col);
    grid_->setRedraw(true);
}

void frm定時仕訳表::MSFlexGrid1_DblClick() {
    const int row = grid_->row(), col = grid_->col();
    if (row == 0 || col < 3 || col > 14 || grid_->textMatrix(row, col).isEmpty()) return;
    // The slip ID lies twelve columns to the right of its mark: a mark in column 5 has its ID in
    // column 17.
    const int32_t ID = int32_t(vb::CLng(vb::Variant(vb::Val(grid_->textMatrix(row, col + 12)))));
    if (ID > 0) sf定時仕訳伝票表示(ID);
}

void frm定時仕訳表::sf定時仕訳伝票表示(int32_t ID) {
    // opening_ stops a second double-click from entering the callback while the first is still
    // inside it.
    if (opening_ || !openSlip_) return;
    opening_ = true;
    try {
        openSlip_(ID);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
    opening_ = false;
}
