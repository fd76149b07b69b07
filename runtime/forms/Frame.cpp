/*
 * Adds a caption to the colour members of a group box and paints the box in two steps: the style
 * draws the frame, then the title is drawn over it by the form library's own text routine.
 */
#include "runtime/forms/Frame.h"

#include <QFontInfo>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include "runtime/forms/FittedText.h"
#include "runtime/forms/OleColor.h"
#include "runtime/vb/Convert.h"

namespace forms {

Frame::Frame(QWidget* parent) : QGroupBox(parent), Control(this) {
    initColors(syscolor::ButtonFace, syscolor::ButtonText, false);
}

const MemberTable& Frame::memberTable() const {
    using Self = Frame;
    using V = vb::Variant;
    // Built once and shared by all frames, so the accessors take the frame as an argument and
    // capture nothing.
    static const MemberTable table =
        MembersOf<Self>(colorMembers())
            .property(
                "Caption", [](Self& self, const Args&) { return V(self.title()); },
                [](Self& self, const V& v, const Args&) { self.setTitle(vb::CStr(v)); });
    return table;
}

void Frame::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    // Without this the style would draw the title too, and it would appear twice.
    option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    if (title().isEmpty()) return;
    const int mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)
                             ? Qt::TextShowMnemonic
                             : Qt::TextHideMnemonic;
    painter.setPen(palette().color(QPalette::WindowText));
    // QFontInfo gives the pixel size in use; QFont::pixelSize() is -1 for a font set in points.
    drawFittedText(painter, QRect(label.left(), 1, label.width(), QFontInfo(font()).pixelSize()),
                   Qt::AlignLeft | mnemonic, title());
}

}  // namespace forms
