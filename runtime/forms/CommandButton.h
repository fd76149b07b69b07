#pragma once

#include <QPushButton>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The command button: Caption, Default, Cancel, Value (writing True clicks it). Click is raised by
// a press, by Enter when it is the default button and by writing Value.
namespace forms {

class CommandButton : public QPushButton, public Control {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("CommandButton"); }

    vb::Event<> Click;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Value"); }

private:
    bool cancel_ = false;
};

}  // namespace forms
