/*
 * Shows and edits one operator at a time, with state_ deciding what the user may do. formLoad
 * binds the tagged controls to CB社員, shows the first record and moves state_ from 0 (not opened)
 * to 1 (viewing) or 6 (no records). A button or function key goes through buttonClicked to
 * runCommand, whose handlers change state_ and call updateButtons to set the button mask and the
 * field locks. Records are sought by the number in boxes_[0] but deleted by the row ID in the
 * hidden id_ box. The three rights travel through hidden boxes holding 0 or 1, which the option
 * groups show as 1 or 2.
 */
#include "client/company/frmオペレータ.h"

#include <QDate>
#include <QFrame>

#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frm検索.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/M安全なプロシージャ_Tables.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/small/hollin/ControlSakujyo.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kHeight = 6930;
constexpr int kWidth = 9450;
// sfOneMainTable表示 returns this when there is no record to show; callers compare with it to tell
// an empty result from a failure.
const QString kEmpty = QStringLiteral("Recordset is Empty");
const QString kTitle = QStringLiteral("社員登録");
const QString kNeedAdministrator = QStringLiteral("管理者は最低1名必要です");

// Buttons of the command bar: caption and the states in which the command acts.
struct Command {
    const char16_t* caption;
    // One digit for each value of state_ in which the command runs: "14" lets 削除 run while viewing
    // and on a record marked deleted.
    const char* states;
};
// The position is the command index shared by buttons_, the masks in updateButtons and the cases
// in runCommand, so an entry can't be moved alone. Entry 11 has no caption and gets no button,
// which is why users of buttons_ test for null.
constexpr Command kCommands[13] = {
    {u"<<", "145"},  {u"<", "145"},   {u">", "145"},        {u">>", "145"},  {u"新規", "1456"},
    {u"編集", "1"},  {u"保存", "23"}, {u"中止", "23"},      {u"削除", "14"}, {u"検索", "145"},
    {u"行追削", ""}, {nullptr, ""},   {u"終了", "0123456"},
};

// Indexed by state_, so the order fixes the meaning of states 0 to 6.
const char16_t* kStatus[7] = {u"データベース接続エラー",
                              u"編集中ではない",
                              u"編集中",
                              u"新規レコードの追加中",
                              u"この伝票は削除されています",
                              u"この伝票は変更ロックされています",
                              u"新規ボタンを押してください"};

bool actsIn(int index, int state) { return QByteArray(kCommands[index].states).contains(char('0' + state)); }

int32_t valOf(const QString& text) { return int32_t(vb::Val(text)); }

}  // namespace

// The controls are built here, but the data is first read in formLoad; until then state_ is 0 and
// business_ is null. Key preview lets formKeyDown see the function keys before the focused control
// does.
frmオペレータ::frmオペレータ(int16_t 入力者権限管理, QWidget* parent)
    : forms::Form(parent), 入力者権限管理_(入力者権限管理) {
    setName(QStringLiteral("frmオペレータ"));
    setCaption(QStringLiteral("オペレータ"));
    setKeyPreview(true);
    build();
}

frmオペレータ::~frmオペレータ() = default;

