/*
 * Builds one ledger row from a table of label positions, then adds the two columns that need rules
 * of their own. The host writes the balance and the tick as properties: the balance setter looks
 * at the ID label before it shows anything, and the tick setter turns text into a number for the
 * check box. A toggle travels the other way, first as a property change and then, with both
 * amounts, to the relay.
 */
#include "rows/DR帳面明細.h"

#include "controls/small/fennick/ControlSPCheck.h"
#include "rows/RowParts.h"
#include "rows/settings/MDRCTKaimo定数.h"
#include "runtime/forms/Label.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

namespace {

constexpr int kBalanceLabel = 7;
constexpr int kDebitLabel = 6;
constexpr int kCreditLabel = 14;

}  // namespace

// 11 pixels: a full date fits the narrower date column.
DR帳面明細::DR帳面明細(QWidget* parent) : LabelRow(14730, 555, 11, parent) {
    constexpr uint32_t T = rowparts::kWindowText;
    // Wide amounts: each amount 500 twips wider, what lies to their right moved along.
    const int wide = gDR多桁モード ? 500 : 0;
    // Each column starts 15 twips before its left neighbour ends: 日付 ends at 975, the tags start
    // at 960. A changed width therefore moves everything to its right. With wide amounts the
    // credit starts at 6140, the balance at 7840 and the description at 9540.
    const LabelPlace places[] = {
        {u"ID", 0, 0, kLower, 975, kLine, 2, T},
        {u"日付", 18, 0, kUpper, 975, kLine, 2, T},
        {u"付箋赤", 25, 960, kUpper, 255, kLine, 2, kRed},
        {u"付箋青", 26, 960, kLower, 255, kLine, 2, kBlue},
        {u"相手部門の順番", 1, 1200, kUpper, 615, kLine, 2, T},
        {u"相手部門", 23, 1200, kLower, 615, kLine, 0, T},
        {u"相手主科目の順番", 2, 1800, kUpper, 495, kLine, 2, T},
        {u"相手主科目", 3, 2280, kUpper, 1935, kLine, 0, T},
        {u"相手副科目のコード", 4, 1800, kLower, 495, kLine, 2, T},
        {u"相手副科目", 5, 2280, kLower, 1935, kLine, 0, T},
        {u"税区分コード", 19, 4200, kUpper, 255, kLine, 2, T},
        {u"事業区分", 20, 4200, kLower, 255, kLine, 2, T},
        {u"借方金額", kDebitLabel, 4440, kUpper, 1215 + wide, kBoth, 1, T},
        {u"貸方金額", kCreditLabel, 5640 + wide, kUpper, 1215 + wide, kBoth, 1, T},
    };
    for (const LabelPlace& place : places) addLabel(place);
    addLabel({u"残高", kBalanceLabel, 6840 + 2 * wide, kUpper, 1215 + wide, kBoth, 1, T}, false);
    addBalance();
    addLabel({u"摘要", 17, 8040 + 3 * wide, kUpper, 2415, kBoth, 0, T});
    addLabel({u"伝票タイプ", kTypeLabel, 11880, 120, 135, kLine, 1, T})->hide();
    addTick();
    rowparts::place(check_, 10560 + 3 * wide, 120, 375, 255);
}

// The balance shows only on a row with a slip ID.
void DR帳面明細::addBalance() {
    addProperty(
        QStringLiteral("残高"), [this](const Args&) { return vb::Variant(Label1(kBalanceLabel)->text()); },
        [this](const vb::Variant& value, const Args&) {
            const QString caption = value.isNull() ? QString() : vb::trimBlanks(vb::CStr(value));
            // The ID is tested at the moment of writing and a dropped caption is not kept, so the
            // ID has to be written before the balance.
            setLabel(kBalanceLabel, QStringLiteral("残高"),
                     Label1(kIdLabel)->text().isEmpty() ? QString() : caption);
        });
}

// The tick: "1" ticked, "2" not; writing it raises no tick event.
void DR帳面明細::addTick() {
    check_ = new fennick::ControlSPCheck(this);
    check_->InitProperties();
    check_->Caption(QString());
    check_->setName(QStringLiteral("ControlSPCheck1"));
    addProperty(
        QStringLiteral("レ"), [this](const Args&) { return vb::Variant(QString::number(check_->Value())); },
        [this](const vb::Variant& value, const Args&) {
            const QString text = value.isNull() ? QString() : vb::trimBlanks(vb::CStr(value));
            // Null or empty text reads as 0 and is written as 0. The fallback 2 applies only when
            // the conversion fails, as for "99999", which exceeds a 16-bit integer.
            check_->Value(vb::trapValue(int16_t(2), [&] { return vb::CInt(vb::Val(text)); }));
        });
    check_->Change.connect([this] { ticked(); });
}

void DR帳面明細::ticked() {
    propertyChanged(QStringLiteral("レ"));
    // Slip type 0 still reports its property change above, but the relay hears nothing of it.
    if (slipType() == 0) return;
    relay().CSPC_Change(check_->Value(), vb::Variant(Label1(kDebitLabel)->text()),
                        vb::Variant(Label1(kCreditLabel)->text()));
}
