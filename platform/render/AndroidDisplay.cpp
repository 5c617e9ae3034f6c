// Built only for Android: the EGL window surface on the activity's window, with a GLES 3.0 context
// that outlives the surface.
#include "platform/render/AndroidDisplay.h"

#include <EGL/egl.h>
#include <android/native_window.h>

#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/GlInternal.h"

namespace platform {

// Each handle starts at its EGL null value and is set once its object exists, so the destructor
// can tear down a display whose opening stopped halfway by testing each one. `window` and
// `nativeWindow` are cleared together in DetachWindow().
struct AndroidDisplay::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLint visual = 0;  // the window buffers' format that goes with the configuration
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface window = EGL_NO_SURFACE;
    EGLSurface offscreen = EGL_NO_SURFACE;  // 1x1, current while there is no window
    ANativeWindow* nativeWindow = nullptr;
};

namespace {
// eglGetError() also resets the stored error, so it can be read only once per failure. The default
// argument reads it at the call; a caller that has already read the code passes it in.
std::string EglError(const char* what, EGLint error = eglGetError()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", error);
    return std::string(what) + " failed (EGL error " + code + ")";
}
}  // namespace

AndroidDisplay::AndroidDisplay() : m_egl(std::make_unique<Egl>()) {}

AndroidDisplay::~AndroidDisplay() {
    Egl& egl = *m_egl;
    if (egl.context != EGL_NO_CONTEXT) {
        // The context must be current here, because ShutdownDevice() deletes GL objects by name
        // and those names belong to it. It is then released before it is destroyed, and the
        // surfaces and the EGL display go last.
        Current();
        ShutdownDevice();
        eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl.display, egl.context);
    }
    if (egl.window != EGL_NO_SURFACE) eglDestroySurface(egl.display, egl.window);
    if (egl.offscreen != EGL_NO_SURFACE) eglDestroySurface(egl.display, egl.offscreen);
    if (egl.display != EGL_NO_DISPLAY) eglTerminate(egl.display);
}

std::unique_ptr<AndroidDisplay> AndroidDisplay::Open(ANativeWindow* window, float dpi) {
    // InitDevice() asserts that no other display is current, so a second one is refused before any
    // EGL call.
    if (Display::Current()) {
        Log::Error("AndroidDisplay::Open(): a display is already open");
        return nullptr;
    }
    std::unique_ptr<AndroidDisplay> display(new AndroidDisplay());
    // Set before the window is opened, since InitDevice() ends in UpdateDpi(), which reads this
    // through SystemDpi().
    display->m_dpi = dpi;
    // On failure the unique_ptr destroys the half-open display, and the destructor releases what
    // had been made.
    if (!display->Open(window)) return nullptr;
    return display;
}

bool AndroidDisplay::Open(ANativeWindow* window) {
    Egl& egl = *m_egl;
    const auto fail = [](const std::string& why) {
        Log::Error("AndroidDisplay::Open(): " + why);
        return false;
    };
    egl.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (egl.display == EGL_NO_DISPLAY) return fail(EglError("eglGetDisplay"));
    if (!eglInitialize(egl.display, nullptr, nullptr)) {
        // Cleared so that the destructor does not terminate a display that was never initialised.
        egl.display = EGL_NO_DISPLAY;
        return fail(EglError("eglInitialize"));
    }
    // Depth and multisampling live in the screen framebuffer: the window only receives finished frames.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_WINDOW_BIT | EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 0, EGL_NONE};
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the separate test of the count.
    if (!eglChooseConfig(egl.display, attributes, &egl.config, 1, &count) || count == 0)
        return fail(EglError("eglChooseConfig (GLES 3, 8-bit colour)"));
    eglGetConfigAttrib(egl.display, egl.config, EGL_NATIVE_VISUAL_ID, &egl.visual);
    const EGLint offscreenSize[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    egl.offscreen = eglCreatePbufferSurface(egl.display, egl.config, offscreenSize);
    if (egl.offscreen == EGL_NO_SURFACE) return fail(EglError("eglCreatePbufferSurface"));
    // The order matters: the context first becomes current on the off-screen surface,
    // MakeSurface() then moves it to the window, and InitDevice() needs it current to create GL
    // objects.
    if (!MakeNewContext()) return false;
    if (!MakeSurface(window)) return false;
    EGLint width = 0, height = 0;
    eglQuerySurface(egl.display, egl.window, EGL_WIDTH, &width);
    eglQuerySurface(egl.display, egl.window, EGL_HEIGHT, &height);
    if (!InitDevice(width, height)) return fail("the renderer's GL objects could not be made");
    Log::Info("Display: Android window " + std::to_string(width) + "x" + std::to_string(height) + ", " +
              GlRendererName() + ", " + GlVersion() + ", " + std::to_string(Samples()) + " samples a pixel, " +
              std::to_string(static_cast<int>(m_dpi)) + " dpi");
    return true;
}

// Runs at opening and again from Display::ReplaceContext(), which has dropped the old GL names by
// then. The configuration and surfaces are kept; only the context is new.
bool AndroidDisplay::MakeNewContext() {
    Egl& egl = *m_egl;
    if (egl.context != EGL_NO_CONTEXT) {
        eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl.display, egl.context);
        egl.context = EGL_NO_CONTEXT;
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    egl.context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, attributes);
    if (egl.context == EGL_NO_CONTEXT) {
        Log::Error("AndroidDisplay: " + EglError("eglCreateContext (GLES 3.0)"));
        return false;
    }
    // At opening there is no window surface yet, so the off-screen one is used; a replacement goes
    // straight back to the attached window.
    EGLSurface surface = egl.window != EGL_NO_SURFACE ? egl.window : egl.offscreen;
    if (!eglMakeCurrent(egl.display, surface, surface, egl.context)) {
        Log::Error("AndroidDisplay: " + EglError("eglMakeCurrent"));
        return false;
    }
    return true;
}

