#include "modes/FillTool.h"

#include <algorithm>
#include <cmath>

#include "modes/AddTool.h"
#include "placing/BlockPreview.h"
#include "platform/core/Assert.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneServices.h"

using namespace platform;

namespace {

// The plane's two axes for a face whose normal is `axis`: the horizontal one first (x, else z), then
// the other (z on the ground, else the height).
void PlaneAxes(int axis, int& u, int& v) {
    switch (axis) {
        case 0: u = 2, v = 1; break;
        case 2: u = 0, v = 1; break;
        default: u = 0, v = 2; break;
    }
}

// How far the pointer is taken to reach along one axis, in cells: a point far out (a ray almost along
// the plane) must not overflow the count.
constexpr float kReach = FillTool::kMaxCells;

bool SameEntry(const EditBlock& a, const EditBlock& b) { return a.id == b.id && a.rotation == b.rotation; }

// The readout's distance from the pointer, canvas units: clear of a fingertip; and the room around
// its words.
constexpr float kReadoutOffset = 28;
constexpr float kReadoutPadding = 14;

}  // namespace

std::string FillTool::Readout(const Stroke& stroke) {
    std::string text = std::to_string(stroke.columns) + " \xC3\x97 " + std::to_string(stroke.rows);
    if (stroke.capped) text += "\nat most 1,000";
    return text;
}

EditTool::PressUse FillTool::Press(const Vector2& screen) {
    PLATFORM_ASSERT(m_links.services && m_links.placer, "FillTool::Press(): used before Attach");
    // Nothing to fill with, or nothing under the press: the drag orbits.
    if (!m_links.services->GetPrefab(m_links.services->GetAddBlock().id)) return PressUse::Orbit;
    const std::optional<BlockPlacer::PressedCell> pressed = m_links.placer->findPressedCell(screen);
    if (!pressed) return PressUse::Orbit;
    end();
    m_stroke = Stroke{};
    m_stroke->from = m_stroke->to = pressed->cell;
    m_stroke->axis = pressed->axis;
    m_stroke->face = pressed->face;
    m_heldFrames = 0;
    plan();
    return PressUse::Own;
}

// The stroke shows from the first frame after the press on: a press that ends at once changes the
// picture no more than a tap does, and under a mouse its cell shows already.
void FillTool::Drag(const Vector2& start, const Vector2& screen) {
    (void)start;
    if (!m_stroke) return;
    follow(screen);
    if (++m_heldFrames < 2) return;
    if (!m_shown) show();
    showReadout(screen);
}

void FillTool::Release(const Vector2& start, const Vector2& screen) {
    (void)start;
    if (!m_stroke) return;
    follow(screen);
    // The design cannot have changed under a held press, but the plan is cheap and made fresh, so
    // what is placed is what the position rule says now.
    plan();
    const int placed = m_links.placer->place(m_stroke->blocks);
    if (placed > 0) {
        m_links.services->updateDraw();
        m_links.services->AddHistory(HistoryStep::Now);
    }
    m_stroke.reset();
    m_planned = false;
    // The new blocks are drawn from the next frame's rebuild on: till then what the stroke showed
    // stays, so its cells never show empty in between.
    if (placed > 0 && m_shown)
        m_lingering = 2;
    else
        end();
}

void FillTool::Cancel() { end(); }

void FillTool::Show(const std::optional<Vector2>& hover) {
    if (m_lingering > 0) {
        if (--m_lingering > 0) return;
        end();
    }
    // While a stroke lasts its own blocks show; before it, the cell a press would start from.
    if (!m_stroke) AddTool::ShowWhereATapPlaces(m_links, hover);
}

void FillTool::Leave() {
    end();
    if (m_links.preview) m_links.preview->Hide();
}

void FillTool::end() {
    if (m_shown && m_links.preview) m_links.preview->Hide();
    m_stroke.reset();
    m_planned = m_shown = false;
    m_lingering = 0;
    if (SceneObject* readout = m_links.readout.Get()) readout->SetActive(false);
}

