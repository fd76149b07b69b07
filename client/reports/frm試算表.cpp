/*
 * Shows the rows of T_試算表 in three statement grids and leads from there to print, preview, text
 * export, recalculation and the ledger. Departments have to be set before the first activation,
 * which calls SetMSFlexGrid: it tidies the table, queries, fills and formats the grids, then fits
 * the amount columns. The same pass leaves csvSql_ for the export. Whether departments_ is unset,
 * empty or filled decides between a company-wide view, no fill and one department at a time.
 * filling_ keeps one fill from starting inside another, and spacersInserted_ lets the spacer rows
 * in once per calculation.
 */
#include "client/reports/frm試算表.h"

#include <QFontMetrics>
#include <algorithm>

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/engine/検索条件DataType.h"
#include "client/reports/ResultScreenParts.h"
#include "client/reports/frm試算表問い合わせ.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ProgramFolder.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Grid.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/SSTab.h"
#include "runtime/forms/Twips.h"
#include "runtime/jet/Database.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// In twips, like the other sizes here. layout() sets a narrower window back to this width and
// shares out what a wider one adds.
constexpr int kMinWidth = 12330;
constexpr int kHeight = 7425;
// Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB: 33023 is
// 0x0080FF, so red 255 and green 128.
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kOrange = 33023;
constexpr uint32_t kRed = 255;

// The LEFT JOIN keeps rows whose 小科目分類 has no entry in T_科目分類; an inner join would drop them from
// grids and export.
const QString kFrom =
    QStringLiteral("FROM T_試算表 LEFT JOIN T_科目分類 ON T_試算表.小科目分類 = T_科目分類.小科目分類 ");
// Ends the statement with its semicolon, so it has to be the last piece joined on.
const QString kOrder = QStringLiteral(
    "ORDER BY T_試算表.集計No, T_試算表.部番号, T_試算表.科目分類, T_試算表.小科目分類, "
    "T_試算表.主科目の順番, "
    "T_試算表.Type, T_試算表.副科目のコード, T_試算表.貸借区分;");

// The width is in twips. A width of 0 keeps a column out of sight while its text can still be
// read.
struct Column {
    const char16_t* header;
    int width;
};
// The headers are field names of the query in fillGrid, which lists them in another order. Columns
// 8 to 10 have no width, but formatRows reads 8 and 9 and gridClicked reads 10 by number, so
// moving a column means changing those numbers too.
const Column kColumns[11] = {{u"主科目の順番", 720}, {u"主科目名", 2250},   {u"副科目名", 2250},
                             {u"前月残高", 1200},    {u"借方", 1200},       {u"貸方", 1200},
                             {u"当月残高", 1200},    {u"残高", 1200},       {u"Type", 0},
                             {u"貸借区分", 0},       {u"副科目のコード", 0}};

// The columns of the amounts: 前月残高, 借方, 貸方, 当月残高, 残高.
constexpr int kFirstAmount = 3;
constexpr int kLastAmount = 7;

// A grid not filled yet has no columns.
bool hasAmountColumns(const forms::FlexGrid& grid) { return grid.cols() > kLastAmount; }

// The statement range of each grid as a condition on 集計No.
const char16_t* const kStatement[3] = {
    u"((T_試算表.集計No)<=1)", u"((T_試算表.集計No)>=2 And (T_試算表.集計No)<=7)", u"((T_試算表.集計No)>=8)"};

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }

jet::Database& local() { return gLocalConnection->database(); }

}  // namespace

QString df試算表金額Format() {
    // The inquiry window may be gone; without it the company's own format applies, whatever gレート
    // holds.
    const frm試算表問い合わせ* inquiry = gfrm試算表問い合わせ();
    if (inquiry && inquiry->レート変換する() == 1 && gレート > 0) return QStringLiteral("#,###,###,##0");
    return df金額Format();
}

frm試算表::frm試算表(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm試算表"));
    setCaption(QStringLiteral("試算表"));
    setMdiChild(true);
    build();
}

