#include <QResizeEvent>

#include "controls/hizuke/ControlHizuke.h"
#include "controls/hizuke/ErrorBox.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/CommandButton.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"

namespace sorvik {

namespace {

constexpr int16_t kLabelDrop = 50;
constexpr float kWesternYearWidth = 500;
constexpr float kBoxWidth = 300;

struct RowElement {
    HizukePart part;
    bool isLabel;  // unit and weekday labels stand at the label top, the rest at the row top
};

constexpr RowElement kRow[] = {
    {HizukePart::年, false},       {HizukePart::Label年, true},      {HizukePart::月, false},
    {HizukePart::Label月, true},   {HizukePart::日, false},          {HizukePart::Label日, true},
    {HizukePart::Label曜日, true}, {HizukePart::Command今日, false},
};

}  // namespace

void ControlHizuke::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// Packs the row edge to edge from the left under the caption band; only the caption's width and the
// today button's height follow the control's size. Each step runs on its own: one that fails is
// skipped without a word and the next runs.
void ControlHizuke::layOut() {
    using errorbox::quietly;
    const float innerWidth = static_cast<float>(forms::pixelsToTwips(width()));
    const float innerHeight = static_cast<float>(forms::pixelsToTwips(height()));
    const bool era = reki_ != 西暦;
    quietly([&] { command今日_->setVisible(kyou_); });
    const bool hasCaption = !label1_->text().isEmpty();
    const int16_t bandHeight = hasCaption ? captionHeight_ : int16_t{0};
    quietly([&] { cmb元号_->setVisible(era); });
    if (hasCaption) quietly([&] { place(HizukePart::Label1).move(0, 0, innerWidth, captionHeight_); });

    std::optional<float> left0;
    std::optional<float> labelTop;
    if (era) {
        quietly([&] {
            place(HizukePart::cmb元号).setLeft(0);
            place(HizukePart::cmb元号).setTop(bandHeight);
        });
        quietly([&] { left0 = place(HizukePart::cmb元号).width(); });
        quietly([&] { labelTop = forms::addTwips16(bandHeight, kLabelDrop); });
        quietly([&] { place(HizukePart::年).setWidth(kBoxWidth); });
        quietly([&] { place(HizukePart::月).setWidth(place(HizukePart::年).width()); });
        quietly([&] { place(HizukePart::日).setWidth(place(HizukePart::年).width()); });
    } else {
        left0 = 0;
        labelTop = bandHeight;
        quietly([&] { place(HizukePart::年).setWidth(kWesternYearWidth); });
        quietly([&] { place(HizukePart::月).setWidth(kBoxWidth); });
        quietly([&] { place(HizukePart::日).setWidth(place(HizukePart::月).width()); });
    }
    placeRow(left0, bandHeight, labelTop);
    quietly([&] {
        forms::TwipsPlacement& button = place(HizukePart::Command今日);
        button.move(button.left(), button.top(), button.width(),
                    innerHeight - (hasCaption ? captionHeight_ : 0));
    });
}

// Each element's left is the row's left plus the widths of the elements before it, read as each is
// placed; an element whose place cannot be computed stays where it was.
void ControlHizuke::placeRow(std::optional<float> left0, int16_t boxTop, std::optional<float> labelTop) {
    for (size_t i = 0; i < std::size(kRow); ++i) {
        errorbox::quietly([&] {
            const std::optional<float> top = kRow[i].isLabel ? labelTop : std::optional<float>(boxTop);
            if (!left0 || !top) return;
            float left = *left0;
            for (size_t j = 0; j < i; ++j) left += place(kRow[j].part).width();
            place(kRow[i].part).setLeft(left);
            place(kRow[i].part).setTop(*top);
        });
    }
}

}  // namespace sorvik
