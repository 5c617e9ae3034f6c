#pragma once
// The component on the root of every block: its id, its size in cells, its see-through material and
// whether it is a working copy of the selection.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SharedText.h"
#include "platform/render/Material.h"

class Block : public platform::ComponentOf<Block> {
public:
    static constexpr const char* kTypeName = "Block";

    platform::SharedText m_Id;
    platform::Vector3 m_Size{1.0f, 1.0f, 1.0f};
    std::shared_ptr<platform::Material> m_MaterialTransparent;
    bool m_Temp = false;

    void Awake() override;

    void Create(const std::string& id, bool temp);
    void updateBlock(const platform::Vector3& size, bool temp);
    void SetVirtual();
    const std::string& GetId() const { return m_Id; }
    const platform::Vector3& GetSize() const { return m_Size; }
};
