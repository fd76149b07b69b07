/*
 * Shows and edits opening balances by department: a tree of company, groups and departments picks
 * what the account lists, the single-account fields and the two totals rows present. A tree click
 * runs selectNode, which hands the node's departments and kind to the business class, then
 * reloadNode, which loads the lists and positions on an account; the business class fills the
 * bound controls through the host methods. Kind 1 (company or group) shows sums that cannot be
 * edited, kind 0 a single department that can. state_ decides which commands and fields are open
 * (1 browsing, 2 editing, 6 no account), and moving_ silences the grid handler while code moves
 * rows. formLoad must create the business class before formActivate can load the first view.
 */
#include "client/balances/frm残高の登録部門別.h"

#include <QFrame>
#include <tuple>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/balances/DepartmentNodes.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/shell/MasterLists.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/CEvent明細移動.h"
#include "rows/EditableRow.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/DataGrid.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/TreeView.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Result text for "no rows". failed() lets it pass, step() turns it into an end-of-list message
// and reloadNode() falls back to the first account, so it must match the business class's text
// exactly.
const QString kEmpty = QStringLiteral("Recordset is Empty");
// These three words go into the tag of a tree node and tell its kind. Top and group nodes both
// count as group mode; a department node alone allows editing.
const QString kTop = QStringLiteral("Top");
const QString kGroup = QStringLiteral("グループ");
const QString kDepartment = QStringLiteral("部門");

// Val reads the leading number and gives 0 for an empty text. It stops at a grouping comma
// ("1,234" gives 1), so it serves ids and order numbers here, while amounts go through amountOf.
int32_t valOf(const QString& text) { return int32_t(vb::Val(text)); }

// The order number of a node: the number its key begins with ("12番"); the root's "0 ID" gives 0.
int32_t numberOf(const forms::TreeNode* node) { return valOf(node->key()); }

QColor lightGrey() { return QColor(0xE0, 0xE0, 0xE0); }

// Grey panel behind a list area. It is created before the grids that cover it, so it lies below
// them and shows while they are hidden; without autoFillBackground the palette colour would not be
// painted.
QFrame* shape(QWidget* parent, int left, int top, int width, int height) {
    auto* frame = new QFrame(parent);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, lightGrey());
    frame->setPalette(palette);
    placeTwips(frame, left, top, width, height);
    return frame;
}

// Grids made with the same top share one rectangle, so visibility decides which of them the user
// sees.
forms::DataGrid* accountGridAt(QWidget* parent, const QString& name, int top, const QString& tag) {
    auto* grid = new forms::DataGrid(parent);
    grid->setName(name);
    grid->setTag(tag);
    placeTwips(grid, 3240, top, 6615, 2295);
    return grid;
}

}  // namespace

// A null department list becomes an empty collection, so the loops over it need no null test. The
// business class is not created here but in formLoad, which is why several handlers test business_
// first.
frm残高の登録部門別::frm残高の登録部門別(int16_t 入力者権限入力, int16_t 入力者権限管理,
                                         vb::CollectionPtr 部門一覧, QWidget* parent)
    : forms::Form(parent),
      権限入力_(入力者権限入力),
      権限管理_(入力者権限管理),
      部門一覧_(部門一覧 ? std::move(部門一覧) : std::make_shared<vb::Collection>()),
      display_(std::make_unique<CDisplay>()) {
    setName(QStringLiteral("frm残高の登録部門別"));
    setCaption(QStringLiteral("残高の登録(部門)"));
    setKeyPreview(true);
    build();
}

// Defined here, where CDisplay is a complete type, as a unique_ptr needs in order to delete it.
frm残高の登録部門別::~frm残高の登録部門別() = default;

// ---- Layout -----------------------------------------------------------------------------------------------

void frm残高の登録部門別::build() {
    setFormFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));
    auto* title = placedLabel(this, QStringLiteral("残高の登録"), 0, 0, 2895, 495);
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Box);
    groupMark_ = placedLabel(this, QStringLiteral("グループ　編集不可"), 3480, 120, 2655, 255);
    groupMark_->setStyleSheet(QStringLiteral("color: red;"));
    departmentName_ = placedLabel(this, QString(), 3120, 360, 6255, 375);
    QFont bold = departmentName_->font();
    bold.setBold(true);
    bold.setPointSize(18);
    departmentName_->setFont(bold);
    // A place to put the focus when no field should hold it: updateStatus sends it here.
    // ClickFocus keeps the frame out of the Tab chain.
    parking_ = new QFrame(this);
    parking_->setObjectName(QStringLiteral("Picture1"));
    parking_->setFocusPolicy(Qt::ClickFocus);
    placeTwips(parking_, 9480, 240, 495, 375);
    gridUse_ = buildGridUseList(this, 5160);

    tree_ = new forms::TreeView(this);
    tree_->setName(QStringLiteral("TreeView部"));
    placeTwips(tree_, 120, 720, 2895, 5175);
    forms::addFolderImages(*tree_);
    // The same handler is also called directly by activate() and bulkChange(), so it must cope
    // with calls that no user click caused.
    tree_->NodeClick.connect([this](forms::TreeNode* node) { TreeView部_NodeClick(node); });
    tree_->Expand.connect([this](forms::TreeNode* node) { nodeExpanded(node); });
    tree_->KeyDown.connect([this](int16_t& key, int16_t&) { treeKey(key); });

    shape(this, 3240, 720, 6135, 2295);
    // The group grid lists sums for the company or a group, the department grid the accounts of
    // one department. Both lie in the same rectangle, and reloadNode shows one and hides the
    // other.
    groupGrid_ = accountGridAt(this, QStringLiteral("DataGrid主科目グループ"), 720, QStringLiteral("2"));
    departmentGrid_ = accountGridAt(this, QStringLiteral("DataGrid主科目項目"), 720, QStringLiteral("2"));
    departmentGrid_->hide();
    for (forms::DataGrid* grid : {groupGrid_, departmentGrid_}) {
        grid->RowColChange.connect([this, grid] { gridRowChanged(grid); });
        grid->KeyDown.connect([this](int16_t& key, int16_t&) {
            // Left returns to the tree, the counterpart of Right in treeKey. The key is zeroed so
            // that the grid does not also act on it.
            if (key != forms::keys::Left) return;
            key = 0;
            sfFocus(tree_);
        });
    }
    buildAccountArea();
    buildTotals();
    buildButtons();
    status_ = buildStatusBar(this, 8310, 11235, 375);
    applyTabOrder();
}

