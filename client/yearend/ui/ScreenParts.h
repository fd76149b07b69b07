#pragma once

#include <QString>

class HiddenWindows;
class QWidget;
namespace forms {
class Form;
class Label;
}  // namespace forms
namespace garvent {
class ControlCmdButton;
}
namespace ravisco {
class ControlSPOption;
}

// Small builders shared by the year-end and maintenance screens.
namespace yearendui {

forms::Label* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                    int height);
garvent::ControlCmdButton* button(forms::Form* form, const QString& name, int index, const QString& caption,
                                  int left, int top);
// An option group with the two options, each caption labelWidth twips wide.
ravisco::ControlSPOption* options(QWidget* parent, const QString& caption, const QString& first,
                                  const QString& second, int left, int top, int labelWidth);
// Restores the form's position; a failure is shown and loading goes on.
void restorePosition(forms::Form* form);
// Stores the form's position; a failure is shown.
void storePosition(forms::Form* form);
void warn(const QString& text);
// The close of a screen that worked on the statement tables: refused (true) while its run goes on;
// else the windows it hid are shown again, the statement tables dropped and its position stored.
bool refuseOrCloseStatementScreen(forms::Form* form, bool running, HiddenWindows& hidden);

}  // namespace yearendui
