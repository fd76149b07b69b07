/*
 * Shows the accounts of a company without departments in two lists and prepares the data its two
 * reports bind to. formLoad calls sfSetRst科目, which reads the main and sub-accounts once into
 * main_ and sub_; the lists and the main-account report then work on clones, so neither moves the
 * cursor of the shared recordsets. sfRst印刷データ設定 has to succeed before bindMain or bindSub runs,
 * because it fills rst印刷主科目_ or rstShape_, whichever option() calls for. An empty result string
 * means success throughout.
 */
#include "client/departments/frm無部門科目表示.h"

#include "client/context/ProgramGlobals.h"
#include "client/departments/AccountListData.h"
#include "client/departments/ChapterRows.h"
#include "client/departments/Report科目一覧.h"
#include "common/M安全なプロシージャ_Connect.h"
#include "common/M安全なプロシージャ_Result.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Connection.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kEmpty = QStringLiteral("RecordSet is Empty");

const QString kMainSql = QStringLiteral(
    "SELECT T_主科目.主科目ID AS ID, T_主科目.主科目の順番 AS 順番, T_主科目.主科目名 AS 科目名, "
    "LTrim([主科目の順番]) & \" \" & [主科目名] AS 主科目表示, T_主科目.副科目設定, T_主科目.貸借区分, "
    "T_主科目.期首残高, T_主科目.Enabled, T_科目分類.小科目分類名, '' AS 部 FROM T_主科目 LEFT JOIN "
    "T_科目分類 "
    "ON T_主科目.小科目分類 = T_科目分類.小科目分類 ORDER BY T_主科目.主科目の順番;");

// Reads the sub-accounts of all main accounts in one go, so 主科目ID must stay in the column list:
// showSubAccounts picks its rows by it. 副科目表示 joins number and name, so 順番 10 with the name 現金
// gives "10 現金".
const QString kSubSql = QStringLiteral(
    "SELECT T_副科目.副科目ID AS ID, T_副科目.主科目ID, T_副科目.コード, T_副科目.順番, T_副科目.副科目名 AS "
    "名, "
    "LTrim([T_副科目].[順番]) & \" \" & [副科目名] AS 副科目表示, T_副科目.期首残高, T_副科目.Enabled "
    "FROM T_副科目;");

void showWarning(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

}  // namespace

frm無部門科目表示::frm無部門科目表示(QWidget* parent)
    : AccountListScreen(QStringLiteral("frm無部門科目表示"), QStringLiteral("無部門科目表示"),
                        QStringLiteral("無部門科目印刷"), 9735, 0, parent) {}

frm無部門科目表示::~frm無部門科目表示() = default;

void frm無部門科目表示::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    option()->Value(1);
    // Called explicitly so that the enabled state of the lists matches option 1 whatever setting
    // the value triggers by itself.
    optionChanged();
    allAccounts()->Value(2);
    balances()->Value(2);
    const QString read = sfSetRst科目();
    if (read.isEmpty())
        科目ListDataSet();
    else
        showWarning(read + QStringLiteral(" | Form_Load sfSetRst科目"));
    forms::setMousePointer(forms::pointer::Default);
}

QString frm無部門科目表示::sfSetRst科目() {
    const QString name = QStringLiteral("sfSetRst科目 ");
    // The connection is opened on the first call and kept for later ones. It goes through a local
    // pointer, so a failed attempt leaves connection_ null and the next call tries again. If
    // M_MDBorSQL_Kaimo is not 0, sfGetConnect is not even called and the error is returned.
    if (!connection_) {
        std::shared_ptr<ado::Connection> connection;
        if (gDataBase.M_MDBorSQL_Kaimo != 0 ||
            !sfGetConnect(connection, gDataBase.M_MDB_Dir_Kaimo, gDBPassword).isEmpty())
            return dfSemCreate(QStringLiteral("sfSetDBPath "), -1, QStringLiteral("ProxyAll.sfSetDBPath Err"),
                               {});
        connection_ = connection;
    }
    const QString main = vb::trap(name, [&] {
        main_ = std::make_shared<ado::Recordset>();
        main_->open(kMainSql, connection_, ado::adOpenStatic, ado::adLockReadOnly);
        return QString();
    });
    if (!main.isEmpty())
        return chainError(main, name, -3, QStringLiteral("ProxyComboSub2.sfDataSetLoadの呼び出しでエラー"));
    const QString sub = vb::trap(name, [&] {
        sub_ = std::make_shared<ado::Recordset>();
        sub_->open(kSubSql, connection_, ado::adOpenStatic, ado::adLockReadOnly);
        return QString();
    });
    if (!sub.isEmpty())
        return chainError(sub, name, -3, QStringLiteral("ProxyComboSub3.sfDataSetLoadの呼び出しでエラー"));
    return QString();
}