void frmオペレータ::build() {
    auto* heading = new forms::Label(this);
    heading->setText(QStringLiteral("オペレーター登録"));
    placeTwips(heading, 360, 180, 3000, 360);

    // Keeps the row ID of the shown operator out of sight; save() and deleteOperator() need it
    // because the visible number can be edited.
    id_ = new forms::TextBox(this);
    id_->setName(QStringLiteral("Text1"));
    id_->hide();

    struct BoxDesign {
        const char16_t* caption;
        int fieldType;
        int captionWidth;
        int top;
        int width;
    };
    const BoxDesign designs[6] = {{u"番号", 0, 400, 720, 1800},        {u"名前", 4, 400, 1200, 4200},
                                  {u"パスワード", 4, 900, 1680, 4200}, {u"権限入力", 0, 900, 0, 0},
                                  {u"権限資料", 0, 900, 0, 0},         {u"権限管理", 0, 900, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        auto* box = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("Text"), QString()}});
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(i));
        box->setTabIndex(int16_t(i));
        box->Caption(QString::fromUtf16(designs[i].caption));
        box->CaptionWidth(int16_t(designs[i].captionWidth));
        box->UpDownOrRightLeft(1);
        box->FieldType(designs[i].fieldType);
        box->ChangeColorOk(true);
        if (i < 3) {
            placeTwips(box, 360, designs[i].top, designs[i].width, 330);
        } else {
            box->Min(QStringLiteral("0"));
            box->Max(QStringLiteral("1"));
            box->hide();  // the rights travel through these; the option groups show them
        }
        box->Out.connect([this, box](int16_t& key, int16_t&) { CursorIdou(*this, box, key); });
        box->GotFocus.connect([this, i] { boxEntered(i); });
        box->LostFocus.connect([this, i] { boxLeft(i); });
        box->Change.connect([this, i] { rightTextChanged(i); });
        boxes_[i] = box;
    }
    // Nine digits stay within the int32_t that valOf returns: 999999999 is below 2147483647.
    boxes_[0]->MaxLength(9);
    boxes_[1]->MaxLength(50);
    boxes_[2]->MaxLength(50);
    boxes_[2]->PasswordChar(QStringLiteral("*"));

    const char16_t* groups[3][3] = {{u"入力", u"入力できない", u"入力できる"},
                                    {u"資料", u"閲覧できない", u"閲覧できる"},
                                    {u"管理", u"管理者でない", u"管理者である"}};
    for (int i = 0; i < 3; ++i) {
        auto* group = new ravisco::ControlSPOption(this);
        group->InitProperties();
        group->setName(QStringLiteral("ControlSPOption1"));
        group->setIndex(int16_t(i));
        group->setTabIndex(int16_t(6 + i));
        group->Caption(QString::fromUtf16(groups[i][0]));
        for (int n = 1; n <= 6; ++n)
            group->OPCaption(n, n <= 2 ? QString::fromUtf16(groups[i][n]) : QString());
        for (int n = 1; n <= 2; ++n) group->OPLabelWidth(n, int16_t(1500));
        placeTwips(group, 360, 2160 + 720 * i, 4200, 660);
        group->Out.connect([this, group](int16_t& key) { CursorIdou(*this, group, key); });
        rights_[i] = group;
    }

    auto* changedCaption = new forms::Label(this);
    changedCaption->setName(QStringLiteral("Label4"));
    changedCaption->setText(QStringLiteral("変更日"));
    placeTwips(changedCaption, 5160, 720, 900, 330);
    changed_ = new forms::Label(this);
    changed_->setName(QStringLiteral("Label変更日"));
    placeTwips(changed_, 6120, 720, 1800, 330);
    deleted_ = new hollin::ControlSakujyo(this);
    deleted_->InitProperties();
    deleted_->setName(QStringLiteral("ControlSakujyo1"));
    deleted_->Caption(QStringLiteral("削除されました"));
    placeTwips(deleted_, 5160, 1200, 3000, 900);
    deleted_->hide();

    for (int i = 0; i < 13; ++i) {
        if (!kCommands[i].caption) continue;
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("cmdButton"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(9 + i));
        button->Caption(QString::fromUtf16(kCommands[i].caption));
        // The formula would put 終了 at 120 + 760 * 12 = 9240, ending past the form width of 9450;
        // 8520 moves it into the gap left by entry 11.
        const int left = i == 12 ? 8520 : 120 + 760 * i;
        placeTwips(button, left, 4920, 720, 495);
        button->Click.connect([this, i] { buttonClicked(i); });
        buttons_[i] = button;
    }
    // A thin strip where showStatus() parks the focus. ClickFocus lets setFocus() work without
    // making Tab stop here.
    auto* rest = new QFrame(this);
    rest->setObjectName(QStringLiteral("Picture1"));
    rest->setFocusPolicy(Qt::ClickFocus);
    placeTwips(rest, 120, 5520, 9120, 60);
    status_ = new forms::Label(this);
    status_->setName(QStringLiteral("sbStatus"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    placeTwips(status_, 0, 5640, 9330, 330);
    alignBottom(status_);
    applyTabOrder();
}

QString frmオペレータ::sfSetTag() {
    // The tags tell which T_社員 column a control stands for, and formLoad sets them before it
    // passes the form to CB社員. The option groups get a number and no column, since hidden boxes 3
    // to 5 carry the rights.
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        id_->setTag(QStringLiteral(";ONET_社員;FNID;"));
        boxes_[0]->setTag(QStringLiteral("11;ONET_社員;FN順番;"));
        boxes_[1]->setTag(QStringLiteral("21;ONET_社員;FN氏名;"));
        boxes_[2]->setTag(QStringLiteral("31"));  // never bound: the stored value is a hash
        boxes_[3]->setTag(QStringLiteral(";ONET_社員;FN権限入力;"));
        boxes_[4]->setTag(QStringLiteral(";ONET_社員;FN権限資料;"));
        boxes_[5]->setTag(QStringLiteral(";ONET_社員;FN権限管理;"));
        for (int i = 0; i < 3; ++i) rights_[i]->setTag(QString::number(41 + 10 * i));
        changed_->setTag(QStringLiteral(";ONET_社員;FN変更日;FMyyyy/mm/dd;"));
        deleted_->setTag(QStringLiteral(";ONET_社員;FN削除;"));
        return QString();
    });
}

