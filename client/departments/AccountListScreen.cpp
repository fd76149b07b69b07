#include "client/departments/AccountListScreen.h"

#include "client/context/C検索データタイプ.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/context/ui/frmプリンタの設定.h"
#include "client/context/ui/frm検索.h"
#include "client/departments/Report科目一覧.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/fennick/ControlSPCheck.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Math.h"
#include "runtime/vb/Strings.h"

namespace {

const QString kEmpty = QStringLiteral("RecordSet is Empty");

void showWarning(const QString& text) { forms::msgBox(text, forms::mb::OKOnly | forms::mb::Exclamation); }
void showPlain(const QString& text) { forms::msgBox(text, forms::mb::OKOnly); }

int32_t numberIn(lumeno::SuperTB* box) { return vb::CLng(vb::Int(vb::Val(box->Text()))); }

}  // namespace

AccountListScreen::AccountListScreen(const QString& name, const QString& caption, const QString& document,
                                     int width, int shift, QWidget* parent)
    : forms::Form(parent), document_(document) {
    setName(name);
    setCaption(caption);
    setMdiChild(true);
    build(shift);
    setWidth(width);
    setHeight(8325);
}

AccountListScreen::~AccountListScreen() {
    if (mainReport_) mainReport_->closePreview();
    if (subReport_) subReport_->closePreview();
    // The printer dialog lives on by itself: its closing reaches no screen that is gone.
    if (printerDialog_) printerDialog_->Out.disconnectAll();
}

