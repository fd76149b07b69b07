/*
 * Lets the operator browse the main accounts and edit their opening balances for a company without
 * departments. The form holds the controls and the state, while CB残高の登録無部門 holds the data and
 * calls back through sfDatasetShow() and sfSetDataToFieldFromControl(). state_ steers everything:
 * 1 is browsing, 2 editing, 6 no accounts; the button mask and the locks follow from it in
 * updateButtons(). Commands pass from a key or click through buttonClicked() to runCommand(),
 * which tests the state before acting. The flag moving_ mutes the grid's row event while code
 * itself moves or binds the grid.
 */
#include "client/balances/frm残高の登録無部門.h"

#include <QFrame>

#include "Proxy/IProxy.h"
#include "Proxy/display/CDisplay.h"
#include "client/context/M経理定数_Collections.h"
#include "client/context/M経理定数_システム科目.h"
#include "client/context/M関数_会社.h"
#include "client/context/M関数_書式.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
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
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Compared by its exact text: load() lets this result pass, and navigate() takes it to mean that
// there is no further account.
const QString kEmpty = QStringLiteral("Recordset is Empty");
// The position in this array is the index of the navigation button, so the order must match
// buttons 0 to 3.
const char16_t* kMoves[4] = {u"先頭", u"前", u"次", u"最後"};

// Val reads the leading number and gives 0 for an empty text, so a label that has not been filled
// yet yields 0.
int32_t valOf(const QString& text) { return int32_t(vb::Val(text)); }

}  // namespace

// Only the controls are created here. Tags, business class and data follow in formLoad(), so the
// event handlers connected in build() must not be reached with data before that.
frm残高の登録無部門::frm残高の登録無部門(int16_t 入力者権限入力, int16_t 入力者権限管理, QWidget* parent)
    : forms::Form(parent),
      権限入力_(入力者権限入力),
      権限管理_(入力者権限管理),
      display_(std::make_unique<CDisplay>()) {
    setName(QStringLiteral("frm残高の登録無部門"));
    setCaption(QStringLiteral("残高の登録"));
    // With key preview the form sees a key before the focused control does, which is how
    // formKeyDown() can serve the command bar.
    setKeyPreview(true);
    build();
}

frm残高の登録無部門::~frm残高の登録無部門() = default;

// ---- Layout ---------------------------------------------------------------------------------------------

void frm残高の登録無部門::build() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    setFormFont(font);
    auto* title = placedLabel(this, QStringLiteral("残高の登録"), 0, 0, 2895, 495);
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Box);
    // Takes the focus between commands, see updateStatusBar(). ClickFocus keeps it out of the Tab
    // order, while setFocus() still works.
    parking_ = new QFrame(this);
    parking_->setObjectName(QStringLiteral("Picture1"));
    parking_->setFocusPolicy(Qt::ClickFocus);
    placeTwips(parking_, 3000, 0, 495, 375);
    gridUse_ = buildGridUseList(this, 4560);

    grid_ = new forms::DataGrid(this);
    grid_->setName(QStringLiteral("DataGrid主科目"));
    grid_->setTabIndex(2);
    placeTwips(grid_, 1440, 840, 6615, 2295);
    grid_->RowColChange.connect([this] { gridRowChanged(); });

    buildDataLabels(this, labels_, 960, 5520, 3240);
    balance_ = buildBalanceBox(this, 4200, 5520, 3240);
    // Label 3 shows the same balance in formatted form and has to follow each change in the entry
    // box.
    balance_->Change.connect([this] { labels_[3]->setText(shownAmount(balance_->Text())); });
    balance_->Out.connect([this](int16_t& key, int16_t&) { CursorIdou(*this, balance_, key); });
    use_ = buildUseList(this, 7440, 3240);
    use_->KeyDown.connect([this](int16_t& key, int16_t& shift) { comboKey(key, shift); });

    auto* shape = new QFrame(this);
    shape->setAutoFillBackground(true);
    QPalette grey = shape->palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    shape->setPalette(grey);
    placeTwips(shape, 1440, 3840, 6135, 2055);
    rows_ = new repeater::DataRepeater(this);
    rows_->setName(QStringLiteral("DataRepeater1"));
    rows_->setTabIndex(21);
    placeTwips(rows_, 1440, 3840, 6135, 2130);
    // Connected before load() names the repeated control, so that the loading of the rows is not
    // missed.
    rows_->RepeatedControlLoaded.connect([this] { rowsLoaded(); });
    rows_->hide();
    buildTotals();

    buttons_ =
        buildBalanceCommandBar(this, 0, 7200, {nullptr, u"編集", u"保存", u"中止", nullptr, u"検索", nullptr},
                               [this](int i) { buttonClicked(i); });
    status_ = buildStatusBar(this, 8160, 9330, 330);
    applyTabOrder();
}