void frmオペレータ::set入力(int16_t value) { rights_[0]->Value(value); }
void frmオペレータ::set資料(int16_t value) { rights_[1]->Value(value); }
// Does more than choose the option: it blanks the password box and shows or hides the deletion
// mark. The mark's value is read at that moment, so it has to be filled before this call.
void frmオペレータ::set管理(int16_t value) {
    rights_[2]->Value(value);
    boxes_[2]->Text(QString());  // a shown operator's password box starts blank
    deleted_->setVisible(deleted_->Value() == 1);
}
QString frmオペレータ::typedPassword() const { return boxes_[2]->Text(); }

QString frmオペレータ::statusText() const { return QString::fromUtf16(kStatus[state_]); }

// An empty result means success. Returns true when a failure was shown, so that callers can stop
// at once.
bool frmオペレータ::warn(const QString& result, const QString& label) {
    if (result.isEmpty()) return false;
    forms::msgBox(result + label, forms::mb::OKOnly | forms::mb::Exclamation);
    return true;
}

// ---- Opening and closing -----------------------------------------------------------------------------

void frmオペレータ::formLoad() {
    // state_ stays 0 on the early returns below; in that state buttonClicked does nothing but
    // close the screen, and queryUnload skips its administrator check.
    setHeight(kHeight);
    setWidth(kWidth);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    business_ = std::make_unique<CB社員>();
    sfSetTag();
    if (warn(business_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo),
             QStringLiteral(" | Form_Load Business.sfSetDBPath")))
        return;
    if (warn(business_->sfSetTargetForm(this), QStringLiteral(" | Form_Load Business.sfSetTargetForm")))
        return;
    const QString shown = business_->sfOneMainTable表示(QStringLiteral("先頭"), valOf(boxes_[0]->Text()));
    // An empty table is a normal start: kEmpty passes, and the next line chooses state 6, where 新規
    // and 終了 are the enabled buttons.
    if (shown != kEmpty && warn(shown, QStringLiteral(" | Form_Load Business.sfOneMainTable表示"))) return;
    state_ = business_->データ件数() != 0 ? 1 : 6;
    // Made after the checks, so search_ is null when the opening failed; formUnload tests for
    // that.
    search_ = std::make_unique<frm検索>();
    search_->frm検索終了.connect([this](int32_t& number, QString&) { searchEnded(number); });
}

void frmオペレータ::formActivate() {
    updateButtons(true);
    showStatus();
}

void frmオペレータ::queryUnload(int16_t& cancel, int16_t unloadMode) {
    if (state_ == 2 || state_ == 3) {
        forms::msgBox(state_ == 2 ? QStringLiteral("カレントレコードの編集作業を終了してください。")
                                  : QStringLiteral("カレントレコードの追加作業を終了してください。"),
                      forms::mb::OKOnly | forms::mb::Information, kTitle);
        cancel = 1;
        return;
    }
    // After a failed opening there is nothing to count: the screen may close.
    if (state_ != 0 && business_ && business_->df管理者数() == 0) {
        forms::msgBox(QStringLiteral("管理者最低1名必要です。"), forms::mb::OKOnly | forms::mb::Information,
                      kTitle);
        cancel = 1;
    }
}

void frmオペレータ::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    if (search_) search_->unload();
    business_.reset();
    // Raised after the search window is unloaded and business_ released, so a handler must not
    // call back into methods that use them.
    終了.raise();
}

void frmオペレータ::formResize() {
    if (heightTwips() != kHeight && !isMinimized()) setHeight(kHeight);
}

// ---- The command bar ------------------------------------------------------------------------------------

