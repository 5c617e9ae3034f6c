#pragma once
// The size in pixels of what the program draws into: the window, or the headless frame.
namespace platform {

class Screen {
public:
    static int Width() { return s_width; }
    static int Height() { return s_height; }
    // What a desktop monitor is taken to have when nothing says otherwise.
    static constexpr float kDesktopDpi = 96.0f;
    // Dots per inch of the display (the display backend sets it).
    static float Dpi() { return s_dpi; }
    // Set by the window or headless backend.
    static void SetSize(int width, int height) {
        s_width = width;
        s_height = height;
    }
    static void SetDpi(float dpi) { s_dpi = dpi; }

private:
    static inline int s_width = 1280;
    static inline int s_height = 720;
    static inline float s_dpi = kDesktopDpi;
};

}  // namespace platform
