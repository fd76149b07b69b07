/*
 * Shows the rows of T_預金推移表 in a grid, with a movement and a running balance column for each
 * account, and exports that grid to a file. The opening amounts, account count, names and period
 * have to be set before the first activation, which builds the grid once. The build goes in stages
 * that work on the cells left by the one before: raw rows, then dates, then balances and colours,
 * then headings. The export works from the finished grid and not from the table.
 */
#include "client/reports/frm預金残高推移表.h"

#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLabel.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "common/ProgramFolder.h"
#include "common/ui/M安全なプロシージャ_Grid.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Field.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/FlexGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Sizes in twips. The smallest size applies to width and height alike.
constexpr int kStartHeight = 8490;
constexpr int kStartWidth = 12990;
constexpr int kSmallest = 5000;
constexpr uint32_t kRed = 0x0000FF;

struct Column {
    const char16_t* heading;
    int width;
};
// Wide enough for their headings and for "繰越金額" and "12/31".
constexpr Column kFixedColumns[6] = {{u"日にち", 700},          {u"主科目の順番", 1300}, {u"主科目名", 1500},
                                     {u"副科目のコード", 1400}, {u"副科目名", 1500},     {u"摘要", 500}};
constexpr int kAmountWidth = 1650;

// Accounts count from 1 and follow the six fixed columns 0 to 5: account 1 takes columns 6 and 7,
// account 2 takes 8 and 9.
int movementColumn(int i) { return 2 * i + 4; }
int balanceColumn(int i) { return 2 * i + 5; }

// A grid text read as a number; an empty cell counts 0.
vb::Currency amountOf(const QString& text) {
    // The separators go before the conversion, so "1,234" reads as 1234.
    return text.isEmpty() ? vb::Currency() : vb::CCur(QString(text).remove(u','));
}

}  // namespace

frm預金残高推移表::frm預金残高推移表(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm預金残高推移表"));
    setCaption(QStringLiteral("預金残高推移表"));
    setMdiChild(true);
    title_ = placeLabel(this, u"Labelキャプション"_qs, u"預金残高推移表"_qs, {120, 60, 4000, 420});
    QFont big = title_->font();
    big.setPixelSize(20);
    title_->setFont(big);
    button_ = new garvent::ControlCmdButton(this);
    button_->setName(QStringLiteral("Command1"));
    button_->Caption(QStringLiteral("データ"));
    placeTwips(button_, 9000, 60, 1455, 420);
    button_->Click.connect([this] { writeData(); });
    grid_ = new forms::FlexGrid(this);
    grid_->setName(QStringLiteral("MSFlexGrid1"));
    placeTwips(grid_, 120, 600, kStartWidth - 400, kStartHeight - 1300);
}

frm預金残高推移表::~frm預金残高推移表() = default;

frmCSV* frm預金残高推移表::viewer() const { return viewer_; }

void frm預金残高推移表::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(kStartHeight);
    setWidth(kStartWidth);
    if (const QString r = sfSetForm位置(this); !r.isEmpty())
        forms::msgBox(r, forms::mb::OKOnly | forms::mb::Exclamation);
    forms::setMousePointer(forms::pointer::Default);
}

void frm預金残高推移表::formActivate() {
    // Coming back to the window must not build the grid again; the setters have done their work by
    // the first activation.
    if (activated_) return;
    activated_ = true;
    SetMSFlexGrid();
}

void frm預金残高推移表::formResize() {
    // The minimum also keeps the grid's size positive: at 5000 it is still 4600 wide and 3700
    // high.
    if (widthTwips() < kSmallest) setWidth(kSmallest);
    if (heightTwips() < kSmallest) setHeight(kSmallest);
    placeTwips(grid_, 120, 600, widthTwips() - 400, heightTwips() - 1300);
}

void frm預金残高推移表::formUnload(int16_t&) {
    if (const QString r = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips()); !r.isEmpty())
        forms::msgBox(r + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
}

