// The value side of the input box: the handling of every change of the text, the live regrouping while
// typing, and the conversion and limits when the field is left.

#include "controls/supertb/ErrorBox.h"
#include "controls/supertb/InnerTextBox.h"
#include "controls/supertb/Regrouping.h"
#include "controls/supertb/SuperTB.h"
#include "controls/supertb/SuperTBFormat.h"
#include "controls/supertb/ValueRules.h"
#include "runtime/vb/Convert.h"

namespace lumeno {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr int kPostalLength = 8;
// A format mask that does not give back what it produced would rewrite the text for ever; past this
// depth of nested changes the text is left as it stands.
constexpr int kMaxChangeDepth = 16;

bool isNoLimit(const vb::Variant& limit) {
    return limit.isEmpty() || (limit.isString() && limit.asString().isEmpty());
}

// A zero value becomes the empty text with ZeroToNull, else "0"; other values stay.
QString zeroRule(const QString& text, bool zeroToNull) {
    if (text.isEmpty() || fullReading(text) != 0) return text;
    return zeroToNull ? QString() : QStringLiteral("0");
}

struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

}  // namespace

int SuperTB::decimals() const { return decimalsCount(m_AfterDecimal); }

// ---- The change handling ----

void SuperTB::text1Change() {
    if (m_FieldType == 通貨 && FocusBusy) return;
    const DepthGuard depth(m_changeDepth);
    errorbox::handler([&] {
        Change.raise();
        CheckSelChange();
        if (m_changeDepth > kMaxChangeDepth) return;
        if (m_DispOnly) {
            displayFormatting();
        } else {
            inputReformatting();
        }
        if (m_FieldType == 数値 && m_ZeroToNull && leadingReading(m_text1->text()) == 0)
            m_text1->writeText({});
    });
}

void SuperTB::displayFormatting() {
    const bool floatType = m_FieldType == 浮動小数点型 || m_FieldType == カンマ付浮動小数点型;
    m_text1->writeText(displayFormat(m_FieldType, m_text1->text(), floatType ? decimals() : 0, m_FormatMask));
}

void SuperTB::inputReformatting() {
    switch (m_FieldType) {
        case 通貨:
        case カンマ付数値:
            liveRegrouping(m_text1->text());
            break;
        case 浮動小数点型:
            writeBackCut();
            break;
        case カンマ付浮動小数点型:
            liveRegrouping(decimalCut(m_text1->text(), decimals()));
            break;
        default:
            break;
    }
}

void SuperTB::writeBackCut() {
    if (!InWriteBack) SavedSelStart = m_text1->selStart();
    const QString cut = decimalCut(m_text1->text(), decimals());
    InWriteBack = true;
    m_text1->writeText(cut);
    InWriteBack = false;
    m_text1->setSelStart(SavedSelStart);
}

void SuperTB::liveRegrouping(const QString& s) {
    if (CaretPending) {
        m_text1->setSelStart(caretFromMark(m_text1->text(), m_CaretMark));
        CaretPending = false;
        return;
    }
    m_CaretMark = GetCaretMark(m_text1->text(), m_text1->selStart());
    CaretPending = true;
    const RegroupPass pass = regroupFirstPass(m_FieldType, s, m_text1->text(), m_text1->selStart(),
                                              {DeleteNextToComma, BackspaceAfterComma, TextBeforeKey});
    m_CaretMark = pass.mark;
    if (DeleteNextToComma) {
        DeleteNextToComma = false;
    } else {
        BackspaceAfterComma = false;
    }
    m_text1->writeText(pass.written);
}

// ---- Leaving the field ----