void frm残高の登録無部門::buildTotals() {
    placedLabel(this, QStringLiteral("借方合計"), 2280, 6600, 1455, 255)->setAlignment(Qt::AlignCenter);
    placedLabel(this, QStringLiteral("貸方合計"), 4200, 6600, 1455, 255)->setAlignment(Qt::AlignCenter);
    placedLabel(this, QStringLiteral("差額"), 6120, 6600, 1455, 255)->setAlignment(Qt::AlignCenter);
    totalsCaption_ = placedLabel(this, QString(), 1320, 6840, 1095, 255);
    totals_.debit = totalBox(this, QStringLiteral("txt全社借方合計"), 2280, 6840);
    totals_.sign = placedLabel(this, QString(), 3840, 6840, 255, 255);
    totals_.sign->setAlignment(Qt::AlignCenter);
    totals_.credit = totalBox(this, QStringLiteral("txt全社貸方合計"), 4200, 6840);
    totals_.difference = totalBox(this, QStringLiteral("txt全社差額"), 6120, 6840);
}

// The tags tie the controls to fields of T_主科目. Other methods read the labels back as the data of
// the account shown: label 1 is 副科目設定, label 2 主科目の順番 and label 4 主科目ID. Changing a tag therefore
// also changes what navigate(), edit() and save() work with.
QString frm残高の登録無部門::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        labels_[0]->setTag(QStringLiteral(";ONET_主科目;FN科目名;"));
        labels_[1]->setTag(QStringLiteral(";ONET_主科目;FN副科目設定;"));
        labels_[2]->setTag(QStringLiteral(";ONET_主科目;FN主科目の順番;"));
        balance_->setTag(QStringLiteral("11;ONET_主科目;FN期首残高;"));
        labels_[3]->setTag(QStringLiteral(";ONET_主科目;FN期首残高;FM") + df金額Format() +
                           QStringLiteral(";"));
        use_->setTag(QStringLiteral("19;ONET_主科目;FNEnabled;"));
        rows_->setTag(QStringLiteral("21"));
        labels_[4]->setTag(QStringLiteral(";ONET_主科目;FN主科目ID;"));
        grid_->setTag(QStringLiteral("2"));
        return QString();
    });
}

void frm残高の登録無部門::setUseLists() {
    fillUseList(gridUse_);
    fillUseList(use_);
    balance_->FieldType(gドル表示 ? 8 : 6);
}

// ---- The business class's view of the screen --------------------------------------------------------------

QString frm残高の登録無部門::sfDatasetShow(const std::shared_ptr<ado::Recordset>& header,
                                           const std::shared_ptr<ado::Recordset>& rows) {
    // The rows are bound again only when a different record set object arrives; the same one is
    // just refreshed below, and only while the rows are visible.
    if (rows && rows_->dataSource() != rows) rows_->setDataSource(rows);
    QString r = display_->sfSetrstHeader(vb::Variant(header));
    if (r.isEmpty()) r = display_->sfDatasetShow(QStringLiteral("T_主科目"));
    if (rows_->isVisible()) rows_->refresh();
    return r;
}

QString frm残高の登録無部門::sfSetDataToFieldFromControl(IProxy& proxy) {
    const auto head = proxy.rstHeader();
    return proxy.sfSetDataToFieldFromControl(formReference(this), QStringLiteral("T_主科目"),
                                             vb::Variant(head), display_.get());
}

