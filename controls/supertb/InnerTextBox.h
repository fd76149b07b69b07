#pragma once

#include <QLineEdit>
#include <cstdint>
#include <functional>

namespace lumeno {

// The text box inside the input box. It behaves as the platform's edit control that the box was
// written against: a write of a different text puts the caret at the start and runs the change handler
// at once, nested inside the write; a write of the same text runs nothing; the length limit holds for
// typing and pasting but never for writes of the program; keys pass through the KeyDown and KeyPress
// phases. A box is entered when it gets the focus and left when the focus moves on; losing the focus to
// another window, a message box or a pop-up menu does not leave it, and entering another box does.
class InnerTextBox : public QLineEdit {
public:
    using KeyHandler = std::function<void(int16_t& keyCode, int16_t& shift)>;
    using CharHandler = std::function<void(int16_t& keyAscii)>;
    using MouseHandler = std::function<void(int16_t& button, int16_t& shift, float& x, float& y)>;
    using Handler = std::function<void()>;

    struct Handlers {
        KeyHandler keyDown;
        CharHandler keyPress;
        KeyHandler keyUp;
        Handler change;
        Handler gotFocus;
        Handler lostFocus;
        MouseHandler mouseDown;
        MouseHandler mouseMove;
        MouseHandler mouseUp;
        Handler click;
        Handler dblClick;
    };

    explicit InnerTextBox(QWidget* parent = nullptr);

    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    // The program's write of the text.
    void writeText(const QString& text);

    // The caret (the start of the selection) and the selection length, as the platform counts them.
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    // Replaces the selection, as an operator's typing does (the change handler runs).
    void setSelText(const QString& text);

    // 0: no limit.
    int32_t limit() const { return m_limit; }
    void setLimit(int32_t limit) { m_limit = limit; }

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

private:
    // Room left for typed or pasted text under the length limit.
    int room() const;
    void insertLimited(const QString& text);
    void pasteLimited();
    void relayMouse(const MouseHandler& handler, QMouseEvent* event);
    static bool isFieldFocusChange(const QFocusEvent* event);
    void leave();

    Handlers m_handlers;
    int32_t m_limit = 0;
};

}  // namespace lumeno
