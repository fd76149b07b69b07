#include "runtime/forms/OleColor.h"

#include <array>

namespace forms {

namespace {

// The standard desktop scheme, by system colour index 0x00 to 0x18.
constexpr std::array<uint32_t, 25> kSchemeRgb = {
    0xC8C8C8,  // scroll bar
    0x000000,  // desktop
    0x99B4D1,  // active caption
    0xBFCDDB,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window background
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xF4F7FC,  // inactive border
    0xABABAB,  // application workspace
    0x0078D7,  // highlight
    0xFFFFFF,  // highlight text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // tooltip text
    0xFFFFE1,  // tooltip background
};

}  // namespace

bool isSystemColor(uint32_t ole) { return (ole & kSystemColorFlag) != 0; }

QColor oleToQColor(uint32_t ole) {
    if (isSystemColor(ole)) {
        const uint32_t index = ole & 0xFFFFu;
        if ((ole & 0x7FFF0000u) != 0 || index >= kSchemeRgb.size()) return QColor(Qt::black);
        return QColor(static_cast<QRgb>(kSchemeRgb[index]));
    }
    return QColor(static_cast<int>(ole & 0xFF), static_cast<int>((ole >> 8) & 0xFF),
                  static_cast<int>((ole >> 16) & 0xFF));
}

uint32_t qColorToOle(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

}  // namespace forms
