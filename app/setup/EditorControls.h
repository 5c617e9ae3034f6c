#pragma once
// How the editor's controls are sized and made, shared by every part of the set-up that puts
// controls on the editor's canvas.
//
// The sizing rule, one for all: controls are laid out in canvas units with the sizes below, and
// the canvas (ConfigureEditorCanvas) makes a unit one dp, 1/160 inch from the display's density,
// never less than a pixel; only on a screen whose shorter side is under kMinShortSide dp do units
// shrink, so that the layout still fits. A control of kControlSize is therefore at least 56 px on
// a desktop and at least 48 dp on any phone whose shorter side is 268 dp or more (every phone
// made). A layout must fit a canvas of kMinShortSide units on its shorter side, in portrait and
// landscape (16:9 gives 312 x 555), with nothing overlapping and nothing leaving the screen.
//
// Where things go (kMargin from the edges):
//   left edge, centred vertically  the mode bar: the six edit modes, then the mirror toggle set a little
//                                  apart; one column on a tall screen (kModeBarTall), two columns of
//                                  four rows on a wide one (kModeBarWide)
//   top edge, right of the bar     undo and redo
//   below them (kContextBarCorner)  a bar of the current mode, up to 3 x 2 controls: on a tall screen
//                                  the select-mode bar while something is selected, the palette's
//                                  actions in add and fill
//   top-right corner               the frame-rate toggle and readout
//   bottom-right corner            the camera pad, 3 x 3 controls (kCameraPadSide square)
//   bottom edge, right of the bar  in add mode the palette strip (kPaletteStripHeight high): up to the
//                                  camera pad on a wide screen; on a tall one, too narrow for that, up
//                                  to the right edge, the camera pad standing above it meanwhile
//                                  (kPaletteStripLift higher), so the view's middle stays clear; on a
//                                  wide screen, while something is selected, the select-mode bar
//   bottom edge, centred           the toast, above the camera pad
// What stands right of the mode bar starts kBesideModeBarTall or kBesideModeBarWide from the left
// edge (PlaceBesideModeBar).
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Tooltip.h"

namespace platform {
class Button;
class Canvas;
class Scene;
class SceneObject;
class Texture;
}  // namespace platform

