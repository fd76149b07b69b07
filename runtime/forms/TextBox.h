#pragma once

#include <QLineEdit>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The text box: Text (default member), SelStart, SelLength, SelText, Locked, MaxLength (0 = no
// limit), Alignment (0 left, 1 right, 2 centre), PasswordChar, IMEMode, BackColor, ForeColor.
// Writing a different Text raises Change at once; writing the same text raises nothing. Keys pass
// through the key translation: KeyDown, KeyPress and KeyUp may swallow or change them.
namespace forms {

class TextBox : public QLineEdit, public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("TextBox"); }

    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);

    vb::Event<> Change;
    vb::Event<int16_t&, int16_t&> KeyDown;
    vb::Event<int16_t&> KeyPress;
    vb::Event<int16_t&, int16_t&> KeyUp;
    vb::Event<> GotFocus;
    vb::Event<> LostFocus;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Text"); }
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int16_t imeMode_ = 0;
};

}  // namespace forms
