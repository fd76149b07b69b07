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

// Keeps the box's text in the form its field type asks for: on each change, on leaving the field
// and when Text is set. A write to text1_ can raise text1Change again, so the handlers are
// re-entered; changeDepth_, InWriteBack and CaretPending tell a nested pass from the user's own
// change. FocusBusy spans leaveField and outlives it after a refused value. FieldType, FormatMask
// and the limits are just stored and notified, so they first act on the next change or exit.
constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr int kPostalLength = 8;
// A format mask that does not give back what it produced would rewrite the text for ever; past this
// depth of nested changes the text is left as it stands.
constexpr int kMaxChangeDepth = 16;

// Empty and the empty text both mean that no limit was set. A numeric 0 is a real limit: with Min
// 0 the text "-1" is refused.
bool isNoLimit(const vb::Variant& limit) {
    return limit.isEmpty() || (limit.isString() && limit.asString().isEmpty());
}

// A zero value becomes the empty text with ZeroToNull, else "0"; other values stay.
QString zeroRule(const QString& text, bool zeroToNull) {
    // The empty text is returned before any reading, so that a blank field does not turn into "0".
    if (text.isEmpty() || fullReading(text) != 0) return text;
    return zeroToNull ? QString() : QStringLiteral("0");
}

// Counts the nested runs of text1Change. The destructor takes the count back on an exception too,
// so a failure cannot use up the depth for later changes.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

}  // namespace

// Converted at each call, since the setter stores AfterDecimal as given; a new setting therefore
// holds from the next change on.
int SuperTB::decimals() const { return decimalsCount(afterDecimal_); }

// ---- The change handling ----

void SuperTB::text1Change() {
    // The currency text that leaveField writes would otherwise come back here and be regrouped.
    // Change is not raised for those writes either.
    if (fieldType_ == 通貨 && FocusBusy) return;
    const DepthGuard depth(changeDepth_);
    errorbox::handler([&] {
        Change.raise();
        CheckSelChange();
        // Tested after Change has been raised, so a subscriber still hears of deeper changes; just
        // the rewriting stops, from the 17th level on.
        if (changeDepth_ > kMaxChangeDepth) return;
        if (dispOnly_) {
            displayFormatting();
        } else {
            inputReformatting();
        }
        // Comes after the formatting and applies in both modes: a typed "0" is emptied at once and
        // does not wait for leaveField.
        if (fieldType_ == 数値 && zeroToNull_ && leadingReading(text1_->text()) == 0) text1_->writeText({});
    });
}

void SuperTB::displayFormatting() {
    // The decimals are read for the float types alone; the others pass 0 and do not depend on
    // AfterDecimal.
    const bool floatType = fieldType_ == 浮動小数点型 || fieldType_ == カンマ付浮動小数点型;
    text1_->writeText(displayFormat(fieldType_, text1_->text(), floatType ? decimals() : 0, formatMask_));
}

// Types without a case here, 数値 among them, keep the text as typed until leaveField converts it.
void SuperTB::inputReformatting() {
    switch (fieldType_) {
        case 通貨:
        case カンマ付数値:
            liveRegrouping(text1_->text());
            break;
        case 浮動小数点型:
            writeBackCut();
            break;
        case カンマ付浮動小数点型:
            // Surplus decimals are cut before the grouping, while liveRegrouping still measures
            // the caret against the box's own text.
            liveRegrouping(decimalCut(text1_->text(), decimals()));
            break;
        default:
            break;
    }
}

void SuperTB::writeBackCut() {
    // The write below can run this method again. Only the outer run still sees the user's caret,
    // so the nested one must not overwrite the saved position with the one the write left behind.
    if (!InWriteBack) SavedSelStart = text1_->selStart();
    const QString cut = decimalCut(text1_->text(), decimals());
    InWriteBack = true;
    text1_->writeText(cut);
    InWriteBack = false;
    text1_->setSelStart(SavedSelStart);
}

void SuperTB::liveRegrouping(const QString& s) {
    // Second half of a regrouping, reached through the change that the first half's write raises.
    // The text is already grouped, so only the caret is placed, and returning without a write ends
    // the recursion.
    if (CaretPending) {
        text1_->setSelStart(caretFromMark(text1_->text(), caretMark_));
        CaretPending = false;
        return;
    }
    caretMark_ = GetCaretMark(text1_->text(), text1_->selStart());
    // Must be set before the write below, because the nested change uses the flag and the mark
    // before writeText returns.
    CaretPending = true;
    const RegroupPass pass = regroupFirstPass(fieldType_, s, text1_->text(), text1_->selStart(),
                                              {DeleteNextToComma, BackspaceAfterComma, TextBeforeKey});
    caretMark_ = pass.mark;
    // The pass has used the key flags by now; they are cleared before the write so that a handled
    // key does not colour a later change.
    if (DeleteNextToComma) {
        DeleteNextToComma = false;
    } else {
        BackspaceAfterComma = false;
    }
    text1_->writeText(pass.written);
}

// ---- Leaving the field ----

