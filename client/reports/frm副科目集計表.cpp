/*
 * Shows the sub-account summary in a grid and offers its printing, export and refresh. The owner
 * sets options, texts and departments first; the first activation then calls SetMSFlexGrid, which
 * builds the queries, fills the grid and has formatRows dress it. The export query is kept in
 * csvSql_ from that moment, so writeData follows the last fill rather than the current choice in
 * the list. Buttons all arrive in clicked, and requests to the owner leave as events.
 */
#include "client/reports/frm副科目集計表.h"

#include "client/context/M経理定数_Collections.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/reports/ResultScreenParts.h"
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
#include "runtime/forms/Twips.h"
#include "runtime/jet/Database.h"
#include "runtime/report/Report.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

constexpr int kMinWidth = 12660;
constexpr int kMinHeight = 3000;
// Colour values hold red in the lowest byte and blue in the third, so 0xFF0000 is blue and 255 is
// red.
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kRed = 255;

// The trailing space matters: buildQueries joins the pieces without adding any separator.
const QString kTable = QStringLiteral("From T_副科目集計表 ");
const QString kOrder = QStringLiteral("ORDER BY T_副科目集計表.主副コード;");

void showError(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }

}  // namespace

frm副科目集計表::frm副科目集計表(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm副科目集計表"));
    setCaption(QStringLiteral("副科目集計表"));
    setMdiChild(true);
    build();
}

frm副科目集計表::~frm副科目集計表() {
    // The printer dialog lives on by itself: its closing reaches no screen that is gone.
    if (printerDialog_) printerDialog_->Out.disconnectAll();
}

frmCSV* frm副科目集計表::viewer() const { return viewer_; }
QString frm副科目集計表::dataFileName() const {
    return programFolder() + QStringLiteral("/Brelmar副科目集計表.csv");
}

