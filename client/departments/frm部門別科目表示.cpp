/*
 * Lets the user pick the company, a group or one department in a tree and lists the accounts that
 * business_ loads for that choice. nodeClicked passes the node to business_ and refills both
 * lists. The kind set there (1 for a group or the company, 0 for one department) is what
 * groupMode() reads back, and it decides the recordset, filter and report shape used everywhere
 * else. Loading is split: formLoad creates business_ and the top of the tree, and the first
 * formActivate loads the rows. sfRst印刷データ設定 has to succeed before bindMain or bindSub, which hand
 * its results to the report.
 */
#include "client/departments/frm部門別科目表示.h"

#include "Proxy/IProxy.h"
#include "client/balances/DepartmentNodes.h"
#include "client/context/M関数_会社.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/departments/AccountListData.h"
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
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

const QString kEmpty = QStringLiteral("RecordSet is Empty");
// Differs from kEmpty only in the case of one letter. failed() compares with this spelling
// exactly, so the two constants can't be merged: kEmpty is what this screen returns itself, this
// one is what it accepts from business_.
const QString kProxyEmpty = QStringLiteral("Recordset is Empty");
const QString kTop = QStringLiteral("Top");
const QString kGroup = QStringLiteral("グループ");
const QString kDepartment = QStringLiteral("部門");
// 2955 twips, the room for the tree on the left: the department frame starts at 120 and is 2775
// wide, so it ends at 2895. The same shift moves the caption label to 3600 + 2955 = 6555.
constexpr int kShift = 12690 - 9735;

void showWarning(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }

// Gets the department number back from the key that addNode built: "12番" gives 12. The company
// node has a key of another form and is known by its tag, giving 0.
int32_t numberOf(const forms::TreeNode* node) {
    return node->tag() == kTop ? 0 : node->key().section(QStringLiteral("番"), 0, 0).toInt();
}

}  // namespace

frm部門別科目表示::frm部門別科目表示(vb::CollectionPtr 部門一覧, QWidget* parent)
    : AccountListScreen(QStringLiteral("frm部門別科目表示"), QStringLiteral("部門別科目表示"),
                        QStringLiteral("部門科目印刷"), 12690, kShift, parent),
      部門一覧_(部門一覧 ? std::move(部門一覧) : std::make_shared<vb::Collection>()) {
    pickerNameFirst_ = false;
    // Has to come before the local variable below, which hides the frame() method for the rest of
    // the constructor.
    frame(0)->setName(QStringLiteral("Frame主副"));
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
        // Nothing resets this flag, so each later activation stops before firstLoad and the lists
        // stay unfilled.
        loadStopped_ = true;
    } else {
        business_->setHost(this);
        if (g会社.部門設定 == 1) buildTree();
    }
    forms::setMousePointer(forms::pointer::Default);
}

// The number is padded to four places, so 12 gives "  12 " before the name and text order agrees
// with number order up to 9999. The key must be unique in the tree. A group shows its expander
// although it has no children yet, because these are added only when it is opened or clicked.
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
        // Only entries directly below the company are added here, those with parent number 0 or 1.
        // An entry whose parent is 5 is left to addChildNodes, which adds it once group 5 is
        // expanded or clicked.
        if (!entry || entry->部門ID == 0 || (entry->グループ != 0 && entry->グループ != 1)) continue;
        if (entry->親部門の順番 == 0 || entry->親部門の順番 == 1) addNode(current_, *entry);
    }
    current_->setSorted(true);
    current_->setExpanded(true);
    tree_->setSelectedItem(current_);
}

// Fills a group once: existing children mean the work is done. 展開済番号_ holds only the last group
// filled, so after groups 5 and 8 a return to 5 passes the callers' number test and is stopped
// here by the child count.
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
    // Only groups load children here, since buildTree has already added those of the company node.
    if (node->tag() == kGroup && numberOf(node) != 展開済番号_) addChildNodes(node, numberOf(node));
    node->setSorted(true);
}

void frm部門別科目表示::nodeClicked(forms::TreeNode* node) {
    try {
        // A second click on the current node would only reload the same rows. The test waits for
        // activated_ because firstLoad calls this method with current_ itself and needs the
        // settings below to be made.
        if (activated_ && current_ && node->text() == current_->text()) return;
        const int32_t number = numberOf(node);
        if (node->tag() == kGroup && number != 展開済番号_) addChildNodes(node, number);
        node->setSorted(true);
        current_ = node;
        const bool group = node->tag() == kGroup || node->tag() == kTop;
        部門リスト_ = departmentsOfNode(*部門一覧_, number, group);
        caption_->setText(node->text());
        business_->setSelect部門リスト(部門リスト_);
        business_->setSelect部門数(int16_t(部門リスト_.size()));
        business_->setBumon種類(group ? 1 : 0);
        business_->setBumon番号(int16_t(number));
        business_->setBumon名前(node->text().mid(3));
        // Before the first activation is complete only the choice is recorded; firstLoad does the
        // loading itself, for both kinds.
        if (!activated_) return;
        forms::setMousePointer(forms::pointer::Hourglass);
        const QString loaded =
            group ? business_->sfLoad部門別主科目グループ() : business_->sfLoad部門別主科目項目();
        forms::setMousePointer(forms::pointer::Default);
        // An error in loading is shown but doesn't end the method, whereas a failed move to the
        // first row below does, leaving the lists as they were.
        failed(loaded, QStringLiteral(" | TreeView部_NodeClick Business.sfLoad部門別主科目 グ 項 "), true);
        const QString moved = business_->sfHSMainTable表示(QStringLiteral("先頭"), 0, state_);
        if (failed(moved, QStringLiteral(" | TreeView部_NodeClick Business.sfHSMainTable表示"), true)) return;
        主科目ListDataSet();
        副科目ListDataSet();
    } catch (const vb::Error&) {
        forms::setMousePointer(forms::pointer::Default);
    }
}

