#include "controls/UiRotateBlock.h"

#include "editor/SceneManager.h"

void UiRotateBlock::LateUpdate() {
    if (followSelection(SceneManager::SELECT_ROTATE)) showButtons();
}
