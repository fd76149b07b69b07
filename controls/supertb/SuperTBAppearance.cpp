// Placing the caption and the text box, and the colours, fonts and frame of the parts.
#include <QPalette>

#include "controls/supertb/ErrorBox.h"
#include "controls/supertb/InnerTextBox.h"
#include "controls/supertb/SuperTB.h"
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

void paint(QWidget* widget, QPalette::ColorRole role, uint32_t ole) {
    QPalette palette = widget->palette();
    palette.setColor(role, forms::oleToQColor(ole));
    widget->setPalette(palette);
}

}  // namespace

void SuperTB::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void SuperTB::layOut() {
    SuperTBLayoutInput in;
    in.innerWidth = forms::pixelsToTwips(width());
    in.innerHeight = forms::pixelsToTwips(height());
    in.captionEmpty = m_label1->text().isEmpty();
    in.upDownOrRightLeft = m_UpDownOrRightLeft;
    in.captionHeight = m_CaptionHeight;
    in.captionWidth = m_CaptionWidth;
    in.captionTop = m_CaptionTop;
    in.caption = m_captionRect;
    in.text = m_textRect;
    if (m_captionFits) {
        const QSize size = m_label1->sizeHint();
        in.captionFit = TwipsSize{forms::pixelsToTwips(size.width()), forms::pixelsToTwips(size.height())};
    }
    const SuperTBLayoutResult out = layOutSuperTB(in);
    m_captionRect = out.caption;
    m_textRect = out.text;
    placeInnerParts();
}

void SuperTB::placeInnerParts() {
    m_label1->setGeometry(toPixels(m_captionRect));
    m_text1->setGeometry(toPixels(m_textRect));
}

void SuperTB::fitCaptionToText() {
    const QSize size = m_label1->sizeHint();
    m_captionRect.width = forms::pixelsToTwips(size.width());
    m_captionRect.height = forms::pixelsToTwips(size.height());
    placeInnerParts();
}

void SuperTB::setTextBackground(uint32_t color) {
    m_textBack = color;
    paint(m_text1, QPalette::Base, color);
}

// A disabled box keeps its background and shows its text in the grey of disabled text.
void SuperTB::setTextForeground(uint32_t color) {
    m_textFore = color;
    paint(m_text1, QPalette::Text, color);
    QPalette palette = m_text1->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, forms::oleToQColor(kGrayText));
    m_text1->setPalette(palette);
}

void SuperTB::setCaptionBackground(uint32_t color) {
    m_captionBack = color;
    paint(m_label1, QPalette::Window, color);
}

void SuperTB::setCaptionForeground(uint32_t color) {
    m_captionFore = color;
    paint(m_label1, QPalette::WindowText, color);
}

void SuperTB::setSurfaceBackground(uint32_t color) {
    m_surfaceBack = color;
    paint(this, QPalette::Window, color);
}

void SuperTB::applyBorder() { m_text1->setBorder(m_borderStyle, m_appearance); }

// ---- Caption and layout members ----

QString SuperTB::Caption() {
    return errorbox::propertyValue(QString(), [&] { return m_label1->text(); });
}

void SuperTB::Caption(const QString& caption) {
    errorbox::property([&] {
        m_label1->setText(caption);
        notify(QStringLiteral("Caption"));
        m_captionFits = true;
        fitCaptionToText();
        layOut();
    });
}

int16_t SuperTB::CaptionHeight() { return m_CaptionHeight; }

void SuperTB::CaptionHeight(int16_t height) {
    errorbox::property([&] {
        m_CaptionHeight = height;
        notify(QStringLiteral("CaptionHeight"));
    });
}

int16_t SuperTB::CaptionWidth() { return m_CaptionWidth; }

void SuperTB::CaptionWidth(int16_t width) {
    errorbox::property([&] {
        m_CaptionWidth = width;
        notify(QStringLiteral("CaptionWidth"));
        layOut();
    });
}

int16_t SuperTB::CaptionTop() {
    return errorbox::propertyValue(int16_t{0}, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return m_CaptionTop;
    });
}

void SuperTB::CaptionTop(int16_t top) {
    errorbox::property([&] {
        m_CaptionTop = top;
        notify(QStringLiteral("CaptionTop"));
        m_captionRect.top = top;
        placeInnerParts();
    });
}

int16_t SuperTB::UpDownOrRightLeft() {
    return errorbox::propertyValue(int16_t{0}, [&] {
        if (isUserMode()) throw errorbox::readNotAtRunTime();
        return m_UpDownOrRightLeft;
    });
}

void SuperTB::UpDownOrRightLeft(int32_t mode) {
    errorbox::property([&] {
        m_UpDownOrRightLeft = errorbox::narrow(mode);
        notify(QStringLiteral("UpDownOrRightLeft"));
        layOut();
    });
}

int16_t SuperTB::CaptionAlignment() {
    return errorbox::propertyValue(int16_t{0}, [&] {
        const auto a = m_label1->alignment();
        return static_cast<int16_t>(a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0);
    });
}

void SuperTB::CaptionAlignment(int32_t alignment) {
    errorbox::property([&] {
        setCaptionAlignment(errorbox::narrow(alignment));
        notify(QStringLiteral("CaptionAlignment"));
    });
}

void SuperTB::setCaptionAlignment(int16_t alignment) {
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                     : alignment == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    m_label1->setAlignment(horizontal | Qt::AlignTop);
}

QFont SuperTB::CaptionFont() { return m_label1->font(); }

void SuperTB::CaptionFont(const QFont& font) {
    errorbox::property([&] {
        m_label1->setFont(font);
        notify(QStringLiteral("CaptionFont"));
        if (m_captionFits) fitCaptionToText();
    });
}

uint32_t SuperTB::CaptionForeColor() { return m_captionFore; }

void SuperTB::CaptionForeColor(uint32_t color) {
    errorbox::property([&] {
        setCaptionForeground(color);
        notify(QStringLiteral("CaptionForeColor"));
    });
}

uint32_t SuperTB::CaptionBackColor() { return m_captionBack; }

void SuperTB::CaptionBackColor(uint32_t color) {
    errorbox::property([&] {
        setCaptionBackground(color);
        notify(QStringLiteral("CaptionBackColor"));
    });
}

int16_t SuperTB::Appearance() { return m_appearance; }

void SuperTB::Appearance(int16_t appearance) {
    errorbox::property([&] {
        m_appearance = appearance;
        applyBorder();
        notify(QStringLiteral("Appearance"));
    });
}

int16_t SuperTB::BorderStyle() { return m_borderStyle; }

void SuperTB::BorderStyle(int16_t style) {
    errorbox::property([&] {
        m_borderStyle = style;
        applyBorder();
        notify(QStringLiteral("BorderStyle"));
    });
}

void SuperTB::Refresh() {
    errorbox::handler([&] { update(); });
}

bool SuperTB::AboutBox() { return false; }

}  // namespace lumeno