void frm残高の登録部門別::buildAccountArea() {
    buildDataLabels(this, labels_, 3120, 7440, 3120);
    balance_ = buildBalanceBox(this, 6240, 7440, 3120);
    // Label 3 is bound to the same field as the box (期首残高), so it follows each change of the typed
    // amount.
    balance_->Change.connect([this] { labels_[3]->setText(shownAmount(balance_->Text())); });
    balance_->GotFocus.connect([this] { gridUse_->hide(); });
    balance_->Out.connect([this](int16_t& key, int16_t&) { CursorIdou(*this, balance_, key); });
    use_ = buildUseList(this, 9840, 3120);
    use_->GotFocus.connect([this] { gridUse_->hide(); });
    use_->KeyDown.connect([this](int16_t& key, int16_t& shift) {
        // Alt combinations and keys for an open list stay with the combo box, so Alt+Down can
        // still open it. Other keys on the closed list are swallowed and lead on to the
        // sub-account rows instead of changing the choice.
        if (shift == forms::kAltMask || use_->view()->isVisible()) return;
        key = 0;
        sfFocus(rows_);
    });

    shape(this, 3240, 3600, 6135, 2295);
    // This grid and the repeater below share one rectangle: sums of sub-accounts for a group,
    // editable rows for a department. LabelData_Change picks between them, so both start hidden.
    groupSubGrid_ = accountGridAt(this, QStringLiteral("DataGrid副科目グループ"), 3600, QStringLiteral("1"));
    groupSubGrid_->KeyDown.connect([this](int16_t& key, int16_t& shift) { subGridKey(key, shift); });
    groupSubGrid_->hide();
    rows_ = new repeater::DataRepeater(this);
    rows_->setName(QStringLiteral("DataRepeater1"));
    rows_->setTabIndex(21);
    placeTwips(rows_, 3240, 3600, 6615, 2280);
    // Connected here, before activate() names the row control, so that rowsLoaded can equip the
    // row as soon as it exists.
    rows_->RepeatedControlLoaded.connect([this] { rowsLoaded(); });
    rows_->hide();
}

void frm残高の登録部門別::buildTotals() {
    placedLabel(this, QStringLiteral("借方合計"), 4320, 6480, 975, 255);
    placedLabel(this, QStringLiteral("貸方合計"), 6240, 6480, 975, 255);
    placedLabel(this, QStringLiteral("差額"), 8160, 6480, 975, 255);
    placedLabel(this, QStringLiteral("部門合計"), 3360, 6720, 855, 255);
    placedLabel(this, QStringLiteral("全社合計"), 3360, 7080, 1095, 255);
    // Both totals rows are built alike, the department's at 6720 and the company's at 7080. The
    // prefix keeps the box names apart: txt借方合計 and txt全社借方合計.
    for (auto [view, top, prefix] : {std::tuple{&totals_, 6720, QStringLiteral("txt")},
                                     std::tuple{&companyTotals_, 7080, QStringLiteral("txt全社")}}) {
        view->debit = totalBox(this, prefix + QStringLiteral("借方合計"), 4320, top);
        view->credit = totalBox(this, prefix + QStringLiteral("貸方合計"), 6240, top);
        view->difference = totalBox(this, prefix + QStringLiteral("差額"), 8160, top);
        view->sign = placedLabel(this, QStringLiteral("="), 5880, top, 375, 255);
        view->sign->setAlignment(Qt::AlignCenter);
    }
}

void frm残高の登録部門別::buildButtons() {
    // Buttons 0 and 1 stand beside the main account list, 2 and 3 beside the sub-accounts; even
    // means use all, odd use none. The same index goes unchanged to sf全て使用不使用, so the order must
    // not change.
    const int tops[4] = {1080, 1920, 4080, 4920};
    for (int i = 0; i < 4; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->Caption(i % 2 == 0 ? QStringLiteral("全て使用") : QStringLiteral("全て不使用"));
        placeTwips(button, 9960, tops[i], 1095, 495);
        button->Click.connect([this, i] { bulkClicked(i); });
        bulk_[size_t(i)] = button;
    }
    // Counted from 4, the captions meet the cases of runCommand: 5 編集, 6 保存, 7 中止 and 10 印刷.
    buttons_ = buildBalanceCommandBar(this, 720, 7440,
                                      {nullptr, u"編集", u"保存", u"中止", nullptr, u"検索", u"印刷"},
                                      [this](int i) { buttonClicked(i); });
}

QString frm残高の登録部門別::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        // The order of this array fixes what each label index means throughout the screen: 1 tells
        // whether the account has sub-accounts, 2 is its order number, 4 the main account id, 5
        // the department id. Reordering it would break each valOf(labels_[n]) below.
        const char16_t* fields[6] = {u"科目名", u"副科目設定", u"順番", u"期首残高", u"主科目ID", u"部門ID"};
        for (int i = 0; i < 6; ++i)
            labels_[size_t(i)]->setTag(QStringLiteral(";ONET_主科目残高;FN") + QString::fromUtf16(fields[i]) +
                                       QStringLiteral(";"));
        // Replaces the tag the loop gave label 3, adding the amount format to the same field.
        labels_[3]->setTag(QStringLiteral(";ONET_主科目残高;FN期首残高;FM") + df金額Format() +
                           QStringLiteral(";"));
        balance_->setTag(QStringLiteral("11;ONET_主科目残高;FN期首残高;"));
        use_->setTag(QStringLiteral("19;ONET_主科目残高;FNEnabled;"));
        rows_->setTag(QStringLiteral("21"));
        return QString();
    });
}

void frm残高の登録部門別::sfSetCombo使用() {
    fillUseList(gridUse_);
    fillUseList(use_);
    balance_->FieldType(gドル表示 ? 8 : 6);
}

