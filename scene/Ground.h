#pragma once
// The ground grid: one flat panel centred on the editing frame's origin that grows, symmetrically and
// each axis on its own, to reach the outermost block edge, with its grid texture tiled once per cell.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class Ground : public platform::ComponentOf<Ground> {
public:
    static constexpr const char* kTypeName = "Ground";

    // Fields, in declaration order; the set-up may change them before the object is activated.
    platform::Ref<platform::SceneObject> m_PrefabPanel;  // kept for the set-up; unused
    platform::Ref<platform::SceneObject> m_GroupPanel;   // kept for the set-up; unused
    platform::Vector3 m_GroundSize{0.0f};                // current size in cells
    platform::Vector3 m_MinSize{20.0f, 1.0f, 20.0f};     // x and z made even at creation
    platform::Color m_Color{1, 1, 1, 1};                 // kept for the set-up; unused
    bool m_UpdatePanel = true;                           // resize at the end of this frame

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Asks for a resize at the end of the frame.
    void UpdatePanel() { m_UpdatePanel = true; }
    const platform::Vector3& GetGroundSize() const { return m_GroundSize; }

private:
    void resize();
};
