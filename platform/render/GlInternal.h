#pragma once
// Backend-only: the GLES 3 headers and the renderer's shared GL objects. Only platform/render's own
// .cpp files include this.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Display.h"

namespace platform {

class Texture;

// What a form of the mesh program draws, as bits.
namespace MeshFeature {
constexpr unsigned VertexColor = 1, Texture = 2, Grid = 4, EdgeShade = 8;
constexpr unsigned kForms = 16;
}  // namespace MeshFeature

// A linked shader program and the uniform locations the renderer uses.
struct MeshProgram {
    GLuint program = 0;
    bool failed = false;    // did not build
    uint64_t lightPass = 0;  // the camera pass whose light it was given last
    GLint mvp = -1, normalMatrix = -1;
    GLint color = -1, uvTransform = -1, texture = -1, lit = -1;
    GLint lightDirection = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1;
    GLint gridLineWidth = -1, gridLineColor = -1;
};
struct BatchProgram {
    GLuint program = 0;
    GLint projection = -1, texture = -1, alphaTexture = -1;
};

// GL objects shared by everything drawn in one context; owned by the Display.
class GlDevice {
public:
    GlDevice() = default;
    ~GlDevice();
    // `rendererName`: the context's GL_RENDERER, which tells a software rasteriser.
    bool Init(int width, int height, int samples, const std::string& rendererName);
    void ResizeScreen(int width, int height, int samples);
    // The context is gone: forgets every name, so that the destructor deletes none in another one.
    void Abandon();

    // The form of the mesh program for MeshFeature bits, built on first use; null if it does not build.
    MeshProgram* MeshForm(unsigned features);
    MeshProgram meshForms[MeshFeature::kForms];
    // A software rasteriser's threads start on a frame only when it is flushed, and until then the
    // drawing thread transforms and bins every triangle alone. Handing over the drawing every
    // `flushTriangles` triangles (0: never, as on a GPU, where a flush in mid-frame can cost a
    // round trip through memory) lets the threads shade the nearest chunks while the rest is binned.
    uint32_t flushTriangles = 0;
    uint32_t trianglesSinceFlush = 0;
    void Submitted(uint32_t triangles) {
        trianglesSinceFlush += triangles;
        if (flushTriangles && trianglesSinceFlush >= flushTriangles) {
            glFlush();
            trianglesSinceFlush = 0;
        }
    }
    // Camera passes drawn in this context, by every renderer: a form knows by it whether it has the
    // light of the pass being drawn.
    uint64_t cameraPasses = 0;
    BatchProgram batch;
    GLuint whiteTexture = 0;  // 1x1 white, for materials and quads without a texture

    // The off-screen screen: what is read back and shown. With multisampling the cameras draw into
    // the scene framebuffer (multisampled colour and depth), which is resolved into the screen's
    // colour; without it they draw into the screen, which then has a depth buffer of its own.
    GLuint screenFramebuffer = 0;
    GLuint screenColor = 0;
    GLuint screenDepth = 0;
    GLuint sceneFramebuffer = 0;
    GLuint sceneColor = 0;
    GLuint sceneDepth = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenSamples = 1;  // in use: 1 without multisampling
    int maxSamples = 1;     // what the context offers
    // Where cameras drawing into the screen draw.
    GLuint CameraFramebuffer() const { return screenSamples > 1 ? sceneFramebuffer : screenFramebuffer; }
    // Copies what the cameras drew into the screen (nothing to do without multisampling).
    void ResolveScene();
    // Counts what was drawn into the screen (and its reallocations), so the renderer can tell whether
    // the screen still holds the frame it drew last.
    uint64_t screenWrites = 0;
};

namespace gl {
// Generation of the current display, 0 when there is none.
inline uint32_t CurrentGeneration() {
    Display* d = Display::Current();
    return d ? d->Generation() : 0;
}
inline GlDevice* Device() {
    Display* d = Display::Current();
    return d ? &d->Device() : nullptr;
}
// Logs GL errors raised since the last call, naming `where`; true when there were none.
bool CheckErrors(const char* where);
GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, const char* name);
}  // namespace gl

}  // namespace platform