// ---- The business class's view of the screen
// ----------------------------------------------------------------

QString frm残高の登録部門別::sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                                           const std::shared_ptr<ado::Recordset>&) {
    // The display object needs the header before it can fill the tagged controls, so the table is
    // shown only if the first step returned no error. The rows parameter stays unused because the
    // repeater has its own data source.
    QString r = display_->sfSetrstHeader(vb::Variant(header));
    if (r.isEmpty()) r = display_->sfDatasetShow(QStringLiteral("T_主科目残高"));
    // A hidden repeater is left alone; LabelData_Change refreshes it when it makes it visible.
    if (rows_->isVisible()) rows_->refresh();
    return r;
}

QString frm残高の登録部門別::sfSetDataToFieldFromControl(IProxy& proxy) {
    // The way back from screen to record: the same display object and table name as in
    // sfDatasetShow, so fields are read through the tags that filled them.
    const auto head = proxy.rstHeader();
    return proxy.sfSetDataToFieldFromControl(formReference(this), QStringLiteral("T_主科目残高"),
                                             vb::Variant(head), display_.get());
}

void frm残高の登録部門別::rowsLoaded() {
    auto* row = dynamic_cast<EditableRow*>(rows_->repeatedControl());
    if (!row) return;
    // The row control offers its events through a relay object. A row without one still gets its
    // bindings and lock, only no movement between records.
    auto relay = row->getMember(QStringLiteral("Event処理クラス実体")).objectAs<CEvent明細移動>();
    if (relay) {
        relay->明細MoveNext.connect([this] { warn(business_->明細MoveNext()); });
        relay->明細MovePrevious.connect([this] {
            bool aboveFirst = false;
            // Moving up from the first sub-account leaves the rows for the use list, but only when
            // the move itself gave no message.
            if (!warn(business_->明細MovePrevious(aboveFirst)) && aboveFirst) sfFocus(use_);
        });
    }
    bindBalanceRows(*rows_);
    // The row may be loaded in any state, so it takes its lock from the present one: open while
    // editing (2), else locked.
    row->sfLocked(state_ != 2);
}

// ---- Opening and closing
// ------------------------------------------------------------------------------------

bool frm残高の登録部門別::warn(const QString& result) { return warnOf(result, caption()); }

bool frm残高の登録部門別::failed(const QString& result, const QString& context) {
    // An empty set is no failure here. Callers of warn() that accept one must test for kEmpty
    // themselves, as 全部門合計表示 does.
    if (result.isEmpty() || result == kEmpty) return false;
    forms::setMousePointer(forms::pointer::Default);
    forms::msgBox(result + context, forms::mb::OKOnly | forms::mb::Exclamation);
    return true;
}

void frm残高の登録部門別::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    // Wide enough for the whole design (the bulk buttons end at 11055 twips).
    setHeight(9240);
    setWidth(11355);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load Business.sfSetDBPathの呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    // Tags and list entries must be in place before the business class shows its first record,
    // since the display object finds its fields by tag.
    sfSetTag();
    sfSetCombo使用();
    // With departments switched on but none registered there is nothing to show, so the form
    // closes itself before a business class exists.
    if (g会社.部門設定 == 1 && (!gCol部門 || gCol部門->count() == 0)) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(QStringLiteral("部門ありの設定ですが、部門が登録されていません"));
        unload(forms::unloadmode::Code);
        return;
    }
    try {
        if (loadBusiness()) {
            // The bulk buttons appear only while g仕訳伝票数 is 0. bulkChange itself makes none of the
            // dfInspect checks on accounts already used in entries that save() makes.
            for (auto* button : bulk_) button->setVisible(g仕訳伝票数 == 0);
        }
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
    forms::setMousePointer(forms::pointer::Default);
}

// Creates the business class, rebuilds the balance rows and builds the tree; false when a failure
// leaves the screen without tree and data.
bool frm残高の登録部門別::loadBusiness() {
    business_ = std::make_unique<CB残高の登録部門別>();
    display_->sfSetForm(formReference(this));
    // Without a database path the load stops: no host is set and no tree is built. This is the
    // only failure that returns false.
    if (failed(business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo),
               QStringLiteral(" | Form_Load Business.sfSetDBPath")))
        return false;
    business_->setHost(this);
    if (g会社.部門設定 == 1) {
        // A failed rebuild of the balance rows is reported, but the tree is still built. Without
        // departments (部門設定 other than 1) both steps are left out and current_ gets no node.
        const QString rebuilt = business_->sfMake残高テーブル();
        if (!rebuilt.isEmpty())
            forms::msgBox(rebuilt + QStringLiteral(" | Form_Load Business.sfMake残高テーブル"),
                          forms::mb::OKOnly | forms::mb::Exclamation);
        buildTree();
    }
    return true;
}

forms::TreeNode* frm残高の登録部門別::addNode(forms::TreeNode* parent, const C部門データタイプ& entry) {
    const bool group = entry.グループ == 1;
    // The number is padded to four places because the tree sorts by text: "   2 " comes before "
    // 12 ", whereas unpadded "12" would sort before "2".
    const QString text = QStringLiteral("%1 ").arg(entry.部門の順番, 4) + entry.部門名;
    // The key starts with the order number, as in "12番", so numberOf can read it back. Keys are
    // unique in the tree, and adding the same number twice raises the error that addChildNodes
    // catches.
    forms::TreeNode* node =
        tree_->nodes().add(parent, forms::tvw::Child, QString::number(entry.部門の順番) + u'番', text,
                           group ? QStringLiteral("closed") : QStringLiteral("leaf"));
    node->setTag(group ? kGroup : kDepartment);
    // A group shows its expander before it has children, because they are added only when it is
    // opened or selected.
    node->setShowsExpander(group);
    return node;
}

