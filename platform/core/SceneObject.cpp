/*
 * Keeps one node of the scene tree: its place among siblings, its local pose, its effective active
 * state and its components. World poses are computed from the local ones up the parent chain on
 * every read, so the dirty flag caches nothing. It says whether anybody has read the pose since
 * the last change: reads clear it, and the next change sets it down the subtree and tells the
 * components that watch transforms once. Parent, active and component changes hand their lifecycle
 * work to the scene, whose root, template and pending lists this code edits directly. Templates go
 * through the same code but never become active.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, SharedText name, bool isTemplate)
    : m_scene(&scene), m_name(name), m_isTemplate(isTemplate) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetName(std::string_view name) {
    if (m_name == name) return;
    m_name = name;
    if (!m_isTemplate) NotifyPlaceChanged();
}

// A template keeps its tag as plain data, outside the scene's tag index. For a scene object the
// index call comes before the hooks run, so they are told only after it.
void SceneObject::SetTag(std::string_view tag) {
    if (m_tag == tag) return;
    m_tag = tag;
    if (m_isTemplate) return;
    m_scene->IndexTag(this);
    NotifyPlaceChanged();
}

// Goes down the whole subtree, inactive objects included, because a rename also changes the path
// of everything below. The loops hold iterators, so an OnPlaceChanged hook must not add components
// or change the child list of an object being walked.
void SceneObject::NotifyPlaceChanged() {
    for (auto& c : m_components)
        if (c->m_hooks.placeEvents) c->OnPlaceChanged();
    for (SceneObject* child : m_children) child->NotifyPlaceChanged();
}

void SceneObject::SetLayer(int layer) {
    PLATFORM_ASSERT(layer >= 0 && layer < Layers::Count, "SceneObject::SetLayer(): layer out of range");
    if (m_layer == layer) return;
    // Only this object changes layer; children keep theirs. The hooks are called directly because
    // MarkWorldDirty would stay silent on an object that is already dirty.
    m_layer = static_cast<uint8_t>(layer);
    // Colliders filter by their object's layer, so they re-sync like after a move.
    for (auto& c : m_components)
        if (c->m_hooks.transformEvents) c->OnTransformChanged();
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (m_isTemplate) return;
    UpdateActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
}

// Brings the effective state in line with the parent's and passes it on only when it really
// changed. A child switched on under an inactive parent therefore stays inactive until the
// parent's own change reaches it.
void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    // An object waiting for destruction counts as inactive, so SetActive(true) cannot bring it
    // back before the end of the frame.
    const bool now = parentActive && m_activeSelf && !m_isTemplate && !m_pendingDestroy;
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // The components and children are read one after another below; asking for all of them first
    // lets their misses of the cache overlap (a design's tens of thousands of objects lie apart).
    for (const auto& c : m_components) __builtin_prefetch(c.get());
    for (SceneObject* child : m_children) __builtin_prefetch(child);
    if (now) {
        // Indexing with a fresh size on each pass keeps the walk valid if a call makes the list
        // grow.
        for (size_t i = 0; i < m_components.size(); ++i) m_scene->ActivateComponent(m_components[i].get());
    } else {
        for (size_t i = 0; i < m_components.size(); ++i) m_scene->DeactivateComponent(m_components[i].get(), true);
    }
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->UpdateActiveInHierarchy(now);
}

SceneObject* SceneObject::Child(size_t index) const {
    PLATFORM_ASSERT(index < m_children.size(), "SceneObject::Child(): index out of range");
    return m_children[index];
}

// Searches direct children by name, or deeper by path: "Panel/Button" looks for "Panel" here and
// "Button" below it. When several children share the first name, a failed search below one goes on
// to the next. Inactive children are found too.
SceneObject* SceneObject::FindChild(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view first = name.substr(0, slash);
    for (SceneObject* child : m_children) {
        if (child->m_name != first) continue;
        if (slash == std::string_view::npos) return child;
        if (SceneObject* found = child->FindChild(name.substr(slash + 1))) return found;
    }
    return nullptr;
}

int SceneObject::SiblingIndex() const {
    const ObjectList& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    ObjectList& siblings = m_parent ? m_parent->m_children : (m_isTemplate ? m_scene->m_templates : m_scene->m_roots);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index is the final position, counted with the object already taken out. Moving B to 2 in
    // A B C D leaves A C D and gives A C B D; an index of 9 is clamped to 3, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

std::string SceneObject::Path() const {
    if (!m_parent) return m_name;
    return m_parent->Path() + "/" + m_name.Str();
}

// Afterwards the object is in no list at all, so the caller must put it into one, as SetParent
// does.
void SceneObject::DetachFromParent() {
    if (m_parent) {
        // Children most often leave soon after they came (a copy made beside its source and moved to
        // its own parent), so the search starts from the end, and so does the shifting.
        auto& siblings = m_parent->m_children;
        // The object must be in the list. A reverse iterator's base() lies one element further on,
        // hence the step: for B in A B C, next() moves to A, whose base() is B.
        siblings.erase(std::next(std::find(siblings.rbegin(), siblings.rend(), this)).base());
        m_parent = nullptr;
    } else if (m_isTemplate) {
        auto& t = m_scene->m_templates;
        auto it = std::find(t.begin(), t.end(), this);
        if (it != t.end()) t.erase(it);
    } else {
        m_scene->RemoveRoot(this);
    }
}

void SceneObject::SetParent(SceneObject* parent, KeepWorldPose keep) {
    if (parent == m_parent) return;
    PLATFORM_ASSERT(!parent || parent->m_scene == m_scene, "SceneObject::SetParent(): parent belongs to another scene");
    PLATFORM_ASSERT(parent != this && !(parent && parent->IsChildOf(this)),
                    "SceneObject::SetParent(): an object cannot become its own descendant");
    PLATFORM_ASSERT(!parent || parent->m_isTemplate == m_isTemplate,
                    "SceneObject::SetParent(): templates and scene objects do not mix");
    Vector3 worldPos{};
    Quaternion worldRot{};
    Vector3 worldScale{};
    // The world pose has to be read while the old parent is still linked. Without keeping it, the
    // local pose stays and the object may jump in the world.
    if (keep == KeepWorldPose::Yes) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    DetachFromParent();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    } else if (m_isTemplate) {
        m_scene->m_templates.push_back(this);
    } else {
        m_scene->AddRoot(this);
    }
    if (keep == KeepWorldPose::Yes) {
        const Quaternion parentRot = parent ? parent->Rotation() : Quaternion(1, 0, 0, 0);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        m_localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally. An axis the parent
        // flattens to zero gets 0 instead of a division by zero.
        m_localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
        m_localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    }
    // Comes after the new parent and pose are set, since a watcher may read the world pose from
    // within its hook.
    MarkWorldDirty();
    UpdateActiveInHierarchy(parent ? parent->m_activeInHierarchy : !m_isTemplate);
}

void SceneObject::MarkWorldDirty() {
    // A dirty object has only dirty objects below it (a clean matrix needs a clean parent), and their
    // watchers were told when they became dirty, so there is nothing more to do.
    if (m_worldDirty) return;
    m_worldDirty = true;
    if (m_transformWatchers)
        for (auto& c : m_components)
            if (c->m_hooks.transformEvents) c->OnTransformChanged();
    for (SceneObject* c : m_children) c->MarkWorldDirty();
}

void SceneObject::SetLocalPosition(const Vector3& p) {
    m_localPosition = p;
    MarkWorldDirty();
}

void SceneObject::SetLocalRotation(const Quaternion& q) {
    m_localRotation = glm::normalize(q);
    MarkWorldDirty();
}

Vector3 SceneObject::LocalEulerAngles() const { return QuaternionToEuler(m_localRotation); }

void SceneObject::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

void SceneObject::SetLocalScale(const Vector3& s) {
    m_localScale = s;
    MarkWorldDirty();
}

void SceneObject::SetLocalPose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    m_localPosition = position;
    m_localRotation = glm::normalize(rotation);
    m_localScale = scale;
    // One mark after all three values, so a watcher reading the pose in its hook never sees it
    // half set.
    MarkWorldDirty();
}

namespace {
bool IdentityPose(const Vector3& p, const Quaternion& q, const Vector3& s) {
    return p == Vector3(0.0f) && q == Quaternion(1, 0, 0, 0) && s == Vector3(1.0f);
}
}  // namespace

Matrix4 SceneObject::LocalToWorld() const {
    m_worldDirty = false;
    const Matrix4 local = ComposeTRS(m_localPosition, m_localRotation, m_localScale);
    // Parents that stand at the origin unturned and unscaled (a design's groups) add nothing.
    const SceneObject* p = m_parent;
    while (p && IdentityPose(p->m_localPosition, p->m_localRotation, p->m_localScale)) {
        // Skipped parents are marked clean as well. If one stayed dirty, its next move would
        // return early in MarkWorldDirty and this object's watchers would not hear of it.
        p->m_worldDirty = false;
        p = p->m_parent;
    }
    return p ? p->LocalToWorld() * local : local;
}

// Arms the change notice without the cost of computing a matrix, for a caller that needs to hear
// of the next move but not the pose now.
void SceneObject::WatchNextChange() const {
    // A clean object has only clean objects above it, so the walk stops at the first clean one.
    for (const SceneObject* o = this; o && o->m_worldDirty; o = o->m_parent) o->m_worldDirty = false;
}

Matrix4 SceneObject::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vector3 SceneObject::Position() const {
    if (!m_parent) {
        m_worldDirty = false;
        return m_localPosition;
    }
    return PositionUnder(m_parent->LocalToWorld());
}

// Lets a caller reuse one parent matrix for many children. It must be the parent's current
// LocalToWorld(), which also cleaned the parents; only this object's flag is cleared here.
Vector3 SceneObject::PositionUnder(const Matrix4& parentWorld) const {
    PLATFORM_ASSERT(m_parent, "SceneObject::PositionUnder(): the object has no parent");
    // The translation column of LocalToWorld() alone, summed in the order the whole product sums it.
    m_worldDirty = false;
    const Vector3& p = m_localPosition;
    return Vector3(parentWorld[0] * p.x + parentWorld[1] * p.y + parentWorld[2] * p.z + parentWorld[3] * 1.0f);
}

void SceneObject::SetPosition(const Vector3& p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

Quaternion SceneObject::Rotation() const {
    Quaternion q = m_localRotation;
    // Each parent multiplies from the left, so the local rotation applies first and the root's
    // last. Scale plays no part, and the dirty flags stay as they are.
    for (const SceneObject* o = m_parent; o; o = o->m_parent) q = o->m_localRotation * q;
    return q;
}

void SceneObject::SetRotation(const Quaternion& q) {
    SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * q : q);
}

Vector3 SceneObject::EulerAngles() const { return QuaternionToEuler(Rotation()); }

void SceneObject::SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }

Vector3 SceneObject::LossyScale() const {
    // Scale as seen along this object's own axes, so a rotated parent's scale lands on the right axis.
    const Matrix4& m = LocalToWorld();
    const glm::mat3 r = glm::mat3_cast(Rotation());
    // Undoing the world rotation leaves the scale on the diagonal. With a parent scaled (2,1,1)
    // and this object turned 90 degrees about z, its y axis lies along the parent's x, giving
    // (1,2,1). Any skew lands off the diagonal and is dropped.
    const glm::mat3 rs = glm::transpose(r) * glm::mat3(m);
    return {rs[0][0], rs[1][1], rs[2][2]};
}

Vector3 SceneObject::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorld() * Vector4(local, 1.0f));
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(LocalToWorld()) * Vector4(world, 1.0f));
}

// Only rotation applies, so the vector keeps its length whatever the scale or position.
Vector3 SceneObject::TransformDirection(const Vector3& local) const { return Rotation() * local; }

Vector3 SceneObject::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(Rotation()) * world;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    PLATFORM_ASSERT(component && !component->m_object, "SceneObject::AddComponent(): component already attached");
    component->m_object = this;
    Component* raw = component.get();
    // MarkWorldDirty skips the component loop while this count is zero, so the hook flag must be
    // set before the component is attached.
    if (raw->m_hooks.transformEvents) ++m_transformWatchers;
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy) m_scene->ActivateComponent(raw);
}

void SceneObject::RemoveComponent(Component* component) {
    PLATFORM_ASSERT(component && component->m_object == this, "SceneObject::RemoveComponent(): not a component of this object");
    if (component->m_hooks.removed) return;
    // Like a destroyed object: out of the frame and the queries now, deleted at the end of the frame.
    component->m_hooks.removed = true;
    m_scene->DeactivateComponent(component, true);
    m_scene->m_pendingComponentRemoval.emplace_back(component);
}

}  // namespace platform
