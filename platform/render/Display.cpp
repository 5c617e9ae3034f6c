#include "platform/render/Display.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include <langinfo.h>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/GlInternal.h"

namespace platform {

namespace {

// The mesh shaders come in forms (MeshFeature bits as defines), each with only what its meshes
// need: the software rasteriser runs every line of a fragment shader, branches included, for every
// pixel, so a texture look-up, a grid or a vertex colour costs only where it is used. A missing
// colour or texture would be white, which the product keeps exactly.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
out vec3 v_light;
out vec2 v_uv;
#ifdef VERTEX_COLOR
layout(location = 3) in vec4 a_color;
out vec4 v_color;
#endif
// Hemispheric ambient plus one directional light, per vertex: the same on a flat face as per pixel,
// and on the rounded shapes' small facets no different to the eye.
void main() {
    gl_Position = u_mvp * vec4(a_position, 1.0);
    vec3 n = normalize(u_normalMatrix * a_normal);
    v_light = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5)
            + u_lightColor * max(dot(n, u_lightDirection), 0.0);
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
#ifdef VERTEX_COLOR
    v_color = a_color;
#endif
}
)";

// Unlit materials leave the light out. Grid lines are found from how far the texture coordinates
// are from a whole number, in pixels (their change across a pixel, fwidth), so they keep their width
// and edge at any distance; they fade out where a tile shrinks below a few pixels, which would
// otherwise shimmer into a grey moire. The edge shade darkens a face toward the border of its
// texture square; its ramp widens with the pixel's footprint, as the face texture's mipmaps would
// blur it, so that a far face softens instead of sparkling.
const char* kMeshFragment = R"(
precision highp float;
in vec3 v_light;
in vec2 v_uv;
#ifdef VERTEX_COLOR
in vec4 v_color;
#endif
#ifdef TEXTURE
uniform sampler2D u_texture;
#endif
uniform vec4 u_color;
uniform float u_lit;
#ifdef GRID
uniform float u_gridLineWidth;
uniform vec4 u_gridLineColor;
#endif
out vec4 o_color;
void main() {
    vec4 albedo = u_color;
#ifdef TEXTURE
    albedo *= texture(u_texture, v_uv);
#endif
#ifdef VERTEX_COLOR
    albedo *= v_color;
#endif
#ifdef EDGE_SHADE
    vec2 uv = clamp(v_uv, 0.0, 1.0);
    vec2 fromBorder = min(uv, 1.0 - uv);
    float footprint = max(fwidth(v_uv.x), fwidth(v_uv.y));
    albedo.rgb *= 0.56 + 0.44 * smoothstep(-0.75 * footprint, 0.1 + 0.75 * footprint, min(fromBorder.x, fromBorder.y));
#endif
    vec3 rgb = mix(albedo.rgb, albedo.rgb * v_light, u_lit);
#ifdef GRID
    vec2 perPixel = max(fwidth(v_uv), vec2(1e-6));
    vec2 away = abs(fract(v_uv + 0.5) - 0.5) / perPixel;
    vec2 cover = clamp(0.5 * u_gridLineWidth + 0.5 - away, 0.0, 1.0)
               * clamp((1.0 / perPixel - 3.0) / 6.0, 0.0, 1.0);
    rgb = mix(rgb, u_gridLineColor.rgb, max(cover.x, cover.y) * u_gridLineColor.a);
#endif
    o_color = vec4(rgb, albedo.a);
}
)";

const char* kBatchVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kBatchFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_alphaTexture;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    t = mix(t, vec4(1.0, 1.0, 1.0, t.r), u_alphaTexture);
    o_color = t * v_color;
}
)";

GLuint CompileShader(GLenum type, const char* source, const char* name) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: shader ") + name + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

namespace gl {

bool CheckErrors(const char* where) {
    bool clean = true;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", e);
        Log::Error(std::string("GL error ") + code + " in " + where);
        clean = false;
    }
    return clean;
}

GLuint CompileProgram(const char* vertexSource, const char* fragmentSource, const char* name) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("Renderer: program ") + name + " does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace gl

void GlDevice::Abandon() {
    for (MeshProgram& form : meshForms) form = MeshProgram{};
    batch = BatchProgram{};
    whiteTexture = 0;
    screenFramebuffer = sceneFramebuffer = 0;
    screenColor = screenDepth = sceneColor = sceneDepth = 0;
}

