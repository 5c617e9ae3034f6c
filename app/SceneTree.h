#pragma once
// The scene as a script author needs to see it: every active object with its path, tag, layer and
// components, and where each UI control sits on the screen, so that `click PATH` can be written.
//
// DescribeSceneTree writes
//   { "screen": [width, height],
//     "dpi": 96,             // dots per inch the interface is sized for
//     "objects": [ { "path": "Canvas/ModeBar/Button01", "tag": "Untagged", "layer": "UI",
//                    "components": ["RectTransform", "Image", "Button"],
//                    "rect": {"x": 10, "y": 20, "width": 96, "height": 96},   // UI controls only
//                    "visible": {...} or null,   // only when a scroll view cuts it: what shows
//                    "interactable": true },                                 // controls with a button
//                  ... ] }
// in hierarchy order (roots in creation order, each followed by its children in sibling order). The
// rectangle is in window pixels with the origin at the TOP LEFT, like the script's coordinates.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Rect.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

nlohmann::json DescribeSceneTree(platform::Scene& scene);

// The object at `path` (names joined by "/"), active or not; null with the reason in `error`.
platform::SceneObject* FindObjectByPath(platform::Scene& scene, std::string_view path, std::string& error);

// The screen rectangle (pixels, origin bottom left) of the active UI control at `path`, the part of it a
// scroll view lets show; nothing, with the reason in `error`, when there is no such object, it is
// inactive, it is not on a canvas, or it is scrolled out of view.
std::optional<platform::Rect> FindControlRect(platform::Scene& scene, std::string_view path, std::string& error);
