/*
 * Switches the renderers on the direct children of m_Cylinders off when a contact begins and on
 * when one ends, or on request; UpdateEnabled switches the whole group object instead.
 */
#include "scene/CylinderColider.h"

#include "platform/render/MeshRenderer.h"

using namespace platform;

void CylinderColider::UpdateRenderer(bool enabled) {
    // Compares with the last request only: contacts switch the renderers without changing
    // m_Enabled.
    if (enabled == m_Enabled) return;
    setRenderers(enabled);
    m_Enabled = enabled;
}

void CylinderColider::UpdateEnabled(bool enabled) {
    if (!m_Cylinders) return;
    if (enabled != m_Cylinders->ActiveSelf()) m_Cylinders->SetActive(enabled);
}

void CylinderColider::OnContactEnter(const Contact&) { setRenderers(false); }

void CylinderColider::OnContactExit(const Contact&) { setRenderers(true); }

void CylinderColider::setRenderers(bool enabled) {
    if (!m_Cylinders) return;
    for (SceneObject* child : m_Cylinders->Children())
        if (auto* renderer = child->GetComponent<MeshRenderer>()) renderer->SetEnabled(enabled);
}
