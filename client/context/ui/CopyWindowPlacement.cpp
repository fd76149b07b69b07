/*
 * Registers sfSetForm位置 as the procedure that restores the placement of a frmキャンセル window.
 */
#include "client/context/ui/CopyWindowPlacement.h"

#include "client/context/ui/M関数_Form.h"
#include "common/ui/frmキャンセル.h"

void installCopyWindowPlacement() {
    frmキャンセル::setPlacementRestorer([](forms::Form& window) { return sfSetForm位置(&window); });
}
