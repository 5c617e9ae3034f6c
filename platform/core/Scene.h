#pragma once
// The scene: owns every scene object and template, runs the frame loop, and hosts the engine modules
// (input, physics, rendering, user interface) that take part in the frame.
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

// An engine service with a share of the frame. Modules run in ascending Order() within each phase.
class SceneModule {
public:
    explicit SceneModule(Scene& scene) : m_scene(scene) {}
    virtual ~SceneModule() = default;
    virtual int Order() const { return 0; }
    // Step 1: read input events and dispatch pointer events.
    virtual void OnInput() {}
    // Step 2, before the per-frame steps: evaluate contacts.
    virtual void OnContacts() {}
    // Step 5: draw.
    virtual void OnRender() {}
    // Step 5, after the routines waiting for the end of the frame.
    virtual void OnEndOfFrame() {}
    // The app goes to the background (Scene::Pause): the system may end the process from now on
    // without a further word, so what must not be lost is stored here.
    virtual void OnPause() {}
    // The app is in the foreground again (Scene::Resume).
    virtual void OnResume() {}
    Scene& GetScene() const { return m_scene; }

private:
    Scene& m_scene;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates an active object at the origin; with a parent it is added as the parent's last child.
    SceneObject* CreateObject(std::string_view name, SceneObject* parent = nullptr);
    // An object tree kept outside the scene, for copying.
    SceneObject* CreateTemplate(std::string_view name, SceneObject* parent = nullptr);
    // Copies an object or template tree with its components under `parent` (local pose as in the
    // source). Handles inside the copied tree that point into the source tree point to the copies.
    SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    // Same, then sets the copy's world position and rotation.
    SceneObject* Instantiate(const SceneObject& source, SceneObject* parent, const Vector3& position,
                             const Quaternion& rotation);

    enum class When { EndOfFrame, Now };
    // Destroys the object with its children. It leaves tag searches, ray casts and overlap queries at
    // once, as a deactivated object does, and is deleted (its handles reading as none) at the end of
    // the frame; When::Now deletes it at once.
    void Destroy(SceneObject* object, When when = When::EndOfFrame);

    // Active objects with the tag, in creation order (TagOrder).
    void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out);
    // Lists the object after everything there is now, as if it had just been created; its components
    // that want place events hear of it. Undo uses it to bring back a stored order without making
    // the blocks again.
    void MoveToEndOfTagOrder(SceneObject* object);
    SceneObject* FindWithTag(std::string_view tag);
    // An active root object by path ("Canvas/Panel/Button").
    SceneObject* Find(std::string_view path) const;
    const ObjectList& Roots() const { return m_roots; }

    // One frame in the engine's order.
    void RunFrame();
    // The app goes to the background: every module's OnPause runs and nothing is drawn until
    // Resume(). The device's backend calls these (a phone's pause and resume); frames may still run
    // in between, and their time goes on.
    void Pause();
    // Every module's OnResume runs; the next frame's duration leaves out the time spent paused (as
    // NoteRest does a sleep), so nothing that moves with time jumps ahead by it.
    void Resume();
    bool IsPaused() const { return m_paused; }

    // When the next frame is due. A loop that may sleep (a window's; headless and scripted runs never
    // do, so they repeat to the frame) asks after each frame and sleeps until then or until input
    // comes. Routines count by themselves: one waiting for the next frame or the end of a frame keeps
    // the loop awake, one waiting some seconds wakes it then. Anything else that changed what is
    // drawn, or must run again in the next frame, calls KeepAwake during the frame; something due
    // later (a tooltip's delay, a caret's blink) calls WakeAfter.
    void KeepAwake() { m_keepAwake = true; }
    // A frame is due `seconds` after the start of the frame running now.
    void WakeAfter(double seconds);
    // After a frame: the Clock::Now() time by which the next one must run; -infinity for at once,
    // +infinity when only input can change anything.
    double NextFrameDue() const;
    // The loop slept since the last frame: the next frame's DeltaTime leaves the sleep out, since it
    // measures how long a frame takes, not how long nothing happened.
    void NoteRest() { m_time.LeaveOutRest(); }
    const Time& GetTime() const { return m_time; }
    RoutineScheduler& Routines() { return m_routines; }

    // Engine modules are added at start-up, before the objects that use them; each type once.
    template <typename T, typename... Args>
    T& AddModule(Args&&... args) {
        PLATFORM_ASSERT(!FindModule<T>(), "Scene::AddModule(): that module is already added");
        auto module = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *module;
        AddModule(ModuleSlot<T>(), std::move(module));
        return ref;
    }
    // A module the caller cannot work without; a missing one is a set-up error and stops the program.
    template <typename T>
    T& GetModule() const {
        T* module = FindModule<T>();
        if (!module) MissingModule(typeid(T).name());
        return *module;
    }
    // A module the caller can do without: null when it was not added.
    // Components look their modules up on every change they report, so this is an index, not a search.
    template <typename T>
    T* FindModule() const {
        const size_t slot = ModuleSlot<T>();
        return slot < m_moduleBySlot.size() ? static_cast<T*>(m_moduleBySlot[slot]) : nullptr;
    }

private:
    friend class SceneObject;
    friend class Component;

    // Every module type gets a small number of its own, process-wide, the first time it is named.
    static size_t NextModuleSlot();
    template <typename T>
    static size_t ModuleSlot() {
        static const size_t slot = NextModuleSlot();
        return slot;
    }
    void AddModule(size_t slot, std::unique_ptr<SceneModule> module);
    [[noreturn]] static void MissingModule(const char* mangledType);
    SceneObject* NewObject(SharedText name, bool isTemplate);
    void AddRoot(SceneObject* object);
    void RemoveRoot(SceneObject* object);
    void IndexTag(SceneObject* object);

    // Component lifecycle.
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c, bool stopRoutines);
    void ProcessStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroys();
    void DestroyTree(SceneObject* object);
    void DeleteTree(SceneObject* object);
    void CallDestroyHooks(SceneObject* object);
    // Disables the component, stops its routines and calls its destroy hook, once.
    void RetireComponent(Component* c);

    uint64_t m_nextSerial = 1;
    ObjectList m_roots;
    ObjectList m_templates;
    struct TagEntry {
        uint64_t order;  // the object's TagOrder when it was listed; an entry of an older order is stale
        Ref<SceneObject> object;
    };
    std::unordered_map<std::string, std::vector<TagEntry>> m_tags;

    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Component>> m_starting;  // the list ProcessStarts works through
    std::vector<Component*> m_update;
    std::vector<Component*> m_late;
    std::vector<Ref<SceneObject>> m_pendingDestroy;
    std::vector<Ref<Component>> m_pendingComponentRemoval;

    struct CopyBuffers;
    SceneObject* CopyTree(const SceneObject& source, CopyBuffers& buffers);
    SceneObject* CopyObject(const SceneObject& src, SceneObject* into, CopyBuffers& buffers);
    void RedirectCopiedRefs(CopyBuffers& buffers);
    void StartCopies(const std::vector<SceneObject*>& order);
    std::vector<std::unique_ptr<CopyBuffers>> m_copyBuffers;
    size_t m_copyDepth = 0;

    Time m_time;
    bool m_paused = false;
    RoutineScheduler m_routines;
    std::vector<std::unique_ptr<SceneModule>> m_modules;  // in Order()
    std::vector<SceneModule*> m_moduleBySlot;  // by ModuleSlot<T>(), null where that type was not added
    bool m_shuttingDown = false;
    bool m_keepAwake = false;
    double m_wakeAt = std::numeric_limits<double>::infinity();  // nothing asked
};

}  // namespace platform
