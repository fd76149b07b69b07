/*
 * Ties two code boxes to their names and lists in both directions. A changed code is looked up in
 * the master collections, which gives the name and the list entry to select; a clicked entry is
 * turned back into a code, and the names are left to the change handlers. The main side drives the
 * sub side, whose list is refilled on each main change. A department, asked for anew through
 * department_, switches the look-ups to the 残高 collections and to keys that include it. selecting_
 * keeps selections made here from being taken for clicks.
 */
#include "client/reports/C科目コード欄.h"

#include "client/context/M経理定数_Collections.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

constexpr int16_t kEnter = 13;
constexpr int16_t kLeft = 37;
constexpr int16_t kUp = 38;
constexpr int16_t kRight = 39;

// Columns of the master collections' items.
constexpr int k主科目の順番 = 1, k主科目名 = 2, k主科目表示 = 3, k主科目部門 = 15, k主科目部門ID = 17;
constexpr int k副科目名 = 1, k副科目の主科目 = 2, kコード = 4, k副科目表示 = 5, k主副コード = 6,
              k副科目部門 = 18;

// The number of a code text: its leading numeric value, 0 for an empty text. Codes beyond the range
// of the master keys simply find nothing.
double number(const QString& text) { return vb::Val(text); }
// Fixed notation without decimals, because the default format would turn 1234567 into 1.23457e+06
// and miss the key.
QString key(double n) { return QString::number(n, 'f', 0); }
// Pads to four digits: 12 gives 0012 and an empty text 0000.
QString code4(const QString& text) { return vb::Format(number(text), u"0000"_qs); }

