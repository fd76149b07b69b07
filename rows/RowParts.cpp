#include "rows/RowParts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "controls/supertb/SuperTB.h"
#include "runtime/forms/ComboBox.h"
#include "runtime/forms/Control.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/PropertyBag.h"
#include "runtime/forms/TextBox.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Convert.h"

namespace rowparts {

void place(QWidget* widget, double left, double top, double width, double height) {
    widget->setGeometry(forms::twipsToPixels(QRectF(left, top, width, height)));
}

void setRowFont(QWidget* row, int pixels) {
    QFont font = row->font();
    font.setPixelSize(pixels);
    row->setFont(font);
}

QFont designFace(const QWidget* row) {
    QFont face = QApplication::font(row);
    face.setPixelSize(row->font().pixelSize());
    // Read back from its own description, the face has every attribute marked as set: a part given
    // it keeps it whole rather than taking the attributes left unset from the window's font.
    face.fromString(face.toString());
    return face;
}

void setPartColors(const QWidget* row, QWidget* part, const std::optional<QColor>& text,
                   const std::optional<QColor>& background) {
    part->setFont(designFace(row));
    QPalette palette = part->palette();
    if (text)
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
            palette.setColor(role, *text);
    if (background) {
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            palette.setColor(role, *background);
        part->setAutoFillBackground(true);
    }
    forms::setPalette(*part, palette);
}

forms::PropertyBag inputBoxDesign(const QWidget* row) {
    const QFont face = designFace(row);
    forms::PropertyBag design;
    design.write(QStringLiteral("Text"), vb::Variant(QString()));
    design.write(QStringLiteral("Font"), forms::fontValue(face));
    design.write(QStringLiteral("CaptionFont"), forms::fontValue(face));
    return design;
}

lumeno::SuperTB* inputBox(QWidget* row, int32_t fieldType, int16_t alignment) {
    auto* box = new lumeno::SuperTB(row);
    box->ReadProperties(inputBoxDesign(row));
    box->Caption(QString());
    box->CaptionWidth(0);
    box->CaptionHeight(0);
    box->FieldType(fieldType);
    box->Alignment(alignment);
    box->Appearance(0);
    box->BackColor(kWindow);
    return box;
}

forms::Label* borderedLabel(QWidget* row, int16_t alignment, uint32_t foreColor) {
    auto* label = new forms::Label(row);
    label->setMember(QStringLiteral("BorderStyle"), int16_t(1));
    label->setMember(QStringLiteral("BackStyle"), int16_t(1));
    label->setMember(QStringLiteral("BackColor"), int32_t(kWindow));
    label->setMember(QStringLiteral("ForeColor"), int32_t(foreColor));
    label->setMember(QStringLiteral("Alignment"), alignment);
    // Centred in its line: the Japanese faces are taller than the line heights the rows are laid
    // out with, and text hung from the top would lose its lower edge to the border.
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    return label;
}

forms::Label* hiddenLabel(QWidget* row) {
    auto* label = new forms::Label(row);
    label->hide();
    return label;
}

forms::TextBox* readOnlyBox(QWidget* row) {
    auto* box = new forms::TextBox(row);
    box->setReadOnly(true);
    return box;
}

void centreTextInk(QWidget* row) {
    for (QLineEdit* line : row->findChildren<QLineEdit*>()) {
        const QFontMetrics metrics(line->font());
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("国"));
        // Heights above the baseline of the middle of the line box and of the ink.
        const double lineMiddle = (metrics.ascent() - metrics.descent()) / 2.0;
        const double inkMiddle = -(ink.top() + ink.bottom()) / 2.0;
        // A top margin added moves the centred line down by half its height.
        QMargins margins = line->textMargins();
        margins.setTop(margins.top() + std::max(0, int(std::lround(2 * (inkMiddle - lineMiddle)))));
        line->setTextMargins(margins);
    }
}

forms::ComboBox* hiddenList(QWidget* row) {
    auto* list = new forms::ComboBox(row, 2);
    list->hide();
    return list;
}

void showStickyNote(const QString& code, forms::TextBox* red, forms::TextBox* blue) {
    if (!(code.isEmpty() || code == u"0" || code == u"1" || code == u"2" || code == u"3")) return;
    const int marks = code.isEmpty() ? 0 : code.toInt();
    red->setText(marks & 1 ? QStringLiteral("★") : QString());
    blue->setText(marks & 2 ? QStringLiteral("★") : QString());
}

std::optional<QString> businessKindLetter(const QString& code) {
    static const char16_t* const letters[] = {u"未", u"卸", u"小", u"製", u"他", u"サ"};
    const double kind = vb::Val(code);
    if (kind == 0) return QString();
    if (kind >= 1 && kind <= 6 && kind == int(kind)) return QString::fromUtf16(letters[int(kind) - 1]);
    return std::nullopt;
}

}  // namespace rowparts
