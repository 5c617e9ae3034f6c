#include "platform/physics/BoxCollider.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

BoxCollider::BoxCollider() { WantTransformEvents(); }

BoxCollider::BoxCollider(const BoxCollider& other)
    : ComponentOf<BoxCollider>(other),
      m_center(other.m_center),
      m_size(other.m_size),
      m_trigger(other.m_trigger),
      m_contactMask(other.m_contactMask) {}

BoxCollider::~BoxCollider() {
    // The frame loop disables every component before it is deleted; this only covers odd teardown.
    if (m_world && m_body) m_world->Unregister(*this);
}

void BoxCollider::SetCenter(const Vector3& center) {
    m_center = center;
    MarkDirty();
}

void BoxCollider::SetSize(const Vector3& size) {
    m_size = size;
    MarkDirty();
}

void BoxCollider::SetTrigger(bool trigger) { m_trigger = trigger; }

void BoxCollider::SetContactMask(LayerMask mask) {
    if (m_contactMask == mask) return;
    m_contactMask = mask;
    if (m_world && m_body) m_world->UpdateContactMask(*this);
}

Obb BoxCollider::WorldBox() const {
    const SceneObject& object = GetSceneObject();
    const Matrix4& m = object.LocalToWorld();
    const glm::mat3 r = glm::mat3_cast(object.Rotation());
    // Scale along the object's own axes, as the object reports it (exact unless a rotated child sits
    // under a non-uniformly scaled parent, where no box fits exactly).
    const Vector3 scale(glm::dot(r[0], Vector3(m[0])), glm::dot(r[1], Vector3(m[1])), glm::dot(r[2], Vector3(m[2])));
    Obb box;
    box.center = Vector3(m * Vector4(m_center, 1.0f));
    box.axes[0] = r[0];
    box.axes[1] = r[1];
    box.axes[2] = r[2];
    box.halfExtents = glm::abs(m_size * scale) * 0.5f;
    return box;
}

void BoxCollider::OnEnable() { GetScene().GetModule<PhysicsWorld>().Register(*this); }

void BoxCollider::OnDisable() {
    if (m_world && m_body) m_world->Unregister(*this);
}

void BoxCollider::OnTransformChanged() { MarkDirty(); }

void BoxCollider::MarkDirty() {
    if (m_world && m_body) m_world->MarkDirty(*this);
}

}  // namespace platform
