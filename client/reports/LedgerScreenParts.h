#pragma once

#include <QRect>
#include <QString>
#include <initializer_list>

class QWidget;

namespace forms {
class Frame;
}

namespace ravisco {
class ControlSPOption;
}

// Parts the ledger inquiry and the ledger print screen build alike.

// A titled frame placed in twips.
forms::Frame* newLedgerFrame(QWidget* parent, const QString& name, const QString& title, QRect twips);

// An option group of the ledger screens, element `index` of ControlSPOption1: its caption and its
// choices side by side from the left, `step` twips apart; the choices it does not use are hidden.
// With lastTakesRest the last choice's caption may use the rest of the group's width.
ravisco::ControlSPOption* newLedgerOptionGroup(QWidget* parent, int index, const QString& caption,
                                               std::initializer_list<const char16_t*> texts, QRect twips,
                                               int step, bool lastTakesRest);
