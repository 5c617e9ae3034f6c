#pragma once
// A box collider: a box given by centre and size in its object's local frame, placed by the object's
// world transform (rotation and non-uniform scale included). The object's layer is its filter bit.
//
// It takes part in queries while it is enabled on an active object, from the moment it is enabled to
// the moment it is disabled; moving its object, or changing its layer, is seen by the next query.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxMath.h"

namespace platform {

class PhysicsWorld;

class BoxCollider : public ComponentOf<BoxCollider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";

    BoxCollider();
    // Copies the settings; the copy registers with the world when it is enabled.
    BoxCollider(const BoxCollider& other);
    BoxCollider& operator=(const BoxCollider&) = delete;
    ~BoxCollider() override;

    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    // Full size along the local axes (default one unit each way).
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);
    // A trigger is reported in contacts like a solid collider; the contact says which it was.
    bool IsTrigger() const { return m_trigger; }
    void SetTrigger(bool trigger);
    // Layers whose colliders this one reports contacts with (OnContactEnter / OnContactExit on the
    // components of both objects). The default, no layers, keeps static scenery out of the contact pass.
    LayerMask ContactMask() const { return m_contactMask; }
    void SetContactMask(LayerMask mask);

    // In the physics world now (enabled on an active object).
    bool IsRegistered() const { return m_body != nullptr; }
    // The box in world space as the next query sees it.
    Obb WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    void MarkDirty();

    Vector3 m_center{0.0f};
    Vector3 m_size{1.0f};
    bool m_trigger = false;
    LayerMask m_contactMask = 0;

    // Owned by the world while registered.
    PhysicsWorld* m_world = nullptr;
    void* m_body = nullptr;
    // Creation order among colliders, assigned at the first registration; orders query results.
    uint64_t m_ordinal = 0;
};

}  // namespace platform