void frm残高の登録部門別::buildTree() {
    tree_->setSorted(true);
    // The root is current from the start, which gives activate() a node to select.
    current_ =
        tree_->nodes().add(QStringLiteral("0 ID"), QStringLiteral("   全社"), QStringLiteral("closed"));
    current_->setTag(kTop);
    for (const vb::Variant& item : *部門一覧_) {
        const auto entry = item.objectAs<C部門データタイプ>();
        if (!entry || entry->部門ID == 0) continue;
        // Only entries whose parent number is 0 or 1 hang under the root now. An entry with parent
        // 12 waits until node 12 is opened or selected and addChildNodes runs.
        if (entry->親部門の順番 == 0 || entry->親部門の順番 == 1) addNode(current_, *entry);
    }
    current_->setSorted(true);
    current_->setExpanded(true);
    tree_->setSelectedItem(current_);
}

void frm残高の登録部門別::formActivate() {
    // Later activations do nothing. shown_ is set only after activate() succeeds, so a failed
    // first load is repeated at the next activation.
    if (shown_) return;
    forms::setMousePointer(forms::pointer::Hourglass);
    bool done = false;
    try {
        done = activate();
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
    if (!done) {
        // activate() may have hidden this grid before it failed, so it is brought back to avoid
        // leaving a bare panel.
        groupGrid_->show();
        forms::setMousePointer(forms::pointer::Default);
        return;
    }
    // Set last on purpose: while it is false, a node click only selects the node and skips
    // reloadNode, whose lists activate() loads itself.
    shown_ = true;
    forms::setMousePointer(forms::pointer::Default);
}

// The first activation: the whole company's sums and the lists behind every view; false when a
// step failed (the next activation tries again).
bool frm残高の登録部門別::activate() {
    // Must come first, because updateButtons and updateStatus read state_; in state 0 no mask
    // would be applied and the status would report a connection error.
    state_ = 1;
    updateButtons(true);
    updateStatus();
    if (!business_) return false;
    // Without departments there is no tree and no current node, so only the totals are shown.
    if (g会社.部門設定 != 1) {
        合計表示();
        return true;
    }
    groupGrid_->hide();
    sfFocus(tree_);
    TreeView部_NodeClick(current_);
    business_->setBumon種類(1);
    business_->setBumon番号(0);
    // The root's text is "   全社"; dropping its three leading blanks leaves "全社" as the name.
    business_->setBumon名前(current_->text().mid(3));
    // Both lists are loaded here, for departments and for groups, because the grids for both are
    // filled below. The second load runs only if the first did not fail; an empty list does not
    // count as failure.
    if (failed(business_->sfLoad部門別主科目項目(),
               QStringLiteral(" | Form_Load Business.sfLoad部門別主科目項目")) ||
        failed(business_->sfLoad部門別主科目グループ(),
               QStringLiteral(" | Form_Load Business.sfLoad部門別主科目グループ")))
        return false;
    // Positions both kinds on their first account. Kind 1 comes last so that the business class
    // ends in group mode, which matches the selected root; with the order turned round,
    // groupMode() would be false below.
    for (int16_t kind : {int16_t(0), int16_t(1)}) {
        business_->setBumon種類(kind);
        const QString r = business_->sfHSMainTable表示(QStringLiteral("先頭"), 0, state_);
        if (failed(r, QStringLiteral(" | Form_Load Business.sfHSMainTable表示"))) return false;
        if (business_->データ件数() != 0) state_ = 1;
    }
    // Setting the data sources can change the grids' current row; moving_ keeps gridRowChanged
    // from loading an account for each such change.
    moving_ = true;
    const QString gridsSet = business_->sfSetGridTo部門別(*groupGrid_, *departmentGrid_, *groupSubGrid_, 0);
    moving_ = false;
    if (failed(gridsSet, QStringLiteral(" | Form_Activate Business.sfSetGridDB"))) return false;
    // Comes after the grids are set, since the columns are looked up by field name. reloadNode
    // repeats it each time it sets the grids.
    applyGridFormats();
    groupGrid_->show();
    LabelData_Change(1);
    updateButtons(true);
    合計表示();
    全部門合計表示();
    sfFocus(tree_);
    // The repeater gets its rows first and its row control last; naming the control is what brings
    // rowsLoaded into play.
    rows_->setDataSource(business_->ProxyHS項目()->rstSub(0));
    rows_->setRepeatedControlName(QStringLiteral("Belmoro.DR残高の登録明細"));
    return true;
}

void frm残高の登録部門別::applyGridFormats() {
    for (forms::DataGrid* grid : {groupGrid_, departmentGrid_, groupSubGrid_}) {
        const int column = grid->columnIndex(QStringLiteral("期首残高"));
        if (column < 0) continue;
        // The settings are a copy, so the new format takes effect only through setColumn.
        forms::DataGridColumn settings = grid->column(column);
        settings.dataFormat = df金額Format();
        grid->setColumn(column, settings);
    }
    const int use = departmentGrid_->columnIndex(QStringLiteral("Enabled"));
    // The use column exists for editing in the department list alone. Qt does not take ownership
    // of an item delegate, so the grid is passed as its parent.
    if (use >= 0)
        departmentGrid_->setItemDelegateForColumn(use, new UseColumnFormat(*gridUse_, departmentGrid_));
}

void frm残高の登録部門別::queryUnload(int16_t& cancel, int16_t) {
    // A nonzero cancel keeps the form open, so an edit must end with 保存 or 中止 before the screen
    // can close.
    if (refuseCloseWhileEditing(state_)) cancel = 1;
}

void frm残高の登録部門別::formUnload(int16_t&) {
    saveScreenPlace(*this);
    // Stays true from here on, so that detaching the grids loads no account. The views let go of
    // their data and the host link is cut before the business class is destroyed; otherwise it
    // could still call into a closing form.
    moving_ = true;
    rows_->setDataSource(nullptr);
    for (forms::DataGrid* grid : {groupGrid_, departmentGrid_, groupSubGrid_}) grid->setDataSource(nullptr);
    if (business_) business_->setHost(nullptr);
    business_.reset();
}

// ---- States, masks, locks and totals
// ---------------------------------------------------------------------------

bool frm残高の登録部門別::groupMode() const { return business_ && business_->Bumon種類() == 1; }

forms::DataGrid* frm残高の登録部門別::accountGrid() const {
    // Follows the kind last given to the business class, not the grid's visibility. Without a
    // business class, groupMode() is false and the department grid is returned.
    return groupMode() ? groupGrid_ : departmentGrid_;
}

QString frm残高の登録部門別::statusText() const {
    switch (state_) {
        case 0:
            return QStringLiteral("データベース接続エラー");
        case 1:
            return QStringLiteral("編集中ではない");
        case 2:
            return QStringLiteral("編集中");
        case 6:
            return QStringLiteral("新規ボタンを押して科目を登録してください");
        default:
            // A state without its own text keeps the text already shown.
            return status_->text();
    }
}

void frm残高の登録部門別::updateButtons(const vb::Variant& lock) {
    switch (state_) {
        case 1:
            // Each mask position is a button index. The two masks differ only at 5: 編集 is off for
            // a group and on for a department. In state 2 only 6 and 7 are on (保存, 中止), in state 6
            // only 4 and 12.
            applyButtonMask(buttons_,
                            groupMode() ? QStringLiteral("1111100010101") : QStringLiteral("1111110010101"));
            // Moves between accounts pass no argument and leave the locks as they are. Activation,
            // save and cancel pass true, which closes the fields again.
            if (!lock.isMissing()) lockTheControls(vb::CBool(lock));
            break;
        case 2:
            lockTheControls(false);
            applyButtonMask(buttons_, QStringLiteral("0000001100000"));
            break;
        case 6:
            applyButtonMask(buttons_, QStringLiteral("0000100000001"));
            lockTheControls(true);
            break;
        default:
            break;
    }
}

// The group list can be used only while not editing; the department list stays as it is.
void frm残高の登録部門別::lockTheControls(bool lock) {
    // true is the browsing side: fields closed, group list open. false is the reverse, except that
    // the sub-account grid is only ever enabled here, never disabled.
    use_->setLocked(lock);
    if (!lock) groupSubGrid_->setEnabled(true);
    groupGrid_->setEnabled(lock);
    balance_->Enabled(!lock);
    balance_->ChangeColorOk(!lock);
    // state_ goes along, so callers must set it before they lock or unlock.
    lockBalanceRow(*rows_, lock, state_);
}

void frm残高の登録部門別::updateStatus() {
    status_->setText(statusText());
    // Takes the focus away from whatever had it, so a caller that wants it elsewhere must set it
    // afterwards, as buttonClicked does.
    parking_->setFocus();
}

void frm残高の登録部門別::LabelData_Change(int16_t index) {
    if (index != 1) return;
    // "1" means that the account has sub-accounts. Their rows then carry the balance and the box
    // is hidden; otherwise the box shows and both sub-account views are hidden. Callers hide those
    // views before a move and rely on this method to bring back the right one.
    if (labels_[1]->text() == QStringLiteral("1")) {
        groupSubGrid_->setVisible(groupMode());
        rows_->setVisible(!groupMode());
        // The repeater occupies the same rectangle, so the grid has to be on top.
        if (groupMode()) groupSubGrid_->raise();
        balance_->hide();
        if (rows_->isVisible()) rows_->refresh();
    } else {
        groupSubGrid_->hide();
        rows_->hide();
        balance_->show();
    }
}

QString frm残高の登録部門別::合計表示() {
    return vb::trap(QStringLiteral("合計表示 "), [&]() -> QString {
        forms::setMousePointer(forms::pointer::Hourglass);
        // The amount travels both ways: the typed value goes in and the value held after the call
        // is formatted back into the box. The call also passes use and account id, so it edits the
        // account list besides computing the totals.
        vb::Variant amount = amountOf(balance_->Text());
        vb::Variant debit = 0.0, credit = 0.0;
        const vb::Variant use = selectedUse(*use_);
        const QString r = business_->sfDataGrid主科目編集(valOf(labels_[4]->text()), amount, use,
                                                          valOf(labels_[1]->text()), debit, credit);
        if (warn(r)) return QString();
        balance_->Text(vb::Format(amount, df金額Format()));
        totals_.show(vb::CDbl(debit), vb::CDbl(credit));
        // The list's data may have changed behind the grid, so it is repainted.
        accountGrid()->viewport()->update();
        forms::setMousePointer(forms::pointer::Default);
        return QString();
    });
}

QString frm残高の登録部門別::全部門合計表示() {
    return vb::trap(QStringLiteral("全部門合計表示 "), [&]() -> QString {
        forms::setMousePointer(forms::pointer::Hourglass);
        const QString r = business_->sfLoad全部門合計();
        // An empty set is accepted and shows as zero totals; other results with text end here
        // after the message.
        if (r != kEmpty && warn(r)) return QString();
        double debit = 0, credit = 0;
        const auto rows = business_->companyTotals();
        if (r.isEmpty() && rows && rows->recordCount() > 0) {
            // A clone has its own cursor, so the loop does not move the position in the business
            // class's recordset.
            const auto cursor = rows->clone();
            for (cursor->moveFirst(); !cursor->eof(); cursor->moveNext()) {
                const vb::Variant sum = cursor->value(QStringLiteral("期首残高の合計"));
                const vb::Variant side = cursor->value(QStringLiteral("貸借区分"));
                // 借+ and 貸- sums go to the debit side, all others to credit, including rows with a
                // null side; a null sum counts as 0. For example, 借+ 1000, 貸- 200 and 貸+ 1200 give
                // 1200 on both sides.
                const QString s = side.isNull() ? QString() : vb::CStr(side);
                (s == u"借+" || s == u"貸-" ? debit : credit) += sum.isNull() ? 0.0 : vb::CDbl(sum);
            }
        }
        companyTotals_.show(debit, credit);
        forms::setMousePointer(forms::pointer::Default);
        return QString();
    });
}

// ---- The command bar
// -----------------------------------------------------------------------------------------

void frm残高の登録部門別::formKeyDown(int16_t& keyCode, int16_t&) {
    const int index = pressedButton(buttons_, keyCode, running_);
    if (index < 0) return;
    // The focus moves to the button first, so a field being typed in loses it before the command
    // reads its value, just as with a mouse click.
    sfFocus(buttons_[size_t(index)]);
    buttonClicked(index);
}

void frm残高の登録部門別::buttonClicked(int index) {
    // State 0 means that no view was activated, so whichever button is pressed just closes the
    // form.
    if (state_ == 0) {
        unload(forms::unloadmode::Code);
        return;
    }
    // Message boxes let further events in while a command runs; 終了 is ignored until that command
    // is done.
    if (index == 12 && running_) return;
    running_ = true;
    bool tail = true;
    try {
        tail = runCommand(index);
    } catch (const vb::Error& e) {
        // After an error the screen falls back to browsing. tail still holds true, because the
        // assignment never took place, so status and focus are put right below.
        state_ = 1;
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description() + QStringLiteral("Index: ") + QString::number(index));
    }
    running_ = false;
    if (!tail) return;
    updateStatus();
    if (index == 12) {
        unload(forms::unloadmode::Code);
        return;
    }
    if (state_ == 2) {
        // An account with sub-accounts has its balance box hidden, so editing starts in the use
        // list instead.
        sfFocus(balance_->isVisible() ? static_cast<forms::Control*>(balance_) : use_);
    } else {
        gridUse_->hide();
    }
    // After save or cancel the focus goes to the account list, even if a refused save has left the
    // edit open.
    if (index == 6 || index == 7) sfFocus(accountGrid());
}

