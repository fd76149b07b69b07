// Placing the caption and the text box, and the colours, fonts and frame of the parts.
#include <QPalette>

#include "controls/supertb/ErrorBox.h"
#include "controls/supertb/InnerTextBox.h"
#include "controls/supertb/SuperTB.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/OleColor.h"
#include "runtime/forms/Twips.h"

namespace lumeno {

namespace {

constexpr uint32_t kGrayText = 0x80000011u;

QRect toPixels(const TwipsRect& r) {
    return {forms::twipsToPixels(r.left), forms::twipsToPixels(r.top), forms::twipsToPixels(r.width),
            forms::twipsToPixels(r.height)};
}

// The colour goes into every colour group of the role, so the widget looks the same enabled,
// disabled or in an inactive window. A part that needs a different disabled colour has to set it
// separately.
void paint(QWidget* widget, QPalette::ColorRole role, uint32_t ole) {
    QPalette palette = widget->palette();
    palette.setColor(role, forms::oleToQColor(ole));
    forms::setPalette(*widget, palette);
}

}  // namespace

// Every size change runs the full layout, so the inner parts follow the box without the host
// placing them.
void SuperTB::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

// Gathers the sizes and settings in twips, lets layOutSuperTB compute both rectangles and then
// moves the widgets. The rectangles of the preceding layout are handed in as well, so captionRect_
// and textRect_ must be current before a call.
void SuperTB::layOut() {
    SuperTBLayoutInput in;
    in.innerWidth = forms::pixelsToTwips(width());
    in.innerHeight = forms::pixelsToTwips(height());
    in.captionEmpty = label1_->text().isEmpty();
    in.upDownOrRightLeft = upDownOrRightLeft_;
    in.captionHeight = captionHeight_;
    in.captionWidth = captionWidth_;
    in.captionTop = captionTop_;
    in.caption = captionRect_;
    in.text = textRect_;
    // The measured caption size is passed on only after Caption has been written. Until then
    // captionFit keeps its default and the stored width and height settings stand alone.
    if (captionFits_) {
        const QSize size = label1_->sizeHint();
        in.captionFit = TwipsSize{forms::pixelsToTwips(size.width()), forms::pixelsToTwips(size.height())};
    }
    const SuperTBLayoutResult out = layOutSuperTB(in);
    captionRect_ = out.caption;
    textRect_ = out.text;
    placeInnerParts();
}

// The twips rectangles are the kept state and the pixel geometry is derived from them. It is not
// read back here, so rounding of the parts does not build up from one layout to the next.
void SuperTB::placeInnerParts() {
    label1_->setGeometry(toPixels(captionRect_));
    text1_->setGeometry(toPixels(textRect_));
}

// Takes the label's preferred size for its current text and font, so both must be set before the
// call. Only width and height change: the caption keeps its corner and the text box stays where it
// is until layOut runs.
void SuperTB::fitCaptionToText() {
    const QSize size = label1_->sizeHint();
    captionRect_.width = forms::pixelsToTwips(size.width());
    captionRect_.height = forms::pixelsToTwips(size.height());
    placeInnerParts();
}

void SuperTB::setTextBackground(uint32_t color) {
    textBack_ = color;
    paint(text1_, QPalette::Base, color);
}

// A disabled box keeps its background and shows its text in the grey of disabled text.
void SuperTB::setTextForeground(uint32_t color) {
    textFore_ = color;
    QPalette palette = text1_->palette();
    palette.setColor(QPalette::Text, forms::oleToQColor(color));
    // Must follow the call above, which writes the colour to all groups and would otherwise
    // overwrite the disabled one.
    palette.setColor(QPalette::Disabled, QPalette::Text, forms::oleToQColor(kGrayText));
    forms::setPalette(*text1_, palette);
}

void SuperTB::setCaptionBackground(uint32_t color) {
    captionBack_ = color;
    paint(label1_, QPalette::Window, color);
}

// The OLE number is kept beside the palette because a system colour such as 0x80000012 turns into
// a plain QColor there, while CaptionForeColor has to return the number that was set.
void SuperTB::setCaptionForeground(uint32_t color) {
    captionFore_ = color;
    paint(label1_, QPalette::WindowText, color);
}

void SuperTB::setSurfaceBackground(uint32_t color) {
    surfaceBack_ = color;
    paint(this, QPalette::Window, color);
}

// The frame depends on both values together, so the setters of either one store their value and
// come through here.
void SuperTB::applyBorder() { text1_->setBorder(borderStyle_, appearance_); }

// ---- Caption and layout members ----

QString SuperTB::Caption() {
    return errorbox::propertyValue(QString(), [&] { return label1_->text(); });
}

void SuperTB::Caption(const QString& caption) {
    errorbox::property([&] {
        label1_->setText(caption);
        notify(QStringLiteral("Caption"));
        // Has to be set before layOut, which measures the caption only when this flag is on.
        // Nothing here turns it off again, so later font changes refit the caption too.
        captionFits_ = true;
        fitCaptionToText();
        layOut();
    });
}

int16_t SuperTB::CaptionHeight() { return captionHeight_; }

// Only stores the height; the next layOut, from a resize or a caption write for example, takes it
// into account.
void SuperTB::CaptionHeight(int16_t height) {
    errorbox::property([&] {
        captionHeight_ = height;
        notify(QStringLiteral("CaptionHeight"));
    });
}

int16_t SuperTB::CaptionWidth() { return captionWidth_; }

void SuperTB::CaptionWidth(int16_t width) {
    errorbox::property([&] {
        captionWidth_ = width;
        notify(QStringLiteral("CaptionWidth"));
        layOut();
    });
}

int16_t SuperTB::CaptionTop() {
    return errorbox::propertyValue(int16_t{0}, [&] {
        // This value can be read at design time only; in user mode the read raises an error that
        // is trapped inside the property wrapper.
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return captionTop_;
    });
}

void SuperTB::CaptionTop(int16_t top) {
    errorbox::property([&] {
        captionTop_ = top;
        notify(QStringLiteral("CaptionTop"));
        // Moves the caption alone, without a new layout, so the text box does not shift. The
        // stored captionTop_ is what the next layOut receives.
        captionRect_.top = top;
        placeInnerParts();
    });
}

int16_t SuperTB::UpDownOrRightLeft() {
    return errorbox::propertyValue(int16_t{0}, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return upDownOrRightLeft_;
    });
}

