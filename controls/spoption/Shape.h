#pragma once

#include <QWidget>
#include <cstdint>

namespace ravisco {

// A shape of kind circle with an opaque fill: drawn as large as its box allows and centred in it.
// Colours are OLE colour values.
class Shape : public QWidget {
public:
    Shape(QWidget* parent, uint32_t fillColor, uint32_t borderColor);

    uint32_t fillColor() const { return fillColor_; }
    void setFillColor(uint32_t ole);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t ole);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t fillColor_;
    uint32_t borderColor_;
};

}  // namespace ravisco
