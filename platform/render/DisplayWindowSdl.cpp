// The window display: a resizable SDL2 window with an OpenGL ES 3 context. Frames are drawn into the
// screen framebuffer like everywhere else and copied into the window when presented.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Display.h"
#include "platform/render/FramePacer.h"
#include "platform/render/GlInternal.h"

namespace platform {

namespace {

class WindowDisplay final : public Display {
public:
    ~WindowDisplay() override {
        if (m_context) {
            ShutdownDevice();
            SDL_GL_MakeCurrent(m_window, nullptr);
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const std::string& title, int width, int height, SwapInterval swap) {
        // Before the video subsystem opens the X display, which takes the character type then.
        UseUtf8CharacterType();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail("SDL video");
        m_videoStarted = true;
        if (!ShowsOnAScreen()) {
            Log::Error("Display::OpenWindow(): no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with "
                       "--headless to work without one");
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Depth lives in the screen framebuffer; the window only receives finished frames.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) return Fail("SDL_CreateWindow");
        SetTitle(title);
        m_swap = swap;
        if (!MakeContext()) return false;

        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        if (!InitDevice(w, h)) {
            Log::Error("Display::OpenWindow(): the renderer's GL objects could not be made");
            return false;
        }
        Log::Info("Display: window " + std::to_string(w) + "x" + std::to_string(h) + ", " + GlRendererName() +
                  ", " + GlVersion() + ", " + std::to_string(Samples()) + " samples a pixel" + (m_paced ? ", no vsync: paced to 60 frames a second" : ""));
        return true;
    }

    bool IsHeadless() const override { return false; }
    void SetSize(int width, int height) override {
        SDL_SetWindowSize(m_window, width, height);
        BeginFrame();
    }
    void BeginFrame() override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        if (w > 0 && h > 0) ResizeScreen(w, h);
        // The window may have moved to a monitor of another density.
        UpdateDpi();
    }
    float SystemDpi() const override {
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window), &dpi, nullptr, nullptr) != 0) return 0;
        return dpi;
    }
    void Present() override {
        GlDevice& device = Device();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, device.screenFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, device.screenWidth, device.screenHeight, 0, 0, device.screenWidth,
                          device.screenHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, device.screenFramebuffer);
        SDL_GL_SwapWindow(m_window);
        if (m_paced) m_pacer.Pace();
    }
    void* NativeWindow() const override { return m_window; }

private:
    bool MakeContext() {
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context) return Fail("SDL_GL_CreateContext (OpenGL ES 3)");
        if (SDL_GL_MakeCurrent(m_window, m_context) != 0) return Fail("SDL_GL_MakeCurrent");
        // Without the screen's sync (Xvfb, some drivers) frames would follow each other as fast as the
        // GPU goes, a CPU's worth of threads for an idle editor: the window paces itself instead.
        const bool synced = m_swap == SwapInterval::VSync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
        if (m_swap == SwapInterval::Immediate) SDL_GL_SetSwapInterval(0);
        m_paced = m_swap == SwapInterval::VSync && !synced;
        return true;
    }
    bool MakeNewContext() override {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
        return MakeContext();
    }
    void ShowTitle() override { SDL_SetWindowTitle(m_window, Title().c_str()); }
    void ShowIcon() override {
        const Image& icon = Icon();
        if (icon.Empty()) return;
        // SDL takes rows top-down; the image keeps them bottom-up.
        std::vector<uint8_t> rows(icon.rgba.size());
        const size_t stride = static_cast<size_t>(icon.width) * 4;
        for (int y = 0; y < icon.height; ++y)
            std::memcpy(rows.data() + static_cast<size_t>(y) * stride, icon.At(0, icon.height - 1 - y), stride);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), icon.width, icon.height, 32,
                                                                  static_cast<int>(stride), SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            Log::Error(std::string("Display: the window icon could not be made: ") + SDL_GetError());
            return;
        }
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }
    // With no X or Wayland display SDL falls back to its offscreen driver, whose window nobody sees: the
    // editor would run until killed. That driver counts only when it was asked for by name.
    static bool ShowsOnAScreen() {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        return !invisible || (asked && *asked);
    }
    bool Fail(const char* what) {
        Log::Error(std::string("Display::OpenWindow(): ") + what + " failed: " + SDL_GetError());
        return false;
    }
    bool m_videoStarted = false;
    SwapInterval m_swap = SwapInterval::VSync;
    bool m_paced = false;
    FramePacer m_pacer;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

}  // namespace

std::unique_ptr<Display> Display::OpenWindow(const std::string& title, int width, int height, SwapInterval swap) {
    if (Current()) {
        Log::Error("Display::OpenWindow(): a display is already open");
        return nullptr;
    }
    auto display = std::make_unique<WindowDisplay>();
    if (!display->Open(title, width, height, swap)) return nullptr;
    return display;
}

}  // namespace platform
