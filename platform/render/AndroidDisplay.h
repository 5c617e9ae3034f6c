#pragma once
// The display of the Android app: an EGL window surface on the activity's ANativeWindow with a
// GLES 3.0 context. Android takes the window away when the app goes to the background and gives a new
// one when it comes back: the surface follows the window (DetachWindow, AttachWindow) while the
// context stays, and where the system lost the context after all (EGL_CONTEXT_LOST), a new one is
// made and everything drawn is made again from memory (Display::ReplaceContext).
//
// Built only into the Android app (AndroidDisplay.cpp); this header names no Android type but the
// window's.
#include <memory>

#include "platform/render/Display.h"

struct ANativeWindow;

namespace platform {

class AndroidDisplay final : public Display {
public:
    // Null (and the reason logged) when EGL or the context cannot be had. `dpi` is the screen's
    // density (0 when unknown).
    static std::unique_ptr<AndroidDisplay> Open(ANativeWindow* window, float dpi);
    ~AndroidDisplay() override;

    // A new window (after a pause, or resized by the system into a new surface): drawing goes there.
    void AttachWindow(ANativeWindow* window);
    // Before Android takes the window: the surface goes, the context stays (on a small off-screen
    // surface, so that GPU objects can still be released).
    void DetachWindow();
    bool HasWindow() const;
    // The configuration changed (a new density, say).
    void SetSystemDpi(float dpi);

    bool IsHeadless() const override { return false; }
    // The window's size is Android's to choose.
    void SetSize(int width, int height) override;
    void BeginFrame() override;
    void Present() override;

private:
    struct Egl;
    AndroidDisplay();
    bool Open(ANativeWindow* window);
    float SystemDpi() const override { return m_dpi; }
    bool MakeNewContext() override;
    bool MakeSurface(ANativeWindow* window);
    void Current();

    std::unique_ptr<Egl> m_egl;
    float m_dpi = 0;
};

}  // namespace platform
