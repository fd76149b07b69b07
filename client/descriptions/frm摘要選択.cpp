/*
 * Shows description candidates in three lists and sends the operator's choice back as one text.
 * The caller hands over ready collections and account IDs through show(); the registration button
 * opens a second screen, whose Out event makes sf摘要選択Col rebuild the collections from gCol摘要選択
 * with the stored IDs. Both routes end in fillLists, so both kinds of collection need the same
 * item shape: number first, display text second. OK cuts a prefix of six characters from each
 * chosen row, so the display texts must carry one.
 */
#include "client/descriptions/frm摘要選択.h"

#include <QApplication>

#include "client/context/M経理定数_Collections.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Arrays.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"
#include "runtime/vb/Format.h"

namespace {

// Text without a leading number gives 0, which side() below takes as no account chosen.
double numberOf(const QString& text) { return vb::Val(text); }

}  // namespace

frm摘要選択::frm摘要選択(RegistrationFactory registration, QWidget* parent)
    : forms::Form(parent), registration_(std::move(registration)) {
    setName(QStringLiteral("frm摘要選択"));
    setCaption(QStringLiteral("摘要選択"));
    const char16_t* captions[3] = {u"借方候補", u"貸方候補", u"全候補リスト"};
    const int lefts[3] = {120, 2880, 5640};
    for (int i = 0; i < 3; ++i) {
        auto* label = new forms::Label(this);
        label->setText(QString::fromUtf16(captions[i]));
        placeTwips(label, lefts[i], 120, 2415, 255);
        auto* list = new forms::ListBox(this);
        list->setName(QStringLiteral("List1"));
        list->setIndex(int16_t(i));
        list->setTabIndex(int16_t(3 + i));
        list->setTag(QString::number(11 + i));
        placeTwips(list, lefts[i], 480, 2415, 4200);
        // The handler keeps its own copy of i, so one listKey serves the three lists.
        list->KeyDown.connect([this, i](int16_t& key, int16_t&) { listKey(i, key); });
        lists_[i] = list;
    }
    const char16_t* buttons[3] = {u"OK", u"キャンセル", u"登録・削除"};
    const int tops[3] = {600, 1320, 4080};
    for (int i = 0; i < 3; ++i) {
        auto* button = new garvent::ControlCmdButton(this);
        button->setName(QStringLiteral("ControlCmdButton1"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(6 + i));
        button->setTag(QString::number(19 + 10 * i));
        button->Caption(QString::fromUtf16(buttons[i]));
        placeTwips(button, 8280, tops[i], 1335, 495);
        button->Click.connect([this, i] { clicked(i); });
        button->KeyDown.connect([this, button](int16_t& key, int16_t&) { CursorIdou(*this, button, key); });
        buttons_[i] = button;
    }
    // Comes last, once the lists have tab indexes 3 to 5 and the buttons 6 to 8.
    applyTabOrder();
}

frm摘要選択::~frm摘要選択() = default;

void frm摘要選択::show(const vb::CollectionPtr& 借方, const vb::CollectionPtr& 貸方,
                       const vb::CollectionPtr& 全摘要, const QString& 借方主科目ID,
                       const QString& 借方副科目ID, const QString& 貸方主科目ID,
                       const QString& 貸方副科目ID) {
    cols_[0] = 借方;
    cols_[1] = 貸方;
    cols_[2] = 全摘要;
    ids_[0] = 借方主科目ID;
    ids_[1] = 借方副科目ID;
    ids_[2] = 貸方主科目ID;
    ids_[3] = 貸方副科目ID;
    // Read before showForm, which can change the answer. The filling follows it because formLoad
    // empties the lists.
    const bool loading = !isLoaded();
    showForm();
    if (loading) fillLists();
}

void frm摘要選択::formLoad() {
    setHeight(5325);
    setWidth(9720);
    const QString placed = sfSetForm位置(this);
    if (!placed.isEmpty())
        forms::msgBox(placed + QStringLiteral(" | Form_Load Business.sfSetDBPathの呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
    for (auto* list : lists_) list->clearItems();
}

// Every list shows its collection, an empty one included: a list never keeps items its
// collection no longer has.
void frm摘要選択::fillLists() {
    for (int i = 0; i < 3; ++i) {
        lists_[i]->clearItems();
        // A collection that was never set leaves its list empty.
        if (!cols_[i]) continue;
        for (const vb::Variant& item : *cols_[i]) {
            lists_[i]->addListItem(vb::CStr(item(1)));
            // newIndex is the row just added, so each description number stays with its text.
            lists_[i]->setItemData(lists_[i]->newIndex(), vb::CLng(item(0)));
        }
    }
}

// Entries of gCol摘要選択 are read as main account ID (0), sub-account ID (1), description number (2)
// and text (4). New collections replace the old ones instead of emptying them, so those the caller
// passed to show() stay as they were.
QString frm摘要選択::sf摘要選択Col() {
    return vb::trap(QStringLiteral("sf摘要選択Col "), [&]() -> QString {
        for (auto& col : cols_) col = std::make_shared<vb::Collection>();
        if (gCol摘要選択 && gCol摘要選択->count() > 0) {
            const auto add = [](const vb::CollectionPtr& col, const vb::Variant& entry) {
                const QString key = vb::CStr(entry(2));
                // The number is the key: a description assigned to several accounts appears once
                // per list, at the place of its first match.
                if (dfIsCollectionKey(col, key)) return;
                // The number is padded on the left to five characters and followed by a space: 12
                // becomes three spaces, 12 and a space, so the text starts at position 6.
                const QString text = vb::Format(entry(2), u"@@@@@"_qs) + u' ' + vb::CStr(entry(4));
                col->add(vb::Variant(vb::Array::of({entry(2), vb::Variant(text)})), key);
            };
            const auto side = [&](const vb::CollectionPtr& col, const QString& main, const QString& sub) {
                const double mainId = numberOf(main);
                if (mainId == 0) return;
                // Two passes set the order: entries of exactly this sub-account first, then the
                // rest of the main account, with add dropping repeats. For main 5 and sub 2, an
                // entry of 5/2 comes before one of 5/1 even when it stands later in the source.
                for (const vb::Variant& e : *gCol摘要選択)
                    if (vb::CDbl(e(0)) == mainId && vb::Val(vb::CStr(e(1))) == numberOf(sub)) add(col, e);
                for (const vb::Variant& e : *gCol摘要選択)
                    if (vb::CDbl(e(0)) == mainId) add(col, e);
            };
            side(cols_[0], ids_[0], ids_[1]);
            side(cols_[1], ids_[2], ids_[3]);
            for (const vb::Variant& e : *gCol摘要選択) add(cols_[2], e);
        }
        fillLists();
        QApplication::processEvents();
        return QString();
    });
}

void frm摘要選択::clicked(int index) {
    QString text;
    switch (index) {
        case 0:
            for (int i = 0; i < 3; ++i) {
                const int row = lists_[i]->listIndex();
                if (row < 0) continue;
                // Removes the padded number and its space; A chosen in the first list and B in the
                // second give "A B".
                const QString part = lists_[i]->itemText(row).mid(6);
                text += i == 0 ? part : u' ' + part;
            }
            // Cancel shares this ending and raises the result with an empty text.
            [[fallthrough]];
        case 1:
            get摘要結果.raise(text);
            unload(forms::unloadmode::Code);
            break;
        case 2:
            // A registration screen that is still open is shown again. A new one is made only
            // after the last has closed, and the assignment then destroys the old object.
            if (!摘要登録表示中_) {
                if (!registration_) return;
                touroku_ = registration_();
                touroku_->setMyCaption(QStringLiteral("摘要登録(伝票より)"));
                touroku_->Out.connect([this] { registrationClosed(); });
                摘要登録表示中_ = true;
            }
            touroku_->showForm();
            break;
        default:
            break;
    }
}

// Runs inside the Out event of touroku_, so the object is only marked as closed, not destroyed.
// The flag is cleared first because sf摘要選択Col processes events, and an activation among them would
// otherwise show the closed screen again.
void frm摘要選択::registrationClosed() {
    摘要登録表示中_ = false;
    sf摘要選択Col();
}

void frm摘要選択::listKey(int index, int16_t& key) {
    if (key == forms::keys::Right || key == forms::keys::Left || key == forms::keys::Return) {
        CursorIdou(*this, lists_[index], key);
        key = 0;
    } else if (key == forms::keys::Up && lists_[index]->listIndex() == 0) {
        // Up on the first row removes the selection, which leaves this list out of the OK text.
        lists_[index]->setListIndex(-1);
        key = 0;
    }
}

void frm摘要選択::formActivate() {
    // While the registration screen is open, activating the picker brings that screen forward
    // again.
    if (摘要登録表示中_ && touroku_) touroku_->showForm();
}

// A position that could not be saved is reported, but the cancel argument is left alone, so the
// form still closes.
void frm摘要選択::formUnload(int16_t&) {
    const QString saved = sfSaveForm位置(caption(), top(), left(), heightTwips(), widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
}