void frm残高の登録無部門::rowsLoaded() {
    auto* row = dynamic_cast<EditableRow*>(rows_->repeatedControl());
    // A repeated control that is not an EditableRow gets neither the relay nor the lock.
    if (!row) return;
    auto relay = row->getMember(QStringLiteral("Event処理クラス実体")).objectAs<CEvent明細移動>();
    if (relay) {
        relay->明細MoveNext.connect([this] { warn(business_->明細MoveNext()); });
        relay->明細MovePrevious.connect([this] {
            bool aboveFirst = false;
            // Moving up from the first detail row leaves the rows and lands on the use list,
            // unless the move itself reported an error.
            if (!warn(business_->明細MovePrevious(aboveFirst)) && aboveFirst) sfFocus(use_);
        });
    }
    bindBalanceRows(*rows_);
    // Newly loaded rows take the lock that fits the current state: open for input only while
    // editing.
    row->sfLocked(state_ != 2);
}

// ---- Opening and closing ----------------------------------------------------------------------------------

bool frm残高の登録無部門::warn(const QString& result) { return warnOf(result, caption()); }

// Shows an error of the loading phase and returns true when there was one. The pointer is reset
// first, because load() runs under the hourglass.
bool frm残高の登録無部門::stop(const QString& result, const QString& context) {
    if (result.isEmpty()) return false;
    forms::setMousePointer(forms::pointer::Default);
    forms::msgBox(result + context, forms::mb::OKOnly | forms::mb::Exclamation);
    return true;
}

void frm残高の登録無部門::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(9270);
    setWidth(9450);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) forms::msgBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
    // Tags and lists are set before display_ receives the form, and the business class has its
    // host before load() makes it fetch data.
    sfSetTag();
    setUseLists();
    business_ = std::make_unique<CB残高の登録無部門>();
    business_->setHost(this);
    display_->sfSetForm(formReference(this));
    try {
        // When load() returns false the pointer is already back to normal, since stop() and the
        // branch for no accounts each reset it.
        if (load()) forms::setMousePointer(forms::pointer::Default);
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
}

// The load's data steps; false when it stopped (the screen stays open without data) or closed.
bool frm残高の登録無部門::load() {
    if (stop(business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo),
             QStringLiteral(" | Form_Load Business.sfSetDBPath")))
        return false;
    totalsCaption_->setText(QStringLiteral("合計"));
    // A company that keeps departments gets no data on this screen, and the load still counts as
    // successful.
    if (g会社.部門設定 == 1) return true;
    QString r = business_->sfLoad無部門主科目(g会社.業種区分);
    // An empty account table is not an error here; the count check below handles it with its own
    // message.
    if (r != kEmpty && stop(r, QStringLiteral(" | Form_Load Business.sf勘定科目表示無部門"))) return false;
    if (business_->データ件数() == 0) {
        state_ = 6;
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(QStringLiteral("科目データがありません"));
        // formUnload() releases business_, so nothing after this call may use it; the method
        // returns at once.
        unload(forms::unloadmode::Code);
        return false;
    }
    state_ = 1;
    r = business_->sfHSMainTable表示(QStringLiteral("先頭"), vb::Variant::null(), state_);
    if (r != kEmpty && stop(r, QStringLiteral(" | Form_Load Business.sfHSMainTable表示"))) return false;
    rows_->setDataSource(business_->ProxyHS()->rstSub(0));
    rows_->setRepeatedControlName(QStringLiteral("Belmoro.DR残高の登録明細"));
    // Binding the grid can move its current row. Without the flag, gridRowChanged() would start a
    // navigation in the middle of the load.
    moving_ = true;
    r = business_->sfSetGridTo無部門(*grid_);
    moving_ = false;
    if (stop(r, QStringLiteral(" | Form_Load Business.sfSetGridDB"))) return false;
    forms::DataGridColumn balance = grid_->column(grid_->columnIndex(QStringLiteral("期首残高")));
    balance.dataFormat = df金額Format();
    grid_->setColumn(grid_->columnIndex(QStringLiteral("期首残高")), balance);
    grid_->setItemDelegateForColumn(grid_->columnIndex(QStringLiteral("使用")),
                                    new UseColumnFormat(*gridUse_, grid_));
    // Called directly so that the first account starts with the right view, single balance or
    // detail rows.
    LabelData_Change(1);
    return true;
}

