#pragma once
// What the program draws into and the OpenGL ES 3 context behind it: a resizable SDL2 window, or
// no display at all (EGL surfaceless on Mesa) for headless runs and tests. Both draw the same way:
// the cameras and the 2D batch render into an off-screen "screen" framebuffer of the display's
// size, which Present() shows in the window. So the screen can be read back at any time between
// frames, in both modes. Cameras drawing into the screen are multisampled (4 samples unless set
// otherwise) and resolved into it before anything reads it, so edges are smooth in the window and
// in headless pictures alike.
//
// One display exists at a time; while it lives it is Display::Current() and its GL context is
// current on the calling (main) thread. Screen::Width()/Height() follow its size.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Image.h"

namespace platform {

class GlDevice;

// VSync: in step with the screen, or paced to 60 frames a second where the screen's sync is not
// available. Immediate: as fast as frames come.
enum class SwapInterval { Immediate, VSync };

class Display {
public:
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // A resizable window with a GLES 3 context. Null (and an error logged) when it cannot be made.
    static std::unique_ptr<Display> OpenWindow(const std::string& title, int width, int height,
                                               SwapInterval swap = SwapInterval::VSync);
    // No window: an EGL context without surfaces (Mesa's software rasteriser when there is no GPU).
    // Null (and an error logged) when it cannot be made.
    static std::unique_ptr<Display> OpenHeadless(int width, int height);
    static Display* Current() { return s_current; }
    // Whether the program shows a window to someone (a display that is not headless), so that
    // opening something for the user (a viewer, a browser) makes sense.
    static bool ShowsWindow() { return s_current && !s_current->IsHeadless(); }

    virtual bool IsHeadless() const = 0;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Headless: the frame size. Window: asks the window for that size (it may get another).
    virtual void SetSize(int width, int height) = 0;
    // Called by the renderer at the start of every frame: follows window size changes.
    virtual void BeginFrame() = 0;
    // Shows the screen framebuffer (window), or finishes its drawing (headless).
    virtual void Present() = 0;
    // Samples per pixel of the cameras' pictures on the screen: 1 draws without multisampling;
    // more than the context offers gives what it offers.
    static constexpr int kDefaultSamples = 4;
    void SetSamples(int samples);
    int Samples() const;
    // Dots per inch of the screen the picture is shown on (Screen::Dpi(), which sizes the user
    // interface): what the system reports, 96 when it cannot tell, unless SetDpi fixed a value (a
    // test pretending a phone's density); SetDpi(0) follows the system again.
    void SetDpi(float dpi);
    // Waits until every GL command issued so far has finished (for measurements).
    void Finish();
    // The window's title (kept, with nothing to show it on, when headless).
    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title) {
        if (title == m_title) return;
        m_title = title;
        ShowTitle();
    }
    // The window's icon, where the system shows one (the task bar, the window's corner); kept, with
    // nothing to show it on, when headless.
    const Image& Icon() const { return m_icon; }
    void SetIcon(const Image& icon) {
        m_icon = icon;
        ShowIcon();
    }
    // Window titles are UTF-8, and X11 converts them through the C library's character type: left at
    // "C", a title with a character beyond ASCII (the dash of "New design – Tessarel", a design's
    // name) never reaches the window manager. Takes the user's locale for the character type when it
    // is UTF-8, else C.UTF-8 (numbers and the rest of the locale stay as they are); returns whether
    // the character type is UTF-8 afterwards.
    static bool UseUtf8CharacterType();
    // The SDL_Window* of a window display, for the input backend; null when headless.
    virtual void* NativeWindow() const { return nullptr; }

    // GL_RENDERER and GL_VERSION texts, for the log.
    const std::string& GlRendererName() const { return m_rendererName; }
    const std::string& GlVersion() const { return m_version; }

    // Makes a new GL context in place of the one in use, as when the system takes it away (a phone
    // may on any pause): the old context's objects are forgotten, not deleted, and every mesh,
    // texture, render target and shader is made again from what the CPU side holds when it is next
    // used (Generation() changes, so the renderer draws the next frame anew). False, with the reason
    // logged, when no new context could be made; nothing can be drawn then.
    bool ReplaceContext();

    // Backend use.
    GlDevice& Device() { return *m_device; }
    // Changes with every display made, so GPU objects of an earlier context are recognised as stale.
    uint32_t Generation() const { return m_generation; }

protected:
    Display();
    // The backend's one question to the system about density: the window's monitor on a desktop,
    // the screen's density on a phone; 0 when it cannot tell (headless).
    virtual float SystemDpi() const = 0;
    // Puts the density in use into Screen::Dpi(); InitDevice does it, a backend whose screen can
    // change (a window moved to another monitor) again when it may have.
    void UpdateDpi();
    // Called by a backend once its context is current: sets up the shared GL objects.
    bool InitDevice(int width, int height);
    void ResizeScreen(int width, int height);
    void ShutdownDevice();
    // Puts Title() on the window, where there is one.
    virtual void ShowTitle() {}
    // Puts Icon() on the window, where there is one.
    virtual void ShowIcon() {}
    // The backend's part of ReplaceContext: lets the context go (its objects go with it) and makes a
    // new one current on the same surface; false when it cannot.
    virtual bool MakeNewContext() = 0;

private:
    static inline Display* s_current = nullptr;
    static inline uint32_t s_nextGeneration = 1;
    std::unique_ptr<GlDevice> m_device;
    uint32_t m_generation = 0;
    int m_width = 0;
    int m_height = 0;
    std::string m_title;
    Image m_icon;
    int m_samples = kDefaultSamples;
    float m_fixedDpi = 0;
    std::string m_rendererName;
    std::string m_version;
};

}  // namespace platform