void SuperTB::UpDownOrRightLeft(int32_t mode) {
    errorbox::property([&] {
        // The parameter has 32 bits and the field 16, so the value is narrowed first, inside the
        // error trap and ahead of the notification and the layout.
        upDownOrRightLeft_ = errorbox::narrow(mode);
        notify(QStringLiteral("UpDownOrRightLeft"));
        layOut();
    });
}

int16_t SuperTB::CaptionAlignment() {
    return errorbox::propertyValue(int16_t{0}, [&] {
        // Read back from the label, with no copy kept: right gives 1, centre 2, anything else 0.
        const auto a = label1_->alignment();
        return static_cast<int16_t>(a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0);
    });
}

void SuperTB::CaptionAlignment(int32_t alignment) {
    errorbox::property([&] {
        setCaptionAlignment(errorbox::narrow(alignment));
        notify(QStringLiteral("CaptionAlignment"));
    });
}

// Values other than 1 and 2 mean left, so writing 5 reads back as 0. The top flag is repeated each
// time because setAlignment replaces the vertical flag as well.
void SuperTB::setCaptionAlignment(int16_t alignment) {
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                     : alignment == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    label1_->setAlignment(horizontal | Qt::AlignTop);
}

QFont SuperTB::CaptionFont() { return label1_->font(); }

void SuperTB::CaptionFont(const QFont& font) {
    errorbox::property([&] {
        label1_->setFont(font);
        notify(QStringLiteral("CaptionFont"));
        // A new font changes the preferred size, so a caption that was fitted to its text is
        // measured again.
        if (captionFits_) fitCaptionToText();
    });
}

uint32_t SuperTB::CaptionForeColor() { return captionFore_; }

void SuperTB::CaptionForeColor(uint32_t color) {
    errorbox::property([&] {
        setCaptionForeground(color);
        notify(QStringLiteral("CaptionForeColor"));
    });
}

uint32_t SuperTB::CaptionBackColor() { return captionBack_; }

void SuperTB::CaptionBackColor(uint32_t color) {
    errorbox::property([&] {
        setCaptionBackground(color);
        notify(QStringLiteral("CaptionBackColor"));
    });
}

int16_t SuperTB::Appearance() { return appearance_; }

void SuperTB::Appearance(int16_t appearance) {
    errorbox::property([&] {
        appearance_ = appearance;
        applyBorder();
        notify(QStringLiteral("Appearance"));
    });
}

int16_t SuperTB::BorderStyle() { return borderStyle_; }

void SuperTB::BorderStyle(int16_t style) {
    errorbox::property([&] {
        borderStyle_ = style;
        applyBorder();
        notify(QStringLiteral("BorderStyle"));
    });
}

void SuperTB::Refresh() {
    // Schedules a repaint through the event loop instead of painting at once; several calls in a
    // row can merge into one.
    errorbox::handler([&] { update(); });
}

bool SuperTB::AboutBox() { return false; }

}  // namespace lumeno
