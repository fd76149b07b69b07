#pragma once

#include <QtGlobal>
#include <optional>

class QPainter;

// A widget whose paint handler adds to its Qt base class's painting only what paintOver paints after
// it: a plain QWidget paints nothing but its auto-filled background, a QLineEdit its panel and text.
// The pictures of a repeater's rows draw such widgets from their state without sending them paint
// events (repeater::RowDrawing); a class that paints anything else must not carry this mark.
namespace forms {

class PlainlyPainted {
public:
    virtual ~PlainlyPainted() = default;
    // Paints over the base class's painting, in the widget's coordinates.
    virtual void paintOver(QPainter&) const {}
    // Whether paintOver paints anything as the widget stands now (a drawing skips it when not).
    virtual bool paintsOver() const { return false; }
    // A value that, with the widget's size, style, palette, state and font, decides everything
    // paintOver paints, so that a drawing may keep its picture and copy it again while the value
    // stays; none when paintOver reads anything else (it is then painted each time).
    virtual std::optional<quint64> paintOverState() const { return std::nullopt; }
};

}  // namespace forms