void frm預金残高推移表::SetMSFlexGrid() {
    forms::setMousePointer(forms::pointer::Hourglass);
    try {
        // A count of 0 still gives one pair of columns, and a count above kAccounts is cut to it.
        // SetGrid残高 and SetGrid見出し use the same limits, so they stay within the columns created
        // here.
        const int accounts = std::clamp<int>(科目数_, 1, kAccounts);
        // Hidden and without redraw while rows, columns and headings change, so the half-built
        // grid is not seen.
        grid_->hide();
        grid_->setFixedRows(1);
        grid_->setRedraw(false);
        grid_->setRows(3);
        // Two accounts give 2 * 2 + 6 = 10 columns, the last being balanceColumn(2) = 9.
        grid_->setCols(2 * accounts + 6);
        for (int c = 0; c < 6; ++c) {
            grid_->setTextMatrix(0, c, QString::fromUtf16(kFixedColumns[c].heading));
            grid_->setColWidth(c, kFixedColumns[c].width);
        }
        for (int i = 1; i <= accounts; ++i) {
            // Numbered headings stand until SetGrid見出し replaces them; they remain if filling the
            // rows fails.
            grid_->setTextMatrix(0, movementColumn(i), QStringLiteral("入出金%1").arg(i));
            grid_->setTextMatrix(0, balanceColumn(i), QStringLiteral("残高%1").arg(i));
            for (int c : {movementColumn(i), balanceColumn(i)}) {
                grid_->setColWidth(c, kAmountWidth);
                grid_->setColAlignment(c, forms::FlexGrid::AlignRight);
            }
        }
        grid_->setTextMatrix(1, 1, QStringLiteral("繰越金額"));
        // Written plain with four decimals, as in "1234.5000", because SetGrid残高 reads the cell
        // back as a number before formatting it.
        for (int i = 1; i <= accounts; ++i)
            grid_->setTextMatrix(1, balanceColumn(i), QString::number(残高_[size_t(i)].toDouble(), 'f', 4));
        grid_->setRow(0);
        grid_->setCol(0);
        grid_->setRedraw(true);
        grid_->show();
        // fillDates repeats this sort order, since it matches its dates to the grid by position
        // alone.
        auto rst = std::make_shared<ado::Recordset>();
        rst->open(QStringLiteral("SELECT T_預金推移表.* From T_預金推移表 ORDER BY T_預金推移表.日付, "
                                 "T_預金推移表.列番号, T_預金推移表.貸借;"),
                  gLocalConnection, ado::adOpenKeyset, ado::adLockOptimistic);
        if (!rst->eof()) {
            // The carried-forward row stands between the header and the table's rows.
            if (const QString r = sfShowGrid(grid_, rst, 1); !r.isEmpty()) {
                forms::msgBox(r + QStringLiteral(" | sfShowGrid of SetMSFlexGrid"), forms::mb::OKOnly);
                forms::setMousePointer(forms::pointer::Default);
                return;
            }
            rst->moveFirst();
            // Comes after sfShowGrid, so that the short dates replace what the table's rows put in
            // the first column.
            fillDates();
        }
        // Also runs when the table is empty, so the carried-forward amounts still get their format
        // and colour.
        SetGrid残高();
        SetGrid見出し();
    } catch (const vb::Error& e) {
        // The error may have come while the grid was hidden, so it is made visible again before
        // the message.
        grid_->setRedraw(true);
        grid_->show();
        forms::msgBox(e.description() + QStringLiteral("  in SetMSFlexGrid of frm預金残高推移表 "),
                      forms::mb::OKOnly);
    }
    forms::setMousePointer(forms::pointer::Default);
}

