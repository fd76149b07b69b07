#pragma once

#include <QRect>
#include <QString>
#include <initializer_list>

class QWidget;

namespace ravisco {
class ControlSPOption;
}

// An option group of the ledger screens, element `index` of ControlSPOption1: its caption and its
// choices side by side from the left, `step` twips apart; the choices it does not use are hidden.
// With lastTakesRest the last choice's caption may use the rest of the group's width.
ravisco::ControlSPOption* newReportOptionGroup(QWidget* parent, int index, const QString& caption,
                                               std::initializer_list<const char16_t*> texts, QRect twips,
                                               int step, bool lastTakesRest);
