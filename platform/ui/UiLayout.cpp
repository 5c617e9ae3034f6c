/*
 * Lays out a tree of UI rectangles from the top down, so a parent's rectangle is settled before
 * its children are visited. At each one an enabled fitter first resizes it from its content, then
 * its anchors are applied, its layout group arranges the children, and the children go through the
 * same steps. Sizes supplies the measurements, merging what a layout group or text reports with
 * the overrides of a LayoutElement.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

template <typename T>
T* Enabled(const Ref<T>& ref) {
    T* c = ref.Get();
    return c && c->IsEnabled() ? c : nullptr;
}

float FitSize(RectTransform& rt, int axis, ContentSizeFitter::FitMode mode, float crossSize) {
    return mode == ContentSizeFitter::FitMode::MinSize ? UiLayout::MinSize(rt, axis)
                                                       : UiLayout::PreferredSize(rt, axis, crossSize);
}

}  // namespace

void UiLayout::LayoutSubtree(RectTransform& rt) {
    SceneObject& object = rt.GetSceneObject();
    const UiParts& parts = rt.Parts();
    if (ContentSizeFitter* fitter = Enabled(parts.fitter)) {
        using Mode = ContentSizeFitter::FitMode;
        if (fitter->m_HorizontalFit != Mode::Unconstrained)
            rt.SetSizeWithCurrentAnchors(Axis::Horizontal, FitSize(rt, 0, fitter->m_HorizontalFit, -1));
        // Height is fitted after width, because wrapped text is measured against the width just
        // set above.
        if (fitter->m_VerticalFit != Mode::Unconstrained)
            rt.SetSizeWithCurrentAnchors(Axis::Vertical, FitSize(rt, 1, fitter->m_VerticalFit, rt.GetRect().width));
    }
    rt.ApplyLayout();
    if (LayoutGroup* group = Enabled(rt.Parts().layoutGroup)) group->Arrange();
    LayoutChildren(object);
}

void UiLayout::LayoutChildren(SceneObject& object) {
    for (SceneObject* child : object.Children()) {
        if (!child->ActiveSelf()) continue;
        // An object without a RectTransform is still walked through, so that rectangles deeper
        // down are reached.
        if (RectTransform* crt = child->GetComponent<RectTransform>())
            LayoutSubtree(*crt);
        else
            LayoutChildren(*child);
    }
}

LayoutSizes UiLayout::Sizes(RectTransform& rt, int axis, float crossSize) {
    const UiParts& parts = rt.Parts();
    LayoutSizes sizes;
    if (const LayoutGroup* group = Enabled(parts.layoutGroup)) {
        sizes = group->Sizes(axis);
    } else if (Text* text = Enabled(parts.text)) {
        sizes.preferred = axis == 0 ? text->PreferredWidth()
                                    : text->PreferredHeight(crossSize >= 0 ? crossSize : rt.GetRect().width);
    }
    if (const LayoutElement* e = Enabled(parts.layoutElement)) {
        const float mn = axis == 0 ? e->m_MinWidth : e->m_MinHeight;
        const float pr = axis == 0 ? e->m_PreferredWidth : e->m_PreferredHeight;
        const float fl = axis == 0 ? e->m_FlexibleWidth : e->m_FlexibleHeight;
        // A negative value means not set, so 0 does override the measured size.
        if (mn >= 0) sizes.min = mn;
        if (pr >= 0) sizes.preferred = pr;
        if (fl >= 0) sizes.flexible = fl;
    }
    // Preferred never falls below the minimum: min 50 with preferred 30 gives 50.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

}  // namespace platform
