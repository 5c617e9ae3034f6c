/*
 * Shows the rotate handles as the base class placed them, without tilting them.
 */
#include "controls/UiRotateBlock.h"

#include "scene/EditModes.h"

void UiRotateBlock::LateUpdate() {
    if (followSelection(EditModes::SELECT_ROTATE)) showButtons();
}
