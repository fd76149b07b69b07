#pragma once

#include <QCheckBox>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The check box: Value (default member; 0 unticked, 1 ticked, 2 greyed), Caption. Click is raised
// whenever Value changes, also by code.
namespace forms {

class CheckBox : public QCheckBox, public Control {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("CheckBox"); }

    vb::Event<> Click;

protected:
    const MemberTable& memberTable() const override;
    QString defaultMemberName() const override { return QStringLiteral("Value"); }
};

}  // namespace forms
