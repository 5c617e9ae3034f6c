#pragma once
// The frame-rate governor: measures the frame rate over windows of just over half a second and keeps
// a low-frame-rate flag with hysteresis. One window below 10 frames per second raises the flag, one
// above 12 lowers it, rates from 10 to 12 leave it as it is.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "scene/LowFrameRateFlag.h"

class FpsControl : public platform::ComponentOf<FpsControl>, public LowFrameRateFlag {
public:
    static constexpr const char* kTypeName = "FpsControl";

    static constexpr float MEMORY_LIMIT_FPS_DOWN = 10.0f;  // a window below this counts toward raising
    static constexpr float MEMORY_LIMIT_FPS_UP = 12.0f;    // a window above this counts toward lowering
    static constexpr float MEMORY_LIMIT_TIME = 0.3f;       // qualifying seconds, strictly exceeded
    static constexpr float WINDOW_TIME = 0.5f;             // window length, strictly exceeded

    // Fields, in declaration order.
    platform::Ref<platform::SceneObject> m_RawImageLoading;  // a loading notice with an OK control (set-up)
    float m_FrameCount = 0;    // frames in the current window
    float m_ElapsedTime = 0;   // seconds in the current window
    float m_FpsLimitTime = 0;  // seconds accumulated toward a change of the flag
    float m_Fps = 0;           // the rate of the last completed window, 0 before the first
    bool m_FpsDown = false;    // the low-frame-rate flag

    // Every start and every switching on begins a fresh measurement.
    void OnEnable() override;
    void Update() override;
    // One frame that lasted `deltaTime` seconds.
    void measure(float deltaTime);
    // Bound to the loading notice's OK control.
    void OnClickButtonOK();

    bool IsFpsDown() const override { return m_FpsDown; }
};
