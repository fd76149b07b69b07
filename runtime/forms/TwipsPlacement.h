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

    QWidget* widget() const { return m_widget; }
    float left() const { return m_left; }
    float top() const { return m_top; }
    float width() const { return m_width; }
    float height() const { return m_height; }

    void setLeft(float left);
    void setTop(float top);
    void setWidth(float width);
    void setHeight(float height);
    void move(float left, float top, float width, float height);

private:
    void apply();

    QWidget* m_widget = nullptr;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
};

}  // namespace forms
