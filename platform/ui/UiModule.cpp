/*
 * Turns the registered canvases into a flat, back-to-front list of graphics with clip rectangles,
 * and uses that list both for drawing and, read backwards, for finding what lies under the
 * pointer. Input lays out the canvases, then dispatches events; a frame lays out again, collects,
 * updates colour transitions and fills the batch. A batch that has been built must be finished
 * before the next one, either by Draw or by the renderer calling FinishOverlay after
 * PrepareOverlay. Canvases, dialogs and event systems are held as plain pointers, so they have to
 * unregister before they die.
 */
#include "platform/ui/UiModule.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogPanel.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

namespace {
// Spans -1e9 to 1e9 on both axes, so intersecting it with a mask gives the mask's own rectangle.
// BuildBatch also compares against it to recognise items that need no clip.
const Rect kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};
}

UiModule::UiModule(Scene& scene) : SceneModule(scene) {
    // With a renderer the canvases are an overlay of its frame, so an unchanged frame is not drawn.
    m_renderer = scene.FindModule<Renderer>();
    if (m_renderer) m_renderer->AddOverlay(this);
}

// The renderer holds a pointer to this module, so it has to be told; a renderer found at creation
// must therefore still exist here.
UiModule::~UiModule() {
    if (m_renderer) m_renderer->RemoveOverlay(this);
}

// Registering twice keeps the canvas's first place, which decides the order among equal sorting
// orders.
void UiModule::Register(Canvas* canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end()) m_canvases.push_back(canvas);
}

void UiModule::Unregister(Canvas* canvas) { std::erase(m_canvases, canvas); }

void UiModule::Register(DialogPanel* dialog) {
    // A dialog registered again moves to the end, so the last entry is the one shown most
    // recently.
    std::erase(m_dialogs, dialog);
    m_dialogs.push_back(dialog);
}

void UiModule::Unregister(DialogPanel* dialog) { std::erase(m_dialogs, dialog); }

void UiModule::Register(EventSystem* eventSystem) {
    // The first event system wins and later ones are ignored. When it unregisters, none takes its
    // place until another registers.
    if (!m_eventSystem) m_eventSystem = eventSystem;
}

void UiModule::Unregister(EventSystem* eventSystem) {
    if (m_eventSystem == eventSystem) m_eventSystem = nullptr;
}

void UiModule::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* c : m_canvases) {
        // A canvas inside another canvas's tree is drawn as part of that tree.
        const SceneObject* parent = c->GetSceneObject().Parent();
        // The search starts at the parent so that a canvas doesn't find itself. Drawing a nested
        // canvas here as well would draw it twice.
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        if (c->IsActiveAndEnabled()) out.push_back(c);
    }
    // Stable, so equal orders keep registration order: A, B, C with orders 1, 0, 1 come out as B,
    // A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_SortingOrder < b->m_SortingOrder; });
}

void UiModule::LayoutAll() {
    std::vector<Canvas*> canvases;
    SortedCanvases(canvases);
    for (Canvas* c : canvases) c->UpdateLayout();
}

void UiModule::OnInput() {
    // Events are tested against rectangles, so these must be up to date before the pointer is
    // processed.
    LayoutAll();
    Input* input = GetScene().FindModule<Input>();
    if (m_eventSystem && m_eventSystem->IsActiveAndEnabled()) m_eventSystem->Process(input);
    // Dialogs take their keys before the scene's per-frame steps read them.
    if (input) DialogPanel::HandleKeys(GetScene(), *input);
}

void UiModule::CollectObject(SceneObject& object, const Rect& clip, std::vector<DrawItem>& items,
                             std::vector<Selectable*>* selectables) const {
    // Checking the object's own flag is enough, because the walk never goes below an inactive one.
    if (!object.ActiveSelf() || object.IsBeingDestroyed()) return;
    Rect childClip = clip;
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        const UiParts& parts = rt->Parts();
        // Applied before the object's graphic is added, so a mask clips its own picture too.
        // Nested masks narrow the clip: x 0 to 100 with x 60 to 160 inside leaves 60 to 100.
        if (const RectMask2D* mask = parts.mask.Get(); mask && mask->IsEnabled()) childClip = childClip.Intersect(rt->WorldRect());
        if (Graphic* g = parts.graphic.Get(); g && g->IsEnabled()) items.push_back({g, childClip});
        if (selectables)
            if (Selectable* s = parts.selectable.Get(); s && s->IsEnabled()) selectables->push_back(s);
    }
    // Children follow their parent in the list and so cover it. An object without a RectTransform
    // adds nothing itself but still passes the clip on.
    for (SceneObject* child : object.Children()) CollectObject(*child, childClip, items, selectables);
}

