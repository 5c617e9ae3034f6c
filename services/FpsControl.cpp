#include "services/FpsControl.h"

#include "platform/core/Time.h"

void FpsControl::OnEnable() {
    m_FrameCount = 0;
    m_ElapsedTime = 0;
    m_FpsLimitTime = 0;
    m_Fps = 0;
    m_FpsDown = false;
}

void FpsControl::Update() { measure(static_cast<float>(GetTime().DeltaTime())); }

void FpsControl::measure(float deltaTime) {
    m_FrameCount += 1;
    m_ElapsedTime += deltaTime;
    if (m_ElapsedTime <= WINDOW_TIME) return;
    m_Fps = m_FrameCount / m_ElapsedTime;
    // A window on the far side of the threshold that applies to the flag's state counts toward
    // turning it over; any other window clears what had been counted.
    const bool beyond = m_FpsDown ? m_Fps > MEMORY_LIMIT_FPS_UP : m_Fps < MEMORY_LIMIT_FPS_DOWN;
    if (beyond) {
        m_FpsLimitTime += m_ElapsedTime;
        if (m_FpsLimitTime > MEMORY_LIMIT_TIME) {
            m_FpsDown = !m_FpsDown;
            m_FpsLimitTime = 0;
        }
    } else {
        m_FpsLimitTime = 0;
    }
    m_FrameCount = 0;
    m_ElapsedTime = 0;
}

void FpsControl::OnClickButtonOK() {
    if (m_RawImageLoading) m_RawImageLoading->SetActive(false);
}
