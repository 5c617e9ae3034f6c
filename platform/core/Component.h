#pragma once
// Behaviours attached to scene objects.
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class SceneObject;
class Scene;
class Time;
struct Contact;

class Component : public Object {
public:
    Component() = default;
    // A copy belongs to no object yet and has seen none of the lifecycle.
    Component(const Component& other);
    ~Component() override;

    SceneObject& GetSceneObject() const { return *m_object; }
    SceneObject* GetSceneObjectPtr() const { return m_object; }
    Scene& GetScene() const;
    const Time& GetTime() const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Awake has run: the component has been on an active object.
    bool HasAwoken() const { return m_hooks.awoken; }
    // True from the call of its destroy hook on (the object or the component is going away).
    bool IsDestroyed() const { return m_hooks.destroyed; }

    // Runs the routine until its first wait; it resumes from the frame loop. The routine stops when it
    // is stopped through the handle, or when this component's object is deactivated or the component
    // is destroyed or removed; disabling the component alone leaves its routines running.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Makes a copy of the most derived type (for copying templates).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() { m_hooks.noUpdate = true; }
    virtual void LateUpdate() { m_hooks.noLateUpdate = true; }
    virtual void OnDestroy() {}
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnContactExit(const Contact&) {}
    // Called when this object's world transform changes (or its layer), for components that asked
    // for it.
    virtual void OnTransformChanged() {}
    // Called when this object or one above it got another tag or name, or its place in the order of
    // tag queries changed, for components that asked for it.
    virtual void OnPlaceChanged() {}

protected:
    // Components that track their object's pose (colliders, renderers) call this in their constructor.
    void WantTransformEvents() { m_hooks.transformEvents = true; }
    // The same for OnPlaceChanged.
    void WantPlaceEvents() { m_hooks.placeEvents = true; }

private:
    friend class SceneObject;
    friend class Scene;
    // One bit each: a design holds several components per block.
    struct HookState {
        bool awoken : 1 = false;
        bool started : 1 = false;
        bool enabledCalled : 1 = false;  // OnEnable ran without a matching OnDisable
        bool noUpdate : 1 = false;
        bool noLateUpdate : 1 = false;
        bool transformEvents : 1 = false;
        bool placeEvents : 1 = false;
        bool destroyed : 1 = false;
        bool removed : 1 = false;  // SceneObject::RemoveComponent was called
        // It has started a routine at some time: only such components have routines to stop when
        // they are disabled (the scheduler's list is searched for them), a design's blocks have none.
        bool routines : 1 = false;
    };
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    HookState m_hooks;
    int m_updateSlot = -1;
    int m_lateSlot = -1;
};

// Gives a component its copy and its type name: class Foo : public ComponentOf<Foo, Base = Component>.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const char* TypeName() const override { return Derived::kTypeName; }
};

}  // namespace platform
