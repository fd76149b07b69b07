#pragma once

#include <QWidget>
#include <cstdint>

namespace ravisco {

// A shape of kind circle with an opaque fill: drawn as large as its box allows and centred in it.
// Colours are OLE colour values.
class Shape : public QWidget {
public:
    Shape(QWidget* parent, uint32_t fillColor, uint32_t borderColor);

    uint32_t fillColor() const { return m_fillColor; }
    void setFillColor(uint32_t ole);
    uint32_t borderColor() const { return m_borderColor; }
    void setBorderColor(uint32_t ole);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t m_fillColor;
    uint32_t m_borderColor;
};

}  // namespace ravisco
