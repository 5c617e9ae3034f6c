/*
 * Draws a scene's enabled cameras during the frame's render step and leaves the drawing out when
 * the picture would repeat the last one. OnRender has SceneChanged write what the cameras'
 * pictures depend on into m_record as plain numbers; a difference from the last drawn record,
 * another write to the screen or an overlay's answer leads to DrawCameras. A camera then passes
 * through DrawCamera: clear the target, set light and GL state, draw opaque renderers, then
 * transparent ones, then resolve the samples. The passes take their renderers from per-layer
 * lists, which Register, Unregister and Refile keep in step with slot numbers stored in the
 * renderers themselves.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlInternal.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform {

Renderer::Renderer(Scene& scene) : SceneModule(scene) {}

Renderer::~Renderer() {
    // A component that outlives this module then counts as unlisted, so a later Unregister returns
    // at once instead of using a slot in a list that is gone.
    for (MeshRenderer* r : m_renderers) r->m_registryIndex = -1;
}

void Renderer::Register(MeshRenderer* renderer) {
    // A slot of 0 or more means already listed; a second entry would draw the renderer twice and
    // leave one entry behind after Unregister.
    if (renderer->m_registryIndex >= 0) return;
    renderer->m_registryIndex = static_cast<int>(m_renderers.size());
    m_renderers.push_back(renderer);
    File(renderer);
}

void Renderer::Unregister(MeshRenderer* renderer) {
    const int index = renderer->m_registryIndex;
    // Both OnDisable and OnDestroy of a mesh renderer come here, so the second call finds -1 and
    // does nothing.
    if (index < 0) return;
    PLATFORM_ASSERT(static_cast<size_t>(index) < m_renderers.size() && m_renderers[index] == renderer,
                    "Renderer::Unregister(): renderer is not in this scene's list");
    // Swap-remove: drawing order among opaque renderers does not matter, the depth buffer sorts them.
    MeshRenderer* last = m_renderers.back();
    // With A, B, C listed and A leaving, C moves to slot 0 and the list becomes C, B; no other
    // slot number changes.
    m_renderers[index] = last;
    last->m_registryIndex = index;
    m_renderers.pop_back();
    // This must follow the write to last->m_registryIndex: when the leaving renderer is itself the
    // last one, that line has just given it its old slot back.
    renderer->m_registryIndex = -1;
    Unfile(renderer);
}

// Each camera looks only at the renderers of the layers it draws.
void Renderer::File(MeshRenderer* renderer) {
    // The layer is used as an index without a check, so it must lie in 0 to Layers::Count - 1. It
    // is remembered in the renderer because the object's own layer may change before Unfile runs.
    const int layer = renderer->GetSceneObject().Layer();
    std::vector<MeshRenderer*>& list = m_layerRenderers[layer];
    renderer->m_layer = layer;
    renderer->m_layerIndex = static_cast<int>(list.size());
    list.push_back(renderer);
}

void Renderer::Unfile(MeshRenderer* renderer) {
    // Looks in the list of the remembered layer, not of the object's present one, which may
    // already be another. The renderer must be filed: its slot is used unchecked, and the
    // swap-remove works as in Unregister.
    std::vector<MeshRenderer*>& list = m_layerRenderers[renderer->m_layer];
    MeshRenderer* last = list.back();
    list[renderer->m_layerIndex] = last;
    last->m_layerIndex = renderer->m_layerIndex;
    list.pop_back();
    renderer->m_layerIndex = -1;
}

void Renderer::Refile(MeshRenderer* renderer) {
    // Called for plain moves as well as layer changes, so the usual case ends here. An unlisted
    // renderer needs nothing, since Register files it under the layer it has by then.
    if (renderer->m_registryIndex < 0 || renderer->m_layer == renderer->GetSceneObject().Layer()) return;
    Unfile(renderer);
    File(renderer);
}

// Nothing checks for a camera that is already listed, so call this once per enabling; Unregister
// drops all entries of the camera and does nothing when there are none.
void Renderer::Register(Camera* camera) { m_enabledCameras.push_back(camera); }

void Renderer::Unregister(Camera* camera) {
    m_enabledCameras.erase(std::remove(m_enabledCameras.begin(), m_enabledCameras.end(), camera),
                           m_enabledCameras.end());
}

void Renderer::AddWatcher(RendererWatcher* watcher) { m_watchers.push_back(watcher); }

void Renderer::RemoveWatcher(RendererWatcher* watcher) { std::erase(m_watchers, watcher); }

void Renderer::NotifyChanged(MeshRenderer& renderer) {
    // The loop walks the live list, so a watcher must not add or remove watchers from inside the
    // call; that could invalidate the iteration.
    for (RendererWatcher* watcher : m_watchers) watcher->OnRendererChanged(renderer);
}

void Renderer::NotifyDestroyed(MeshRenderer& renderer) {
    for (RendererWatcher* watcher : m_watchers) watcher->OnRendererDestroyed(renderer);
}

void Renderer::AddOverlay(ScreenOverlay* overlay) { m_overlays.push_back(overlay); }

void Renderer::RemoveOverlay(ScreenOverlay* overlay) { std::erase(m_overlays, overlay); }

void Renderer::OnRender() {
    Display* display = Display::Current();
    // In the background there may be no window to draw into, and nobody would see it.
    if (!display || GetScene().IsPaused()) return;
    display->BeginFrame();
    // A new display holds none of the meshes that let their data go: their owners fill them again.
    if (display->Generation() != m_displayGeneration) {
        // Noted before the watchers are told, and they are told before SceneChanged looks at the
        // meshes, so that refilled meshes enter this frame's record with their new versions.
        m_displayGeneration = display->Generation();
        for (RendererWatcher* watcher : m_watchers) watcher->OnNewDisplay();
    }
    GlDevice& device = display->Device();
    Camera::GetAllCameras(GetScene(), m_cameras);
    // Every overlay builds its picture, whatever an earlier part said.
    bool changed = SceneChanged(device);
    for (ScreenOverlay* overlay : m_overlays) changed = overlay->PrepareOverlay() || changed;
    if (changed) DrawCameras(device);
    // Each overlay that prepared a picture is told here whether to draw or drop it. This comes
    // after the cameras, so overlays lie over their pictures.
    for (ScreenOverlay* overlay : m_overlays) overlay->FinishOverlay(changed);
    if (changed) {
        // What changed may go on changing (a glide, a fade): the next frame looks again.
        GetScene().KeepAwake();
        ++m_drawnFrames;
        // The swap keeps this frame's record for the next comparison and hands the old buffer back
        // for reuse; SceneChanged clears it before filling it.
        m_drawnRecord.swap(m_record);
        // Taken after cameras and overlays are done, so this frame's own counted writes do not
        // look like someone else's in the next frame.
        m_drawnScreenWrites = device.screenWrites;
    }
    // The pointers are valid only for this frame; a camera may be destroyed before the next one.
    m_cameras.clear();
    // Anything else drawing into the screen goes next.
    glBindFramebuffer(GL_FRAMEBUFFER, device.screenFramebuffer);
    glViewport(0, 0, device.screenWidth, device.screenHeight);
}

namespace {
void Put(std::vector<uint64_t>& record, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        // Floats are compared by their bits. A NaN thus equals itself and does not force a redraw
        // each frame, while 0.0 and -0.0 count as different, which costs one needless redraw at
        // worst.
        std::memcpy(&bits, &values[i], sizeof bits);
        record.push_back(bits);
    }
}
void Put(std::vector<uint64_t>& record, const Matrix4& m) { Put(record, glm::value_ptr(m), 16); }
// Relies on r, g, b and a being four floats in a row.
void Put(std::vector<uint64_t>& record, const Color& c) { Put(record, &c.r, 4); }
void Put(std::vector<uint64_t>& record, const void* pointer) { record.push_back(reinterpret_cast<uintptr_t>(pointer)); }
}  // namespace

// Writes down what DrawRenderer and the sorting read from a renderer. A new material or renderer
// field that affects drawing must be added here too, or a change of it alone will not reach the
// screen.
void Renderer::RecordRenderer(const MeshRenderer& renderer) {
    std::vector<uint64_t>& r = m_record;
    const SceneObject& object = renderer.GetSceneObject();
    Put(r, &renderer);
    r.push_back(static_cast<uint32_t>(renderer.m_SortingOrder));
    Put(r, object.LocalToWorld());
    const MeshFilter* filter = renderer.GetMeshFilter();
    const Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
    Put(r, mesh);
    // Contents are not compared, only the version: the pointer tells one mesh from another, the
    // version tells an edited mesh from its earlier state. The texture below is treated the same
    // way.
    r.push_back(mesh ? mesh->Version() : 0);
    const Material* material = renderer.m_sharedMaterial.get();
    Put(r, material);
    if (!material) return;
    r.push_back(static_cast<uint64_t>(material->m_Kind));
    Put(r, material->m_Color);
    Put(r, &material->m_MainTextureScale.x, 2);
    Put(r, &material->m_MainTextureOffset.x, 2);
    Put(r, &material->m_GridLineWidth, 1);
    Put(r, material->m_GridLineColor);
    r.push_back(material->m_EdgeShade);
    const Texture* texture = material->m_MainTexture.get();
    Put(r, texture);
    r.push_back(texture ? texture->Version() : 0);
}

bool Renderer::SceneChanged(const GlDevice& device) {
    std::vector<uint64_t>& r = m_record;
    r.clear();
    r.push_back(gl::CurrentGeneration());
    // Width goes in the upper 32 bits and height in the lower, so 1920 x 1080 and 1080 x 1920 give
    // different numbers.
    r.push_back(static_cast<uint64_t>(device.screenWidth) << 32 | static_cast<uint32_t>(device.screenHeight));
    r.push_back(static_cast<uint64_t>(device.screenSamples));
    Put(r, &m_Lighting.direction.x, 3);
    r.push_back(m_Lighting.followCamera);
    Put(r, m_Lighting.light);
    Put(r, m_Lighting.skyAmbient);
    Put(r, m_Lighting.groundAmbient);
    for (const Camera* camera : m_cameras) {
        // A target's own version is left out: drawing into it changes it every drawn frame.
        const RenderTexture* target = camera->m_TargetTexture.get();
        Put(r, camera);
        Put(r, target);
        Put(r, camera->GetSceneObject().LocalToWorld());
        Put(r, camera->ProjectionMatrix());
        Put(r, camera->m_ClearColor);
        r.push_back(static_cast<uint64_t>(camera->m_ClearFlags));
        r.push_back(camera->m_CullingMask);
        // Renderers are recorded under each camera whose mask lists them, whether or not they are
        // in view, so one seen by two cameras is recorded twice and a change outside the view also
        // causes a redraw.
        ForEachListed(camera->m_CullingMask, [&](const MeshRenderer* renderer) { RecordRenderer(*renderer); });
    }
    // The first frame is drawn whatever the record says. The write counter catches a camera drawn
    // into the screen on its own since the last drawn frame, which changes the picture but not the
    // record.
    return m_drawnFrames == 0 || device.screenWrites != m_drawnScreenWrites || r != m_drawnRecord;
}

void Renderer::DrawCameras(GlDevice& device) {
    // A camera clearing the screen's colour clears all of it; with none, the screen is black.
    if (std::none_of(m_cameras.begin(), m_cameras.end(), [](const Camera* c) {
            // Cameras with a render texture do not count, since their clearing leaves the screen
            // alone.
            return !c->m_TargetTexture && c->m_ClearFlags == Camera::ClearFlags::SolidColor;
        })) {
        glViewport(0, 0, device.screenWidth, device.screenHeight);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        // The multisampled buffer too, so a camera drawing over it later finds no old picture.
        for (GLuint framebuffer : {device.CameraFramebuffer(), device.screenFramebuffer}) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        ++device.screenWrites;
    }
    // The multisampled picture is resolved once, after the last camera drawing into it.
    bool screenDrawn = false;
    for (Camera* camera : m_cameras) {
        // Passing false puts off the resolve, which would otherwise be repeated for each camera
        // drawing into the screen.
        DrawCamera(*camera, false);
        screenDrawn = screenDrawn || !camera->m_TargetTexture;
    }
    if (screenDrawn) device.ResolveScene();
}

void Renderer::OnEndOfFrame() {
    Display* display = Display::Current();
    // Runs for a frame that was not drawn again as well; only a missing display or a paused scene
    // stops it.
    if (display && !GetScene().IsPaused()) display->Present();
}

void Renderer::Render(Camera& camera) {
    if (!Display::Current()) return;
    // There is no DrawCameras around this call to resolve the samples at the end, so the camera
    // does it itself.
    DrawCamera(camera, true);
}

void Renderer::RenderInto(Camera& camera, const std::shared_ptr<RenderTexture>& target) {
    // The copy keeps the camera's own target alive while another is in its place; it is put back
    // once the drawing is done.
    std::shared_ptr<RenderTexture> own = camera.m_TargetTexture;
    camera.m_TargetTexture = target;
    Render(camera);
    camera.m_TargetTexture = std::move(own);
}

namespace {
// The six planes bounding what a camera sees, from its view-projection matrix (clip space keeps
// -w <= x, y, z <= w), for orthographic and perspective projections alike; points inside have
// dot(normal, p) + d >= 0 for all six.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        // Matrices are stored by column, so row i is gathered from the i-th entry of each column.
        // For x, row 3 + row 0 gives w + x >= 0 and row 3 - row 0 gives w - x >= 0. The planes are
        // not normalized, which is fine as long as only the sign of a distance is used.
        auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        for (int axis = 0; axis < 3; ++axis) {
            planes[2 * axis] = row(3) + row(axis);
            planes[2 * axis + 1] = row(3) - row(axis);
        }
    }
    // Whether any of the box (mesh bounds under a model matrix) can be seen.
    bool Sees(const Bounds& bounds, const Matrix4& model) const {
        // Encloses the transformed box in one aligned with the world axes. Half sizes (1, 2, 0)
        // turned 90 degrees about z become (2, 1, 0): each column's absolute values are scaled by
        // its half size and added up.
        const glm::mat3 linear(model);
        const Vector3 centre = linear * bounds.Center() + Vector3(model[3]);
        const Vector3 half = bounds.Size() * 0.5f;
        Vector3 extent(0.0f);
        for (int c = 0; c < 3; ++c) extent += glm::abs(linear[c]) * half[c];
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            // The last term is how far the box reaches along the normal, so the sum is the plane
            // value of its innermost corner. If that is negative the whole box is outside. A box
            // near a corner of the view may pass all six tests without being visible; it is then
            // drawn for nothing.
            if (glm::dot(n, centre) + p.w + glm::dot(glm::abs(n), extent) < 0) return false;
        }
        return true;
    }
};
}  // namespace

// What one camera's drawing shares between its passes.
struct Renderer::CameraPass {
    GlDevice& device;
    uint64_t id;                     // tells this pass from all others, for the forms' light
    Matrix4 viewProjection;
    Vector3 eyePosition;
    Vector3 eyeForward;
    // Built from viewProjection, so it must stay declared after it: members are initialized in
    // order of declaration.
    Frustum frustum{viewProjection};
    Vector3 toLight{0, 1, 0};
    MeshProgram* program = nullptr;  // the form of the mesh program in use
    const Material* boundMaterial = nullptr;
};

void Renderer::DrawCamera(Camera& camera, bool resolveScreen) {
    GlDevice* device = gl::Device();
    if (!device) return;
    // The figures start again for each camera, so after a frame with several cameras they describe
    // the last one drawn.
    m_stats = Stats{};
    BindAndClearTarget(camera, *device);

    const SceneObject& eye = camera.GetSceneObject();
    CameraPass pass{*device, ++device->cameraPasses, camera.ProjectionMatrix() * camera.ViewMatrix(), eye.Position(), eye.Forward()};
    UseMeshProgram(eye, pass);
    DrawOpaqueCollectTransparent(camera.m_CullingMask, pass);
    DrawTransparent(pass);
    if (RenderTexture* target = camera.m_TargetTexture.get())
        target->Resolve();
    else if (resolveScreen)
        device->ResolveScene();

    // A mirrored object may have left the winding turned round, and the last mesh's vertex array
    // is still bound; later buffer bindings could alter it.
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    gl::CheckErrors("Renderer::DrawCamera()");
}

void Renderer::BindAndClearTarget(Camera& camera, GlDevice& device) {
    RenderTexture* target = camera.m_TargetTexture.get();
    int width, height;
    if (target) {
        target->GpuFramebuffer();
        width = target->Width();
        height = target->Height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, device.CameraFramebuffer());
        width = device.screenWidth;
        height = device.screenHeight;
        ++device.screenWrites;
    }
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the depth mask, so leftover state could limit the
    // clearing to a rectangle or keep the old depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Keeps the colours already in the target, so this camera draws over the picture of an earlier
    // one.
    if (camera.m_ClearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Color& clear = camera.m_ClearColor;
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Sets the pass's light direction and the GL state for opaque drawing; the program itself is
// chosen for each renderer by UseMeshForm.
void Renderer::UseMeshProgram(const SceneObject& eye, CameraPass& pass) {
    Vector3 toLight = -m_Lighting.direction;
    if (m_Lighting.followCamera) {
        const Vector3& d = m_Lighting.direction;
        // The direction's parts are measured along the camera's axes and negated to point at the
        // light. With axes equal to the world's, (0.45, -0.75, 0.5) gives (-0.45, 0.75, -0.5)
        // before normalizing.
        toLight = -(eye.Right() * d.x + eye.Up() * d.y + pass.eyeForward * d.z);
    }
    // A zero direction cannot be normalized, so the light then comes from straight above.
    pass.toLight = glm::length(toLight) > 0 ? glm::normalize(toLight) : Vector3(0, 1, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets the surface drawn later win at equal depth, which is what makes
    // m_SortingOrder work for surfaces that coincide.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

bool Renderer::UseMeshForm(unsigned features, CameraPass& pass) {
    MeshProgram* form = pass.device.MeshForm(features);
    if (!form) return false;
    // pass.program starts out null, so the first draw of a pass binds its form even if that form
    // was the last one used before.
    if (form == pass.program) return true;
    glUseProgram(form->program);
    pass.program = form;
    // Uniforms belong to one program. Going from form A to B and back sends the material again
    // each time, but the light only once to each, because lightPass remembers the pass.
    pass.boundMaterial = nullptr;  // the material's uniforms are another form's
    // A form gets the light once per pass, when the pass first draws with it.
    if (form->lightPass != pass.id) {
        form->lightPass = pass.id;
        glUniform3fv(form->lightDirection, 1, glm::value_ptr(pass.toLight));
        glUniform3f(form->lightColor, m_Lighting.light.r, m_Lighting.light.g, m_Lighting.light.b);
        glUniform3f(form->skyAmbient, m_Lighting.skyAmbient.r, m_Lighting.skyAmbient.g, m_Lighting.skyAmbient.b);
        glUniform3f(form->groundAmbient, m_Lighting.groundAmbient.r, m_Lighting.groundAmbient.g,
                    m_Lighting.groundAmbient.b);
    }
    return true;
}

void Renderer::DrawOpaqueCollectTransparent(LayerMask mask, CameraPass& pass) {
    m_transparent.clear();
    m_opaque.clear();
    const Frustum& frustum = pass.frustum;
    ForEachListed(mask, [&](MeshRenderer* renderer) {
        const SceneObject& object = renderer->GetSceneObject();
        const Material* material = renderer->m_sharedMaterial.get();
        const MeshFilter* filter = renderer->GetMeshFilter();
        const Mesh* mesh = filter ? filter->SharedMesh().get() : nullptr;
        // Checked here so that DrawRenderer may use the filter, mesh and material without testing
        // them. Such renderers are not counted as culled.
        if (!material || !mesh || mesh->IndexCount() == 0 || mesh->Lost()) return;
        const Matrix4 model = object.LocalToWorld();
        if (!frustum.Sees(mesh->GetBounds(), model)) {
            ++m_stats.culled;
            return;
        }
        const Vector3 centre(model * Vector4(mesh->GetBounds().Center(), 1.0f));
        // Measured along the view direction to the centre of the mesh bounds, not as a straight
        // distance; it is negative for a centre behind the eye.
        const float depth = glm::dot(centre - pass.eyePosition, pass.eyeForward);
        (material->m_Kind == MaterialKind::Transparent ? m_transparent : m_opaque).push_back({renderer, depth, model});
    });
    // Near to far within a sorting order, so that hidden surfaces are mostly rejected before shading.
    std::stable_sort(m_opaque.begin(), m_opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        const int oa = a.renderer->m_SortingOrder, ob = b.renderer->m_SortingOrder;
        // For example, order and depth pairs (1, 2), (0, 9), (0, 4) are drawn as (0, 4), (0, 9),
        // (1, 2). Equal pairs keep their listed order, as the sort is stable.
        return oa != ob ? oa < ob : a.depth < b.depth;
    });
    for (const DrawItem& item : m_opaque) DrawRenderer(item, pass);
}

void Renderer::DrawTransparent(CameraPass& pass) {
    // Runs after the opaque renderers, whose depth must be in place to hide the transparent
    // surfaces behind them. The sorting order plays no part here.
    if (m_transparent.empty()) return;
    // Far to near, so nearer surfaces blend over farther ones; they test depth but do not write it.
    std::stable_sort(m_transparent.begin(), m_transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right: alpha 0.5 over an
    // opaque 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : m_transparent) DrawRenderer(item, pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawRenderer(const DrawItem& item, CameraPass& pass) {
    const MeshRenderer& renderer = *item.renderer;
    Mesh& mesh = *renderer.GetMeshFilter()->SharedMesh();
    const Material& material = *renderer.m_sharedMaterial;
    const unsigned features = (mesh.HasColors() ? MeshFeature::VertexColor : 0) |
                              (material.m_MainTexture ? MeshFeature::Texture : 0) |
                              (material.m_GridLineWidth > 0 ? MeshFeature::Grid : 0) |
                              (material.m_EdgeShade ? MeshFeature::EdgeShade : 0);
    if (!UseMeshForm(features, pass)) return;
    const MeshProgram& program = *pass.program;
    const Matrix4& model = item.model;
    const Matrix4 mvp = pass.viewProjection * model;
    const glm::mat3 linear(model);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a scale
    // of (2, 1, 1) multiplies normals by (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // Neighbouring items with the same material send its values once; the matrices above differ
    // per object and are sent for each item. UseMeshForm clears boundMaterial when the form
    // changes.
    if (&material != pass.boundMaterial) {
        pass.boundMaterial = &material;
        glUniform4f(program.color, material.m_Color.r, material.m_Color.g, material.m_Color.b, material.m_Color.a);
        glUniform4f(program.uvTransform, material.m_MainTextureScale.x, material.m_MainTextureScale.y,
                    material.m_MainTextureOffset.x, material.m_MainTextureOffset.y);
        glUniform1f(program.lit, material.m_Kind == MaterialKind::Unlit ? 0.0f : 1.0f);
        if (features & MeshFeature::Grid) {
            glUniform1f(program.gridLineWidth, material.m_GridLineWidth);
            const Color& line = material.m_GridLineColor;
            glUniform4f(program.gridLineColor, line.r, line.g, line.b, line.a);
        }
        if (features & MeshFeature::Texture) glBindTexture(GL_TEXTURE_2D, material.m_MainTexture->GpuHandle());
    }
    // A mirroring transform turns the triangles' winding; keep their outsides as the front.
    glFrontFace(glm::determinant(linear) < 0 ? GL_CW : GL_CCW);
    mesh.BindForDrawing();
    const GLenum indexType = mesh.GpuIndexBytes() == sizeof(uint16_t) ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // Sub-meshes with bounds outside the view are left out; neighbours in the index list are drawn by
    // one call.
    uint32_t start = 0, count = 0;
    auto flush = [&] {
        if (count == 0) return;
        // The offset is in bytes: index 72 with 2-byte indices starts at byte 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), indexType,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(start) * mesh.GpuIndexBytes()));
        ++m_stats.drawCalls;
        m_stats.triangles += count / 3;
        pass.device.Submitted(count / 3);
        count = 0;
    };
    for (const SubMesh& s : mesh.SubMeshes()) {
        if (s.indexCount == 0) continue;
        // A sub-mesh without bounds is drawn whenever its mesh is. Those left out add to the same
        // culled figure as whole renderers.
        if (s.hasBounds && !pass.frustum.Sees(s.bounds, model)) {
            ++m_stats.culled;
            continue;
        }
        // With index ranges 0-35, 36-71 and 72-83 all in view, one call draws 84 indices. If the
        // middle one is outside, 0 + 36 differs from 72, so the first 36 are drawn and a new run
        // starts at 72.
        if (count && start + count != s.indexStart) flush();
        if (!count) start = s.indexStart;
        count += s.indexCount;
    }
    // Draws the last run, which no later sub-mesh has ended; does nothing if no sub-mesh was in
    // view.
    flush();
}

namespace {

Image ReadFramebuffer(GLuint framebuffer, int width, int height) {
    Image image(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Rows are written without padding, whatever alignment was set before, as the image expects
    // width * 4 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    gl::CheckErrors("Renderer::ReadPixels()");
    return image;
}

}  // namespace

Image Renderer::ReadPixels(RenderTexture& texture) {
    if (!gl::Device()) {
        Log::Error("Renderer::ReadPixels(): no display is open; the image is blank");
        return Image(texture.Width(), texture.Height());
    }
    // Not the framebuffer that cameras draw into, which may be multisampled and could not be read
    // with glReadPixels.
    const GLuint framebuffer = texture.GpuReadFramebuffer();
    Image image = ReadFramebuffer(framebuffer, texture.Width(), texture.Height());
    // Later drawing expects the screen to be bound, not the texture just read.
    glBindFramebuffer(GL_FRAMEBUFFER, gl::Device()->screenFramebuffer);
    return image;
}

Image Renderer::ReadScreen() {
    GlDevice* device = gl::Device();
    if (!device) {
        Log::Error("Renderer::ReadScreen(): no display is open; the image is blank");
        return Image(Screen::Width(), Screen::Height());
    }
    // Reads the resolved screen, so a camera's multisampled picture shows up only once
    // ResolveScene has run.
    return ReadFramebuffer(device->screenFramebuffer, device->screenWidth, device->screenHeight);
}

}  // namespace platform
