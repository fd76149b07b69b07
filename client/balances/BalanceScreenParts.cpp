/*
 * Builds and runs the widgets that balance screens have in common. Builder functions create named
 * controls under a parent and place them in twips; the helpers after them act on what was built,
 * turning a mask into enabled buttons or a function key into a button index. The row and list
 * functions work on the repeater and the account list, and the last part reads, formats and
 * compares amounts. Failures come in as text, with an empty string meaning success.
 */
#include "client/balances/BalanceScreenParts.h"

#include <cmath>

#include "client/context/M関数_書式.h"
#include "client/context/ui/M関数_Form.h"
#include "client/context/ui/TwipsLayout.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "controls/supertb/SuperTB.h"
#include "rows/EditableRow.h"
#include "runtime/ado/Recordset.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Form.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/MessageBox.h"
#include "runtime/forms/MousePointer.h"
#include "runtime/forms/TextBox.h"
#include "runtime/repeater/DataRepeater.h"
#include "runtime/vb/Format.h"

BalanceCommandBar buildBalanceCommandBar(QWidget* form, int left, int top,
                                         const std::array<const char16_t*, 7>& captions,
                                         const std::function<void(int)>& clicked) {
    auto* leftFrame = new forms::Frame(form);
    leftFrame->setName(QStringLiteral("Frame2"));
    placeTwips(leftFrame, left, top, 8415, 855);
    auto* rightFrame = new forms::Frame(form);
    rightFrame->setName(QStringLiteral("Frame4"));
    placeTwips(rightFrame, left + 8400, top, 855, 855);
    // Slot 11 stays null, so code that walks the bar has to test the pointer.
    BalanceCommandBar buttons{};
    const int lefts[13] = {240, 840, 1440, 2040, 2880, 3600, 4320, 5040, 6120, 6840, 7560, 0, 120};
    const char16_t* arrows[4] = {u"<<", u"<", u">", u">>"};
    for (int i = 0; i < 13; ++i) {
        if (i == 11) continue;
        auto* button = new garvent::ControlCmdButton(i == 12 ? rightFrame : leftFrame);
        button->setName(QStringLiteral("cmdButton"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(40 + i));
        // Indexes 4 to 10 take captions 0 to 6; a null caption gives a button without text.
        const char16_t* caption = i < 4 ? arrows[i] : i == 12 ? u"終了" : captions[size_t(i - 4)];
        button->Caption(caption ? QString::fromUtf16(caption) : QString());
        placeTwips(button, lefts[i], 240, i < 4 ? 495 : 615, 495);
        button->Click.connect([clicked, i] { clicked(i); });
        buttons[size_t(i)] = button;
    }
    return buttons;
}

forms::Label* buildStatusBar(forms::Form* form, int top, int width, int height) {
    auto* status = new forms::Label(form);
    status->setName(QStringLiteral("sbStatus"));
    status->setFrameShape(QFrame::Panel);
    status->setFrameShadow(QFrame::Sunken);
    placeTwips(status, 0, top, width, height);
    form->alignBottom(status);
    return status;
}

void applyButtonMask(const BalanceCommandBar& buttons, const QString& mask) {
    // Trimming moves position 1 to the first non-blank, while blanks inside the mask count as
    // disabled. With "1 1" buttons 0 and 2 are enabled, 1 is disabled and the rest keep their
    // state.
    const QString trimmed = mask.trimmed();
    for (int n = 0; n < trimmed.size() && n < 13; ++n)
        if (buttons[size_t(n)]) buttons[size_t(n)]->Enabled(trimmed[n] == u'1');
}

int buttonOfKey(int16_t keyCode) {
    if (keyCode < forms::keys::F1 || keyCode > forms::keys::F12) return -1;
    // F5 gives button 4. F12 would come out as 11, the slot without a button, so it is mapped to
    // 12 by hand.
    return keyCode == forms::keys::F12 ? 12 : keyCode - forms::keys::F1;
}

int pressedButton(const BalanceCommandBar& buttons, int16_t& keyCode, bool running) {
    const int index = buttonOfKey(keyCode);
    if (index < 0) return -1;
    keyCode = 0;
    garvent::ControlCmdButton* button = buttons[size_t(index)];
    // A key whose button cannot act does nothing, now or later.
    if (!button || !button->Enabled() || (index == 12 && running)) return -1;
    return index;
}

forms::Label* placedLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new forms::Label(parent);
    l->setText(text);
    placeTwips(l, left, top, width, height);
    return l;
}