// Runs the command of the button; false when it ended without the common tail.
bool frm残高の登録部門別::runCommand(int index) {
    switch (index) {
        case 0:
        case 3:
            if (state_ == 1) moveToEnd(index);
            return true;
        case 1:
        case 2:
            if (state_ == 1) step(index);
            return true;
        case 5:
            if (state_ == 1) edit();
            return true;
        case 6:
            // A command that does not fit the state does nothing, yet returns true so that the
            // common tail restores status and focus.
            return state_ == 2 ? save() : true;
        case 7:
            return state_ == 2 ? cancel() : true;
        case 10:
            if (state_ == 1) print();
            return true;
        case 12:
            if (state_ == 1 || state_ == 6) unload(forms::unloadmode::Code);
            // Once the form has closed, the tail must not touch it. If the form is still loaded,
            // for instance in state 2, the tail tries to close it and queryUnload decides.
            return isLoaded();
        default:
            return true;
    }
}

void frm残高の登録部門別::moveToEnd(int index) {
    forms::setMousePointer(forms::pointer::Hourglass);
    (groupMode() ? static_cast<QWidget*>(groupSubGrid_) : rows_)->hide();
    // First and last need no starting point, hence the null. Any result other than the empty set
    // refreshes the sub-account view and the list row.
    const QString r = business_->sfHSMainTable表示(
        index == 0 ? QStringLiteral("先頭") : QStringLiteral("最後"), vb::Variant::null(), state_);
    if (r != kEmpty) {
        LabelData_Change(1);
        followAccount();
    }
    updateButtons();
    forms::setMousePointer(forms::pointer::Default);
}