void AccountListScreen::build(int shift) {
    title_ = new forms::Label(this);
    title_->setName(QStringLiteral("Label1"));
    QFont large = title_->font();
    large.setPointSize(16);
    title_->setFont(large);
    placeTwips(title_, 240 + shift, 0, 3015, 495);

    const char* frameNames[4] = {"Frame1", "Frame2", "Frame3", "Frame副科目"};
    const char16_t* frameCaptions[4] = {u"", u"主科目", u"", u"副科目"};
    const int framePlaces[4][4] = {
        {1080, 600, 2775, 1815}, {240, 2640, 4455, 4935}, {4200, 1320, 4335, 1215}, {4920, 2640, 4455, 4935}};
    for (int i = 0; i < 4; ++i) {
        auto* frame = new forms::Frame(this);
        frame->setName(QString::fromUtf8(frameNames[i]));
        frame->setTitle(QString::fromUtf16(frameCaptions[i]));
        placeTwips(frame, framePlaces[i][0] + shift, framePlaces[i][1], framePlaces[i][2], framePlaces[i][3]);
        frames_[i] = frame;
    }

    option_ = new ravisco::ControlSPOption(frames_[0]);
    option_->setName(QStringLiteral("ControlSPOption1"));
    option_->setTabIndex(0);
    option_->InitProperties();
    option_->Caption(QStringLiteral("主科目・副科目"));
    for (int n = 3; n <= ravisco::ControlSPOption::kOptions; ++n) option_->OPCaption(n, QString());
    option_->OPCaption(1, QStringLiteral("主科目"));
    option_->OPCaption(2, QStringLiteral("副科目"));
    for (int n = 1; n <= 2; ++n) {
        option_->OPLeft(n, int16_t(n == 1 ? 120 : 1140));
        option_->OPTop(n, 300);
        option_->OPLabelWidth(n, 800);
    }
    placeTwips(option_, 120, 240, 2295, 735);
    option_->Out.connect([this](int16_t& key) { CursorIdou(*this, option_, key); });
    option_->Change.connect([this] { optionChanged(); });

    const char16_t* checkCaptions[2] = {u"全ての主科目を選択する", u"期首残高も印字する"};
    const char* checkNames[2] = {"ControlSPCheck全主科目", "ControlSPCheck期首残高印字"};
    for (int i = 0; i < 2; ++i) {
        auto* check = new fennick::ControlSPCheck(frames_[0]);
        check->InitProperties();
        check->setName(QString::fromUtf8(checkNames[i]));
        check->setTabIndex(int16_t(1 + i));
        check->Caption(QString::fromUtf16(checkCaptions[i]));
        check->CaptionWidth(2200);
        placeTwips(check, 120, 1080 + 360 * i, 2535, 255);
        check->Out.connect([this, check](int16_t& key) { CursorIdou(*this, check, key); });
        checks_[i] = check;
    }

    for (int i = 0; i < 4; ++i) {
        auto* button = new garvent::ControlCmdButton(frames_[2]);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i + 1));
        button->setTabIndex(int16_t(3 + i));
        QFont small = button->font();
        small.setPixelSize(11);
        button->Font(small);
        placeTwips(button, 180 + 1020 * i, 360, 990, 615);
        button->Click.connect([this, i] { command(i + 1); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }

    const char16_t* boxCaptions[4] = {u"科目番号", u"～", u"副科目番号", u"～"};
    const int boxPlaces[4][3] = {{720, 1575, 1}, {2520, 855, 1}, {600, 1575, 3}, {2400, 855, 3}};
    for (int i = 0; i < 4; ++i) {
        auto* box = lumeno::SuperTB::fromDesign(
            frames_[boxPlaces[i][2]],
            {{QStringLiteral("Text"), QString()}, {QStringLiteral("ZeroToNull"), true}});
        box->setName(QStringLiteral("SuperTB1"));
        box->setIndex(int16_t(i));
        box->setTabIndex(int16_t(7 + i));
        box->FieldType(0);
        box->UpDownOrRightLeft(1);
        box->Caption(QString::fromUtf16(boxCaptions[i]));
        box->CaptionWidth(i % 2 == 0 ? 900 : 250);
        box->ChangeColorOk(true);
        placeTwips(box, boxPlaces[i][0], 360, boxPlaces[i][1], 255);
        box->Out.connect([this, i](int16_t& key, int16_t&) { boxOut(i, key); });
        box->KeyPress.connect([this, i](int16_t& ascii) {
            if (ascii != forms::keys::Space) return;
            ascii = 0;
            if (i <= 1) openPicker(i);
        });
        box->LostFocus.connect([this, i] {
            if (i <= 1) selectRange();
        });
        boxes_[i] = box;
    }
    for (int i = 0; i < 2; ++i) {
        auto* list = new forms::ListBox(frames_[i == 0 ? 1 : 3]);
        list->setName(QStringLiteral("List1"));
        list->setIndex(int16_t(i));
        list->setTabIndex(int16_t(11 + i));
        if (i == 0) list->setMember(QStringLiteral("MultiSelect"), int16_t(1));
        placeTwips(list, 240, 840, 3855, 3900);
        list->KeyDown.connect([this, i](int16_t& key, int16_t&) { listKeyDown(i, key); });
        list->Click.connect([this, i] {
            if (i == 0 && lists_[0]->listIndex() >= 0) mainListClicked();
        });
        list->installEventFilter(this);
        lists_[i] = list;
    }
    QObject::connect(lists_[0], &QListWidget::itemSelectionChanged, this,
                     [this] { writeRangeFromSelection(); });
    applyTabOrder();
}

frm検索* AccountListScreen::picker() const { return picker_; }
frmプリンタの設定* AccountListScreen::printerDialog() const { return printerDialog_; }

void AccountListScreen::set目的(bool value) {
    目的_ = value;
    title_->setText(value ? QStringLiteral("帳　　　面") : QStringLiteral("科目の印刷"));
    for (auto* box : boxes_) box->setVisible(value);
    if (!value) optionChanged();
}

QString AccountListScreen::sfSetTag() {
    if (目的_) return QString();
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        const bool sub = option_->Value() == 2;
        option_->setTag(QStringLiteral("11"));
        checks_[0]->setTag(sub ? QStringLiteral("21") : QString());
        checks_[1]->setTag(sub ? QStringLiteral("31") : QStringLiteral("21"));
        const char16_t* captions[4] = {u"印刷", u"プレビュー", u"設定", u"閉じる"};
        for (int i = 0; i < 4; ++i) {
            buttons_[i]->setTag(QString::number((sub ? 36 : 26) + i));
            buttons_[i]->Caption(QString::fromUtf16(captions[i]));
        }
        const char* boxTags[4] = {"41", "42", "48", "49"};
        for (int i = 0; i < 4; ++i) boxes_[i]->setTag(sub ? QString::fromLatin1(boxTags[i]) : QString());
        lists_[0]->setTag(sub ? QStringLiteral("51") : QString());
        lists_[1]->setTag(sub ? QStringLiteral("58") : QString());
        return QString();
    });
}

