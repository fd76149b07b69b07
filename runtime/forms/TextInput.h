#pragma once

#include <QString>
#include <QValidator>

// What the boxes of the program take as text, whoever the box is (the program's own boxes, a grid's
// cell editor, a combo's edit line, an input box):
// - a key held with Alt or Ctrl types nothing: the box gets the key without its character, so the key
//   still does what it does (Ctrl+C, Alt+Down, a window's Alt+digit page keys), but "Alt+2" never adds
//   a 2;
// - typed, pasted or dropped text holds no control characters: in a one-line box a tab or a line break
//   becomes a space (CR LF as one), a box of several lines keeps its line breaks, the others are
//   dropped.
namespace forms {

// The text a box takes from the keyboard, the clipboard or a drop.
QString enterableText(const QString& text, bool multiLine = false);

// Keeps a line edit's text enterable, whatever route the text came by (typing, a paste by key, menu or
// middle button, a drop, an input method).
class EnterableTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Installs the key handling above on the application, once; the program's start and the screens'
// tests run it once the application object exists.
void setUpTextInput();

}  // namespace forms