// Returns true only after showing a warning. With emptyIsFine, a result saying that there are no
// rows counts as success, so a department without accounts gives empty lists and no message.
bool frm部門別科目表示::failed(const QString& result, const QString& context, bool emptyIsFine) {
    if (result.isEmpty() || (emptyIsFine && result == kProxyEmpty)) return false;
    showWarning(result + context);
    return true;
}

void frm部門別科目表示::formActivate() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // activated_ is set only after firstLoad succeeds. Until then the base class's activation is
    // skipped as well.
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

void frm部門別科目表示::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        showWarning(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"));
    AccountListScreen::formUnload(cancel);
}

// The first activation loads the company's sums and the first department's rows; false when a step
// failed (the next activation tries again).
bool frm部門別科目表示::firstLoad() {
    // A company without departments has no tree, so there is nothing to load and the activation
    // counts as done.
    if (g会社.部門設定 != 1 || !current_) return true;
    sfFocus(tree_);
    nodeClicked(current_);
    business_->setBumon種類(current_->tag() == kTop || current_->tag() == kGroup ? 1 : 0);
    if (failed(business_->sfLoad部門別主科目項目(),
               QStringLiteral(" | Form_Load Business.sfLoad部門別主科目項目"), true) ||
        failed(business_->sfLoad部門別主科目グループ(),
               QStringLiteral(" | Form_Load Business.sfLoad部門別主科目グループ"), true))
        return false;
    // Both tables are moved to their first row. The order matters: the loop ends with kind 1, so
    // groupMode() is true when the two lists are filled below, which fits the company node
    // selected by buildTree.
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
            // The filter is set on the clone, so the recordset held by business_ keeps all its
            // rows. Only a single department's rows are filtered by Enabled; group rows are taken
            // as they come.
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
        // The list has been cleared by now, so a missing or closed recordset leaves it empty and
        // isn't an error.
        if (!source || !source->isOpen()) return QString();
        auto rows = source->clone();
        if (!group) rows->setFilter(QStringLiteral("[Enabled]=1"));
        for (; !rows->eof(); rows->moveNext()) {
            // A group's rows show コード and a single department's rows show 順番, but the item data is
            // 順番 in both cases.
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
    // The move comes first because 副科目ListDataSet reads whatever sub-account recordset the proxy
    // then holds.
    business_->sfHSMainTable表示(QStringLiteral("Move0"), list(0)->itemData(list(0)->listIndex()), state_);
    副科目ListDataSet();
}

bool frm部門別科目表示::refusedChoice() {
    if (AccountListScreen::refusedChoice()) return true;
    // Applies only when sub-accounts are wanted for chosen main accounts. With allAccounts at 1 an
    // empty sub-account list doesn't stop the user.
    if (option()->Value() == 2 && allAccounts()->Value() != 1 && list(1)->listCount() == 0) {
        forms::msgBox(QStringLiteral("副科目がありません"), forms::mb::OKOnly);
        return true;
    }
    return false;
}

void frm部門別科目表示::set目的(bool value) {
    AccountListScreen::set目的(value);
    frame(0)->setVisible(!value);
}

QString frm部門別科目表示::sfRst印刷データ設定() {
    if (目的()) return QString();
    if (option()->Value() != 1) return groupMode() ? GetDataShapeグループ() : GetDataShape項目();
    const auto source = groupMode() ? business_->groupList() : business_->departmentList();
    if (!source) return kEmpty;
    rst印刷主科目_ = source->clone();
    // Has to be set before the eof test: a department whose rows are all disabled then gives
    // kEmpty instead of a blank report.
    if (!groupMode()) rst印刷主科目_->setFilter(QStringLiteral("[Enabled]=1"));
    return rst印刷主科目_->eof() ? kEmpty : QString();
}

// An empty result is what stands for all accounts when allAccounts is 1; the selection in the list
// is not looked at then.
std::vector<vb::Variant> frm部門別科目表示::chosenIds() const {
    std::vector<vb::Variant> ids;
    if (allAccounts()->Value() == 1) return ids;
    for (int i = 0; i < list(0)->listCount(); ++i)
        if (list(0)->item(i)->isSelected()) ids.emplace_back(mainIdOf(list(0)->itemData(i)));
    return ids;
}

QString frm部門別科目表示::GetDataShape項目() {
    // front() on an empty vector is undefined, so this check must stay ahead of the call below.
    if (部門リスト_.empty()) return kEmpty;
    chapter_ = QStringLiteral("rst部門別項目副科目");
    return ::GetDataShape項目(部門リスト_.front(), chosenIds(), rstShape_);
}

QString frm部門別科目表示::GetDataShapeグループ() {
    // chapter_ has to match the shape built on the next line, since bindSub uses the two together.
    // Here the whole department list is passed, where GetDataShape項目 passes only its first entry.
    chapter_ = QStringLiteral("rst部門別グループ副科目");
    return ::GetDataShapeグループ(部門リスト_, chosenIds(), rstShape_);
}

void frm部門別科目表示::bindMain(Report主科目一覧& report) {
    report.set部門(caption_->text());
    // Dereferences the clone made by sfRst印刷データ設定 with option 1; before that call the pointer is
    // null.
    report.setDataSource(*rst印刷主科目_);
}

void frm部門別科目表示::bindSub(Report副科目一覧& report) {
    report.set部門(caption_->text());
    report.bindSubAccounts(chapter_);
    report.setDataSource(rstShape_);
}