namespace editor_controls {

inline constexpr float kControlSize = 56;   // side of every tappable control, canvas units
inline constexpr float kGap = 4;            // between the controls of one group
inline constexpr float kMargin = 12;        // from the screen's edges, and between groups
inline constexpr float kMinShortSide = 312;  // canvas units the shorter side always holds
// The longer side of the smallest screen served, 16:9 with kMinShortSide on the shorter side.
inline constexpr float kMinLongSide = kMinShortSide * 16 / 9;
inline constexpr float kPitch = kControlSize + kGap;
inline constexpr float kCameraPadSide = 3 * kControlSize + 2 * kGap;

// The mode bar's slots: one per edit mode, then the mirror toggle, kMirrorApart further on.
inline constexpr int kModeSlots = 6;
inline constexpr float kMirrorApart = kMargin - kGap;
inline constexpr platform::Vector2 kModeBarTall{kControlSize, (kModeSlots + 1) * kPitch - kGap + kMirrorApart};
inline constexpr int kModeBarWideColumns = 2;
inline constexpr platform::Vector2 kModeBarWide{kModeBarWideColumns * kPitch - kGap,
                                               (kModeSlots / kModeBarWideColumns + 1) * kPitch - kGap + kMirrorApart};
inline constexpr float kBesideModeBarTall = kMargin + kModeBarTall.x + kMargin;
inline constexpr float kBesideModeBarWide = kMargin + kModeBarWide.x + kMargin;
inline constexpr float kPaletteTileSize = kControlSize + 8;
inline constexpr float kPaletteStripHeight = kPaletteTileSize + 2 * 6;  // its tiles inset 6
// How much higher the camera pad and the toast stand on a tall screen while the palette strip shows.
inline constexpr float kPaletteStripLift = kPaletteStripHeight + kMargin;
// On the shortest screens the mode bar comes within kGap of the top and bottom edges.
static_assert(kModeBarWide.y + 2 * kGap <= kMinShortSide, "the mode bar must fit the shortest wide screen");
static_assert(kModeBarTall.y + 2 * kGap <= kMinLongSide, "the mode bar must fit the shortest tall screen");
// Undo and redo and the frame-rate toggle share the top edge of the narrowest tall screen.
static_assert(kBesideModeBarTall + 2 * kPitch - kGap + kMargin + kControlSize + kMargin <= kMinShortSide,
              "undo, redo and the frame-rate toggle must fit the top edge");

// The top-left corner of the mode's own bar, from the left edge of what stands beside the mode bar:
// below undo and redo.
inline constexpr platform::Vector2 kContextBarCorner{0, -(kMargin + kControlSize + kMargin)};

// Where slot `slot` of the mode bar has its centre, from the bar's top-left corner.
platform::Vector2 ModeBarSlot(int slot, bool wide);
// Anchors `o` at the screen's top-left corner with its own top-left corner at `corner`, x counted from
// the left edge of what stands beside the mode bar, so it moves with the bar between a tall screen and
// a wide one.
void PlaceBesideModeBar(platform::SceneObject* o, const platform::Vector2& corner, const platform::Vector2& size);
// The same, `wideSize` on a wide screen and `tallSize` on a tall one.
void PlaceBesideModeBar(platform::SceneObject* o, const platform::Vector2& corner, const platform::Vector2& wideSize,
                        const platform::Vector2& tallSize);

// The editor's colours.
inline constexpr platform::Color kInk{0.20f, 0.23f, 0.28f, 1};
inline constexpr platform::Color kAccent{0.16f, 0.45f, 0.86f, 1};
// The axes' colours, shared by the move and rotate handles and the guides: x red, y green, z blue.
inline constexpr platform::Color kAxisColors[3] = {{0.92f, 0.27f, 0.25f, 1}, {0.30f, 0.76f, 0.32f, 1},
                                                   {0.22f, 0.49f, 0.96f, 1}};

// Places `o` as MakeRect does, and on a tall screen kPaletteStripLift higher while `strip` shows
// (the palette strip, whose set-up names it, as it is built later).
void PlaceClearOfPaletteStrip(platform::SceneObject* o, const platform::Vector2& anchor, const platform::Vector2& pivot,
                              const platform::Vector2& position, const platform::Vector2& size);
void SetPaletteStrip(platform::SceneObject* o, platform::SceneObject* strip);

// Gives a canvas the sizing rule above.
void ConfigureEditorCanvas(platform::Canvas& canvas);

// A rectangle placed at `position` from its anchor point, with its pivot where given.
platform::SceneObject* MakeRect(const std::string& name, platform::SceneObject* parent, const platform::Vector2& anchor,
                                const platform::Vector2& pivot, const platform::Vector2& position,
                                const platform::Vector2& size);

// How an icon button that is not interactable looks: greyed out (nothing to undo), or marked as
// its bar's current item (the current mode): filled with the accent colour, the icon white.
enum class Unavailable { Greyed, Current };

// A tooltip that names the control's keyboard shortcut: "Undo (Ctrl+Z)".
inline std::string WithKeys(const std::string& tooltip, const std::string& keys) { return tooltip + " (" + keys + ")"; }

// A round-cornered icon button of kControlSize, centred at `position` from its anchor point, with
// the tooltip a mouse resting on it shows, on the side given where the screen has room.
platform::Button* MakeIconButton(const std::string& name, platform::SceneObject* parent, const platform::Vector2& anchor,
                                 const platform::Vector2& position, char32_t icon, const std::string& tooltip,
                                 Unavailable unavailable = Unavailable::Greyed,
                                 platform::Tooltip::Side tooltipSide = platform::Tooltip::Side::Below);

// What a thumbnail button shows until its picture is drawn: a quiet tile of the thumbnails' own
// light background.
std::shared_ptr<platform::Texture> PendingThumbnailPicture();

// Tooltips of every canvas show on a canvas of their own, drawn over all others.
inline constexpr int kTooltipSortingOrder = 1000;
void BuildTooltipCanvas(platform::Scene& scene);

}  // namespace editor_controls
