/*
 * Builds the widgets of the option group and answers changes of the container's background colour.
 * Six options are created at once, each from a ring, a dot, a caption and a click area inside one
 * frame, and each widget is paired with a placement in twips held in places_. Both labels of an
 * option report their clicks to optionClicked with the same index, while the parts themselves take
 * no focus, so the keyboard stays with the control.
 */
#include "controls/spoption/ControlSPOption.h"

#include "controls/spoption/ErrorBox.h"
#include "controls/spoption/Shape.h"
#include "runtime/forms/Ambient.h"
#include "runtime/forms/Frame.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"

namespace ravisco {

namespace {

constexpr uint32_t kDarkGrey = 0x00404040u;
// In twips; at 15 twips to the pixel this is 320 by 115 pixels.
constexpr float kDesignWidth = 4800;
constexpr float kDesignHeight = 1725;

}  // namespace

ControlSPOption::ControlSPOption(QWidget* parent) : QWidget(parent), forms::Control(this) {
    setFocusPolicy(Qt::StrongFocus);
    initColors(forms::syscolor::ButtonFace, forms::syscolor::WindowText, false);
    resize(forms::twipsToPixels(kDesignWidth), forms::twipsToPixels(kDesignHeight));
    createParts();
}

ControlSPOption::~ControlSPOption() = default;

// The design of the parts: the layout places them at the first resize.
void ControlSPOption::createParts() {
    frame_ = new forms::Frame(this);
    frame_->setFocusPolicy(Qt::NoFocus);
    frame_->setTitle(QStringLiteral("Frame1"));
    frame_->setMember(QStringLiteral("ForeColor"), vb::Variant(static_cast<int32_t>(kDarkGrey)));
    framePlace_ = forms::TwipsPlacement(frame_, 0, 0, kDesignWidth, kDesignHeight);
    // Qt stacks later siblings above earlier ones, so the order of creation matters: the dot lies
    // over the ring, and the click area over both, where it receives the mouse.
    for (int i = 0; i < kOptions; ++i) {
        ring_[i] = new Shape(frame_, forms::syscolor::WindowBackground, forms::syscolor::WindowText);
        dot_[i] = new Shape(frame_, kDarkGrey, forms::syscolor::WindowText);
        caption_[i] = new forms::Label(frame_);
        caption_[i]->setFocusPolicy(Qt::NoFocus);
        // Captions count from 1 while the arrays count from 0: index 0 gets "OP1".
        caption_[i]->setText(QStringLiteral("OP%1").arg(i + 1));
        caption_[i]->setMember(QStringLiteral("ForeColor"),
                               vb::Variant(static_cast<int32_t>(forms::syscolor::WindowText)));
        clickArea_[i] = new forms::Label(frame_);
        clickArea_[i]->setFocusPolicy(Qt::NoFocus);
        // Left unfilled so that the ring and dot beneath it remain visible.
        clickArea_[i]->setAutoFillBackground(false);
        // At 15 twips to the pixel the ring is 13 pixels wide, the dot 5 and the click area 17,
        // all 17 high.
        place(OptionPart::Ring, i) = forms::TwipsPlacement(ring_[i], 0, 0, 195, 255);
        place(OptionPart::Dot, i) = forms::TwipsPlacement(dot_[i], 0, 0, 75, 255);
        place(OptionPart::Caption, i) = forms::TwipsPlacement(caption_[i], 0, 0, 700, 255);
        place(OptionPart::ClickArea, i) = forms::TwipsPlacement(clickArea_[i], 0, 0, 255, 255);
        // The index is captured by value; a reference to the loop variable would be dead by the
        // time of a click.
        caption_[i]->Click.connect([this, i] { optionClicked(i); });
        clickArea_[i]->Click.connect([this, i] { optionClicked(i); });
    }
}

void ControlSPOption::notify(const QString& property) { PropertyChanged.raise(property); }

// The enumerator is the row in places_, which has four rows, so a further OptionPart needs a
// larger array. The index runs from 0 to 5.
forms::TwipsPlacement& ControlSPOption::place(OptionPart part, int index) {
    return places_[static_cast<size_t>(part)][index];
}

const forms::TwipsPlacement& ControlSPOption::placement(OptionPart part, int index) const {
    return places_[static_cast<size_t>(part)][index];
}

QFont ControlSPOption::ambientFont() const { return forms::ambientOf(*this).font; }

void ControlSPOption::ambientChanged(const QString& property) {
    errorbox::guard([&] {
        // Other ambient properties are ignored. The notification carries only a name, so the
        // colour is fetched from the container.
        if (property != QStringLiteral("BackColor")) return;
        const uint32_t color = forms::ambientOf(*this).backColor;
        setBackColor(color);
        BackColor(color);
    });
}

}  // namespace ravisco