void SuperTB::leaveField() {
    FocusBusy = true;
    setTextBackground(kWhite);
    bool refused = false;
    errorbox::handler([&] {
        if (isNumberType(m_FieldType)) {
            if (m_text1->text() == QLatin1String("-")) {
                m_text1->writeText({});
            } else if (m_text1->text() == QLatin1String(".")) {
                m_text1->writeText(QStringLiteral("0"));
            }
            const QString text = m_text1->text();
            if (!text.isEmpty()) {
                const bool belowMin = !isNoLimit(m_Min) && fullReading(m_Min) > fullReading(text);
                const bool aboveMax = !isNoLimit(m_Max) && fullReading(m_Max) < fullReading(text);
                if (belowMin || aboveMax) {
                    refused = true;
                    refocusLater();
                    return;
                }
            }
        }
        if (m_FieldType == 郵便番号 && m_text1->text().size() >= kPostalLength)
            m_text1->writeText(m_text1->text().left(kPostalLength));
        QString text = m_text1->text();
        switch (m_FieldType) {
            case 数値:
                m_text1->writeText(zeroRule(text, m_ZeroToNull));
                break;
            case 通貨:
                if (text.startsWith(u'-')) {
                    m_text1->writeText(u'-' + currencyText(text.mid(1)));
                } else {
                    m_text1->writeText(currencyText(text));
                }
                break;
            case 郵便番号:
                m_text1->writeText(text.remove(u'－'));
                break;
            case カンマ付数値:
                m_text1->writeText(formatText(zeroRule(text, m_ZeroToNull), pattern::kGrouped));
                break;
            case 浮動小数点型:
            case カンマ付浮動小数点型:
                if (text.endsWith(u'.')) text.chop(1);
                m_text1->writeText(zeroRule(text, m_ZeroToNull));
                break;
            default:
                if (!m_FormatMask.isEmpty()) m_text1->writeText(formatText(text, m_FormatMask));
                break;
        }
    });
    // A refused value keeps FocusBusy until the focus is back.
    if (!refused) FocusBusy = false;
}

// ---- Value members ----

QString SuperTB::Text() {
    return errorbox::propertyValue(QString(), [&] { return innerToValue(m_FieldType, m_text1->text()); });
}

void SuperTB::Text(const QString& value) {
    errorbox::property([&] {
        m_text1->writeText(valueToInner(m_FieldType, value, m_FormatMask));
        notify(QStringLiteral("Text"));
    });
}

QString SuperTB::Text_() { return Text(); }

void SuperTB::Text_(const QString& value) { Text(value); }

int32_t SuperTB::FieldType() { return m_FieldType; }

void SuperTB::FieldType(int32_t type) {
    errorbox::property([&] {
        m_FieldType = type;
        notify(QStringLiteral("FieldType"));
    });
}

QString SuperTB::FormatMask() { return m_FormatMask; }

void SuperTB::FormatMask(const QString& mask) {
    errorbox::property([&] {
        m_FormatMask = mask;
        notify(QStringLiteral("FormatMask"));
    });
}

QString SuperTB::FormattedText() { return m_FormattedText; }

void SuperTB::FormattedText(const QString&) {
    errorbox::property(
        [&] { throw isUserMode() ? errorbox::writeNotAtRunTime() : errorbox::writeNotPermitted(); });
}

vb::Variant SuperTB::Min() { return m_Min; }

void SuperTB::Min(const vb::Variant& limit) {
    errorbox::property([&] {
        m_Min = limit;
        notify(QStringLiteral("Min"));
    });
}

vb::Variant SuperTB::Max() { return m_Max; }

void SuperTB::Max(const vb::Variant& limit) {
    errorbox::property([&] {
        m_Max = limit;
        notify(QStringLiteral("Max"));
    });
}

vb::Variant SuperTB::AfterDecimal() { return m_AfterDecimal; }

void SuperTB::AfterDecimal(const vb::Variant& decimals) {
    m_AfterDecimal = decimals;
    notify(QStringLiteral("AfterDecimal"));
}

bool SuperTB::ZeroToNull() {
    return errorbox::propertyValue(false, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return m_ZeroToNull;
    });
}

void SuperTB::ZeroToNull(bool on) {
    errorbox::property([&] {
        if (isUserMode()) throw errorbox::writeNotAtRunTime();
        m_ZeroToNull = on;
        notify(QStringLiteral("ZeroToNull"));
    });
}

bool SuperTB::MainasuOK() { return m_MainasuOK; }

void SuperTB::MainasuOK(bool on) {
    errorbox::property([&] {
        m_MainasuOK = on;
        notify(QStringLiteral("MainasuOK"));
    });
}

bool SuperTB::TrimZeroes() { return m_TrimZeroes; }

void SuperTB::TrimZeroes(bool on) {
    errorbox::property([&] {
        m_TrimZeroes = on;
        notify(QStringLiteral("TrimZeroes"));
    });
}

bool SuperTB::IsDecimal() { return m_IsDecimal; }

void SuperTB::IsDecimal(bool on) {
    errorbox::property([&] {
        m_IsDecimal = on;
        notify(QStringLiteral("IsDecimal"));
    });
}

}  // namespace lumeno
