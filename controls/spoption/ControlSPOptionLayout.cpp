#include <QResizeEvent>
#include <algorithm>

#include "controls/spoption/ControlSPOption.h"
#include "controls/spoption/ErrorBox.h"
#include "controls/spoption/Shape.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace ravisco {

namespace {

// Room kept between a caption and the next option of its row.
constexpr float kCaptionGap = 50;

void checkOption(int n) {
    if (n < 1 || n > ControlSPOption::kOptions) throw vb::Error(vb::err::kSubscript);
}

// The caption's left: computed in single precision, the precision of the widths it adds.
float captionLeft(int16_t left, float ringWidth, float gap) {
    return static_cast<float>(left) + ringWidth + gap;
}

}  // namespace

void ControlSPOption::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// The frame fills the control; each option stands where its own geometry says, whatever the size.
// A caption ends before the next option of its row, so that a long label never covers that option.
void ControlSPOption::layOut() {
    errorbox::guard([&] {
        framePlace_.move(0, 0, static_cast<float>(forms::pixelsToTwips(width())),
                         static_cast<float>(forms::pixelsToTwips(height())));
        const auto captionWidth = [&](int i, float captionLeft) {
            float room = labelWidth_[i];
            for (int j = 0; j < kOptions; ++j) {
                if (j == i || caption_[j]->text().isEmpty() || top_[j] != top_[i] || left_[j] <= left_[i])
                    continue;
                room = std::min(room, static_cast<float>(left_[j]) - captionLeft - kCaptionGap);
            }
            return std::max(room, 0.0f);
        };
        for (int i = 0; i < kOptions; ++i) {
            const int16_t top = top_[i];
            const int16_t left = left_[i];
            place(OptionPart::Ring, i).setTop(top);
            place(OptionPart::Ring, i).setLeft(left);
            place(OptionPart::Dot, i).setTop(top);
            place(OptionPart::Dot, i).setLeft(forms::addTwips16(left, 60));
            place(OptionPart::Caption, i).setTop(forms::addTwips16(top, 30));
            const float labelLeft = captionLeft(left, place(OptionPart::Ring, i).width(), 50);
            place(OptionPart::Caption, i).setLeft(labelLeft);
            place(OptionPart::Caption, i).setWidth(captionWidth(i, labelLeft));
            place(OptionPart::ClickArea, i).setTop(top);
            place(OptionPart::ClickArea, i).setLeft(left);
        }
        RefreshOptions();
    });
}

void ControlSPOption::setPartsVisible(int index, bool visible) {
    caption_[index]->setVisible(visible);
    clickArea_[index]->setVisible(visible);
    ring_[index]->setVisible(visible);
    dot_[index]->setVisible(visible);
}

// The options shown are the run of non-empty captions from the first; an empty first caption
// leaves the count as it was.
void ControlSPOption::RefreshOptions() {
    errorbox::guard([&] {
        for (int i = 0; i < kOptions; ++i) setPartsVisible(i, false);
        if (!caption_[0]->text().isEmpty()) {
            last_ = 0;
            for (int i = 1; i < kOptions && !caption_[i]->text().isEmpty(); ++i)
                last_ = static_cast<int16_t>(i);
        }
        for (int i = 0; i <= last_; ++i) setPartsVisible(i, true);
        Value(forms::addTwips16(chosen_, 1));
        // A choice beyond the options shown is refused above; then no option shows the dot rather
        // than all of them.
        for (int i = 0; i <= last_; ++i)
            if (i != chosen_) dot_[i]->setVisible(false);
    });
}

// ---- Geometry of the options ----

int16_t ControlSPOption::OPTop(int n) {
    return errorbox::guardValue<int16_t>(0, [&] {
        checkOption(n);
        return top_[n - 1];
    });
}

// Only the tops change: the caption stands level with the mark until the next layout.
void ControlSPOption::OPTop(int n, int16_t top) {
    errorbox::guard([&] {
        checkOption(n);
        const int i = n - 1;
        top_[i] = top;
        notify(QStringLiteral("OP%1Top").arg(n));
        place(OptionPart::Ring, i).setTop(top);
        place(OptionPart::Dot, i).setTop(top);
        place(OptionPart::Caption, i).setTop(top);
        place(OptionPart::ClickArea, i).setTop(top);
    });
}

int16_t ControlSPOption::OPLeft(int n) {
    return errorbox::guardValue<int16_t>(0, [&] {
        checkOption(n);
        return left_[n - 1];
    });
}

// The caption follows the ring without the layout's gap until the next layout.
void ControlSPOption::OPLeft(int n, int16_t left) {
    errorbox::guard([&] {
        checkOption(n);
        const int i = n - 1;
        left_[i] = left;
        notify(QStringLiteral("OP%1Left").arg(n));
        place(OptionPart::Ring, i).setLeft(left);
        place(OptionPart::Dot, i).setLeft(forms::addTwips16(left, 60));
        place(OptionPart::Caption, i).setLeft(captionLeft(left, place(OptionPart::Ring, i).width(), 0));
        place(OptionPart::ClickArea, i).setLeft(left);
    });
}

int16_t ControlSPOption::OPLabelWidth(int n) {
    return errorbox::guardValue<int16_t>(0, [&] {
        checkOption(n);
        return labelWidth_[n - 1];
    });
}

void ControlSPOption::OPLabelWidth(int n, int16_t width) {
    errorbox::guard([&] {
        checkOption(n);
        labelWidth_[n - 1] = width;
        notify(QStringLiteral("OP%1LabelWidth").arg(n));
        place(OptionPart::Caption, n - 1).setWidth(width);
    });
}

bool ControlSPOption::OPVisible(int n) {
    return errorbox::guardValue(false, [&] {
        checkOption(n);
        return visible_[n - 1];
    });
}

// Shows or hides the option until the next refresh. An option made visible shows its dot only
// when it is the chosen one, so that the dot always follows the choice.
void ControlSPOption::OPVisible(int n, bool visible) {
    errorbox::guard([&] {
        checkOption(n);
        const int i = n - 1;
        visible_[i] = visible;
        notify(QStringLiteral("OP%1Visible").arg(n));
        ring_[i]->setVisible(visible);
        dot_[i]->setVisible(visible && i == chosen_);
        caption_[i]->setVisible(visible);
        clickArea_[i]->setVisible(visible);
    });
}

}  // namespace ravisco
