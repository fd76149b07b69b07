#pragma once

#include <QWidget>

#include "runtime/forms/Control.h"

// Stand-ins for the system's input controls, with the members the display and the write-back reach
// by name and the behaviour those members promise.

// The input box: Text as shown (no field type, so no formatting).
class SuperTBDouble : public QWidget, public forms::Control {
public:
    explicit SuperTBDouble(QWidget* parent);
    QString typeName() const override { return QStringLiteral("SuperTB"); }
    QString text;
};

// The date input: MyDate reads "yyyy/mm/dd" or ""; a written text that is no date blanks it.
class HizukeDouble : public QWidget, public forms::Control {
public:
    explicit HizukeDouble(QWidget* parent);
    QString typeName() const override { return QStringLiteral("ControlHizuke"); }
    QString date;  // "" when no date is shown
};

// The check box: writing 1 stores 1, anything else 2.
class CheckDouble : public QWidget, public forms::Control {
public:
    explicit CheckDouble(QWidget* parent);
    QString typeName() const override { return QStringLiteral("ControlSPCheck"); }
    int16_t value = 2;
};

// The deleted mark: stores what is written; Visible is a common member of every control.
class SakujyoDouble : public QWidget, public forms::Control {
public:
    explicit SakujyoDouble(QWidget* parent);
    QString typeName() const override { return QStringLiteral("ControlSakujyo"); }
    int16_t value = 0;
};

// A control of a kind the display does not know.
class ButtonDouble : public QWidget, public forms::Control {
public:
    explicit ButtonDouble(QWidget* parent) : QWidget(parent), forms::Control(this) {}
    QString typeName() const override { return QStringLiteral("CommandButton"); }
};

// The option group of three options: 1 to 3 select, any other number is ignored.
class OptionDouble : public QWidget, public forms::Control {
public:
    explicit OptionDouble(QWidget* parent);
    QString typeName() const override { return QStringLiteral("ControlOption"); }
    int16_t value = 1;
};
