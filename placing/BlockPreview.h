#pragma once
// The see-through blocks that show where blocks would go before they are placed: under a resting mouse
// in add mode the cell a click would fill, and while a fill is dragged every cell of the stroke, with
// the mirror images of each. Blocks that would be refused show in a red of their own. The tool decides
// where (by the same rule as the placing itself) and tells it; this class only shows the entry's shape
// there. One block is drawn as the shape itself; many are merged into one mesh for those that fit and
// one for those refused, so a stroke of a thousand cells costs two draws. The preview objects have no
// collider, no tag and no Block and hang outside the block group: rays, the position rule, the ground,
// the history and design files never see them.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "scene/BlockColor.h"

namespace platform {
class Material;
class Mesh;
}  // namespace platform

class BlockPreview {
public:
    // `preview`: an inactive object of the editing frame with a MeshFilter and a MeshRenderer; a copy
    // of it beside it shows the refused blocks.
    void Attach(platform::Ref<platform::SceneObject> preview);

    // One block: the template's shape, in its own colour (or `color`) made see-through, at a position
    // and rotation of the editing frame.
    void Show(const platform::SceneObject& prefab, const platform::Vector3& position, const platform::Quaternion& rotation,
              BlockColor color = {});
    struct Item {
        platform::Vector3 position{0.0f};
        platform::Quaternion rotation{1, 0, 0, 0};
        bool refused = false;
    };
    // Blocks of one template and colour; the same items as last time change nothing.
    void Show(const platform::SceneObject& prefab, std::span<const Item> items, BlockColor color = {});
    void Hide();

    bool IsShown() const;
    // The block id and the position of the first block shown; meaningful while it is shown.
    const std::string& Id() const { return m_id; }
    platform::Vector3 Position() const;
    // Every block shown, the first one first.
    const std::vector<Item>& Items() const { return m_items; }

private:
    // Takes the template's colour (or `color`) and face look into the fitting blocks' material.
    void takeLook(const platform::SceneObject& prefab, BlockColor color);
    void showMerged(platform::SceneObject& object, const platform::SceneObject& shape, bool refused);

    platform::Ref<platform::SceneObject> m_preview;
    platform::Ref<platform::SceneObject> m_refused;
    std::shared_ptr<platform::Material> m_material;
    std::shared_ptr<platform::Material> m_refusedMaterial;
    std::shared_ptr<platform::Mesh> m_merged[2];  // fitting, refused
    std::string m_id;
    BlockColor m_color;
    std::vector<Item> m_items;
    bool m_single = false;  // the preview shows the shape itself, not a merged mesh
};
