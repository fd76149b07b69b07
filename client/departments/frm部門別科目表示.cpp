#include "client/departments/frm部門別科目表示.h"

#include "Proxy/IProxy.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/departments/ChapterRows.h"
#include "client/departments/Report科目一覧.h"
#include "client/shell/MasterLists.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/spoption/ControlSPOption.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TreeView.h"
#include "runtime/jet/Database.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kEmpty = QStringLiteral("RecordSet is Empty");
const QString kProxyEmpty = QStringLiteral("Recordset is Empty");
const QString kTop = QStringLiteral("Top");
const QString kGroup = QStringLiteral("グループ");
const QString kDepartment = QStringLiteral("部門");
constexpr int kShift = 12690 - 9735;

void showWarning(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

int32_t numberOf(const forms::TreeNode* node) {
    return node->tag() == kTop ? 0 : node->key().section(QStringLiteral("番"), 0, 0).toInt();
}

// "?, ?, ..." for n values.
QString marks(size_t n) {
    QStringList out;
    for (size_t i = 0; i < n; ++i) out << QStringLiteral("?");
    return out.join(QStringLiteral(", "));
}

const QString kItemParents = QStringLiteral(
    "SELECT T_主科目残高.部門ID, T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, "
    "T_主科目.副科目設定, "
    "T_主科目.貸借区分, T_主科目残高.期首残高 AS 主科目期首残高, T_主科目残高.Enabled "
    "FROM T_主科目残高 INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID "
    "WHERE T_主科目残高.Enabled = 1 AND T_主科目.副科目設定 = 1 AND T_主科目残高.部門ID = ? %1"
    "ORDER BY T_主科目.主科目の順番");
const QString kItemChildren = QStringLiteral(
    "SELECT T_副科目残高.部門ID, T_副科目残高.副科目ID AS ID, T_副科目残高.主科目ID, T_副科目.順番 AS "
    "副科目順番, "
    "T_副科目.副科目名, T_副科目残高.期首残高 AS 副科目期首残高, T_副科目残高.Enabled, T_副科目.コード "
    "FROM T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID "
    "WHERE T_副科目残高.部門ID = ? AND T_副科目残高.Enabled = 1 ORDER BY T_副科目.コード");
const QString kGroupParents = QStringLiteral(
    "SELECT T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.副科目設定, "
    "T_主科目.貸借区分, "
    "Sum(T_主科目残高.期首残高) AS 主科目期首残高, T_主科目残高.Enabled "
    "FROM T_主科目残高 INNER JOIN T_主科目 ON T_主科目残高.主科目ID = T_主科目.主科目ID "
    "WHERE T_主科目残高.部門ID IN (%1) "
    "GROUP BY T_主科目残高.主科目ID, T_主科目.主科目の順番, T_主科目.主科目名, T_主科目.副科目設定, "
    "T_主科目.貸借区分, "
    "T_主科目残高.Enabled "
    "HAVING T_主科目.副科目設定 = 1 AND T_主科目残高.Enabled = 1 %2"
    "ORDER BY T_主科目.主科目の順番");
const QString kGroupChildren = QStringLiteral(
    "SELECT T_副科目残高.副科目ID AS ID, T_副科目残高.主科目ID, T_副科目.順番 AS 副科目順番, "
    "T_副科目.副科目名, "
    "Sum(T_副科目残高.期首残高) AS 副科目期首残高, T_副科目.コード "
    "FROM T_副科目残高 INNER JOIN T_副科目 ON T_副科目残高.副科目ID = T_副科目.副科目ID "
    "WHERE T_副科目残高.部門ID IN (%1) AND T_副科目残高.Enabled = 1 "
    "GROUP BY T_副科目残高.副科目ID, T_副科目残高.主科目ID, T_副科目.順番, T_副科目.副科目名, "
    "T_副科目.コード "
    "ORDER BY T_副科目.コード");

}  // namespace

frm部門別科目表示::frm部門別科目表示(vb::CollectionPtr 部門一覧, QWidget* parent)
    : AccountListScreen(QStringLiteral("frm部門別科目表示"), QStringLiteral("部門別科目表示"),
                        QStringLiteral("部門科目印刷"), 12690, kShift, parent),
      部門一覧_(部門一覧 ? std::move(部門一覧) : std::make_shared<vb::Collection>()) {
    pickerNameFirst_ = false;
    auto* frame = new forms::Frame(this);
    frame->setName(QStringLiteral("Frame4"));
    frame->setTitle(QStringLiteral("部門"));
    placeTwips(frame, 120, 600, 2775, 6975);
    tree_ = new forms::TreeView(frame);
    tree_->setName(QStringLiteral("TreeView部"));
    forms::addFolderImages(*tree_);
    placeTwips(tree_, 120, 300, 2535, 6555);
    tree_->Expand.connect([this](forms::TreeNode* node) { nodeExpanded(node); });
    tree_->NodeClick.connect([this](forms::TreeNode* node) { nodeClicked(node); });
    caption_ = new forms::Label(this);
    caption_->setName(QStringLiteral("Label部門名"));
    placeTwips(caption_, 3600 + kShift, 120, 3000, 375);
}