void frmオペレータ::updateButtons(const vb::Variant& lock) {
    // Without an argument, state 1 leaves the field locks as they are, as navigate() wants.
    // Commands that end an edit pass true, because states 2 and 3 have opened the fields.
    const bool given = !lock.isMissing();
    switch (state_) {
        case 1:
            navigateButtons(QStringLiteral("1111110011001"));
            if (given) lockTheControls(vb::CBool(lock));
            break;
        case 2:
        case 3:
            lockTheControls(false);
            // Mask positions are command indexes: this leaves 保存 (6) and 中止 (7) and turns 終了 (12)
            // off. The 1 at position 11 meets no button.
            navigateButtons(QStringLiteral("0000001100010"));
            break;
        case 4:
            // 編集 (5) is off on a record marked deleted, while 削除 (8) stays on because it also
            // revives the record.
            navigateButtons(QStringLiteral("1111100011001"));
            lockTheControls(true);
            break;
        case 5:
            navigateButtons(QStringLiteral("1111100001001"));
            lockTheControls(true);
            break;
        case 6:
            navigateButtons(QStringLiteral("0000100000001"));
            lockTheControls(true);
            break;
        default:
            break;
    }
}

void frmオペレータ::navigateButtons(const QString& mask) {
    const QString trimmed = mask.trimmed();
    for (int n = 0; n < trimmed.size() && n < 13; ++n) {
        if (buttons_[n]) buttons_[n]->setEnabled(trimmed[n] == u'1');
    }
}

void frmオペレータ::lockTheControls(bool lock) {
    for (int i = 0; i < 3; ++i) {
        boxes_[i]->Enabled(!lock);
        boxes_[i]->ChangeColorOk(!lock);
        rights_[i]->setEnabled(!lock);
    }
}

void frmオペレータ::showStatus() {
    status_->setText(statusText());
    // Takes the focus away from fields and buttons, so buttonClicked calls this before it puts the
    // focus on the number box.
    if (QWidget* rest = findChild<QWidget*>(QStringLiteral("Picture1"))) rest->setFocus();
}

void frmオペレータ::formKeyDown(int16_t& keyCode, int16_t& shift) {
    if (keyCode < forms::keys::F1 || keyCode > forms::keys::F12) return;
    // F1 to F11 give 0 to 10. F12 would give 11, which has no button, so it is mapped to 終了 at 12.
    const int index = keyCode == forms::keys::F12 ? 12 : keyCode - forms::keys::F1;
    keyCode = 0;
    garvent::ControlCmdButton* button = buttons_[index];
    if (!button || !button->isEnabled() || (index == 12 && running_)) return;
    // Moving the focus first makes the key act like a click: the field being typed in loses the
    // focus, so boxLeft can check a number before the command runs.
    sfFocus(button);
    buttonClicked(index);
}

void frmオペレータ::buttonClicked(int index) {
    // After a failed opening any button closes the screen. running_ holds off closing while a
    // command, perhaps waiting in a message box, is still at work.
    if (state_ == 0 || index == 12) {
        if (!running_) unload(forms::unloadmode::Code);
        return;
    }
    if (!actsIn(index, state_)) return;
    running_ = true;
    try {
        runCommand(index);
    } catch (const vb::Error& e) {
        state_ = 1;
        forms::msgBox(e.description() + QStringLiteral("Index: ") + QString::number(index));
    }
    showStatus();
    // showStatus() has just drawn the focus to this form, so the search window is brought forward
    // again. If it was already open, 検索 does no more than this.
    if (searchOpen_ && index == 9) search_->activateWindow();
    // Also applies after a refused save: state_ is still 2 or 3, and the cursor returns to the
    // number box.
    if (state_ == 2 || state_ == 3) sfFocus(boxes_[0]);
    running_ = false;
}

void frmオペレータ::runCommand(int index) {
    switch (index) {
        case 0:
            navigate(QStringLiteral("先頭"));
            break;
        case 1:
            navigate(QStringLiteral("前"));
            break;
        case 2:
            navigate(QStringLiteral("次"));
            break;
        case 3:
            navigate(QStringLiteral("最後"));
            break;
        case 4:
            newOperator();
            break;
        case 5:
            state_ = 2;
            updateButtons();
            break;
        case 6:
            save();
            break;
        case 7:
            cancelEdit();
            break;
        case 8:
            deleteOperator();
            break;
        case 9:
            openSearch();
            break;
        default:
            break;
    }
}

