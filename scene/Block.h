#pragma once
// The component on the root of every block: its id, its size in cells, its see-through material,
// whether it is a working copy of the selection, and its colour (none: the shape's own). It keeps the scene's BlockIndex up to date: listed
// while enabled on an active object tagged "Block", and every move or change of its id or flag told.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SharedText.h"
#include "platform/render/Material.h"
#include "scene/BlockColor.h"

class Block final : public platform::ComponentOf<Block> {
public:
    static constexpr const char* kTypeName = "Block";

    Block() {
        WantTransformEvents();
        WantPlaceEvents();
    }

    platform::SharedText m_Id;
    platform::Vector3 m_Size{1.0f, 1.0f, 1.0f};
    std::shared_ptr<platform::Material> m_MaterialTransparent;
    bool m_Temp = false;
    BlockColor m_Color;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;
    void OnPlaceChanged() override;

    void Create(const std::string& id, bool temp);
    void updateBlock(const platform::Vector3& size, bool temp);
    void SetVirtual();
    const std::string& GetId() const { return m_Id; }
    const platform::Vector3& GetSize() const { return m_Size; }
    // Draws the block's faces in `color`; the shape's own colour (or none) leaves them as the template
    // has them, and is kept as none.
    void SetColor(BlockColor color);
    BlockColor GetColor() const { return m_Color; }
    // The colour the block's template draws its faces in (none when it has no drawn face).
    BlockColor DefaultColor() const;
    // The key the block is listed under in the scene's BlockIndex, 0 while it is not listed.
    uint64_t ListedKey() const { return m_listedKey.value; }

private:
    // A copy is listed on its own, once it is enabled.
    struct KeySlot {
        uint64_t value = 0;
        KeySlot() = default;
        KeySlot(const KeySlot&) {}
        KeySlot& operator=(const KeySlot&) { return *this; }
    };
    KeySlot m_listedKey;
    void changed();
};
