#include "client/balances/BalanceScreenParts.h"

#include <cmath>

#include "client/context/M関数_書式.h"
#include "client/context/ui/TwipsLayout.h"
#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/TextBox.h"
#include "runtime/vb/Format.h"

BalanceCommandBar buildBalanceCommandBar(QWidget* left, QWidget* right,
                                         const std::array<const char16_t*, 7>& captions) {
    BalanceCommandBar buttons{};
    const int lefts[13] = {240, 840, 1440, 2040, 2880, 3600, 4320, 5040, 6120, 6840, 7560, 0, 120};
    const char16_t* arrows[4] = {u"<<", u"<", u">", u">>"};
    for (int i = 0; i < 13; ++i) {
        if (i == 11) continue;
        auto* button = new garvent::ControlCmdButton(i == 12 ? right : left);
        button->setName(QStringLiteral("cmdButton"));
        button->setIndex(int16_t(i));
        button->setTabIndex(int16_t(40 + i));
        const char16_t* caption = i < 4 ? arrows[i] : i == 12 ? u"終了" : captions[size_t(i - 4)];
        button->Caption(caption ? QString::fromUtf16(caption) : QString());
        placeTwips(button, lefts[i], 240, i < 4 ? 495 : 615, 495);
        buttons[size_t(i)] = button;
    }
    return buttons;
}

void applyButtonMask(const BalanceCommandBar& buttons, const QString& mask) {
    const QString trimmed = mask.trimmed();
    for (int n = 0; n < trimmed.size() && n < 13; ++n)
        if (buttons[size_t(n)]) buttons[size_t(n)]->Enabled(trimmed[n] == u'1');
}

int buttonOfKey(int16_t keyCode) {
    if (keyCode < forms::keys::F1 || keyCode > forms::keys::F12) return -1;
    return keyCode == forms::keys::F12 ? 12 : keyCode - forms::keys::F1;
}

void fillUseList(forms::ComboBox* list) {
    list->clearItems();
    list->addListItem(QStringLiteral("使用"));
    list->setItemData(0, 1);
    list->addListItem(QStringLiteral("不使用"));
    list->setItemData(1, 2);
}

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

void TotalsView::show(double debitTotal, double creditTotal) const {
    // The totals are currency: compared in ten-thousandths, so that sums of decimals compare exactly.
    debitTotal = double(std::llround(debitTotal * 10000)) / 10000;
    creditTotal = double(std::llround(creditTotal * 10000)) / 10000;
    const QString format = df金額Format();
    debit->setText(vb::Format(debitTotal, format));
    credit->setText(vb::Format(creditTotal, format));
    if (debitTotal > creditTotal) {
        sign->setText(QStringLiteral(">"));
        difference->setText(vb::Format(debitTotal - creditTotal, format));
    } else if (debitTotal < creditTotal) {
        sign->setText(QStringLiteral("<"));
        difference->setText(vb::Format(creditTotal - debitTotal, format));
    } else {
        sign->setText(QStringLiteral("="));
        difference->setText(QStringLiteral("0"));
    }
}
