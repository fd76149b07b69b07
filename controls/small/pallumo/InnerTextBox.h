#pragma once

#include <QPlainTextEdit>
#include <cstdint>

#include "runtime/vb/Event.h"

namespace pallumo {

// The multi-line text box inside MultiLineTB (Text1): word-wrapped plain text without scroll bars.
// Its Text has CR LF line breaks, as the text of such a box always had; a write of a different text
// raises Change at once, a write of the same text raises nothing. Keys pass through the KeyDown and
// KeyPress phases (a phase that leaves 0 swallows the key), and so do the characters an input method
// commits. Focus changes caused by window activation or a pop-up menu are no entry or exit of the box.
class InnerTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit InnerTextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    // The start of the selection (the caret when nothing is selected) and the length of the text, in
    // characters of the box.
    int selStart() const;
    int textLength() const;

    bool locked() const { return isReadOnly(); }
    void setLocked(bool locked);
    uint32_t backColor() const { return backColor_; }
    void setBackColor(uint32_t ole);
    // 0 flat, 1 three-dimensional.
    int16_t appearance() const { return appearance_; }
    void setAppearance(int16_t appearance);
    // 0 none, 1 fixed single.
    int16_t borderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t style);
    // Input-method mode 0 to 8 (as SuperTB's IME numbers them); kept and saved with the form.
    int16_t imeMode() const { return imeMode_; }
    void setImeMode(int16_t mode) { imeMode_ = mode; }
    // The most characters of Text (a line break counts as its CR LF) that typing, pasting or an input
    // method may leave in the box; 0 is no limit. The program's own writes are not limited.
    void setMaxLength(int length) { maxLength_ = length; }

    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii
    vb::Event<int16_t&, int16_t&> KeyUp;    // KeyCode, Shift
    vb::Event<> Change;
    vb::Event<> Click;
    vb::Event<> DblClick;
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Every paste and drop: the text as a box of several lines takes it.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void applyFrame();
    void textChangedByBox();
    QString filteredCommit(const QString& commit);
    // The start of a text to insert at the selection that still fits the length limit.
    QString fitting(const QString& text) const;

    uint32_t backColor_ = 0;
    int16_t appearance_ = 1;
    int16_t borderStyle_ = 1;
    int16_t imeMode_ = 0;
    int maxLength_ = 0;
    QString lastText_;
    bool entered_ = false;
    bool afterDoubleClick_ = false;
};

}  // namespace pallumo
