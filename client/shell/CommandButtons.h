#pragma once

#include <QString>

class QWidget;
namespace garvent {
class ControlCmdButton;
}

// A command button as the shell's screens design it: the caption in the 9-point button font (12
// pixels on the design's 96 dpi) and a caption band tall enough for it.
garvent::ControlCmdButton* commandButton(QWidget* parent, const QString& name, const QString& caption);
