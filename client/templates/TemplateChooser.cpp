/*
 * Offers the entries of T_自動仕訳伝票 on a form, to be chosen by typing a number or picking a list row,
 * with an option for the sort order. The constructor builds the controls and connects their
 * events; the list stays empty until fill is called. fill loads the table through the proxy once
 * and after that only sorts and filters the loaded rows. The number field and the list follow each
 * other, and two flags stop a change from echoing back.
 */
#include "client/templates/TemplateChooser.h"

#include "Proxy/IProxy.h"
#include "client/context/ProgramGlobals.h"
#include "client/context/ui/TwipsLayout.h"
#include "common/M安全なプロシージャ_Convert.h"
#include "common/M安全なプロシージャ_Result.h"
#include "common/ui/M安全なプロシージャ_Forms.h"
#include "common/ui/M安全なプロシージャ_Navigation.h"
#include "controls/spoption/ControlSPOption.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBEnums.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/ListBox.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

// Compared with the text sfDataSetLoad returns, so spelling and case have to match it exactly.
const QString kEmpty = u"Recordset is Empty"_qs;

}  // namespace

TemplateChooser::TemplateChooser(forms::Form& form, int listLeft, int listTop, int listWidth, int listHeight)
    : form_(form) {
    label_ = new forms::Label(&form);
    label_->setName(u"Label1"_qs);
    label_->setText(u"自動仕訳"_qs);
    placeTwips(label_, 480, 240, 1815, 495);

    order_ = new ravisco::ControlSPOption(&form);
    order_->setName(u"ControlSPOption1"_qs);
    order_->setTag(u"11"_qs);
    order_->setTabIndex(0);
    forms::PropertyBag bag;
    bag.write(u"Caption"_qs, QString());
    const char16_t* options[2] = {u"番号順", u"コメント順"};
    for (int n = 1; n <= ravisco::ControlSPOption::kOptions; ++n) {
        // The control's other options are written too, as hidden; the texts are read for the first
        // two only, which keeps the index inside the array.
        const bool shown = n <= 2;
        bag.write(u"OP%1Caption"_qs.arg(n), shown ? QString::fromUtf16(options[n - 1]) : QString());
        bag.write(u"OP%1Visible"_qs.arg(n), shown);
        bag.write(u"OP%1Top"_qs.arg(n), int16_t(180));
        bag.write(u"OP%1Left"_qs.arg(n), int16_t(60 + 960 * (n - 1)));
        bag.write(u"OP%1LabelWidth"_qs.arg(n), int16_t(n == 1 ? 720 : 1100));
    }
    order_->ReadProperties(bag);
    // Starts on 番号順. Changing the option does not refill the list here; the order reaches fill as
    // an argument.
    order_->Value(1);
    placeTwips(order_, 2640, 0, 2415, 615);
    // The handlers capture this, so the chooser has to live, at the same address, as long as the
    // controls can raise events.
    order_->Out.connect([this](int16_t& key) { CursorIdou(form_, order_, key); });

    number_ = lumeno::SuperTB::fromDesign(&form, {{u"FieldType"_qs, int32_t(lumeno::数値)},
                                                  {u"Caption"_qs, u"番号"_qs},
                                                  {u"CaptionWidth"_qs, int16_t(400)},
                                                  {u"UpDownOrRightLeft"_qs, int16_t(1)},
                                                  {u"Alignment"_qs, int32_t(1)}});
    number_->setName(u"SuperTB1"_qs);
    number_->setTag(u"21"_qs);
    number_->setTabIndex(1);
    // Cleared before Change is connected, because numberChanged uses list_, which is created
    // further down.
    number_->Text(QString());
    placeTwips(number_, 480, 900, 1215, 315);
    number_->Out.connect([this](int16_t& key, int16_t&) { CursorIdou(form_, number_, key); });
    number_->Change.connect([this] { numberChanged(); });
    number_->GotFocus.connect([this] { number_->IMEMode(2); });

    list_ = new forms::ListBox(&form);
    list_->setName(u"List1"_qs);
    list_->setTag(u"31"_qs);
    list_->setTabIndex(4);
    placeTwips(list_, listLeft, listTop, listWidth, listHeight);
    list_->Click.connect([this] { listClicked(); });
    list_->KeyDown.connect([this](int16_t& key, int16_t&) { listKeyDown(key); });
}

