/*
 * Lets the operator choose a pre-registered template by typing its number or clicking it in a
 * list, and hands the number over through one of two globals. The caller supplies the templates
 * and the kind before the window is shown, since the list is filled once, at the first activation.
 * The number box and the list follow each other, and two flags stop one's change from coming back
 * through the other. run() accepts the number, raises Done while the window is still open, and
 * then closes it.
 */
#include "client/payables/frm事前登録選択.h"

#include <limits>

#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

// Stays as it was when the window closes without an accepted number; run() stores only listed
// numbers above 0, so 0 means that nothing has been chosen yet.
int32_t g事前登録No費用 = 0;
int32_t g事前登録No支払 = 0;

namespace {
constexpr int kWidth = 7035;
constexpr int kMinHeight = 5040;
constexpr int kListTop = 1440;
constexpr int kBottomMargin = 840;

}  // namespace

frm事前登録選択::frm事前登録選択(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frm事前登録選択"));
    setCaption(QStringLiteral("事前登録選択"));
    build();
}

void frm事前登録選択::build() {
    title_ = new forms::Label(this);
    title_->setName(QStringLiteral("Label1"));
    placeTwips(title_, 120, 120, 3615, 495);
    number_ = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("FieldType"), int32_t(0)},
                                                 {QStringLiteral("Caption"), QStringLiteral("番号")},
                                                 {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                                                 {QStringLiteral("CaptionWidth"), int16_t(400)},
                                                 {QStringLiteral("Alignment"), int16_t(1)}});
    number_->setName(QStringLiteral("SuperTB1"));
    number_->setTabIndex(0);
    number_->Text(QString());
    placeTwips(number_, 240, 1080, 1215, 255);
    number_->GotFocus.connect([this] { number_->IMEMode(2); });
    number_->Change.connect([this] { numberChanged(); });
    number_->Out.connect([this](int16_t& key, int16_t&) { CursorIdou(*this, number_, key); });
    const char16_t* captions[2] = {u"実行", u"キャンセル"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(1 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, 1680 + 2280 * i, 840, 1815, 495);
        button->Click.connect([this, i] {
            if (i == 0) {
                run();
            } else {
                unload();
            }
        });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    list_ = new forms::ListBox(this);
    list_->setName(QStringLiteral("List1"));
    list_->setTabIndex(3);
    // 5040 - 1440 - 840 leaves 2760 twips for the list; formResize() applies the same sum to the
    // actual height, so the two must change together.
    placeTwips(list_, 240, kListTop, 6375, kMinHeight - kListTop - kBottomMargin);
    list_->Click.connect([this] { listClicked(); });
    list_->KeyDown.connect([this](int16_t& key, int16_t&) { listKeyDown(key); });
    applyTabOrder();
}

void frm事前登録選択::setキャプション(const QString& kind) {
    kind_ = kind;
    setCaption(kind + QStringLiteral("事前登録選択"));
    title_->setText(kind + QStringLiteral("事前登録選択"));
}

QString frm事前登録選択::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        number_->setTag(QStringLiteral("11"));
        buttons_[0]->setTag(QStringLiteral("12"));
        buttons_[1]->setTag(QStringLiteral("19"));
        list_->setTag(QStringLiteral("21"));
        return QString();
    });
}

QString frm事前登録選択::sfSetListData() {
    return vb::trap(QStringLiteral("sfSetListData "), [&] {
        // -1 marks that no row has been read. With templates 3, 5 and 9, first_ ends as 3 and
        // last_ as 9, the two numbers listKeyDown() compares with at the ends of the list.
        first_ = -1;
        if (!col_) return QString();
        for (int i = 1; i <= col_->count(); ++i) {
            const vb::Variant& item = col_->item(i);
            const int32_t number = vb::CLng(item(0));
            if (first_ == -1) first_ = number;
            const int index =
                list_->addListItem(vb::CStr(item(0)) + QStringLiteral("  ") + vb::CStr(item(1)));
            // The number travels as item data, so that listed(), listClicked() and listKeyDown()
            // need not parse it out of the shown text.
            list_->setItemData(index, number);
            last_ = number;
        }
        return QString();
    });
}

void frm事前登録選択::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setWidth(kWidth);
    setHeight(kMinHeight);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load sfSetForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    sfSetTag();
    sfFocus(number_);
    forms::setMousePointer(forms::pointer::Default);
}

void frm事前登録選択::formActivate() {
    // A window is activated each time it comes to the front, and sfSetListData() appends without
    // clearing; without the flag the templates would be listed again.
    if (!activated_) {
        sfSetListData();
        activated_ = true;
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm事前登録選択::formResize() {
    try {
        if (heightTwips() < kMinHeight) setHeight(kMinHeight);
        setWidth(kWidth);
        placeTwips(list_, 240, kListTop, 6375, heightTwips() - kListTop - kBottomMargin);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}

void frm事前登録選択::run() {
    const QString text = number_->Text().trimmed();
    if (text.isEmpty()) return;
    const double value = vb::Val(text);
    // The range is tested on the double, because converting a double outside the 32-bit range to
    // int32_t is undefined. 2147483648 is refused here and 2147483647 goes on.
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
        forms::msgBox(QStringLiteral("番号は2147483647以下で入力して下さい"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
        sfFocus(number_);
        return;
    }
    // A fraction is cut off, so 12.7 looks for template 12. Text without a leading number gives 0,
    // which closes the window without raising Done.
    const auto number = int32_t(value);
    if (number > 0 && !listed(number)) {
        forms::msgBox(QStringLiteral("番号%1の%2事前登録は登録されていません").arg(number).arg(kind_),
                      forms::mb::OKOnly | forms::mb::Exclamation);
        sfFocus(number_);
        return;
    }
    // The global is set before Done is raised, because the handler reads it during the event.
    if (number > 0) {
        (kind_ == u"費用" ? g事前登録No費用 : g事前登録No支払) = number;
        Done.raise();
    }
    unload();
}

bool frm事前登録選択::listed(int32_t number) const {
    // Searches the filled list and not col_, so no number counts as listed before the first
    // activation.
    for (int i = 0; i < list_->listCount(); ++i)
        if (list_->itemData(i) == number) return true;
    return false;
}

void frm事前登録選択::listClicked() {
    // A Click caused by numberChanged() moving the selection must not write the number back over
    // the text being typed.
    if (numberChanging_ || list_->listIndex() < 0) return;
    listClicking_ = true;
    number_->Text(QString::number(list_->itemData(list_->listIndex())));
    listClicking_ = false;
}

void frm事前登録選択::numberChanged() {
    // The text set by listClicked() already belongs to the selected row, so the selection is not
    // searched again.
    if (listClicking_) return;
    numberChanging_ = true;
    sfSelectListFromData(list_, vb::Variant(vb::Val(number_->Text())));
    numberChanging_ = false;
}

void frm事前登録選択::listKeyDown(int16_t& keyCode) {
    const int index = list_->listIndex();
    if (index < 0) return;
    const int32_t number = list_->itemData(index);
    // Up on the first template, Down on the last and Enter in any row go to CursorIdou(); other
    // arrow presses stay with the list.
    if ((keyCode == 38 && number == first_) || (keyCode == 40 && number == last_) || keyCode == 13)
        CursorIdou(*this, list_, keyCode);
}

void frm事前登録選択::formUnload(int16_t& cancel) {
    // A position that cannot be saved is told but does not stop the closing, and Unload is still
    // raised after the message.
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    Unload.raise();
}
