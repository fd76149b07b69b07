/*
 * Shows every template in a list and leads from there to the template editor. open自動仕訳登録 keeps at
 * most one list open through the global pointer; formLoad opens the proxy and the first activation
 * fills the list from it. openEditor passes the selected entry to the editor's search and then
 * unloads the list.
 */
#include "client/templates/frm自動仕訳登録.h"

#include "Proxy/CProxy.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "client/templates/TemplateChooser.h"
#include "client/templates/frm自動仕訳伝票.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

// A QPointer turns null by itself when the form is destroyed, and that is how the next opening
// knows to create a new one.
QPointer<frm自動仕訳登録> gfrm自動仕訳登録;

namespace {

// Sizes in twips: the least height and the fixed width.
constexpr int kHeight = 5475;
constexpr int kWidth = 7395;

}  // namespace

frm自動仕訳登録* open自動仕訳登録(const SlipOperator& op) {
    if (!gfrm自動仕訳登録) {
        gfrm自動仕訳登録 = new frm自動仕訳登録(op);
        // Without this an unloaded form would stay behind the global pointer and be shown again
        // with its old operator and activated_ already set.
        gfrm自動仕訳登録->setDestroyOnUnload(true);
    }
    gfrm自動仕訳登録->showForm();
    return gfrm自動仕訳登録;
}

frm自動仕訳登録::frm自動仕訳登録(SlipOperator op, QWidget* parent)
    : forms::Form(parent), operator_(std::move(op)) {
    setName(u"frm自動仕訳登録"_qs);
    setCaption(u"自動仕訳\u3000登録"_qs);
    setMdiChild(true);
    // The list gets 5475 - 1395 - 1320 = 2760 twips, the same height that formResize computes at
    // the least size.
    chooser_ = std::make_unique<TemplateChooser>(*this, 480, 1320, 6375, kHeight - 1395 - 1320);
    chooser_->order()->Change.connect([this] { sfGetListData(chooser_->order()->Value() == 1); });
    const char16_t* captions[2] = {u"登録・編集", u"キャンセル"};
    const int lefts[2] = {2640, 4920};
    const char* tags[2] = {"41", "49"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(u"ControlCmdButton1"_qs);
        button->setIndex(int16_t(i));
        button->setTag(QString::fromLatin1(tags[i]));
        button->setTabIndex(int16_t(5 + i));
        button->Caption(QString::fromUtf16(captions[i]));
        placeTwips(button, lefts[i], kHeight - 1155, 1815, 495);
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[size_t(i)] = button;
    }
    buttons_[0]->Click.connect([this] { openEditor(); });
    buttons_[1]->Click.connect([this] { unload(forms::unloadmode::Code); });
    applyTabOrder();
}

frm自動仕訳登録::~frm自動仕訳登録() = default;

ravisco::ControlSPOption* frm自動仕訳登録::ControlSPOption1() const { return chooser_->order(); }
lumeno::SuperTB* frm自動仕訳登録::SuperTB1() const { return chooser_->numberBox(); }
forms::ListBox* frm自動仕訳登録::List1() const { return chooser_->list(); }

void frm自動仕訳登録::formLoad() {
    forms::setMousePointer(forms::pointer::Hourglass);
    setHeight(kHeight);
    setWidth(kWidth);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty()) forms::msgBox(placed, forms::mb::OKOnly | forms::mb::Exclamation);
    auto proxy = std::make_shared<CProxy>();
    proxy->setBrelmarPassword(gDBPassword);
    proxy_ = proxy;
    const QString r = proxy_->sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
    if (!r.isEmpty())
        forms::msgBox(r);
    else
        sfFocus(chooser_->numberBox());
    forms::setMousePointer(forms::pointer::Default);
}

void frm自動仕訳登録::formActivate() {
    // Coming back to the window must not refill the list, which would disturb the user's order and
    // selection.
    if (activated_) return;
    forms::setMousePointer(forms::pointer::Hourglass);
    sfGetListData(true);
    activated_ = true;
    sfFocus(chooser_->numberBox());
    forms::setMousePointer(forms::pointer::Default);
}

QString frm自動仕訳登録::sfGetListData(bool 番号順) {
    // Unlike the dialog that fills in a slip, this list applies no test of the slip type.
    return chooser_->fill(*proxy_, 番号順, [](int32_t) { return true; });
}

void frm自動仕訳登録::openEditor() {
    // Set before the editor opens, so the type is in place if the editor asks for it while
    // opening.
    起動伝票タイプ_ = 3;
    frm自動仕訳伝票* editor = open自動仕訳伝票(operator_);
    // Stays 0 if no entry supplies a value.
    int32_t chosen = 0;
    sfGetListItemData(chooser_->list(), chosen);
    if (editor) editor->検索実行(QString(), QString(), vb::Variant(chosen), QString());
    // Comes last because unloading also destroys this form; no member may be used after it.
    unload(forms::unloadmode::Code);
}

// The list keeps its width and a least height; the buttons stay at the bottom and the list fills the rest.
void frm自動仕訳登録::formResize() {
    if (heightTwips() < kHeight) setHeight(kHeight);
    if (widthTwips() != kWidth) setWidth(kWidth);
    // At the least height the buttons start at 5475 - 1155 = 4320 and the list ends at 1320 + 2760
    // = 4080, which leaves 240 twips between them. The buttons' left positions repeat those of the
    // constructor.
    for (int i = 0; i < 2; ++i)
        placeTwips(buttons_[size_t(i)], i == 0 ? 2640 : 4920, heightTwips() - 1155, 1815, 495);
    placeTwips(chooser_->list(), 480, 1320, 6375, std::max(heightTwips() - 1395 - 1320, 300));
}

void frm自動仕訳登録::formUnload(int16_t&) {
    proxy_.reset();
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + u" | Form_Unload sfSaveForm位置の呼び出しでエラー"_qs,
                      forms::mb::OKOnly | forms::mb::Exclamation);
}
