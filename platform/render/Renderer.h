#pragma once
// The scene's rendering module: draws every enabled camera in drawing order during the frame's
// render step, then presents the display at the end of the frame.
//
// Module order: the renderer is Order() 0 (kOrder); the user interface draws its 2D batch from a
// module with a larger order (Batch2D::kUiOrder = 100), over the cameras' pictures.
//
// Without a display (Display::Current() null) nothing is drawn; renderers still register, so logic
// that does not look at pixels runs the same.
//
// A frame whose picture would be the one already on the screen (the same cameras, objects, materials,
// meshes, textures and overlays, and nothing else drawn into the screen since) is not drawn again:
// an editor at rest costs next to nothing to draw.
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/Image.h"

namespace platform {

class Camera;
class GlDevice;
class Material;
class Mesh;
class MeshRenderer;
class RenderTexture;

struct Lighting {
    // Direction the light travels. With `followCamera` it is in the camera's space (x right, y up,
    // z forward), so every view shows its faces in three distinct shades; otherwise in world space.
    Vector3 direction{0.45f, -0.75f, 0.5f};
    bool followCamera = true;
    Color light{0.62f, 0.61f, 0.58f, 1.0f};
    // Ambient light blended from the ground colour (normals pointing down) to the sky colour (up).
    Color skyAmbient{0.46f, 0.47f, 0.5f, 1.0f};
    Color groundAmbient{0.3f, 0.29f, 0.28f, 1.0f};
};

// Something drawn over the cameras' pictures every frame (the user interface). The renderer asks it
// to get ready, which builds its picture without drawing and says whether that differs from the one
// it drew last; once the renderer knows whether the frame is drawn, it asks it to draw or to drop it.
class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    virtual bool PrepareOverlay() = 0;
    virtual void FinishOverlay(bool draw) = 0;
};

// Told when a mesh renderer of the scene may now draw something else: it started or stopped being
// drawn (the renderer enabled or disabled, its object activated or deactivated), it or its mesh
// filter took another material or mesh, or its object moved, was re-parented, or got another layer,
// tag or name (or an object above it another tag or name). The calls come as the changes happen,
// possibly several for one renderer in one frame; a watcher notes the renderer and looks at it when
// it needs to. A mesh's or material's own contents changing is not a change of the renderer, and a
// renderer that is not drawn tells nothing until it is drawn again.
class RendererWatcher {
public:
    virtual void OnRendererChanged(MeshRenderer& renderer) = 0;
    // The last call for a renderer: it is being destroyed.
    virtual void OnRendererDestroyed(MeshRenderer& renderer) = 0;
    // A display other than the one drawn into before is open (Mesh::Lost), before anything is drawn.
    virtual void OnNewDisplay() {}
    // These cameras are about to draw (the frame's, or one drawn on its own), before anything of the
    // frame is looked at: what a watcher keeps up to date only where it is seen is made so now.
    virtual void OnCamerasDrawing(std::span<Camera* const> /*cameras*/) {}
    // Scene::CatchUp(): what the watcher keeps for later is done now.
    virtual void OnCatchUp() {}

protected:
    ~RendererWatcher() = default;
};

class Renderer : public SceneModule {
public:
    static constexpr int kOrder = 0;

    explicit Renderer(Scene& scene);
    ~Renderer() override;
    int Order() const override { return kOrder; }
    void OnRender() override;
    void OnEndOfFrame() override;
    void OnCatchUp() override;

    // Renders one camera now, into its own target (its render texture or the screen).
    void Render(Camera& camera);
    // Renders one camera now into `target` (null: the screen) instead of its own target.
    void RenderInto(Camera& camera, const std::shared_ptr<RenderTexture>& target);

    // A new image holding the render texture's pixels, or the screen's (rows bottom-up).
    // Without a display: an image of the right size, all zero, and an error in the log.
    static Image ReadPixels(RenderTexture& texture);
    static Image ReadScreen();

    Lighting m_Lighting;

