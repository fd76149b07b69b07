#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "runtime/repeater/RowControl.h"

// The row controls a repeater can create, by the ProgID a host names ("Belmoro.DR仕訳明細部門別").
// A row library registers each of its rows once, before the first host names it; names compare
// without regard to case. A row is made as a child of its parent, so that its parts are built with
// the font and palette they are shown with.
namespace repeater {

using RowFactory = std::function<std::unique_ptr<RowControl>(QWidget* parent)>;

// Registers the factory under the name; a later registration of the same name replaces it.
void registerRow(const QString& progId, RowFactory factory);
bool isRowRegistered(const QString& progId);
// A new row control of that name under the parent; error 429 when no row is registered under it.
std::unique_ptr<RowControl> createRow(const QString& progId, QWidget* parent);

}  // namespace repeater