void frmオペレータ::navigate(const QString& kind) {
    // 前 and 次 count from the number in the box; 先頭 and 最後 need no starting point and pass null.
    const bool stepwise = kind == QStringLiteral("前") || kind == QStringLiteral("次");
    const QString result = business_->sfOneMainTable表示(
        kind, stepwise ? vb::Variant(valOf(boxes_[0]->Text())) : vb::Variant::null());
    if (stepwise && result == kEmpty)
        forms::msgBox(kind == QStringLiteral("前") ? QStringLiteral("前のデータはありません")
                                                   : QStringLiteral("次のデータはありません"));
    updateButtons();
}

void frmオペレータ::newOperator() {
    state_ = 3;
    vb::Variant number;
    // number receives the number proposed for the new operator. The user may overtype it, so
    // boxLeft and save() check it again.
    if (warn(business_->sfSet白紙(number))) return;
    boxes_[2]->Text(QString());
    deleted_->hide();
    boxes_[0]->Text(vb::CStr(number));
    updateButtons();
}

bool frmオペレータ::isLastAdministratorShown() {
    // boxes_[5] keeps the right as loaded until save() copies the option groups into the boxes.
    // Callers add their own test of the group, which shows what the user has chosen since.
    return business_->df管理者数() == 1 && valOf(boxes_[5]->Text()) == 1;
}

void frmオペレータ::save() {
    // The row may have been removed elsewhere since it was shown, so its ID is looked up first.
    // failure tells a lookup that went wrong from a row that is gone.
    if (state_ == 2) {
        QString failure;
        const QString sql = QStringLiteral("SELECT T_社員.ID From T_社員 WHERE (((T_社員.ID)=") +
                            QString::number(valOf(id_->text())) + QStringLiteral("));");
        if (!dfExistence(sql, gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo, failure, gDBPassword) &&
            failure.isEmpty()) {
            if (forms::msgBox(
                    QStringLiteral("この社員情報は他で削除された可能性があります。このまま保存しますか。"),
                    forms::mb::YesNo) != forms::answer::Yes)
                return;
            // From here the edit counts as an addition: the number check gets no ID and
            // sfDatasetSave gets 新規.
            state_ = 3;
        }
    }
    // Option 1 is 管理者でない, so this refuses to take the right from the only administrator. It must
    // precede the loop that copies the groups into boxes 3 to 5, which overwrites the loaded right
    // it compares with.
    if (isLastAdministratorShown() && rights_[2]->Value() == 1) {
        forms::msgBox(kNeedAdministrator);
        return;
    }
    if (boxes_[0]->Text().trimmed().isEmpty() || valOf(boxes_[0]->Text()) <= 0) {
        forms::msgBox(QStringLiteral("番号を入力してください"));
        return;
    }
    if (boxes_[1]->Text().trimmed().isEmpty()) {
        forms::msgBox(QStringLiteral("名前を入力してください"));
        return;
    }
    // An edited operator passes its ID so that its own number doesn't count as taken; a new one
    // has no ID yet.
    const vb::Variant id = state_ == 3 ? vb::Variant() : vb::Variant(id_->text());
    if (business_->df番号使用中(valOf(boxes_[0]->Text()), id)) {
        forms::msgBox(QStringLiteral("この番号は、すでに使用されています"));
        return;
    }
    // Set before the save because the label is tagged with the 変更日 column.
    changed_->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    // Options 1 and 2 become the stored 0 and 1. Writing the box sets off rightTextChanged, which
    // gives the group the same value back: option 2 writes "1", and 1 + 1 is 2 again.
    for (int i = 0; i < 3; ++i) boxes_[3 + i]->Text(QString::number(rights_[i]->Value() - 1));
    if (warn(business_->sfDatasetSave(state_ == 3 ? QStringLiteral("新規") : QStringLiteral("編集")))) return;
    state_ = 1;
    updateButtons(true);
}

void frmオペレータ::cancelEdit() {
    const bool adding = state_ == 3;
    state_ = 1;
    if (warn(business_->sfDatasetUndo())) return;
    boxes_[2]->Text(QString());
    // Giving up the very first addition leaves no record to view, so the screen returns to state
    // 6.
    if (adding && business_->データ件数() == 0) state_ = 6;
    updateButtons(true);
}