void UiModule::Collect(std::vector<DrawItem>& items, std::vector<Selectable*>* selectables) const {
    items.clear();
    if (selectables) selectables->clear();
    std::vector<Canvas*> canvases;
    SortedCanvases(canvases);
    for (Canvas* c : canvases) CollectObject(c->GetSceneObject(), kNoClip, items, selectables);
}

void UiModule::CollectDrawItems(std::vector<DrawItem>& out) const { Collect(out, nullptr); }

// Collects afresh instead of using m_items, which is empty between frames. It doesn't lay out, so
// it sees the rectangles of the last layout pass.
bool UiModule::Raycast(const Vector2& p, RaycastResult& out) const {
    std::vector<DrawItem> items;
    Collect(items, nullptr);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->m_RaycastTarget || !it->clip.Contains(p) || !g->Raycast(p)) continue;
        out.object = &g->GetSceneObject();
        out.screenPosition = p;
        out.worldPosition = {p.x, p.y, 0.0f};
        return true;
    }
    // A miss clears any object left from an earlier call but still reports the point.
    out = RaycastResult{};
    out.screenPosition = p;
    return false;
}

void UiModule::RaycastAll(const Vector2& p, std::vector<RaycastResult>& out) const {
    out.clear();
    std::vector<DrawItem> items;
    Collect(items, nullptr);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->m_RaycastTarget || !it->clip.Contains(p) || !g->Raycast(p)) continue;
        RaycastResult r;
        r.object = &g->GetSceneObject();
        r.screenPosition = p;
        r.worldPosition = {p.x, p.y, 0.0f};
        out.push_back(r);
    }
}

void UiModule::OnRender() {
    // With a renderer and a display, the renderer had this frame's canvases built through
    // PrepareOverlay already.
    if (m_renderer && Display::Current()) return;
    if (GetScene().IsPaused()) return;
    PrepareFrame();
    // Without a display the layout and transitions have still run; only the drawing is left out.
    if (Display::Current()) Draw(nullptr);
}

void UiModule::PrepareFrame() {
    LayoutAll();
    // Needs the finished layout, because clips are computed from the masks' rectangles.
    // Transitions come next so that this frame draws the new colours.
    Collect(m_items, &m_selectables);
    for (Selectable* s : m_selectables) s->UpdateTransition();
}

bool UiModule::PrepareOverlay() {
    PrepareFrame();
    BuildBatch(nullptr);
    // True when the picture differs from the last one drawn. The batch stays open until
    // FinishOverlay ends or cancels it.
    return !m_batch->SameAsLastDrawn();
}

void UiModule::FinishOverlay(bool draw) {
    if (draw)
        m_batch->End();
    else
        m_batch->Cancel();
    FinishBatch();
}

void UiModule::Draw(RenderTexture* target) {
    BuildBatch(target);
    m_batch->End();
    FinishBatch();
}

void UiModule::FinishBatch() {
    // Only after the batch has ended or been cancelled, since its glyphs may still refer to what
    // the atlas has retired.
    FontLibrary::Get().Atlas().ReleaseRetired();
    m_lastDrawCalls = m_batch->DrawCalls();
    // Drops pointers to graphics that may be gone by the next frame, and makes a direct call to
    // Draw collect anew.
    m_items.clear();
}

void UiModule::BuildBatch(RenderTexture* target) {
    if (!m_batch) m_batch = std::make_unique<Batch2D>();
    // PrepareFrame normally has filled the list; a direct Draw arrives with it empty.
    if (m_items.empty()) Collect(m_items, nullptr);
    Batch2D& batch = *m_batch;
    batch.Begin(target);
    UiDrawContext ctx{batch, kNoClip, GetScene().GetTime().TimeSinceStart(), m_glyphs};
    bool pushed = false;
    Rect current = kNoClip;
    for (const DrawItem& item : m_items) {
        Graphic* g = item.graphic;
        // Checked again because the list was made before the transitions ran.
        if (!g->IsActiveAndEnabled()) continue;
        // Item clips already include their outer masks, so one clip at a time is enough. It
        // changes only when the rectangle does: clips A, A, none, A give two pushes and two pops.
        if (!(item.clip == current)) {
            if (pushed) batch.PopClip();
            pushed = false;
            current = item.clip;
            if (!(current == kNoClip)) {
                batch.PushClip(ToBatch(current));
                pushed = true;
            }
        }
        // Whatever lies wholly outside its clip (scrolled-away rows) costs nothing.
        if (pushed) {
            const RectTransform* rt = g->GetRectTransform();
            if (rt && !rt->WorldRect().Overlaps(current)) continue;
        }
        ctx.clip = current;
        g->Draw(ctx);
    }
    if (pushed) batch.PopClip();
}

}  // namespace platform