void AccountListScreen::optionChanged() {
    const bool sub = option_->Value() == 2;
    checks_[0]->setVisible(sub);
    boxes_[0]->setVisible(sub || 目的_);
    boxes_[1]->setVisible(sub || 目的_);
    sfSetTag();
}

void AccountListScreen::fillMainList(MainAccountRows accounts) {
    accounts_ = std::move(accounts);
    lists_[0]->clearItems();
    for (const auto& row : accounts_.rows) {
        const int at = lists_[0]->addListItem(QString::number(row.number) + u' ' + row.name);
        lists_[0]->setItemData(at, row.number);
    }
}

int32_t AccountListScreen::mainIdOf(int32_t number) const {
    for (const auto& row : accounts_.rows)
        if (row.number == number) return row.id;
    return 0;
}

void AccountListScreen::mainListClicked() {}

// The first selected number into the from box, the last (when two or more are selected) into the to box.
void AccountListScreen::writeRangeFromSelection() {
    QStringList chosen;
    for (int i = 0; i < lists_[0]->listCount(); ++i)
        if (lists_[0]->item(i)->isSelected()) chosen << QString::number(lists_[0]->itemData(i));
    boxes_[0]->Text(chosen.isEmpty() ? QString() : chosen.first());
    boxes_[1]->Text(chosen.size() >= 2 ? chosen.last() : QString());
}

void AccountListScreen::normalise() {
    int32_t from = numberIn(boxes_[0]);
    int32_t to = numberIn(boxes_[1]);
    if (from > to && to >= 0) {
        std::swap(from, to);
        boxes_[0]->Text(QString::number(from));
        boxes_[1]->Text(QString::number(to));
    }
    if (from == 0) boxes_[0]->Text(QString::number(to));
}

void AccountListScreen::selectRange() {
    if (numberIn(boxes_[0]) == 0 && numberIn(boxes_[1]) == 0) return;
    normalise();
    const int32_t from = numberIn(boxes_[0]);
    int32_t to = numberIn(boxes_[1]);
    if (to == 0) to = from;
    const QSignalBlocker quiet(lists_[0]);
    for (int i = 0; i < lists_[0]->listCount(); ++i) {
        const int32_t number = lists_[0]->itemData(i);
        lists_[0]->item(i)->setSelected(from <= number && number <= to);
    }
}

void AccountListScreen::boxOut(int index, int16_t key) {
    if (key == forms::keys::Down) {
        sfFocus(lists_[index <= 1 ? 0 : 1]);
        return;
    }
    CursorIdou(*this, boxes_[index], key);
}

void AccountListScreen::listKeyDown(int index, int16_t& key) {
    if (key == forms::keys::Right || key == forms::keys::Left || key == forms::keys::Return) {
        CursorIdou(*this, lists_[index], key);
        key = 0;
    } else if (key == forms::keys::Up && lists_[index]->listIndex() == 0) {
        lists_[index]->setCurrentRow(-1);
        CursorIdou(*this, lists_[index], key);
        key = 0;
    }
}

QString AccountListScreen::sfSet主科目検索Col(vb::CollectionPtr& col) {
    return vb::trap(QStringLiteral("sfSet主科目検索Col "), [&] {
        col = std::make_shared<vb::Collection>();
        for (const auto& row : accounts_.rows)
            col->add(vb::Variant(
                std::make_shared<C検索データタイプ>(QString::number(row.number), row.name, row.id)));
        return QString();
    });
}

void AccountListScreen::openPicker(int index) {
    if (検索中_) return;
    vb::CollectionPtr rows;
    const QString built = sfSet主科目検索Col(rows);
    if (!built.isEmpty()) {
        showWarning(built + QStringLiteral(" | cmdButton Business.sfSet主科目検索Col"));
        return;
    }
    picker_ = new frm検索;
    picker_->setDestroyOnUnload(true);
    picker_->setColList(rows);
    picker_->set検索対象(QStringLiteral("主科目印刷"));
    picker_->setNameIME(int16_t(4));
    if (pickerNameFirst_) picker_->setFocusSet(int16_t(2));
    picker_->frm検索終了.connect([this](int32_t& id, QString&) { pickerClosed(id); });
    検索中_ = true;
    検索元Index_ = index;
    検索終了_ = false;
    picker_->showForm();
}

