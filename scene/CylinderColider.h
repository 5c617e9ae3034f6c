#pragma once
// Hides a set of guide renderers while anything touches this object's collider.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class CylinderColider : public platform::ComponentOf<CylinderColider> {
public:
    static constexpr const char* kTypeName = "CylinderColider";

    platform::Ref<platform::SceneObject> m_Cylinders;  // its direct children carry the guide renderers
    bool m_Enabled = true;                             // last state set by UpdateRenderer
    bool m_TriggerStay = false;                        // kept for the set-up; unused
    bool m_TriggerStayLast = false;                    // kept for the set-up; unused

    void UpdateRenderer(bool enabled);
    void UpdateEnabled(bool enabled);

    // Contacts are not counted: the first contact that ends shows the guides again.
    void OnContactEnter(const platform::Contact& contact) override;
    void OnContactExit(const platform::Contact& contact) override;

private:
    void setRenderers(bool enabled);
};
