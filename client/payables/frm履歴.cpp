#include "client/payables/frm履歴.h"

#include <QDir>
#include <QFontMetrics>
#include <QTemporaryFile>

#include "Proxy/CProxy.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmCSV.h"
#include "client/payables/PayablesData.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_RstState.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_TabFile.h"
#include "controls/small/garvent/ControlCmdButton.h"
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
    const int pixels = QFontMetrics(m_grid->font()).horizontalAdvance(QStringLiteral("99,999,999")) + 12;
    return pixels * 15;
}

QString dfHistorySQL(const QString& kind, int32_t id) {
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

frm履歴::frm履歴(QWidget* parent) : forms::Form(parent), m_proxy(std::make_unique<CProxy>()) {
    setName(QStringLiteral("frm履歴"));
    setCaption(QStringLiteral("履歴"));
    build();
    m_proxy->setBrelmarPassword(gDBPassword);
    if (!m_proxy->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, g取引先MDBPath).isEmpty())
        forms::msgBox(
            dfSemCreate(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("Proxy.sfSetDBPath Err"), {}) +
                QStringLiteral(" | Form_Load Business.sfSetDBPath"),
            forms::mb::OKOnly | forms::mb::Exclamation);
}

frm履歴::~frm履歴() = default;

void frm履歴::build() {
    m_kindLabel = new forms::Label(this);
    m_kindLabel->setName(QStringLiteral("LabelFName"));
    m_kindLabel->setText(QStringLiteral("履歴"));
    placeTwips(m_kindLabel, 120, 60, 2400, 255);
    m_supplier = new forms::Label(this);
    m_supplier->setName(QStringLiteral("Label取引先名"));
    m_supplier->setText(QStringLiteral("コード　取引先名"));
    placeTwips(m_supplier, 120, 330, 5000, 255);
    m_grid = new forms::DataGrid(this);
    m_grid->setName(QStringLiteral("DataGrid1"));
    m_grid->setTabIndex(0);
    m_button = new garvent::ControlCmdButton(this);
    m_button->setName(QStringLiteral("ControlCmdButton1"));
    m_button->setTabIndex(1);
    m_button->Caption(QStringLiteral("データ"));
    m_button->Click.connect([this] { showData(); });
    setWidth(kMaxWidth);
    setHeight(kMinHeight);
    formResize();
    applyTabOrder();
}

void frm履歴::終了() { unload(); }

void frm履歴::set取引先名(const QString& text) { m_supplier->setText(text); }

void frm履歴::set取引先ID(const vb::Variant& id) {
    m_id = int32_t(vb::Val(dfNullToStr(id)));
    if (m_ready) showRowsFailure(sfDataGrid1表示(m_id));
}

void frm履歴::setキャプション(const QString& kind) {
    m_kind = kind;
    setCaption(kind);
    if (kind == u"費用履歴" || kind == u"支払履歴") m_kindLabel->setText(kind);
}

void frm履歴::showRowsFailure(const QString& failed) {
    if (failed.isEmpty()) return;
    dfMsgBox(failed + QStringLiteral(" | Form_Activate sfDataGrid1表示"), 48, m_kind);
}

QString frm履歴::sfDataGrid1表示(const vb::Variant& id) {
    const QString name = QStringLiteral("sfDataGrid1表示 ");
    return vb::trap(name, [&]() -> QString {
        const QString sql = dfHistorySQL(m_kind, vb::CLng(dfNullToZero(id)));
        if (!m_ready) {
            m_proxy->sfSetType(enumAll);
            int16_t no = 0;
            if (const QString r = m_proxy->sfDataSetCriate(vb::Variant(), sql, no, payables_data::noExtras());
                !r.isEmpty())
                return payables_data::chain(r, name, -1, QStringLiteral("Proxy.sfDataSetCriate"));
            m_ready = true;
        }
        vb::Variant detail = sql;
        const QString loaded = m_proxy->sfDataSetLoad(vb::Variant(), detail, vb::Variant(int16_t(0)), 0);
        // A supplier without lines shows an empty grid, never the rows of the supplier before.
        if (loaded == u"Recordset is Empty") {
            m_grid->setDataSource(nullptr);
            m_loaded = false;
            return QString();
        }
        if (!loaded.isEmpty())
            return payables_data::chain(loaded, name, -3, QStringLiteral("Proxy.sfDataSetLoad"));
        const std::shared_ptr<ado::Recordset> rows = m_proxy->rstSub(0);
        m_loaded = !dfIsEmptyRst(vb::Variant(rows));
        m_grid->setDataSource(m_loaded ? rows : nullptr);
        if (!m_loaded) return QString();
        for (const ColumnLayout& layout : layoutOf(m_kind)) {
            const int index = m_grid->columnIndex(QString::fromUtf16(layout.field));
            if (index < 0) continue;
            forms::DataGridColumn column = m_grid->column(index);
            column.width = layout.width;
            if (layout.amount) {
                column.dataFormat = kAmountFormat;
                column.width = std::max(layout.width, amountWidth());
            }
            m_grid->setColumn(index, column);
        }
        return QString();
    });
}

// The rows as tab-separated text in a viewer of their own: each viewer gets a new file, which it
// removes when it closes.
void frm履歴::showData() {
    if (!m_loaded) return;
    QTemporaryFile file(
        QDir(QDir::tempPath()).filePath(QStringLiteral("Brelmar") + m_kind + QStringLiteral("XXXXXX.csv")));
    file.setAutoRemove(false);
    if (!file.open()) return;
    const QString path = file.fileName();
    file.close();
    const std::shared_ptr<ado::Recordset> rows = m_proxy->rstSub(0)->clone();
    if (!sfMakeTabFile(rows, path).isEmpty()) {
        QFile::remove(path);
        return;
    }
    m_viewer = std::make_unique<frmCSV>();
    m_viewer->setCsvFileName(path);
    m_viewer->showForm();
}

void frm履歴::formActivate() {
    if (m_activated) return;
    m_activated = true;
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) forms::msgBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
    showRowsFailure(sfDataGrid1表示(m_id));
}

void frm履歴::formResize() {
    try {
        if (height() < kMinHeight) setHeight(kMinHeight);
        if (width() < kMinWidth) setWidth(kMinWidth);
        if (width() > kMaxWidth) setWidth(kMaxWidth);
        placeTwips(m_supplier, 120, 330, std::max(0, width() - 120 - 300), 255);
        const int gridHeight = std::max(0, height() - 1380 - 400);
        placeTwips(m_grid, 120, 600, std::max(0, width() - 345), gridHeight);
        placeTwips(m_button, 120, 600 + gridHeight + 100, 1815, 375);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}

void frm履歴::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), height(), width());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    Out.raise();
}
