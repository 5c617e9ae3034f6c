/*
 * Builds, copies, searches and destroys the trees of one scene and runs its frames. Every object
 * comes from NewObject and then hangs below a parent, among the roots or among the templates.
 * Component hooks go through ActivateComponent, DeactivateComponent and RetireComponent, whose
 * flags keep each hook in its place: Awake, OnEnable, Start, updates, OnDisable, OnDestroy.
 * RunFrame fixes the order of the steps. Hooks may start, stop or doom components in the middle of
 * a step, so the lists they touch are nulled, swapped or checked through handles, and tidied
 * later.
 */
#include "platform/core/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/core/Assert.h"

namespace platform {

Scene::Scene() = default;

// The loops test for emptiness afresh each time, so a root or template that a destroy hook adds
// meanwhile is taken down too. Modules are popped from the back, the highest Order first.
Scene::~Scene() {
    m_shuttingDown = true;
    while (!m_roots.empty()) DestroyTree(m_roots.back());
    while (!m_templates.empty()) DestroyTree(m_templates.back());
    // Modules go last: components talk to them while they are taken down.
    while (!m_modules.empty()) m_modules.pop_back();
}

size_t Scene::NextModuleSlot() {
    // One counter serves the whole process, so a scene's slot table can have gaps for modules it
    // was never given; AddModule fills those with null.
    static std::atomic<size_t> next{0};
    return next++;
}

void Scene::AddModule(size_t slot, std::unique_ptr<SceneModule> module) {
    SceneModule* raw = module.get();
    // upper_bound places a module behind those of equal Order, so ties run in the order they were
    // added: with orders 0, 10, 20, another 10 goes in just before the 20.
    auto at = std::upper_bound(m_modules.begin(), m_modules.end(), raw->Order(),
                               [](int order, const std::unique_ptr<SceneModule>& m) { return order < m->Order(); });
    m_modules.insert(at, std::move(module));
    if (slot >= m_moduleBySlot.size()) m_moduleBySlot.resize(slot + 1, nullptr);
    m_moduleBySlot[slot] = raw;
}

void Scene::MissingModule(const char* mangledType) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free below, once the message holds
    // its own copy. If demangling fails, the status is not 0 and the mangled name is shown
    // instead.
    char* name = abi::__cxa_demangle(mangledType, nullptr, nullptr, &status);
    const std::string message = std::string("Scene::GetModule(): no ") + (status == 0 ? name : mangledType) +
                                " in this scene; add it at start-up with Scene::AddModule()";
    std::free(name);
    PLATFORM_ASSERT(false, message.c_str());
    std::abort();
}

// Gives the object its serial but links it nowhere; the caller must do that. The tag order starts
// equal to the serial, so tagged objects are found in creation order until one is moved to the
// end.
SceneObject* Scene::NewObject(SharedText name, bool isTemplate) {
    SceneObject* o = new SceneObject(*this, name, isTemplate);
    o->m_serial = o->m_tagOrder = m_nextSerial++;
    return o;
}

void Scene::AddRoot(SceneObject* object) { m_roots.push_back(object); }

// Erasing shifts the later roots down, which keeps their order; an object that is not a root is
// ignored.
void Scene::RemoveRoot(SceneObject* object) {
    auto it = std::find(m_roots.begin(), m_roots.end(), object);
    if (it != m_roots.end()) m_roots.erase(it);
}

SceneObject* Scene::CreateObject(std::string_view name, SceneObject* parent) {
    PLATFORM_ASSERT(!parent || !parent->IsTemplate(), "Scene::CreateObject(): parent is a template; use CreateTemplate()");
    SceneObject* o = NewObject(name, false);
    if (parent) {
        o->m_parent = parent;
        parent->m_children.push_back(o);
    } else {
        AddRoot(o);
    }
    // Done after linking. A root has no parent to ask and counts as standing below an active one.
    o->UpdateActiveInHierarchy(parent ? parent->m_activeInHierarchy : true);
    return o;
}

// Templates hang only below templates, and no activity is worked out for them here, so making one
// starts nothing.
SceneObject* Scene::CreateTemplate(std::string_view name, SceneObject* parent) {
    PLATFORM_ASSERT(!parent || parent->IsTemplate(), "Scene::CreateTemplate(): parent is not a template");
    SceneObject* o = NewObject(name, true);
    if (parent) {
        o->m_parent = parent;
        parent->m_children.push_back(o);
    } else {
        m_templates.push_back(o);
    }
    return o;
}

