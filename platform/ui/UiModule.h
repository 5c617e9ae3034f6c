#pragma once
// The user interface's share of the frame: lays out the canvases, dispatches pointer events through
// the scene's EventSystem (step 1, after Input), and draws the canvases over the cameras' pictures
// with a 2D batch (step 5). With a Renderer in the scene (added before this module) the canvases are
// its overlay, built and drawn when the renderer draws its frame; without one they draw themselves.
//
// Drawing order is hierarchy order: canvases by sorting order, then each tree depth first with
// children in sibling order, so later siblings cover earlier ones and take pointer hits first.
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class DialogPanel;
class EventSystem;
class Graphic;
class RenderTexture;
class Selectable;

class UiModule : public SceneModule, public ScreenOverlay {
public:
    explicit UiModule(Scene& scene);
    ~UiModule() override;
    int Order() const override { return Batch2D::kUiOrder; }
    void OnInput() override;
    void OnRender() override;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // The canvases drawn, in the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return m_canvases; }
    void Register(EventSystem* eventSystem);
    void Unregister(EventSystem* eventSystem);
    // The enabled event system, or null (then no pointer events are dispatched).
    EventSystem* GetEventSystem() const { return m_eventSystem; }
    // Dialogs showing, in the order they were shown.
    void Register(DialogPanel* dialog);
    void Unregister(DialogPanel* dialog);
    const std::vector<DialogPanel*>& ShowingDialogs() const { return m_dialogs; }

    // Lays out every canvas for the current screen size.
    void LayoutAll();
    // The topmost graphic that takes pointer hits under a screen point; false when there is none.
    bool Raycast(const Vector2& screenPoint, RaycastResult& out) const;
    // Every such graphic's object under the point, topmost first.
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const;
    // Draws every canvas now (OnRender does it every frame when there is a display).
    void Draw(RenderTexture* target = nullptr);
    // The graphics in drawing order, with their clip rectangles (tests, tools).
    struct DrawItem {
        Graphic* graphic;
        Rect clip;
    };
    void CollectDrawItems(std::vector<DrawItem>& out) const;
    int LastDrawCalls() const { return m_lastDrawCalls; }

    // ScreenOverlay
    bool PrepareOverlay() override;
    void FinishOverlay(bool draw) override;

private:
    void SortedCanvases(std::vector<Canvas*>& out) const;
    void CollectObject(SceneObject& object, const Rect& clip, std::vector<DrawItem>& items,
                       std::vector<Selectable*>* selectables) const;
    void Collect(std::vector<DrawItem>& items, std::vector<Selectable*>* selectables) const;
    // Lays out, collects the graphics and moves the controls' colour transitions on.
    void PrepareFrame();
    void BuildBatch(RenderTexture* target);
    void FinishBatch();

    Renderer* m_renderer = nullptr;  // the frame's renderer, when there was one at creation
    std::vector<Canvas*> m_canvases;
    std::vector<DialogPanel*> m_dialogs;
    EventSystem* m_eventSystem = nullptr;
    std::unique_ptr<Batch2D> m_batch;
    std::vector<DrawItem> m_items;
    std::vector<Selectable*> m_selectables;
    std::vector<Batch2D::Glyph> m_glyphs;
    int m_lastDrawCalls = 0;
};

}  // namespace platform
