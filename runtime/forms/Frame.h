#pragma once

#include <QGroupBox>

#include "runtime/forms/Control.h"

// The frame: Caption; holds other controls of the form.
namespace forms {

class Frame : public QGroupBox, public Control {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    QString typeName() const override { return QStringLiteral("Frame"); }
    bool isContainer() const override { return true; }

protected:
    QString defaultMemberName() const override { return QStringLiteral("Caption"); }
};

}  // namespace forms