void frm残高の登録無部門::formActivate() {
    // A form is activated each time it regains the focus. Running this again would put state_ back
    // to 1 in the middle of an edit.
    if (activated_) return;
    activated_ = true;
    state_ = 1;
    updateButtons(true);
    updateStatusBar();
    if (g会社.部門設定 != 1) {
        合計表示();
        sfFocus(grid_);
    }
}

void frm残高の登録無部門::queryUnload(int16_t& cancel, int16_t) {
    // A non-zero cancel keeps the form open.
    if (refuseCloseWhileEditing(state_)) cancel = 1;
}

void frm残高の登録無部門::formUnload(int16_t&) {
    saveScreenPlace(*this);
    rows_->setDataSource(nullptr);
    // Never set back, because the form is going away: row events raised by unbinding the grid are
    // ignored. Both controls let go of their record sets before the business class is released.
    moving_ = true;
    grid_->setDataSource(nullptr);
    business_.reset();
}

// ---- States, masks and locks
// --------------------------------------------------------------------------------

QString frm残高の登録無部門::statusText() const {
    switch (state_) {
        case 1:
            return QStringLiteral("編集中ではない");
        case 2:
            return QStringLiteral("編集中");
        case 6:
            return QStringLiteral("新規ボタンを押して科目を登録してください");
        default:
            return status_->text();
    }
}

// In state 1 the lock argument decides whether the fields are touched: updateButtons(true) locks
// them, and a missing value leaves the locks as they are, as after a navigation. States 2 and 6
// ignore it and set their own.
void frm残高の登録無部門::updateButtons(const vb::Variant& lock) {
    switch (state_) {
        case 1:
            applyButtonMask(buttons_, QStringLiteral("1111110011001"));
            if (!lock.isMissing()) lockTheControls(vb::CBool(lock));
            break;
        case 2:
            lockTheControls(false);
            // Counted from 0, the ones at positions 6 and 7 match the indexes that runCommand()
            // takes for save and cancel, and the zeros at 0 to 3 match navigation.
            applyButtonMask(buttons_, QStringLiteral("0000001100110"));
            break;
        case 6:
            applyButtonMask(buttons_, QStringLiteral("0000100000001"));
            lockTheControls(true);
            break;
        default:
            break;
    }
}

// The account list can be used only while the fields are locked.
void frm残高の登録無部門::lockTheControls(bool lock) {
    grid_->setEnabled(lock);
    balance_->Enabled(!lock);
    balance_->ChangeColorOk(!lock);
    use_->setLocked(lock);
    lockBalanceRow(*rows_, lock, state_);
}

void frm残高の登録無部門::updateStatusBar() {
    status_->setText(statusText());
    // Takes the focus off the button or field just used. Callers that want it elsewhere must set
    // it afterwards, as buttonClicked() and formActivate() do.
    parking_->setFocus();
}

// Only label 1, 副科目設定, has an effect. With \"1\" the balance is kept per sub-account, so the
// single entry box gives way to the detail rows; any other text shows the box.
void frm残高の登録無部門::LabelData_Change(int16_t index) {
    if (index != 1) return;
    const bool subAccounts = labels_[1]->text() == QStringLiteral("1");
    balance_->setVisible(!subAccounts);
    rows_->setVisible(subAccounts);
    if (subAccounts) rows_->refresh();
}

QString frm残高の登録無部門::合計表示() {
    return vb::trap(QStringLiteral("合計表示 "), [&]() -> QString {
        forms::setMousePointer(forms::pointer::Hourglass);
        // balance is handed over as a variable and written back to the box after the call, whereas
        // debit and credit start at 0 and receive the totals.
        vb::Variant balance = amountOf(balance_->Text());
        vb::Variant debit = 0.0, credit = 0.0;
        const vb::Variant use = selectedUse(*use_);
        const QString r = business_->sfDataGrid主科目編集(valOf(labels_[4]->text()), balance, use,
                                                          valOf(labels_[1]->text()), debit, credit);
        if (warn(r)) return QString();
        balance_->Text(vb::Format(balance, df金額Format()));
        totals_.show(vb::CDbl(debit), vb::CDbl(credit));
        grid_->viewport()->update();
        forms::setMousePointer(forms::pointer::Default);
        return QString();
    });
}