    // Figures of the last Render() call. Renderers whose mesh bounds lie wholly outside the camera's
    // view are not drawn (culled).
    struct Stats {
        int drawCalls = 0;
        size_t triangles = 0;
        int culled = 0;
    };
    const Stats& LastStats() const { return m_stats; }

    // MeshRenderer use: renderers that are enabled on active objects; Refile after a layer change.
    void Register(MeshRenderer* renderer);
    void Unregister(MeshRenderer* renderer);
    void Refile(MeshRenderer* renderer);
    const std::vector<MeshRenderer*>& Registered() const { return m_renderers; }
    // Camera use: the enabled cameras, in enabling order (Camera::GetAllCameras sorts them).
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    const std::vector<Camera*>& Cameras() const { return m_enabledCameras; }

    // Watchers of the scene's mesh renderers (see RendererWatcher); a watcher removes itself before
    // it goes.
    void AddWatcher(RendererWatcher* watcher);
    void RemoveWatcher(RendererWatcher* watcher);
    // MeshRenderer use: tells the watchers.
    void NotifyChanged(MeshRenderer& renderer);
    void NotifyDestroyed(MeshRenderer& renderer);

    // Overlays draw after the cameras, in the order they were added.
    void AddOverlay(ScreenOverlay* overlay);
    void RemoveOverlay(ScreenOverlay* overlay);
    // Frames whose picture was drawn (the others left the screen as it was).
    uint64_t DrawnFrames() const { return m_drawnFrames; }

private:
    struct DrawItem {
        MeshRenderer* renderer;
        float depth;
        Matrix4 model;  // composed once, for the view test and the drawing
    };
    struct CameraPass;
    bool SceneChanged(const GlDevice& device);
    void DrawCameras(GlDevice& device);
    // `resolveScreen`: a camera drawing into the screen resolves its multisampled picture at once.
    void DrawCamera(Camera& camera, bool resolveScreen);
    void BindAndClearTarget(Camera& camera, GlDevice& device);
    void UseMeshProgram(const SceneObject& eye, CameraPass& pass);
    // Switches to the form of the mesh program for MeshFeature bits; false when it does not build.
    bool UseMeshForm(unsigned features, CameraPass& pass);
    void DrawOpaqueCollectTransparent(LayerMask mask, CameraPass& pass);
    void DrawTransparent(CameraPass& pass);
    void DrawRenderer(const DrawItem& item, CameraPass& pass);
    void DrawInstances(const Mesh& mesh, const Material& material, const Matrix4& model, CameraPass& pass);
    // Switches to the form for `features` and gives it the model's matrices and the material's
    // values where they are not set yet; false when the form does not build.
    bool UseMaterial(unsigned features, const Material& material, const Matrix4& model, CameraPass& pass);

    void File(MeshRenderer* renderer);
    void Unfile(MeshRenderer* renderer);
    // Calls f for every listed renderer on the layers of the mask.
    template <typename F>
    void ForEachListed(LayerMask mask, F f) {
        for (int layer = 0; layer < Layers::Count; ++layer)
            if (mask & Layers::Bit(layer))
                for (MeshRenderer* renderer : m_layerRenderers[layer]) f(renderer);
    }
    void RecordRenderer(const MeshRenderer& renderer);

    std::vector<MeshRenderer*> m_renderers;
    std::vector<MeshRenderer*> m_layerRenderers[Layers::Count];  // the same, by their object's layer
    std::vector<Camera*> m_enabledCameras;
    std::vector<Camera*> m_cameras;      // in drawing order, reused every frame
    std::vector<DrawItem> m_transparent;  // reused every frame
    std::vector<DrawItem> m_opaque;       // reused every frame
    Stats m_stats;
    std::vector<ScreenOverlay*> m_overlays;
    std::vector<RendererWatcher*> m_watchers;
    // Everything the frame's picture is made of, as numbers, this frame and when it was last drawn.
    std::vector<uint64_t> m_record;
    std::vector<uint64_t> m_drawnRecord;
    uint64_t m_drawnScreenWrites = 0;
    uint32_t m_displayGeneration = 0;
    uint64_t m_drawnFrames = 0;
};

}  // namespace platform
