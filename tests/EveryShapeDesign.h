#pragma once
// A design of every shape in every combination of quarter turns about x, y and z (320 blocks), side by
// side on the grid, as one undo step: what the model export must carry whole.
#include "editor/SceneManager.h"
#include "scene/HistoryStep.h"

inline void CreateEveryShapeInEveryTurn(SceneManager& manager) {
    const char* shapes[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};
    int i = 0;
    for (const char* id : shapes)
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                for (int z = 0; z < 4; ++z, ++i)
                    manager.createBlock(id, platform::Vector3(i % 16 - 7.5f, 0.5f + i / 256, (i / 16) % 16 - 7.5f),
                                        platform::Vector3(90.0f * x, 90.0f * y, 90.0f * z));
    manager.AddHistory(HistoryStep::Now);
}