void frm無部門科目表示::科目ListDataSet() {
    try {
        MainAccountRows accounts;
        // The ORDER BY of kMainSql decides which account comes first, and that account's
        // sub-accounts are shown at the start. Without accounts the id passed on is 0.
        auto rows = main_->clone();
        for (; !rows->eof(); rows->moveNext())
            accounts.rows.push_back({vb::CLng(rows->value(QStringLiteral("ID"))),
                                     vb::CLng(rows->value(QStringLiteral("順番"))),
                                     vb::CStr(rows->value(QStringLiteral("科目名")))});
        fillMainList(accounts);
        showSubAccounts(accounts.rows.empty() ? 0 : accounts.rows.front().id);
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

// Clears the list before reading, so an account without sub-accounts leaves it empty. It goes
// through the whole of sub_ and skips the rows of other accounts; the item data holds 順番, not the
// sub-account's ID.
void frm無部門科目表示::showSubAccounts(int32_t mainId) {
    list(1)->clearItems();
    auto rows = sub_->clone();
    for (; !rows->eof(); rows->moveNext()) {
        if (vb::CLng(rows->value(QStringLiteral("主科目ID"))) != mainId) continue;
        const int at = list(1)->addListItem(vb::CStr(rows->value(QStringLiteral("副科目表示"))));
        list(1)->setItemData(at, vb::CLng(rows->value(QStringLiteral("順番"))));
    }
}

void frm無部門科目表示::optionChanged() {
    const bool sub = option()->Value() == 2;
    list(0)->setEnabled(sub);
    list(1)->setEnabled(false);
    AccountListScreen::optionChanged();
}

void frm無部門科目表示::mainListClicked() {
    try {
        showSubAccounts(mainIdOf(list(0)->itemData(list(0)->listIndex())));
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
}

QString frm無部門科目表示::sfRst印刷データ設定() {
    // With 目的 set nothing is prepared and the call still reports success, so the print fields keep
    // what they held.
    if (目的()) return QString();
    if (option()->Value() == 1) {
        if (!main_) return kEmpty;
        rst印刷主科目_ = main_->clone();
        return rst印刷主科目_->eof() ? kEmpty : QString();
    }
    return GetDataShape();
}

QString frm無部門科目表示::GetDataShape() {
    // With allAccounts at 1 the id list stays empty and the selection in the list is ignored.
    // Otherwise it gets one id per selected row, taken out of the item data by mainIdOf.
    std::vector<vb::Variant> ids;
    if (allAccounts()->Value() != 1)
        for (int i = 0; i < list(0)->listCount(); ++i)
            if (list(0)->item(i)->isSelected()) ids.emplace_back(mainIdOf(list(0)->itemData(i)));
    // The leading :: is needed: the member of the same name would hide the free function.
    return ::GetDataShape(ids, rstShape_);
}

void frm無部門科目表示::bindMain(Report主科目一覧& report) {
    report.setDataSource(*rst印刷主科目_);
    report.topMargin = printerSettings().Topマージン;
    report.leftMargin = printerSettings().Leftマージン;
    report.bottomMargin = printerSettings().Bottomマージン;
    report.rightMargin = printerSettings().Rightマージン;
}

void frm無部門科目表示::bindSub(Report副科目一覧& report) {
    report.setDataSource(rstShape_);
    report.topMargin = printerSettings().Topマージン;
    report.leftMargin = printerSettings().Leftマージン;
    report.bottomMargin = printerSettings().Bottomマージン;
    report.rightMargin = printerSettings().Rightマージン;
}

void frm無部門科目表示::formUnload(int16_t& cancel) {
    AccountListScreen::formUnload(cancel);
    if (connection_) connection_->close();
}
