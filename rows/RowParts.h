#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>

class QWidget;
namespace forms {
class ComboBox;
class Label;
class PropertyBag;
class TextBox;
}  // namespace forms
namespace lumeno {
class SuperTB;
}

// The parts the rows are built of, at design places in twips relative to the row.
namespace rowparts {

inline constexpr uint32_t kWindow = 0x80000005u;      // system window colour
inline constexpr uint32_t kWindowText = 0x80000008u;  // system window-text colour

void place(QWidget* widget, double left, double top, double width, double height);

// The rows' default font, 9 points (12 pixels) unless told, which their parts take over; rows set
// it before creating their parts.
void setRowFont(QWidget* row, int pixels = 12);

// The row's design face: the application's font at the row's size, every attribute set. The row's
// own font follows the window that shows it; its input boxes and the parts with colours of their own
// keep the design face whatever font that window has.
QFont designFace(const QWidget* row);
// Gives a part of the row the text colour and the background (filling the part) given, in every
// state of the part, and the row's design face.
void setPartColors(const QWidget* row, QWidget* part, const std::optional<QColor>& text,
                   const std::optional<QColor>& background = std::nullopt);
// The design settings an input box of a row starts from: no text, the design face for its text and
// caption.
forms::PropertyBag inputBoxDesign(const QWidget* row);
// An input box without caption on the window colour: field type, alignment (0 left, 1 right,
// 2 centre), flat look.
lumeno::SuperTB* inputBox(QWidget* row, int32_t fieldType, int16_t alignment);
// A label with a single-line border on the window colour; alignment 0 left, 1 right, 2 centre.
forms::Label* borderedLabel(QWidget* row, int16_t alignment, uint32_t foreColor = kWindowText);
// A label that holds a code and is never seen.
forms::Label* hiddenLabel(QWidget* row);
// A read-only text box.
forms::TextBox* readOnlyBox(QWidget* row);
// Puts the text lines of a row's boxes where the ink of Japanese text stands in the middle of the
// box: the line is centred by the font's own line box, which the ideographs of the Japanese face
// fill only in its upper part. Called once, when the row's boxes are built.
void centreTextInk(QWidget* row);
// A drop-down list without free typing, hidden until the row opens it.
forms::ComboBox* hiddenList(QWidget* row);

// The sticky-note stars of a line for its 付箋 code: "0" or "" none, "1" the red star, "2" the blue
// one, "3" both; any other code leaves the stars as they are.
void showStickyNote(const QString& code, forms::TextBox* red, forms::TextBox* blue);

// The one-letter business kind of a 事業区分 code: "" for 0 (or none), 未 卸 小 製 他 サ for 1 to 6;
// nullopt for any other code, which leaves the letter shown as it is.
std::optional<QString> businessKindLetter(const QString& code);

}  // namespace rowparts