void SuperTB::leaveField() {
    FocusBusy = true;
    setTextBackground(kWhite);
    bool refused = false;
    errorbox::handler([&] {
        if (isNumberType(fieldType_)) {
            // A lone "-" becomes empty and so skips the limits, whereas a lone "." becomes "0" and
            // is checked against them.
            if (text1_->text() == QLatin1String("-")) {
                text1_->writeText({});
            } else if (text1_->text() == QLatin1String(".")) {
                text1_->writeText(QStringLiteral("0"));
            }
            const QString text = text1_->text();
            if (!text.isEmpty()) {
                // The limits themselves are allowed: with Max 100 the text "100" passes and "101"
                // is refused.
                const bool belowMin = !isNoLimit(min_) && fullReading(min_) > fullReading(text);
                const bool aboveMax = !isNoLimit(max_) && fullReading(max_) < fullReading(text);
                if (belowMin || aboveMax) {
                    // The return leaves the lambda only. The text stays as typed, without the
                    // conversions below, so the user can correct it.
                    refused = true;
                    refocusLater();
                    return;
                }
            }
        }
        // Eight characters hold seven digits and the "－": "123－4567" passes whole, and the switch
        // below then makes it "1234567".
        if (fieldType_ == 郵便番号 && text1_->text().size() >= kPostalLength)
            text1_->writeText(text1_->text().left(kPostalLength));
        // Read afresh, because the writes above may have changed the text.
        QString text = text1_->text();
        switch (fieldType_) {
            case 数値:
                text1_->writeText(zeroRule(text, zeroToNull_));
                break;
            case 通貨:
                // The minus is taken off and put back in front of the finished amount, so that
                // currencyText formats the bare number.
                if (text.startsWith(u'-')) {
                    text1_->writeText(u'-' + currencyText(text.mid(1)));
                } else {
                    text1_->writeText(currencyText(text));
                }
                break;
            case 郵便番号:
                text1_->writeText(text.remove(u'－'));
                break;
            case カンマ付数値:
                text1_->writeText(formatText(zeroRule(text, zeroToNull_), pattern::kGrouped));
                break;
            case 浮動小数点型:
            case カンマ付浮動小数点型:
                // "12." becomes "12" before the zero rule looks at it; decimals are neither added
                // nor rounded here.
                if (text.endsWith(u'.')) text.chop(1);
                text1_->writeText(zeroRule(text, zeroToNull_));
                break;
            default:
                if (!formatMask_.isEmpty()) text1_->writeText(formatText(text, formatMask_));
                break;
        }
    });
    // A refused value keeps FocusBusy until the focus is back.
    if (!refused) FocusBusy = false;
}

// ---- Value members ----

QString SuperTB::Text() {
    return errorbox::propertyValue(QString(), [&] { return innerToValue(fieldType_, text1_->text()); });
}

// The converted text passes through text1Change like typed text, so the live formatting of the
// type applies to it as well.
void SuperTB::Text(const QString& value) {
    errorbox::property([&] {
        text1_->writeText(valueToInner(fieldType_, value, formatMask_));
        notify(QStringLiteral("Text"));
    });
}

QString SuperTB::Text_() { return Text(); }

void SuperTB::Text_(const QString& value) { Text(value); }

int32_t SuperTB::FieldType() { return fieldType_; }

void SuperTB::FieldType(int32_t type) {
    errorbox::property([&] {
        fieldType_ = type;
        notify(QStringLiteral("FieldType"));
    });
}

QString SuperTB::FormatMask() { return formatMask_; }

void SuperTB::FormatMask(const QString& mask) {
    errorbox::property([&] {
        formatMask_ = mask;
        notify(QStringLiteral("FormatMask"));
    });
}

QString SuperTB::FormattedText() { return formattedText_; }

// Each write throws, and the mode decides only which error; formattedText_ is not touched.
void SuperTB::FormattedText(const QString&) {
    errorbox::property(
        [&] { throw isUserMode() ? errorbox::writeNotAtRunTime() : errorbox::writeNotPermitted(); });
}

vb::Variant SuperTB::Min() { return min_; }

void SuperTB::Min(const vb::Variant& limit) {
    errorbox::property([&] {
        min_ = limit;
        notify(QStringLiteral("Min"));
    });
}

vb::Variant SuperTB::Max() { return max_; }

void SuperTB::Max(const vb::Variant& limit) {
    errorbox::property([&] {
        max_ = limit;
        notify(QStringLiteral("Max"));
    });
}

vb::Variant SuperTB::AfterDecimal() { return afterDecimal_; }

void SuperTB::AfterDecimal(const vb::Variant& decimals) {
    afterDecimal_ = decimals;
    notify(QStringLiteral("AfterDecimal"));
}

bool SuperTB::ZeroToNull() {
    return errorbox::propertyValue(false, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return zeroToNull_;
    });
}

void SuperTB::ZeroToNull(bool on) {
    errorbox::property([&] {
        // Thrown before the assignment, so a write at run time leaves the flag as it was.
        if (isUserMode()) throw errorbox::writeNotAtRunTime();
        zeroToNull_ = on;
        notify(QStringLiteral("ZeroToNull"));
    });
}

bool SuperTB::MainasuOK() { return mainasuOK_; }

// calculatorfield::answerFor reads this flag to turn down a negative result.
void SuperTB::MainasuOK(bool on) {
    errorbox::property([&] {
        mainasuOK_ = on;
        notify(QStringLiteral("MainasuOK"));
    });
}

bool SuperTB::TrimZeroes() { return trimZeroes_; }

void SuperTB::TrimZeroes(bool on) {
    errorbox::property([&] {
        trimZeroes_ = on;
        notify(QStringLiteral("TrimZeroes"));
    });
}

bool SuperTB::IsDecimal() { return isDecimal_; }

void SuperTB::IsDecimal(bool on) {
    errorbox::property([&] {
        isDecimal_ = on;
        notify(QStringLiteral("IsDecimal"));
    });
}

}  // namespace lumeno
