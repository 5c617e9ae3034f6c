/*
 * Shows the rotate buttons on frames where followSelection accepts the rotate mode.
 */
#include "selection/UiRotateBlock.h"

#include "scene/SceneManager.h"

void UiRotateBlock::LateUpdate() {
    if (followSelection(SceneManager::SELECT_ROTATE)) showButtons();
}