void AccountListScreen::pickerClosed(int32_t id) {
    if (id != -1)
        for (const auto& row : accounts_.rows)
            if (row.id == id) boxes_[検索元Index_]->Text(QString::number(row.number));
    検索終了_ = true;
}

void AccountListScreen::formActivate() {
    if (検索中_ && 検索終了_) {
        sfFocus(boxes_[検索元Index_]);
        検索中_ = false;
        検索終了_ = false;
    } else if (検索中_ && picker_) {
        picker_->activateWindow();
    }
    if (プリンタ設定中_ && printerDialog_) {
        printerDialog_->raise();
        printerDialog_->activateWindow();
    }
}

void AccountListScreen::command(int index) {
    try {
        if (index == 1 || index == 2) return print(index == 2);
        if (index == 3) return openPrinterDialog();
        unload();
    } catch (const vb::Error& e) {
        forms::setMousePointer(forms::pointer::Default);
        showPlain(e.description());
    }
}

bool AccountListScreen::refusedChoice() {
    if (option_->Value() == 2 && checks_[0]->Value() != 1 && !dfIsListSelected(lists_[0])) {
        showPlain(QStringLiteral("主科目が選択されていません"));
        return true;
    }
    return false;
}

void AccountListScreen::print(bool preview) {
    if (refusedChoice()) return;
    QString result = sfGetFrontEndプリンタ設定(document_, printer_);
    if (result.isEmpty()) {
        printerNoted_ = true;
        result = sfSetプリンタ(printer_);
    }
    if (!result.isEmpty()) {
        showPlain(result);
        return;
    }
    forms::setMousePointer(forms::pointer::Hourglass);
    result = sfRst印刷データ設定();
    forms::setMousePointer(forms::pointer::Default);
    if (result == kEmpty) {
        showPlain(QStringLiteral("データがありません"));
        return;
    }
    if (!result.isEmpty()) {
        showWarning(result +
                    QStringLiteral(" | ControlCmdButton1_Click sfRst印刷データ設定の呼び出しでエラー"));
        return;
    }
    report::Report* shown = nullptr;
    if (option_->Value() == 1) {
        if (!mainReport_) mainReport_ = std::make_shared<Report主科目一覧>();
        mainReport_->set期首残高(checks_[1]->Value() == 1);
        bindMain(*mainReport_);
        shown = mainReport_.get();
    } else {
        if (!subReport_) subReport_ = std::make_shared<Report副科目一覧>();
        subReport_->set期首残高(checks_[1]->Value() == 1);
        bindSub(*subReport_);
        shown = subReport_.get();
    }
    shown->refresh();
    if (preview) {
        shown->show();
        return;
    }
    result = shown->printReport();
    if (!result.isEmpty()) showPlain(result);
}

void AccountListScreen::openPrinterDialog() {
    if (プリンタ設定中_) return;
    プリンタ設定中_ = true;
    printerDialog_ = new frmプリンタの設定;
    printerDialog_->setDestroyOnUnload(true);
    printerDialog_->setCaption(document_ + QStringLiteral("設定"));
    printerDialog_->set伝票名(document_);
    printerDialog_->Out.connect([this] {
        プリンタ設定中_ = false;
        activateWindow();
    });
    printerDialog_->showForm();
}

void AccountListScreen::queryUnload(int16_t& cancel, int16_t unloadMode) {
    if (unloadMode == forms::unloadmode::ControlMenu) cancel = 1;
}

void AccountListScreen::formUnload(int16_t&) {
    forms::setMousePointer(forms::pointer::Hourglass);
    if (printerNoted_) {
        const QString restored = sfReSetプリンタ設定(printer_);
        if (!restored.isEmpty()) {
            forms::setMousePointer(forms::pointer::Default);
            showPlain(restored);
            return;
        }
    }
    forms::setMousePointer(forms::pointer::Default);
    if (picker_) picker_->unload();
    if (mainReport_) mainReport_->closePreview();
    if (subReport_) subReport_->closePreview();
}