void frmオペレータ::deleteOperator() {
    if (isLastAdministratorShown() && rights_[2]->Value() == 2) {
        forms::msgBox(kNeedAdministrator);
        return;
    }
    if (business_->df入力者(valOf(id_->text()))) {
        forms::msgBox(QStringLiteral("伝票入力者は削除できません"));
        return;
    }
    // Makes No the default answer, so pressing Enter alone deletes nothing.
    const int ask = forms::mb::YesNo | forms::mb::Question | forms::mb::DefaultButton2;
    // An operator with the administration right removes the row itself; for others the code
    // further down sets or clears the deletion mark.
    if (入力者権限管理_ >= 1) {
        if (forms::msgBox(QStringLiteral("この社員を削除してもよろしいですか"), ask) != forms::answer::Yes ||
            id_->text().isEmpty())
            return;
        // Read before the row goes, because the next record is sought from this number. With
        // operators 3, 5 and 8, deleting 5 shows 8; deleting 8 finds nothing after it and falls
        // back to the last one, 5.
        const int32_t number = valOf(boxes_[0]->Text());
        if (warn(business_->sfDatasetDelete(valOf(id_->text())))) return;
        const QString label = QStringLiteral(" | cmdButton Business.sfOneMainTable表示");
        QString shown = business_->sfOneMainTable表示(QStringLiteral("次"), number);
        if (shown.isEmpty()) {
            state_ = 1;
        } else if (shown == kEmpty) {
            shown = business_->sfOneMainTable表示(QStringLiteral("最後"), vb::Variant::null());
            if (shown != kEmpty && warn(shown, label)) return;
            state_ = 1;
            if (business_->データ件数() == 0) {
                state_ = 6;
                vb::Variant next;
                business_->sfSet白紙(next);
            }
        } else {
            warn(shown, label);
            return;
        }
        updateButtons(true);
        return;
    }
    // The mark's value is 1 for deleted and 2 for not deleted, so one button both marks and
    // revives.
    const bool marking = deleted_->Value() == 2;
    if (forms::msgBox(marking ? QStringLiteral("この社員を削除してもよろしいですか")
                              : QStringLiteral("この社員を復活してもよろしいですか"),
                      ask) != forms::answer::Yes)
        return;
    state_ = marking ? 4 : 1;
    deleted_->Value(marking ? 1 : 2);
    deleted_->setVisible(marking);
    // The mark is tagged with the 削除 column, so an ordinary 編集 save stores it.
    if (warn(business_->sfDatasetSave(QStringLiteral("編集")))) return;
    if (marking)
        updateButtons();
    else
        updateButtons(true);
}

void frmオペレータ::openSearch() {
    if (searchOpen_) return;
    if (warn(business_->sfSet検索Col(searchRows_), QStringLiteral(" | cmdButton Business.sfSet検索Col")))
        return;
    search_->setColList(searchRows_);
    search_->showForm();
    searchOpen_ = true;
}

void frmオペレータ::searchEnded(int32_t number) {
    try {
        if (number != -1) {
            // 次 looks for the first number above the one given, so number - 1 lands on the chosen
            // operator: for 12 it searches from 11. A number of -1 means nothing was chosen.
            business_->sfOneMainTable表示(QStringLiteral("次"), number - 1);
            updateButtons();
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description());
    }
    // Reached after a caught error too; otherwise 検索 could not open the window again.
    searchOpen_ = false;
}

// ---- Fields ---------------------------------------------------------------------------------------------

void frmオペレータ::boxEntered(int index) {
    if (state_ != 2 && state_ != 3) return;
    boxes_[index]->IMEMode(index == 1 ? 4 : 2);
}

// A number another operator already has is refused as it is typed (asked of the table, so that
// numbers saved since the screen opened count too).
void frmオペレータ::boxLeft(int index) {
    if (index == 0 && (state_ == 2 || state_ == 3) && !boxes_[0]->Text().isEmpty()) {
        const vb::Variant id = state_ == 3 ? vb::Variant() : vb::Variant(id_->text());
        if (business_->df番号使用中(valOf(boxes_[0]->Text()), id)) {
            forms::msgBox(QStringLiteral("この番号は、すでに使用されています"));
            // The box is cleared before it gets the focus back, so leaving it blank passes this
            // check; save() then refuses the missing number.
            boxes_[0]->Text(QString());
            sfFocus(boxes_[0]);
            return;
        }
    }
    boxes_[index]->IMEMode(2);
}

void frmオペレータ::rightTextChanged(int index) {
    // All six boxes are wired to this handler, but only 3 to 5 carry rights, for groups 0 to 2. A
    // stored 1 in box 5 chooses option 2, 管理者である.
    if (index < 3) return;
    rights_[index - 3]->Value(int16_t(valOf(boxes_[index]->Text()) + 1));
}
