/*
 * Keeps a rectangle in unrounded twips and moves a widget to the matching pixels. Each setter
 * stores its value and then calls apply, which works from all four stored fields.
 */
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
    : widget_(widget), left_(left), top_(top), width_(width), height_(height) {
    apply();
}

void TwipsPlacement::setLeft(float left) {
    left_ = left;
    apply();
}

void TwipsPlacement::setTop(float top) {
    top_ = top;
    apply();
}

void TwipsPlacement::setWidth(float width) {
    width_ = checkedSize(width);
    apply();
}

void TwipsPlacement::setHeight(float height) {
    height_ = checkedSize(height);
    apply();
}

void TwipsPlacement::move(float left, float top, float width, float height) {
    // Both sizes are checked before a field is stored, so a refused move leaves the old placement
    // whole.
    checkedSize(width);
    checkedSize(height);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    apply();
}

void TwipsPlacement::apply() {
    // A default-constructed placement has no widget; its values are still kept and can be read
    // back.
    if (!widget_) return;
    widget_->setGeometry(twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_),
                         twipsToPixels(height_));
}

}  // namespace forms