frm部門別科目表示::~frm部門別科目表示() = default;

void frm部門別科目表示::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        showWarning(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"));
    option()->Value(1);
    optionChanged();
    balances()->Value(1);
    business_ = std::make_unique<CB残高の登録部門別>();
    QString r = business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    if (!r.isEmpty()) {
        showWarning(r + QStringLiteral(" | Form_Load Business.sfSetDBPath"));
        loadStopped_ = true;
    } else {
        business_->setHost(this);
        if (g会社.部門設定 == 1) buildTree();
    }
    forms::setMousePointer(forms::pointer::Default);
}

forms::TreeNode* frm部門別科目表示::addNode(forms::TreeNode* parent, const C部門データタイプ& entry) {
    const bool group = entry.グループ == 1;
    forms::TreeNode* node =
        tree_->nodes().add(parent, forms::tvw::Child, QString::number(entry.部門の順番) + u'番',
                           QStringLiteral("%1 ").arg(entry.部門の順番, 4) + entry.部門名,
                           group ? QStringLiteral("closed") : QStringLiteral("leaf"));
    node->setTag(group ? kGroup : kDepartment);
    node->setShowsExpander(group);
    return node;
}

void frm部門別科目表示::buildTree() {
    tree_->setSorted(true);
    current_ =
        tree_->nodes().add(QStringLiteral("0 ID"), QStringLiteral("   全社"), QStringLiteral("closed"));
    current_->setTag(kTop);
    for (const vb::Variant& item : *部門一覧_) {
        const auto entry = item.objectAs<C部門データタイプ>();
        if (!entry || entry->部門ID == 0 || (entry->グループ != 0 && entry->グループ != 1)) continue;
        if (entry->親部門の順番 == 0 || entry->親部門の順番 == 1) addNode(current_, *entry);
    }
    current_->setSorted(true);
    current_->setExpanded(true);
    tree_->setSelectedItem(current_);
}

bool frm部門別科目表示::addChildNodes(forms::TreeNode* node, int32_t number) {
    if (node->childCount() > 0) return false;
    for (const vb::Variant& item : *部門一覧_) {
        const auto entry = item.objectAs<C部門データタイプ>();
        if (!entry || entry->親部門の順番 != number || entry->部門ID == 0) continue;
        try {
            addNode(node, *entry);
        } catch (const vb::Error&) {
            continue;  // its key is in the tree already
        }
    }
    展開済番号_ = number;
    return true;
}

void frm部門別科目表示::nodeExpanded(forms::TreeNode* node) {
    if (node->tag() != kTop && node->tag() != kGroup) return;
    node->setImage(QStringLiteral("open"));
    if (node->tag() == kGroup && numberOf(node) != 展開済番号_) addChildNodes(node, numberOf(node));
    node->setSorted(true);
}

// The departments below the group, depth first; a group met twice is walked once.
void frm部門別科目表示::collectDepartments(int32_t number, std::vector<int32_t>& seen) {
    if (std::find(seen.begin(), seen.end(), number) != seen.end()) return;
    seen.push_back(number);
    for (const vb::Variant& item : *部門一覧_) {
        const auto entry = item.objectAs<C部門データタイプ>();
        if (!entry || entry->親部門の順番 != number || entry->部門の順番 == 0) continue;
        if (entry->グループ == 1)
            collectDepartments(entry->部門の順番, seen);
        else
            部門リスト_.push_back(entry->部門ID);
    }
}