GlDevice::~GlDevice() {
    for (const MeshProgram& form : meshForms)
        if (form.program) glDeleteProgram(form.program);
    if (batch.program) glDeleteProgram(batch.program);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    const GLuint framebuffers[] = {screenFramebuffer, sceneFramebuffer};
    glDeleteFramebuffers(2, framebuffers);
    const GLuint renderbuffers[] = {screenColor, screenDepth, sceneColor, sceneDepth};
    glDeleteRenderbuffers(4, renderbuffers);
}

namespace {
// One form of the mesh program, its uniforms looked up; false when it does not build.
bool MakeMeshProgram(MeshProgram& mesh, unsigned features) {
    std::string header = "#version 300 es\n", name = "mesh";
    const std::pair<unsigned, const char*> defines[] = {{MeshFeature::VertexColor, "VERTEX_COLOR"},
                                                        {MeshFeature::Texture, "TEXTURE"},
                                                        {MeshFeature::Grid, "GRID"},
                                                        {MeshFeature::EdgeShade, "EDGE_SHADE"}};
    for (const auto& [bit, define] : defines)
        if (features & bit) {
            header += std::string("#define ") + define + " 1\n";
            name += std::string(" ") + define;
        }
    const std::string vertex = header + kMeshVertex, fragment = header + kMeshFragment;
    GLuint p = mesh.program = gl::CompileProgram(vertex.c_str(), fragment.c_str(), name.c_str());
    if (!p) return false;
    mesh.mvp = glGetUniformLocation(p, "u_mvp");
    mesh.normalMatrix = glGetUniformLocation(p, "u_normalMatrix");
    mesh.color = glGetUniformLocation(p, "u_color");
    mesh.uvTransform = glGetUniformLocation(p, "u_uvTransform");
    mesh.texture = glGetUniformLocation(p, "u_texture");
    mesh.lit = glGetUniformLocation(p, "u_lit");
    mesh.lightDirection = glGetUniformLocation(p, "u_lightDirection");
    mesh.lightColor = glGetUniformLocation(p, "u_lightColor");
    mesh.skyAmbient = glGetUniformLocation(p, "u_skyAmbient");
    mesh.groundAmbient = glGetUniformLocation(p, "u_groundAmbient");
    mesh.gridLineWidth = glGetUniformLocation(p, "u_gridLineWidth");
    mesh.gridLineColor = glGetUniformLocation(p, "u_gridLineColor");
    glUseProgram(p);
    if (mesh.texture >= 0) glUniform1i(mesh.texture, 0);
    return true;
}
}  // namespace

MeshProgram* GlDevice::MeshForm(unsigned features) {
    PLATFORM_ASSERT(features < MeshFeature::kForms, "GlDevice::MeshForm(): unknown feature bits");
    MeshProgram& form = meshForms[features];
    // A form is built when first drawn with; one that does not build is not tried again.
    if (!form.program && !form.failed) form.failed = !MakeMeshProgram(form, features);
    return form.failed ? nullptr : &form;
}

