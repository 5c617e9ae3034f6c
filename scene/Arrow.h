#pragma once
// Animates a guide by cycling its renderer through a list of materials.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {
class Material;
}

class Arrow : public platform::ComponentOf<Arrow> {
public:
    static constexpr const char* kTypeName = "Arrow";

    std::vector<std::shared_ptr<platform::Material>> m_Materials;  // at least one
    float m_Interval = 0.5f;                                       // seconds per material

    // Each enabling starts again from the first material; disabling or deactivation ends the cycle.
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Routine cycleMaterials();
    platform::RoutineHandle m_cycle;
};