// ---- The command bar
// -----------------------------------------------------------------------------------------

void frm残高の登録無部門::formKeyDown(int16_t& keyCode, int16_t&) {
    // A negative index means that the key belongs to no button, and it goes on to the focused
    // control.
    const int index = pressedButton(buttons_, keyCode, running_);
    if (index < 0) return;
    sfFocus(buttons_[size_t(index)]);
    buttonClicked(index);
}

void frm残高の登録無部門::buttonClicked(int index) {
    // Closing is handled apart and returns at once, so that nothing below touches a form being
    // unloaded. While a command is running it is refused.
    if (index == 12) {
        if (!running_) unload(forms::unloadmode::Code);
        return;
    }
    if (running_) return;
    // Blocks a second command while the first is still open, for instance while it waits in a
    // message box. The catch below lets the reset be reached after a vb::Error too.
    running_ = true;
    try {
        runCommand(index);
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
    updateStatusBar();
    running_ = false;
    // Must come after updateStatusBar(), which has just parked the focus. The use list takes it
    // when the account has sub-accounts and its balance box is hidden.
    if (state_ == 2) sfFocus(balance_->isVisible() ? static_cast<forms::Control*>(balance_) : use_);
}

void frm残高の登録無部門::runCommand(int index) {
    // At most one branch acts: edit() and save() change state_ before the later tests, but the
    // index stays the same. An index without a branch does nothing.
    if (index <= 3 && state_ == 1) navigate(index);
    if (index == 5 && state_ == 1) edit();
    if (index == 6 && state_ == 2) save();
    if (index == 7 && state_ == 2) cancel();
}

void frm残高の登録無部門::navigate(int index) {
    forms::setMousePointer(forms::pointer::Hourglass);
    // LabelData_Change() brings the rows back if the account then shown has sub-accounts.
    rows_->hide();
    const bool stepwise = index == 1 || index == 2;
    const QString r = business_->sfHSMainTable表示(
        QString::fromUtf16(kMoves[index]),
        stepwise ? vb::Variant(valOf(labels_[2]->text())) : vb::Variant::null(), state_);
    if (r != kEmpty) {
        warn(r);
        LabelData_Change(1);
        followAccount();
    } else if (stepwise) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(index == 1 ? QStringLiteral("前のデータはありません")
                                 : QStringLiteral("次のデータはありません"));
        state_ = 1;
        LabelData_Change(1);  // the account shown before stays, with its rows
    }
    updateButtons();
    forms::setMousePointer(forms::pointer::Default);
}

// The grid's current row goes to the account shown, found in the list itself; an account the list
// does not hold leaves the grid where it is.
void frm残高の登録無部門::followAccount() {
    const auto list = business_->accountList();
    showAccountInList(list, valOf(labels_[2]->text()), moving_);
}

void frm残高の登録無部門::edit() {
    // Refusals come before the state changes, so a refused edit leaves the screen browsing with
    // its fields locked.
    if (!mayEditBalances(権限入力_, 権限管理_)) {
        forms::msgBox(k権限がありません);
        return;
    }
    if (df前期繰越利益ID(valOf(labels_[4]->text()))) {
        forms::msgBox(QStringLiteral("開始残高入力不可科目です。"));
        return;
    }
    if (g会社.部門設定 == 1) return;
    state_ = 2;
    updateButtons();
}