void frm副科目集計表::build() {
    const ResultHeader header = buildResultHeader(this, u"集計表"_qs);
    title_ = header.title;
    departmentCaption_ = header.departmentCaption;
    combo_ = header.departments;
    period_ = header.period;
    tax_ = header.tax;
    combo_->setTag(QStringLiteral("11"));
    grid_ = new forms::FlexGrid(this);
    grid_->setName(QStringLiteral("MSFlexGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    placeTwips(grid_, 120, 840, 12255, 4335);
    // cellClicked counts data rows from 0, while the grid's own numbering has the heading as row
    // 0. The first data row therefore arrives as 0 and is passed on as 1.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { gridClicked(row + 1); });
    frame_ = new forms::Frame(this);
    frame_->setName(QStringLiteral("Frame1"));
    placeTwips(frame_, 1080, 5280, 10095, 855);
    struct Button {
        int index;
        const char16_t* caption;
        QRect place;
        const char16_t* tag;
    };
    // The first value is the button's identity from the enum, not its position: kプレビュー is 5 but
    // stands second. Tab order follows this table, after the department list at 0.
    const Button buttons[] = {{k印刷, u"印刷", {240, 240, 1455, 495}, u"21"},
                              {kプレビュー, u"プレビュー", {1800, 240, 1455, 495}, u"22"},
                              {k設定, u"設定", {3360, 360, 735, 375}, u"23"},
                              {kデータ, u"データ", {5040, 240, 1455, 495}, u"25"},
                              {k再集計, u"再集計", {6600, 240, 1455, 495}, u"28"},
                              {k閉じる, u"閉じる", {8400, 240, 1455, 495}, u"29"}};
    int16_t tab = 1;
    combo_->setTabIndex(0);
    for (const Button& b : buttons) {
        auto* button = new garvent::ControlCmdButton(frame_);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(b.index));
        button->setTag(QString::fromUtf16(b.tag));
        button->Caption(QString::fromUtf16(b.caption));
        button->setTabIndex(tab++);
        placeTwips(button, b.place.x(), b.place.y(), b.place.width(), b.place.height());
        // The index is copied into the handler because b ends with the loop.
        button->Click.connect([this, i = b.index] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        // buttons_ has six places for the enum values 0 to 5; a new button needs a larger array
        // too.
        buttons_[size_t(b.index)] = button;
    }
    applyTabOrder();
}

void frm副科目集計表::setタイトル(const QString& text) { title_->setText(text); }
void frm副科目集計表::set税(const QString& text) { tax_->setText(text); }
void frm副科目集計表::set対象期間(const QString& text) { period_->setText(text); }

// Keeps the list even when it is empty, since buildQueries tells an empty list from one that was
// never set (whole company). Names are appended to the combo box, so this is meant to be called
// once per form.
void frm副科目集計表::setCol試算表部門(const std::vector<int32_t>& departments) {
    departments_ = departments;
    if (g会社.部門設定 != 1 || departments.empty()) return;
    for (const int32_t number : departments) {
        vb::Variant entry;
        // A number not found in gCol部門 gets no entry. The others show their name and carry the
        // department number as item data, which buildQueries reads back for its filter.
        if (!dfGetCollectionItem(gCol部門, QString::number(number), entry)) continue;
        combo_->setItemData(combo_->addListItem(vb::CStr(entry(2))), number);
    }
    int16_t first = 0;
    sfSelectListItem(combo_, first);
}

void frm副科目集計表::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // The default size is set first, so whatever sfSetForm位置 sets afterwards prevails.
    setHeight(6780);
    setWidth(kMinWidth);
    if (const QString r = sfSetForm位置(this); !r.isEmpty())
        forms::msgBox(r, forms::mb::OKOnly | forms::mb::Exclamation);
    forms::setMousePointer(forms::pointer::Default);
}

void frm副科目集計表::formActivate() {
    // Only the first activation fills the grid, so coming back to the window runs no query.
    // Options must be set before it; a later change shows at the next SetMSFlexGrid.
    if (!activated_) {
        activated_ = true;
        SetMSFlexGrid();
        formResize();
    }
    // An open printer dialog comes back to the front whenever this screen is activated.
    if (printerDialog_) {
        printerDialog_->raise();
        printerDialog_->activateWindow();
    }
}

void frm副科目集計表::formResize() {
    try {
        int extra = 0;
        int gridWidth = 12255;
        if (widthTwips() >= kMinWidth) {
            // Surplus width goes to the grid and is shared by its five amount columns. At 13160
            // the surplus is 500: the grid becomes 12755 wide and each amount column 1200 + 100.
            const int surplus = widthTwips() - kMinWidth;
            gridWidth += surplus;
            extra = surplus / 5;
        } else {
            setWidth(kMinWidth);
        }
        if (heightTwips() < kMinHeight) setHeight(kMinHeight);
        grid_->hide();
        // Columns 4 to 8 hold the amounts. The check on cols() covers a resize that comes before
        // SetMSFlexGrid has created them.
        for (int c = 4; c <= 8; ++c)
            if (grid_->cols() > c) grid_->setColWidth(c, 1200 + extra);
        grid_->setRedraw(true);
        grid_->show();
        // The button frame keeps 100 twips from the bottom and the grid fills the space above it,
        // never lower than 600. With an inner height of 6000 the frame starts at 5045 and the grid
        // is 4085 high, ending at 4925, which leaves a gap of 120.
        const int inner = forms::pixelsToTwips(QWidget::height());
        placeTwips(frame_, (widthTwips() - 10095) / 2, inner - 855 - 100, 10095, 855);
        placeTwips(grid_, 120, 840, gridWidth, std::max(inner - 855 - 100 - 840 - 120, 600));
    } catch (const vb::Error&) {
        // A layout step that fails leaves that part as it was.
    }
}

// The document's printer settings are applied to each print job only: nothing is put back here and
// Out always reaches the owner.
void frm副科目集計表::formUnload(int16_t&) {
    // A failure to save the position is only reported; the cancel argument stays untouched, so the
    // window closes all the same.
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    Out.raise();
}

// The grid query and the export query. The summed form lists every line once (UNION ALL), ordered
// by main account and name.
void frm副科目集計表::buildQueries(QString& gridSql) {
    // Unset departments mean the whole company: there is nothing to choose, so the list and its
    // caption disappear.
    const bool companyWide = !departments_;
    if (companyWide) {
        combo_->hide();
        departmentCaption_->hide();
    }
    // A list without a selection has a negative index; 0 then stands in as the department number.
    const int i = combo_->listIndex();
    const QString d = QString::number(i < 0 ? 0 : combo_->itemData(i));
    if (集計オプション_ == 0) {
        // The grid query keeps the raw number of subtotal lines, because formatRows recognises
        // them by it. Right(…,4) cuts the code to its last four characters, so 1110023 shows as
        // 0023.
        const QString q1 = QStringLiteral(
            "SELECT T_副科目集計表.主科目の順番, T_副科目集計表.主科目名, Right([副科目のコード],4) AS "
            "コード, "
            "T_副科目集計表.副科目名, T_副科目集計表.前月残高, T_副科目集計表.借方, T_副科目集計表.貸方, "
            "T_副科目集計表.当月残高, T_副科目集計表.残高, T_副科目集計表.小科目分類, "
            "T_副科目集計表.科目分類, "
            "T_副科目集計表.部番号, T_副科目集計表.集計No, T_副科目集計表.Type, T_副科目集計表.部門の順番, "
            "T_副科目集計表.貸借区分 ");
        // The export has no formatRows behind it, so the query itself blanks numbers from 10000 up
        // and leaves out the helper columns.
        const QString q2 = QStringLiteral(
            "SELECT  IIf([主科目の順番]>=10000,'',[主科目の順番]) AS 式1, T_副科目集計表.主科目名, "
            "Right([副科目のコード],4) AS コード, T_副科目集計表.副科目名, T_副科目集計表.前月残高, "
            "T_副科目集計表.借方, T_副科目集計表.貸方, T_副科目集計表.当月残高, T_副科目集計表.残高 ");
        const QString where = companyWide || g会社.部門設定 != 1 || departments_->empty()
                                  ? QString()
                                  : QStringLiteral("Where (((T_副科目集計表.部門の順番) = %1)) ").arg(d);
        gridSql = q1 + kTable + where + kOrder;
        csvSql_ = q2 + kTable + where + kOrder;
        return;
    }
    const QString n = QString::number(集計オプション_);
    const QString department =
        companyWide ? QString() : QStringLiteral(" And ((T_副科目集計表.部門の順番) = %1)").arg(d);
    // Rows of Type 1 are added up by main account and the first N characters of the name; rows of
    // Type 2 join them unsummed. With N = 3, ABC東 with 借方 100 and ABC西 with 250 become one line
    // ABC with 350. The two-argument arg call fills every %1 and %2 in a single pass.
    gridSql = csvSql_ =
        QStringLiteral(
            "SELECT T_副科目集計表.主科目の順番, T_副科目集計表.主科目名, Left([副科目名],%1) AS 副名, "
            "Sum(T_副科目集計表.前月残高) AS 前月残高, Sum(T_副科目集計表.借方) AS 借方, "
            "Sum(T_副科目集計表.貸方) AS 貸方, "
            "Sum(T_副科目集計表.当月残高) AS 当月残高, Sum(T_副科目集計表.残高) AS 残高 From T_副科目集計表 "
            "Where (((T_副科目集計表.Type) = 1)%2) GROUP BY T_副科目集計表.主科目の順番, "
            "T_副科目集計表.主科目名, "
            "Left([副科目名],%1) Union All SELECT T_副科目集計表.主科目の順番, T_副科目集計表.主科目名, "
            "T_副科目集計表.副科目名 AS 副名, T_副科目集計表.前月残高, T_副科目集計表.借方, "
            "T_副科目集計表.貸方, "
            "T_副科目集計表.当月残高, T_副科目集計表.残高 From T_副科目集計表 WHERE "
            "(((T_副科目集計表.Type)=2)%2) "
            "ORDER BY 主科目の順番, 副名;")
            .arg(n, department);
}

void frm副科目集計表::SetMSFlexGrid() {
    try {
        // This removes the rows from the table itself, so the export lacks them as well, and
        // setting the option back does not return them. Lines numbered 10000 and above stay even
        // when their amounts are 0.
        if (ゼロ表示_ == 2)
            gLocalConnection->database().execute(
                QStringLiteral("DELETE T_副科目集計表.主科目の順番, T_副科目集計表.前月残高, "
                               "T_副科目集計表.借方, T_副科目集計表.貸方 "
                               "From T_副科目集計表 WHERE (((T_副科目集計表.主科目の順番)<10000) AND "
                               "((T_副科目集計表.前月残高)=0) AND "
                               "((T_副科目集計表.借方)=0) AND ((T_副科目集計表.貸方)=0));"));
        QString gridSql;
        buildQueries(gridSql);
        auto rst = std::make_shared<ado::Recordset>();
        rst->open(gridSql, gLocalConnection, ado::adOpenKeyset, ado::adLockOptimistic);
        grid_->hide();
        grid_->setRedraw(false);
        // Cutting back to the heading row discards the previous fill before the new rows arrive.
        grid_->setRows(1);
        grid_->setCols(11);
        struct Column {
            const char16_t* header;
            int width;
        };
        const Column columns[11] = {{u"主科目の順番", 720}, {u"主科目名", 2250}, {u"コード", 500},
                                    {u"副科目名", 2250},    {u"前月残高", 1200}, {u"借方", 1200},
                                    {u"貸方", 1200},        {u"当月残高", 1200}, {u"残高", 1200},
                                    {u"Type", 0},           {u"貸借区分", 0}};
        for (int c = 0; c < 11; ++c) {
            // While sfShowGrid runs, the headings are the query's field names, hence 副名 for the
            // summed form. The display texts No, ｺｰﾄﾞ and 副科目名 replace them once the rows are in.
            grid_->setTextMatrix(
                0, c, c == 3 && 集計オプション_ != 0 ? u"副名"_qs : QString::fromUtf16(columns[c].header));
            grid_->setColWidth(c, columns[c].width);
            grid_->setColAlignment(c, c >= 4 && c <= 8   ? forms::FlexGrid::AlignRight
                                      : c == 0 || c == 2 ? forms::FlexGrid::AlignCenter
                                                         : forms::FlexGrid::AlignLeft);
        }
        grid_->setRedraw(true);
        if (const QString r = sfShowGrid(grid_, rst, 0); !r.isEmpty()) showError(r);
        rst->close();
        grid_->setRedraw(false);
        formatRows();
        // formatRows has moved the current cell through paintCell, so position, selection and
        // scrolling go back to the start.
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->clearSelection();
        grid_->scrollToTop();
        grid_->setTextMatrix(0, 0, QStringLiteral("No"));
        grid_->setTextMatrix(0, 2, QStringLiteral("ｺｰﾄﾞ"));
        grid_->setTextMatrix(0, 3, QStringLiteral("副科目名"));
        grid_->setRedraw(true);
        grid_->show();
    } catch (const vb::Error& e) {
        showError(e.description());
    }
}

void frm副科目集計表::formatRows() {
    const QString format = df金額Format();
    for (int r = 1; r < grid_->rows(); ++r) {
        // A number from 10000 up marks a subtotal line. Clearing it after the test hides it from
        // the user and also makes gridClicked ignore the line.
        if (vb::Val(grid_->textMatrix(r, 0)) >= 10000) {
            grid_->setTextMatrix(r, 0, QString());
            for (int c = 1; c <= 8; ++c) paintCell(grid_, r, c, kBlue);
        }
        for (int c = 4; c <= 8; ++c) {
            const QString text = grid_->textMatrix(r, c);
            // An empty amount stays blank; Val would turn it into 0.
            if (text.isEmpty()) continue;
            const QString shown = vb::Format(vb::Val(text), format);
            grid_->setTextMatrix(r, c, shown);
            // The sign is tested on the formatted text. Val stops at a comma, so "-1,234" reads as
            // -1, which is enough here. Red is applied after blue and so wins on a subtotal line.
            if (vb::Val(shown) < 0) paintCell(grid_, r, c, kRed);
        }
    }
}

void frm副科目集計表::gridClicked(int row) {
    try {
        // Row 0 is the heading, and the row must still exist in the current fill.
        if (row < 1 || row >= grid_->rows()) return;
        grid_->setRow(row);
        // A line without code or number raises nothing. The values are local copies because 帳面表示
        // passes them by reference: a handler that changes them leaves the grid as it is.
        QString code = grid_->textMatrix(row, 2);
        if (code.isEmpty()) return;
        QString account = grid_->textMatrix(row, 0);
        if (account.isEmpty()) return;
        QString title = title_->text();
        帳面表示.raise(account, code, title);
    } catch (const vb::Error& e) {
        showError(dfSemCreate(QStringLiteral("MSFlexGrid1_Click"), e.number(), e.description(), QString()));
    }
}

void frm副科目集計表::clicked(int index) {
    try {
        switch (index) {
            case k印刷:
                // Output starts only when preparePrint returns true; the two print buttons differ
                // just in the preview flag.
                if (preparePrint()) output(false);
                return;
            case kプレビュー:
                if (preparePrint()) output(true);
                return;
            case kデータ:
                return writeData();
            case k再集計:
                // The owner must renew the rows before the grid reads the table again, so the
                // event goes first.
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

void frm副科目集計表::writeData() {
    const QString path = dataFileName();
    // vb::trap turns a raised error into text, and sfMakeTabFile returns its own refusal the same
    // way, so one check covers both. On either, no viewer opens.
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
    // The viewer destroys itself when closed, which clears the QPointer. A further export opens
    // another window, and viewer_ then refers to the newest.
    viewer_ = new frmCSV;
    viewer_->setDestroyOnUnload(true);
    viewer_->setCsvFileName(path);
    viewer_->showForm();
}

void frm副科目集計表::openPrinterDialog() {
    // One dialog at a time: the pointer turns null when the closed dialog is destroyed, and the
    // button works again.
    if (printerDialog_) return;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    printerDialog_->setCaption(QStringLiteral("副科目集計表印刷設定"));
    printerDialog_->set伝票名(QStringLiteral("副科目集計表印刷"));
    // The handler uses this screen, which is why the destructor disconnects it if the dialog is
    // still open.
    printerDialog_->Out.connect([this] { activateWindow(); });
    printerDialog_->showForm();
}
