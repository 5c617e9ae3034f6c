#pragma once
// The editor's state as JSON, for scripted runs (`dump FILE.json`) and end-to-end tests.
#include <nlohmann/json_fwd.hpp>

namespace platform {
class Scene;
}
class SceneManager;

nlohmann::json DumpEditorState(platform::Scene& scene, SceneManager& manager);
