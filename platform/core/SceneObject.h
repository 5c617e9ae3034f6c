#pragma once
// Scene objects: a transform, a name, a tag, a layer, an active flag, ordered children, components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/CompactList.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SharedText.h"

namespace platform {

class Scene;
class SceneObject;

enum class KeepWorldPose { Yes, No };

using ObjectList = CompactList<SceneObject*>;
using ComponentList = CompactList<std::unique_ptr<Component>>;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    Scene& GetScene() const { return *m_scene; }
    // Template objects live outside the scene: they get no lifecycle calls and are in no query.
    bool IsTemplate() const { return m_isTemplate; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string_view name);
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string_view tag);
    int Layer() const { return m_layer; }
    void SetLayer(int layer);
    void SetLayer(std::string_view name) { SetLayer(Layers::FromName(name)); }
    uint64_t Serial() const { return m_serial; }
    // Where tag queries list it: its creation order, until Scene::MoveToEndOfTagOrder moves it.
    uint64_t TagOrder() const { return m_tagOrder; }

    // Active flags.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // True once Scene::Destroy was called: the object is inactive in the hierarchy from then on and
    // disappears at the end of the frame.
    bool IsBeingDestroyed() const { return m_pendingDestroy; }

    // Hierarchy.
    SceneObject* Parent() const { return m_parent; }
    // Re-parents; with KeepWorldPose::Yes the world position, rotation and (as far as it can) scale stay.
    void SetParent(SceneObject* parent, KeepWorldPose keep = KeepWorldPose::Yes);
    size_t ChildCount() const { return m_children.size(); }
    SceneObject* Child(size_t index) const;
    // First direct child with that name, or null. A name with "/" walks down the path.
    SceneObject* FindChild(std::string_view name) const;
    const ObjectList& Children() const { return m_children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0)); }
    bool IsChildOf(const SceneObject* ancestor) const;
    // Names from the root down, joined by "/".
    std::string Path() const;

    // Local pose.
    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s);
    void SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    // World pose.
    Vector3 Position() const;
    // Position() of a child, with its parent's LocalToWorld() handed in: for reading many children of
    // one parent without composing the parent's matrix for each.
    Vector3 PositionUnder(const Matrix4& parentWorld) const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // World scale taken from the world matrix (exact without skew).
    Vector3 LossyScale() const;
    // Composed from the poses up the chain on every call: a design holds several objects per block,
    // and a kept copy would cost each of them 64 bytes for reads that come mostly once per change.
    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    // Makes the next change of this object's pose, or of one above it, be reported to its watchers
    // again, as a read of the world matrix does, without composing it: for a watcher that reads only
    // the local pose of what it heard of.
    void WatchNextChange() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 Forward() const { return TransformDirection({0, 0, 1}); }
    Vector3 Up() const { return TransformDirection({0, 1, 0}); }
    Vector3 Right() const { return TransformDirection({1, 0, 0}); }

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            // A final type has no subtypes: its own type names it, which is found without the walk
            // of the base classes a failed dynamic_cast takes.
            if constexpr (std::is_final_v<T>) {
                Component& component = *c;
                if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // This object, then its descendants depth first in child order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && !m_isTemplate) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (SceneObject* child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && !m_isTemplate) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* child : m_children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object, then its parents up to the root.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const ComponentList& Components() const { return m_components; }
    // Removes a component the way Scene::Destroy removes objects: disabled at once, deleted at the end
    // of the frame.
    void RemoveComponent(Component* component);

private:
    friend class Scene;
    friend class Component;
    SceneObject(Scene& scene, SharedText name, bool isTemplate);

    void AttachComponent(std::unique_ptr<Component> component);
    void MarkWorldDirty();
    // Tells the components of this object and everything below it that want to know that their place
    // changed (Component::OnPlaceChanged).
    void NotifyPlaceChanged();
    void UpdateActiveInHierarchy(bool parentActive);
    void DetachFromParent();

    // Ordered so that nothing pads between them: a design holds several objects per block.
    Scene* m_scene;
    SharedText m_name;
    SharedText m_tag = SharedText::Untagged();
    uint64_t m_serial = 0;
    uint64_t m_tagOrder = 0;

    SceneObject* m_parent = nullptr;
    ObjectList m_children;
    ComponentList m_components;
    uint8_t m_layer = 0;
    uint16_t m_transformWatchers = 0;  // components on this object that want transform events
    bool m_isTemplate : 1 = false;
    bool m_activeSelf : 1 = true;
    bool m_activeInHierarchy : 1 = false;
    bool m_pendingDestroy : 1 = false;
    // Set by a change of pose, cleared by a read of the world matrix: the watchers below hear of
    // changes only once between two reads.
    mutable bool m_worldDirty : 1 = true;

    Vector3 m_localPosition{0.0f};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1.0f};
};

}  // namespace platform
