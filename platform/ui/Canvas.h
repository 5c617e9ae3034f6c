#pragma once
// A screen-space canvas: the root of a user-interface tree.
//
// Its world positions are screen pixels (origin bottom left, y up). The canvas scales its tree by a
// scale factor, so the tree is laid out in canvas units: with ScaleWithScreenSize a screen of the
// reference resolution has one unit per pixel and other screens scale by a mix of their width and
// height ratios, so controls keep a finger-friendly share of any window or phone; ConstantPhysicalSize
// makes a unit a fixed fraction of an inch from the display's dots per inch. Two limits apply on
// top: a unit of at least m_MinPixelsPerUnit pixels (physical size), and a scale small enough that
// the screen's shorter side holds m_MinShortSide units (any mode), so a layout made for that many
// units fits on the smallest screens.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class RectTransform;

class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

    ScaleMode m_ScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_ReferenceResolution{1280.0f, 720.0f};
    // 0 follows the width ratio, 1 the height ratio, between them a geometric mix.
    float m_MatchWidthOrHeight = 0.5f;
    float m_ScaleFactor = 1.0f;      // ConstantPixelSize
    float m_ReferenceDpi = 160.0f;   // ConstantPhysicalSize: a unit is 1/160 inch (an Android dp)
    float m_MinPixelsPerUnit = 0;    // ConstantPhysicalSize: 0 for no lower limit
    float m_MinShortSide = 0;        // 0 for no limit
    // Canvases draw in ascending order; the last drawn is on top and takes pointer hits first.
    int m_SortingOrder = 0;

    // The scale in use since the last layout.
    float ScaleFactor() const { return m_appliedScale; }
    float ComputeScaleFactor(int screenWidth, int screenHeight, float dpi) const;
    RectTransform* GetRectTransform() const;
    // Fits the canvas to the screen and lays out its tree.
    void UpdateLayout();
    // Lays out every canvas of the scene now.
    static void ForceUpdateCanvases(class Scene& scene);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float m_appliedScale = 1.0f;
};

}  // namespace platform
