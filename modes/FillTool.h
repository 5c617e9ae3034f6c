#pragma once
// Fill mode: press on a face of a block or a ground cell and drag. The cells from the pressed one to
// the one under the pointer, in the plane of the pressed face (a row along one axis, a rectangle
// otherwise), show as see-through blocks of the current entry, the ones the position rule refuses in
// red, with the stroke's size ("3 × 5") beside the pointer; the release places every cell that fits,
// with its mirror images, as one undo step. A press that never leaves its cell places one block, as a
// tap in add mode does. A pinch ends the stroke with nothing placed. A stroke holds at most kMaxCells
// cells; the readout says when it stops growing for that.
#include <optional>
#include <string>
#include <vector>

#include "modes/EditTool.h"
#include "placing/BlockPlacer.h"
#include "placing/BlockPreview.h"
#include "scene/EditBlock.h"

class FillTool final : public EditTool {
public:
    static constexpr int kMaxCells = 1000;

    PressUse Press(const platform::Vector2& screen) override;
    void Drag(const platform::Vector2& start, const platform::Vector2& screen) override;
    void Release(const platform::Vector2& start, const platform::Vector2& screen) override;
    void Cancel() override;
    void Show(const std::optional<platform::Vector2>& hover) override;
    void Leave() override;
    bool UsesPalette() const override { return true; }

    // The stroke under way.
    struct Stroke {
        platform::Vector3 from{0.0f};  // the pressed cell's centre, editing frame
        platform::Vector3 to{0.0f};    // the far corner's, as capped
        int axis = 1;                  // the pressed face's normal (0 x, 1 y, 2 z)
        float face = 0;                // the face's coordinate on it
        int columns = 1, rows = 1;     // along the plane's horizontal axis, then the other
        bool capped = false;           // the pointer reaches past kMaxCells cells
        // Each cell from the pressed one on, row by row, followed by its mirror images.
        std::vector<BlockPlacer::Planned> blocks;
    };
    // None between strokes.
    const Stroke* CurrentStroke() const { return m_stroke ? &*m_stroke : nullptr; }
    // "3 × 5", and "at most 1,000" after it on a second line when capped.
    static std::string Readout(const Stroke& stroke);

private:
    // The stroke's far corner follows the pointer at `screen`; the plan is made again when it moved.
    void follow(const platform::Vector2& screen);
    void plan();
    // Shows the plan's blocks, see-through.
    void show();
    void showReadout(const platform::Vector2& screen);
    // Hides the stroke's preview and readout.
    void end();

    std::optional<Stroke> m_stroke;
    int m_heldFrames = 0;    // frames the stroke's press was held
    bool m_planned = false;  // the stroke's plan is made
    bool m_shown = false;    // and shown
    int m_lingering = 0;     // frames a placed stroke's preview stays, while its blocks are not yet drawn
    EditBlock m_entry;   // the entry the plan was made for
    int m_mirror = -1;   // and the mirror setting
    std::vector<BlockPlacer::Planned> m_wanted;  // kept for their storage
    std::vector<BlockPreview::Item> m_items;
};
