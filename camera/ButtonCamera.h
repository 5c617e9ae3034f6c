#pragma once
// The on-screen zoom, pan and reset buttons. A tap does one step on release; holding a zoom or pan
// button repeats the step every m_LongPressTime seconds, twice as fast after five repeats, pan steps
// then also five times as large.
//
// `value` comes from each button's binding: its sign is the direction, its size the step (zoom units,
// or tens of pixels for a pan; a positive zoom value zooms out).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

class CameraAngle;

class ButtonCamera : public platform::ComponentOf<ButtonCamera> {
public:
    static constexpr const char* kTypeName = "ButtonCamera";

    // Fields, in declaration order.
    platform::Ref<platform::SceneObject> m_Camera;     // the main camera carrying CameraAngle (set-up)
    platform::Ref<CameraAngle> m_CameraAngle;          // found on m_Camera at creation
    platform::RoutineHandle m_CameraScaleCorutine;     // the zoom repeat, while held
    platform::RoutineHandle m_CameraCenterCorutine;    // the pan repeat, while held
    float m_LongPressTime = 0.2f;                      // first repeat delay and repeat interval, seconds
    bool m_LongPress = false;                          // a repeat stepped during this press (zoom and pan share it)

    ButtonCamera() = default;
    // A copy starts with no repeat running; the original's routines stay the original's.
    ButtonCamera(const ButtonCamera& other)
        : ComponentOf(other), m_Camera(other.m_Camera), m_CameraAngle(other.m_CameraAngle),
          m_LongPressTime(other.m_LongPressTime) {}

    void Awake() override;

    void OnPointerDownButtonCameraScale(int value);
    void OnPointerUpButtonCameraScale(int value);
    void OnPointerDownButtonCameraCenterX(int value);
    void OnPointerUpButtonCameraCenterX(int value);
    void OnPointerDownButtonCameraCenterY(int value);
    void OnPointerUpButtonCameraCenterY(int value);
    // Centre to the origin, elevation 45, turn 135; the zoom stays.
    void OnClickButtonCameraCenter();

    void addCameraScale(int value);
    // Moves the centre to the point under the screen centre offset by 10 pixels per unit.
    void moveCameraCenter(int x, int y);
    platform::Routine cameraScaleCorutine(int value);
    platform::Routine cameraCenterCorutine(int x, int y);

private:
    CameraAngle& cameraAngle();
    void pressCenter(int x, int y);
    void releaseCenter(int x, int y);
};