void FillTool::follow(const Vector2& screen) {
    Stroke& s = *m_stroke;
    int u = 0, v = 0;
    PlaneAxes(s.axis, u, v);
    // Where the ray meets no part of the plane in front of the camera, the corner stays.
    const std::optional<Vector3> point = m_links.placer->pointOnPlane(screen, s.axis, s.face);
    Vector3 to = s.to;
    if (point) {
        for (int a : {u, v}) {
            const float reach = std::clamp((*point)[a] - s.from[a], -kReach, kReach);
            to[a] = s.from[a] + std::floor(reach + 0.5f);
        }
    }
    const int du = static_cast<int>(std::lround(to[u] - s.from[u]));
    const int dv = static_cast<int>(std::lround(to[v] - s.from[v]));
    int columns = std::min(std::abs(du) + 1, kMaxCells), rows = std::min(std::abs(dv) + 1, kMaxCells);
    const bool capped = columns * rows > kMaxCells || columns < std::abs(du) + 1 || rows < std::abs(dv) + 1;
    // The longer side gives way first, so a capped stroke keeps near the shape dragged.
    while (columns * rows > kMaxCells) {
        if (columns >= rows)
            --columns;
        else
            --rows;
    }
    Vector3 corner = s.from;
    corner[u] += static_cast<float>((du < 0 ? -1 : 1) * (columns - 1));
    corner[v] += static_cast<float>((dv < 0 ? -1 : 1) * (rows - 1));
    const bool moved = corner != s.to;
    s.to = corner;
    s.columns = columns;
    s.rows = rows;
    s.capped = capped;
    const EditBlock& entry = m_links.services->GetAddBlock();
    if (m_planned && (moved || !SameEntry(entry, m_entry) || m_mirror != static_cast<int>(m_links.placer->GetMirror())))
        plan();
}

void FillTool::plan() {
    Stroke& s = *m_stroke;
    const EditBlock& entry = m_links.services->GetAddBlock();
    m_entry = entry;
    m_mirror = static_cast<int>(m_links.placer->GetMirror());
    m_planned = true;
    s.blocks.clear();
    SceneObject* prefab = m_links.services->GetPrefab(entry.id);
    if (!prefab) return;
    int u = 0, v = 0;
    PlaneAxes(s.axis, u, v);
    const float stepU = s.to[u] < s.from[u] ? -1.0f : 1.0f, stepV = s.to[v] < s.from[v] ? -1.0f : 1.0f;
    m_wanted.clear();
    for (int j = 0; j < s.rows; ++j)
        for (int i = 0; i < s.columns; ++i) {
            Vector3 cell = s.from;
            cell[u] += stepU * static_cast<float>(i);
            cell[v] += stepV * static_cast<float>(j);
            if (std::optional<BlockPlacer::Placement> at = m_links.placer->fitPlacement(cell, entry))
                m_wanted.push_back({*at});
            else
                m_wanted.push_back({m_links.placer->placementAt(*prefab, cell, entry), true});
        }
    m_links.placer->plan(m_wanted, s.blocks);
    if (m_shown) show();
}

void FillTool::show() {
    m_shown = true;
    if (!m_links.preview || !m_stroke) return;
    const Stroke& s = *m_stroke;
    SceneObject* prefab = s.blocks.empty() ? nullptr : s.blocks.front().at.prefab;
    if (!prefab) return m_links.preview->Hide();
    m_items.clear();
    for (const BlockPlacer::Planned& b : s.blocks) m_items.push_back({b.at.position, b.at.rotation, b.refused});
    m_links.preview->Show(*prefab, m_items, s.blocks.front().at.color);
}

// Up and to the right of the pointer, clear of the finger; it turns to the other side of the pointer
// where the window's edge comes first.
void FillTool::showReadout(const Vector2& screen) {
    SceneObject* readout = m_links.readout.Get();
    if (!readout || !m_stroke) return;
    auto* rect = readout->GetComponent<RectTransform>();
    SceneObject* label = readout->FindChild("Text");
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (!rect || !text) return;
    const std::string words = Readout(*m_stroke);
    if (text->GetText() != words) {
        text->SetText(words);
        // As large as the words, with room around them.
        const float width = text->PreferredWidth();
        rect->SetSizeDelta(Vector2(width + 2 * kReadoutPadding, text->PreferredHeight(width) + kReadoutPadding));
    }
    if (!readout->ActiveSelf()) readout->SetActive(true);
    const Vector3 scale = readout->LossyScale();
    const Vector2 size = rect->SizeDelta() * Vector2(scale.x, scale.y);
    const float offset = kReadoutOffset * scale.x;
    Vector2 at(screen.x + offset, screen.y + offset);
    if (at.x + size.x > static_cast<float>(Screen::Width())) at.x = screen.x - offset - size.x;
    if (at.y + size.y > static_cast<float>(Screen::Height())) at.y = screen.y - offset - size.y;
    at = glm::max(at, Vector2(0.0f));
    // Its pivot is its bottom-left corner, and its world position is screen pixels.
    readout->SetPosition(Vector3(at.x, at.y, 0));
}
