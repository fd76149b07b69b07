#pragma once

class QWidget;

// The place of an inner part of a composite control, kept in twips exactly as the control set it
// (the layouts compute with the widths they read back); the widget stands at the nearest pixels.
// A negative width or height is refused with error 380 (invalid property value), as every control
// refuses it.
namespace forms {

class TwipsPlacement {
public:
    TwipsPlacement() = default;
    // Places the widget at the given twips, relative to its parent.
    TwipsPlacement(QWidget* widget, float left, float top, float width, float height);

    QWidget* widget() const { return widget_; }
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }

    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    void move(float left, float top, float width, float height);

private:
    void apply();

    QWidget* widget_ = nullptr;
    float left_ = 0;
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace forms