void frm部門別科目表示::nodeClicked(forms::TreeNode* node) {
    try {
        if (activated_ && current_ && node->text() == current_->text()) return;
        const int32_t number = numberOf(node);
        if (node->tag() == kGroup && number != 展開済番号_) addChildNodes(node, number);
        node->setSorted(true);
        current_ = node;
        部門リスト_.clear();
        const bool group = node->tag() == kGroup || node->tag() == kTop;
        if (group) {
            std::vector<int32_t> seen;
            collectDepartments(number, seen);
        } else {
            for (const vb::Variant& item : *部門一覧_) {
                const auto entry = item.objectAs<C部門データタイプ>();
                if (entry && entry->部門の順番 == number && entry->グループ != 1) {
                    部門リスト_.push_back(entry->部門ID);
                    break;
                }
            }
        }
        caption_->setText(node->text());
        business_->setSelect部門リスト(部門リスト_);
        business_->setSelect部門数(int16_t(部門リスト_.size()));
        business_->setBumon種類(group ? 1 : 0);
        business_->setBumon番号(int16_t(number));
        business_->setBumon名前(node->text().mid(3));
        if (!activated_) return;
        forms::setMousePointer(forms::pointer::Hourglass);
        const QString loaded =
            group ? business_->sfLoad部門別主科目グループ() : business_->sfLoad部門別主科目項目();
        forms::setMousePointer(forms::pointer::Default);
        failed(loaded, QStringLiteral(" | TreeView部_NodeClick Business.sfLoad部門別主科目 グ 項 "), true);
        const QString moved = business_->sfHSMainTable表示(QStringLiteral("先頭"), 0, state_);
        if (failed(moved, QStringLiteral(" | TreeView部_NodeClick Business.sfHSMainTable表示"), true)) return;
        主科目ListDataSet();
        副科目ListDataSet();
    } catch (const vb::Error&) {
        forms::setMousePointer(forms::pointer::Default);
    }
}

bool frm部門別科目表示::failed(const QString& result, const QString& context, bool emptyIsFine) {
    if (result.isEmpty() || (emptyIsFine && result == kProxyEmpty)) return false;
    showWarning(result + context);
    return true;
}

void frm部門別科目表示::formActivate() {
    forms::setMousePointer(forms::pointer::Hourglass);
    if (!activated_) {
        if (loadStopped_ || !firstLoad()) {
            forms::setMousePointer(forms::pointer::Default);
            return;
        }
        activated_ = true;
    }
    AccountListScreen::formActivate();
    forms::setMousePointer(forms::pointer::Default);
}

// The first activation loads the company's sums and the first department's rows; false when a step
// failed (the next activation tries again).
bool frm部門別科目表示::firstLoad() {
    if (g会社.部門設定 != 1 || !current_) return true;
    sfFocus(tree_);
    nodeClicked(current_);
    business_->setBumon種類(current_->tag() == kTop || current_->tag() == kGroup ? 1 : 0);
    if (failed(business_->sfLoad部門別主科目項目(),
               QStringLiteral(" | Form_Load Business.sfLoad部門別主科目項目"), true) ||
        failed(business_->sfLoad部門別主科目グループ(),
               QStringLiteral(" | Form_Load Business.sfLoad部門別主科目グループ"), true))
        return false;
    for (int16_t kind : {int16_t(0), int16_t(1)}) {
        business_->setBumon種類(kind);
        if (failed(business_->sfHSMainTable表示(QStringLiteral("先頭"), 0, state_),
                   QStringLiteral(" | Form_Load Business.sfHSMainTable表示"), true))
            return false;
    }
    主科目ListDataSet();
    副科目ListDataSet();
    allAccounts()->Value(1);
    balances()->Value(1);
    return true;
}

void frm部門別科目表示::optionChanged() {
    list(0)->setEnabled(true);
    list(1)->setEnabled(true);
    AccountListScreen::optionChanged();
}

QString frm部門別科目表示::主科目ListDataSet() {
    return vb::trap(QStringLiteral("主科目ListDataSet "), [&] {
        MainAccountRows accounts;
        const auto source = groupMode() ? business_->groupList() : business_->departmentList();
        if (source) {
            auto rows = source->clone();
            if (!groupMode()) rows->setFilter(QStringLiteral("[Enabled]=1"));
            for (; !rows->eof(); rows->moveNext())
                accounts.rows.push_back({vb::CLng(rows->value(QStringLiteral("主科目ID"))),
                                         vb::CLng(rows->value(QStringLiteral("順番"))),
                                         vb::CStr(rows->value(QStringLiteral("科目名")))});
        }
        fillMainList(accounts);
        return QString();
    });
}

QString frm部門別科目表示::副科目ListDataSet() {
    return vb::trap(QStringLiteral("副科目ListDataSet "), [&] {
        list(1)->clearItems();
        const bool group = groupMode();
        const auto source = (group ? business_->ProxyHSグループ() : business_->ProxyHS項目())->rstSub(0);
        if (!source || !source->isOpen()) return QString();
        auto rows = source->clone();
        if (!group) rows->setFilter(QStringLiteral("[Enabled]=1"));
        for (; !rows->eof(); rows->moveNext()) {
            const QString number =
                vb::CStr(rows->value(group ? QStringLiteral("コード") : QStringLiteral("順番")));
            const int at =
                list(1)->addListItem(number + u' ' + vb::CStr(rows->value(QStringLiteral("副科目名"))));
            list(1)->setItemData(at, vb::CLng(rows->value(QStringLiteral("順番"))));
        }
        return QString();
    });
}

