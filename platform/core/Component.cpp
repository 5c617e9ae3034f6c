/*
 * Backs the component behaviour that depends on the owning object and its scene: enabling, and
 * starting or stopping routines. The enabled flag lives here, while the scene runs the activation
 * and its scheduler holds the routines.
 */
#include "platform/core/Component.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

// Copying skips the derived class's default constructor, where event wishes are made, so both bits
// are carried over here.
Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {
    m_hooks.transformEvents = other.m_hooks.transformEvents;
    m_hooks.placeEvents = other.m_hooks.placeEvents;
}

Component::~Component() = default;

Scene& Component::GetScene() const {
    PLATFORM_ASSERT(m_object, "Component::GetScene(): component is not attached");
    return m_object->GetScene();
}

const Time& Component::GetTime() const { return GetScene().GetTime(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_object && m_object->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // On a template or inactive object only the flag changes.
    if (!m_object || m_object->IsTemplate() || !m_object->ActiveInHierarchy()) return;
    if (enabled)
        GetScene().ActivateComponent(this);
    else
        GetScene().DeactivateComponent(this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_object || !m_object->ActiveInHierarchy()) {
        Log::Error(std::string("Component::StartRoutine(): ") + TypeName() + " is on an inactive object");
        return {};
    }
    // Set before Start, which already runs the routine up to its first wait.
    m_hooks.routines = true;
    return GetScene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (auto state = handle.Lock()) GetScene().Routines().Stop(state);
    handle.Reset();
}

void Component::StopAllRoutines() {
    if (m_object) GetScene().Routines().StopAll(this);
}

}  // namespace platform