bool AndroidDisplay::MakeSurface(ANativeWindow* window) {
    Egl& egl = *m_egl;
    // The window's buffers take the configuration's format; their size stays the window's.
    ANativeWindow_setBuffersGeometry(window, 0, 0, egl.visual);
    egl.window = eglCreateWindowSurface(egl.display, egl.config, window, nullptr);
    if (egl.window == EGL_NO_SURFACE) {
        Log::Error("AndroidDisplay: " + EglError("eglCreateWindowSurface"));
        return false;
    }
    egl.nativeWindow = window;
    if (eglMakeCurrent(egl.display, egl.window, egl.window, egl.context)) return true;
    const EGLint error = eglGetError();
    // While the display is still opening, Display::Current() is null and a lost context is simply
    // a failure. Later, ReplaceContext() reaches MakeNewContext(), which finds `egl.window`
    // already set and binds the new context to it.
    if (error == EGL_CONTEXT_LOST && Display::Current() == this) return ReplaceContext();
    Log::Error("AndroidDisplay: " + EglError("eglMakeCurrent on the window", error));
    return false;
}

// Hides the static Display::Current(), so the code in this class that wants the open display has
// to write the qualified name.
void AndroidDisplay::Current() {
    Egl& egl = *m_egl;
    EGLSurface surface = egl.window != EGL_NO_SURFACE ? egl.window : egl.offscreen;
    eglMakeCurrent(egl.display, surface, surface, egl.context);
}

void AndroidDisplay::AttachWindow(ANativeWindow* window) {
    Egl& egl = *m_egl;
    // Attaching the window already in use changes nothing; any other window first releases the old
    // surface.
    if (egl.nativeWindow == window && egl.window != EGL_NO_SURFACE) return;
    DetachWindow();
    MakeSurface(window);
}

void AndroidDisplay::DetachWindow() {
    Egl& egl = *m_egl;
    if (egl.window == EGL_NO_SURFACE) return;
    // EGL puts off destroying a surface that is still current, so the context moves to the
    // off-screen surface first and the window is really let go.
    eglMakeCurrent(egl.display, egl.offscreen, egl.offscreen, egl.context);
    eglDestroySurface(egl.display, egl.window);
    egl.window = EGL_NO_SURFACE;
    egl.nativeWindow = nullptr;
}

bool AndroidDisplay::HasWindow() const { return m_egl->window != EGL_NO_SURFACE; }

void AndroidDisplay::SetSystemDpi(float dpi) {
    // Stored first because UpdateDpi() reads it back through SystemDpi(). A density fixed with
    // SetDpi() still wins, and 0 falls back to Screen::kDesktopDpi.
    m_dpi = dpi;
    UpdateDpi();
}

void AndroidDisplay::SetSize(int, int) {}

void AndroidDisplay::BeginFrame() {
    Egl& egl = *m_egl;
    if (egl.window == EGL_NO_SURFACE) return;
    // A turned phone keeps its surface and changes its size.
    EGLint width = 0, height = 0;
    eglQuerySurface(egl.display, egl.window, EGL_WIDTH, &width);
    eglQuerySurface(egl.display, egl.window, EGL_HEIGHT, &height);
    // ResizeScreen() returns at once when the size is unchanged, so asking every frame is cheap. A
    // turn from 1080x2400 to 2400x1080 remakes the buffers; a failed query leaves 0 and keeps the
    // old size.
    if (width > 0 && height > 0) ResizeScreen(width, height);
}

void AndroidDisplay::Present() {
    Egl& egl = *m_egl;
    // After a failed ReplaceContext() this display is no longer current and has no device to read
    // from.
    if (egl.window == EGL_NO_SURFACE || Display::Current() != this) return;
    GlDevice& device = Device();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, device.screenFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test also clips blits, so a clip left on by earlier drawing would cut the copied
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, device.screenWidth, device.screenHeight, 0, 0, device.screenWidth, device.screenHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Later drawing must land in the screen framebuffer again, not in the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, device.screenFramebuffer);
    if (eglSwapBuffers(egl.display, egl.window)) return;
    const EGLint error = eglGetError();
    if (error == EGL_CONTEXT_LOST) {
        // The next frame is drawn in a new context from what memory holds.
        ReplaceContext();
    } else if (error == EGL_BAD_SURFACE || error == EGL_BAD_NATIVE_WINDOW) {
        // Copied because DetachWindow() clears the field. If no new surface can be created,
        // HasWindow() turns false and frames are skipped until a window is attached.
        ANativeWindow* window = egl.nativeWindow;
        DetachWindow();
        if (window) MakeSurface(window);
    }
}

}  // namespace platform