// Sorted by source address so that RedirectCopiedRefs can look up a copy by binary search. Objects
// and components share one list, as a handle may point at either.
struct CopyPair {
    const Object* source;
    Object* copy;
    bool operator<(const CopyPair& o) const { return source < o.source; }
};
// The order list holds the copied objects depth first, parents before children, which StartCopies
// depends on.
struct Scene::CopyBuffers {
    CloneContext context;
    std::vector<CopyPair> pairs;
    std::vector<SceneObject*> order;
};

// Copies the whole tree, redirects its handles, links it and indexes its tags before any hook
// runs, so Awake already sees a complete tree in its place.
SceneObject* Scene::Instantiate(const SceneObject& source, SceneObject* parent) {
    PLATFORM_ASSERT(!parent || !parent->IsTemplate(), "Scene::Instantiate(): parent is a template");
    // Working lists are kept between copies (one set per nesting level: Awake may copy again), so a
    // copy allocates only the objects and components it makes.
    if (m_copyDepth == m_copyBuffers.size()) m_copyBuffers.push_back(std::make_unique<CopyBuffers>());
    // Each set is allocated on its own, so this reference stays valid when a copy made inside
    // Awake lengthens the list of sets.
    CopyBuffers& buffers = *m_copyBuffers[m_copyDepth++];
    struct DepthGuard {
        size_t& depth;
        // Gives the set back however the function is left, by an exception as well.
        ~DepthGuard() { --depth; }
    } depthGuard{m_copyDepth};

    SceneObject* root = CopyTree(source, buffers);
    RedirectCopiedRefs(buffers);
    if (parent) {
        root->m_parent = parent;
        parent->m_children.push_back(root);
    } else {
        AddRoot(root);
    }
    // CopyObject writes the tag field directly, so the copies are not in the tag lists until now.
    for (SceneObject* o : buffers.order)
        if (o->m_tag != "Untagged") IndexTag(o);
    // Below an inactive parent the copies get no hooks here.
    if (!parent || parent->m_activeInHierarchy) StartCopies(buffers.order);
    return root;
}

// Handles are noted only while this runs. The previous context is put back afterwards, so handles
// copied later, in Awake for instance, are not taken for part of this copy. The notes are
// addresses of handles, so they have to be used before hooks get a chance to move or destroy those
// handles.
SceneObject* Scene::CopyTree(const SceneObject& source, CopyBuffers& buffers) {
    buffers.context.copiedRefs.clear();
    buffers.pairs.clear();
    buffers.order.clear();
    CloneContext* outer = CloneContext::s_current;
    CloneContext::s_current = &buffers.context;
    SceneObject* root = CopyObject(source, nullptr, buffers);
    CloneContext::s_current = outer;
    return root;
}

// Depth first; components are copied with their object, the handles they copy noted.
SceneObject* Scene::CopyObject(const SceneObject& src, SceneObject* into, CopyBuffers& buffers) {
    // The copy is always a scene object, even when the source is a template.
    SceneObject* o = NewObject(src.m_name, false);
    o->m_tag = src.m_tag;
    o->m_layer = src.m_layer;
    o->m_activeSelf = src.m_activeSelf;
    o->m_localPosition = src.m_localPosition;
    o->m_localRotation = src.m_localRotation;
    o->m_localScale = src.m_localScale;
    o->m_parent = into;
    if (into) into->m_children.push_back(o);
    buffers.pairs.push_back({&src, o});
    buffers.order.push_back(o);
    o->m_components.reserve(src.m_components.size());
    for (const auto& c : src.m_components) {
        std::unique_ptr<Component> copy = c->CloneComponent();
        copy->m_object = o;
        // The count must match the components that want transform events; ProcessDestroys lowers
        // it when it removes one.
        if (copy->m_hooks.transformEvents) ++o->m_transformWatchers;
        buffers.pairs.push_back({c.get(), copy.get()});
        o->m_components.push_back(std::move(copy));
    }
    o->m_children.reserve(src.m_children.size());
    // Each call appends its copy to the children of o, so they keep the order of the source.
    for (const SceneObject* child : src.m_children) CopyObject(*child, o, buffers);
    return o;
}

