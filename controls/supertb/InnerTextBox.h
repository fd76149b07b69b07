#pragma once

#include <QFont>
#include <QLineEdit>
#include <cstdint>

#include "runtime/vb/Event.h"

namespace lumeno {

// The text box inside the input box. It behaves as the input box and its hosts rely on: a write of a
// different text puts the caret at the start and runs the change handler at once, nested inside the write; a
// write of the same text runs nothing; the length limit holds for typing and pasting but never for writes of
// the program; keys pass through the KeyDown and KeyPress phases. A box is entered when it gets the focus and
// left when the focus moves on; losing the focus to another window, a message box or a pop-up menu does not
// leave it, and entering another box does.
//
// Every paste, whatever its route (Ctrl+V, Shift+Insert, the context menu, the middle button's paste
// of the selection, a drop), is the paste key's character (22) passing the KeyPress phase: a handler
// that leaves 0 refuses it, so the field's key filter decides about pasting as it does about typing.
class InnerTextBox : public QLineEdit {
public:
    explicit InnerTextBox(QWidget* parent = nullptr);

    // The program's write of the text.
    void writeText(const QString& text);

    // The caret (the start of the selection) and the selection length, in UTF-16 units from 0.
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    // Replaces the selection, as an operator's typing does (the change handler runs).
    void setSelText(const QString& text);

    // The frame: BorderStyle 0 none, 1 fixed single; Appearance 0 flat (one line), 1 three-dimensional
    // (sunken, two lines). The text starts one pixel inside the frame.
    void setBorder(int16_t borderStyle, int16_t appearance);
    // The frame, drawn over the line edit's panel and text.
    void paintOver(QPainter& painter) const;

    // The font the box is given. A box that fits its text draws a text wider than its room in a smaller
    // size of it, so that a figure always shows whole; the others show it at this font, scrolled.
    QFont designFont() const { return designFont_; }
    void setDesignFont(const QFont& font);
    void setFitsText(bool fits);

    // 0: no limit.
    int32_t limit() const { return limit_; }
    void setLimit(int32_t limit) { limit_ = limit; }

    // Events of the box; every argument by reference.
    vb::Event<int16_t&, int16_t&> KeyDown;  // KeyCode, Shift
    vb::Event<int16_t&> KeyPress;           // KeyAscii
    vb::Event<int16_t&, int16_t&> KeyUp;
    vb::Event<> Change;
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseDown;  // Button, Shift, X, Y (twips)
    vb::Event<int16_t&, int16_t&, float&, float&> MouseMove;
    vb::Event<int16_t&, int16_t&, float&, float&> MouseUp;
    vb::Event<> Click;
    vb::Event<> DblClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Room left for typed or pasted text under the length limit.
    int room() const;
    void insertLimited(const QString& text);
    // The KeyPress phase of the paste key: whether the paste may go on.
    bool pasteAccepted();
    // Inserts the text as a one-line box takes it, as far as the length limit allows.
    void pasteLimited(const QString& text);
    void relayMouse(const vb::Event<int16_t&, int16_t&, float&, float&>& event, QMouseEvent* mouse);
    void leave();
    // Whether the text, drawn in the font, leaves its room as the line edit lays it out.
    bool textFits(const QFont& font) const;
    // Gives the box the design font, or the largest smaller size of it that holds the text.
    void fitFont();

    QFont designFont_;
    bool fitsText_ = false;
    int32_t limit_ = 0;
    int16_t borderStyle_ = 1;
    int16_t appearance_ = 1;
};

}  // namespace lumeno