void frm残高の登録部門別::step(int index) {
    forms::setMousePointer(forms::pointer::Hourglass);
    groupSubGrid_->hide();
    rows_->hide();
    // The neighbour is sought from the order number in label 2, that is from the account on
    // screen.
    const QString r = business_->sfHSMainTable表示(index == 1 ? QStringLiteral("前") : QStringLiteral("次"),
                                                   valOf(labels_[2]->text()), state_);
    // Reaching either end is a normal result: it gives a message and returns to browsing.
    if (r == kEmpty) {
        dfMsgBox(
            index == 1 ? QStringLiteral("前のデータはありません") : QStringLiteral("次のデータはありません"),
            48, caption());
        state_ = 1;
    } else if (!r.isEmpty()) {
        dfMsgBox(r, 48, caption());
    } else {
        LabelData_Change(1);
        followAccount();
    }
    forms::setMousePointer(forms::pointer::Default);
    updateButtons();
}

// The account grid's current row goes to the account shown, found in the grid's list.
void frm残高の登録部門別::followAccount() {
    const auto list = accountGrid()->dataSource();
    // moving_ goes along because the row change would otherwise come back through gridRowChanged
    // and load the same account again.
    showAccountInList(list, valOf(labels_[2]->text()), moving_);
}

bool frm残高の登録部門別::mayEdit() {
    if (mayEditBalances(権限入力_, 権限管理_)) return true;
    forms::msgBox(k権限がありません);
    return false;
}

void frm残高の登録部門別::edit() {
    // A group's figures are sums over several departments, so 編集 does nothing there, not even
    // asking for rights.
    if (groupMode() || !mayEdit()) return;
    if (df前期繰越利益ID(valOf(labels_[4]->text()))) {
        forms::msgBox(QStringLiteral("開始残高入力不可科目です。"));
        return;
    }
    // The state comes first, since updateButtons takes from it both the mask and the unlocking of
    // the fields.
    state_ = 2;
    updateButtons();
}

