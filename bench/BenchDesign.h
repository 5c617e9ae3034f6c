#pragma once
// The editing scene the benchmarks measure: the modules of a real run (with no display the renderer
// and the user interface only skip drawing), the editing core, its interface when asked for, and a
// design of mixed shapes: a 200 x 100 floor, layered when more blocks are asked for.
#include <string>

#include "app/setup/EditorSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "platform/io/Files.h"
#include "scene/SceneManager.h"

inline constexpr const char* kBenchIds[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};

inline EditorScene BuildBenchDesign(platform::Scene& scene, int blocks, bool withUi, const std::string& dataFolder) {
    platform::Log::SetQuiet(true);
    platform::DataFolder::SetPath(dataFolder);
    platform::AddEngineModules(scene);
    EditorScene editor = BuildEditingCore(scene);
    if (withUi) BuildEditorUi(scene, editor);
    StartEditor(editor);
    for (int i = 0; i < blocks; ++i) {
        const int x = i % 200, z = (i / 200) % 100, y = i / 20000;
        editor.manager->createBlock(kBenchIds[i % 5], platform::Vector3(x - 99.5f, y + 0.5f, z - 49.5f),
                                    platform::Vector3(0, 90.0f * (i % 4), 0));
    }
    return editor;
}