forms::TextBox* totalBox(QWidget* parent, const QString& name, int left, int top) {
    auto* box = new forms::TextBox(parent);
    box->setName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFocusPolicy(Qt::NoFocus);
    placeTwips(box, left, top, 1455, 270);
    return box;
}

// The span needs at least four labels, since indexes 0 and 3 are addressed without a test. All
// labels are first made hidden and without size, then those two are given their place and shown.
void buildDataLabels(QWidget* parent, std::span<forms::Label*> labels, int nameLeft, int balanceLeft,
                     int top) {
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i] = placedLabel(parent, QString(), 0, 0, 0, 0);
        labels[i]->setName(QStringLiteral("LabelData"));
        labels[i]->setIndex(int16_t(i));
        labels[i]->hide();
    }
    for (size_t i : {size_t(0), size_t(3)}) {
        forms::Label* shown = labels[i];
        placeTwips(shown, i == 0 ? nameLeft : balanceLeft, top, i == 0 ? 3135 : 1815, 375);
        shown->setFrameShape(QFrame::Box);
        // A label does not paint its background by default; without this the grey palette colour
        // would not show.
        shown->setAutoFillBackground(true);
        QPalette palette = shown->palette();
        palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        shown->setPalette(palette);
        shown->show();
    }
    labels[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

lumeno::SuperTB* buildBalanceBox(QWidget* parent, int captionLeft, int left, int top) {
    placedLabel(parent, QStringLiteral("期首残高"), captionLeft, top, 1215, 375)
        ->setAlignment(Qt::AlignCenter);
    auto* box = lumeno::SuperTB::fromDesign(parent, {{QStringLiteral("Text"), QString()}});
    box->setName(QStringLiteral("SuperTB1"));
    box->setIndex(0);
    box->setTabIndex(11);
    box->Alignment(1);
    box->MainasuOK(true);
    box->setAmountDigits(lumeno::kAmountDigits);
    // The box's own caption takes no room, as the label placed before it carries the text.
    box->Caption(QString());
    box->CaptionWidth(0);
    box->CaptionHeight(0);
    box->ChangeColorOk(true);
    placeTwips(box, left, top, 1815, 375);
    return box;
}

forms::ComboBox* buildUseList(QWidget* parent, int left, int top) {
    auto* list = new forms::ComboBox(parent, 2);
    list->setName(QStringLiteral("Combo1"));
    list->setTabIndex(19);
    placeTwips(list, left, top, 1335, 345);
    return list;
}

forms::ComboBox* buildGridUseList(QWidget* parent, int left) {
    auto* list = new forms::ComboBox(parent, 2);
    list->setName(QStringLiteral("ComboGrid使用"));
    placeTwips(list, left, 0, 1215, 300);
    list->hide();
    return list;
}

int32_t selectedUse(const forms::ComboBox& list) {
    // 0 cannot be mistaken for an entry of fillUseList, whose data are 1 and 2.
    return list.listIndex() >= 0 ? list.itemData(list.listIndex()) : 0;
}

void bindBalanceRows(repeater::DataRepeater& rows) {
    const repeater::DataFormat number(df数値Format());
    rows.repeaterBindings().add(QStringLiteral("順番"), QStringLiteral("順番"), number);
    rows.repeaterBindings().add(QStringLiteral("コード"), QStringLiteral("コード"), number);
    rows.repeaterBindings().add(QStringLiteral("副科目名"), QStringLiteral("副科目名"));
    rows.repeaterBindings().add(QStringLiteral("期首残高"), QStringLiteral("期首残高"),
                                repeater::DataFormat(df金額Format()));
    rows.repeaterBindings().add(QStringLiteral("Enabled"), QStringLiteral("Enabled"), number);
}

void lockBalanceRow(repeater::DataRepeater& rows, bool lock, int32_t state) {
    // Nothing happens when the repeater has no current control or it is not an EditableRow.
    if (auto* row = dynamic_cast<EditableRow*>(rows.repeatedControl())) {
        row->sfLocked(lock);
        row->Form状態(vb::Variant(state));
    }
}

void showAccountInList(const std::shared_ptr<ado::Recordset>& list, int32_t 順番, bool& moving) {
    if (!list || list->recordCount() <= 0) return;
    // The search runs on a clone, so a number that is not found leaves the list's own position
    // alone. A clone's bookmark is valid in the recordset it came from, which lets the last step
    // jump there.
    const auto cursor = list->clone();
    cursor->moveFirst();
    cursor->find(QStringLiteral("[順番] = ") + QString::number(順番));
    if (cursor->eof()) return;
    // The flag covers just the jump, so code that reacts to the list's move can recognise it.
    moving = true;
    list->setBookmark(cursor->bookmark());
    moving = false;
}

bool warnOf(const QString& result, const QString& title) {
    if (result.isEmpty()) return false;
    forms::setMousePointer(forms::pointer::Default);
    forms::msgBox(result, forms::mb::OKOnly | forms::mb::Exclamation, title);
    return true;
}

bool refuseCloseWhileEditing(int32_t state) {
    if (state != 2) return false;
    forms::msgBox(QStringLiteral("カレントレコードの編集作業を終了してください。"),
                  forms::mb::OKOnly | forms::mb::Information, QStringLiteral("Dadozuvedu"));
    return true;
}

void saveScreenPlace(const forms::Form& form) {
    const QString saved =
        sfSaveForm位置(form.caption(), form.top(), form.left(), form.heightTwips(), form.widthTwips());
    if (!saved.isEmpty())
        forms::msgBox(saved + QStringLiteral(" | Form_Unload sfSaveForm位置の呼び出しでエラー"),
                      forms::mb::OKOnly | forms::mb::Exclamation);
}

void fillUseList(forms::ComboBox* list) {
    // Emptying the list first makes the positions 0 and 1 certain for setItemData, even on a
    // second call.
    list->clearItems();
    list->addListItem(QStringLiteral("使用"));
    list->setItemData(0, 1);
    list->addListItem(QStringLiteral("不使用"));
    list->setItemData(1, 2);
}

// Reads the list at each display, so the combo box must outlive this delegate. With the entries of
// fillUseList, 2 is shown as 不使用, while 3 or a text that is no number falls through to the plain
// display.
QString UseColumnFormat::displayText(const QVariant& value, const QLocale& locale) const {
    bool number = false;
    const int flag = value.toString().toInt(&number);
    if (number) {
        for (int i = 0; i < list_.listCount(); ++i)
            if (list_.itemData(i) == flag) return list_.itemText(i);
    }
    return QStyledItemDelegate::displayText(value, locale);
}

double amountOf(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0.0;
}

QString shownAmount(const QString& text) {
    // A blank box stays blank, whereas amountOf alone would turn it into a formatted zero.
    if (text.trimmed().isEmpty()) return {};
    return vb::Format(vb::Variant(amountOf(text)), df金額Format());
}

namespace {

// A total of currency amounts rounded to ten-thousandths, so that sums of decimals compare exactly. A
// total past what a double holds at that scale is whole already and stays as it is: rounding it
// through a 64-bit integer would wrap it round.
double inTenThousandths(double total) {
    constexpr double kExactInDouble = 9007199254740992.0;  // 2^53
    const double scaled = total * 10000;
    // 0.1 + 0.2 scales to just over 3000, rounds to 3000 and returns as 0.3. Scaling passes the
    // limit at totals of about 900 billion, which are returned unchanged.
    return std::abs(scaled) < kExactInDouble ? std::round(scaled) / 10000 : total;
}

// A total as the amount format shows it. The format keeps 15 significant digits, as a double's format
// does; a whole total longer than that is grouped from its exact digits instead, which a double holds
// up to 2^53.
QString totalText(double total, const QString& format) {
    constexpr double kFormatExact = 1e15;
    if (std::abs(total) < kFormatExact || total != std::trunc(total)) return vb::Format(total, format);
    // The sign is left out so that it does not count as a digit. Going from the right,
    // 1234567890123456 becomes 1,234,567,890,123,456, and each insertion leaves the positions
    // still to come unmoved.
    QString digits = QString::number(static_cast<qint64>(std::abs(total)));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return total < 0 ? u'-' + digits : digits;
}

}  // namespace

void TotalsView::show(double debitTotal, double creditTotal) const {
    debitTotal = inTenThousandths(debitTotal);
    creditTotal = inTenThousandths(creditTotal);
    const QString format = df金額Format();
    debit->setText(totalText(debitTotal, format));
    credit->setText(totalText(creditTotal, format));
    if (debitTotal > creditTotal) {
        sign->setText(QStringLiteral(">"));
        difference->setText(totalText(debitTotal - creditTotal, format));
    } else if (debitTotal < creditTotal) {
        sign->setText(QStringLiteral("<"));
        difference->setText(totalText(creditTotal - debitTotal, format));
    } else {
        sign->setText(QStringLiteral("="));
        difference->setText(QStringLiteral("0"));
    }
}
