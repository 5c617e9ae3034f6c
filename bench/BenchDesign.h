#pragma once
// The editing scene the benchmarks measure: the modules of a real run (with no display the renderer
// and the user interface only skip drawing), the editing core, its interface when asked for, and a
// design of mixed shapes: a floor twice as wide as deep centred on the origin, at most 200 x 100
// cells, layered when more blocks are asked for, so the default view looks at the middle of it.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/setup/EditorSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "platform/io/Files.h"
#include "editor/SceneManager.h"

inline constexpr const char* kBenchIds[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};

// Block i of the design of n blocks.
inline platform::Vector3 BenchCell(int i, int n) {
    const int width = std::min(200, static_cast<int>(std::ceil(std::sqrt(2.0 * std::max(1, n)))));
    const int depth = std::min(100, (n + width - 1) / width);
    const int x = i % width, z = (i / width) % depth, y = i / (width * depth);
    return platform::Vector3(x - width / 2 + 0.5f, y + 0.5f, z - depth / 2 + 0.5f);
}

inline EditorScene BuildBenchDesign(platform::Scene& scene, int blocks, bool withUi, const std::string& dataFolder) {
    platform::Log::SetQuiet(true);
    platform::DataFolder::SetPath(dataFolder);
    platform::AddEngineModules(scene);
    EditorScene editor = BuildEditingCore(scene);
    if (withUi) BuildEditorUi(scene, editor);
    StartEditor(editor);
    for (int i = 0; i < blocks; ++i)
        editor.manager->createBlock(kBenchIds[i % 5], BenchCell(i, blocks), platform::Vector3(0, 90.0f * (i % 4), 0));
    return editor;
}
