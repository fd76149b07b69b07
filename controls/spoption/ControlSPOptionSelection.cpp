/*
 * Keeps one option chosen as code, clicks and keys ask for it, and marks it with a dot and a focus
 * rectangle. The choice is shared as chosen_, an index from 0, and as the flags in selected_;
 * last_ is the index of the last option shown. Value() applies a choice without raising Change. A
 * click updates the same state itself and then raises Change, while the arrow keys and Return go
 * through Value() first.
 */
#include <QFocusEvent>
#include <QKeyEvent>

#include "controls/spoption/ControlSPOption.h"
#include "controls/spoption/ErrorBox.h"
#include "controls/spoption/Shape.h"
#include "runtime/forms/KeyTranslation.h"
#include "runtime/forms/Label.h"
#include "runtime/forms/Twips.h"
#include "runtime/vb/Error.h"

namespace ravisco {

int16_t ControlSPOption::Value() {
    return errorbox::guardValue<int16_t>(0, [&] { return forms::addTwips16(chosen_, 1); });
}

// Numbers outside the options shown are refused without a word. The first two accepted sets
// (the re-applications of loading and the first sizing) draw no focus rectangle; every later one
// does, whether or not the group has the focus.
void ControlSPOption::Value(int16_t number) {
    errorbox::guard([&] {
        // With last_ at 2, numbers 1 to 3 pass; 0 and 4 return before any field changes or a
        // notification goes out.
        if (number > last_ + 1 || number < 1) return;
        chosen_ = static_cast<int16_t>(number - 1);
        notify(QStringLiteral("Value"));
        for (int i = 0; i <= last_; ++i) {
            if (i == chosen_) {
                dot_[i]->setVisible(true);
            } else {
                selected_[i] = false;
                setFocusRectangle(i, false);
                dot_[i]->setVisible(false);
            }
        }
        selected_[chosen_] = true;
        if (setCount_ < 2) {
            ++setCount_;
        } else {
            setFocusRectangle(chosen_, true);
        }
    });
}

void ControlSPOption::optionClicked(int index) {
    errorbox::guard([&] {
        // A click on the option already selected stops here, so it raises no Change.
        if (!enabled_ || selected_[index]) return;
        selected_[index] = true;
        setFocusRectangle(index, true);
        dot_[index]->setVisible(true);
        chosen_ = static_cast<int16_t>(index);
        for (int j = 0; j <= last_; ++j) {
            if (j == index) continue;
            selected_[j] = false;
            setFocusRectangle(j, false);
            dot_[j]->setVisible(false);
        }
        Change.raise();
    });
}

const QString& ControlSPOption::tagAt(int index) const {
    // A loaded Value is put into chosen_ without a range check, so the index is tested here before
    // it reaches the array.
    if (index < 0 || index >= kOptions) throw vb::Error(vb::err::kSubscript);
    return tagTable_[index];
}

void ControlSPOption::keyDown(int16_t& keyCode, int16_t&) {
    errorbox::guard([&] {
        switch (keyCode) {
            case forms::keys::Up:
                if (tagAt(chosen_).contains(QStringLiteral("上"))) Out.raise(keyCode);
                break;
            case forms::keys::Down:
                if (tagAt(chosen_).contains(QStringLiteral("下"))) Out.raise(keyCode);
                break;
            case forms::keys::Right:
            case forms::keys::Return: {
                int16_t next = forms::addTwips16(chosen_, 1);
                // Wraps to the first option: with last_ at 2, moving on from index 2 gives 3,
                // which becomes 0, and Value() receives 1.
                if (next > last_) next = 0;
                Value(forms::addTwips16(next, 1));
                Change.raise();
                break;
            }
            case forms::keys::Left: {
                int16_t previous = forms::addTwips16(chosen_, -1);
                // Wraps the other way: from index 0 the result is -1, which becomes last_.
                if (previous < 0) previous = last_;
                Value(forms::addTwips16(previous, 1));
                Change.raise();
                break;
            }
            default:
                break;
        }
    });
}

void ControlSPOption::keyPressEvent(QKeyEvent* event) {
    forms::translateKeyPress(*event, {[this](int16_t& code, int16_t& shift) { keyDown(code, shift); }, {}});
    // Accepted whatever the key was, so Qt does not pass it on to the parent widget.
    event->accept();
}

void ControlSPOption::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    errorbox::guard([&] {
        // A loaded Value of 0 leaves chosen_ at -1, and then there is no caption to mark.
        if (chosen_ < 0) return;
        if (chosen_ >= kOptions) throw vb::Error(vb::err::kSubscript);
        setFocusRectangle(chosen_, true);
    });
}

void ControlSPOption::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    errorbox::guard([&] { removeFocusRectangles(); });
}

vb::Variant ControlSPOption::BorderStyleDisappear() {
    errorbox::guard([&] { removeFocusRectangles(); });
    return vb::Variant();
}

void ControlSPOption::removeFocusRectangles() {
    for (int i = 0; i <= last_; ++i) setFocusRectangle(i, false);
}

void ControlSPOption::setFocusRectangle(int index, bool on) {
    // The caption's frame shape is the only record of the rectangle; hasFocusRectangle reads it
    // back.
    caption_[index]->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
}

bool ControlSPOption::hasFocusRectangle(int index) const {
    return caption_[index]->frameShape() == QFrame::Box;
}

}  // namespace ravisco
