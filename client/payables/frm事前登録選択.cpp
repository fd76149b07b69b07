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

int16_t g事前登録No費用 = 0;
int16_t g事前登録No支払 = 0;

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
    m_title = new forms::Label(this);
    m_title->setName(QStringLiteral("Label1"));
    placeTwips(m_title, 120, 120, 3615, 495);
    m_number = lumeno::SuperTB::fromDesign(this, {{QStringLiteral("FieldType"), int32_t(0)},
                                                  {QStringLiteral("Caption"), QStringLiteral("番号")},
                                                  {QStringLiteral("UpDownOrRightLeft"), int16_t(1)},
                                                  {QStringLiteral("CaptionWidth"), int16_t(400)},
                                                  {QStringLiteral("Alignment"), int16_t(1)}});
    m_number->setName(QStringLiteral("SuperTB1"));
    m_number->setTabIndex(0);
    m_number->Text(QString());
    placeTwips(m_number, 240, 1080, 1215, 255);
    m_number->GotFocus.connect([this] { m_number->IMEMode(2); });
    m_number->Change.connect([this] { numberChanged(); });
    m_number->Out.connect([this](int16_t& key, int16_t&) { CursorIdou(*this, m_number, key); });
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
        m_buttons[i] = button;
    }
    m_list = new forms::ListBox(this);
    m_list->setName(QStringLiteral("List1"));
    m_list->setTabIndex(3);
    placeTwips(m_list, 240, kListTop, 6375, kMinHeight - kListTop - kBottomMargin);
    m_list->Click.connect([this] { listClicked(); });
    m_list->KeyDown.connect([this](int16_t& key, int16_t&) { listKeyDown(key); });
    applyTabOrder();
}

void frm事前登録選択::setキャプション(const QString& kind) {
    m_kind = kind;
    setCaption(kind + QStringLiteral("事前登録選択"));
    m_title->setText(kind + QStringLiteral("事前登録選択"));
}

QString frm事前登録選択::sfSetTag() {
    return vb::trap(QStringLiteral("sfSetTag "), [&] {
        m_number->setTag(QStringLiteral("11"));
        m_buttons[0]->setTag(QStringLiteral("12"));
        m_buttons[1]->setTag(QStringLiteral("19"));
        m_list->setTag(QStringLiteral("21"));
        return QString();
    });
}

QString frm事前登録選択::sfSetListData() {
    return vb::trap(QStringLiteral("sfSetListData "), [&] {
        m_first = -1;
        if (!m_col) return QString();
        for (int i = 1; i <= m_col->count(); ++i) {
            const vb::Variant& item = m_col->item(i);
            const int32_t number = vb::CLng(item(0));
            if (m_first == -1) m_first = number;
            const int index =
                m_list->addListItem(vb::CStr(item(0)) + QStringLiteral("  ") + vb::CStr(item(1)));
            m_list->setItemData(index, number);
            m_last = number;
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
    sfFocus(m_number);
    forms::setMousePointer(forms::pointer::Default);
}

void frm事前登録選択::formActivate() {
    if (!m_activated) {
        sfSetListData();
        m_activated = true;
    }
    forms::setMousePointer(forms::pointer::Default);
}

void frm事前登録選択::formResize() {
    try {
        if (height() < kMinHeight) setHeight(kMinHeight);
        setWidth(kWidth);
        placeTwips(m_list, 240, kListTop, 6375, height() - kListTop - kBottomMargin);
    } catch (const vb::Error&) {
        // A minimised window cannot take a size; it gets it back when restored.
        return;
    }
}

void frm事前登録選択::run() {
    const QString text = m_number->Text().trimmed();
    if (text.isEmpty()) return;
    const double value = vb::Val(text);
    if (value > std::numeric_limits<int16_t>::max() || value < std::numeric_limits<int16_t>::min()) {
        forms::msgBox(QStringLiteral("番号は32767以下で入力して下さい"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
        sfFocus(m_number);
        return;
    }
    const auto number = int16_t(value);
    if (number > 0) {
        (m_kind == u"費用" ? g事前登録No費用 : g事前登録No支払) = number;
        Done.raise();
    }
    unload();
}

void frm事前登録選択::listClicked() {
    if (m_numberChanging || m_list->listIndex() < 0) return;
    m_listClicking = true;
    m_number->Text(QString::number(m_list->itemData(m_list->listIndex())));
    m_listClicking = false;
}

void frm事前登録選択::numberChanged() {
    if (m_listClicking) return;
    m_numberChanging = true;
    sfSelectListFromData(m_list, vb::Variant(vb::Val(m_number->Text())));
    m_numberChanging = false;
}

void frm事前登録選択::listKeyDown(int16_t& keyCode) {
    const int index = m_list->listIndex();
    if (index < 0) return;
    const int32_t number = m_list->itemData(index);
    if ((keyCode == 38 && number == m_first) || (keyCode == 40 && number == m_last) || keyCode == 13)
        CursorIdou(*this, m_list, keyCode);
}

void frm事前登録選択::formUnload(int16_t& cancel) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), height(), width());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    Unload.raise();
}