// Handles that pointed into the source tree now point to the matching copies.
void Scene::RedirectCopiedRefs(CopyBuffers& buffers) {
    std::vector<CopyPair>& pairs = buffers.pairs;
    std::sort(pairs.begin(), pairs.end());
    // A handle to something outside the source tree keeps its target. With sources at 16, 32 and
    // 64, a target at 48 makes the search stop at 64; the comparison of the source then fails and
    // the handle is left alone.
    for (RefBase* ref : buffers.context.copiedRefs) {
        const Object* target = ref->GetObject();
        if (!target) continue;
        auto it = std::lower_bound(pairs.begin(), pairs.end(), CopyPair{target, nullptr});
        if (it != pairs.end() && it->source == target) ref->Assign(it->copy);
    }
}

// Everything in the copy is awake before anything in it is enabled.
void Scene::StartCopies(const std::vector<SceneObject*>& order) {
    // Parents come first in the list, so a parent's flag is final when its children read it. With
    // the root on, A below it off and B below A on, A gets false and so does B.
    for (SceneObject* o : order)
        o->m_activeInHierarchy = o->m_activeSelf && (!o->m_parent || o->m_parent->m_activeInHierarchy);
    for (SceneObject* o : order) {
        if (!o->m_activeInHierarchy) continue;
        // Counted by index and against the current size, because Awake may add components to the
        // object.
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (!c->m_hooks.awoken) {
                // Set before the call, so an activation that reaches this component from inside
                // its own Awake does not call it again.
                c->m_hooks.awoken = true;
                c->Awake();
            }
        }
    }
    // The flag is read again, as an Awake may have switched objects off. A component that has not
    // been woken yet gets its Awake from ActivateComponent.
    for (SceneObject* o : order) {
        if (!o->m_activeInHierarchy) continue;
        for (size_t i = 0; i < o->m_components.size(); ++i) ActivateComponent(o->m_components[i].get());
    }
}

// The placement follows the copying, so Awake and OnEnable still see the source's local placement,
// while Start, which waits for ProcessStarts, sees the one given here.
SceneObject* Scene::Instantiate(const SceneObject& source, SceneObject* parent, const Vector3& position,
                                const Quaternion& rotation) {
    SceneObject* o = Instantiate(source, parent);
    o->SetPosition(position);
    o->SetRotation(rotation);
    return o;
}

// Keeps each tag's list sorted by tag order. A new object has the highest order and is appended;
// an older one that gets the tag later is inserted: order 5 goes between 3 and 7. Untagged objects
// are not listed, so a search for "Untagged" finds nothing.
void Scene::IndexTag(SceneObject* object) {
    if (object->m_tag == "Untagged") return;
    std::vector<TagEntry>& list = m_tags[object->m_tag];
    const uint64_t order = object->m_tagOrder;
    if (list.empty() || list.back().order < order) {
        list.push_back({order, Ref<SceneObject>(object)});
        return;
    }
    auto it = std::lower_bound(list.begin(), list.end(), order,
                               [](const TagEntry& e, uint64_t s) { return e.order < s; });
    // Orders are handed out once, so an equal one belongs to this same object, and its old entry
    // becomes valid again.
    if (it != list.end() && it->order == order) return;  // a stale entry of a re-tagged object
    list.insert(it, {order, Ref<SceneObject>(object)});
}

// Also tidies the list, since nothing removes entries when an object dies or changes its tag.
// Inactive objects keep their entries but are not reported. With A alive, B gone and C alive, C
// moves to position 1 and the list is cut to 2.
void Scene::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) {
    out.clear();
    auto it = m_tags.find(std::string(tag));
    if (it == m_tags.end()) return;
    std::vector<TagEntry>& list = it->second;
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        SceneObject* o = list[i].object.Get();
        // Gone, re-tagged or moved in the order: drop the entry.
        if (!o || o->m_tag != tag || o->m_tagOrder != list[i].order) continue;
        if (keep != i) list[keep] = list[i];
        ++keep;
        if (o->m_activeInHierarchy) out.push_back(o);
    }
    list.resize(keep);
}

void Scene::MoveToEndOfTagOrder(SceneObject* object) {
    PLATFORM_ASSERT(object && !object->IsTemplate(), "Scene::MoveToEndOfTagOrder(): not a scene object");
    // Drawn from the same counter as the serials, so it is higher than every order in the lists
    // and the new entry can be appended without a search.
    object->m_tagOrder = m_nextSerial++;
    // The old entry is stale from now on; the new one is the last.
    if (object->m_tag != "Untagged") m_tags[object->m_tag].push_back({object->m_tagOrder, Ref<SceneObject>(object)});
    object->NotifyPlaceChanged();
}