frm試算表::~frm試算表() {
    // The printer dialog lives on by itself: its closing reaches no screen that is gone.
    if (printerDialog_) printerDialog_->Out.disconnectAll();
}

frmCSV* frm試算表::viewer() const { return viewer_; }
frmプリンタの設定* frm試算表::printerDialog() const { return printerDialog_; }
// The name is fixed, so each export goes to the same path.
QString frm試算表::dataFileName() const { return programFolder() + QStringLiteral("/Brelmar試算表.csv"); }

// ---- Layout -------------------------------------------------------------------------------------------

void frm試算表::build() {
    const ResultHeader header = buildResultHeader(this, u"試算表"_qs);
    title_ = header.title;
    departmentCaption_ = header.departmentCaption;
    combo_ = header.departments;
    period_ = header.period;
    tax_ = header.tax;
    // The list is not visible until the window is shown, so the entry chosen in setCol試算表部門 before
    // that starts no fill; the first one is left to formActivate.
    combo_->Click.connect([this] {
        if (combo_->isVisible() && departments_ && g会社.部門設定 == 1) SetMSFlexGrid();
    });
    // Tab (9) is cleared before anything else looks at it. An open list, and Alt+Down (40 with
    // shift 4) which opens it, keep their keys. Other keys go to CursorIdou and are then set to 0,
    // so the list does not act on them as well.
    combo_->KeyDown.connect([this](int16_t& key, int16_t& shift) {
        if (key == 9) key = 0;
        if (combo_->view()->isVisible() || (key == 40 && shift == 4)) return;
        CursorIdou(*this, combo_, key);
        key = 0;
    });
    addResultLabel(this, u"Label4"_qs, u"仕訳期間"_qs, {9000, 480, 855, 255});
    tabs_ = new forms::SSTab(this);
    tabs_->setName(QStringLiteral("SSTab1"));
    placeTwips(tabs_, 120, 720, 11895, 5175);
    const char16_t* pages[3] = {u"貸借対照表", u"損益計算書", u"製造原価報告書"};
    // The page number i is also the index into grids_ and kStatement, so the captions have to stay
    // in the order of the statement ranges.
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        tabs_->addTab(page, QString::fromUtf16(pages[i]));
        auto* g = new forms::FlexGrid(page);
        g->setName(QStringLiteral("MSFlexGrid1"));
        g->setIndex(int16_t(i));
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        placeTwips(g, 60, 60, 11655, 5175 - 840);
        // Qt counts data rows from 0 without the header, while the grid's own row 0 is the header:
        // a click on the first data row arrives as 0 and is passed on as 1.
        connect(g, &QTableWidget::cellClicked, this, [this, i](int row, int) { gridClicked(i, row + 1); });
        grids_[size_t(i)] = g;
    }
    frame_ = new forms::Frame(this);
    frame_->setName(QStringLiteral("Frame1"));
    placeTwips(frame_, 960, 6000, 10095, 855);
    struct Button {
        int index;
        const char16_t* caption;
        QRect place;
    };
    // Listed as they stand on screen, which is also the tab order, while buttons_ is filled by the
    // enum value. プレビュー, for example, gets tab index 2 but is stored at 5.
    const Button buttons[] = {
        {k印刷, u"印刷", {240, 240, 1455, 495}},      {kプレビュー, u"プレビュー", {1800, 240, 1455, 495}},
        {k設定, u"設定", {3360, 360, 735, 375}},      {kデータ, u"データ", {5040, 240, 1455, 495}},
        {k再集計, u"再集計", {6600, 240, 1455, 495}}, {k閉じる, u"閉じる", {8400, 240, 1455, 495}}};
    int16_t tab = 1;
    combo_->setTabIndex(0);
    for (const Button& b : buttons) {
        auto* button = new garvent::ControlCmdButton(frame_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(b.index));
        button->Caption(QString::fromUtf16(b.caption));
        button->setTabIndex(tab++);
        placeTwips(button, b.place.x(), b.place.y(), b.place.width(), b.place.height());
        // The index is copied into the handler because the buttons array is gone once build()
        // returns.
        button->Click.connect([this, i = b.index] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[size_t(b.index)] = button;
    }
    // Comes last, when the list and the buttons have their tab indexes.
    applyTabOrder();
}

