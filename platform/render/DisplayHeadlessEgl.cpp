// The headless display: an EGL context with no surface at all (Mesa's surfaceless platform), drawing
// only into framebuffer objects. Needs no X server, no GPU and no window system.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/GlInternal.h"

namespace platform {

namespace {

// Holds the EGL display, config and context as three handles. Each has an empty value until
// obtained, and the destructor goes by these to undo whatever part of Open() succeeded.
class HeadlessDisplay final : public Display {
public:
    ~HeadlessDisplay() override {
        // The shared GL objects go first, while their context is still current; the base class
        // destructor runs only after the context is destroyed. After a failed context creation
        // there is nothing to release but the EGL display.
        if (m_context != EGL_NO_CONTEXT) {
            ShutdownDevice();
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
        if (m_display != EGL_NO_DISPLAY) eglTerminate(m_display);
    }

    bool Open(int width, int height) {
        m_display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY) return Fail("no surfaceless EGL platform");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(m_display, &major, &minor)) {
            // Keeps the destructor from terminating a display that was never initialised.
            m_display = EGL_NO_DISPLAY;
            return Fail("eglInitialize failed");
        }
        // eglCreateContext makes a context for the API bound to the calling thread, so this comes
        // before MakeContext().
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail("OpenGL ES is not available");

        // No surface type: the default asks for window surfaces, which a surfaceless display has none of.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                           EGL_NONE};
        EGLint count = 0;
        // eglChooseConfig succeeds even when nothing matches, so the count is checked as well.
        if (!eglChooseConfig(m_display, configAttributes, &m_config, 1, &count) || count == 0)
            return Fail("no GLES 3 configuration");
        // MakeContext() logs its own reason. It must leave the context current, because
        // InitDevice() makes GL objects in it.
        if (!MakeContext()) return false;
        if (!InitDevice(width, height)) return Fail("the renderer's GL objects could not be made");
        Log::Info("Display: headless " + std::to_string(width) + "x" + std::to_string(height) + ", " +
                  GlRendererName() + ", " + GlVersion() + ", " + std::to_string(Samples()) + " samples a pixel");
        return true;
    }

    bool IsHeadless() const override { return true; }
    float SystemDpi() const override { return 0; }
    void SetSize(int width, int height) override { ResizeScreen(width, height); }
    void BeginFrame() override {}
    // With no buffers to swap, a frame ends by blocking until GL has finished drawing it.
    void Present() override { glFinish(); }

private:
    // Used by Open() and again by MakeNewContext(), with the config chosen in Open().
    bool MakeContext() {
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttributes);
        if (m_context == EGL_NO_CONTEXT) return Fail("cannot create a GLES 3 context");
        if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context))
            return Fail("cannot make the context current without a surface");
        return true;
    }
    // The context and every object in it go at once, as when a system takes a context away.
    bool MakeNewContext() override {
        // EGL puts off destroying a context while it is current, so it is released first.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
        m_context = EGL_NO_CONTEXT;
        return MakeContext();
    }
    bool Fail(const char* reason) {
        Log::Error(std::string("Display::OpenHeadless(): ") + reason);
        return false;
    }
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLContext m_context = EGL_NO_CONTEXT;
};

}  // namespace

std::unique_ptr<Display> Display::OpenHeadless(int width, int height) {
    if (Current()) {
        Log::Error("Display::OpenHeadless(): a display is already open");
        return nullptr;
    }
    auto display = std::make_unique<HeadlessDisplay>();
    // On failure the unique_ptr destroys the half-opened display, and the caller gets null with
    // the reason already logged.
    if (!display->Open(width, height)) return nullptr;
    return display;
}

}  // namespace platform