SceneObject* Scene::FindWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    FindAllWithTag(tag, found);
    return found.empty() ? nullptr : found.front();
}

// For "A/B/C" the roots named A are tried in turn and each is asked for "B/C". Several roots may
// share a name, so one without an active match does not end the search.
SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : m_roots) {
        if (root->m_name != first || !root->m_activeInHierarchy) continue;
        if (slash == std::string_view::npos) return root;
        SceneObject* found = root->FindChild(path.substr(slash + 1));
        if (found && found->m_activeInHierarchy) return found;
    }
    return nullptr;
}

void Scene::Destroy(SceneObject* object, When when) {
    if (!object) return;
    // Templates go at once whatever was asked. If the object was already waiting to be destroyed,
    // its handle in the waiting list reads as none and ProcessDestroys passes over it.
    if (when == When::Now || object->IsTemplate()) {
        DestroyTree(object);
        return;
    }
    // An object enters the waiting list once at most, so it cannot be deleted twice at the end of
    // the frame.
    if (object->m_pendingDestroy) return;
    object->m_pendingDestroy = true;
    m_pendingDestroy.emplace_back(object);
    // Out of tag searches, ray casts and overlap queries at once, as a deactivated object is.
    object->UpdateActiveInHierarchy(false);
}

// Awake comes before the check of m_enabled, so a disabled component is woken too. That check
// follows Awake because Awake may change its outcome. A component never started waits for
// ProcessStarts before it gets updates; one enabled again joins the update lists right away.
void Scene::ActivateComponent(Component* c) {
    if (c->m_hooks.destroyed || c->m_hooks.removed) return;
    if (!c->m_hooks.awoken) {
        c->m_hooks.awoken = true;
        c->Awake();
    }
    if (!c->m_enabled || !c->m_object->m_activeInHierarchy || c->m_hooks.enabledCalled) return;
    c->m_hooks.enabledCalled = true;
    c->OnEnable();
    if (!c->m_hooks.started) {
        m_pendingStart.emplace_back(c);
    } else {
        if (!c->m_hooks.noUpdate && c->m_updateSlot < 0) {
            c->m_updateSlot = static_cast<int>(m_update.size());
            m_update.push_back(c);
        }
        if (!c->m_hooks.noLateUpdate && c->m_lateSlot < 0) {
            c->m_lateSlot = static_cast<int>(m_late.size());
            m_late.push_back(c);
        }
    }
}

// Routines are stopped even when the component is not enabled; OnDisable is called only to match
// an earlier OnEnable.
void Scene::DeactivateComponent(Component* c, bool stopRoutines) {
    if (stopRoutines && c->m_hooks.routines) m_routines.StopAll(c);
    if (!c->m_hooks.enabledCalled) return;
    c->m_hooks.enabledCalled = false;
    if (c->m_updateSlot >= 0) {
        // Set to null rather than erased: RunList may be walking this list, and the slots the
        // other components remember must stay right.
        m_update[c->m_updateSlot] = nullptr;
        c->m_updateSlot = -1;
    }
    if (c->m_lateSlot >= 0) {
        m_late[c->m_lateSlot] = nullptr;
        c->m_lateSlot = -1;
    }
    c->OnDisable();
}

void Scene::ProcessStarts() {
    if (m_pendingStart.empty()) return;
    // Components enabled by the starts wait for the next frame. The two lists swap roles and keep
    // their storage, so a frame that starts a whole design does not grow a list from nothing.
    PLATFORM_ASSERT(m_starting.empty(), "Scene::ProcessStarts(): a frame was run from a Start()");
    m_starting.swap(m_pendingStart);
    for (const Ref<Component>& ref : m_starting) {
        Component* c = ref.Get();
        // A component disabled and enabled again before its start is listed twice, and the started
        // flag skips the second entry. One that is disabled now is dropped; enabling it later
        // lists it again.
        if (!c || c->m_hooks.started || !c->m_hooks.enabledCalled) continue;
        c->m_hooks.started = true;
        c->Start();
        if (!c->m_hooks.enabledCalled) continue;  // Start may disable it
        // Runs before RunUpdates, so the first Update comes in the same frame as Start. The slot
        // is already taken if Start disabled the component and enabled it again.
        if (!c->m_hooks.noUpdate && c->m_updateSlot < 0) {
            c->m_updateSlot = static_cast<int>(m_update.size());
            m_update.push_back(c);
        }
        if (!c->m_hooks.noLateUpdate && c->m_lateSlot < 0) {
            c->m_lateSlot = static_cast<int>(m_late.size());
            m_late.push_back(c);
        }
    }
    m_starting.clear();
}