// Runs every check before the first write. Each early return leaves state_ at 2, so the operator
// keeps the entries and can correct them or cancel.
void frm残高の登録無部門::save() {
    if (!mayEditBalances(権限入力_, 権限管理_)) {
        forms::msgBox(k権限がありません);
        return;
    }
    if (g会社.部門設定 == 1) return;
    const int32_t id = valOf(labels_[4]->text());
    const int32_t use = selectedUse(*use_);
    // A use value of 2 means 不使用, which a system account may not have.
    if (ISシステム科目(id) && use == 2) {
        forms::msgBox(QStringLiteral("システム科目のため不使用には出来ません"));
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    bool used = false;
    // The journal is searched for the main account only when it is being put out of use.
    if (use == 2) {
        if (warn(business_->dfInspect_主科目不使用(id, used))) return;
        if (used) {
            dfMsgBox(QStringLiteral("この主科目は、既に仕訳に使用しているので不使用には出来ません"), 48,
                     caption());
            return;
        }
    }
    // False only for an account in use that has sub-accounts. 使用 with 副科目設定 1 gives false; 使用 with
    // 0 gives true, and so does 不使用 with either setting.
    const bool all = use_->text() != QStringLiteral("使用") || labels_[1]->text() != QStringLiteral("1");
    QString name;
    if (warn(business_->dfInspect_副科目不使用(id, all, name))) return;
    if (!name.isEmpty()) {
        dfMsgBox(QStringLiteral("副科目 ") + name +
                     QStringLiteral(" は、既に仕訳で使用しているので不使用には出来ません"),
                 48, caption());
        return;
    }
    合計表示();
    if (warn(business_->sfDatasetSave(QStringLiteral("編集"), int16_t(valOf(labels_[1]->text()))))) return;
    // Reached only after a successful save; from here on the edit is over and the fields are
    // locked again.
    state_ = 1;
    updateButtons(true);
    g残高変更フラグ = true;
    forms::setMousePointer(forms::pointer::Default);
    // The balances are already stored at this point, so a failure is reported without reopening
    // the edit.
    if (!sfSetCol().isEmpty())
        forms::msgBox(
            dfSemCreate(QStringLiteral("FormControlInit "), -1, QStringLiteral("sfGetCol Err"), QString()));
}

// An undo that fails keeps the edit open: the screen stays in state 2 with its mask and open fields.
void frm残高の登録無部門::cancel() {
    state_ = 1;
    if (g会社.部門設定 != 1) {
        forms::setMousePointer(forms::pointer::Hourglass);
        // Hidden during the undo; LabelData_Change() decides on both paths whether the rows come
        // back.
        rows_->hide();
        if (warn(business_->sfDatasetUndo())) {
            state_ = 2;
            LabelData_Change(1);
            updateButtons();
            return;
        }
        LabelData_Change(1);
        forms::setMousePointer(forms::pointer::Default);
    }
    updateButtons(true);
}

void frm残高の登録無部門::gridRowChanged() {
    if (moving_ || !grid_->dataSource() || grid_->dataSource()->recordCount() <= 0) return;
    // Setting the column raises the same event again, and the flag stops that nested call at the
    // first line.
    moving_ = true;
    if (grid_->col() != 1) grid_->setCol(1);
    moving_ = false;
    // The column is corrected in every state, but another account is fetched only while browsing,
    // so an edit does not lose its account.
    if (state_ != 1) return;
    const auto list = grid_->dataSource();
    if (list->bof() || list->eof()) return;
    try {
        forms::setMousePointer(forms::pointer::Hourglass);
        rows_->hide();
        // The row's own 順番 selects the account, so the result does not depend on the account shown
        // before.
        business_->sfHSMainTable表示(QStringLiteral("Move0"), list->value(QStringLiteral("順番")), state_);
        updateButtons();
        LabelData_Change(1);
        forms::setMousePointer(forms::pointer::Default);
        sfFocus(grid_);
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        forms::msgBox(e.description());
    }
}

void frm残高の登録無部門::comboKey(int16_t& keyCode, int16_t shift) {
    // With Alt held or the list dropped down, the combo box handles the key itself.
    if (shift == forms::kAltMask || use_->view()->isVisible()) return;
    CursorIdou(*this, use_, keyCode);
    // A key code of 0 marks the key as used up, so the combo box does not also change its
    // selection with it.
    keyCode = 0;
}