// Val reads the leading number, so "12abc" gives 12 and text without one gives 0, which stands for
// no number. The range is checked before the cast, as converting a double that does not fit
// int32_t is undefined.
int32_t TemplateChooser::numberOf(const QString& text) {
    const double value = vb::Val(text);
    if (value < 1 || value > 2147483647.0) return 0;
    return int32_t(value);
}

int32_t TemplateChooser::number() const { return numberOf(number_->Text()); }

QString TemplateChooser::fill(IProxy& proxy, bool 番号順, const std::function<bool(int32_t)>& accept) {
    const QString name = u"sfGetListData "_qs;
    return vb::trap(name, [&]() -> QString {
        QString r = proxy.sfSetDBPath(gDataBase.M_MDBorSQL_Kaimo, gDataBase.M_MDB_Dir_Kaimo);
        if (!r.isEmpty()) {
            // A path error is shown here and not returned: the caller gets an empty text and the
            // list stays unchanged.
            forms::msgBox(r);
            return QString();
        }
        if (!loaded_) {
            const QString sql =
                u"SELECT T_自動仕訳伝票.順番, T_自動仕訳伝票.コメント FROM T_自動仕訳伝票 ORDER BY T_自動仕訳伝票.順番;"_qs;
            proxy.sfSetType(enumAll);
            int16_t no = 0;
            r = proxy.sfDataSetCriate(vb::Variant::null(), sql, no, vb::Array::of({}));
            if (!r.isEmpty()) return chainError(r, name, -1, u"Proxy.sfDataSetCriateの呼び出しでエラー"_qs);
            // Set before the load: a failed or empty load is not repeated while the screen is open.
            loaded_ = true;
            vb::Variant sub{sql};
            r = proxy.sfDataSetLoad(vb::Variant::null(), sub, int16_t(0), 0);
            if (r == kEmpty) return r;
            if (!r.isEmpty()) return chainError(r, name, -3, u"Proxy.sfDataSetLoadの呼び出しでエラー"_qs);
        }
        const auto rows = proxy.rstSub(0);
        // Later calls skip the load, so this check is what reports an empty table to them.
        if (rows->recordCount() == 0) return kEmpty;
        rows->setSort(番号順 ? u"順番"_qs : u"コメント"_qs);
        list_->clearItems();
        bool first = true;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            const int32_t number = dfNullToLong(rows->value(u"順番"_qs));
            // If accept refuses every row, the list ends up empty and the returned text is empty
            // as well.
            if (!accept(number)) continue;
            list_->addListItem(QString::number(number) + dfNullToStr(rows->value(u"コメント"_qs)));
            // The number is kept as item data because the shown text joins number and comment
            // without a separator.
            list_->setItemData(list_->newIndex(), number);
            // The first and last rows in the current order, not the lowest and highest numbers;
            // listKeyDown uses them as the list's edges.
            if (first) firstNumber_ = number;
            lastNumber_ = number;
            first = false;
        }
        return QString();
    });
}

// Looks at the rows fill put in, so a number that accept refused is not found.
bool TemplateChooser::listed(int32_t number) const {
    for (int i = 0; i < list_->listCount(); ++i)
        if (list_->itemData(i) == number) return true;
    return false;
}

void TemplateChooser::listClicked() {
    if (numberChanging_ || list_->listIndex() < 0) return;
    listClicking_ = true;
    // Setting the text can raise Change; the flag keeps numberChanged from selecting a row again
    // during the click.
    number_->Text(QString::number(list_->itemData(list_->listIndex())));
    listClicking_ = false;
}

void TemplateChooser::numberChanged() {
    if (listClicking_) return;
    numberChanging_ = true;
    // Selecting a row can raise Click, which would rewrite the field during typing: "012" selects
    // 12 and would turn into "12". numberChanging_ makes listClicked ignore it.
    sfSelectListFromData(list_, vb::Variant(numberOf(number_->Text())));
    numberChanging_ = false;
}

void TemplateChooser::listKeyDown(int16_t& keyCode) {
    const int row = list_->listIndex();
    if (row < 0) return;
    const int32_t number = list_->itemData(row);
    // Return leaves from any row, Up and Down only at the edges: with rows 3, 5 and 9, Down leaves
    // from 9, while on 5 the key stays with the list box.
    const bool leaves = keyCode == forms::keys::Return ||
                        (keyCode == forms::keys::Up && number == firstNumber_) ||
                        (keyCode == forms::keys::Down && number == lastNumber_);
    if (!leaves) return;
    CursorIdou(form_, list_, keyCode);
    // Cleared only after CursorIdou has received the key, so that the list box does not act on it
    // as well.
    keyCode = 0;
}