namespace {
// Runs one hook over a list that may lose entries (set to null) or gain entries while it runs; entries
// added during the pass wait for the next frame. Compacts the list afterwards.
template <typename Call, typename SlotOf, typename Skip>
void RunList(std::vector<Component*>& list, Call call, SlotOf slotOf, Skip skip) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        call(c);
        // The entry is compared first because the hook may have disabled or destroyed the
        // component, which leaves null here; then c must not be touched.
        if (list[i] == c && skip(c)) {
            list[i] = nullptr;
            slotOf(c) = -1;
        }
    }
    // Covers entries added during the pass as well, since their slots shift too. From A, null, C,
    // D the list becomes A, C, D, with C in slot 1 and D in slot 2.
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        slotOf(c) = static_cast<int>(keep);
        list[keep++] = c;
    }
    list.resize(keep);
}
}  // namespace

void Scene::RunUpdates() {
    RunList(
        m_update, [](Component* c) { c->Update(); }, [](Component* c) -> int& { return c->m_updateSlot; },
        [](Component* c) { return c->m_hooks.noUpdate; });
}

void Scene::RunLateUpdates() {
    RunList(
        m_late, [](Component* c) { c->LateUpdate(); }, [](Component* c) -> int& { return c->m_lateSlot; },
        [](Component* c) { return c->m_hooks.noLateUpdate; });
}

// May be reached twice for one component, through its own object and through a doomed parent; the
// destroyed flag lets the hooks run once. A component that was never woken gets no OnDestroy.
void Scene::RetireComponent(Component* c) {
    if (c->m_hooks.destroyed) return;
    DeactivateComponent(c, true);
    c->m_hooks.destroyed = true;
    if (c->m_hooks.awoken) c->OnDestroy();
}

void Scene::CallDestroyHooks(SceneObject* object) {
    for (auto& c : object->m_components) RetireComponent(c.get());
    for (SceneObject* child : object->m_children) CallDestroyHooks(child);
}

// The hooks run while the tree is still whole and attached, so they can reach parents, children
// and other components.
void Scene::DestroyTree(SceneObject* object) {
    CallDestroyHooks(object);
    object->DetachFromParent();
    DeleteTree(object);
}

void Scene::ProcessDestroys() {
    if (!m_pendingComponentRemoval.empty()) {
        // Taken out of the member list first, so a removal asked for by a hook in this loop waits
        // for the next call.
        std::vector<Ref<Component>> removals;
        removals.swap(m_pendingComponentRemoval);
        for (const Ref<Component>& ref : removals) {
            Component* c = ref.Get();
            if (!c) continue;
            SceneObject* o = c->m_object;
            RetireComponent(c);
            if (c->m_hooks.transformEvents) --o->m_transformWatchers;
            auto& list = o->m_components;
            // This frees the component, so the watcher count above has to be settled before it.
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }
    }
    if (m_pendingDestroy.empty()) return;
    // Hooks first; objects destroyed by OnDestroy hooks join the same pass.
    for (size_t i = 0; i < m_pendingDestroy.size(); ++i)
        if (SceneObject* o = m_pendingDestroy[i].Get()) CallDestroyHooks(o);

    // The tops of the doomed trees: objects below another doomed object go with it.
    std::vector<SceneObject*> tops;
    tops.reserve(m_pendingDestroy.size());
    for (const Ref<SceneObject>& ref : m_pendingDestroy) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        bool underDoomed = false;
        // Looks at all ancestors, not just the parent: if A and its grandchild C are doomed but B
        // between them is not, C is still left to go with A.
        for (SceneObject* p = o->m_parent; p && !underDoomed; p = p->m_parent) underDoomed = p->m_pendingDestroy;
        if (!underDoomed) tops.push_back(o);
    }
    m_pendingDestroy.clear();

    // One pass over each parent's children (a design's block group has thousands), not one per object.
    auto doomed = [](SceneObject* o) { return o->m_pendingDestroy; };
    std::vector<SceneObject*> parents;
    bool roots = false, templates = false;
    for (SceneObject* o : tops) {
        if (o->m_parent) {
            if (!o->m_parent->m_pendingDestroy) {
                o->m_parent->m_pendingDestroy = true;  // marks "seen" while the list is built
                parents.push_back(o->m_parent);
            }
        } else if (o->m_isTemplate) {
            templates = true;
        } else {
            roots = true;
        }
    }
    for (SceneObject* p : parents) {
        p->m_pendingDestroy = false;
        auto& c = p->m_children;
        c.erase(std::remove_if(c.begin(), c.end(), doomed), c.end());
    }
    if (roots) m_roots.erase(std::remove_if(m_roots.begin(), m_roots.end(), doomed), m_roots.end());
    if (templates) m_templates.erase(std::remove_if(m_templates.begin(), m_templates.end(), doomed), m_templates.end());

    for (SceneObject* o : tops) {
        o->m_parent = nullptr;
        DeleteTree(o);
    }
}

