/*
 * Shows the expense or payment lines of one supplier in a grid and exports them as tab-separated
 * text. The kind given to setキャプション picks both the query and the column layout, so it has to be
 * set before rows are loaded. The first activation runs the query through sfDataGrid1表示; after a
 * successful load, a new supplier ID refills the grid at once. The connection is opened on the
 * first load and kept for later ones, and the loaded recordset serves both the grid and the
 * export.
 */
#include "client/payables/frm履歴.h"

#include <QDir>
#include <QFontMetrics>
#include <QTemporaryFile>

#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Constants.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {
constexpr int kMinHeight = 4890;
constexpr int kMinWidth = 3000;
constexpr int kMaxWidth = 8520;
const QString kAmountFormat = QStringLiteral("###,##0");

struct ColumnLayout {
    const char16_t* field;
    int width;
    bool amount;
};

// Any kind other than 費用履歴 gets the payment layout. The field names must match the columns or
// aliases that dfHistorySQL selects, such as 発生金額; a name the grid does not find is skipped
// without an error.
const std::vector<ColumnLayout>& layoutOf(const QString& kind) {
    static const std::vector<ColumnLayout> expenses = {{u"日付", 1200, false},
                                                       {u"発生金額", 1000, true},
                                                       {u"支払方法", 1600, false},
                                                       {u"備考", 1500, false}};
    static const std::vector<ColumnLayout> payments = {{u"日付", 1200, false},    {u"名称", 1500, false},
                                                       {u"支払金額", 1000, true}, {u"手数料", 1000, true},
                                                       {u"差引金額", 1000, true}, {u"備考", 1500, false}};
    return kind == u"費用履歴" ? expenses : payments;
}
}  // namespace

// Wide enough in the grid's font for an amount of 99,999,999 with the cell's margins, in twips.
int frm履歴::amountWidth() const {
    // At 96 dpi a pixel is 15 twips: a text 70 pixels wide gives (70 + 12) * 15 = 1230.
    const int pixels = QFontMetrics(grid_->font()).horizontalAdvance(QStringLiteral("99,999,999")) + 12;
    return pixels * 15;
}

QString dfHistorySQL(const QString& kind, int32_t id) {
    // As an int32_t the ID can add only digits and a minus sign to the SQL text.
    const QString n = QString::number(id);
    if (kind == u"費用履歴")
        return QStringLiteral(
                   "SELECT T_費用.日付, T_費用明細.支払金額 AS 発生金額, T_費用明細.支払方法名称 AS "
                   "支払方法, "
                   "T_費用明細.備考 FROM T_費用明細 INNER JOIN T_費用 ON T_費用明細.費用ID = T_費用.費用ID "
                   "Where (((T_費用明細.取引先ID) =") +
               n + QStringLiteral(")) ORDER BY T_費用.日付 DESC , T_費用明細.コード;");
    if (kind == u"支払履歴")
        return QStringLiteral(
                   "SELECT T_支払.日付, T_支払方法.名称, T_支払明細.支払金額, T_支払明細.手数料, "
                   "T_支払明細.差引金額, T_支払明細.備考 FROM (T_支払明細 INNER JOIN T_支払 ON "
                   "T_支払明細.支払ID = T_支払.支払ID) INNER JOIN T_支払方法 ON T_支払.支払方法ID = "
                   "T_支払方法.ID Where (((T_支払明細.取引先ID) = ") +
               n + QStringLiteral(")) ORDER BY T_支払.日付 DESC , T_支払明細.コード;");
    return {};
}

frm履歴::frm履歴(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm履歴"));
    setCaption(QStringLiteral("履歴"));
    setMdiChild(true);
    build();
}

frm履歴::~frm履歴() = default;

void frm履歴::build() {
    kindLabel_ = new forms::Label(this);
    kindLabel_->setName(QStringLiteral("LabelFName"));
    kindLabel_->setText(QStringLiteral("履歴"));
    placeTwips(kindLabel_, 120, 60, 2400, 255);
    supplier_ = new forms::Label(this);
    supplier_->setName(QStringLiteral("Label取引先名"));
    supplier_->setText(QStringLiteral("コード　取引先名"));
    placeTwips(supplier_, 120, 330, 5000, 255);
    grid_ = new forms::DataGrid(this);
    grid_->setName(QStringLiteral("DataGrid1"));
    grid_->setTabIndex(0);
    button_ = new garvent::ControlCmdButton(this);
    button_->setName(QStringLiteral("ControlCmdButton1"));
    button_->setTabIndex(1);
    button_->Caption(QStringLiteral("データ"));
    button_->Click.connect([this] { showData(); });
    // The size is set only now because formResize places supplier_, grid_ and button_ through
    // their pointers.
    setWidth(kMaxWidth);
    setHeight(kMinHeight);
    formResize();
    applyTabOrder();
}

void frm履歴::終了() { unload(); }

void frm履歴::set取引先名(const QString& text) { supplier_->setText(text); }