bool frm残高の登録部門別::save() {
    // Returning true without a save leaves state_ at 2, so the edit stays open and the common tail
    // still runs.
    if (!mayEdit() || g会社.部門設定 != 1) return true;
    const int32_t 部門ID = valOf(labels_[5]->text());
    const int32_t 主科目ID = valOf(labels_[4]->text());
    const int32_t use = selectedUse(*use_);
    // Use value 2 stands for 不使用. System accounts must stay in use, and this is tested before the
    // checks that go to the business class.
    if (ISシステム科目(主科目ID) && use == 2) {
        forms::msgBox(QStringLiteral("システム科目のため不使用には出来ません"));
        return true;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    bool refused = false;
    bool used = false;
    if (use_->text() == QStringLiteral("不使用")) {
        // used comes back true when entries of this department already use the account; it may
        // then not be switched off.
        refused = warn(business_->dfInspect_部門主科目不使用(部門ID, 主科目ID, used));
        if (!refused && used) {
            dfMsgBox(QStringLiteral("この主科目は、この部門で既に仕訳に使用しているので不使用には出来ません"),
                     48, caption());
            refused = true;
        }
    }
    if (!refused) {
        // all is false in just one case: the account is in use and has sub-accounts. With 不使用, or
        // with label 1 other than "1", it is true. The check returns the name of a sub-account
        // that blocks the change, or an empty name if none does.
        const bool all =
            !(use_->text() == QStringLiteral("使用") && labels_[1]->text() == QStringLiteral("1"));
        QString name;
        refused = warn(business_->dfInspect_部門副科目不使用(部門ID, 主科目ID, all, name));
        if (!refused && !name.isEmpty()) {
            dfMsgBox(QStringLiteral("副科目 ") + name +
                         QStringLiteral(" は、この部門で既に仕訳で使用しているので不使用には出来ません"),
                     48, caption());
            refused = true;
        }
    }
    // A refusal skips the save and keeps state 2, so the user can correct the entry and try again.
    if (!refused) {
        // Must run before the save, since it puts the typed amount and use into the account list.
        // The company totals are loaded again only after the save succeeded.
        合計表示();
        // A failed save returns false: the edit stays open and the common tail is skipped.
        if (warn(business_->sfDatasetSave(QStringLiteral("編集"), int16_t(valOf(labels_[1]->text())))))
            return false;
        全部門合計表示();
        state_ = 1;
        updateButtons(true);
        g残高変更フラグ = true;
    }
    if (!sfSetCol().isEmpty()) {
        forms::msgBox(
            dfSemCreate(QStringLiteral("cmdButton_Click "), -1, QStringLiteral("sfGetCol Err"), QString()));
        return false;
    }
    forms::setMousePointer(forms::pointer::Default);
    return true;
}

// An undo that fails keeps the edit open: the screen stays in state 2 with its mask and open fields.
bool frm残高の登録部門別::cancel() {
    state_ = 1;
    if (g会社.部門設定 == 1) {
        forms::setMousePointer(forms::pointer::Hourglass);
        if (warn(business_->sfDatasetUndo())) {
            state_ = 2;
            updateButtons();
            return false;
        }
        // The undo may have changed what label 1 holds, so the choice between balance box and
        // sub-account view is made again.
        LabelData_Change(1);
        forms::setMousePointer(forms::pointer::Default);
    }
    updateButtons(true);
    return true;
}

void frm残高の登録部門別::print() {
    // The list of accounts is opened through a callback; while none is set, the command does
    // nothing.
    if (open科目一覧_) open科目一覧_(g会社.部門設定 == 2);
}

// ---- The bulk buttons
// ------------------------------------------------------------------------------------------

void frm残高の登録部門別::bulkClicked(int index) {
    try {
        if (state_ == 2) {
            forms::msgBox(QStringLiteral("編集中"));
            return;
        }
        if (!groupMode()) {
            // Buttons 2 and 3 act on sub-accounts, so they do nothing unless the sub-account rows
            // are showing.
            if (!rows_->isVisible() && index >= 2) return;
            // Rights are checked before the question, so a user without them is never asked to
            // confirm.
            if (mayEdit() &&
                forms::msgBox(QStringLiteral("変更を実行します"), forms::mb::YesNo) == forms::answer::Yes)
                bulkChange(index);
        }
        sfFocus(bulk_[size_t(index)]);
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
}

void frm残高の登録部門別::bulkChange(int index) {
    // Order number and bookmark are taken before the change, because the node click below reloads
    // the list and would lose the position.
    const int32_t 順番 = valOf(labels_[2]->text());
    const vb::Variant mark = departmentGrid_->bookmark();
    const QString r =
        business_->sf全て使用不使用(int16_t(index), valOf(labels_[5]->text()), valOf(labels_[4]->text()));
    if (!r.isEmpty()) {
        forms::msgBox(r + QStringLiteral(" | ") + QStringLiteral("sf全て使用不使用 の呼び出しでエラー"));
        return;
    }
    // Stays at 1 during the reload and the return to the account, and is cleared before the totals
    // are computed. A failure of the change itself returns before it is set.
    business_->set全て使用不使用(1);
    // The click handler ignores the node already shown; reshow_ lifts that for this one call.
    reshow_ = true;
    TreeView部_NodeClick(current_);
    reshow_ = false;
    if (index >= 2) {
        // After a sub-account change the screen returns to the account it was on, by its order
        // number. For buttons 0 and 1 the reload's own positioning is enough.
        const QString back = business_->sfHSMainTable表示(QString(), 順番, state_);
        if (back == kEmpty) {
            dfMsgBox(QStringLiteral("前のデータはありません"), 48, caption());
            state_ = 1;
        } else if (!back.isEmpty()) {
            dfMsgBox(back, 48, caption());
        }
        LabelData_Change(1);
        if (!mark.isNull()) {
            // The bookmark moves the grid's row, and the account is already loaded, so
            // gridRowChanged must stay quiet.
            moving_ = true;
            departmentGrid_->setBookmark(mark);
            moving_ = false;
        }
    }
    business_->set全て使用不使用(0);
    合計表示();
    全部門合計表示();
}

// ---- The department tree
// ------------------------------------------------------------------------------------

void frm残高の登録部門別::TreeView部_NodeClick(forms::TreeNode* node) {
    if (!node || !business_) return;
    try {
        forms::setMousePointer(forms::pointer::Hourglass);
        // Clicks are ignored while editing and on the node already shown. The texts compared
        // contain the order number, so two departments with the same name still differ. During the
        // first activation shown_ is false, so the root passes although it is current.
        if (state_ == 2 || (current_ && node->text() == current_->text() && shown_ && !reshow_)) {
            forms::setMousePointer(forms::pointer::Default);
            return;
        }
        const bool group = selectNode(node);
        forms::setMousePointer(forms::pointer::Default);
        // Before the first view is complete the click only selects. If reloadNode fails, state,
        // buttons and totals are not updated.
        if (shown_ && reloadNode(group)) {
            if (business_->データ件数() != 0) state_ = 1;
            updateButtons();
            合計表示();
            sfFocus(tree_);
        }
        // Use can be changed in bulk only for a single department.
        for (auto* button : bulk_) button->Enabled(!group);
        forms::setMousePointer(forms::pointer::Default);
    } catch (const vb::Error&) {
        forms::setMousePointer(forms::pointer::Default);
    }
}

// Makes the node current and hands its departments to the business class; true for the company or
// a group.
bool frm残高の登録部門別::selectNode(forms::TreeNode* node) {
    const int32_t number = numberOf(node);
    // Selecting a group fills it just as opening it does. expandedNumber_ holds the group filled
    // last and saves a second try for it.
    if (node->tag() == kGroup && number != expandedNumber_) addChildNodes(node, number);
    node->setSorted(true);
    current_ = node;
    const bool group = node->tag() == kGroup || node->tag() == kTop;
    部門リスト_ = departmentsOfNode(*部門一覧_, number, group);
    departmentName_->setText(node->text());
    business_->setSelect部門リスト(部門リスト_);
    business_->setSelect部門数(int16_t(部門リスト_.size()));
    // This kind is what groupMode() reads, so it decides the grid, the button mask and whether
    // editing is possible; it must be set before any of them is refreshed.
    business_->setBumon種類(group ? 1 : 0);
    business_->setBumon番号(int16_t(number));
    business_->setBumon名前(node->text().mid(3));
    groupMark_->setVisible(group);
    groupSubGrid_->setVisible(group);
    rows_->setVisible(!group);
    return group;
}

// Loads the lists and the first account of the node shown; false when a failure ended it.
bool frm残高の登録部門別::reloadNode(bool group) {
    // Covers detaching, loading and attaching of the lists, so no row change in between loads an
    // account.
    moving_ = true;
    for (forms::DataGrid* grid : {groupGrid_, departmentGrid_}) {
        grid->hide();
        grid->setDataSource(nullptr);
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    const QString loaded =
        group ? business_->sfLoad部門別主科目グループ() : business_->sfLoad部門別主科目項目();
    groupGrid_->setVisible(group);
    departmentGrid_->setVisible(!group);
    // The result is ignored on purpose of control flow: a failed load shows its message, and the
    // grids are still set afterwards.
    failed(loaded, QStringLiteral(" | TreeView部_NodeClick Business.sfLoad部門別主科目 グ 項 "));
    const QString gridsSet = business_->sfSetGridTo部門別(*groupGrid_, *departmentGrid_, *groupSubGrid_, 1);
    moving_ = false;
    if (failed(gridsSet, QStringLiteral(" | TreeView部_NodeClick Business.sfSetGridTo部門別"))) return false;
    applyGridFormats();
    gridUse_->hide();
    if (!group) rows_->hide();
    // The account shown before stays current when the new node has it; else its first account.
    QString r = business_->sfHSMainTable表示(QStringLiteral("Move0"), valOf(labels_[2]->text()), state_);
    if (r == kEmpty) r = business_->sfHSMainTable表示(QStringLiteral("先頭"), vb::Variant::null(), state_);
    LabelData_Change(1);
    followAccount();
    return !failed(r, QStringLiteral(" | TreeView部_NodeClick Business.sfHSMainTable表示"));
}

bool frm残高の登録部門別::addChildNodes(forms::TreeNode* node, int32_t 順番) {
    // A node with children counts as filled, so opening it again adds nothing.
    if (node->childCount() > 0) return false;
    for (const vb::Variant& item : *部門一覧_) {
        const auto entry = item.objectAs<C部門データタイプ>();
        // Takes direct children only; a group among them is filled in turn when it is opened or
        // selected.
        if (!entry || entry->親部門の順番 != 順番 || entry->部門ID == 0) continue;
        try {
            addNode(node, *entry);
        } catch (const vb::Error&) {
            // Its key is in the tree already: the entry stays where it is.
        }
    }
    expandedNumber_ = 順番;
    return true;
}

void frm残高の登録部門別::nodeExpanded(forms::TreeNode* node) {
    if (node->tag() != kTop && node->tag() != kGroup) return;
    node->setImage(QStringLiteral("open"));
    const int32_t number = numberOf(node);
    // Children are added before the sort below, so that new entries take their place by number.
    if (node->tag() == kGroup && number != expandedNumber_) addChildNodes(node, number);
    node->setSorted(true);
}

void frm残高の登録部門別::treeKey(int16_t& keyCode) {
    if (keyCode != forms::keys::Right) return;
    // Zeroed so that the tree does not also use Right to open the node or move inside it.
    keyCode = 0;
    sfFocus(accountGrid());
}

// ---- Grids ----------------------------------------------------------------------------------------------

void frm残高の登録部門別::gridRowChanged(forms::DataGrid* grid) {
    if (moving_ || !grid->dataSource() || grid->dataSource()->recordCount() <= 0) return;
    // Keeps the cursor in column 1. Setting the column can raise this same event, which moving_
    // then stops.
    moving_ = true;
    if (grid->col() != 1) grid->setCol(1);
    moving_ = false;
    const auto list = grid->dataSource();
    // Accounts are followed only while browsing, and only if the list stands on a record; at bof
    // or eof there is no 順番 to read.
    if (state_ != 1 || list->bof() || list->eof()) return;
    try {
        forms::setMousePointer(forms::pointer::Hourglass);
        // The sub-account views stay hidden during the move, and LabelData_Change shows the one
        // that fits the new account.
        rows_->hide();
        if (grid == groupGrid_) groupSubGrid_->hide();
        business_->sfHSMainTable表示(QStringLiteral("Move0"), list->value(QStringLiteral("順番")), state_);
        updateButtons();
        LabelData_Change(1);
        forms::setMousePointer(forms::pointer::Default);
        // The focus returns to the list, so the arrow keys can go on from row to row.
        sfFocus(grid);
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
}

// Up on the first sub-account goes back to the balance box (or the use list).
void frm残高の登録部門別::subGridKey(int16_t& keyCode, int16_t shift) {
    if (shift == forms::kShiftMask || keyCode != forms::keys::Up) return;
    const auto list = groupSubGrid_->dataSource();
    // Only the row with 順番 1 leads out of the grid; on other rows Up keeps its normal effect, as
    // it does with Shift.
    if (!list || list->bof() || list->eof() || vb::CLng(list->value(QStringLiteral("順番"))) != 1) return;
    keyCode = 0;
    sfFocus(balance_->isVisible() ? static_cast<forms::Control*>(balance_) : use_);
}
