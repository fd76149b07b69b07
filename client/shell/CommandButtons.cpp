/*
 * Builds a command button and sets it up through a property bag, as a stored form design would, so
 * that caption, font and band height arrive together in one ReadProperties call.
 */
#include "client/shell/CommandButtons.h"

#include <QFont>

#include "controls/small/garvent/ControlCmdButton.h"
#include "runtime/forms/FontValue.h"
#include "runtime/forms/PropertyBag.h"

garvent::ControlCmdButton* commandButton(QWidget* parent, const QString& name, const QString& caption) {
    QFont font;
    font.setPixelSize(12);
    auto* button = new garvent::ControlCmdButton(parent);
    button->setName(name);
    forms::PropertyBag design;
    design.write(QStringLiteral("Caption"), caption);
    design.write(QStringLiteral("Font"), forms::fontValue(font));
    design.write(QStringLiteral("CaptionHeight"), int16_t(270));
    button->ReadProperties(design);
    return button;
}