QString frm試算表::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        combo_->setTag(QStringLiteral("11"));
        const std::pair<int, const char16_t*> tags[] = {{k印刷, u"21"},   {kプレビュー, u"22"},
                                                        {k設定, u"23"},   {kデータ, u"25"},
                                                        {k再集計, u"28"}, {k閉じる, u"29"}};
        for (const auto& [index, tag] : tags) buttons_[size_t(index)]->setTag(QString::fromUtf16(tag));
        return QString();
    });
}

void frm試算表::setタイトル(const QString& text) { title_->setText(text); }
void frm試算表::set税(const QString& text) { tax_->setText(text); }
void frm試算表::set対象期間(const QString& text) { period_->setText(text); }

// departments_ is set even when the vector is empty, and that differs from never calling this: an
// empty list is not company-wide, so SetMSFlexGrid then fills no grid.
void frm試算表::setCol試算表部門(const std::vector<int32_t>& departments) {
    departments_ = departments;
    if (g会社.部門設定 != 1 || departments.empty()) return;
    for (const int32_t number : departments) {
        vb::Variant entry;
        // A number that gCol部門 does not know gets no entry in the list.
        if (!dfGetCollectionItem(gCol部門, QString::number(number), entry)) continue;
        // The department number travels as item data, from where chosenDepartment reads it back
        // for the queries.
        combo_->setItemData(combo_->addListItem(vb::CStr(entry(2))), number);
    }
    int16_t first = 0;
    sfSelectListItem(combo_, first);
}

// A false result does not mean company-wide: that is the case only when departments_ was never
// set.
bool frm試算表::departmentMode() const {
    return departments_ && g会社.部門設定 == 1 && !departments_->empty();
}

// Gives 0 when nothing is selected; the number goes into the SQL conditions as it is.
int32_t frm試算表::chosenDepartment() const {
    const int i = combo_->listIndex();
    return i < 0 ? 0 : combo_->itemData(i);
}

// ---- Load, activation, layout, unload --------------------------------------------------------------------

