/*
 * Turns button presses into changes of CameraAngle's numbers, which that component applies when it
 * places the camera. A press starts a coroutine that waits before its first step; the release
 * stops it and steps once only if the coroutine has not stepped yet. Zoom and pan keep separate
 * handles but share m_LongPress, which carries that decision from press to release.
 */
#include "camera/ButtonCamera.h"

#include <cmath>

#include "camera/CameraAngle.h"
#include "platform/core/Assert.h"
#include "platform/core/Screen.h"

using namespace platform;

namespace {
constexpr int kPixelsPerUnit = 10;
constexpr int kFastAfterSteps = 5;
constexpr int kFastPanFactor = 5;
}  // namespace

void ButtonCamera::Awake() {
    if (m_Camera) m_CameraAngle = m_Camera->GetComponent<CameraAngle>();
}

CameraAngle& ButtonCamera::cameraAngle() {
    // The set-up may give the camera after creation; look again then.
    if (!m_CameraAngle && m_Camera) m_CameraAngle = m_Camera->GetComponent<CameraAngle>();
    PLATFORM_ASSERT(m_CameraAngle, "ButtonCamera::cameraAngle(): m_Camera carries no CameraAngle");
    return *m_CameraAngle;
}

void ButtonCamera::OnPointerDownButtonCameraScale(int value) {
    // The repeat loop has no exit of its own, so one left from an earlier press must end before
    // its handle is overwritten.
    StopRoutine(m_CameraScaleCorutine);
    m_LongPress = false;
    m_CameraScaleCorutine = StartRoutine(cameraScaleCorutine(value));
}

void ButtonCamera::OnPointerUpButtonCameraScale(int value) {
    StopRoutine(m_CameraScaleCorutine);
    if (!m_LongPress) addCameraScale(value);
    m_LongPress = false;
}

void ButtonCamera::pressCenter(int x, int y) {
    StopRoutine(m_CameraCenterCorutine);
    m_LongPress = false;
    m_CameraCenterCorutine = StartRoutine(cameraCenterCorutine(x, y));
}

void ButtonCamera::releaseCenter(int x, int y) {
    StopRoutine(m_CameraCenterCorutine);
    if (!m_LongPress) moveCameraCenter(x, y);
    m_LongPress = false;
}

void ButtonCamera::OnPointerDownButtonCameraCenterX(int value) { pressCenter(value, 0); }
void ButtonCamera::OnPointerUpButtonCameraCenterX(int value) { releaseCenter(value, 0); }
void ButtonCamera::OnPointerDownButtonCameraCenterY(int value) { pressCenter(0, value); }
void ButtonCamera::OnPointerUpButtonCameraCenterY(int value) { releaseCenter(0, value); }

void ButtonCamera::OnClickButtonCameraCenter() {
    CameraAngle& angle = cameraAngle();
    // The centre applies at the next placement; the two angles are targets CameraAngle glides
    // toward.
    angle.m_Center = Vector3(0.0f);
    angle.m_Angle = 45.0f;
    angle.m_Degree = 135.0f;
}

void ButtonCamera::addCameraScale(int value) {
    CameraAngle& angle = cameraAngle();
    // SetScale clamps to [1, 30]: from 29.5 a value of 1 gives 30, and further steps change
    // nothing.
    angle.SetScale(angle.m_Scale + static_cast<float>(value));
}

void ButtonCamera::moveCameraCenter(int x, int y) {
    // Halved in whole pixels, as the screen centre the step is measured from.
    const int cx = Screen::Width() / 2 + kPixelsPerUnit * x;
    const int cy = Screen::Height() / 2 + kPixelsPerUnit * y;
    CameraAngle& angle = cameraAngle();
    // Measured from where the camera stands, not from m_Center, so steps add up only once
    // LateUpdate has moved the camera.
    angle.m_Center = angle.ScreenToWorldPoint(Vector3(static_cast<float>(cx), static_cast<float>(cy), 0.0f));
}

Routine ButtonCamera::cameraScaleCorutine(int value) {
    float time = m_LongPressTime;
    int count = 0;
    co_await Seconds(time);
    for (;;) {
        m_LongPress = true;
        addCameraScale(value);
        // Equality halves the wait once: at 0.2 s, five steps end at 1.0 s, then one follows every
        // 0.1 s.
        if (++count == kFastAfterSteps) time *= 0.5f;
        co_await Seconds(time);
    }
}

Routine ButtonCamera::cameraCenterCorutine(int x, int y) {
    float time = m_LongPressTime;
    int count = 0;
    co_await Seconds(time);
    for (;;) {
        m_LongPress = true;
        moveCameraCenter(x, y);
        // With x = 1, five steps of 10 pixels are followed by steps of 50.
        if (++count == kFastAfterSteps) {
            time *= 0.5f;
            x *= kFastPanFactor;
            y *= kFastPanFactor;
        }
        co_await Seconds(time);
    }
}
