#pragma once
// What one edit mode does under the pointer. The scene controller's input loop keeps the press
// (whether it can still end as a tap, whether it orbits or drags a handle) and hands what happens off
// the controls and handles to the current mode's tool: a press, its drag and its end, a tap, and,
// each frame, what the mode shows while it is current. A new mode is one tool and one line of the
// controller's mode table (SceneManager::SetTool).
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class SceneServices;
class PointerRay;
class BlockPlacer;
class BlockPreview;
class BlockOutline;
class SelectionSet;
class SelectionMover;
class RangeSelector;

// The parts a tool works with, handed to every tool by the controller when it joins the table.
struct ToolLinks {
    SceneServices* services = nullptr;   // the controller's operations: redraws, undo steps, the selection
    const PointerRay* ray = nullptr;     // what a screen point hits
    BlockPlacer* placer = nullptr;       // the position rule, placing the current entry
    BlockPreview* preview = nullptr;     // the see-through block a resting mouse shows
    BlockOutline* outline = nullptr;     // the outline of the block a resting mouse points at
    SelectionSet* selection = nullptr;
    SelectionMover* mover = nullptr;     // a tap on a handle
    RangeSelector* range = nullptr;
    platform::Ref<platform::SceneObject> selectArea;  // the range rectangle overlay
    platform::Ref<platform::SceneObject> readout;     // a label near the pointer, with a "Text" child (the fill's size)
};

class EditTool {
public:
    virtual ~EditTool() = default;

    // Called once, when the tool joins the controller's mode table.
    virtual void Attach(const ToolLinks& links) { m_links = links; }

    // A press off the controls and the handles at `screen` (pixels, origin bottom left). Orbit leaves
    // the drag to the camera (it ends as a tap if the pointer does not move); Own keeps it for the
    // tool, which then gets Drag each held frame and Release or Cancel at its end, and no Tap.
    enum class PressUse { Orbit, Own };
    virtual PressUse Press(const platform::Vector2& screen) {
        (void)screen;
        return PressUse::Orbit;
    }
    virtual void Drag(const platform::Vector2& start, const platform::Vector2& screen) { (void)start, (void)screen; }
    virtual void Release(const platform::Vector2& start, const platform::Vector2& screen) { (void)start, (void)screen; }
    // An owned press ended without a release: a pinch took over, or the pointer was let go over a control.
    virtual void Cancel() {}
    // A press released where it went down: on the view, or on a handle.
    virtual void Tap(const platform::Vector2& screen) { (void)screen; }

    // Each frame while the mode is current: `hover` is where a resting mouse points at the view, none
    // when nothing hovers there (a finger, a held button, the mouse over a control).
    virtual void Show(const std::optional<platform::Vector2>& hover) { (void)hover; }
    // The mode is no longer current: hide what Show showed.
    virtual void Leave() {}

    // Whether the selection stays while the mode is current (elsewhere it is committed and released).
    virtual bool KeepsSelection() const { return false; }
    // Whether the view must be orthographic now, whatever the setting says.
    virtual bool WantsOrthographic() const { return false; }
    // Whether the mode places the current palette entry, so the palette bar shows while it is current.
    virtual bool UsesPalette() const { return false; }

protected:
    ToolLinks m_links;
};
