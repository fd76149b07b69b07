#pragma once

#include <QString>

class QWidget;

// Opens the company choice screen for the accounting system and carries on from its closing: the
// main menu for the company it opened, the frame's start-up again while no company can be used, the
// end of the program when キャンセル asks for it, or the notice to restart.
void openCompanyChoiceScreen();

// Asks the operator for the name and password to check against a company file (the login keeps
// no password). The name starts as the operator logged in. False when the operator cancelled.
bool askCredentials(QString& name, QString& password, QWidget* parent = nullptr);
