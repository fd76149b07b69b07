/*
 * Passes the newly built widget itself to its forms::Control base.
 */
#include "runtime/repeater/RowControl.h"

namespace repeater {

RowControl::RowControl(QWidget* parent) : QWidget(parent), forms::Control(this) {}

}  // namespace repeater
