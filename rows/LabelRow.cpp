/*
 * Builds a row of bordered labels and turns clicks on them into slip requests. The captions are
 * the row's only store of values: a bound property reads its label's text and writes it through
 * setLabel, and slipId and slipType parse the captions again at each request. Labels 0 and 21 must
 * therefore have been added before a request is made, since labels_.at throws for a missing index.
 */
#include "rows/LabelRow.h"

#include "rows/RowParts.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"
#include "runtime/vb/Error.h"

LabelRow::LabelRow(int widthTwips, int heightTwips, int fontPixels, QWidget* parent) : RowControl(parent) {
    rowparts::setRowFont(this, fontPixels);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFixedSize(forms::twipsToPixels(widthTwips), forms::twipsToPixels(heightTwips));
    addProperty(QStringLiteral("Event処理クラス実体"), [this](const Args&) { return vb::Variant(relay_); });
}

forms::Label* LabelRow::addLabel(const LabelPlace& place, bool bind) {
    forms::Label* label = rowparts::borderedLabel(this, place.alignment, place.foreColor);
    label->setName(QStringLiteral("Label1"));
    label->setIndex(int16_t(place.index));
    rowparts::place(label, place.left, place.top, place.width, place.height);
    labels_[place.index] = label;
    if (place.index == kIdLabel) {
        // Takes a click, so that the repeater hands it a click on the ID of a drawn record too.
        label->setFocusPolicy(Qt::ClickFocus);
        label->Click.connect([this] { requestSlip(); });
    }
    label->DblClick.connect([this] { requestSlip(); });
    if (bind) {
        const QString property = QString::fromUtf16(place.property);
        // Copied because the setter outlives the place it was called with.
        const int index = place.index;
        addProperty(
            property, [label](const Args&) { return vb::Variant(label->text()); },
            [this, index, property](const vb::Variant& value, const Args&) {
                // Null is written as an empty caption.
                setLabel(index, property, vb::trimBlanks(value.isNull() ? QString() : vb::CStr(value)));
            });
    }
    return label;
}

void LabelRow::setLabel(int index, const QString& property, const QString& caption) {
    forms::Label* label = labels_.at(index);
    // Writing the caption already shown announces nothing, so an unchanged value causes no write
    // back.
    if (label->text() == caption) return;
    label->setText(caption);
    propertyChanged(property);
}

std::optional<int32_t> LabelRow::slipId() const {
    const QString caption = labels_.at(kIdLabel)->text();
    if (caption.isEmpty()) return std::nullopt;
    return vb::trapValue(std::optional<int32_t>(), [&] { return std::optional<int32_t>(vb::CLng(caption)); });
}

int16_t LabelRow::slipType() const {
    // Val takes the leading number, so "12abc" gives 12; a figure that CInt refuses ends as 0
    // through the trap.
    return vb::trapValue(int16_t(0), [this] { return vb::CInt(vb::Val(labels_.at(kTypeLabel)->text())); });
}

// A row whose ID caption is empty or no whole number asks for nothing.
void LabelRow::requestSlip() {
    if (const std::optional<int32_t> id = slipId()) relay_->明細クリック(*id, slipType());
}
