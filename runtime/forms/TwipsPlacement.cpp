#include "runtime/forms/TwipsPlacement.h"

#include <QString>
#include <QWidget>

#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace forms {

namespace {

constexpr int32_t kInvalidPropertyValue = 380;

float checkedSize(float size) {
    if (size < 0) throw vb::Error(kInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"));
    return size;
}

}  // namespace

TwipsPlacement::TwipsPlacement(QWidget* widget, float left, float top, float width, float height)
    : m_widget(widget), m_left(left), m_top(top), m_width(width), m_height(height) {
    apply();
}

void TwipsPlacement::setLeft(float left) {
    m_left = left;
    apply();
}

void TwipsPlacement::setTop(float top) {
    m_top = top;
    apply();
}

void TwipsPlacement::setWidth(float width) {
    m_width = checkedSize(width);
    apply();
}

void TwipsPlacement::setHeight(float height) {
    m_height = checkedSize(height);
    apply();
}

void TwipsPlacement::move(float left, float top, float width, float height) {
    checkedSize(width);
    checkedSize(height);
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    apply();
}

void TwipsPlacement::apply() {
    if (!m_widget) return;
    m_widget->setGeometry(twipsToPixels(m_left), twipsToPixels(m_top), twipsToPixels(m_width),
                          twipsToPixels(m_height));
}

}  // namespace forms