void frm部門別科目表示::mainListClicked() {
    business_->sfHSMainTable表示(QStringLiteral("Move0"), list(0)->itemData(list(0)->listIndex()), state_);
    副科目ListDataSet();
}

bool frm部門別科目表示::refusedChoice() {
    if (AccountListScreen::refusedChoice()) return true;
    if (option()->Value() == 2 && allAccounts()->Value() != 1 && list(1)->listCount() == 0) {
        forms::msgBox(QStringLiteral("副科目がありません"), forms::mb::OKOnly);
        return true;
    }
    return false;
}

QString frm部門別科目表示::sfRst印刷データ設定() {
    if (目的()) return QString();
    if (option()->Value() != 1) return groupMode() ? GetDataShapeグループ() : GetDataShape項目();
    const auto source = groupMode() ? business_->groupList() : business_->departmentList();
    if (!source) return kEmpty;
    rst印刷主科目_ = source->clone();
    if (!groupMode()) rst印刷主科目_->setFilter(QStringLiteral("[Enabled]=1"));
    return rst印刷主科目_->eof() ? kEmpty : QString();
}

std::vector<vb::Variant> frm部門別科目表示::chosenIds() const {
    std::vector<vb::Variant> ids;
    if (allAccounts()->Value() == 1) return ids;
    for (int i = 0; i < list(0)->listCount(); ++i)
        if (list(0)->item(i)->isSelected()) ids.emplace_back(mainIdOf(list(0)->itemData(i)));
    return ids;
}

// One department: its main accounts in use that carry sub-accounts, with their sub-accounts in use
// ordered by コード. The department and the chosen accounts are bound to the statements.
QString frm部門別科目表示::GetDataShape項目() {
    const QString name = QStringLiteral("GetDataShape項目 ");
    return vb::trap(name, [&]() -> QString {
        if (部門リスト_.empty()) return kEmpty;
        const vb::Variant department = 部門リスト_.front();
        std::vector<vb::Variant> values{department};
        const std::vector<vb::Variant> ids = chosenIds();
        values.insert(values.end(), ids.begin(), ids.end());
        const QString chosen =
            ids.empty() ? QString()
                        : QStringLiteral("AND T_主科目残高.主科目ID IN (%1) ").arg(marks(ids.size()));
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        QueryRows parents = QueryRows::read(db, kItemParents.arg(chosen), values);
        if (parents.rows.empty()) return kEmpty;
        chapter_ = QStringLiteral("rst部門別項目副科目");
        rstShape_ = std::make_shared<ChapterRows>(
            std::move(parents), chapter_, QueryRows::read(db, kItemChildren, {department}),
            ChapterRows::Relations{{QStringLiteral("部門ID"), QStringLiteral("部門ID")},
                                   {QStringLiteral("主科目ID"), QStringLiteral("主科目ID")}});
        return QString();
    });
}

// A group or the company: the balances in use summed over its departments. A group without
// departments has nothing to print.
QString frm部門別科目表示::GetDataShapeグループ() {
    const QString name = QStringLiteral("GetDataShapeグループ ");
    return vb::trap(name, [&]() -> QString {
        if (部門リスト_.empty()) return kEmpty;
        const std::vector<vb::Variant> departments(部門リスト_.begin(), 部門リスト_.end());
        const std::vector<vb::Variant> ids = chosenIds();
        std::vector<vb::Variant> values = departments;
        values.insert(values.end(), ids.begin(), ids.end());
        const QString chosen =
            ids.empty() ? QString()
                        : QStringLiteral("AND T_主科目残高.主科目ID IN (%1) ").arg(marks(ids.size()));
        jet::Database db = jet::Database::open(gDataBase.M_MDB_Dir_Kaimo, gDBPassword);
        QueryRows parents = QueryRows::read(db, kGroupParents.arg(marks(departments.size()), chosen), values);
        if (parents.rows.empty()) return kEmpty;
        chapter_ = QStringLiteral("rst部門別グループ副科目");
        rstShape_ = std::make_shared<ChapterRows>(
            std::move(parents), chapter_,
            QueryRows::read(db, kGroupChildren.arg(marks(departments.size())), departments),
            ChapterRows::Relations{{QStringLiteral("主科目ID"), QStringLiteral("主科目ID")}});
        return QString();
    });
}

void frm部門別科目表示::bindMain(Report主科目一覧& report) {
    report.set部門(caption_->text());
    report.setDataSource(*rst印刷主科目_);
}

void frm部門別科目表示::bindSub(Report副科目一覧& report) {
    report.set部門(caption_->text());
    report.bindSubAccounts(chapter_);
    report.setDataSource(rstShape_);
}