// Marks the lists as moved by the program for as long as it lives.
struct Selecting {
    // The old value is kept and put back, so an inner guard that ends does not switch off an outer
    // one.
    explicit Selecting(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Selecting() { flag_ = was_; }
    Selecting(const Selecting&) = delete;
    Selecting& operator=(const Selecting&) = delete;
    bool& flag_;
    bool was_;
};

bool lookup(const vb::CollectionPtr& list, const QString& k, vb::Variant& item) {
    return list && dfGetCollectionItem(list, k, item);
}

lumeno::SuperTB* newCode(QWidget* parent, int16_t index) {
    auto* f = lumeno::SuperTB::fromDesign(parent, {{QStringLiteral("FieldType"), int32_t(lumeno::数値)},
                                                   {QStringLiteral("Caption"), QString()},
                                                   {QStringLiteral("CaptionWidth"), int16_t(0)},
                                                   {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                                                   {QStringLiteral("Alignment"), int32_t(1)}});
    f->setName(QStringLiteral("SuperTB1"));
    f->setIndex(index);
    f->ChangeColorOk(true);
    f->Text(QString());
    return f;
}

forms::TextBox* newName(QWidget* parent, int16_t index) {
    auto* n = new forms::TextBox(parent);
    n->setName(QStringLiteral("Text1"));
    n->setIndex(index);
    n->setReadOnly(true);
    n->setFocusPolicy(Qt::NoFocus);
    return n;
}

forms::ListBox* newList(QWidget* parent, int16_t index) {
    auto* l = new forms::ListBox(parent);
    l->setName(QStringLiteral("List1"));
    l->setIndex(index);
    return l;
}

}  // namespace

C科目コード欄::C科目コード欄(forms::Form& form, QWidget* parent, Indexes indexes,
                             std::function<QString()> department)
    : form_(form), department_(std::move(department)) {
    mainCode_ = newCode(parent, indexes.mainCode);
    mainName_ = newName(parent, indexes.mainName);
    mainList_ = newList(parent, indexes.mainList);
    subCode_ = newCode(parent, indexes.subCode);
    subName_ = newName(parent, indexes.subName);
    subList_ = newList(parent, indexes.subList);
    for (lumeno::SuperTB* code : {mainCode_, subCode_}) {
        code->GotFocus.connect([this, code] {
            code->IMEMode(lumeno::オフ);
            // A sub code has no meaning without a main one, so the focus goes back to the main
            // box.
            if (code == subCode_ && mainCode_->Text().isEmpty()) sfFocus(mainCode_);
        });
        code->Out.connect([this, code](int16_t& key, int16_t&) { CursorIdou(form_, code, key); });
    }
    // Connected once all six controls exist, since the main handler also reaches the sub controls.
    mainCode_->Change.connect([this] { mainChanged(); });
    subCode_->Change.connect([this] { subChanged(); });
    mainList_->Click.connect([this] { listClicked(true); });
    subList_->Click.connect([this] { listClicked(false); });
    for (forms::ListBox* list : {mainList_, subList_})
        list->KeyDown.connect([this, list](int16_t& key, int16_t&) { listKeyDown(list, key); });
}

// The item data is what listClicked later uses as its key, so it depends on the mode: k主科目部門ID
// with a department, k主科目の順番 without.
void C科目コード欄::主科目ListDataSet() {
    mainList_->clearItems();
    const QString department = department_();
    if (!department.isEmpty()) {
        if (!gCol主科目残高) return;
        for (const vb::Variant& e : *gCol主科目残高)
            if (number(vb::CStr(e(k主科目部門))) == number(department))
                mainList_->setItemData(mainList_->addListItem(vb::CStr(e(k主科目表示))),
                                       vb::CLng(e(k主科目部門ID)));
        return;
    }
    if (!gCol主科目) return;
    for (const vb::Variant& e : *gCol主科目)
        mainList_->setItemData(mainList_->addListItem(vb::CStr(e(k主科目表示))), vb::CLng(e(k主科目の順番)));
}

void C科目コード欄::副科目ListDataSet() {
    subList_->clearItems();
    const QString main = mainCode_->Text();
    if (main.isEmpty()) return;
    subList_->setItemData(subList_->addListItem(QStringLiteral("選択しない")), 0);
    const QString department = department_();
    const bool per = !department.isEmpty();
    const vb::CollectionPtr& source = per ? gCol副科目残高 : gCol副科目;
    if (source)
        for (const vb::Variant& e : *source) {
            if (number(vb::CStr(e(k副科目の主科目))) != number(main)) continue;
            if (per && number(vb::CStr(e(k副科目部門))) != number(department)) continue;
            subList_->setItemData(subList_->addListItem(vb::CStr(e(k副科目表示))),
                                  int32_t(number(vb::CStr(e(k主副コード)))));
        }
    // Only 選択しない was added, so the account has no sub-accounts and the list is left empty.
    if (subList_->listCount() <= 1) subList_->clearItems();
}

void C科目コード欄::clear() {
    if (restoring_) return;
    for (lumeno::SuperTB* code : {mainCode_, subCode_}) code->Text(QString());
    for (forms::TextBox* name : {mainName_, subName_}) name->setText(QString());
}

void C科目コード欄::mainChanged() {
    mainName_->setText(QString());
    const QString text = mainCode_->Text();
    const QString department = department_();
    const bool per = !department.isEmpty();
    vb::Variant item;
    // With a department the key is a number: department 3 and main code 12 give 3 * 10000 + 12 =
    // 30012. Without one the typed text itself is the key.
    if (per ? lookup(gCol主科目残高, key(number(department) * 10000 + number(text)), item)
            : lookup(gCol主科目, text, item)) {
        mainName_->setText(vb::CStr(item(k主科目名)));
        const Selecting guard(selecting_);
        sfSelectListFromData(mainList_, per ? item(k主科目部門ID) : item(k主科目の順番));
    }
    // While restoring, the sub code is kept, as it may be one of the values being put back.
    if (!restoring_) {
        subCode_->Text(QString());
        subName_->setText(QString());
    }
    副科目ListDataSet();
    if (subList_->listCount() > 0) {
        // Entry 0 is 選択しない; without the guard, a click raised by selecting it would empty a sub
        // code that is being restored.
        const Selecting guard(selecting_);
        subList_->setListIndex(0);
    }
    // Raised last, so a handler finds the name and the sub-account list already up to date.
    主科目変更.raise();
}

void C科目コード欄::subChanged() {
    subName_->setText(QString());
    const QString text = subCode_->Text();
    const QString department = department_();
    // Main 12 and sub 3 give 00120003; with department 3 in front the key is 300120003.
    const QString code = code4(mainCode_->Text()) + code4(text);
    vb::Variant item;
    const bool found = !department.isEmpty() ? lookup(gCol副科目残高, key(number(department + code)), item)
                                             : lookup(gCol副科目, code, item);
    const Selecting guard(selecting_);
    // An empty text still gives a key, ending in 0000, so it is ruled out here even if an item is
    // found.
    if (found && !text.isEmpty()) {
        subName_->setText(vb::CStr(item(k副科目名)));
        sfSelectListFromData(subList_, number(vb::CStr(item(k主副コード))));
    } else if (subList_->listCount() > 0) {
        subList_->setListIndex(0);
    }
}

void C科目コード欄::listClicked(bool main) {
    forms::ListBox* list = main ? mainList_ : subList_;
    if (list->listIndex() < 0 || selecting_) return;
    const int32_t data = list->itemData(list->listIndex());
    const QString department = department_();
    const bool per = !department.isEmpty();
    vb::Variant item;
    if (main) {
        // The item data serves directly as the key, so k主科目部門ID has to equal the key mainChanged
        // builds, such as 30012.
        const bool found = per ? lookup(gCol主科目残高, QString::number(data), item)
                               : lookup(gCol主科目, QString::number(data), item);
        mainCode_->Text(found ? vb::CStr(item(k主科目の順番)) : QString());
        return;
    }
    // Puts back the leading zeros lost in the number: 120003 becomes 00120003. 選択しない has 0, which
    // gives 00000000 and, with no such item, an empty code.
    const QString code = vb::Format(data, u"00000000"_qs);
    const bool found = per ? lookup(gCol副科目残高, department + code, item) : lookup(gCol副科目, code, item);
    subCode_->Text(found ? vb::CStr(item(kコード)) : QString());
}

// keyCode is set to 0 after a move so that the list does not act on the key as well. Up leaves the
// list only from its first entry; elsewhere, and for Down, the key is passed on unchanged.
void C科目コード欄::listKeyDown(forms::ListBox* list, int16_t& keyCode) {
    try {
        if (keyCode == kRight || keyCode == kLeft || keyCode == kEnter) {
            CursorIdou(form_, list, keyCode);
            keyCode = 0;
        } else if (keyCode == kUp && list->listIndex() == 0) {
            // Index -1 makes listClicked return at once, so the code stays while the selection is
            // removed.
            list->setListIndex(-1);
            CursorIdou(form_, list, keyCode);
            keyCode = 0;
        }
    } catch (const vb::Error& e) {
        forms::msgBox(e.description(), forms::mb::OKOnly);
    }
}
