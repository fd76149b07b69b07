#pragma once

#include <QRadioButton>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The option button: Value (default member, Boolean), Caption. Click is raised when it becomes the
// chosen one, also by code.
namespace forms {

class OptionButton : public QRadioButton, public Control {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("OptionButton"); }

    vb::Event<> Click;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Value"); }
};

}  // namespace forms
