#pragma once
// The layout pass: content-size fitters, rectangles from anchors and layout groups, top down.
namespace platform {

class RectTransform;
class SceneObject;

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class UiLayout {
public:
    // Lays out the rectangle and every active object below it.
    static void LayoutSubtree(RectTransform& root);
    // Sizes a layout group or fitter sees for an object along an axis (0 horizontal, 1 vertical).
    // `crossSize`: the size on the other axis when known (text wraps to it), else negative.
    static LayoutSizes Sizes(RectTransform& rt, int axis, float crossSize = -1);
    static float MinSize(RectTransform& rt, int axis) { return Sizes(rt, axis).min; }
    static float PreferredSize(RectTransform& rt, int axis, float crossSize = -1) {
        return Sizes(rt, axis, crossSize).preferred;
    }
    static float FlexibleSize(RectTransform& rt, int axis) { return Sizes(rt, axis).flexible; }

private:
    static void LayoutChildren(SceneObject& object);
};

}  // namespace platform
