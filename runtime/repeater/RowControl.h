#pragma once

#include <QString>
#include <QWidget>

#include "runtime/forms/Control.h"
#include "runtime/vb/Event.h"

// The base of a row control: the control a repeater repeats for each record of its recordset. Its
// bound properties are members reached by name (forms::Control); the repeater calls their setters
// to show a record and their getters to write a changed value back. The row says which bound
// property its own change handling changed by calling propertyChanged with the property's name;
// a setter that leaves the shown text unchanged is expected to raise nothing. The records around
// the current one are rendered from a second instance that is never shown, so a row must lay out
// and paint its fields without a show event.
namespace repeater {

class RowControl : public QWidget, public forms::Control {
    Q_OBJECT
public:
    explicit RowControl(QWidget* parent = nullptr);

    // Raised with the name of a bound property whose value the row changed.
    vb::Event<const QString&> PropertyChanged;

    // The field a line is entered at when no field of it was used yet; nullptr: the first in the
    // focus chain.
    virtual QWidget* entryField() const { return nullptr; }

protected:
    void propertyChanged(const QString& name) { PropertyChanged.raise(name); }
};

}  // namespace repeater