void frm試算表::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        setHeight(kHeight);
        setWidth(kMinWidth);
        if (const QString r = sfSetForm位置(this); !r.isEmpty())
            forms::msgBox(r, forms::mb::OKOnly | forms::mb::Exclamation);
        sfSetTag();
    } catch (const vb::Error& e) {
        // The pointer is put back before the message, which would otherwise wait for its answer
        // under an hourglass.
        forms::setMousePointer(forms::pointer::Default);
        showError(e.description());
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm試算表::formActivate() {
    // The flag is set before the fill, so an activation that arrives during it, for instance after
    // a message box closes, does not start the first display again. layout() follows because the
    // amount columns exist only once the grids are filled.
    if (!activated_) {
        activated_ = true;
        SetMSFlexGrid();
        layout();
    }
    // The printer dialog is a window of its own and would stay behind this one when it is
    // activated.
    if (printerDialog_) {
        printerDialog_->raise();
        printerDialog_->activateWindow();
    }
}

void frm試算表::formResize() { layout(); }

void frm試算表::layout() {
    try {
        int extra = 0;
        if (widthTwips() < kMinWidth) {
            setWidth(kMinWidth);
        } else {
            // The tabs take the whole surplus and the five amount columns a fifth each: a window
            // 13330 wide gives e = 1000, tabs of 11895 + 1000 = 12895 and amount columns of 1200 +
            // 200 = 1400 before the widest figure is considered.
            const int e = widthTwips() - kMinWidth;
            placeTwips(tabs_, 120, 720, 11895 + e, 5175);
            extra = e / 5;
        }
        const int tabsWidth = forms::pixelsToTwips(tabs_->width());
        spreadAmountTwips_ = kColumns[kFirstAmount].width + extra;
        applyAmountWidths();
        // Works upward from the bottom edge: the frame is 855 high with 100 below it, and the tabs
        // fill what is left between 720 and 100 above the frame. With inner = 6900 the frame
        // starts at 5945 and the tabs are 5125 high; in a very low window they stop shrinking at
        // 1000.
        const int inner = forms::pixelsToTwips(QWidget::height());
        const int frameTop = inner - 855 - 100;
        const int tabsHeight = std::max(frameTop - 720 - 100, 1000);
        placeTwips(tabs_, (widthTwips() - tabsWidth) / 2, 720, tabsWidth, tabsHeight);
        for (auto* g : grids_) placeTwips(g, 60, 60, tabsWidth - 240, tabsHeight - 840);
        placeTwips(frame_, (widthTwips() - 10095) / 2, frameTop, 10095, 855);
    } catch (const vb::Error&) {
        // A layout step that fails leaves that part as it was.
    }
}

// The document's printer settings are applied to each print job only, so nothing is put back here
// and Out always reaches the owner.
void frm試算表::formUnload(int16_t&) {
    // A position that cannot be saved is reported but does not keep the window open.
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    Out.raise();
}

// ---- The grids
// ---------------------------------------------------------------------------------------------

void frm試算表::tidy() {
    // Afterwards 貸借区分 is either Null or '空白', which is what the export's condition and the
    // blank-row test in formatRows look at.
    local().execute(QStringLiteral(
        "UPDATE T_試算表 SET T_試算表.貸借区分 = Null WHERE (((T_試算表.貸借区分)<>'空白'));"));
    if (ゼロ表示_ == 2) {
        // Jet deletes whole rows here, whatever fields are named after DELETE. A Null amount does
        // not equal 0, so a row with one stays.
        local().execute(QStringLiteral(
            "DELETE T_試算表.主科目の順番, T_試算表.前月残高, T_試算表.借方, T_試算表.貸方 From T_試算表 "
            "WHERE (((T_試算表.主科目の順番)<10000) AND ((T_試算表.前月残高)=0) AND ((T_試算表.借方)=0) AND "
            "((T_試算表.貸方)=0));"));
        // Of the rows numbered 20000 and up, those in 科目分類 12 to 15 go when the three amounts are
        // all 0 or all Null. A mixture, such as 0, Null, 0, meets neither half and stays.
        local().execute(QStringLiteral(
            "DELETE T_試算表.主科目名, T_試算表.科目分類, T_試算表.主科目の順番, T_試算表.前月残高, "
            "T_試算表.借方, "
            "T_試算表.貸方 From T_試算表 WHERE (((T_試算表.科目分類)>=12 And (T_試算表.科目分類)<=15) AND "
            "((T_試算表.主科目の順番)>=20000) AND ((T_試算表.前月残高)=0) AND ((T_試算表.借方)=0) AND "
            "((T_試算表.貸方)=0)) OR (((T_試算表.科目分類)>=12 And (T_試算表.科目分類)<=15) AND "
            "((T_試算表.主科目の順番)>=20000) AND ((T_試算表.前月残高) Is Null) AND ((T_試算表.借方) Is "
            "Null) AND "
            "((T_試算表.貸方) Is Null));"));
    }
    // Runs on every fill, whatever ゼロ表示_ says; once the row is gone it finds nothing to delete.
    local().execute(
        QStringLiteral("DELETE T_試算表.Type, T_試算表.主科目名, T_試算表.小科目分類 From T_試算表 WHERE "
                       "(((T_試算表.Type)=2) AND "
                       "((T_試算表.主科目名)='【当期損益】合計') AND ((T_試算表.小科目分類)=20037));"));
    // Choosing another department fills again over the same table, and without this flag each
    // choice would add more spacers. 再集計 clears it for the new figures.
    if (spacersInserted_) return;
    spacersInserted_ = true;
    // 主科目の順番 10000 lies outside both zero-row deletes above (below 10000, and 20000 and up), so a
    // later fill does not remove the spacers. 集計No 1 puts them in the balance-sheet range.
    const QString insert = QStringLiteral(
        "INSERT INTO T_試算表 ( 科目分類, 小科目分類, 主科目の順番, 集計No, 部番号, 前月残高, 借方, 貸方, "
        "当月残高, "
        "残高, 部門の順番 ) SELECT 9 AS 式1, 15 AS 式2, 10000 AS 式3, 1 AS 式4, 3 AS 式5, NULL AS 式6, NULL "
        "AS 式7, "
        "NULL AS 式8, NULL AS 式9, NULL AS 式10, ? AS 式11;");
    const auto add = [&](const vb::Variant& department) {
        jet::Query q = local().query(insert);
        q.bind(1, department);
        q.next();
    };
    const 検索条件DataType& r = udt試算表条件;
    // A run without a department range gets a single spacer whose 部門の順番 is Null.
    if (g会社.部門設定 != 1 || r.部門From.isNull()) return add(vb::Variant::null());
    const double from = vb::Val(vb::CStr(r.部門From));
    const double to = vb::Val(vb::CStr(r.部門To));
    // One spacer per known department in the range, both ends included: From 10 To 30 gives one
    // for 10, 20 and 30 but none for 40.
    for (const vb::Variant& e : *gCol部門) {
        const double number = vb::CDbl(e(0));
        if (number >= from && number <= to) add(vb::CLng(e(0)));
    }
}

void frm試算表::SetMSFlexGrid() {
    // A click event of the list or a message box during the fill could lead back here while the
    // grids are half built.
    if (filling_) return;
    filling_ = true;
    QString step;
    int current = -1;
    try {
        // Has to come before the queries, which read the table as tidy() leaves it.
        tidy();
        const QString n = QString::number(chosenDepartment());
        const bool perDepartment = departmentMode();
        const bool companyWide = !departments_;
        // gridClicked later takes the visible list as the sign of a department run, so hiding it
        // also makes the ledger request company-wide.
        if (companyWide) {
            combo_->hide();
            departmentCaption_->hide();
        }
        if (companyWide || perDepartment) {
            // The rows of the sheets the screen shows: without a manufacturing statement, none of it.
            const QString department =
                (perDepartment ? QStringLiteral(" And ((T_試算表.部門の順番) = %1)").arg(n) : QString()) +
                (g会社.業種区分 == 2 ? QStringLiteral(" And ((T_試算表.集計No) < 8)") : QString());
            // Kept for writeData, which runs it unchanged. The department condition is put into
            // both halves of the Or, since And binds tighter and a single copy would let other
            // departments through the other half. Numbers from 10000 up are written as empty text,
            // as in the grids.
            csvSql_ =
                QStringLiteral(
                    "SELECT IIf(Val([T_試算表].[主科目の順番])>=10000,'',[T_試算表].[主科目の順番]) AS 式1, "
                    "T_試算表.主科目名, T_試算表.副科目名, T_試算表.前月残高, T_試算表.借方, T_試算表.貸方, "
                    "T_試算表.当月残高, T_試算表.残高%1 ")
                    .arg(perDepartment ? QStringLiteral(", T_試算表.貸借区分") : QString()) +
                kFrom +
                QStringLiteral(
                    "Where (((T_試算表.Type) = 2) And ((T_試算表.貸借区分) <> '空白' Or "
                    "(T_試算表.貸借区分) Is Null)%1) Or (((T_試算表.Type) = 1) And "
                    "((T_試算表.貸借区分) <> '空白' Or (T_試算表.貸借区分) Is Null)%1 And "
                    "((T_試算表.副科目表示) = 1)) ")
                    .arg(department) +
                kOrder;
            // With 業種区分 2 the manufacturing grid is hidden and not filled; fitAmountColumns passes
            // over it as long as it has no columns.
            const int count = g会社.業種区分 == 2 ? 2 : 3;
            grids_[2]->setVisible(count == 3);
            for (int i = 0; i < count; ++i) {
                current = i;
                // Type 2 rows are listed in any case, Type 1 rows only with 副科目表示 1. Both texts go
                // in with one arg call, which replaces the markers in a single pass; for
                // department 5, %2 becomes " AND ((T_試算表.部門の順番)=5)" in both halves.
                const QString where =
                    QStringLiteral(
                        "WHERE ((%1 AND ((T_試算表.Type)=2)%2) OR (%1 AND "
                        "((T_試算表.Type)=1)%2 AND ((T_試算表.副科目表示)=1))) ")
                        .arg(QString::fromUtf16(kStatement[i]),
                             perDepartment ? QStringLiteral(" AND ((T_試算表.部門の順番)=%1)").arg(n)
                                           : QString());
                step = QStringLiteral("1");
                fillGrid(i, where);
            }
        }
        // Waits for the last grid, because the widest figure of all of them sets the common width.
        fitAmountColumns();
    } catch (const vb::Error& e) {
        showError(e.description() + QStringLiteral("  in SetMSFlexGrid of frm試算表 ") + step);
        // If a grid was being filled, a second message gives its index, current row and column,
        // and its row and column counts.
        if (current >= 0) {
            const forms::FlexGrid* g = grids_[size_t(current)];
            showError(QStringLiteral("%1,%2,%3,%4,%5")
                          .arg(current)
                          .arg(g->row())
                          .arg(g->col())
                          .arg(g->rows())
                          .arg(g->cols()));
        }
    }
    filling_ = false;
}

void frm試算表::fillGrid(int index, const QString& where) {
    forms::FlexGrid* g = grids_[size_t(index)];
    g->hide();
    g->setRedraw(false);
    // Cuts the grid down to its header, so no row of the previous fill remains.
    g->setRows(1);
    g->setCols(11);
    for (int c = 0; c < 11; ++c) {
        g->setTextMatrix(0, c, QString::fromUtf16(kColumns[c].header));
        // Puts the amount columns back to the design width too; the fit at the end of
        // SetMSFlexGrid widens them again.
        g->setColWidth(c, kColumns[c].width);
        g->setColAlignment(c, c >= 3 && c <= 7 ? forms::FlexGrid::AlignRight : forms::FlexGrid::AlignLeft);
    }
    g->setColAlignment(0, forms::FlexGrid::AlignCenter);
    g->setRedraw(true);
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(
        QStringLiteral(
            "SELECT T_試算表.主科目の順番, T_試算表.主科目名, T_試算表.副科目のコード, T_試算表.副科目名, "
            "T_試算表.前月残高, T_試算表.借方, T_試算表.貸方, T_試算表.当月残高, T_試算表.残高, "
            "T_試算表.小科目分類, T_試算表.科目分類, T_試算表.部番号, T_試算表.集計No, T_試算表.Type, "
            "T_試算表.部門の順番, T_試算表.貸借区分, "
            "IIf([T_試算表].[集計No]<=1,1,IIf([T_試算表].[集計No]>=8,3,2)) AS 表No ") +
            kFrom + where + kOrder,
        gLocalConnection, ado::adOpenKeyset, ado::adLockOptimistic);
    // An empty statement keeps just its header row, and the steps below cope with that since
    // formatRows starts at row 1.
    if (!rst->eof()) {
        // The throw ends the fill of the remaining grids as well and is caught in SetMSFlexGrid.
        if (const QString r = sfShowGrid(g, rst, 0); !r.isEmpty()) {
            showError(r + QStringLiteral(" | sfShowGrid of SetMSFlexGrid"));
            throw vb::Error(-1, r);
        }
    }
    rst->close();
    g->setRedraw(false);
    formatRows(g);
    g->setRow(0);
    g->setCol(0);
    g->clearSelection();
    g->scrollToTop();
    // The field name stands as header while sfShowGrid runs; the short text replaces it only when
    // the rows are in.
    g->setTextMatrix(0, 0, QStringLiteral("No"));
    g->setRedraw(true);
    g->show();
}

// The amount columns are as wide as the widest figure of the run needs, the same in every grid: a
// company's large balances are shown whole.
void frm試算表::fitAmountColumns() {
    int widest = 0;
    for (forms::FlexGrid* g : grids_) {
        if (!hasAmountColumns(*g)) continue;
        // Measures the text formatRows has left, with separators and decimals, in the grid's own
        // font.
        const QFontMetrics metrics(g->font());
        for (int r = 1; r < g->rows(); ++r)
            for (int c = kFirstAmount; c <= kLastAmount; ++c)
                widest = std::max(widest, metrics.horizontalAdvance(g->textMatrix(r, c)));
    }
    // The cell's own margins and the grid line beside it.
    constexpr int kCellPadding = 12;
    // A widest figure of 100 pixels asks for 112, which is 1680 twips at 15 twips per pixel.
    fittedAmountTwips_ = forms::pixelsToTwips(widest + kCellPadding);
    applyAmountWidths();
}

// The amount columns share what a window wider than its design gives, and never fall below the
// widest figure.
void frm試算表::applyAmountWidths() {
    // With a design width of 1200, a share of 1400 and a fitted width of 1680, the columns become
    // 1680. Both members start at 0, so before any fill or layout the design width holds.
    const int twips = std::max({kColumns[kFirstAmount].width, spreadAmountTwips_, fittedAmountTwips_});
    for (int i = 0; i < 3; ++i) {
        forms::FlexGrid& g = *grids_[size_t(i)];
        if ((i == 2 && g会社.業種区分 == 2) || !hasAmountColumns(g)) continue;
        for (int c = kFirstAmount; c <= kLastAmount; ++c) g.setColWidth(c, twips);
    }
}

// The order of the steps matters: the number is tested before it is blanked, and later colours
// cover earlier ones, so orange wins over blue and red over both.
void frm試算表::formatRows(forms::FlexGrid* g) {
    const QString format = df試算表金額Format();
    for (int r = 1; r < g->rows(); ++r) {
        // Numbers from 10000 up mark subtotal rows: 20000 is blanked and its row turns blue, while
        // 1110 keeps its number. The empty cell also makes gridClicked ignore the row.
        if (vb::Val(g->textMatrix(r, 0)) >= 10000) {
            g->setTextMatrix(r, 0, QString());
            for (int c = 1; c <= 7; ++c) paintCell(g, r, c, kBlue);
        }
        if (vb::Val(g->textMatrix(r, 8)) == 1)
            for (int c = 0; c <= 7; ++c) paintCell(g, r, c, kOrange);
        for (int c = 3; c <= 7; ++c) {
            const QString text = g->textMatrix(r, c);
            // A missing amount stays empty instead of turning into a formatted 0.
            if (text.isEmpty()) continue;
            const QString shown = vb::Format(vb::Val(text), format);
            g->setTextMatrix(r, c, shown);
            // Tests the text as shown, not the stored amount: -0.4 in a whole-number format rounds
            // to zero and is not painted red. Val stops at the first separator, so "-1,234" reads
            // as -1, which is enough for the sign.
            if (vb::Val(shown) < 0) paintCell(g, r, c, kRed);
        }
        // Comes last, so a blank row loses whatever amounts were just formatted.
        if (g->textMatrix(r, 9) == u"空白")
            for (int c = 1; c <= 7; ++c) g->setTextMatrix(r, c, QString());
    }
}

// ---- Rows and buttons
// --------------------------------------------------------------------------------------

// The rows of the account in T_試算表 (of the department in a run by department). The count is read and
// its statement let go before the caller goes on: an unfinished statement holds the local file as it
// stood, and the ledger the click opens reads what its run has just written there.
int32_t frm試算表::accountRows(bool perDepartment, const vb::Variant& department, const QString& account) {
    jet::Query count = local().query(
        perDepartment ? QStringLiteral("SELECT Count(*) From T_試算表 WHERE (((T_試算表.部門の順番)=?) AND "
                                       "((T_試算表.主科目の順番)=?));")
                      : QStringLiteral("SELECT Count(*) From T_試算表 WHERE (((T_試算表.主科目の順番)=?));"));
    // Parameters count from 1: the account is the second with a department and the first without.
    int at = 1;
    if (perDepartment) count.bind(at++, department);
    count.bind(at, int32_t(vb::Val(account)));
    count.next();
    return vb::CLng(count.value(0));
}

void frm試算表::gridClicked(int index, int row) {
    forms::FlexGrid* g = grids_[size_t(index)];
    try {
        // Refuses the header and rows past the end before the cells are read.
        if (row < 1 || row >= g->rows()) return;
        g->setRow(row);
        // These values are held in variables that can change because 帳面表示 passes its arguments by
        // reference.
        QString account = g->textMatrix(row, 0);
        QString sub = g->textMatrix(row, 10);
        if (account.isEmpty()) return;
        const bool perDepartment = combo_->isVisible();
        vb::Variant department = perDepartment ? vb::Variant(chosenDepartment()) : vb::Variant::null();
        QString title = perDepartment ? combo_->text() : title_->text();
        // An account with its own row and two sub-account rows counts 3 and gives 2; a single row
        // gives 1. Sub-account rows count even when 副科目表示 hides them.
        int16_t kind = accountRows(perDepartment, department, account) <= 1 ? 1 : 2;
        帳面表示.raise(account, sub, department, title, kind);
    } catch (const vb::Error& e) {
        showError(dfSemCreate(QStringLiteral("MSFlexGrid1_Click"), e.number(), e.description(), QString()));
    }
}

void frm試算表::clicked(int index) {
    try {
        switch (index) {
            case k印刷:
                if (preparePrint()) output(false);
                return;
            case kプレビュー:
                if (preparePrint()) output(true);
                return;
            case kデータ:
                return writeData();
            case k再集計:
                // The recalculated table needs its spacer rows again, so the flag is cleared
                // first. The fill comes after the event so that it reads what the owner's handler
                // has written.
                spacersInserted_ = false;
                再表示.raise();
                SetMSFlexGrid();
                return;
            case k閉じる:
                unload();
                return;
            case k設定:
                return openPrinterDialog();
            default:
                return;
        }
    } catch (const vb::Error& e) {
        showError(e.description());
    }
}

void frm試算表::writeData() {
    const QString path = dataFileName();
    // The recordset is closed before the viewer opens the file. A returned text means failure, and
    // then no viewer is shown.
    const QString r = vb::trap(QStringLiteral("ControlCmdButton1_Click "), [&] {
        auto rst = std::make_shared<ado::Recordset>();
        rst->open(csvSql_, gLocalConnection, ado::adOpenDynamic, ado::adLockOptimistic);
        const QString written = sfMakeTabFile(rst, path);
        rst->close();
        return written;
    });
    if (!r.isEmpty()) {
        showError(r);
        return;
    }
    // The viewer has no parent and destroys itself when unloaded; viewer_ is a QPointer and turns
    // null by itself, so nothing here deletes it.
    viewer_ = new frmCSV;
    viewer_->setDestroyOnUnload(true);
    viewer_->setCsvFileName(path);
    viewer_->showForm();
}

void frm試算表::openPrinterDialog() {
    // One dialog at a time: while it exists the button does nothing, and formActivate brings it to
    // the front.
    if (printerDialog_) return;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    printerDialog_->setCaption(QStringLiteral("試算表印刷設定"));
    // The same document name that preparePrint reads the printer settings under; the two have to
    // agree.
    printerDialog_->set伝票名(QStringLiteral("試算表印刷"));
    printerDialog_->Out.connect([this] { activateWindow(); });
    printerDialog_->showForm();
}