void frm履歴::set取引先ID(const vb::Variant& id) {
    id_ = int32_t(vb::Val(dfNullToStr(id)));
    // rows_ is null until a query has opened, so an ID set before the first activation is only
    // stored, and formActivate loads it.
    if (rows_) showRowsFailure(sfDataGrid1表示(id_));
}

void frm履歴::setキャプション(const QString& kind) {
    // Does not reload: rows already shown stay until the next load reads kind_. The caption is
    // also what formUnload passes on when it saves the window position.
    kind_ = kind;
    setCaption(kind);
    if (kind == u"費用履歴" || kind == u"支払履歴") kindLabel_->setText(kind);
}

void frm履歴::showRowsFailure(const QString& failed) {
    if (failed.isEmpty()) return;
    dfMsgBox(failed + QStringLiteral(" | Form_Activate sfDataGrid1表示"), 48, kind_);
}

// Returns an empty text on success. The given ID counts for this load only; id_ is left as it is.
QString frm履歴::sfDataGrid1表示(const vb::Variant& id) {
    const QString name = QStringLiteral("sfDataGrid1表示 ");
    return vb::trap(name, [&]() -> QString {
        const QString sql = dfHistorySQL(kind_, vb::CLng(dfNullToZero(id)));
        // The rows are only shown: they are read straight from the file, on a connection of the
        // window's own.
        if (!connection_) {
            // Opened into a local first, so a failed attempt leaves connection_ null and the next
            // load tries again.
            std::shared_ptr<ado::Connection> connection;
            if (const QString failed = sfGetConnect(connection, g取引先MDBPath, gDBPassword);
                !failed.isEmpty())
                return payables_data::chain(failed, name, -1, QStringLiteral("sfGetConnect"));
            connection_ = connection;
        }
        auto rows = std::make_shared<ado::Recordset>();
        // The static cursor makes recordCount usable for the test below; a forward-only one would
        // report -1. rows_ is replaced only once open has succeeded.
        rows->open(sql, connection_, ado::adOpenStatic, ado::adLockReadOnly);
        rows_ = rows;
        // A supplier without lines shows an empty grid, never the rows of the supplier before.
        loaded_ = rows->recordCount() > 0;
        grid_->setDataSource(loaded_ ? rows : nullptr);
        if (!loaded_) return QString();
        for (const ColumnLayout& layout : layoutOf(kind_)) {
            const int index = grid_->columnIndex(QString::fromUtf16(layout.field));
            if (index < 0) continue;
            forms::DataGridColumn column = grid_->column(index);
            column.width = layout.width;
            if (layout.amount) {
                column.dataFormat = kAmountFormat;
                // The layout width is a minimum for amounts: an amountWidth of 1230 replaces 1000,
                // while 900 would leave it at 1000.
                column.width = std::max(layout.width, amountWidth());
            }
            grid_->setColumn(index, column);
        }
        return QString();
    });
}

// The rows as tab-separated text in a viewer of their own: each viewer gets a new file, which it
// removes when it closes.
void frm履歴::showData() {
    if (!loaded_) return;
    QTemporaryFile file(
        QDir(QDir::tempPath()).filePath(QStringLiteral("Brelmar") + kind_ + QStringLiteral("XXXXXX.csv")));
    // The file has to outlive this QTemporaryFile because the viewer gets its path; a failed
    // export therefore removes it by hand.
    file.setAutoRemove(false);
    if (!file.open()) return;
    const QString path = file.fileName();
    file.close();
    // A clone has its own current record, so writing the file does not move the row selected in
    // the grid.
    const std::shared_ptr<ado::Recordset> rows = rows_->clone();
    if (!sfMakeTabFile(rows, path).isEmpty()) {
        QFile::remove(path);
        return;
    }
    auto* viewer = new frmCSV;
    viewer_.hold(viewer);
    viewer->setCsvFileName(path);
    viewer->showForm();
}

frmCSV* frm履歴::viewer() const { return viewer_.get(); }

void frm履歴::formActivate() {
    if (activated_) return;
    // Set before the message boxes below, because closing one can activate the window again and
    // would repeat the load.
    activated_ = true;
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) forms::msgBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
    showRowsFailure(sfDataGrid1表示(id_));
}

void frm履歴::formResize() {
    try {
        if (heightTwips() < kMinHeight) setHeight(kMinHeight);
        if (widthTwips() < kMinWidth) setWidth(kMinWidth);
        if (widthTwips() > kMaxWidth) setWidth(kMaxWidth);
        placeTwips(supplier_, 120, 330, std::max(0, widthTwips() - 120 - 300), 255);
        // Keeps room for the labels above and the button below: at the minimum height of 4890 the
        // grid gets 3110, ends at 3710, and the button starts at 3810.
        const int gridHeight = std::max(0, heightTwips() - 1380 - 400);
        placeTwips(grid_, 120, 600, std::max(0, widthTwips() - 345), gridHeight);
        placeTwips(button_, 120, 600 + gridHeight + 100, 1815, 375);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}

void frm履歴::formUnload(int16_t& cancel) {
    // A position that cannot be saved is only reported; cancel stays untouched and Out is raised
    // in either case.
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    Out.raise();
}