// The date column: the day, or month and day when the period spans months (rows of different
// months are apart in the table and must be told apart on screen).
void frm預金残高推移表::fillDates() {
    auto rst = std::make_shared<ado::Recordset>();
    rst->open(QStringLiteral("SELECT T_預金推移表.日付 From T_預金推移表 ORDER BY T_預金推移表.日付, "
                             "T_預金推移表.列番号, T_預金推移表.貸借;"),
              gLocalConnection, ado::adOpenStatic, ado::adLockReadOnly);
    // For 4/1 to 4/30 the 15th shows as "15", for 4/1 to 5/31 as "4/15". A missing or invalid end
    // of the period counts as a single month.
    const bool months =
        from_.isValid() && to_.isValid() && (from_.year() != to_.year() || from_.month() != to_.month());
    // Row 2 is the first row of the table, below the header and the carried-forward row. The loop
    // ends with whichever runs out first, records or grid rows.
    for (int row = 2; !rst->eof() && row < grid_->rows(); ++row, rst->moveNext()) {
        const QDate day = vb::toQDate(rst->field(0).value());
        grid_->setTextMatrix(
            row, 0,
            months ? QStringLiteral("%1/%2").arg(day.month()).arg(day.day()) : QString::number(day.day()));
    }
}

void frm預金残高推移表::SetGrid残高() {
    const QString format = df金額Format();
    const int accounts = std::clamp<int>(科目数_, 1, kAccounts);
    // The colour applies to the current cell, so painting moves the cursor; that is why it is
    // reset at the end.
    const auto paint = [this](int row, int col, bool red) {
        if (!red) return;
        grid_->setRow(row);
        grid_->setCol(col);
        grid_->setCellForeColor(kRed);
    };
    for (int i = 1; i <= accounts; ++i) {
        // The balance starts from the carried-forward amount and is added up downwards: 1000
        // carried forward and a movement of -300 give 700, and a further -900 gives -200, shown in
        // red.
        vb::Currency balance = amountOf(grid_->textMatrix(1, balanceColumn(i)));
        grid_->setTextMatrix(1, balanceColumn(i), vb::Format(balance, format));
        paint(1, balanceColumn(i), balance < vb::Currency());
        for (int row = 2; row < grid_->rows(); ++row) {
            const vb::Currency movement = amountOf(grid_->textMatrix(row, movementColumn(i)));
            // No movement for this account in this row: the zero is blanked, the balance cell is
            // left alone and the sum carries on to the next row.
            if (movement == vb::Currency()) {
                grid_->setTextMatrix(row, movementColumn(i), QString());
                continue;
            }
            balance = balance + movement;
            grid_->setTextMatrix(row, movementColumn(i), vb::Format(movement, format));
            paint(row, movementColumn(i), movement < vb::Currency());
            grid_->setTextMatrix(row, balanceColumn(i), vb::Format(balance, format));
            paint(row, balanceColumn(i), balance < vb::Currency());
        }
    }
    // Back to the top left: the cell of the carried-forward row before the first account.
    grid_->setRow(1);
    grid_->setCol(0);
    grid_->setRow(0);
}

void frm預金残高推移表::SetGrid見出し() {
    const int accounts = std::clamp<int>(科目数_, 1, kAccounts);
    for (int i = 1; i <= accounts; ++i) {
        const QString& name = 科目名_[size_t(i)];
        const qsizetype blank = name.indexOf(u' ');
        // Drops everything up to the first blank, so "12 普通預金" becomes "普通預金". A name without a
        // blank is used whole.
        grid_->setTextMatrix(0, movementColumn(i), blank < 0 ? name : name.mid(blank + 1));
        grid_->setTextMatrix(0, balanceColumn(i), QStringLiteral("残高"));
    }
}

void frm預金残高推移表::writeData() {
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString path = programFolder() + QStringLiteral("/Brelmar預金残高推移表.csv");
    if (const QString r = sfMakeTabFile_FromGR(grid_, path); !r.isEmpty()) {
        // The pointer is restored before the message, which would otherwise wait for its answer
        // under an hourglass.
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(r, forms::mb::OKOnly);
        return;
    }
    // Opened only after the file has been written, as the viewer is given the same path to show.
    viewer_ = new frmCSV;
    viewer_->setDestroyOnUnload(true);
    viewer_->setCsvFileName(path);
    viewer_->showForm();
    forms::setMousePointer(forms::pointer::Default);
}