// Calls no hooks; callers run CallDestroyHooks first. Children are deleted before their parent,
// and the links both ways are cleared so that no destructor meets a pointer to a freed object.
void Scene::DeleteTree(SceneObject* object) {
    for (SceneObject* child : object->m_children) {
        child->m_parent = nullptr;
        DeleteTree(child);
    }
    object->m_children.clear();
    delete object;
}

void Scene::WakeAfter(double seconds) {
    // The earliest request wins: in a frame that starts at 100, asking for 5 and then 2 seconds
    // gives 102, and a later 3 changes nothing. Negative times count as 0.
    m_wakeAt = std::min(m_wakeAt, m_time.FrameStartClock() + std::max(seconds, 0.0));
}

// Minus infinity asks for a frame at once, plus infinity means nothing is waiting. Pending starts
// count as urgent because only a frame runs them.
double Scene::NextFrameDue() const {
    if (m_keepAwake || !m_pendingStart.empty()) return -std::numeric_limits<double>::infinity();
    return std::min(m_wakeAt, m_routines.NextDue());
}

void Scene::RunFrame() {
    Clock::AdvanceFixed();
    m_time.BeginFrame();
    const uint64_t frame = m_time.FrameCount();
    m_routines.BeginFrame(frame, m_time.FrameStartClock());
    // Whoever needs the next frame says so again in this one; a wake-up that has come is spent.
    m_keepAwake = false;
    // Cleared before the steps run: WakeAfter keeps the smaller time, so a spent one left here
    // would hide every new request.
    if (m_wakeAt <= m_time.FrameStartClock()) m_wakeAt = std::numeric_limits<double>::infinity();

    // 1. Input and pointer events.
    for (size_t i = 0; i < m_modules.size(); ++i) m_modules[i]->OnInput();
    // 2. Contacts, then the per-frame steps.
    for (size_t i = 0; i < m_modules.size(); ++i) m_modules[i]->OnContacts();
    // Comes after input and contacts, so a component they enable is started and updated in this
    // same frame.
    ProcessStarts();
    RunUpdates();
    // 3. Routines whose wait ended.
    m_routines.ResumeTimed(frame);
    // 4. Steps after all per-frame steps.
    RunLateUpdates();
    // 5. Rendering, then routines waiting for the end of the frame.
    for (size_t i = 0; i < m_modules.size(); ++i) m_modules[i]->OnRender();
    m_routines.ResumeEndOfFrame(frame);
    for (size_t i = 0; i < m_modules.size(); ++i) m_modules[i]->OnEndOfFrame();
    // 6. Destroyed objects disappear.
    ProcessDestroys();
}

// Sets the flag and tells the modules, once per pause. RunFrame does not look at the flag, so
// holding back frames is up to its caller.
void Scene::Pause() {
    if (m_paused) return;
    m_paused = true;
    for (size_t i = 0; i < m_modules.size(); ++i) m_modules[i]->OnPause();
}

void Scene::Resume() {
    if (!m_paused) return;
    m_paused = false;
    // Done before the modules are told, so one that reads the time in OnResume finds this already
    // applied.
    m_time.LeaveOutRest();
    for (size_t i = 0; i < m_modules.size(); ++i) m_modules[i]->OnResume();
}

}  // namespace platform