bool GlDevice::Init(int width, int height, int samples, const std::string& rendererName) {
    // 10,000 triangles: of 5,000, 10,000, 20,000 and 30,000, the fastest frames of the 1,000- to
    // 50,000-block designs at the default zoom on llvmpipe, and the smallest cost of multisampling.
    if (rendererName.find("llvmpipe") != std::string::npos || rendererName.find("softpipe") != std::string::npos)
        flushTriangles = 10000;
    batch.program = gl::CompileProgram(kBatchVertex, kBatchFragment, "batch");
    // The plainest form is built now, so that shaders that do not build fail the display at once.
    if (!MeshForm(0) || !batch.program) return false;

    batch.projection = glGetUniformLocation(batch.program, "u_projection");
    batch.texture = glGetUniformLocation(batch.program, "u_texture");
    batch.alphaTexture = glGetUniformLocation(batch.program, "u_alphaTexture");
    glUseProgram(batch.program);
    glUniform1i(batch.texture, 0);
    glUseProgram(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGenFramebuffers(1, &screenFramebuffer);
    glGenFramebuffers(1, &sceneFramebuffer);
    ResizeScreen(width, height, samples);
    return gl::CheckErrors("GlDevice::Init()");
}

namespace {
// (Re)makes a renderbuffer's storage; a renderbuffer of no use is released.
void Storage(GLuint& buffer, bool wanted, int samples, GLenum format, int width, int height) {
    if (!wanted) {
        if (buffer) glDeleteRenderbuffers(1, &buffer);
        buffer = 0;
        return;
    }
    if (!buffer) glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

void Attach(GLuint framebuffer, GLuint color, GLuint depth, const char* name) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (color && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error(std::string("Renderer: the ") + name + " framebuffer is incomplete");
    // A new buffer starts black rather than with whatever the memory held.
    glClearColor(0, 0, 0, 1);
    if (color) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
}  // namespace

void GlDevice::ResizeScreen(int width, int height, int samples) {
    ++screenWrites;
    screenWidth = width;
    screenHeight = height;
    screenSamples = std::clamp(samples, 1, std::max(1, maxSamples));
    const bool multisampled = screenSamples > 1;
    Storage(screenColor, true, 1, GL_RGBA8, width, height);
    Storage(screenDepth, !multisampled, 1, GL_DEPTH_COMPONENT24, width, height);
    Storage(sceneColor, multisampled, screenSamples, GL_RGBA8, width, height);
    Storage(sceneDepth, multisampled, screenSamples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    Attach(sceneFramebuffer, sceneColor, sceneDepth, "multisampled scene");
    Attach(screenFramebuffer, screenColor, screenDepth, "screen");
}

void GlDevice::ResolveScene() {
    if (screenSamples <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, screenWidth, screenHeight, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
}

Display::Display() = default;

Display::~Display() {
    // Backends call ShutdownDevice() while their context is still current; this is the safety net.
    if (s_current == this) s_current = nullptr;
}

bool Display::InitDevice(int width, int height) {
    PLATFORM_ASSERT(s_current == nullptr, "Display::InitDevice(): another display is open");
    m_generation = s_nextGeneration++;
    m_width = width;
    m_height = height;
    m_device = std::make_unique<GlDevice>();
    s_current = this;
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return std::string(s ? reinterpret_cast<const char*>(s) : "?");
    };
    m_rendererName = text(GL_RENDERER);
    m_version = text(GL_VERSION);
    if (!m_device->Init(width, height, m_samples, m_rendererName)) {
        m_device.reset();
        s_current = nullptr;
        return false;
    }
    Screen::SetSize(width, height);
    UpdateDpi();
    return true;
}

bool Display::UseUtf8CharacterType() {
    const auto utf8 = [] { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; };
    if (std::setlocale(LC_CTYPE, "") && utf8()) return true;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && utf8()) return true;
    Log::Error("Display::UseUtf8CharacterType(): no UTF-8 character type; titles beyond ASCII may not show");
    return false;
}

void Display::SetDpi(float dpi) {
    m_fixedDpi = dpi > 0 ? dpi : 0;
    UpdateDpi();
}

void Display::UpdateDpi() {
    const float system = SystemDpi();
    Screen::SetDpi(m_fixedDpi > 0 ? m_fixedDpi : system > 0 ? system : Screen::kDesktopDpi);
}

void Display::ResizeScreen(int width, int height) {
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    if (m_device) m_device->ResizeScreen(width, height, m_samples);
    Screen::SetSize(width, height);
}

void Display::SetSamples(int samples) {
    m_samples = std::max(1, samples);
    if (m_device) {
        m_device->ResizeScreen(m_width, m_height, m_samples);
        m_samples = m_device->screenSamples;
    }
}

int Display::Samples() const { return m_device ? m_device->screenSamples : m_samples; }

void Display::Finish() { glFinish(); }

bool Display::ReplaceContext() {
    PLATFORM_ASSERT(s_current == this && m_device, "Display::ReplaceContext(): the display has no context to replace");
    // The lost context's names mean nothing to the next one: none is deleted.
    m_device->Abandon();
    m_device.reset();
    s_current = nullptr;
    if (!MakeNewContext()) {
        Log::Error("Display::ReplaceContext(): no new GL context could be made");
        return false;
    }
    if (!InitDevice(m_width, m_height)) {
        Log::Error("Display::ReplaceContext(): the renderer's GL objects could not be made in the new context");
        return false;
    }
    Log::Info("Display: a new GL context; everything drawn is made again from memory");
    return true;
}

void Display::ShutdownDevice() {
    m_device.reset();
    if (s_current == this) s_current = nullptr;
}

}  // namespace platform
