#pragma once
// The scene's tag and layer names, shared by every editor folder. The first five serve as both tags
// and layers; the scene controller offers them under the same names.
struct Tags {
    // Layer of the "Shape" children of selected blocks and working copies: position tests skip them.
    static constexpr const char* STR_SELECT = "Select";
    // Tag of every block root, placed or working copy; layer of the "Shape" child of unselected blocks.
    static constexpr const char* STR_BLOCK = "Block";
    // Layer of each block's picking collider, hit by pointer rays.
    static constexpr const char* STR_TOUCH = "Touch";
    // Tag and layer of the ground panel.
    static constexpr const char* STR_PANEL = "Panel";
    // Layer of the on-screen move and rotate handles and of the user interface.
    static constexpr const char* STR_UI = "UI";
    // Layer of preview-only blocks, drawn only by the preview camera.
    static constexpr const char* STR_VIRTUAL = "Virtual";
    // Tag of the merged objects of the scene rebuild.
    static constexpr const char* STR_COMBINE_MESH = "CombineMesh";
    // Tag of the guide objects (the arrows at the ground's edges, each group with its CylinderColider).
    static constexpr const char* STR_CYLINDER_COLIDER = "CylinderColider";
    // Layer of the guides: drawn by the main camera, hit by no pointer ray, left out of shared screenshots.
    static constexpr const char* STR_GUIDE = "Guide";
};
